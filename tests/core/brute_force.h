// SPDX-License-Identifier: MIT
// Every position play reaches from a board's pattern, found the plainest way: every MoveStep
// drag of every cell, breadth-first, with the moves back to the pattern counted over the moves
// found. What the searches are checked against on small boards.
#pragma once

#include "engine/Scramble.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quindelo::test {

struct TBruteForce {
    std::vector<TPattern> Positions;
    std::vector<std::vector<int>> Next; // one entry per move, duplicates kept
    std::vector<uint64_t> Layers;       // positions first reached after 0, 1, 2 ... moves
    std::vector<int> Back;              // moves back to the first position, -1 none
    uint64_t Moves = 0;
};

inline std::string Compared(const TPattern& p) {
    std::string s;
    for (int x = 1; x <= kMaxWidth; ++x)
        s.append(reinterpret_cast<const char*>(&p.Tiles.Bytes[x][1]), kMaxHeight);
    return s.append(reinterpret_cast<const char*>(p.Links), sizeof p.Links);
}

inline TBruteForce Explore(TBoardRecord b) {
    TBruteForce f;
    std::map<std::string, int> index;
    std::vector<int> depth{0};
    TEngine e;
    f.Positions.push_back(b.Pattern);
    index[Compared(b.Pattern)] = 0;
    for (size_t i = 0; i < f.Positions.size(); ++i) {
        f.Next.emplace_back();
        for (int x = 1; x <= kMaxWidth; ++x)
            for (int y = 1; y <= kMaxHeight; ++y)
                for (int d = DirLeft; d <= DirDown; ++d) {
                    b.Pattern = f.Positions[i];
                    for (int k = 0; k < b.MoveStep; ++k)
                        e.MoveTile(b, x, y, d);
                    if (SamePattern(b.Pattern, f.Positions[i])) continue;
                    const auto [it, added] = index.emplace(Compared(b.Pattern), int(f.Positions.size()));
                    if (added) {
                        f.Positions.push_back(b.Pattern);
                        depth.push_back(depth[i] + 1);
                    }
                    f.Next[i].push_back(it->second);
                    ++f.Moves;
                }
    }
    for (int d : depth) {
        if (f.Layers.size() <= size_t(d)) f.Layers.resize(size_t(d) + 1);
        ++f.Layers[size_t(d)];
    }
    f.Back.assign(f.Positions.size(), -1);
    f.Back[0] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < f.Positions.size(); ++i)
            for (int j : f.Next[i])
                if (f.Back[j] >= 0 && (f.Back[i] < 0 || f.Back[j] + 1 < f.Back[i])) {
                    f.Back[i] = f.Back[j] + 1;
                    changed = true;
                }
    }
    return f;
}

} // namespace quindelo::test
