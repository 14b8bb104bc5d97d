// SPDX-License-Identifier: MIT
// Areas of a board (copy, delete, paste, move) and the mirror and rotation of areas and boards:
// the rules at an area's edge, the limits, transforms undone by their inverse, and play on a
// transformed board being the transformed play.
#include "board_picture.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"
#include "model/region.h"
#include "random_board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace quindelo;

namespace {

using test::AddJump;
using test::AddLink;
using test::AddTurn;
using test::BoardFromPicture;
using test::PatternPicture;
using test::Pick;

constexpr TTransform kTransforms[] = {TTransform::MirrorLeftRight, TTransform::MirrorTopBottom,
                                      TTransform::RotateClockwise, TTransform::RotateAnticlockwise};

bool SameRecord(const TBoardRecord& a, const TBoardRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<std::array<int, 6>> Elements(const TBoardRecord& b) {
    std::vector<std::array<int, 6>> out;
    for (int i = 0; i < LinkCount(b); ++i) {
        const TLink& l = b.Pattern.Links[i];
        out.push_back({'l', l.X1, l.Y1, l.X2, l.Y2, 0});
    }
    for (int i = 0; i < JumpCount(b); ++i) {
        const TJumpPair& j = b.Jumps[i];
        out.push_back({'j', j.X1, j.Y1, j.Side1, j.X2 * 100 + j.Y2, j.Side2});
    }
    for (int i = 0; i < TurnCount(b); ++i) {
        const TTurn& t = b.Turns[i];
        out.push_back({'t', t.X, t.Y, t.Corner, 0, 0});
    }
    return out;
}

// 14 x 10. The area (2, 2) 5 x 3 holds tiles A B C D E and three blocks in an L; F and a
// block lie outside. Moved by (6, 4) it lands on open cells with open cells around it.
const char* const kEdgeBoard = "##############"
                               " #AB..EF......#"
                               " #CD.##.......#"
                               " #...#.....#..#"
                               " #............#"
                               " #............#"
                               " #............#"
                               " #............#"
                               " #............#"
                               " ##############";
const TArea kEdgeArea{2, 2, 5, 3};

struct EdgeCase {
    const char* Name;
    char Kind; // 'l' link (x1 y1 x2 y2), 'j' jump pair (x1 y1 s1 x2 y2 s2), 't' turn (x y c)
    std::array<int, 6> Element;
    bool InContent;           // CopyArea takes it
    std::array<int, 6> Moved; // after MoveArea by (6, 4); all 0: removed
    bool KeptByDelete;        // ClearArea leaves it
};

void Add(TBoardRecord& b, char kind, const std::array<int, 6>& e) {
    if (kind == 'l') AddLink(b, e[0], e[1], e[2], e[3]);
    if (kind == 'j') AddJump(b, e[0], e[1], e[2], e[3], e[4], e[5]);
    if (kind == 't') AddTurn(b, e[0], e[1], e[2]);
}

int Count(const TBoardRecord& b, char kind) {
    return kind == 'l' ? LinkCount(b) : kind == 'j' ? JumpCount(b) : TurnCount(b);
}

// clang-format off
const EdgeCase kEdgeCases[] = {
    {"link inside",                       'l', {2, 2, 3, 2},                      true,  {8, 6, 9, 6},                      false},
    {"link cut by the edge",              'l', {6, 2, 7, 2},                      false, {},                                false},
    {"jump pair inside",                  'j', {5, 3, DirUp, 5, 4, DirDown},      true,  {11, 7, DirUp, 11, 8, DirDown},    false},
    {"jump pair with one end outside",    'j', {5, 3, DirLeft, 11, 4, DirUp},     false, {},                                false},
    {"jump pair with an end on the ring", 'j', {6, 3, DirRight, 1, 5, DirRight},  false, {},                                false},
    {"jump pair outside",                 'j', {11, 4, DirDown, 1, 5, DirRight},  false, {11, 4, DirDown, 1, 5, DirRight},  true},
    {"turn inside",                       't', {5, 3, CornerBottomRight},         true,  {11, 7, CornerBottomRight},        false},
};
// clang-format on

TEST(AreaEdges, ElementsGoWithTheAreaOnlyWhenWhollyInside) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.Name);
        auto b = BoardFromPicture(kEdgeBoard);
        Add(*b, c.Kind, c.Element);
        NormaliseBoard(*b);
        ASSERT_EQ(Count(*b, c.Kind), 1) << "the case's element must be valid";
        const TBoardRecord before = *b;

