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
}

void TEngine::NoteElements() {
    Links = LinkCount(Board->Pattern);
    Jumps = JumpCount(*Board);
    Turns = TurnCount(*Board);
    if (Links) {
        std::memset(LinkEnds, 0, sizeof LinkEnds);
        for (int l = 0; l < Links; ++l) {
            const TLink& k = Board->Pattern.Links[l];
            if (k.X1 <= kMaxWidth && k.Y1 <= kMaxHeight) SetCell(LinkEnds, k.X1, k.Y1);
            if (k.X2 <= kMaxWidth && k.Y2 <= kMaxHeight) SetCell(LinkEnds, k.X2, k.Y2);
        }
    }
    if (Turns) {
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
}

// IsLinkEndInRange on the board's pattern.
bool TEngine::LinkEndAt(int x, int y) const {
    return Links && x <= kMaxWidth && y <= kMaxHeight && CellSet(LinkEnds, x, y);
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
    const int links = Board && &p == &Board->Pattern ? Links : LinkCount(p);
    for (int i = 0; i < GroupScratch.Count; ++i) {
        const TCellEntry e = GroupScratch.Entries[i];
        for (int l = 0; l < links; ++l) {
            const TLink& k = p.Links[l];
            if (k.X1 == e.X && k.Y1 == e.Y && !Add(GroupScratch, k.X2, k.Y2, code)) ListFull = true;
            if (k.X2 == e.X && k.Y2 == e.Y && !Add(GroupScratch, k.X1, k.Y1, code)) ListFull = true;
        }
    }
}

void TEngine::QueueLinkedGroup(int ax, int ay, uint8_t d, bool overwrite) {
    LinkedGroup(Board->Pattern, ax, ay, d);
    for (int i = 0; i < GroupScratch.Count; ++i) {
        const TCellEntry e = GroupScratch.Entries[i];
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
    LinkedGroup(b.Pattern, ax, ay, 0);
    for (int i = 1; i < GroupScratch.Count; ++i)
        if (GroupScratch.Entries[i].X == bx && GroupScratch.Entries[i].Y == by) return true;
    return false;
}

TEngine::WalkEnd TEngine::Refuse(int x, int y, int kind) {
    Report.Refused = true;
    Report.InvalidX = x, Report.InvalidY = y, Report.InvalidKind = kind;
    if (Host) {
        if (ShowInvalidations && !Scrambling) Host->DrawInvalidation(x, y, kind);
        Host->RestartTimerInvalid();
    }
    return WalkEnd::Refused;
}

TEngine::WalkEnd TEngine::StopOverflow(int x, int y, int dir) {
    Report.Overflow = true;
    Report.OverflowX = x, Report.OverflowY = y, Report.OverflowDir = dir;
    if (Host) Host->ShowOverflowMessage(x, y, dir, OverflowMessage(x, y, dir));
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
            if (const int m = Find(MoveList, uint8_t(cx), uint8_t(cy), d))
                MoveList.Entries[m - 1].Code = o.NewDir;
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
        unsigned moving = 0;
        for (int i = 0; i < MoveList.Count; ++i) {
            const TCellEntry& e = MoveList.Entries[i];
            if (e.X == px && e.Y == py && e.Code >= DirLeft && e.Code <= DirDown) moving |= 1u << e.Code;
        }
        // A cell may be crossed two ways only where a turn bends one path onto the other.
        if ((moving & ~(1u << d)) && !IsBendCell(px, py)) return Refuse(px, py, InvalidationCrossing);

        if (LinkEndAt(px, py)) QueueLinkedGroup(px, py, d, false);
        // With no entry for this cell in any direction there is nothing for Add to find.
        if (!moving) {
            if (MoveList.Count < kCellListSize)
                MoveList.Entries[MoveList.Count++] = {uint8_t(px), uint8_t(py), d};
            else
                ListFull = true;
        }
        // The ring keeps ordinary slides on the board; a hand-made board may lack it.
        if (!InsideBoard(b, px + StepX(d), py + StepY(d))) return Refuse(px, py, d);
        px += StepX(d), py += StepY(d);
        if (k >= kWalkStepLimit) return StopOverflow(px, py, d);
    }
}

bool TEngine::Apply() {
    TBoardRecord& b = *Board;
    ++BatchMoves;
    std::memcpy(&WorkPattern, &b.Pattern, sizeof WorkPattern);
    // ArrivalCount all 0 again: only the cells the last move counted in hold anything.
    for (int i = 0; i < ArrivalCells; ++i)
        (&ArrivalCount.Tiles.Bytes[0][0])[Arrivals[i]] = 0;
    ArrivalCells = 0;

    for (int i = 0; i < MoveList.Count; ++i) {
        const TCellEntry& e = MoveList.Entries[i];
        if (e.Code == kCodeVacated) WorkPattern.Tiles.Set(e.X, e.Y, 0);
    }

    bool collision = false;
    const int links = LinkCount(b.Pattern);
    for (int i = 0; i < MoveList.Count; ++i) {
        const TCellEntry& e = MoveList.Entries[i];
        const uint8_t d = e.Code;
        if (!ValidDirection(d)) continue;
        int qx = e.X + StepX(d), qy = e.Y + StepY(d);
        if (IsBlock(b, qx, qy)) {
            int jx, jy, js;
            if (!Partner(qx, qy, OppositeDirection(d), jx, jy, js)) continue;
            qx = FrontX(jx, js), qy = FrontY(jy, js);
        }
        WorkPattern.Tiles.Set(qx, qy, b.Pattern.Tiles.At(e.X, e.Y));
        const uint8_t arrived = uint8_t(ArrivalCount.Tiles.At(qx, qy) + 1);
        ArrivalCount.Tiles.Set(qx, qy, arrived);
        if (arrived == 1 && OnGrid(qx, qy)) Arrivals[ArrivalCells++] = uint16_t(kGridRows * qx + qy);
        // Checked on the whole grid: two tiles meeting in a cell beyond the board would lose one.
        if (arrived > 1 && OnGrid(qx, qy)) collision = true;
        if (LinkEndAt(e.X, e.Y)) {
            for (int l = 0; l < links; ++l) {
                const TLink& from = b.Pattern.Links[l];
                TLink& to = WorkPattern.Links[l];
                if (from.X1 == e.X && from.Y1 == e.Y) {
                    to.X1 = uint8_t(from.X1 + StepX(d));
                    to.Y1 = uint8_t(from.Y1 + StepY(d));
                }
                if (from.X2 == e.X && from.Y2 == e.Y) {
                    to.X2 = uint8_t(from.X2 + StepX(d));
                    to.Y2 = uint8_t(from.Y2 + StepY(d));
                }
            }
        }
    }
    if (collision) {
        Refuse(LastStopX, LastStopY, InvalidationCollision);
        return false;
    }

    std::memcpy(&b.Pattern, &WorkPattern, sizeof WorkPattern);
    Report.Moved = true;
    if (!Host) return true;
    if (BatchMoves == b.MoveStep && !Scrambling && !MoveSoundPath.empty()) Host->PlayMoveSound(MoveSoundPath);
    Host->DrawBoard(false);
    if (HighlightUsed && !Scrambling) {
        Host->RedrawJumpsAndTurns();
        for (int i = 0; i < UsedJumps.Count; ++i) {
            const TCellEntry& e = UsedJumps.Entries[i];
            Host->DrawJumpMark(e.X, e.Y, e.Code, 2);
        }
        for (int i = 0; i < UsedTurns.Count; ++i) {
            const TCellEntry& e = UsedTurns.Entries[i];
            if (TurnAt(b, e.X, e.Y, e.Code)) Host->DrawTurnMark(e.X, e.Y, e.Code, 2);
        }
        Host->RestartTimerJumpsNTurns();
    }
    return true;
}

bool TEngine::MoveTile(TBoardRecord& b, int x, int y, int d) {
    Report = {};
    if (!InsideBoard(b, x, y) || !ValidDirection(d)) return false;
    if (IsBlock(b, x, y) || !HasTile(b, x, y)) return false;

    Board = &b;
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
