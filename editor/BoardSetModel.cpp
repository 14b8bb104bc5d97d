// SPDX-License-Identifier: MIT
#include "BoardSetModel.h"

#include "model/check.h"
#include "model/elements.h"
#include "render/BoardOrder.h"
#include "render/Thumbnail.h"

#include <QPainter>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <unordered_set>

namespace quindelo {

namespace {

// Converts a UTF-8 std::string to a QString.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Returns a zero TFileState when either the size or the modification time cannot be read, so a
// zero state stands for "unknown or gone" wherever states are compared.
TFileState StateOf(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return {};
    const fs::file_time_type time = fs::last_write_time(file, ec);
    if (ec) return {};
    return {size, int64_t(time.time_since_epoch().count())};
}

// Turns the stored file-clock ticks back into a file_clock time point, then into system time, to
// get milliseconds since the epoch for QDateTime; a zero state gives the file clock's epoch
// converted, not an empty QDateTime.
QDateTime ChangeTime(const TFileState& state) {
    const auto file = fs::file_time_type(fs::file_time_type::duration(state.Time));
    const auto sys = std::chrono::file_clock::to_sys(file);
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count());
}

// Counts the cells whose tile is non-zero, going over the 1-based columns 1..Width and rows
// 1..Height; a 3 x 2 board with two empty cells gives 4.
int TileCount(const TBoardRecord& b) {
    int n = 0;
    for (int x = 1; x <= b.Width; ++x)
        for (int y = 1; y <= b.Height; ++y)
            n += b.Pattern.Tiles.At(x, y) != 0;
    return n;
}

// A red disc with an exclamation mark in the top right corner, drawn without text: fonts are
// not to be relied on off the GUI thread.
void DrawProblemBadge(QImage& image) {
    // The disc is a fifth of the picture's shorter side but at least 12 pixels: 160 x 120 gives
    // 24, 40 x 30 gives 12.
    const int d = std::max(12, std::min(image.width(), image.height()) / 5);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(image.width() - d - 2, 2, d, d);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double w = d / 7.0, cx = disc.center().x();
    // The bar of the mark runs from 20 % to 60 % of the disc's height and the dot starts at 68 %,
    // both one seventh of the disc wide and centred on it.
    p.drawRect(QRectF(cx - w / 2, disc.top() + d * 0.2, w, d * 0.4));
    p.drawRect(QRectF(cx - w / 2, disc.top() + d * 0.68, w, w));
}

// Every picture of the grid is `size` pixels square, the board centred on a clear ground: the
// grid's cells are of one size, and the names stand on one line.
QImage Squared(const QImage& picture, int size) {
    // Premultiplied ARGB filled transparent, so the corners outside the board stay clear; a 160 x
    // 120 picture in 160 pixels is drawn at (0, 20).
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    return square;
}

// Every other field keeps its default, so a damaged summary has no thumbnail and zero figures.
TBoardSummary DamagedSummary(QString reason) {
    TBoardSummary s;
    s.Damaged = true;
    s.Reason = std::move(reason);
    return s;
}

} // namespace

