// SPDX-License-Identifier: MIT
// Random boards that keep the editor's rules, for property tests of the engine and of edits.
#pragma once

#include "board_picture.h"
#include "engine/Scramble.h"
#include "model/elements.h"

#include <array>
#include <cstring>
#include <memory>
#include <random>

namespace quindelo::test {

inline int Pick(std::mt19937& rng, int low, int high) {
    return low + Random(rng, high - low + 1);
}

// A board with blocks, tiles of a few codes, links between neighbouring tiles, and jump pairs and
// turns placed only where the element rules allow them, then normalised.
inline std::unique_ptr<TBoardRecord> RandomBoard(std::mt19937& rng) {
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    b->Width = uint8_t(Pick(rng, 5, kMaxWidth));
    b->Height = uint8_t(Pick(rng, 5, kMaxHeight));
    const int blockPercent = Pick(rng, 0, 30), tilePercent = Pick(rng, 40, 95), codes = Pick(rng, 2, 50);
    for (int x = 1; x <= b->Width; ++x)
        for (int y = 1; y <= b->Height; ++y) {
            const bool ring = x == 1 || y == 1 || x == b->Width || y == b->Height;
            if (ring || Random(rng, 100) < blockPercent) {
                b->Cells.Set(x, y, 1);
            } else {
                b->Cells.Set(x, y, 0);
                if (Random(rng, 100) < tilePercent) b->Pattern.Tiles.Set(x, y, uint8_t(Pick(rng, 1, codes)));
            }
        }
    const int links = Pick(rng, 0, 12);
    for (int i = 0; i < 200 && LinkCount(b->Pattern) < links; ++i) {
        const int x = Pick(rng, 2, b->Width - 1), y = Pick(rng, 2, b->Height - 1);
        const uint8_t side = uint8_t(Pick(rng, 1, 4));
        const int x2 = x + StepX(side), y2 = y + StepY(side);
        if (!b->Pattern.Tiles.At(x, y) || !b->Pattern.Tiles.At(x2, y2)) continue;
        if (LinkExists(b->Pattern, x, y, x2, y2) || LinkExists(b->Pattern, x2, y2, x, y)) continue;
        AddLink(*b, x, y, x2, y2);
    }
    std::array<int, 3> ends[400];
    int endCount = 0;
    for (int x = 1; x <= b->Width; ++x)
        for (int y = 1; y <= b->Height; ++y)
            for (int s = 1; s <= 4; ++s)
                if (endCount < 400 && JumpEndValid(*b, x, y, s) && !JumpEndAt(*b, x, y, s))
                    ends[endCount++] = {x, y, s};
    const int jumps = endCount >= 2 ? Pick(rng, 0, 4) : 0;
    for (int i = 0; i < jumps; ++i) {
        const auto& a = ends[Random(rng, endCount)];
        const auto& c = ends[Random(rng, endCount)];
        if (a == c) continue;
        AddJump(*b, a[0], a[1], a[2], c[0], c[1], c[2]);
    }
    const int turns = Pick(rng, 0, 6);
    for (int i = 0; i < 300 && TurnCount(*b) < turns; ++i) {
        const int x = Pick(rng, 1, b->Width), y = Pick(rng, 1, b->Height), c = Pick(rng, 1, 4);
        if (TurnShapeValid(*b, x, y, c) && !TurnAt(*b, x, y, c)) AddTurn(*b, x, y, c);
    }
    NormaliseBoard(*b);
    return b;
}

// Up to 50 links, between neighbours and not, so that linked groups grow long and branch.
inline void AddManyLinks(std::mt19937& rng, TBoardRecord& b) {
    for (int i = 0; i < 400 && LinkCount(b.Pattern) < kMaxElements; ++i) {
        const int x = Pick(rng, 2, b.Width - 1), y = Pick(rng, 2, b.Height - 1);
        const int x2 = Random(rng, 4) ? x + StepX(uint8_t(Pick(rng, 1, 4))) : Pick(rng, 2, b.Width - 1);
        const int y2 = Random(rng, 4) ? y + StepY(uint8_t(Pick(rng, 1, 4))) : Pick(rng, 2, b.Height - 1);
        if (b.Pattern.Tiles.At(x, y) && b.Pattern.Tiles.At(x2, y2)) AddLink(b, x, y, x2, y2);
    }
}

} // namespace quindelo::test
