// SPDX-License-Identifier: MIT
// The slide engine: one elementary move of the puzzle (MoveTile) with the fixed work lists it fills.
// Plain C++, no allocation during a move; what the move asks of the window goes through IEngineHost.
#pragma once

#include "model/board.h"

#include <cstdint>
#include <string>

namespace quindelo {

inline constexpr int kCellListSize = 120;
// A walk that has taken this many steps without ending is stopped with the overflow message.
inline constexpr int kWalkStepLimit = 10000;
// Steps through blocks alone are bounded further out, so that on a board whose element lists
// keep the editor's rules the tile limit above always decides first.
inline constexpr int kBlockWalkLimit = 2 * kWalkStepLimit;

// Invalidation kinds besides the directions 1..4 (a block stopped a move in that direction).
enum : uint8_t { InvalidationCollision = 5, InvalidationCrossing = 6 };
// MoveList code of a walk's start cell that loses its tile.
inline constexpr uint8_t kCodeVacated = 5;

struct TCellEntry {
    uint8_t X, Y, Code;
};

// A fixed list of 120 (x, y, code) entries, filled from the front and cleared only as a whole.
// The entries in use are the first Count; an entry may have X = 0 (a cell in column 0).
struct TCellList {
    TCellEntry Entries[kCellListSize];
    int Count;
};

void ClearCellList(TCellList& list);
// 1-based position of the first entry equal to (x, y, code), or 0.
int FindEntry(const TCellList& list, int x, int y, int code);
// Appends (x, y, code) unless it is already there. False only when it is new and the list is full.
bool AddEntry(TCellList& list, int x, int y, int code);

// What a move asks of the window, in the order the engine calls it. Every call has an empty
// default so a host overrides only what it shows. Coordinates may lie off the board on hostile
// boards; a host clips them.
class IEngineHost {
  public:
    virtual void DrawBoard(bool /*full*/) {}
    // Called only when ShowInvalidations is on and Scrambling is off; RestartTimerInvalid follows
    // every refusal in any case.
    virtual void DrawInvalidation(int /*x*/, int /*y*/, int /*kind*/) {}
    virtual void RestartTimerInvalid() {}
    virtual void RedrawJumpsAndTurns() {}
    virtual void DrawJumpMark(int /*x*/, int /*y*/, int /*side*/, int /*style*/) {}
    virtual void DrawTurnMark(int /*x*/, int /*y*/, int /*corner*/, int /*style*/) {}
    virtual void RestartTimerJumpsNTurns() {}
    // Asynchronous playback that returns at once; the host plays nothing when the file is missing.
    virtual void PlayMoveSound(const std::string& /*path*/) {}
    // A plain message box with an OK button; text is "Overflow error : x,y Dir d".
    virtual void ShowOverflowMessage(int /*x*/, int /*y*/, int /*dir*/, const std::string& /*text*/) {}

  protected:
    ~IEngineHost() = default;
};

// "Overflow error : " x "," y " Dir " d.
std::string OverflowMessage(int x, int y, int dir);

// The other end of the jump pair with an end (x, y, s), searched from the last pair; the first
// end of a pair is compared first. False when there is none, when the other end has X 0, or when
// that end cannot be a mouth (side outside 1..4, front cell off the grid): the block then refuses.
bool JumpPartner(const TBoardRecord& b, int x, int y, int s, int& px, int& py, int& ps);

// How the last MoveTile ended, whatever the gating of the host calls.
struct TMoveReport {
    bool Moved;
    bool Refused; // a refusal with an invalidation mark (not the overflow)
    int InvalidX, InvalidY, InvalidKind;
    bool Overflow; // the step limit stopped a walk
    int OverflowX, OverflowY, OverflowDir;
};

class TEngine {
  public:
    TEngine();

    // Performs one move of the tile in (x, y) in direction d (1..4) on the board's pattern.
    // True when the pattern changed (and a partial redraw was asked for); false when nothing in
    // the board changed. A cell off the grid, a direction outside 1..4, a block or an empty
    // space return false at once with no host call.
    bool MoveTile(TBoardRecord& b, int x, int y, int d);

    // Flags the host sets; the engine reads them on every move.
    IEngineHost* Host = nullptr;
    bool Scrambling = false;       // no sound, no invalidation marks, no highlights
    bool HighlightUsed = true;     // EditorConfig.HighlightUsed
    bool ShowInvalidations = true; // EditorConfig.ShowInvalidations
    std::string MoveSoundPath;     // the sound file of a batch's last move; empty for none
    uint8_t BatchMoves = 0;        // moves of the current batch that reached the apply phase

    // Work lists, kept after a move until the next move that passes the start check.
    TCellList MoveList;
    TCellList WalkQueue;
    TCellList UsedJumps;
    TCellList UsedTurns;
    TCellList GroupScratch;
    TPattern WorkPattern;
    TPattern ArrivalCount; // only its Tiles grid is used
    TMoveReport Report;

    // The linked group of tile cell a (links followed from either end, transitively) contains b,
    // and b is not a. Uses GroupScratch.
    bool InLinkedGroup(const TBoardRecord& b, int ax, int ay, int bx, int by);

  private:
    enum class WalkEnd { Normal, Refused, Overflow };

    WalkEnd Walk(int sx, int sy, uint8_t d);
    WalkEnd BlockStep(int& px, int& py, uint8_t& d);
    WalkEnd Refuse(int x, int y, int kind);
    WalkEnd StopOverflow(int x, int y, int dir);
    void LinkedGroup(const TPattern& p, int ax, int ay, uint8_t code);
    void QueueLinkedGroup(int ax, int ay, uint8_t d, bool overwrite);
    bool Apply();
    bool IsBendCell(int x, int y) const;
    bool HasRisingMark(int x, int y) const;
    bool HasFallingMark(int x, int y) const;

    // The element lists do not change during a move: their lengths and the cells holding link
    // ends are noted once per move.
    void NoteElements();
    bool LinkEndAt(int x, int y) const;
    bool Partner(int x, int y, int s, int& px, int& py, int& ps) const;

    TBoardRecord* Board = nullptr;
    bool ListFull = false; // an addition to a work list was dropped
    int LastStopX = 0, LastStopY = 0;
    int Links = 0, Jumps = 0, Turns = 0;
    static constexpr int kGridWords = (kGridColumns * kGridRows + 63) / 64;
    uint64_t LinkEnds[kGridWords] = {};
    uint64_t RisingMarks[kGridWords] = {}, FallingMarks[kGridWords] = {};
    // Cells of ArrivalCount the last applied move counted in; all others hold 0.
    uint16_t Arrivals[kCellListSize] = {};
    int ArrivalCells = 0;
};

} // namespace quindelo
