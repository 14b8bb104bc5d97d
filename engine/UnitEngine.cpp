// SPDX-License-Identifier: MIT
#include "UnitEngine.h"

#include "model/elements.h"

namespace quindelo {

namespace {

bool ValidDirection(int d) {
    return d >= DirLeft && d <= DirDown;
}

bool HasTile(const TBoardRecord& b, int x, int y) {
    return b.Pattern.Tiles.At(x, y) != 0;
}

template <size_t N> void SetCell(uint64_t (&bits)[N], int x, int y) {
    const int o = kGridRows * x + y;
    bits[o >> 6] |= uint64_t(1) << (o & 63);
}
template <size_t N> bool CellSet(const uint64_t (&bits)[N], int x, int y) {
    if (!OnGrid(x, y)) return false;
    const int o = kGridRows * x + y;
    return (bits[o >> 6] >> (o & 63)) & 1;
}

// The list operations, visible to the compiler where the engine uses them.
inline int Find(const TCellList& list, int x, int y, int code) {
    for (int i = 0; i < list.Count; ++i) {
        const TCellEntry& e = list.Entries[i];
        if (e.X == x && e.Y == y && e.Code == code) return i + 1;
    }
    return 0;
}

inline bool Add(TCellList& list, int x, int y, int code) {
    // Entries hold bytes: coordinates one step off the grid wrap as the record's bytes would.
    const uint8_t bx = uint8_t(x), by = uint8_t(y), bc = uint8_t(code);
    if (Find(list, bx, by, bc)) return true;
    if (list.Count >= kCellListSize) return false;
    list.Entries[list.Count++] = {bx, by, bc};
    return true;
}

// The same bytes as ClearCellList: entries past Count are zero already, since only Add writes
// there, so a move clears only what the last one used.
void ResetCellList(TCellList& list) {
    constexpr int kFew = 16; // cleared with a few fixed stores
    const int used = list.Count < 0 ? kCellListSize : list.Count > kCellListSize ? kCellListSize : list.Count;
    if (used <= kFew)
        std::memset(list.Entries, 0, sizeof(TCellEntry) * kFew);
    else
        std::memset(list.Entries, 0, sizeof(TCellEntry) * size_t(used));
    list.Count = 0;
}

} // namespace

void ClearCellList(TCellList& list) {
    std::memset(&list, 0, sizeof list);
}

int FindEntry(const TCellList& list, int x, int y, int code) {
    return Find(list, x, y, code);
}

bool AddEntry(TCellList& list, int x, int y, int code) {
    return Add(list, x, y, code);
}

std::string OverflowMessage(int x, int y, int dir) {
    return "Overflow error : " + std::to_string(x) + "," + std::to_string(y) + " Dir " + std::to_string(dir);
}

bool JumpPartner(const TBoardRecord& b, int x, int y, int s, int& px, int& py, int& ps) {
    for (int i = JumpCount(b); i >= 1; --i) {
        const TJumpPair& j = b.Jumps[i - 1];
        if (j.X1 == x && j.Y1 == y && j.Side1 == s) {
            px = j.X2, py = j.Y2, ps = j.Side2;
        } else if (j.X2 == x && j.Y2 == y && j.Side2 == s) {
            px = j.X1, py = j.Y1, ps = j.Side1;
        } else {
            continue;
        }
        // The last pair with that end decides, even when its other end is no mouth.
        return px != 0 && ValidDirection(ps) && OnGrid(FrontX(px, ps), FrontY(py, ps));
    }
    return false;
}

TEngine::TEngine() {
    ClearCellList(MoveList);
    ClearCellList(WalkQueue);
    ClearCellList(UsedJumps);
    ClearCellList(UsedTurns);
    ClearCellList(GroupScratch);
    ClearPattern(WorkPattern);
    ClearPattern(ArrivalCount);
    Report = {};
    Report.Cells = &MoveList, Report.Jumps = &UsedJumps, Report.Turns = &UsedTurns;
}

void TEngine::NoteElements() {
    Links = LinkCount(Board->Pattern);
    Jumps = JumpCount(*Board);
    Turns = TurnCount(*Board);
    // The searches play many moves from one position: the notes of a list stay while it does.
    const size_t linkBytes = sizeof(TLink) * size_t(Links), turnBytes = sizeof(TTurn) * size_t(Turns);
    if (Links != NotedLinks || (Links && std::memcmp(NotedLinkList, Board->Pattern.Links, linkBytes) != 0)) {
        NotedLinks = Links;
        std::memcpy(NotedLinkList, Board->Pattern.Links, linkBytes);
        NoteLinks();
    }
    if (Turns != NotedTurns || (Turns && std::memcmp(NotedTurnList, Board->Turns, turnBytes) != 0)) {
        NotedTurns = Turns;
        std::memcpy(NotedTurnList, Board->Turns, turnBytes);
        NoteTurns();
    }
}

void TEngine::NoteLinks() {
    if (++LinkListNumber == 0) {
        // Groups noted four thousand million lists ago would read as this list's.
        std::memset(GroupNotes, 0, sizeof GroupNotes);
        LinkListNumber = 1;
    }
    GroupCellsUsed = 0;
    std::memset(LinkEnds, 0, sizeof LinkEnds);
    LinkIndex = Links > 0;
    // Backwards, so that each cell's chain comes out in list order.
    for (int l = Links - 1; l >= 0; --l) {
        const TLink& k = Board->Pattern.Links[l];
        const bool in1 = k.X1 <= kMaxWidth && k.Y1 <= kMaxHeight,
                   in2 = k.X2 <= kMaxWidth && k.Y2 <= kMaxHeight;
        LinkIndex = LinkIndex && in1 && in2;
        for (int end = 0; end < 2; ++end) {
            const int x = end ? k.X2 : k.X1, y = end ? k.Y2 : k.Y1;
            if (!(end ? in2 : in1)) continue;
            if (end && x == k.X1 && y == k.Y1) break; // one link is listed once at a cell
            const int o = kGridRows * x + y;
            if (!CellSet(LinkEnds, x, y)) {
                SetCell(LinkEnds, x, y);
                LinkHead[o] = kNoLink;
            }
            LinkNext[2 * l + end] = LinkHead[o];
            LinkHead[o] = uint8_t(2 * l + end);
        }
    }
}

void TEngine::NoteTurns() {
    // The bend cell each turn marks, as TurnAt would find it (turns off 1..20 x 1..15 mark none).
    std::memset(RisingMarks, 0, sizeof RisingMarks);
    std::memset(FallingMarks, 0, sizeof FallingMarks);
    for (int i = 0; i < Turns; ++i) {
        const TTurn& t = Board->Turns[i];
        if (t.X < 1 || t.X > kMaxWidth || t.Y < 1 || t.Y > kMaxHeight) continue;
        switch (t.Corner) {
        case CornerTopRight:
            SetCell(RisingMarks, t.X + 1, t.Y - 1);
            break;
        case CornerBottomLeft:
            SetCell(RisingMarks, t.X - 1, t.Y + 1);
            break;
        case CornerBottomRight:
            SetCell(FallingMarks, t.X + 1, t.Y + 1);
            break;
        case CornerTopLeft:
            SetCell(FallingMarks, t.X - 1, t.Y - 1);
            break;
        default:
            break;
        }
    }
}

// IsLinkEndInRange on the board's pattern.
bool TEngine::LinkEndAt(int x, int y) const {
    return Links && x <= kMaxWidth && y <= kMaxHeight && CellSet(LinkEnds, x, y);
}

uint8_t TEngine::MovingAt(int x, int y) const {
    const TCellMark& m = Marks[kGridRows * x + y];
    return m.Move == MoveNumber ? m.Moving : 0;
}

void TEngine::NoteMoving(int x, int y, uint8_t d) {
    TCellMark& m = Marks[kGridRows * x + y];
    if (m.Move != MoveNumber) m = {MoveNumber, 0, false};
    m.Moving = uint8_t(1u << d);
}

bool TEngine::QueuedAt(int x, int y) const {
    const TCellMark& m = Marks[kGridRows * x + y];
    return m.Move == MoveNumber && m.Queued;
}

void TEngine::NoteQueued(int x, int y) {
    TCellMark& m = Marks[kGridRows * x + y];
    if (m.Move != MoveNumber) m = {MoveNumber, 0, false};
    m.Queued = true;
}

bool TEngine::Partner(int x, int y, int s, int& px, int& py, int& ps) const {
    return Jumps && JumpPartner(*Board, x, y, s, px, py, ps);
}

// A turn whose mark touches C's bottom-left or top-right corner (the diagonal rising to the right).
bool TEngine::HasRisingMark(int x, int y) const {
    return Turns && CellSet(RisingMarks, x, y);
}

// A turn whose mark touches C's top-left or bottom-right corner.
bool TEngine::HasFallingMark(int x, int y) const {
    return Turns && CellSet(FallingMarks, x, y);
}

bool TEngine::IsBendCell(int x, int y) const {
    return HasRisingMark(x, y) || HasFallingMark(x, y);
}

void TEngine::LinkedGroup(const TPattern& p, int ax, int ay, uint8_t code) {
    ResetCellList(GroupScratch);
    if (!Add(GroupScratch, ax, ay, code)) ListFull = true;
    // During a move the pattern is the board's, whose links were counted when the move began.
    const bool during = Board && &p == &Board->Pattern;
    if (during && LinkIndex) {
        // The same additions in the same order, reading only the links at each cell.
        for (int i = 0; i < GroupScratch.Count; ++i) {
            const TCellEntry e = GroupScratch.Entries[i];
            if (!CellSet(LinkEnds, e.X, e.Y)) continue;
            for (uint8_t n = LinkHead[kGridRows * e.X + e.Y]; n != kNoLink; n = LinkNext[n]) {
                const TLink& k = p.Links[n >> 1];
                if (k.X1 == e.X && k.Y1 == e.Y && !Add(GroupScratch, k.X2, k.Y2, code)) ListFull = true;
                if (k.X2 == e.X && k.Y2 == e.Y && !Add(GroupScratch, k.X1, k.Y1, code)) ListFull = true;
            }
        }
        return;
    }
    const int links = during ? Links : LinkCount(p);
    for (int i = 0; i < GroupScratch.Count; ++i) {
        const TCellEntry e = GroupScratch.Entries[i];
        for (int l = 0; l < links; ++l) {
            const TLink& k = p.Links[l];
            if (k.X1 == e.X && k.Y1 == e.Y && !Add(GroupScratch, k.X2, k.Y2, code)) ListFull = true;
            if (k.X2 == e.X && k.Y2 == e.Y && !Add(GroupScratch, k.X1, k.Y1, code)) ListFull = true;
        }
    }
}

const TCellEntry* TEngine::GroupDuringMove(int ax, int ay, int& size) {
    if (LinkIndex && OnGrid(ax, ay)) {
        TGroupNote& g = GroupNotes[kGridRows * ax + ay];
        if (g.List == LinkListNumber) {
            size = g.Size;
            return GroupCells + g.First;
        }
        LinkedGroup(Board->Pattern, ax, ay, 0);
        if (GroupCellsUsed + GroupScratch.Count <= kGroupCellsSize) {
            g = {LinkListNumber, uint16_t(GroupCellsUsed), uint8_t(GroupScratch.Count)};
            std::memcpy(GroupCells + GroupCellsUsed, GroupScratch.Entries,
                        sizeof(TCellEntry) * size_t(g.Size));
            GroupCellsUsed += g.Size;
        }
    } else {
        LinkedGroup(Board->Pattern, ax, ay, 0);
    }
    size = GroupScratch.Count;
    return GroupScratch.Entries;
}

void TEngine::QueueLinkedGroup(int ax, int ay, uint8_t d, bool overwrite) {
    int size = 0;
    const TCellEntry* group = GroupDuringMove(ax, ay, size);
    for (int i = 0; i < size; ++i) {
        const TCellEntry e = group[i];
        const bool onGrid = OnGrid(e.X, e.Y);
        if (onGrid && !QueuedAt(e.X, e.Y)) {
            // Not in the queue, so Add would not find it either.
            if (WalkQueue.Count < kCellListSize) {
                WalkQueue.Entries[WalkQueue.Count++] = {e.X, e.Y, d};
                NoteQueued(e.X, e.Y);
            } else {
                ListFull = true;
            }
            continue;
        }
        if (onGrid && !overwrite) continue;
        int found = -1;
        for (int q = 0; q < WalkQueue.Count; ++q)
            if (WalkQueue.Entries[q].X == e.X && WalkQueue.Entries[q].Y == e.Y) {
                found = q;
                break;
            }
        if (found >= 0) {
            if (overwrite) WalkQueue.Entries[found].Code = d;
        } else if (!Add(WalkQueue, e.X, e.Y, d)) {
            ListFull = true;
        }
    }
}

bool TEngine::InLinkedGroup(const TBoardRecord& b, int ax, int ay, int bx, int by) {
    int size = 0;
    const TCellEntry* group = GroupScratch.Entries;
    if (&b == Board) {
        group = GroupDuringMove(ax, ay, size);
    } else {
        LinkedGroup(b.Pattern, ax, ay, 0);
        size = GroupScratch.Count;
    }
    for (int i = 1; i < size; ++i)
        if (group[i].X == bx && group[i].Y == by) return true;
    return false;
}

TEngine::WalkEnd TEngine::Refuse(int x, int y, int kind) {
    Report.Refused = true;
    Report.InvalidX = x, Report.InvalidY = y, Report.InvalidKind = kind;
    return WalkEnd::Refused;
}

TEngine::WalkEnd TEngine::StopOverflow(int x, int y, int dir) {
    Report.Overflow = true;
    Report.OverflowX = x, Report.OverflowY = y, Report.OverflowDir = dir;
    return WalkEnd::Overflow;
}

// The walk stands on block (px, py) moving in direction d, coming from C. A turn may bend it, a
// linked tile is refused, a jump mouth carries it on; otherwise the block refuses.
TEngine::WalkEnd TEngine::BlockStep(int& px, int& py, uint8_t& d) {
    const int cx = px - StepX(d), cy = py - StepY(d);

    // Each direction tries up/right first, then down/left; the mark kind decides which applies.
    struct Option {
        uint8_t NewDir;
        bool Rising;
    };
    static constexpr Option kOptions[5][2] = {{},
                                              {{DirUp, true}, {DirDown, false}},     // moving left
                                              {{DirUp, false}, {DirDown, true}},     // moving right
                                              {{DirRight, false}, {DirLeft, true}},  // moving up
                                              {{DirRight, true}, {DirLeft, false}}}; // moving down
    const bool rising = HasRisingMark(cx, cy), falling = HasFallingMark(cx, cy);
    if ((rising || falling) && !InLinkedGroup(*Board, cx, cy, cx - StepX(d), cy - StepY(d))) {
        for (const Option& o : kOptions[d]) {
            if (!(o.Rising ? rising : falling)) continue;
            // A bend that would lead off the board is refused like a plain block.
            if (!InsideBoard(*Board, cx + StepX(o.NewDir), cy + StepY(o.NewDir))) return Refuse(px, py, d);
            // Both records of the mark kind are noted; only those that exist get highlighted.
            if (o.Rising) {
                Add(UsedTurns, cx - 1, cy + 1, CornerTopRight);
                Add(UsedTurns, cx + 1, cy - 1, CornerBottomLeft);
            } else {
                Add(UsedTurns, cx - 1, cy - 1, CornerBottomRight);
                Add(UsedTurns, cx + 1, cy + 1, CornerTopLeft);
            }
            if (const int m = Find(MoveList, uint8_t(cx), uint8_t(cy), d)) {
                // The cell's only entry with a direction (Walk adds one only to a cell without).
                MoveList.Entries[m - 1].Code = o.NewDir;
                NoteMoving(cx, cy, o.NewDir);
            }
            if (const int w = Find(WalkQueue, uint8_t(cx), uint8_t(cy), d)) {
                WalkQueue.Entries[w - 1].Code = o.NewDir;
                QueueLinkedGroup(cx, cy, o.NewDir, true);
            }
            d = o.NewDir;
            px = cx + StepX(d), py = cy + StepY(d);
            return WalkEnd::Normal;
        }
    }

    if (LinkEndAt(cx, cy)) return Refuse(px, py, d); // linked tiles never jump

    int jx, jy, js;
    if (Partner(px, py, OppositeDirection(d), jx, jy, js)) {
        if (!Add(UsedJumps, px, py, OppositeDirection(d)) || !Add(UsedJumps, jx, jy, js)) ListFull = true;
        // A mouth facing out of the board would carry the tile off it.
        if (!InsideBoard(*Board, FrontX(jx, js), FrontY(jy, js))) return Refuse(px, py, d);
        d = uint8_t(js);
        px = FrontX(jx, js), py = FrontY(jy, js);
        return WalkEnd::Normal;
    }
    return Refuse(px, py, d);
}

TEngine::WalkEnd TEngine::Walk(int sx, int sy, uint8_t d) {
    const TBoardRecord& b = *Board;
    int px = sx, py = sy;
    // Only hand-made link lists can queue a cell off the board.
    if (!InsideBoard(b, sx, sy)) return Refuse(sx, sy, d);
    for (int k = 1;; ++k) {
        if (ListFull) return WalkEnd::Refused;
        if (IsBlock(b, px, py)) {
            const WalkEnd e = BlockStep(px, py, d);
            if (e != WalkEnd::Normal) return e;
            // Hand-made element lists can bend and jump between blocks for ever.
            if (k >= kBlockWalkLimit) return StopOverflow(px, py, d);
            continue;
        }
        if (!HasTile(b, px, py)) {
            if (!Add(MoveList, sx, sy, kCodeVacated)) ListFull = true;
            LastStopX = px, LastStopY = py;
            return WalkEnd::Normal;
        }
        if (px == sx && py == sy && k != 1) {
            LastStopX = px, LastStopY = py;
            return WalkEnd::Normal;
        }

        // Directions in which this cell already moves.
        const unsigned moving = MovingAt(px, py);
        if (moving == 1u << d && !Jumps && !Turns) {
            // Without jump pairs and turns every walk of a move runs straight on in the move's
            // direction, so an earlier walk came this way and ran on to a space, noting all there
            // was to note: only that space is needed again.
            do
                px += StepX(d), py += StepY(d);
            while (HasTile(b, px, py));
            if (!Add(MoveList, sx, sy, kCodeVacated)) ListFull = true;
            LastStopX = px, LastStopY = py;
            return WalkEnd::Normal;
        }
        // A cell may be crossed two ways only where a turn bends one path onto the other.
        if ((moving & ~(1u << d)) && !IsBendCell(px, py)) return Refuse(px, py, InvalidationCrossing);

        // A cell in the queue has its whole linked group there already (no list has overflowed,
        // or the walk would have stopped): queuing it again would change nothing.
        if (LinkEndAt(px, py) && !QueuedAt(px, py)) QueueLinkedGroup(px, py, d, false);
        // With no entry for this cell in any direction there is nothing for Add to find.
        if (!moving) {
            if (MoveList.Count < kCellListSize) {
                MoveList.Entries[MoveList.Count++] = {uint8_t(px), uint8_t(py), d};
                NoteMoving(px, py, d);
            } else {
                ListFull = true;
            }
        }
        // The ring keeps ordinary slides on the board; a hand-made board may lack it.
        if (!InsideBoard(b, px + StepX(d), py + StepY(d))) return Refuse(px, py, d);
        px += StepX(d), py += StepY(d);
        if (k >= kWalkStepLimit) return StopOverflow(px, py, d);
    }
}

// Link ends move one cell with their tiles (a jump does not carry them), matched against the
// ends as they were when the move began (a moved end may now stand where another tile started).
void TEngine::MoveLinkEnds(const TLanding* landing) {
    const TLink* from = NotedLinkList;
    auto moveEnds = [&](int l, const TCellEntry& e) {
        TLink& to = Board->Pattern.Links[l];
        if (from[l].X1 == e.X && from[l].Y1 == e.Y) {
            to.X1 = uint8_t(from[l].X1 + StepX(e.Code));
            to.Y1 = uint8_t(from[l].Y1 + StepY(e.Code));
        }
        if (from[l].X2 == e.X && from[l].Y2 == e.Y) {
            to.X2 = uint8_t(from[l].X2 + StepX(e.Code));
            to.Y2 = uint8_t(from[l].Y2 + StepY(e.Code));
        }
    };
    for (int i = 0; i < MoveList.Count; ++i) {
        const TCellEntry& e = MoveList.Entries[i];
        if (!landing[i].Lands || !LinkEndAt(e.X, e.Y)) continue;
        if (LinkIndex) {
            for (uint8_t n = LinkHead[kGridRows * e.X + e.Y]; n != kNoLink; n = LinkNext[n])
                moveEnds(n >> 1, e);
        } else {
            for (int l = 0; l < Links; ++l)
                moveEnds(l, e);
        }
    }
}

bool TEngine::Apply() {
    TBoardRecord& b = *Board;
    ++BatchMoves;
    // ArrivalCount all 0 again: only the cells the last move counted in hold anything.
    for (int i = 0; i < ArrivalCells; ++i)
        (&ArrivalCount.Tiles.Bytes[0][0])[Arrivals[i]] = 0;
    ArrivalCells = 0;

    // Where each tile lands and what it carries, read before a cell is written, so that the
    // pattern changes in place and a collision leaves it as it was.
    TLanding landing[kCellListSize];
    bool collision = false, linked = false;
    for (int i = 0; i < MoveList.Count; ++i) {
        const TCellEntry& e = MoveList.Entries[i];
        const uint8_t d = e.Code;
        landing[i].Lands = false;
        if (!ValidDirection(d)) continue;
        int qx = e.X + StepX(d), qy = e.Y + StepY(d);
        if (IsBlock(b, qx, qy)) {
            int jx, jy, js;
            if (!Partner(qx, qy, OppositeDirection(d), jx, jy, js)) continue;
            qx = FrontX(jx, js), qy = FrontY(jy, js);
        }
        landing[i] = {qx, qy, b.Pattern.Tiles.At(e.X, e.Y), true};
        linked = linked || LinkEndAt(e.X, e.Y);
        const uint8_t arrived = uint8_t(ArrivalCount.Tiles.At(qx, qy) + 1);
        ArrivalCount.Tiles.Set(qx, qy, arrived);
        if (arrived == 1 && OnGrid(qx, qy)) Arrivals[ArrivalCells++] = uint16_t(kGridRows * qx + qy);
        // Checked on the whole grid: two tiles meeting in a cell beyond the board would lose one.
        if (arrived > 1 && OnGrid(qx, qy)) collision = true;
    }
    if (collision) {
        Refuse(LastStopX, LastStopY, InvalidationCollision);
        return false;
    }

    for (int i = 0; i < MoveList.Count; ++i) {
        const TCellEntry& e = MoveList.Entries[i];
        if (e.Code == kCodeVacated) b.Pattern.Tiles.Set(e.X, e.Y, 0);
    }
    for (int i = 0; i < MoveList.Count; ++i)
        if (landing[i].Lands) b.Pattern.Tiles.Set(landing[i].X, landing[i].Y, landing[i].Code);
    if (linked) MoveLinkEnds(landing);

    Report.Moved = true;
    Report.BatchEnd = BatchMoves == b.MoveStep;
    return true;
}

bool TEngine::MoveTile(TBoardRecord& b, int x, int y, int d) {
    Report = {};
    Report.Cells = &MoveList, Report.Jumps = &UsedJumps, Report.Turns = &UsedTurns;
    if (!InsideBoard(b, x, y) || !ValidDirection(d)) return false;
    if (IsBlock(b, x, y) || !HasTile(b, x, y)) return false;

    Board = &b;
    if (++MoveNumber == 0) {
        // Marks of four thousand million moves ago would read as this move's.
        std::memset(Marks, 0, sizeof Marks);
        MoveNumber = 1;
    }
    NoteElements();
    ListFull = false;
    ResetCellList(MoveList);
    ResetCellList(UsedJumps);
    ResetCellList(UsedTurns);
    ResetCellList(WalkQueue);

    WalkEnd end = Walk(x, y, uint8_t(d));
    // Walks may append to the queue and redirect entries not yet taken.
    for (int i = 0; end == WalkEnd::Normal && i < WalkQueue.Count; ++i) {
        const TCellEntry e = WalkQueue.Entries[i];
        end = Walk(e.X, e.Y, e.Code);
    }
    if (end == WalkEnd::Normal && ListFull) end = WalkEnd::Refused;
    if (end == WalkEnd::Refused && ListFull && !Report.Refused) {
        // More than a work list holds: refused as a whole rather than applied in part.
        Refuse(x, y, InvalidationCollision);
    }
    const bool moved = end == WalkEnd::Normal && Apply();
    Board = nullptr;
    return moved;
}

} // namespace quindelo