        const TAreaContent content = CopyArea(*b, kEdgeArea);
        ASSERT_TRUE(SameRecord(*b, before));
        ASSERT_EQ(content.Width, 5);
        ASSERT_EQ(content.Height, 3);
        EXPECT_EQ(content.Links.size() + content.Jumps.size() + content.Turns.size(), c.InContent ? 1u : 0u);
        EXPECT_EQ(content.TileAt(1, 1), 1); // A, in area coordinates
        EXPECT_EQ(content.CellAt(4, 2), 1);
        if (c.Kind == 'l' && c.InContent) {
            EXPECT_EQ(content.Links[0].X2, 2);
        }

        auto moved = std::make_unique<TBoardRecord>(*b);
        TArea area = kEdgeArea;
        ASSERT_EQ(MoveArea(*moved, area, 6, 4), "");
        EXPECT_EQ(area, (TArea{8, 6, 5, 3}));
        auto expected = BoardFromPicture(kEdgeBoard);
        if (c.Moved != std::array<int, 6>{}) Add(*expected, c.Kind, c.Moved);
        EXPECT_EQ(Elements(*moved), Elements(*expected));
        EXPECT_EQ(PatternPicture(*moved),
                  "############## #.....F......# #............# #.........#..# #............# "
                  "#......AB..E.# #......CD.##.# #.........#..# #............# "
                  "##############");

        auto cleared = std::make_unique<TBoardRecord>(*b);
        ClearArea(*cleared, kEdgeArea);
        EXPECT_EQ(Count(*cleared, c.Kind), c.KeptByDelete ? 1 : 0);
        EXPECT_EQ(PatternPicture(*cleared),
                  "############## #.....F......# #............# #.........#..# #............# "
                  "#............# #............# #............# #............# ##############");
    }
}

TEST(AreaEdges, TextGoesWithItsCellsUnchanged) {
    auto b = BoardFromPicture(kEdgeBoard);
    // Over the block (5, 3): text columns 25..30, rows 13..18.
    for (int i = 0; i < 6; ++i)
        SetText(*b, 25 + i, 13, uint8_t("Quinde"[i]));
    SetText(*b, 30, 18, '!');
    SetText(*b, 67, 1, '#'); // over the ring, outside the area
    const TAreaContent content = CopyArea(*b, kEdgeArea);
    ASSERT_EQ(content.Text.size(), size_t(36 * 5 * 3));
    EXPECT_EQ(content.Text[size_t(6 * 30 + 18)], 'Q'); // the layer's column 25, row 13
    TArea area = kEdgeArea;
    ASSERT_EQ(MoveArea(*b, area, 6, 4), "");
    // Now over (11, 7): columns 61..66, rows 37..42; nothing left where the area was.
    std::string word;
    for (int c = 61; c <= 66; ++c)
        word += char(TextAt(*b, c, 37));
    EXPECT_EQ(word, "Quinde");
    EXPECT_EQ(TextAt(*b, 66, 42), '!');
    EXPECT_EQ(TextAt(*b, 25, 13), 0);
    EXPECT_EQ(TextAt(*b, 67, 1), '#');
}

