// SPDX-License-Identifier: MIT
#include "region.h"

#include "elements.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace quindelo {

namespace {

constexpr int kTextPerCell = 6; // a cell is 6 x 6 characters of the text layer

// The board's size as far as the grid holds it, whatever the record's size bytes say.
int BoardWidth(const TBoardRecord& b) {
    return std::min<int>(b.Width, kMaxWidth);
}
int BoardHeight(const TBoardRecord& b) {
    return std::min<int>(b.Height, kMaxHeight);
}

bool IsRotation(TTransform t) {
    return t == TTransform::RotateClockwise || t == TTransform::RotateAnticlockwise;
}

TArea Intersect(const TArea& a, const TArea& b) {
    const int x1 = std::max(a.X, b.X), y1 = std::max(a.Y, b.Y);
    const int x2 = std::min(a.X + a.W, b.X + b.W), y2 = std::min(a.Y + a.H, b.Y + b.H);
    if (x2 <= x1 || y2 <= y1) return {};
    return {x1, y1, x2 - x1, y2 - y1};
}

// Content read defensively: it may come from the clipboard or a text, sized any way.
uint8_t ByteAt(const std::vector<uint8_t>& v, size_t i) {
    return i < v.size() ? v[i] : 0;
}
uint8_t ContentCell(const TAreaContent& c, int x, int y) {
    return ByteAt(c.Cells, size_t((y - 1) * c.Width + (x - 1)));
}
uint8_t ContentTile(const TAreaContent& c, int x, int y) {
    return ByteAt(c.Tiles, size_t((y - 1) * c.Width + (x - 1)));
}
uint8_t ContentText(const TAreaContent& c, int col, int row) {
    return ByteAt(c.Text, size_t((row - 1) * kTextPerCell * c.Width + (col - 1)));
}
bool InContent(const TAreaContent& c, int x, int y) {
    return x >= 1 && y >= 1 && x <= c.Width && y <= c.Height;
}

// The content of any rectangle of the board, the ring included (a whole-board transform takes
// the ring with it).
TAreaContent Extract(const TBoardRecord& b, const TArea& a) {
    TAreaContent c;
    if (a.Empty()) return c;
    c.Width = a.W, c.Height = a.H;
    c.Cells.resize(size_t(a.W * a.H));
    c.Tiles.resize(size_t(a.W * a.H));
    for (int y = 0; y < a.H; ++y)
        for (int x = 0; x < a.W; ++x) {
            c.Cells[size_t(y * a.W + x)] = IsBlock(b, a.X + x, a.Y + y) ? 1 : 0;
            c.Tiles[size_t(y * a.W + x)] = b.Pattern.Tiles.At(a.X + x, a.Y + y);
        }
    const auto rel = [](int v, int origin) { return uint8_t(v - origin + 1); };
    for (int i = 0, n = LinkCount(b); i < n; ++i) {
        const TLink& l = b.Pattern.Links[i];
        if (!a.Contains(l.X1, l.Y1) || !a.Contains(l.X2, l.Y2)) continue;
        if (!b.Pattern.Tiles.At(l.X1, l.Y1) || !b.Pattern.Tiles.At(l.X2, l.Y2)) continue;
        c.Links.push_back({rel(l.X1, a.X), rel(l.Y1, a.Y), rel(l.X2, a.X), rel(l.Y2, a.Y)});
    }
    for (int i = 0, n = JumpCount(b); i < n; ++i) {
        const TJumpPair& j = b.Jumps[i];
        if (!a.Contains(j.X1, j.Y1) || !a.Contains(j.X2, j.Y2)) continue;
        if (!IsBlock(b, j.X1, j.Y1) || !IsBlock(b, j.X2, j.Y2)) continue;
        c.Jumps.push_back({rel(j.X1, a.X), rel(j.Y1, a.Y), j.Side1, rel(j.X2, a.X), rel(j.Y2, a.Y), j.Side2});
    }
    for (int i = 0, n = TurnCount(b); i < n; ++i) {
        const TTurn& t = b.Turns[i];
        if (!a.Contains(t.X, t.Y) || !IsBlock(b, t.X, t.Y)) continue;
        c.Turns.push_back({rel(t.X, a.X), rel(t.Y, a.Y), t.Corner});
    }
    const int cols = kTextPerCell * a.W, rows = kTextPerCell * a.H;
    const int col0 = kTextPerCell * (a.X - 1), row0 = kTextPerCell * (a.Y - 1);
    c.Text.resize(size_t(cols * rows));
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= cols; ++col)
            c.Text[size_t((r - 1) * cols + col - 1)] = TextAt(b, col0 + col, row0 + r);
    return c;
}

