// SPDX-License-Identifier: MIT
// TRecovery: a copy of the unsaved board in the per-user data folder, written a short time after
// the last change, so that a crash, a kill or a power cut costs at most that much work; the next
// start offers it back. The board's own file is never touched.
//
// Each running editor holds one numbered slot of the folder with a lock file (QLockFile: process
// id, host and boot); a copy is an orphan, and offered, only when its slot's lock can be taken,
// that is when the editor that wrote it is gone.
#pragma once

#include "model/board.h"
#include "model/files.h"

#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLockFile;

namespace quindelo {

class IEditorHost;
class TBoardDocument;

// What a recovery copy holds.
struct TRecoveryCopy {
    TBoardRecord Board{};
    std::string FileName; // the document's file name, UTF-8; empty for a new board
    int64_t SavedAt = 0;  // seconds since the epoch
};

// The file: "QDLRECOV", version (u32), SavedAt (i64), name length (u32), the name, then the
// 16296-byte board record; little-endian. A file of any other size or content is refused.
std::vector<uint8_t> RecoveryCopyBytes(const TRecoveryCopy& copy);
// Throws FileError naming `name` when the bytes are not exactly one copy.
TRecoveryCopy RecoveryCopyFromBytes(std::span<const uint8_t> bytes, std::string_view name);

class TRecovery {
  public:
    static constexpr int kDefaultDelayMs = 2000;
    static constexpr int kSlots = 16;

    // <per-user data folder>/Quindelo/Recovery.
    static fs::path DefaultFolder();
    // The copy file of slot `slot` (1..kSlots) in `folder`.
    static fs::path SlotCopyPath(const fs::path& folder, int slot);

    // Creates the folder when missing, takes the first free slot and holds the slots of editors
    // that are gone and left a copy, for OfferRestore.
    explicit TRecovery(fs::path folder, int delayMs = kDefaultDelayMs);
    ~TRecovery();
    TRecovery(const TRecovery&) = delete;
    TRecovery& operator=(const TRecovery&) = delete;

    // Notices every change of `document`, except while `paused` holds (a test plays on the
    // board). Set once; the document outlives this.
    void Follow(TBoardDocument& document, std::function<bool()> paused);
    // Modified and different from the last call: (re)starts the wait, whose end writes the
    // copy. Unmodified: cancels the wait and deletes the copy. The same state again changes
    // nothing.
    void Notice(const TBoardRecord& board, const std::string& fileName, bool modified);
    // An allowed close: cancels the wait and deletes the copy.
    void Discard();
    // The end of start-up: asks about each copy left by an editor that is gone, newest first.
    // Yes restores it into the host's board (name, modified, drawn) and ends the questions; the
    // restored copy becomes this editor's. No deletes it. An unreadable copy is reported and set
    // aside. True when a board was restored.
    bool OfferRestore(IEditorHost& host);

    // Writes the last noticed modified state now (what the end of the wait does). False when
    // nothing was written because of a failure.
    bool WriteNow();

    // The first failure to write a copy in this run (later ones are silent). Unset: silent.
    std::function<void(const QString&)> ReportError;

    const fs::path& Folder() const { return folder_; }
    // This editor's copy; empty when it has no slot.
    fs::path CopyPath() const;
    bool Pending() const { return timer_.isActive(); }

  private:
    struct TSlot {
        int Number = 0;
        std::unique_ptr<QLockFile> Lock;
    };

    void RemoveCopy();
    void ReportOnce(const std::string& problem);
    void RemoveTemporaries(int slot) const;
    void SetAside(int slot) const;

    fs::path folder_;
    TBoardDocument* document_ = nullptr;
    int listener_ = 0;
    TSlot own_;
    std::vector<TSlot> orphans_;
    std::string slotProblem_; // why there is no slot
    QTimer timer_;
    bool seen_ = false;       // seenBoard_/seenName_ hold a modified state
    TBoardRecord seenBoard_{};
    std::string seenName_;
    bool copyOnDisk_ = false;
    bool reported_ = false;
};

} // namespace quindelo