TEST(AreaPaste, ReplacesWhatItCoversAndKeepsTheRest) {
    auto b = BoardFromPicture("########## #AB......# #CD.EF...# #........# #GH......# ##########");
    AddLink(*b, 2, 2, 3, 2); // copied
    AddLink(*b, 5, 3, 6, 3); // its end (5, 3) is covered: goes
    AddLink(*b, 2, 5, 3, 5); // not covered: stays
    NormaliseBoard(*b);
    ASSERT_EQ(LinkCount(*b), 3);
    const TAreaContent content = CopyArea(*b, {2, 2, 2, 2});
    ASSERT_EQ(PasteArea(*b, content, 4, 3), "");
    EXPECT_EQ(PatternPicture(*b), "########## #AB......# #CDABF...# #..CD....# #GH......# ##########");
    // The board's own elements first, in their order, then the pasted ones.
    EXPECT_EQ(Elements(*b), (std::vector<std::array<int, 6>>{
                                {'l', 2, 2, 3, 2, 0}, {'l', 2, 5, 3, 5, 0}, {'l', 4, 3, 5, 3, 0}}));

    // Pasted over the ring or beyond the board: refused, nothing changes.
    const TBoardRecord before = *b;
    EXPECT_EQ(PasteArea(*b, content, 9, 2),
              "The area would cross the board's ring; place it inside the ring.");
    EXPECT_EQ(PasteArea(*b, content, 1, 3),
              "The area would cross the board's ring; place it inside the ring.");
    TAreaContent big = CopyArea(*b, InteriorArea(*b));
    auto small = BoardFromPicture("##### #...# #...# #####");
    const TBoardRecord smallBefore = *small;
    EXPECT_EQ(PasteArea(*small, big, 2, 2),
              "The area is 8 x 4 cells; the inside of this board is only 3 x 2 cells.");
    EXPECT_TRUE(SameRecord(*b, before));
    EXPECT_TRUE(SameRecord(*small, smallBefore));
}

TEST(AreaPaste, RefusedAboveFiftyOfAKindCountingWhatNormalisationKeeps) {
    // 30 links in the area (2, 2) 6 x 6, five a row.
    auto b = test::OpenBoard(20, 15);
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x <= 7; ++x)
            b->Pattern.Tiles.Set(x, y, uint8_t(x + y));
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x <= 6; ++x)
            AddLink(*b, x, y, x + 1, y);
    const TAreaContent content = CopyArea(*b, {2, 2, 6, 6});
    ASSERT_EQ(content.Links.size(), 30u);
    const TBoardRecord before = *b;
    EXPECT_EQ(PasteArea(*b, content, 10, 2), "The board would hold 60 links; a board holds at most 50.");
    EXPECT_TRUE(SameRecord(*b, before));
    // Over its own right half, three links a row of the original have an end covered and go:
    // 60 - 18 = 42 are left, and the paste goes through.
    EXPECT_EQ(PasteArea(*b, content, 5, 2), "");
    EXPECT_EQ(LinkCount(*b), 42);
}

TEST(AreaMove, StopsAtTheRing) {
    auto b = BoardFromPicture(kEdgeBoard);
    TArea area = kEdgeArea;
    ASSERT_EQ(MoveArea(*b, area, 100, 100), "");
    EXPECT_EQ(area, (TArea{9, 7, 5, 3}));
    ASSERT_EQ(MoveArea(*b, area, -100, 0), "");
    EXPECT_EQ(area, (TArea{2, 7, 5, 3}));
    EXPECT_EQ(PatternPicture(*b),
              "############## #.....F......# #............# #.........#..# #............# "
              "#............# #AB..E.......# #CD.##.......# #...#........# ##############");
}

