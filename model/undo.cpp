// SPDX-License-Identifier: MIT
#include "undo.h"

#include <cstddef>
#include <cstring>

namespace quindelo {

void PushUndo(const TBoardRecord& current, TBoardRecord& undo, TUndoMenu& menu, bool& modified,
              std::string_view label) {
    modified = true;
    CopyBoardContent(current, undo);
    menu.Caption = "&Undo " + std::string(label);
    menu.Enabled = true;
}

void UndoCommand(TBoardRecord& current, TBoardRecord& undo, TBoardRecord& swap, TUndoMenu& menu, bool& modified) {
    CopyBoardContent(current, swap);
    CopyBoardContent(undo, current);
    CopyBoardContent(swap, undo);
    modified = true;
    const std::string rest = menu.Caption.size() > 5 ? menu.Caption.substr(5) : std::string();
    menu.Caption = (menu.Caption.compare(0, 5, "&Undo") == 0 ? "&Redo" : "&Undo") + rest;
}

void ClearUndo(TUndoMenu& menu) {
    menu.Caption = "Undo";
    menu.Enabled = false;
}

void CopyBoardInfo(const TBoardRecord& s, TBoardRecord& d) {
    d.MoveStep = s.MoveStep;
    d.BoardName = s.BoardName;
    d.AuthorName = s.AuthorName;
    d.RecommendedTileSet = s.RecommendedTileSet;
}

namespace {

// The record is packed: the undoable content is its first bytes, the board information follows.
constexpr std::size_t kInfoEnd = offsetof(TBoardRecord, Filler);
static_assert(offsetof(TBoardRecord, ExtraRanks) + sizeof(TBoardRecord::ExtraRanks) ==
              offsetof(TBoardRecord, MoveStep));

// The history keeps the undoable content and the board information byte for byte, the bytes
// after the end of each counted string included, so that walking it returns the same bytes.
void CopyUndoState(const TBoardRecord& source, TBoardRecord& destination) {
    std::memcpy(&destination, &source, kInfoEnd);
}

} // namespace

bool SameUndoState(const TBoardRecord& a, const TBoardRecord& b) {
    return std::memcmp(&a, &b, kInfoEnd) == 0;
}

TUndoHistory::TUndoHistory(TBoardRecord& current, TBoardRecord& undoBoard, TBoardRecord& swapBoard,
                           TUndoMenu& undoMenu, bool& modified, std::size_t limit)
    : current_(current), undoBoard_(undoBoard), swapBoard_(swapBoard), undoMenu_(undoMenu),
      modified_(modified), limit_(limit > 0 ? limit : 1) {}

TUndoHistory::~TUndoHistory() = default;

void TUndoHistory::SetUnlimited(bool on) {
    if (on == unlimited_) return;
    unlimited_ = on;
    if (on) {
        // "&Undo label" or "&Redo label": the single step's state and its side of the board.
        if (undoMenu_.Enabled && undoMenu_.Caption.size() > 6) {
            AddStep(undoBoard_, std::string_view(undoMenu_.Caption).substr(6));
            // The single step never moves the board information.
            CopyBoardInfo(current_, *steps_.back().State);
            if (undoMenu_.Caption.compare(0, 5, "&Redo") == 0) position_ = 0;
        }
        // The single step does not follow the saved state, and a modified board may hold changes
        // that no step records.
        savedAt_ = modified_ ? std::nullopt : std::optional(position_);
    } else {
        if (position_ > 0 || !steps_.empty()) {
            const bool undoable = position_ > 0;
            const TStep& step = steps_[undoable ? position_ - 1 : position_];
            CopyBoardContent(*step.State, undoBoard_);
            undoMenu_.Caption = (undoable ? "&Undo " : "&Redo ") + step.Label;
            undoMenu_.Enabled = true;
        }
        steps_.clear();
        position_ = 0;
        scratch_.reset();
    }
    UpdateMenus();
}

void TUndoHistory::AddStep(const TBoardRecord& state, std::string_view label) {
    // The saved state goes with the steps ahead, or with the oldest step at the limit.
    if (savedAt_ && *savedAt_ > position_) savedAt_.reset();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    std::unique_ptr<TBoardRecord> board;
    if (steps_.size() >= limit_) {
        // A full history hands its oldest board to the new step instead of allocating one.
        board = std::move(steps_.front().State);
        steps_.pop_front();
        if (savedAt_) savedAt_ = *savedAt_ > 0 ? std::optional(*savedAt_ - 1) : std::nullopt;
    } else {
        board = std::make_unique<TBoardRecord>();
    }
    CopyUndoState(state, *board);
    steps_.push_back(TStep{std::string(label), std::move(board)});
    position_ = steps_.size();
}

void TUndoHistory::Push(std::string_view label) {
    if (!unlimited_) {
        PushUndo(current_, undoBoard_, undoMenu_, modified_, label);
        return;
    }
    ForgetChangedSavedState();
    modified_ = true;
    AddStep(current_, label);
    UpdateMenus();
}

bool TUndoHistory::PushFrom(const TBoardRecord& before, std::string_view label) {
    if (!unlimited_) {
        // The single step keeps `before`, changed or not.
        PushUndo(before, undoBoard_, undoMenu_, modified_, label);
        return true;
    }
    if (SameUndoState(before, current_)) return false;
    ForgetChangedSavedState();
    modified_ = true;
    AddStep(before, label);
    UpdateMenus();
    return true;
}

// The step's state and the board's trade places, as in the single step.
void TUndoHistory::Exchange(TBoardRecord& state) {
    if (!scratch_) scratch_ = std::make_unique<TBoardRecord>();
    CopyUndoState(current_, *scratch_);
    CopyUndoState(state, current_);
    CopyUndoState(*scratch_, state);
}

void TUndoHistory::Undo() {
    if (!unlimited_) {
        if (undoMenu_.Enabled) UndoCommand(current_, undoBoard_, swapBoard_, undoMenu_, modified_);
        return;
    }
    if (position_ == 0) return;
    ForgetChangedSavedState();
    --position_;
    Exchange(*steps_[position_].State);
    modified_ = savedAt_ != position_;
    UpdateMenus();
}

void TUndoHistory::Redo() {
    if (!unlimited_ || position_ == steps_.size()) return;
    ForgetChangedSavedState();
    Exchange(*steps_[position_].State);
    ++position_;
    modified_ = savedAt_ != position_;
    UpdateMenus();
}

void TUndoHistory::Clear() {
    steps_.clear();
    position_ = 0;
    savedAt_ = 0;
    ClearUndo(undoMenu_);
    UpdateMenus();
}

void TUndoHistory::MarkSaved() {
    savedAt_ = position_;
}

// Modified at the saved position, the board was changed without a step (a restored copy of an
// unsaved board, say): Undo and Redo can no longer reach the saved state.
void TUndoHistory::ForgetChangedSavedState() {
    if (modified_ && savedAt_ == position_) savedAt_.reset();
}

void TUndoHistory::UpdateMenus() {
    redoMenu_ = TUndoMenu{"&Redo", false};
    if (!unlimited_) return;
    if (position_ < steps_.size()) redoMenu_ = TUndoMenu{"&Redo " + steps_[position_].Label, true};
    if (position_ > 0) {
        undoMenu_.Caption = "&Undo " + steps_[position_ - 1].Label;
        undoMenu_.Enabled = true;
    } else {
        // Everything undone reads as at start-up; after New or Open "Undo" stays.
        if (!steps_.empty() || undoMenu_.Enabled) undoMenu_.Caption = "&Undo";
        undoMenu_.Enabled = false;
    }
}

std::size_t TUndoHistory::MemoryBytes() const {
    std::size_t bytes = scratch_ ? sizeof(TBoardRecord) : 0;
    for (const TStep& step : steps_) {
        // A short label lives inside the string object itself.
        const char* text = step.Label.data();
        const auto* object = reinterpret_cast<const char*>(&step.Label);
        const bool inside = text >= object && text < object + sizeof step.Label;
        bytes += sizeof(TStep) + sizeof(TBoardRecord) + (inside ? 0 : step.Label.capacity() + 1);
    }
    return bytes;
}

} // namespace quindelo
