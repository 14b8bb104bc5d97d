// SPDX-License-Identifier: MIT
#include "Recovery.h"

#include "EditorHost.h"
#include "model/document.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace quindelo {

namespace {

constexpr char kMagic[8] = {'Q', 'D', 'L', 'R', 'E', 'C', 'O', 'V'};
constexpr uint32_t kVersion = 1;
// The header holds the magic (8 bytes), version (4), SavedAt (8) and name length (4): 24 bytes in
// all.
constexpr size_t kHeaderSize = 8 + 4 + 8 + 4;
constexpr uint32_t kMaxNameBytes = 4096;
// This is the largest valid file, and it bounds how much ReadCopyFile reads.
constexpr size_t kMaxCopySize = kHeaderSize + kMaxNameBytes + sizeof(TBoardRecord);

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    // The low byte goes first: v = 0x0102 with bytes = 2 appends 0x02, then 0x01.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint64_t GetLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// A name that can only be a board name: Save must not be led out of the Boards folder.
bool PlausibleBoardName(std::string_view name) {
    if (name == "." || name == "..") return false;
    // The three-byte string_view keeps the NUL character that a plain literal would end at. Any
    // slash, backslash or NUL is refused, as are "." and "..". An empty name passes, which is a
    // new board.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path LockPath(const fs::path& folder, int slot) {
    // The lock file sits beside the slot's copy and has the same number.
    return folder / ("Editor-" + std::to_string(slot) + ".lock");
}

// The whole file, up to the largest copy and one byte more so that too long shows.
std::vector<uint8_t> ReadCopyFile(const fs::path& path) {
    QFile f(Q(PathToUtf8(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError("Cannot open " + Quoted(PathToUtf8(path)) + ": " + f.errorString().toStdString());
    // Reading one byte past the largest copy lets a longer file fail the exact size check in
    // RecoveryCopyFromBytes.
    const QByteArray bytes = f.read(qint64(kMaxCopySize + 1));
    if (f.error() != QFileDevice::NoError)
        throw FileError("Cannot read " + Quoted(PathToUtf8(path)) + ": " + f.errorString().toStdString());
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::vector<uint8_t> RecoveryCopyBytes(const TRecoveryCopy& copy) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeaderSize + copy.FileName.size() + sizeof copy.Board);
    PutLE(out, kVersion, 4);
    PutLE(out, uint64_t(copy.SavedAt), 8);
    // Only 4 bytes of the length are written; WriteNow refuses names over kMaxNameBytes before
    // getting here.
    PutLE(out, copy.FileName.size(), 4);
    out.insert(out.end(), copy.FileName.begin(), copy.FileName.end());
    const std::span<const uint8_t> board = RecordBytes(copy.Board);
    out.insert(out.end(), board.begin(), board.end());
    return out;
}

TRecoveryCopy RecoveryCopyFromBytes(std::span<const uint8_t> bytes, std::string_view name) {
    const auto fail = [&](const std::string& why) { throw FileError("Cannot read " + Quoted(name) + ": " + why); };
    // The minimum size is checked first, so the header fields below are read from inside the
    // buffer.
    if (bytes.size() < kHeaderSize + sizeof(TBoardRecord))
        fail("the file is too short (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) fail("it is not a recovery copy of a board");
    const uint8_t* p = bytes.data() + sizeof kMagic;
    const uint32_t version = uint32_t(GetLE(p, 4));
    if (version != kVersion) fail("unknown version " + std::to_string(version));
    TRecoveryCopy copy;
    copy.SavedAt = int64_t(GetLE(p + 4, 8));
    const uint32_t nameLength = uint32_t(GetLE(p + 12, 4));
    // The name length is bounded before it is used in the sum, which keeps expected small.
    if (nameLength > kMaxNameBytes) fail("the board name is damaged");
    const size_t expected = kHeaderSize + nameLength + sizeof(TBoardRecord);
    // The size must match exactly: a 10-byte name needs 24 + 10 + 16296 = 16330 bytes.
    if (bytes.size() != expected)
        fail("the file is " + std::to_string(bytes.size()) + " bytes long, " + std::to_string(expected) +
             " expected");
    copy.FileName.assign(reinterpret_cast<const char*>(bytes.data() + kHeaderSize), nameLength);
    if (!PlausibleBoardName(copy.FileName)) fail("the board name is damaged");
    std::memcpy(&copy.Board, bytes.data() + kHeaderSize + nameLength, sizeof copy.Board);
    return copy;
}

fs::path TRecovery::DefaultFolder() {
    return PathFromUtf8(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
           "Quindelo" / "Recovery";
}

fs::path TRecovery::SlotCopyPath(const fs::path& folder, int slot) {
    return folder / ("Editor-" + std::to_string(slot) + ".recovery");
}

TRecovery::TRecovery(fs::path folder, int delayMs) : folder_(std::move(folder)) {
    // The timer is single-shot and every start restarts it, so the copy is written delayMs after
    // the last change, not after the first.
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { WriteNow(); });

    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Without the folder no slot is taken, and the first WriteNow with a modified state reports
    // slotProblem_.
    if (ec) {
        slotProblem_ = "Cannot create " + Quoted(PathToUtf8(folder_)) + ": " + ec.message();
        return;
    }
    for (int n = 1; n <= kSlots; ++n) {
        const bool hasCopy = fs::exists(SlotCopyPath(folder_, n), ec);
        // Once this editor has a slot, later slots without a copy are skipped. Slots with a copy
        // are still checked, so their orphans are found.
        if (!hasCopy && own_.Lock) continue; // nothing to learn there
        auto lock = std::make_unique<QLockFile>(Q(PathToUtf8(LockPath(folder_, n))));
        // Only a dead owner (process id, host, boot) makes a lock stale, never its age: an editor
        // may run for days.
        lock->setStaleLockTime(0);
        // tryLock(0) does not wait: a slot whose lock is held is passed over at once.
        if (!lock->tryLock(0)) continue; // a running editor's slot
        RemoveTemporaries(n);
        // An orphan keeps its lock until OfferRestore, so another editor cannot take or offer the
        // same copy meanwhile.
        if (hasCopy) orphans_.push_back({n, std::move(lock)});
        else own_ = {n, std::move(lock)};
    }
    if (!own_.Lock) slotProblem_ = "No free recovery slot in " + Quoted(PathToUtf8(folder_));
}

TRecovery::~TRecovery() {
    if (document_) document_->Unlisten(listener_);
}

void TRecovery::Follow(TBoardDocument& document, std::function<bool()> paused) {
    document_ = &document;
    listener_ = document.Listen([this, paused = std::move(paused)](unsigned) {
        // paused is asked on each change; while it holds, changes are not noticed at all.
        if (!paused()) Notice(document_->Board(), document_->FileName(), document_->Modified());
    });
}

fs::path TRecovery::CopyPath() const {
    return own_.Lock ? SlotCopyPath(folder_, own_.Number) : fs::path();
}

void TRecovery::Notice(const TBoardRecord& board, const std::string& fileName, bool modified) {
    if (!modified) {
        timer_.stop();
        // Clearing seen_ means that the next modified state is written even if it equals an
        // earlier one.
        seen_ = false;
        if (copyOnDisk_) RemoveCopy();
        return;
    }
    // The same name and the same record bytes do not restart the wait.
    if (seen_ && fileName == seenName_ && std::memcmp(&board, &seenBoard_, sizeof board) == 0) return;
    seenBoard_ = board;
    seenName_ = fileName;
    seen_ = true;
    timer_.start();
}

void TRecovery::Discard() {
    timer_.stop();
    seen_ = false;
    // Unlike Notice, this removes the copy even when copyOnDisk_ is false.
    RemoveCopy();
}

void TRecovery::RemoveCopy() {
    if (!own_.Lock) return;
    std::error_code ec;
    fs::remove(CopyPath(), ec);
    // A copy that could not be deleted is tried again at the next unmodified drawing.
    copyOnDisk_ = ec && fs::exists(CopyPath(), ec);
}

bool TRecovery::WriteNow() {
    timer_.stop();
    // When no modified state has been noticed there is nothing to write, and that counts as
    // success.
    if (!seen_) return true;
    if (!own_.Lock) {
        ReportOnce(slotProblem_);
        return false;
    }
    // SavedAt is the time of writing, not the time of the change.
    TRecoveryCopy copy{seenBoard_, seenName_, QDateTime::currentSecsSinceEpoch()};
    try {
        if (copy.FileName.size() > kMaxNameBytes) throw FileError("The board name is too long for a recovery copy");
        WriteFileAtomic(CopyPath(), RecoveryCopyBytes(copy));
        copyOnDisk_ = true;
        return true;
    } catch (const FileError& e) {
        ReportOnce(e.what());
        return false;
    }
}

void TRecovery::ReportOnce(const std::string& problem) {
    // reported_ is set only when a handler exists, so a handler set later still gets the first
    // problem.
    if (reported_ || !ReportError) return;
    reported_ = true;
    ReportError(Q(problem) + "\nThe unsaved board has no recovery copy; save it to keep it safe.");
}

void TRecovery::RemoveTemporaries(int slot) const {
    // What an atomic write cut short leaves beside the copy.
    const std::string prefix = PathToUtf8(SlotCopyPath(folder_, slot).filename()) + ".tmp";
    std::error_code ec;
    // The scan stops at the first error from the folder's iterator.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        std::error_code ignored;
        if (name.starts_with(prefix)) fs::remove(it->path(), ignored);
    }
}

void TRecovery::SetAside(int slot) const {
    const fs::path copy = SlotCopyPath(folder_, slot);
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    fs::path aside = copy;
    aside += ".damaged-" + stamp;
    std::error_code ec;
    fs::rename(copy, aside, ec);
    if (ec) fs::remove(copy, ec); // never read it again, whatever it takes
}

bool TRecovery::OfferRestore(IEditorHost& host) {
    struct TFound {
        TSlot* Slot;
        TRecoveryCopy Copy;
    };
    std::vector<TFound> found;
    // Each orphan is read in turn; an unreadable one is set aside and reported, and the rest are
    // still read.
    for (TSlot& slot : orphans_) {
        const fs::path path = SlotCopyPath(folder_, slot.Number);
        try {
            found.push_back({&slot, RecoveryCopyFromBytes(ReadCopyFile(path), PathToUtf8(path))});
        } catch (const FileError& e) {
            SetAside(slot.Number);
            host.Prompts().Error(Q(e.what()) + "\nThe Board Editor set it aside and will not offer it again.");
        }
    }
    // stable_sort keeps slot order for copies saved in the same second.
    std::stable_sort(found.begin(), found.end(),
                     [](const TFound& a, const TFound& b) { return a.Copy.SavedAt > b.Copy.SavedAt; });

    bool restored = false;
    for (TFound& f : found) {
        const QString name = f.Copy.FileName.empty() ? QStringLiteral("New Board") : Q(f.Copy.FileName);
        const QString time = QDateTime::fromSecsSinceEpoch(f.Copy.SavedAt).toString("yyyy-MM-dd HH:mm");
        const QString question =
            QStringLiteral("The Board Editor was not closed properly. Restore the unsaved board \"%1\" from %2?")
                .arg(name, time);
        // Any answer other than No restores the board.
        if (host.Prompts().AskYesNo(question) == TAnswer::No) {
            std::error_code ec;
            fs::remove(SlotCopyPath(folder_, f.Slot->Number), ec);
            continue;
        }
        // The copy on disk already holds this state: it becomes this editor's, so that a crash
        // right now loses nothing, and noticing the restored board finds nothing new to write.
        if (copyOnDisk_) RemoveCopy();
        own_ = std::move(*f.Slot);
        copyOnDisk_ = true;
        timer_.stop();
        seenBoard_ = f.Copy.Board;
        seenName_ = f.Copy.FileName;
        // The noticed state is set before Restore, so the change Restore reports matches it and
        // does not restart the wait.
        seen_ = true;
        // Modified, its file not read in this run, drawn.
        host.Document().Restore(f.Copy.Board, f.Copy.FileName);
        restored = true;
        break;
    }
    // Copies not asked about stay for the next start; their slots are free again.
    orphans_.clear();
    return restored;
}

} // namespace quindelo