TEST(AreaMove, ClampAreaPosition) {
    auto b = test::OpenBoard(14, 10); // inside: columns 2..13, rows 2..9
    struct Case {
        int W, H, X, Y, ToX, ToY;
    };
    const Case cases[] = {
        {3, 2, 5, 5, 5, 5},   {3, 2, 0, -4, 2, 2},   {3, 2, 12, 9, 11, 8}, {12, 8, 5, 5, 2, 2},
        {1, 1, 13, 9, 13, 9}, {1, 1, 14, 10, 13, 9}, {13, 9, 5, 5, 2, 2}, // too big for the inside: its
                                                                          // top-left cell stays at the
                                                                          // inside's
    };
    for (const Case& c : cases) {
        int x = c.X, y = c.Y;
        ClampAreaPosition(*b, c.W, c.H, x, y);
        EXPECT_EQ(x, c.ToX) << c.W << "x" << c.H << " at " << c.X << "," << c.Y;
        EXPECT_EQ(y, c.ToY) << c.W << "x" << c.H << " at " << c.X << "," << c.Y;
    }
}

TEST(Areas, BetweenTwoCellsAndTheInterior) {
    auto b = test::OpenBoard(14, 10);
    EXPECT_EQ(InteriorArea(*b), (TArea{2, 2, 12, 8}));
    EXPECT_EQ(AreaBetween(*b, 5, 4, 3, 2), (TArea{3, 2, 3, 3}));
    EXPECT_EQ(AreaBetween(*b, 0, 0, 20, 3), (TArea{2, 2, 12, 2}));
    EXPECT_TRUE(AreaBetween(*b, 1, 1, 14, 1).Empty());
}

TEST(Areas, HostileRecordsAndContent) {
    // Every byte at its worst and odd sizes; the sanitizer run shows any stray access.
    for (uint8_t fill : {uint8_t(0), uint8_t(200), uint8_t(255)})
        for (auto [w, h] :
             {std::pair{0, 0}, std::pair{2, 9}, std::pair{15, 20}, std::pair{21, 16}, std::pair{255, 255}}) {
            auto b = std::make_unique<TBoardRecord>();
            std::memset(b.get(), fill, sizeof *b);
            b->Width = uint8_t(w), b->Height = uint8_t(h);
            const TAreaContent c = CopyArea(*b, AreaBetween(*b, 0, 0, 30, 30));
            for (TTransform t : kTransforms) {
                (void)TransformBoard(*b, t);
                TArea area = InteriorArea(*b);
                (void)TransformArea(*b, area, t);
                (void)TransformContent(c, t);
            }
            TArea area{3, 3, 2, 2};
            (void)MoveArea(*b, area, -7, 9);
            (void)PasteArea(*b, c, 2, 2);
            ClearArea(*b, {0, 0, 30, 30});
        }
    // Content whose parts disagree with its size, and elements beyond it.
    auto b = test::OpenBoard(12, 10);
    TAreaContent odd;
    odd.Width = 4, odd.Height = 3;
    odd.Cells = {1, 0, 1};
    odd.Links = {{1, 1, 9, 9}, {0, 0, 1, 1}};
    odd.Jumps = {{1, 1, 9, 200, 200, 1}};
    odd.Turns = {{4, 3, 7}, {5, 1, 1}};
    for (TTransform t : kTransforms) {
        const TAreaContent turned = TransformContent(odd, t);
        EXPECT_EQ(turned.Cells.size(), 12u);
        EXPECT_EQ(turned.Text.size(), size_t(36 * 12));
        EXPECT_TRUE(turned.Links.empty() && turned.Jumps.empty());
        EXPECT_EQ(turned.Turns.size(), 1u);
    }
    EXPECT_EQ(PasteArea(*b, odd, 3, 3), "");
    TAreaContent huge;
    huge.Width = 1 << 20, huge.Height = 1 << 20;
    EXPECT_TRUE(TransformContent(huge, TTransform::RotateClockwise).Empty());
    EXPECT_NE(PasteArea(*b, huge, 2, 2), "");
    EXPECT_EQ(PatternPicture(*b),
              "############ #..........# #.#.#......# #..........# #..........# #..........# "
              "#..........# #..........# #..........# ############");
}