// Gives the state it read alongside the summary so that Arrived can tell which version of the file
// the thumbnail shows.
TBoardSummary ReadBoardSummary(const fs::path& file, const TGraphicsPool& pool, int size, TFileState& state) {
    auto board = std::make_unique<TBoardRecord>();
    // A file written meanwhile (by the editor, the tool, another program) is read again, so that
    // the summary never mixes two versions.
    for (int attempt = 1;; ++attempt) {
        // The state is taken before and after each reading; only equal states show that no write
        // came in between.
        const TFileState before = StateOf(file);
        state = before;
        // A zero state is either a missing file or one whose metadata cannot be read; only the
        // first case ends here, the second falls through to the size check.
        if (before == TFileState{}) {
            std::error_code ec;
            if (!fs::exists(file, ec))
                return DamagedSummary(ec ? "The file cannot be read: " + Q(ec.message()) : "The file is gone.");
        }
        // The size alone rules out anything that is not a record, before any bytes are read.
        if (before.Size != kBoardRecordSize) {
            if (before.Size == kOldBoardRecordSize)
                return DamagedSummary(
                    "A board of the old format (15736 bytes); the editor converts it when it "
                    "starts.");
            return DamagedSummary(QString("The file is %1 bytes long; a board file holds %2 bytes.")
                                      .arg(qulonglong(before.Size))
                                      .arg(qulonglong(kBoardRecordSize)));
        }
        QString failure;
        try {
            // A FileError is kept rather than returned at once, because a failure during a
            // concurrent write may be followed by a good reading on the next attempt.
            ReadBoardFile(file, *board);
        } catch (const FileError& e) {
            failure = Q(e.what());
        }
        state = StateOf(file);
        // Leaves the loop on the first stable reading or after the fifth attempt; a failure is
        // only reported once the loop leaves, never from a reading that is then read again.
        if (state == before || attempt == 5) {
            // Still changing after five readings: an unknown state, so that the next listing
            // reads it again instead of keeping what may mix two versions.
            if (state != before) state = {};
            if (!failure.isEmpty()) return DamagedSummary(failure);
            break;
        }
    }
    const TBoardRecord& b = *board;
    // A record of the right size can still hold dimensions out of range; no figure or thumbnail is
    // made from such a board.
    if (b.Width < kMinWidth || b.Width > kMaxWidth || b.Height < kMinHeight || b.Height > kMaxHeight)
        return DamagedSummary(
            QString("It holds a board of %1 x %2 cells; a board has %3 to %4 columns and %5 to %6 "
                    "rows.")
                .arg(b.Width)
                .arg(b.Height)
                .arg(kMinWidth)
                .arg(kMaxWidth)
                .arg(kMinHeight)
                .arg(kMaxHeight));
    TBoardSummary s;
    s.Width = b.Width;
    s.Height = b.Height;
    s.Tiles = TileCount(b);
    s.Links = LinkCount(b);
    s.Jumps = JumpCount(b);
    s.Turns = TurnCount(b);
    s.MoveStep = b.MoveStep;
    // The record holds its texts in Windows-1252 bytes, so they are converted to UTF-8 before they
    // become QStrings.
    s.Author = Q(Cp1252ToUtf8(b.AuthorName.Raw()));
    s.TileSet = Q(Cp1252ToUtf8(b.RecommendedTileSet.Raw()));
    for (const std::string& line : CheckBoard(b))
        s.Problems << Q(line);
    // The badge is drawn before squaring so that it sits in the board picture's own corner, not in
    // the corner of the transparent square.
    s.Thumbnail = DrawThumbnail(pool, b, size);
    if (!s.Thumbnail.isNull()) {
        if (!s.Problems.isEmpty()) DrawProblemBadge(s.Thumbnail);
        s.Thumbnail = Squared(s.Thumbnail, size);
    }
    return s;
}

