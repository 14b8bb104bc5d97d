// SPDX-License-Identifier: MIT
#include "check.h"

#include "elements.h"

#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace quindelo {

namespace {

// One piece of a message: text, or a number written in place.
class TPiece {
  public:
    TPiece(const char* text) : text_(text) {}
    // The int form writes the number into this piece's own digits_ buffer and views those bytes.
    // Twelve chars hold any 32-bit int, since "-2147483648" is eleven.
    TPiece(int n) : text_(digits_, std::to_chars(digits_, digits_ + sizeof digits_, n).ptr - digits_) {}
    // Copying is deleted because text_ of a number piece points into its own digits_, so a copy
    // would still view the source's buffer. The initializer_list in Join builds each piece in
    // place from its braced value.
    TPiece(const TPiece&) = delete;
    std::string_view View() const { return text_; }

  private:
    char digits_[12];
    std::string_view text_;
};

// Joins the pieces with a single allocation: a hostile record can have hundreds of problems.
std::string Join(std::initializer_list<TPiece> pieces) {
    // Two passes: the lengths are summed first so that reserve runs once, then the pieces are
    // appended. For the pieces "tile ", 7 and " at (" the total is 5 + 1 + 5 = 11.
    size_t n = 0;
    for (const TPiece& p : pieces) n += p.View().size();
    std::string s;
    s.reserve(n);
    for (const TPiece& p : pieces) s += p.View();
    return s;
}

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

// Appends the problems of one jump end to out. pair is the 1-based number shown in the message.
void CheckJumpEnd(const TBoardRecord& b, int pair, int x, int y, int s, std::vector<std::string>& out) {
    const auto problem = [&](const char* what) {
        out.push_back(Join({"jump pair ", pair, ": end (", x, ",", y, ") side ", s, " (", SideName(s), ")", what}));
    };
    // The off-board and bad-side cases return early, because the later tests read the cell and the
    // cell in front of it along side s.
    if (x < 1 || x > b.Width || y < 1 || y > b.Height) return problem(" is off the board");
    if (s < 1 || s > 4) return problem(" has no valid side");
    // Only the first of these three that holds is reported: the end must sit on a block, the cell
    // in front must be open, and that open cell must lie inside the board.
    if (IsOpen(b, x, y)) problem(" is not on a block");
    else if (!IsOpen(b, FrontX(x, s), FrontY(y, s))) problem(" faces a block");
    else if (!InsideBoard(b, FrontX(x, s), FrontY(y, s)))
        out.push_back(Join({"jump pair ", pair, ": end (", x, ",", y, ") side ", s,
                            " faces outside the board: tiles cannot pass through it"}));
}

} // namespace