TEST(Transforms, CellsSidesAndCorners) {
    int x, y;
    TransformCell(TTransform::RotateClockwise, 5, 3, 1, 1, x, y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{3, 1}));
    TransformCell(TTransform::RotateAnticlockwise, 5, 3, 1, 1, x, y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{1, 5}));
    EXPECT_EQ(TransformSide(TTransform::RotateClockwise, DirUp), DirRight);
    EXPECT_EQ(TransformSide(TTransform::RotateAnticlockwise, DirUp), DirLeft);
    EXPECT_EQ(TransformSide(TTransform::MirrorLeftRight, DirLeft), DirRight);
    EXPECT_EQ(TransformSide(TTransform::MirrorTopBottom, DirLeft), DirLeft);
    EXPECT_EQ(TransformCorner(TTransform::RotateClockwise, CornerBottomLeft), CornerTopLeft);
    EXPECT_EQ(TransformCorner(TTransform::MirrorTopBottom, CornerTopRight), CornerBottomRight);
    EXPECT_EQ(TransformCorner(TTransform::MirrorLeftRight, CornerBottomRight), CornerBottomLeft);
    EXPECT_EQ(TransformSide(TTransform::RotateClockwise, 7), 7); // no side: left as it is

    auto b = BoardFromPicture("###### #AB..# #C...# ######");
    AddLink(*b, 2, 2, 3, 2);
    b->MoveStep = 3;
    b->BoardName.SetRaw("Corner");
    ASSERT_EQ(TransformBoard(*b, TTransform::RotateClockwise), "");
    EXPECT_EQ(PatternPicture(*b), "#### #CA# #.B# #..# #..# ####");
    EXPECT_EQ(Elements(*b), (std::vector<std::array<int, 6>>{{'l', 3, 2, 3, 3, 0}}));
    EXPECT_EQ(b->MoveStep, 3);
    EXPECT_EQ(b->BoardName.Raw(), "Corner");
    ASSERT_EQ(TransformBoard(*b, TTransform::MirrorLeftRight), "");
    EXPECT_EQ(PatternPicture(*b), "#### #AC# #B.# #..# #..# ####");
}

TEST(Transforms, WholeBoardRotationMustFit) {
    auto b = test::OpenBoard(20, 8);
    const TBoardRecord before = *b;
    EXPECT_EQ(TransformBoard(*b, TTransform::RotateClockwise),
              "The board cannot be rotated: it is 20 cells wide, and a board is at most 15 cells high.");
    EXPECT_EQ(TransformBoard(*b, TTransform::RotateAnticlockwise),
              "The board cannot be rotated: it is 20 cells wide, and a board is at most 15 cells high.");
    EXPECT_TRUE(SameRecord(*b, before));
    EXPECT_EQ(TransformBoard(*b, TTransform::MirrorTopBottom), "");
}

TEST(Transforms, RotatedAreaKeepsItsTopLeftCell) {
    auto b = BoardFromPicture("######## #ABC...# #DEF...# #......# ########");
    AddLink(*b, 2, 2, 3, 2);
    AddLink(*b, 4, 3, 5, 3); // cut by the area's edge
    b->Pattern.Tiles.Set(5, 3, 7);
    NormaliseBoard(*b);
    TArea area{2, 2, 3, 2};
    ASSERT_EQ(TransformArea(*b, area, TTransform::RotateClockwise), "");
    EXPECT_EQ(area, (TArea{2, 2, 2, 3}));
    // The cells it leaves are open and empty; the link cut by the edge is gone.
    EXPECT_EQ(PatternPicture(*b), "######## #DA....# #EB.G..# #FC....# ########");
    EXPECT_EQ(Elements(*b), (std::vector<std::array<int, 6>>{{'l', 3, 2, 3, 3, 0}}));

    const TBoardRecord before = *b;
    area = {4, 3, 4, 2};
    EXPECT_EQ(
        TransformArea(*b, area, TTransform::RotateAnticlockwise),
        "The rotated area would be 2 x 4 cells and would cross the board's ring; move it away from the edge "
        "first.");
    area = {2, 3, 3, 2};
    EXPECT_EQ(
        TransformArea(*b, area, TTransform::RotateClockwise),
        "The rotated area would be 2 x 3 cells and would cross the board's ring; move it away from the edge "
        "first.");
    EXPECT_EQ(area, (TArea{2, 3, 3, 2}));
    EXPECT_TRUE(SameRecord(*b, before));
    area = {2, 3, 6, 2};
    ASSERT_EQ(TransformArea(*b, area, TTransform::MirrorLeftRight), "");
    EXPECT_EQ(PatternPicture(*b), "######## #DA....# #..G.BE# #....CF# ########");
}

