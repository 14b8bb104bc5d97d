// SPDX-License-Identifier: MIT
// The slide engine: one elementary move of the puzzle (MoveTile) with the fixed work lists it fills.
// Plain C++, no allocation during a move; what a move did comes back in its report, for the caller
// to show.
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

// "Overflow error : " x "," y " Dir " d.
std::string OverflowMessage(int x, int y, int dir);

// The other end of the jump pair with an end (x, y, s), searched from the last pair; the first
// end of a pair is compared first. False when there is none, when the other end has X 0, or when
// that end cannot be a mouth (side outside 1..4, front cell off the grid): the block then refuses.
bool JumpPartner(const TBoardRecord& b, int x, int y, int s, int& px, int& py, int& ps);

// What the last MoveTile did, for the caller to show. The lists are the engine's and stay until
// its next move that passes the start check. Coordinates may lie off the board on hostile boards.
struct TMoveReport {
    bool Moved;   // the pattern changed
    bool Refused; // a refusal with an invalidation mark (not the overflow)
    int InvalidX, InvalidY, InvalidKind;
    bool Overflow; // the step limit stopped a walk; OverflowMessage gives the text
    int OverflowX, OverflowY, OverflowDir;
    bool BatchEnd;          // a move that was the board's MoveStep-th of its batch: the move sound
    const TCellList* Cells; // the cells that moved (their direction) or lost their tile (kCodeVacated)
    const TCellList* Jumps; // the jump ends used, as (x, y, side), both ends of each pair
    const TCellList* Turns; // both turns that could make each bend's mark, as (x, y, corner):
                            // only those TurnAt finds are on the board
};

class TEngine {
  public:
    TEngine();

    // Performs one move of the tile in (x, y) in direction d (1..4) on the board's pattern and
    // fills Report. True when the pattern changed; false when nothing in the board changed. A
    // cell off the grid, a direction outside 1..4, a block or an empty space return false at
    // once with an empty report.
    bool MoveTile(TBoardRecord& b, int x, int y, int d);

    uint8_t BatchMoves = 0; // moves of the current batch that reached the apply phase; the caller resets it

    // Work lists, kept after a move until the next move that passes the start check.
    TCellList MoveList;
    TCellList WalkQueue;
    TCellList UsedJumps;
    TCellList UsedTurns;
    TCellList GroupScratch;
    TPattern WorkPattern;  // scratch for the caller: a move changes the board's pattern in place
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
    // LinkedGroup of cell a on the board's pattern, during a move: `size` cells, a noted one
    // while the link list stays as noted, or GroupScratch's.
    const TCellEntry* GroupDuringMove(int ax, int ay, int& size);
    // Where a MoveList entry's tile lands and the code it carries.
    struct TLanding {
        int X, Y;
        uint8_t Code;
        bool Lands;
    };
    bool Apply();
    void MoveLinkEnds(const TLanding* landing);
    bool IsBendCell(int x, int y) const;
    bool HasRisingMark(int x, int y) const;
    bool HasFallingMark(int x, int y) const;

    // The element lists do not change during a move: their lengths, the cells holding link
    // ends and the links at each of those cells, and the bend cells of the turns are noted once
    // per move, and again only when a list differs from the one noted last.
    void NoteElements();
    void NoteLinks();
    void NoteTurns();
    bool LinkEndAt(int x, int y) const;
    bool Partner(int x, int y, int s, int& px, int& py, int& ps) const;
    // What this move has noted of cell (x, y), on the grid: the directions of its MoveList entry
    // and whether it is in WalkQueue. Marks of earlier moves read as none.
    uint8_t MovingAt(int x, int y) const;
    void NoteMoving(int x, int y, uint8_t d);
    bool QueuedAt(int x, int y) const;
    void NoteQueued(int x, int y);

    TBoardRecord* Board = nullptr;
    bool ListFull = false; // an addition to a work list was dropped
    int LastStopX = 0, LastStopY = 0;
    int Links = 0, Jumps = 0, Turns = 0;
    static constexpr int kGridWords = (kGridColumns * kGridRows + 63) / 64;
    static constexpr uint8_t kNoLink = 0xFF;
    uint64_t LinkEnds[kGridWords] = {};
    // When every link end lies in 0..20 x 0..15: for each cell of LinkEnds the links with an end
    // there, in list order, as a chain of 2 * link + end through LinkNext. Otherwise the link
    // list is read whole.
    bool LinkIndex = false;
    uint8_t LinkHead[kGridColumns * kGridRows];
    uint8_t LinkNext[2 * kMaxElements];
    // The linked groups found for the link list noted last (number LinkListNumber): per cell,
    // its group's cells in GroupCells. A group has at most 51 cells.
    struct TGroupNote {
        uint32_t List;
        uint16_t First;
        uint8_t Size;
    };
    static constexpr int kGroupCellsSize = 1024;
    uint32_t LinkListNumber = 0;
    TGroupNote GroupNotes[kGridColumns * kGridRows] = {};
    TCellEntry GroupCells[kGroupCellsSize];
    int GroupCellsUsed = 0;
    struct TCellMark {
        uint32_t Move; // the move that wrote the mark
        uint8_t Moving;
        bool Queued;
    };
    TCellMark Marks[kGridColumns * kGridRows] = {};
    uint32_t MoveNumber = 0;
    uint64_t RisingMarks[kGridWords] = {}, FallingMarks[kGridWords] = {};
    int NotedLinks = -1, NotedTurns = -1;
    TLink NotedLinkList[kMaxElements]; // the board's first Links links during a move
    TTurn NotedTurnList[kMaxElements];
    // Cells of ArrivalCount the last applied move counted in; all others hold 0.
    uint16_t Arrivals[kCellListSize] = {};
    int ArrivalCells = 0;
};

} // namespace quindelo
