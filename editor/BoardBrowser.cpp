// SPDX-License-Identifier: MIT
#include "BoardBrowser.h"

#include "RecentBoards.h"

#include "model/FileList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <system_error>

namespace quindelo {

namespace {

// The thumbnail edge in pixels. It sets the icon size, the grid cell and the list's minimum width.
constexpr int kThumbnail = 160;

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Which graphics a pool holds: reloading gives the pictures new keys.
qint64 PoolKey(const TGraphicsPool& pool) {
    // The second key is shifted before the XOR, so two equal keys do not cancel out to zero.
    return pool.TileSheet.cacheKey() ^ (pool.BlockImage.cacheKey() << 1);
}

// The message boxes belong to the main window, which they leave active and on top: the browser
// comes back in front once a command of its own is done.
class TComeBack {
  public:
    // Created at the start of each button command; its destructor runs on every return path of
    // that command.
    explicit TComeBack(QWidget* window) : window_(window) {}
    ~TComeBack() {
        // After the main window's own activation, which comes queued once the box is gone.
        QTimer::singleShot(0, window_, [w = window_] {
            // A browser the user has closed is not shown again.
            if (!w->isVisible()) return;
            w->raise();
            w->activateWindow();
        });
    }

  private:
    QWidget* window_;
};

} // namespace

// The model builds thumbnails from the host's pool, and the proxy sorts and filters it by column
// 0. The pool's key is recorded so that FollowGraphics can tell when the graphics are reloaded.
TBoardBrowser::TBoardBrowser(IEditorHost& host)
    : QDialog(host.MainWindow(), Qt::Window), host_(host),
      boards_(new TBoardSetModel(host.Pool(), kThumbnail, this)), sorted_(new TBoardSortProxy(this)) {
    setWindowTitle("Board Browser");
    setModal(false);
    poolKey_ = PoolKey(host.Pool());
    sorted_->setSourceModel(boards_);
    sorted_->sort(0);

    EditFilter = new QLineEdit(this);
    EditFilter->setObjectName("EditFilter");
    EditFilter->setPlaceholderText("Filter by name");
    EditFilter->setClearButtonEnabled(true);
    ComboSort = new QComboBox(this);
    ComboSort->setObjectName("ComboSort");
    ComboSort->addItems({"Name", "Last change", "Size"});

    ListBoards = new QListView(this);
    ListBoards->setObjectName("ListBoards");
    ListBoards->setViewMode(QListView::IconMode);
    ListBoards->setMovement(QListView::Static);
    ListBoards->setResizeMode(QListView::Adjust);
    ListBoards->setUniformItemSizes(true);
    ListBoards->setIconSize(QSize(kThumbnail, kThumbnail));
    // Each grid cell is the thumbnail plus 20 pixels wide, and the thumbnail plus two text lines
    // plus 4 pixels high; with 16-pixel lines that is 180 x 196.
    ListBoards->setGridSize(QSize(kThumbnail + 20, kThumbnail + 2 * fontMetrics().height() + 4));
    ListBoards->setWordWrap(false);
    ListBoards->setTextElideMode(Qt::ElideMiddle);
    ListBoards->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Batched layout places 200 items per step, so a large folder does not hold up the window
    // while it is laid out.
    ListBoards->setLayoutMode(QListView::Batched); // thousands of boards lay out in steps
    ListBoards->setBatchSize(200);
    ListBoards->setModel(sorted_);
    ListBoards->setMinimumWidth(kThumbnail + 60);

    LabelEmpty = new QLabel(this);
    LabelEmpty->setObjectName("LabelEmpty");
    LabelEmpty->setAlignment(Qt::AlignCenter);
    LabelEmpty->setWordWrap(true);

    LabelName = new QLabel(this);
    LabelName->setObjectName("LabelName");
    LabelName->setWordWrap(true);
    LabelName->setTextFormat(Qt::PlainText);
    QFont bold = LabelName->font();
    bold.setBold(true);
    LabelName->setFont(bold);
    LabelFacts = new QLabel(this);
    LabelFacts->setObjectName("LabelFacts");
    LabelFacts->setWordWrap(true);
    LabelFacts->setTextFormat(Qt::PlainText);
    LabelFacts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextProblems = new QPlainTextEdit(this);
    TextProblems->setObjectName("TextProblems");
    TextProblems->setReadOnly(true);
    TextProblems->setFocusPolicy(Qt::ClickFocus);

    ButtonOpen = new QPushButton("&Open", this);
    ButtonDuplicate = new QPushButton("D&uplicate", this);
    ButtonRename = new QPushButton("&Rename ..", this);
    ButtonDelete = new QPushButton("&Delete ..", this);
    ButtonClose = new QPushButton("Close", this);
    // The object names let each widget be found by name.
    for (auto [button, name] : {std::pair{ButtonOpen, "ButtonOpen"},
                                {ButtonDuplicate, "ButtonDuplicate"},
                                {ButtonRename, "ButtonRename"},
                                {ButtonDelete, "ButtonDelete"},
                                {ButtonClose, "ButtonClose"}}) {
        button->setObjectName(name);
        // Enter belongs to the chosen board, never to a button.
        button->setAutoDefault(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(EditFilter, 1);
    top->addWidget(new QLabel("Sort by:", this));
    top->addWidget(ComboSort);

    auto* side = new QVBoxLayout;
    side->addWidget(LabelName);
    side->addWidget(LabelFacts);
    side->addWidget(new QLabel("Problems:", this));
    side->addWidget(TextProblems, 1);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    // The details column has a fixed width, so the grid takes all the extra space when the window
    // is resized.
    sideBox->setFixedWidth(280);
    side->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QVBoxLayout;
    grid->addWidget(LabelEmpty);
    grid->addWidget(ListBoards, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(grid, 1);
    middle->addWidget(sideBox);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonOpen, ButtonDuplicate, ButtonRename, ButtonDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    // Scrolling and model changes restart one 30 ms single-shot timer, so a burst of them leads to
    // a single PrioritiseVisible call.
    visibleTimer_ = new QTimer(this);
    visibleTimer_->setSingleShot(true);
    visibleTimer_->setInterval(30);
    connect(visibleTimer_, &QTimer::timeout, this, &TBoardBrowser::PrioritiseVisible);
    const auto later = [this] { visibleTimer_->start(); };
    connect(ListBoards->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    connect(sorted_, &QAbstractItemModel::layoutChanged, this, later);
    connect(sorted_, &QAbstractItemModel::rowsInserted, this, later);
    connect(sorted_, &QAbstractItemModel::modelReset, this, later);

    connect(EditFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        sorted_->SetNameFilter(text);
        // When no board is chosen after filtering, the first one left is chosen, so Enter still
        // has a target.
        if (ChosenRow() < 0 && sorted_->rowCount() > 0) ListBoards->setCurrentIndex(sorted_->index(0, 0));
        ShowEmpty();
    });
    connect(ComboSort, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The combo's index is cast straight to TOrder, so the item order must match the enum's
        // order: Name, Last change, Size.
        sorted_->SetOrder(TBoardSortProxy::TOrder(i));
        ListBoards->scrollTo(ListBoards->currentIndex());
    });
    connect(ListBoards->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TBoardBrowser::ShowChosen);
    connect(ListBoards, &QListView::doubleClicked, this, [this] { OpenChosen(); });
    // The figures of the chosen board arrive with its reading, or change with its file.
    connect(boards_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        if (from.row() == ChosenRow()) ShowChosen();
    });
    // After a rescan the chosen board may be gone; the first one is chosen again, and the details
    // and the empty notice are refreshed.
    connect(boards_, &TBoardSetModel::Rescanned, this, [this] {
        if (ChosenRow() < 0 && sorted_->rowCount() > 0) ListBoards->setCurrentIndex(sorted_->index(0, 0));
        ShowChosen();
        ShowEmpty();
    });
    connect(ButtonOpen, &QPushButton::clicked, this, &TBoardBrowser::OpenChosen);
    connect(ButtonDuplicate, &QPushButton::clicked, this, &TBoardBrowser::DuplicateClick);
    connect(ButtonRename, &QPushButton::clicked, this, &TBoardBrowser::RenameClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TBoardBrowser::DeleteClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
    // Both widgets pass their key presses through eventFilter first.
    EditFilter->installEventFilter(this);
    ListBoards->installEventFilter(this);
    ShowChosen();
}

// The thumbnails are rebuilt only when the pool holds different pictures than when last checked.
void TBoardBrowser::FollowGraphics() {
    if (const qint64 key = PoolKey(host_.Pool()); key != poolKey_) {
        poolKey_ = key;
        boards_->SetPool(host_.Pool());
    }
}

void TBoardBrowser::changeEvent(QEvent* event) {
    // The graphics may have been reloaded in the main window while the browser was in the
    // background, so they are checked each time it becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FollowGraphics();
    QDialog::changeEvent(event);
}

void TBoardBrowser::Browse() {
    FollowGraphics();
    // Listed when asked for, not at start-up; afterwards the watcher keeps it up to date.
    const fs::path folder = host_.Folders().BoardsFolder();
    // A different folder is set on the model; the same folder is scanned again instead.
    if (boards_->Folder() != folder)
        boards_->SetFolder(folder);
    else
        boards_->Rescan();
    show();
    raise();
    activateWindow();
    EditFilter->setFocus();
    EditFilter->selectAll();
    // Starts the timer at once, so the thumbnails on screen are read first.
    visibleTimer_->start();
}

int TBoardBrowser::ChosenRow() const {
    const QModelIndex i = ListBoards->currentIndex();
    // The view works in proxy rows, but Entry and PathOf take source rows, so the index is mapped
    // back; -1 means no board is chosen.
    return i.isValid() ? sorted_->mapToSource(i).row() : -1;
}

QString TBoardBrowser::ChosenName() const {
    const int row = ChosenRow();
    return row < 0 ? QString() : boards_->Entry(row).Name;
}

// False when no board has that name, or when the filter hides it and mapFromSource gives an
// invalid index.
bool TBoardBrowser::Choose(const QString& name) {
    const int row = boards_->Row(name);
    const QModelIndex i = row < 0 ? QModelIndex() : sorted_->mapFromSource(boards_->index(row));
    if (!i.isValid()) return false;
    ListBoards->setCurrentIndex(i);
    ListBoards->scrollTo(i);
    return true;
}

void TBoardBrowser::ShowChosen() {
    const int row = ChosenRow();
    // The buttons are enabled just when a board is chosen; below, a damaged board then loses Open
    // and Duplicate but keeps Rename and Delete.
    for (QPushButton* b : {ButtonOpen, ButtonDuplicate, ButtonRename, ButtonDelete})
        b->setEnabled(row >= 0);
    if (row < 0) {
        LabelName->clear();
        LabelFacts->clear();
        TextProblems->clear();
        return;
    }
    const TBoardSetModel::TEntry& e = boards_->Entry(row);
    const TBoardSummary& s = e.Summary;
    LabelName->setText(e.Name);
    const QString changed = QLocale().toString(e.Changed, QLocale::ShortFormat);
    ButtonOpen->setEnabled(!s.Damaged);
    ButtonDuplicate->setEnabled(!s.Damaged);
    if (s.Damaged) {
        LabelFacts->setText("This file is damaged; the editor cannot open it.\n\n" + s.Reason +
                            "\n\nLast change: " + changed);
        TextProblems->clear();
        return;
    }
    // An entry not yet read and still without a width shows only "Reading"; the model's
    // dataChanged brings this back once the figures arrive.
    if (!e.Ready && s.Width == 0) {
        LabelFacts->setText("Reading ..\n\nLast change: " + changed);
        TextProblems->clear();
        return;
    }
    const QString none = QStringLiteral("\u2014");
    LabelFacts->setText(
        QString("Size: %1 x %2\nTiles: %3\nLinks: %4\nJump pairs: %5\nTurns: %6\nMove step: %7\n"
                "Author: %8\nTile set: %9\nLast change: %10")
            .arg(s.Width)
            .arg(s.Height)
            .arg(s.Tiles)
            .arg(s.Links)
            .arg(s.Jumps)
            .arg(s.Turns)
            .arg(s.MoveStep)
            .arg(s.Author.isEmpty() ? none : s.Author, s.TileSet.isEmpty() ? none : s.TileSet, changed));
    TextProblems->setPlainText(s.Problems.isEmpty() ? QString("None.") : s.Problems.join("\n"));
}

void TBoardBrowser::ShowEmpty() {
    QString text;
    // No rows at all means the folder is empty or missing. Rows that all fail the filter get the
    // filter message instead. Otherwise the text is empty and the label is hidden.
    if (boards_->rowCount() == 0) {
        std::error_code ec;
        text = fs::is_directory(boards_->Folder(), ec)
                   ? QString("No boards in this folder.")
                   : QString("No boards in this folder: %1 does not exist.")
                         .arg(QDir::toNativeSeparators(Q(PathToUtf8(boards_->Folder()))));
    } else if (sorted_->rowCount() == 0) {
        text = QString("No board name holds \"%1\".").arg(EditFilter->text());
    }
    LabelEmpty->setText(text);
    LabelEmpty->setVisible(!text.isEmpty());
}

// Walks the rows in view order and collects those that overlap the viewport, stopping at the first
// row after that run. Example: rows 0 to 11 are above, 12 to 23 are on screen, so the loop stops
// at 24.
void TBoardBrowser::PrioritiseVisible() {
    const QRect viewport = ListBoards->viewport()->rect();
    std::vector<int> rows;
    // Icon mode lays the boards out in order: the rows on screen are one run.
    for (int r = 0; r < sorted_->rowCount(); ++r) {
        const QModelIndex i = sorted_->index(r, 0);
        if (ListBoards->visualRect(i).intersects(viewport))
            rows.push_back(sorted_->mapToSource(i).row());
        else if (!rows.empty())
            break;
    }
    // The rows handed over are source rows, mapped as they are collected.
    boards_->Prioritise(rows);
}

// Damaged boards are not opened. Nothing happens while the OpenBoard callback is unset.
void TBoardBrowser::OpenChosen() {
    const int row = ChosenRow();
    if (row < 0 || boards_->Entry(row).Summary.Damaged) return;
    if (OpenBoard) OpenBoard(boards_->PathOf(row));
}

// An untitled document, with an empty file name, never counts as the open board. The comparison
// ignores case.
bool TBoardBrowser::IsOpenBoard(const QString& name) {
    const QString open = Q(host_.Document().FileName());
    return !open.isEmpty() && open.compare(name, Qt::CaseInsensitive) == 0;
}

// Choose fails quietly when the filter hides `name`; the list is rescanned either way.
void TBoardBrowser::Relist(const QString& name) {
    boards_->Rescan();
    Choose(name);
}

// DuplicateName is given a check that looks for "<name>.BRD" in the folder, ignoring case. The
// board is read whole and written under the new name, and a FileError becomes a message box,
// leaving the list unchanged.
void TBoardBrowser::DuplicateClick() {
    const TComeBack back(this);
    const int row = ChosenRow();
    if (row < 0 || boards_->Entry(row).Summary.Damaged) return;
    const fs::path folder = boards_->Folder();
    const std::string copy =
        DuplicateName(boards_->Entry(row).Name.toStdString(), [&](const std::string& name) {
            return !FindFileNoCase(folder, name + ".BRD").empty();
        });
    auto board = std::make_unique<TBoardRecord>();
    try {
        ReadBoardFile(boards_->PathOf(row), *board);
        WriteBoardFile(folder / PathFromUtf8(copy + ".BRD"), *board);
    } catch (const FileError& e) {
        host_.Prompts().Error(Q(e.what()));
        return;
    }
    Relist(Q(copy));
}

void TBoardBrowser::RenameClick() {
    const TComeBack back(this);
    const int row = ChosenRow();
    if (row < 0) return;
    const QString old = boards_->Entry(row).Name;
    const fs::path from = boards_->PathOf(row);
    // An AskName hook, when set, takes the dialog's place; an empty answer means Cancel.
    std::optional<QString> answer;
    if (AskName) {
        answer = AskName(old);
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, "Rename Board", "New name:", QLineEdit::Normal, old, &ok);
        if (ok) answer = text;
    }
    if (!answer) return;
    QString name = *answer;
    // As in Save As: the extension typed with the name is dropped.
    if (name.endsWith(".BRD", Qt::CaseInsensitive)) name.chop(4);
    // The comparison is case-sensitive, so a change of case alone goes ahead.
    if (name == old) return;
    if (const std::string why = CheckBoardName(name.toStdString()); !why.empty()) {
        host_.Prompts().Warn(Q(why));
        return;
    }
    const fs::path folder = boards_->Folder();
    const fs::path taken = FindFileNoCase(folder, name.toStdString() + ".BRD");
    std::error_code ec;
    // Only the case of its own name may change.
    if (!taken.empty() && !fs::equivalent(taken, from, ec)) {
        host_.Prompts().Warn("There is already a board named \"" + name + "\".");
        return;
    }
    const fs::path to = folder / PathFromUtf8(name.toStdString() + ".BRD");
    // The error_code overload reports failure through `ec` instead of throwing.
    fs::rename(from, to, ec);
    if (ec) {
        host_.Prompts().Error(QString("The board \"%1\" could not be renamed: %2").arg(old, Q(ec.message())));
        return;
    }
    // The recent-boards list follows the rename. The open document is checked by its old name,
    // since that is the name it still holds.
    TRecentBoards::Rename(from, to);
    if (IsOpenBoard(old)) host_.Document().Renamed(name.toStdString());
    Relist(name);
}

void TBoardBrowser::DeleteClick() {
    const TComeBack back(this);
    const int row = ChosenRow();
    if (row < 0) return;
    const QString name = boards_->Entry(row).Name;
    const QString file = Q(PathToUtf8(boards_->PathOf(row)));
    // The question defaults to No.
    if (host_.Prompts().AskYesNo("Do you want to move the board \"" + name + "\" to the trash?",
                                 TAnswer::No) != TAnswer::Yes)
        return;
    // A MoveToTrash hook, when set, replaces Qt's call; Qt's call returns false where the platform
    // offers no trash.
    const bool trashed = MoveToTrash ? MoveToTrash(file) : QFile::moveToTrash(file);
    if (!trashed) {
        host_.Prompts().Error(
            "The board \"" + name +
            "\" could not be moved to the trash (there may be no trash for this folder); it was "
            "not deleted.");
        return;
    }
    // The board on screen is all that is left of it: Save writes it back.
    if (IsOpenBoard(name)) host_.Document().FileGone();
    boards_->Rescan();
    // If the deleted board was the chosen one, the first remaining board is chosen.
    if (ChosenRow() < 0 && sorted_->rowCount() > 0) ListBoards->setCurrentIndex(sorted_->index(0, 0));
}

// Enter in the filter box or the list opens the chosen board. Up, Down, PageUp and PageDown typed
// in the filter box are sent on to the list and consumed there, so they never reach the line edit.
bool TBoardBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenChosen();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // From the filter box the arrows walk the boards.
            if (watched == EditFilter) {
                QCoreApplication::sendEvent(ListBoards, event);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter anywhere else in the dialog also opens the chosen board; other keys keep QDialog's
// handling, such as Escape closing the window.
void TBoardBrowser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenChosen();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quindelo