// Text stays readable: a mirror keeps each run's reading order, a rotation lays it horizontally
// on where its centre goes, and four quarter turns, or one each way, give it back.
TEST(Transforms, TextTurnsAsWholeRuns) {
    auto b = test::OpenBoard(15, 15);
    for (int x = 2; x <= 14; ++x)
        for (int y = 2; y <= 14; ++y)
            b->Cells.Set(x, y, 1);
    const auto write = [&](int c, int r, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i)
            SetText(*b, c + int(i), r, uint8_t(s[i]));
    };
    const auto read = [&](const TBoardRecord& on, int c, int r, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char(TextAt(on, c + i, r));
        return s;
    };
    write(20, 20, "HELLO"); // odd: centre (22, 20)
    write(50, 60, "WORD");  // even: centre (51.5, 60)
    write(70, 30, "x");
    const TBoardRecord original = *b;

    auto m = std::make_unique<TBoardRecord>(original);
    ASSERT_EQ(TransformBoard(*m, TTransform::MirrorLeftRight), "");
    EXPECT_EQ(read(*m, 67, 20, 5), "HELLO"); // 91 - 24 .. 91 - 20
    ASSERT_EQ(TransformBoard(*m, TTransform::MirrorTopBottom), "");
    EXPECT_EQ(read(*m, 67, 71, 5), "HELLO");

    auto r = std::make_unique<TBoardRecord>(original);
    ASSERT_EQ(TransformBoard(*r, TTransform::RotateClockwise), "");
    // (c, r) goes to (91 - r, c): HELLO's centre to (71, 22), WORD's (51.5, 60) to (31, 51.5),
    // taken half a character right and down: centre (31.5, 52).
    EXPECT_EQ(read(*r, 69, 22, 5), "HELLO");
    EXPECT_EQ(read(*r, 30, 52, 4), "WORD");
    EXPECT_EQ(TextAt(*r, 61, 70), 'x');
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TransformBoard(*r, TTransform::RotateClockwise), "");
    EXPECT_TRUE(SameRecord(*r, original));
    for (TTransform t : {TTransform::RotateAnticlockwise, TTransform::RotateClockwise}) {
        auto back = std::make_unique<TBoardRecord>(original);
        ASSERT_EQ(TransformBoard(*back, t), "");
        ASSERT_EQ(TransformBoard(*back, t == TTransform::RotateClockwise ? TTransform::RotateAnticlockwise
                                                                         : TTransform::RotateClockwise),
                  "");
        EXPECT_TRUE(SameRecord(*back, original));
    }
}