// Tries "name 2", "name 3" and so on in order and returns the first that `taken` rejects; with
// "Lake 2" taken and "Lake 3" free it returns "Lake 3".
std::string DuplicateName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    for (int n = 2;; ++n) {
        std::string candidate = name + " " + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

std::string CheckBoardName(std::string_view name) {
    // The general file-name rules come first; only a name they accept is checked character by
    // character.
    if (std::string why = CheckUserFileName(name); !why.empty()) return why;
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // Goes by code point rather than by UTF-16 unit, so a character outside the basic plane is
    // reported as one code point.
    for (const uint cp : text.toUcs4())
        if (!Cp1252Holds(char32_t(cp)))
            return QString("A board name holds only characters of Windows-1252; U+%1 is not one of them.")
                .arg(QString::number(cp, 16).toUpper(), 4, QChar('0'))
                .toStdString();
    return {};
}

// The pool is copied once into a shared pointer; readings in flight hold their own reference, so
// replacing it never frees a pool a worker is drawing with.
TBoardSetModel::TBoardSetModel(const TGraphicsPool& pool, int thumbnailSize, QObject* parent)
    : QAbstractListModel(parent), pool_(std::make_shared<const TGraphicsPool>(pool)),
      thumbnailSize_(thumbnailSize) {
    // One board at a time per core; the GUI thread keeps its own.
    workers_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Single-shot and restarted by every watcher signal, so a burst of changes gives one Rescan
    // 200 ms after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TBoardSetModel::Rescan);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
    // Both placeholders are drawn once here and shared by every row that has no thumbnail.
    pending_ = Placeholder(false);
    damaged_ = Placeholder(true);
}

TBoardSetModel::~TBoardSetModel() {
    // clear drops the readings not yet started and waitForDone blocks until the running ones end,
    // before any member they touch is destroyed.
    workers_.clear();
    workers_.waitForDone();
}

QImage TBoardSetModel::Placeholder(bool damaged) const {
    // A 4:3 frame, so a placeholder looks like a board, squared like the thumbnails; a damaged one
    // is darker and crossed.
    QImage image(thumbnailSize_, thumbnailSize_ * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(damaged ? QColor(225, 225, 225) : QColor(238, 238, 238));
    QPainter p(&image);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    if (damaged) {
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.drawLine(image.rect().topLeft(), image.rect().bottomRight());
        p.drawLine(image.rect().topRight(), image.rect().bottomLeft());
    }
    p.end();
    return Squared(image, thumbnailSize_);
}

void TBoardSetModel::SetFolder(const fs::path& folder) {
    // The reset empties the rows before the watcher and folder change; readings still in flight
    // find no row or a newer serial in Arrived and are dropped.
    beginResetModel();
    entries_.clear();
    rows_.clear();
    waiting_.clear();
    ready_ = 0;
    endResetModel();
    // Every path of the old folder is unwatched, so changes there no longer start a Rescan.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    folder_ = folder;
    std::error_code ec;
    // A missing folder is not watched here; WatchFiles adds it once it exists.
    if (fs::is_directory(folder_, ec)) watcher_.addPath(Q(PathToUtf8(folder_)));
    Rescan();
}

void TBoardSetModel::SetPool(const TGraphicsPool& pool) {
    pool_ = std::make_shared<const TGraphicsPool>(pool);
    // The old pictures stay until the new ones come.
    for (int row = 0; row < int(entries_.size()); ++row) {
        TEntry& e = entries_[size_t(row)];
        // ready_ counts only entries whose Ready is set, so it is lowered before the flag is
        // cleared.
        if (e.Ready) --ready_;
        e.Ready = false;
        // The summary is left in place, so data keeps showing the old thumbnail; an entry already
        // queued is not queued twice.
        Queue(row);
    }
    Pump();
}

void TBoardSetModel::Rescan() {
    // Without a folder the listing is empty, so every row is removed.
    const std::vector<FolderEntry> listed =
        folder_.empty() ? std::vector<FolderEntry>{} : ListFolder(folder_, "*.BRD");
    std::unordered_set<std::string> present;
    for (const FolderEntry& f : listed)
        present.insert(f.name);
    // Removes from the last row down so that erasing one row never shifts the rows still to be
    // checked.
    for (int row = int(entries_.size()) - 1; row >= 0; --row) {
        if (present.count(entries_[size_t(row)].FileName)) continue;
        beginRemoveRows({}, row, row);
        if (entries_[size_t(row)].Ready) --ready_;
        entries_.erase(entries_.begin() + row);
        endRemoveRows();
    }
    // Erasing shifted the rows after each removed one, so the name-to-row map is built anew.
    rows_.clear();
    for (int row = 0; row < int(entries_.size()); ++row)
        rows_[entries_[size_t(row)].FileName] = row;

    for (const FolderEntry& f : listed) {
        const TFileState state = StateOf(folder_ / PathFromUtf8(f.name));
        const auto it = rows_.find(f.name);
        // A new file is appended at the end and queued behind the rest; the proxy decides where it
        // shows.
        if (it == rows_.end()) {
            const int row = int(entries_.size());
            beginInsertRows({}, row, row);
            TEntry e;
            e.Name = Q(ListName(f.name));
            e.FileName = f.name;
            e.File = state;
            e.Changed = ChangeTime(state);
            entries_.push_back(std::move(e));
            rows_[f.name] = row;
            endInsertRows();
            Queue(row);
        } else if (TEntry& e = entries_[size_t(it->second)]; state != e.File) {
            e.File = state;
            e.Changed = ChangeTime(state);
            if (e.Ready) --ready_;
            e.Ready = false;
            Queue(it->second);
            // A board that changed is wanted now: the author is likely looking at it.
            waiting_.push_front(f.name);
            const QModelIndex i = index(it->second);
            Q_EMIT dataChanged(i, i);
        }
    }
    // Run after the rows are settled so that the watched files match the current entries.
    WatchFiles();
    Pump();
    Q_EMIT Rescanned();
}

void TBoardSetModel::WatchFiles() {
    // In-place writes show only on the files themselves; a file replaced by a rename drops out
    // of the watcher and comes back here.
    std::error_code ec;
    // The folder drops out of the watcher when it is removed or was missing at SetFolder; it is
    // added again once it is a directory.
    if (watcher_.directories().isEmpty() && !folder_.empty() && fs::is_directory(folder_, ec))
        watcher_.addPath(Q(PathToUtf8(folder_))); // made since the folder was set
    QStringList wanted;
    for (const TEntry& e : entries_)
        wanted << Q(PathToUtf8(folder_ / PathFromUtf8(e.FileName)));
    const QStringList watched = watcher_.files();
    // Sets of wanted and watched paths give the paths to drop and to add, so only the difference
    // reaches the watcher.
    const QSet<QString> want(wanted.begin(), wanted.end()), have(watched.begin(), watched.end());
    QStringList gone, added;
    for (const QString& f : watched)
        if (!want.contains(f)) gone << f;
    for (const QString& f : wanted)
        if (!have.contains(f)) added << f;
    if (!gone.isEmpty()) watcher_.removePaths(gone);
    if (!added.isEmpty()) watcher_.addPaths(added); // beyond the system's limit: the folder still tells
}

void TBoardSetModel::Queue(int row) {
    // The Queued flag keeps each entry in the queue at most once through this function.
    TEntry& e = entries_[size_t(row)];
    if (e.Queued) return;
    e.Queued = true;
    waiting_.push_back(e.FileName);
}

void TBoardSetModel::Prioritise(const std::vector<int>& rows) {
    // Going backwards while pushing to the front leaves the rows in the given order: {4, 7} pushes
    // 7, then 4, so 4 is read first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < int(entries_.size()) && entries_[size_t(*it)].Queued)
            waiting_.push_front(entries_[size_t(*it)].FileName);
    Pump();
}

void TBoardSetModel::Pump() {
    // A few readings in flight, not all: the rows asked for later still get ahead of the rest.
    const int limit = 2 * workers_.maxThreadCount();
    while (inFlight_ < limit && !waiting_.empty()) {
        const std::string name = waiting_.front();
        waiting_.pop_front();
        const auto it = rows_.find(name);
        // A name whose file left since it was queued is dropped.
        if (it == rows_.end()) continue;
        TEntry& e = entries_[size_t(it->second)];
        if (!e.Queued) continue; // already taken through an earlier place in the queue
        e.Queued = false;
        // Each hand-out gets a new serial, so Arrived can tell the latest reading of a file from
        // older ones still running.
        e.Serial = nextSerial_++;
        ++inFlight_;
        const fs::path path = folder_ / PathFromUtf8(name);
        const uint64_t serial = e.Serial;
        const int size = thumbnailSize_;
        // The worker captures copies of the path, name and size and its own reference to the pool,
        // never the entry, since entries_ may change while it runs.
        workers_.start([this, path, name, serial, size, pool = pool_] {
            TFileState state;
            TBoardSummary summary;
            // Nothing may leave a worker: an exception there would end the program.
            try {
                summary = ReadBoardSummary(path, *pool, size, state);
            } catch (const std::exception& e) {
                state = {};
                summary = DamagedSummary(QString("The file cannot be read: ") + e.what());
            }
            // The result is posted as a queued call to the model's thread, so entries_ is only
            // ever touched there.
            QMetaObject::invokeMethod(
                this,
                [this, name, serial, state, summary = std::move(summary)]() mutable {
                    Arrived(name, serial, state, std::move(summary));
                },
                Qt::QueuedConnection);
        });
    }
}

void TBoardSetModel::Arrived(const std::string& fileName, uint64_t serial, const TFileState& state,
                             TBoardSummary summary) {
    // Every reading that was handed out frees its slot here, whether its result is kept or not.
    --inFlight_;
    const auto it = rows_.find(fileName);
    // Dropped: the file left, or it changed again and a newer reading is on its way.
    if (it != rows_.end() && entries_[size_t(it->second)].Serial == serial &&
        !entries_[size_t(it->second)].Queued) {
        TEntry& e = entries_[size_t(it->second)];
        e.Summary = std::move(summary);
        if (!e.Ready) ++ready_;
        e.Ready = true;
        // A zero state from the reading leaves the entry's listed state and time as they are.
        if (state != TFileState{}) {
            e.File = state;
            e.Changed = ChangeTime(state);
        }
        const QModelIndex i = index(it->second);
        Q_EMIT dataChanged(i, i);
        Q_EMIT SummaryReady(it->second);
    }
    // The freed slot is given to the next waiting file.
    Pump();
}

int TBoardSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant TBoardSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(entries_.size())) return {};
    const TEntry& e = entries_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.Name;
    case Qt::ToolTipRole:
        // A damaged file's reason is added to the tooltip on a line of its own.
        return e.Summary.Damaged ? e.Name + "\n" + e.Summary.Reason : e.Name;
    case Qt::DecorationRole:
        // Damaged rows show the crossed placeholder; rows with no thumbnail yet show the plain
        // one, and a row being read again keeps its old picture.
        if (e.Summary.Damaged) return damaged_;
        return e.Summary.Thumbnail.isNull() ? pending_ : e.Summary.Thumbnail;
    default:
        return {};
    }
}