// A list written back packed from the front, its free slots zeroed.
template <class Entry> void WriteList(Entry (&list)[kMaxElements], const std::vector<Entry>& entries) {
    std::memset(list, 0, sizeof list);
    std::copy_n(entries.begin(), std::min<size_t>(entries.size(), kMaxElements), list);
}

template <class Entry> std::vector<Entry> ReadList(const Entry (&list)[kMaxElements], int count) {
    return std::vector<Entry>(list, list + count);
}

// Takes the area off the board: its elements (those cut by its edge too) go, its cells become
// open cells without tiles and without text. Not normalised: the content goes back down next.
void Lift(TBoardRecord& b, const TArea& a) {
    std::vector<TLink> links = ReadList(b.Pattern.Links, LinkCount(b));
    std::erase_if(links, [&](const TLink& l) { return a.Contains(l.X1, l.Y1) || a.Contains(l.X2, l.Y2); });
    WriteList(b.Pattern.Links, links);
    std::vector<TJumpPair> jumps = ReadList(b.Jumps, JumpCount(b));
    std::erase_if(jumps,
                  [&](const TJumpPair& j) { return a.Contains(j.X1, j.Y1) || a.Contains(j.X2, j.Y2); });
    WriteList(b.Jumps, jumps);
    std::vector<TTurn> turns = ReadList(b.Turns, TurnCount(b));
    std::erase_if(turns, [&](const TTurn& t) { return a.Contains(t.X, t.Y); });
    WriteList(b.Turns, turns);
    for (int x = a.X; x < a.X + a.W; ++x)
        for (int y = a.Y; y < a.Y + a.H; ++y) {
            b.Cells.Set(x, y, 0);
            b.Pattern.Tiles.Set(x, y, 0);
        }
    for (int col = kTextPerCell * (a.X - 1) + 1; col <= kTextPerCell * (a.X + a.W - 1); ++col)
        for (int r = kTextPerCell * (a.Y - 1) + 1; r <= kTextPerCell * (a.Y + a.H - 1); ++r)
            SetText(b, col, r, 0);
}

std::string TooMany(size_t n, const char* what) {
    return "The board would hold " + std::to_string(n) + " " + what + "; a board holds at most " +
           std::to_string(kMaxElements) + ".";
}

// Puts content down with its top-left cell at (x, y), which the caller has checked: covered
// cells, tiles and text are replaced, elements with an end on a covered cell go, the content's
// elements follow the board's own in the lists, and the board is normalised. Refused when a
// list would then hold more than 50 entries.
std::string Place(TBoardRecord& b, const TAreaContent& c, int x, int y) {
    const TArea covered{x, y, c.Width, c.Height};
    auto out = std::make_unique<TBoardRecord>(b);
    for (int cy = 1; cy <= c.Height; ++cy)
        for (int cx = 1; cx <= c.Width; ++cx) {
            out->Cells.Set(x + cx - 1, y + cy - 1, ContentCell(c, cx, cy) ? 1 : 0);
            out->Pattern.Tiles.Set(x + cx - 1, y + cy - 1, ContentTile(c, cx, cy));
        }
    const int col0 = kTextPerCell * (x - 1), row0 = kTextPerCell * (y - 1);
    for (int r = 1; r <= kTextPerCell * c.Height; ++r)
        for (int col = 1; col <= kTextPerCell * c.Width; ++col)
            SetText(*out, col0 + col, row0 + r, ContentText(c, col, r));

    std::vector<TLink> links = ReadList(b.Pattern.Links, LinkCount(b));
    std::erase_if(
        links, [&](const TLink& l) { return covered.Contains(l.X1, l.Y1) || covered.Contains(l.X2, l.Y2); });
    std::vector<TJumpPair> jumps = ReadList(b.Jumps, JumpCount(b));
    std::erase_if(jumps, [&](const TJumpPair& j) {
        return covered.Contains(j.X1, j.Y1) || covered.Contains(j.X2, j.Y2);
    });
    std::vector<TTurn> turns = ReadList(b.Turns, TurnCount(b));
    std::erase_if(turns, [&](const TTurn& t) { return covered.Contains(t.X, t.Y); });
    // Only elements wholly inside the content come with it.
    const auto at = [](int v, int origin) { return uint8_t(v + origin - 1); };
    for (const TLink& l : c.Links)
        if (InContent(c, l.X1, l.Y1) && InContent(c, l.X2, l.Y2))
            links.push_back({at(l.X1, x), at(l.Y1, y), at(l.X2, x), at(l.Y2, y)});
    for (const TJumpPair& j : c.Jumps)
        if (InContent(c, j.X1, j.Y1) && InContent(c, j.X2, j.Y2))
            jumps.push_back({at(j.X1, x), at(j.Y1, y), j.Side1, at(j.X2, x), at(j.Y2, y), j.Side2});
    for (const TTurn& t : c.Turns)
        if (InContent(c, t.X, t.Y)) turns.push_back({at(t.X, x), at(t.Y, y), t.Corner});

    // What normalisation would keep is counted before the lists, which hold 50, are written:
    // the cells first, then the purges' own tests on each entry.
    WriteList(out->Pattern.Links, {});
    WriteList(out->Jumps, {});
    WriteList(out->Turns, {});
    NormaliseBoard(*out);
    const TBoardRecord& n = *out;
    std::erase_if(links, [&](const TLink& l) {
        return n.Pattern.Tiles.At(l.X1, l.Y1) == 0 || n.Pattern.Tiles.At(l.X2, l.Y2) == 0;
    });
    std::erase_if(jumps, [&](const TJumpPair& j) {
        return !JumpEndValid(n, j.X1, j.Y1, j.Side1) || !JumpEndValid(n, j.X2, j.Y2, j.Side2);
    });
    std::erase_if(turns, [&](const TTurn& t) {
        return IsOpen(n, t.X, t.Y) ||
               (t.Corner >= 1 && t.Corner <= 4 && !TurnShapeValid(n, t.X, t.Y, t.Corner));
    });
    if (links.size() > size_t(kMaxElements)) return TooMany(links.size(), "links");
    if (jumps.size() > size_t(kMaxElements)) return TooMany(jumps.size(), "jump pairs");
    if (turns.size() > size_t(kMaxElements)) return TooMany(turns.size(), "turns");
    WriteList(out->Pattern.Links, links);
    WriteList(out->Jumps, jumps);
    WriteList(out->Turns, turns);
    NormaliseBoard(*out);
    b = *out;
    return {};
}