// Random text over the board's blocks; `isolated`: single characters with no neighbour in their
// row or column, which a quarter turn cannot join into runs.
void AddRandomText(std::mt19937& rng, TBoardRecord& b, bool isolated) {
    const int chars = Pick(rng, 0, 200);
    for (int i = 0; i < chars; ++i) {
        const int c = Pick(rng, 1, 6 * b.Width), r = Pick(rng, 1, 6 * b.Height);
        if (isolated &&
            (TextAt(b, c - 1, r) || TextAt(b, c + 1, r) || TextAt(b, c, r - 1) || TextAt(b, c, r + 1)))
            continue;
        if (!isolated && Random(rng, 2)) {
            const int n = Pick(rng, 1, 15);
            for (int k = 0; k < n; ++k)
                SetText(b, c + k, r, uint8_t(Pick(rng, 33, 255)));
        } else {
            SetText(b, c, r, uint8_t(Pick(rng, 33, 255)));
        }
    }
    NormaliseBoard(b);
}

TEST(Transforms, UndoneByTheirInverseByteForByte) {
    std::mt19937 rng(4242);
    int rotated = 0;
    for (int board = 0; board < 300; ++board) {
        auto b = test::RandomBoard(rng);
        if (board % 3 == 0) test::AddManyLinks(rng, *b);
        const bool mirrorsOnly = board % 2 == 0;
        AddRandomText(rng, *b, !mirrorsOnly);
        const TBoardRecord original = *b;
        const auto applied = [&](TTransform t, int times) {
            auto c = std::make_unique<TBoardRecord>(original);
            for (int i = 0; i < times; ++i)
                EXPECT_EQ(TransformBoard(*c, t), "");
            return c;
        };
        EXPECT_TRUE(SameRecord(*applied(TTransform::MirrorLeftRight, 2), original)) << "board " << board;
        EXPECT_TRUE(SameRecord(*applied(TTransform::MirrorTopBottom, 2), original)) << "board " << board;
        if (mirrorsOnly || original.Width > kMaxHeight) continue;
        ++rotated;
        EXPECT_TRUE(SameRecord(*applied(TTransform::RotateClockwise, 4), original)) << "board " << board;
        EXPECT_TRUE(SameRecord(*applied(TTransform::RotateAnticlockwise, 4), original)) << "board " << board;
        auto c = applied(TTransform::RotateClockwise, 1);
        EXPECT_EQ(c->Width, original.Height);
        ASSERT_EQ(TransformBoard(*c, TTransform::RotateAnticlockwise), "");
        EXPECT_TRUE(SameRecord(*c, original)) << "board " << board;
    }
    EXPECT_GT(rotated, 60);
}

// Whether some cell is the bend cell of both a rising turn (/: corners top-right and
// bottom-left) and a falling one (\: top-left and bottom-right).
bool HasCrossedBend(const TBoardRecord& b) {
    for (int x = 1; x <= b.Width; ++x)
        for (int y = 1; y <= b.Height; ++y) {
            bool rising = false, falling = false;
            for (uint8_t c = CornerTopLeft; c <= CornerBottomLeft; ++c) {
                if (!TurnAt(b, x - CornerX(c), y - CornerY(c), c)) continue;
                (c == CornerTopRight || c == CornerBottomLeft ? rising : falling) = true;
            }
            if (rising && falling) return true;
        }
    return false;
}

// Turns wherever their shape allows, many more than the random boards hold, so that walks bend
// often.
void AddManyTurns(std::mt19937& rng, TBoardRecord& b) {
    for (int i = 0; i < 400 && TurnCount(b) < 30; ++i) {
        const int x = Pick(rng, 1, b.Width), y = Pick(rng, 1, b.Height), c = Pick(rng, 1, 4);
        if (TurnShapeValid(b, x, y, c) && !TurnAt(b, x, y, c)) AddTurn(b, x, y, c);
    }
}

// Jump pairs between any two mouths, up to 12.
void AddManyJumps(std::mt19937& rng, TBoardRecord& b) {
    for (int i = 0; i < 400 && JumpCount(b) < 12; ++i) {
        const int x1 = Pick(rng, 1, b.Width), y1 = Pick(rng, 1, b.Height), s1 = Pick(rng, 1, 4);
        const int x2 = Pick(rng, 1, b.Width), y2 = Pick(rng, 1, b.Height), s2 = Pick(rng, 1, 4);
        if (JumpEndValid(b, x1, y1, s1) && JumpEndValid(b, x2, y2, s2) && !JumpEndAt(b, x1, y1, s1) &&
            !JumpEndAt(b, x2, y2, s2) && (x1 != x2 || y1 != y2 || s1 != s2))
            AddJump(b, x1, y1, s1, x2, y2, s2);
    }
}