int TBoardSetModel::Row(const QString& name) const {
    // A linear search comparing the listed names case-insensitively; the first match wins.
    for (int row = 0; row < int(entries_.size()); ++row)
        if (entries_[size_t(row)].Name.compare(name, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

fs::path TBoardSetModel::PathOf(int row) const {
    return folder_ / PathFromUtf8(entries_[size_t(row)].FileName);
}

TBoardSortProxy::TBoardSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Filter and sort both ignore case, and the dynamic sort moves rows as their data changes.
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
}

void TBoardSortProxy::SetOrder(TOrder order) {
    // invalidate makes the new order take effect on rows already sorted, and sort(0) turns sorting
    // on if it was off.
    order_ = order;
    invalidate();
    sort(0);
}

void TBoardSortProxy::SetNameFilter(const QString& text) {
    setFilterFixedString(text);
}

bool TBoardSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // The source model is taken to be a TBoardSetModel; its entries are read directly rather than
    // through data().
    const auto* model = static_cast<const TBoardSetModel*>(sourceModel());
    const TBoardSetModel::TEntry& l = model->Entry(left.row());
    const TBoardSetModel::TEntry& r = model->Entry(right.row());
    const int byName = CompareBoardNames(l.Name, r.Name);
    // Equal names fall back to the file names, so any two distinct files have a fixed order.
    const bool nameFirst = byName != 0 ? byName < 0 : l.FileName < r.FileName;
    switch (order_) {
    case ByName:
        return nameFirst;
    case ByChange:
        // The newest first.
        if (l.File.Time != r.File.Time) return l.File.Time > r.File.Time;
        return nameFirst;
    case BySize: {
        // Cells on the board, the smallest first; boards not read yet and damaged files last.
        const auto cells = [](const TBoardSetModel::TEntry& e) {
            // Boards not yet read or damaged count as 1 << 20 = 1048576 cells, which sorts them
            // after any board with fewer cells: a 20 x 15 board's 300 comes first.
            return e.Ready && !e.Summary.Damaged ? e.Summary.Width * e.Summary.Height : 1 << 20;
        };
        if (cells(l) != cells(r)) return cells(l) < cells(r);
        // Boards with equal cell counts, 20 x 15 against 15 x 20, go by width, the narrower first.
        if (l.Summary.Width != r.Summary.Width) return l.Summary.Width < r.Summary.Width;
        return nameFirst;
    }
    }
    return nameFirst;
}

} // namespace quindelo