// Painted text goes as whole runs of characters (a word, a line), each kept horizontal and in
// reading order, so that it stays readable. A mirror places a run where its span goes; a
// rotation centres it on where its centre goes. A run of even length has its centre between
// two characters, and a quarter turn takes that point off the character grid: it is moved half a
// character on, right and down for a clockwise turn, left and down for an anticlockwise one, so
// that one turn undoes the other and four turns give the text back (when nothing overlapped, went
// beyond the area or off its blocks on the way). Runs are placed in reading order; where two
// overlap, the later one is written over the earlier.
std::vector<uint8_t> TransformText(const TAreaContent& c, TTransform t, int newWidth, int newHeight) {
    const int cols = kTextPerCell * c.Width, rows = kTextPerCell * c.Height;
    const int newCols = kTextPerCell * newWidth, newRows = kTextPerCell * newHeight;
    std::vector<uint8_t> out(size_t(newCols * newRows), 0);
    for (int r = 1; r <= rows; ++r)
        for (int col = 1; col <= cols;) {
            if (!ContentText(c, col, r)) {
                ++col;
                continue;
            }
            const int first = col;
            while (col <= cols && ContentText(c, col, r))
                ++col;
            const int last = col - 1, n = last - first + 1;
            int row = r, start = first;
            // Doubled coordinates of the run's centre, so that half characters are whole.
            const int cx2 = first + last, cy2 = 2 * r;
            int nx2 = 0, ny2 = 0;
            switch (t) {
            case TTransform::MirrorLeftRight:
                start = cols + 1 - last;
                break;
            case TTransform::MirrorTopBottom:
                row = rows + 1 - r;
                break;
            case TTransform::RotateClockwise:
                nx2 = 2 * (rows + 1) - cy2, ny2 = cx2;
                if (n % 2 == 0) nx2 += 1, ny2 += 1;
                row = ny2 / 2, start = (nx2 - (n - 1)) / 2;
                break;
            case TTransform::RotateAnticlockwise:
                nx2 = cy2, ny2 = 2 * (cols + 1) - cx2;
                if (n % 2 == 0) nx2 -= 1, ny2 += 1;
                row = ny2 / 2, start = (nx2 - (n - 1)) / 2;
                break;
            }
            if (row < 1 || row > newRows) continue;
            for (int k = 0; k < n; ++k) {
                const int to = start + k;
                if (to >= 1 && to <= newCols)
                    out[size_t((row - 1) * newCols + to - 1)] = ContentText(c, first + k, r);
            }
        }
    return out;
}