std::string Pattern(const TBoardRecord& b) {
    return std::string(reinterpret_cast<const char*>(&b.Pattern), sizeof b.Pattern);
}

// Play on a transformed board is the transformed play: every move of a random walk, played on
// the board and as the transformed move on the transformed board, leaves the transformed
// pattern, tiles and links byte for byte, or is refused on both.
//
// One rule of the engine is not symmetric: a walk stopped by a block beside a cell that is the
// bend cell of both a rising and a falling turn takes the first bend of its direction's pair
// (BlockStep's options): upwards when moving left or right, to the right when moving up or down,
// where the mirrored or rotated walk would need the other. Turns of a valid shape never bend one
// cell both ways (no arrangement of blocks allows it), so the test keeps to boards that keep the
// element rules, as every transformed board does, and checks that it meets no such cell.
// Everything else the engine reads in an order (the walk queue, linked groups, the last jump pair
// with an end, the link list) follows the element lists, which a transform keeps in order.
TEST(Transforms, PlayOnATransformedBoardIsTheTransformedPlay) {
    std::mt19937 rng(1881);
    TEngine e, te;
    int moved = 0, bent = 0, jumped = 0;
    for (int board = 0; board < 250; ++board) {
        auto b = test::RandomBoard(rng);
        if (board % 2) test::AddManyLinks(rng, *b);
        if (board % 3) AddManyTurns(rng, *b);
        if (board % 4 < 2) AddManyJumps(rng, *b);
        ASSERT_FALSE(HasCrossedBend(*b)) << "board " << board;
        for (TTransform t : kTransforms) {
            auto play = std::make_unique<TBoardRecord>(*b);
            auto mirror = std::make_unique<TBoardRecord>(*b);
            if (TransformBoard(*mirror, t) != "") {
                ASSERT_GT(b->Width, kMaxHeight);
                continue;
            }
            for (int m = 0; m < 40; ++m) {
                int x = 0, y = 0;
                for (int k = 0; k < 20 && !play->Pattern.Tiles.At(x, y); ++k)
                    x = Pick(rng, 2, play->Width - 1), y = Pick(rng, 2, play->Height - 1);
                const uint8_t d = uint8_t(Pick(rng, DirLeft, DirDown));
                int tx, ty;
                TransformCell(t, play->Width, play->Height, x, y, tx, ty);
                const bool a = e.MoveTile(*play, x, y, d);
                const bool c = te.MoveTile(*mirror, tx, ty, TransformSide(t, d));
                ASSERT_EQ(a, c) << "board " << board << " transform " << int(t) << " move " << x << "," << y
                                << "," << int(d) << "\n"
                                << PatternPicture(*play);
                moved += a;
                bent += a && e.UsedTurns.Count > 0;
                jumped += a && e.UsedJumps.Count > 0;
                auto expected = std::make_unique<TBoardRecord>(*play);
                ASSERT_EQ(TransformBoard(*expected, t), "");
                ASSERT_EQ(Pattern(*mirror), Pattern(*expected))
                    << "board " << board << " transform " << int(t) << " move " << x << "," << y << ","
                    << int(d) << "\n"
                    << PatternPicture(*mirror) << "\n"
                    << PatternPicture(*expected);
            }
        }
    }
    // The walks must move, bend and jump often for the test to mean anything.
    EXPECT_GT(moved, 6000);
    EXPECT_GT(bent, 400);
    EXPECT_GT(jumped, 150);
}

} // namespace
