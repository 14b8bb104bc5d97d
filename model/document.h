// SPDX-License-Identifier: MIT
// The board being edited: the board record, its undo history and Undo/Redo items, the file name,
// the file stamp and "Modified". Every change goes through it, and it tells its listeners once
// per change what changed.
#pragma once

#include "board.h"
#include "filestamp.h"
#include "undo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quindelo {

// What a change touched; a listener receives the bits of one change at once.
enum TDocumentChange : unsigned {
    DocBoard = 1u << 0,     // the board: drawn in full
    DocPattern = 1u << 1,   // only the pattern (a test's moves): drawn partially
    DocName = 1u << 2,      // the file name
    DocModified = 1u << 3,  // "Modified"
    DocUndoMenu = 1u << 4,  // the Undo and Redo items
    DocReplaced = 1u << 5,  // another board (New, Open): nothing to undo
    DocInfo = 1u << 6,      // only the board information (Board Info, Move Step): nothing to draw
};

class TBoardDocument {
  public:
    using TChange = std::function<void(TBoardRecord&)>;
    using TListener = std::function<void(unsigned changes)>;

    TBoardDocument();
    TBoardDocument(const TBoardDocument&) = delete;
    TBoardDocument& operator=(const TBoardDocument&) = delete;

    const TBoardRecord& Board() const { return board_; }
    const std::string& FileName() const { return fileName_; } // UTF-8, without ".BRD"; empty for a new board
    bool Modified() const { return modified_; }
    const FileStamp& Stamp() const { return stamp_; }  // the board file as last read or written
    const TUndoMenu& UndoMenu() const { return undoMenu_; }
    const TUndoMenu& RedoMenu() const { return history_.RedoMenu(); }
    bool RedoShown() const { return history_.RedoShown(); }
    bool Unlimited() const { return history_.Unlimited(); }
    const TUndoHistory& History() const { return history_; }

    // Listeners are told in the order they were added; a listener never changes the document.
    // The number returned takes the listener off again.
    int Listen(TListener listener);
    void Unlisten(int id);

    // One undoable step: keeps the board under `label`, marks it modified, then applies `change`
    // (none: the step alone, as when a dialog opens that changes the board later). Inside a
    // dialog step with unlimited undo the step waits for the dialog's end.
    void Edit(std::string_view label, const TChange& change = {});
    // A change without a step of its own and without touching "Modified" (the rest of a stroke,
    // a dialog's later changes); `changes` says what to tell, 0 for nothing.
    void Change(const TChange& change, unsigned changes = DocBoard);
    // Marks the board modified outside the undoable content and has it drawn again.
    void Touch();
    // Its file was deleted: modified, and no undo or redo makes it unmodified again, since no
    // state of it is saved anywhere now.
    void FileGone();

    // A dialog that edits the board: with unlimited undo, all its changes become one step,
    // labelled `label`, only if the board changed; "Modified" follows that step. Single step:
    // its own steps stand. Nested pairs count as the outermost one.
    void BeginDialogStep();
    void EndDialogStep(std::string_view label);

    // A test plays on the board itself: the engine moves its tiles in place and each move is
    // then told as a pattern change, without a step and without "Modified".
    TBoardRecord& PlayBoard() { return board_; }
    void PatternMoved() { Notify(DocPattern); }

    // New and Open: the board `name` (empty for a new board) as read or written at `stamp`,
    // unmodified, with nothing to undo.
    void Replace(const TBoardRecord& board, std::string name, const FileStamp& stamp);
    // A recovered copy: modified, its file not read in this run, the history as it was.
    void Restore(const TBoardRecord& board, std::string name);
    // After a write of the board as `name`: unmodified, the saved state of the history.
    void Saved(std::string name, const FileStamp& stamp);
    // Its file was renamed to `name` (the board browser): the same bytes under another name, so
    // the stamp, "Modified" and the history stay; drawn again for the caption.
    void Renamed(std::string name);

    void Undo();
    void Redo();
    void SetUnlimited(bool on);

  private:
    void Notify(unsigned changes);
    // The bits for "Modified" and the Undo/Redo items from what they were before.
    unsigned Compare(bool modified, const TUndoMenu& undo, const TUndoMenu& redo) const;

    TBoardRecord board_{};
    TBoardRecord undoBoard_{};
    TBoardRecord swapBoard_{};
    TUndoMenu undoMenu_;
    bool modified_ = false;
    std::string fileName_;
    FileStamp stamp_;
    TUndoHistory history_{board_, undoBoard_, swapBoard_, undoMenu_, modified_};
    int dialogDepth_ = 0;
    bool dialogStep_ = false; // the outermost dialog collects its changes into one step
    bool dialogModified_ = false;
    std::unique_ptr<TBoardRecord> dialogBefore_;
    std::vector<std::pair<int, TListener>> listeners_;
    int nextListener_ = 1;
};

} // namespace quindelo