// The interior of the board, for areas: clipped to it.
TArea InsideRing(const TBoardRecord& b, const TArea& a) {
    return Intersect(a, InteriorArea(b));
}

} // namespace

TArea InteriorArea(const TBoardRecord& b) {
    const int w = BoardWidth(b), h = BoardHeight(b);
    if (w < 3 || h < 3) return {};
    return {2, 2, w - 2, h - 2};
}

TArea AreaBetween(const TBoardRecord& b, int x1, int y1, int x2, int y2) {
    const TArea spanned{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
    return InsideRing(b, spanned);
}

TAreaContent CopyArea(const TBoardRecord& b, const TArea& area) {
    return Extract(b, InsideRing(b, area));
}

void ClearArea(TBoardRecord& b, const TArea& area) {
    const TArea a = InsideRing(b, area);
    for (int x = a.X; x < a.X + a.W; ++x)
        for (int y = a.Y; y < a.Y + a.H; ++y) {
            b.Cells.Set(x, y, 0);
            b.Pattern.Tiles.Set(x, y, 0);
        }
    NormaliseBoard(b);
}

void ClampAreaPosition(const TBoardRecord& b, int w, int h, int& x, int& y) {
    // Beyond the right or bottom of the ring first, so that an area too big for the board stays
    // at the top-left of the inside.
    x = std::max(2, std::min(x, BoardWidth(b) - w));
    y = std::max(2, std::min(y, BoardHeight(b) - h));
}

std::string PasteArea(TBoardRecord& b, const TAreaContent& content, int x, int y) {
    if (content.Empty()) return "There is nothing to paste.";
    const TArea inside = InteriorArea(b);
    if (content.Width > inside.W || content.Height > inside.H)
        return "The area is " + std::to_string(content.Width) + " x " + std::to_string(content.Height) +
               " cells; the inside of this board is only " + std::to_string(inside.W) + " x " +
               std::to_string(inside.H) + " cells.";
    if (!(Intersect(inside, {x, y, content.Width, content.Height}) ==
          TArea{x, y, content.Width, content.Height}))
        return "The area would cross the board's ring; place it inside the ring.";
    return Place(b, content, x, y);
}

std::string MoveArea(TBoardRecord& b, TArea& area, int dx, int dy) {
    const TArea a = InsideRing(b, area);
    if (a.Empty()) return "There is no area to move.";
    int x = a.X + dx, y = a.Y + dy;
    ClampAreaPosition(b, a.W, a.H, x, y);
    if (x == a.X && y == a.Y) {
        area = a;
        return {};
    }
    const TAreaContent content = Extract(b, a);
    auto work = std::make_unique<TBoardRecord>(b);
    Lift(*work, a);
    if (std::string refusal = Place(*work, content, x, y); !refusal.empty()) return refusal;
    b = *work;
    area = {x, y, a.W, a.H};
    return {};
}

TAreaContent TransformContent(const TAreaContent& c, TTransform t) {
    TAreaContent r;
    // No board holds more; content from elsewhere claiming more is nothing to turn.
    if (c.Empty() || c.Width > kMaxWidth || c.Height > kMaxWidth) return r;
    r.Width = IsRotation(t) ? c.Height : c.Width;
    r.Height = IsRotation(t) ? c.Width : c.Height;
    r.Cells.resize(size_t(r.Width * r.Height));
    r.Tiles.resize(size_t(r.Width * r.Height));
    for (int y = 1; y <= c.Height; ++y)
        for (int x = 1; x <= c.Width; ++x) {
            int nx, ny;
            TransformCell(t, c.Width, c.Height, x, y, nx, ny);
            r.Cells[size_t((ny - 1) * r.Width + nx - 1)] = ContentCell(c, x, y);
            r.Tiles[size_t((ny - 1) * r.Width + nx - 1)] = ContentTile(c, x, y);
        }
    // Each element keeps its place in its list and its ends their order, so that the engine,
    // which reads the lists in order, plays the transformed board as the transformed play.
    const auto cell = [&](uint8_t& x, uint8_t& y) {
        int nx, ny;
        TransformCell(t, c.Width, c.Height, x, y, nx, ny);
        x = uint8_t(nx), y = uint8_t(ny);
    };
    for (TLink l : c.Links) {
        if (!InContent(c, l.X1, l.Y1) || !InContent(c, l.X2, l.Y2)) continue;
        cell(l.X1, l.Y1), cell(l.X2, l.Y2);
        r.Links.push_back(l);
    }
    for (TJumpPair j : c.Jumps) {
        if (!InContent(c, j.X1, j.Y1) || !InContent(c, j.X2, j.Y2)) continue;
        cell(j.X1, j.Y1), cell(j.X2, j.Y2);
        j.Side1 = TransformSide(t, j.Side1), j.Side2 = TransformSide(t, j.Side2);
        r.Jumps.push_back(j);
    }
    for (TTurn u : c.Turns) {
        if (!InContent(c, u.X, u.Y)) continue;
        cell(u.X, u.Y);
        u.Corner = TransformCorner(t, u.Corner);
        r.Turns.push_back(u);
    }
    r.Text = TransformText(c, t, r.Width, r.Height);
    return r;
}

std::string TransformBoard(TBoardRecord& b, TTransform t) {
    if (IsRotation(t) && b.Width > kMaxHeight)
        return "The board cannot be rotated: it is " + std::to_string(b.Width) +
               " cells wide, and a board is at most " + std::to_string(kMaxHeight) + " cells high.";
    if (IsRotation(t) && b.Height > kMaxWidth)
        return "The board cannot be rotated: it is " + std::to_string(b.Height) +
               " cells high, and a board is at most " + std::to_string(kMaxWidth) + " cells wide.";
    const TAreaContent turned = TransformContent(Extract(b, {1, 1, BoardWidth(b), BoardHeight(b)}), t);
    auto out = std::make_unique<TBoardRecord>(b);
    out->Cells.Clear();
    out->Pattern.Tiles.Clear();
    WriteList(out->Pattern.Links, {});
    WriteList(out->Jumps, {});
    WriteList(out->Turns, {});
    std::memset(out->TextLayer, 0, sizeof out->TextLayer);
    if (IsRotation(t)) std::swap(out->Width, out->Height);
    if (!turned.Empty()) Place(*out, turned, 1, 1);
    NormaliseBoard(*out);
    b = *out;
    return {};
}

std::string TransformArea(TBoardRecord& b, TArea& area, TTransform t) {
    const TArea a = InsideRing(b, area);
    if (a.Empty()) return "There is no area to mirror or rotate.";
    const TAreaContent turned = TransformContent(Extract(b, a), t);
    const TArea to{a.X, a.Y, turned.Width, turned.Height};
    if (!(InsideRing(b, to) == to))
        return "The rotated area would be " + std::to_string(to.W) + " x " + std::to_string(to.H) +
               " cells and would cross the board's ring; move it away from the edge first.";
    auto work = std::make_unique<TBoardRecord>(b);
    Lift(*work, a);
    if (std::string refusal = Place(*work, turned, a.X, a.Y); !refusal.empty()) return refusal;
    b = *work;
    area = to;
    return {};
}

void TransformCell(TTransform t, int w, int h, int x, int y, int& nx, int& ny) {
    switch (t) {
    case TTransform::MirrorLeftRight:
        nx = w + 1 - x, ny = y;
        return;
    case TTransform::MirrorTopBottom:
        nx = x, ny = h + 1 - y;
        return;
    case TTransform::RotateClockwise:
        nx = h + 1 - y, ny = x;
        return;
    case TTransform::RotateAnticlockwise:
        nx = y, ny = w + 1 - x;
        return;
    }
    nx = x, ny = y;
}

uint8_t TransformSide(TTransform t, uint8_t side) {
    if (side < DirLeft || side > DirDown) return side; // no side to turn: kept as it is
    // Indexed by side 1..4: Left, Right, Up, Down.
    static constexpr uint8_t kMap[4][5] = {{0, DirRight, DirLeft, DirUp, DirDown},
                                           {0, DirLeft, DirRight, DirDown, DirUp},
                                           {0, DirUp, DirDown, DirRight, DirLeft},
                                           {0, DirDown, DirUp, DirLeft, DirRight}};
    return kMap[int(t)][side];
}

uint8_t TransformCorner(TTransform t, uint8_t corner) {
    if (corner < CornerTopLeft || corner > CornerBottomLeft) return corner;
    // Indexed by corner 1..4: top-left, top-right, bottom-right, bottom-left.
    static constexpr uint8_t kMap[4][5] = {
        {0, CornerTopRight, CornerTopLeft, CornerBottomLeft, CornerBottomRight},
        {0, CornerBottomLeft, CornerBottomRight, CornerTopRight, CornerTopLeft},
        {0, CornerTopRight, CornerBottomRight, CornerBottomLeft, CornerTopLeft},
        {0, CornerBottomLeft, CornerTopLeft, CornerTopRight, CornerBottomRight}};
    return kMap[int(t)][corner];
}

} // namespace quindelo
