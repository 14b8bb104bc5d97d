// SPDX-License-Identifier: MIT
#include "check.h"

#include "elements.h"

#include <cstdlib>

namespace quindelo {

namespace {

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

const char* SideName(int s) {
    switch (s) {
    case DirLeft: return "left";
    case DirRight: return "right";
    case DirUp: return "top";
    case DirDown: return "bottom";
    default: return "?";
    }
}

const char* CornerName(int c) {
    switch (c) {
    case CornerTopLeft: return "top-left";
    case CornerTopRight: return "top-right";
    case CornerBottomRight: return "bottom-right";
    case CornerBottomLeft: return "bottom-left";
    default: return "?";
    }
}

std::string JumpEndText(int x, int y, int s) {
    return Cell(x, y) + " side " + std::to_string(s) + " (" + SideName(s) + ")";
}

void CheckJumpEnd(const TBoardRecord& b, int pair, int x, int y, int s, std::vector<std::string>& out) {
    const auto what = [&] { return "jump pair " + std::to_string(pair) + ": end " + JumpEndText(x, y, s); };
    if (x < 1 || x > b.Width || y < 1 || y > b.Height) {
        out.push_back(what() + " is off the board");
        return;
    }
    if (s < 1 || s > 4) {
        out.push_back(what() + " has no valid side");
        return;
    }
    if (IsOpen(b, x, y)) out.push_back(what() + " is not on a block");
    else if (!IsOpen(b, FrontX(x, s), FrontY(y, s))) out.push_back(what() + " faces a block");
    else if (!InsideBoard(b, FrontX(x, s), FrontY(y, s)))
        out.push_back("jump pair " + std::to_string(pair) + ": end " + Cell(x, y) + " side " + std::to_string(s) +
                      " faces outside the board: tiles cannot pass through it");
}

} // namespace

// An element's description is built only when it has a problem to report.
std::vector<std::string> CheckBoard(const TBoardRecord& b) {
    std::vector<std::string> out;
    const int w = b.Width, h = b.Height;
    if (w < kMinWidth || w > kMaxWidth || h < kMinHeight || h > kMaxHeight)
        out.push_back("board size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 5..20 x 5..15");
    if (b.MoveStep < 1 || b.MoveStep > 13)
        out.push_back("move step " + std::to_string(b.MoveStep) + " is outside 1..13");

    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const bool inside = x >= 1 && x <= w && y >= 1 && y <= h;
            const bool ring = inside && (x == 1 || y == 1 || x == w || y == h);
            const uint8_t tile = b.Pattern.Tiles.At(x, y);
            if (ring && IsOpen(b, x, y)) out.push_back("ring cell " + Cell(x, y) + " is not a block");
            if (!inside && IsBlock(b, x, y)) out.push_back("cell " + Cell(x, y) + " off the board is a block");
            if (tile == 0) continue;
            const auto what = [&] { return "tile " + std::to_string(tile) + " at " + Cell(x, y); };
            if (!inside) out.push_back(what() + " is off the board");
            else if (ring) out.push_back(what() + " is on the ring");
            else if (IsBlock(b, x, y)) out.push_back(what() + " is on a block");
            if (tile > kMaxTileCode) out.push_back(what() + " has a code above 50");
        }

    const int links = LinkCount(b);
    for (int i = 0; i < links; ++i) {
        const TLink& l = b.Pattern.Links[i];
        const auto what = [&] {
            return "link " + std::to_string(i + 1) + " " + Cell(l.X1, l.Y1) + "-" + Cell(l.X2, l.Y2);
        };
        if (b.Pattern.Tiles.At(l.X1, l.Y1) == 0 || b.Pattern.Tiles.At(l.X2, l.Y2) == 0)
            out.push_back(what() + " does not join two tiles");
        else if (std::abs(l.X1 - l.X2) + std::abs(l.Y1 - l.Y2) != 1)
            out.push_back(what() + " does not join neighbouring cells");
    }

    const int jumps = JumpCount(b);
    for (int i = 0; i < jumps; ++i) {
        const TJumpPair& j = b.Jumps[i];
        CheckJumpEnd(b, i + 1, j.X1, j.Y1, j.Side1, out);
        CheckJumpEnd(b, i + 1, j.X2, j.Y2, j.Side2, out);
        if (j.X1 == j.X2 && j.Y1 == j.Y2 && j.Side1 == j.Side2)
            out.push_back("jump pair " + std::to_string(i + 1) + " joins an end to itself");
    }

    const int turns = TurnCount(b);
    for (int i = 0; i < turns; ++i) {
        const TTurn& t = b.Turns[i];
        const auto what = [&] {
            return "turn " + std::to_string(i + 1) + " at " + Cell(t.X, t.Y) + " corner " + std::to_string(t.Corner) +
                   " (" + CornerName(t.Corner) + ")";
        };
        if (t.X < 1 || t.X > w || t.Y < 1 || t.Y > h) {
            out.push_back(what() + " is off the board");
            continue;
        }
        if (t.Corner < 1 || t.Corner > 4) {
            out.push_back(what() + " has no valid corner");
            continue;
        }
        if (!TurnShapeValid(b, t.X, t.Y, t.Corner)) {
            out.push_back(what() + " does not have a valid shape");
            continue;
        }
        // No jump mouth may face the turn's bend cell.
        const int bx = t.X + CornerX(t.Corner), by = t.Y + CornerY(t.Corner);
        for (uint8_t s = 1; s <= 4; ++s) {
            const int jx = bx - StepX(s), jy = by - StepY(s);
            if (JumpEndAt(b, jx, jy, s)) {
                out.push_back(what() + " bends into the jump mouth " + JumpEndText(jx, jy, s));
                break;
            }
        }
    }
    return out;
}

} // namespace quindelo
