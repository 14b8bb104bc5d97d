// SPDX-License-Identifier: MIT
// Undo and redo. By default the single step of history: the state before the last change, or
// after an Undo the state that Redo brings back, its label living in the caption of the Undo item.
// With unlimited undo a history of up to 1,000 changes, each with its label, walked back by Undo
// and forward by Redo.
#pragma once

#include "board.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quindelo {

struct TUndoMenu {
    std::string Caption = "&Undo"; // "&Undo", "Undo", "&Undo " + label or "&Redo " + label
    bool Enabled = false;
};

// Marks the board modified and keeps its undoable content; the caller changes the board and
// draws afterwards.
void PushUndo(const TBoardRecord& current, TBoardRecord& undo, TUndoMenu& menu, bool& modified,
              std::string_view label);
// Exchanges the undoable content of the board and the history and flips "&Undo"/"&Redo".
void UndoCommand(TBoardRecord& current, TBoardRecord& undo, TBoardRecord& swap, TUndoMenu& menu, bool& modified);
// After New and Open: nothing to undo, caption "Undo".
void ClearUndo(TUndoMenu& menu);

// The board information a Board Info or Move Step change touches: `MoveStep`, `BoardName`,
// `AuthorName`, `RecommendedTileSet`. The single step never moves it; the history does.
void CopyBoardInfo(const TBoardRecord& source, TBoardRecord& destination);
// True when the undoable content and the board information of both are the same.
bool SameUndoState(const TBoardRecord& a, const TBoardRecord& b);

inline constexpr std::size_t kUndoHistoryLimit = 1000;

// One object for both kinds of history, working on the editor's board, single step and Undo item.
// Single (the default): Push, Undo and Clear are the single step's functions above, Redo does
// nothing. Unlimited: a list of steps, each keeping the undoable content and the board
// information byte for byte (so Board Info and Move Step can be steps too); the Undo item reads "&Undo " +
// the label of the change it takes back, the Redo item "&Redo " + the label of the change it brings again.
// It remembers the state last saved or opened: Undo or Redo back to it clears "Modified".
class TUndoHistory {
  public:
    TUndoHistory(TBoardRecord& current, TBoardRecord& undoBoard, TBoardRecord& swapBoard, TUndoMenu& undoMenu,
                 bool& modified, std::size_t limit = kUndoHistoryLimit);
    ~TUndoHistory();
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // Switching keeps what can be undone: the single step becomes a history of one step, and the
    // step next to the board (the last change, or else the next redo) becomes the single step.
    // Switched on, the board is the saved state when it is not modified; else none is known.
    void SetUnlimited(bool on);
    bool Unlimited() const { return unlimited_; }

    // Just before a change: keeps the board under `label`, marks it modified; unlimited, the
    // steps ahead are dropped and beyond the limit the oldest step goes.
    void Push(std::string_view label);
    // After a change made from `before` (a dialog's opening state): a step back to `before`,
    // only if the board now differs from it; true when one was added. Single, `before` becomes
    // the single step in any case.
    bool PushFrom(const TBoardRecord& before, std::string_view label);
    // The Undo item; Redo does nothing when nothing lies ahead. Single, Undo always marks the
    // board modified; unlimited, both mark it modified unless they reach the saved state. The
    // drawing is left to the caller.
    void Undo();
    void Redo();
    // New and Open: nothing to undo ("Undo", disabled) nor to redo; the board is the saved state.
    void Clear();
    // After a save: the board as it stands is the saved state.
    void MarkSaved();
    // The saved file is gone: no state of the history is saved any more.
    void ForgetSaved() { savedAt_.reset(); }

    // The Undo item (the editor's own menu record); the Redo item ("&Redo", disabled, when
    // nothing lies ahead), shown only with unlimited undo.
    const TUndoMenu& UndoMenu() const { return undoMenu_; }
    const TUndoMenu& RedoMenu() const { return redoMenu_; }
    bool RedoShown() const { return unlimited_; }

    // Single: 1 while the Undo item is enabled, nothing to redo.
    std::size_t UndoCount() const { return unlimited_ ? position_ : (undoMenu_.Enabled ? 1 : 0); }
    std::size_t RedoCount() const { return unlimited_ ? steps_.size() - position_ : 0; }
    // Heap held by the steps, their labels and the scratch board.
    std::size_t MemoryBytes() const;

  private:
    struct TStep {
        std::string Label;
        std::unique_ptr<TBoardRecord> State; // before its change while undoable, after it once undone
    };
    void AddStep(const TBoardRecord& state, std::string_view label);
    void ForgetChangedSavedState();
    void Exchange(TBoardRecord& state);
    void UpdateMenus();

    TBoardRecord& current_;
    TBoardRecord& undoBoard_;
    TBoardRecord& swapBoard_;
    TUndoMenu& undoMenu_;
    bool& modified_;
    std::size_t limit_;
    bool unlimited_ = false;
    TUndoMenu redoMenu_{"&Redo", false};
    std::deque<TStep> steps_;
    std::size_t position_ = 0; // steps before it are undoable, from it on redoable
    // The position of the state last saved or opened (the editor starts with an unmodified
    // board); none once it was dropped or changed outside the history.
    std::optional<std::size_t> savedAt_ = 0;
    std::unique_ptr<TBoardRecord> scratch_;
};

} // namespace quindelo