// Runs every test and collects every problem instead of stopping at the first. Lines come in this
// order: size, move step, cells and tiles, links, jumps, turns.
std::vector<std::string> CheckBoard(const TBoardRecord& b) {
    std::vector<std::string> out;
    const int w = b.Width, h = b.Height;
    if (w < kMinWidth || w > kMaxWidth || h < kMinHeight || h > kMaxHeight)
        out.push_back(Join({"board size ", w, " x ", h, " is outside 5..20 x 5..15"}));
    if (b.MoveStep < 1 || b.MoveStep > 13) out.push_back(Join({"move step ", b.MoveStep, " is outside 1..13"}));

    // Walks the whole grid, margin included, so blocks and tiles outside w x h are found too.
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const bool inside = x >= 1 && x <= w && y >= 1 && y <= h;
            // The ring is the outermost row and column of the board itself, for example x == 1 or
            // y == h.
            const bool ring = inside && (x == 1 || y == 1 || x == w || y == h);
            const uint8_t tile = b.Pattern.Tiles.At(x, y);
            if (ring && IsOpen(b, x, y)) out.push_back(Join({"ring cell (", x, ",", y, ") is not a block"}));
            if (!inside && IsBlock(b, x, y)) out.push_back(Join({"cell (", x, ",", y, ") off the board is a block"}));
            // A cell without a tile has nothing more to test.
            if (tile == 0) continue;
            const auto problem = [&](const char* what) {
                out.push_back(Join({"tile ", tile, " at (", x, ",", y, ")", what}));
            };
            // At most one place problem is reported per tile, the first that holds. The code test
            // is separate and can add a second line.
            if (!inside) problem(" is off the board");
            else if (ring) problem(" is on the ring");
            else if (IsBlock(b, x, y)) problem(" is on a block");
            if (tile > kMaxTileCode) problem(" has a code above 50");
        }

    const int links = LinkCount(b);
    for (int i = 0; i < links; ++i) {
        const TLink& l = b.Pattern.Links[i];
        const auto problem = [&](const char* what) {
            out.push_back(Join({"link ", i + 1, " (", l.X1, ",", l.Y1, ")-(", l.X2, ",", l.Y2, ")", what}));
        };
        // The tile test comes first. Only a link between two tiles is then checked for adjacency,
        // where the coordinate distances must sum to exactly 1, so (3,4)-(4,5) with sum 2 fails.
        if (b.Pattern.Tiles.At(l.X1, l.Y1) == 0 || b.Pattern.Tiles.At(l.X2, l.Y2) == 0)
            problem(" does not join two tiles");
        else if (std::abs(l.X1 - l.X2) + std::abs(l.Y1 - l.Y2) != 1)
            problem(" does not join neighbouring cells");
    }

    const int jumps = JumpCount(b);
    for (int i = 0; i < jumps; ++i) {
        const TJumpPair& j = b.Jumps[i];
        // Both ends are checked separately, so one pair can produce several lines.
        CheckJumpEnd(b, i + 1, j.X1, j.Y1, j.Side1, out);
        CheckJumpEnd(b, i + 1, j.X2, j.Y2, j.Side2, out);
        if (j.X1 == j.X2 && j.Y1 == j.Y2 && j.Side1 == j.Side2)
            out.push_back(Join({"jump pair ", i + 1, " joins an end to itself"}));
    }

    const int turns = TurnCount(b);
    for (int i = 0; i < turns; ++i) {
        const TTurn& t = b.Turns[i];
        const auto problem = [&](const char* what) {
            out.push_back(Join({"turn ", i + 1, " at (", t.X, ",", t.Y, ") corner ", t.Corner, " (",
                                CornerName(t.Corner), ")", what}));
        };
        // Each failed test skips the rest for this turn, since CornerX, CornerY and TurnShapeValid
        // need an on-board cell and a corner in 1..4.
        if (t.X < 1 || t.X > w || t.Y < 1 || t.Y > h) {
            problem(" is off the board");
            continue;
        }
        if (t.Corner < 1 || t.Corner > 4) {
            problem(" has no valid corner");
            continue;
        }
        if (!TurnShapeValid(b, t.X, t.Y, t.Corner)) {
            problem(" does not have a valid shape");
            continue;
        }
        // No jump mouth may face the turn's bend cell.
        const int bx = t.X + CornerX(t.Corner), by = t.Y + CornerY(t.Corner);
        // A jump end faces (bx, by) from side s when it sits one step back against s, the same
        // relation IsJumpFrontCell uses.
        for (uint8_t s = 1; s <= 4; ++s) {
            const int jx = bx - StepX(s), jy = by - StepY(s);
            if (JumpEndAt(b, jx, jy, s)) {
                out.push_back(Join({"turn ", i + 1, " at (", t.X, ",", t.Y, ") corner ", t.Corner, " (",
                                    CornerName(t.Corner), ") bends into the jump mouth (", jx, ",", jy, ") side ",
                                    s, " (", SideName(s), ")"}));
                // The first facing mouth ends the search, so each turn gets at most one line here.
                break;
            }
        }
    }
    return out;
}

// Builds the warning text from CheckBoard's lines. An empty string means no warning is due.
std::string OpenBoardWarning(const TBoardRecord& b, std::string_view name) {
    const std::vector<std::string> problems = CheckBoard(b);
    if (problems.empty()) return {};
    const size_t n = problems.size();
    std::string text = "The board \"" + std::string(name) + "\" has " + std::to_string(n) +
                       (n == 1 ? " problem" : " problems") + "; it opens as it is, but may not play as the game expects:";
    // With 7 problems the text lists the first 5 and ends "... and 2 more." With 5 or fewer, that
    // closing line is left out.
    for (size_t i = 0; i < n && i < kWarnedProblems; ++i) text += "\n- " + problems[i];
    if (n > kWarnedProblems) text += "\n... and " + std::to_string(n - kWarnedProblems) + " more.";
    return text;
}

} // namespace quindelo
