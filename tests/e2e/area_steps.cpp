// SPDX-License-Identifier: MIT
// area_steps IN.BRD OUT.BRD STEP...: what the editor's area commands should make of a board, for
// the end-to-end script to compare the editor's saved files with. Steps, in order:
//   move=X,Y,W,H,DX,DY           the area moved by (DX, DY)
//   paste=SRC.BRD,X,Y,W,H,PX,PY  the area of SRC placed with its top-left cell at (PX, PY)
//   mirror-lr                    the whole board mirrored left to right
// The result is written as a save writes it (fresh ranking tables). Exit 1 on a refusal.
#include "model/files.h"
#include "model/region.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

using namespace quindelo;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: area_steps IN.BRD OUT.BRD STEP...\n");
        return 2;
    }
    try {
        auto board = std::make_unique<TBoardRecord>();
        ReadBoardFile(argv[1], *board);
        for (int i = 3; i < argc; ++i) {
            const std::string step = argv[i];
            std::string refusal;
            TArea a;
            int dx = 0, dy = 0;
            if (std::sscanf(step.c_str(), "move=%d,%d,%d,%d,%d,%d", &a.X, &a.Y, &a.W, &a.H, &dx, &dy) == 6) {
                refusal = MoveArea(*board, a, dx, dy);
            } else if (step.rfind("paste=", 0) == 0) {
                const size_t comma = step.find(',');
                const std::string file = step.substr(6, comma - 6);
                if (comma == std::string::npos || std::sscanf(step.c_str() + comma, ",%d,%d,%d,%d,%d,%d",
                                                              &a.X, &a.Y, &a.W, &a.H, &dx, &dy) != 6)
                    throw std::runtime_error("bad step " + step);
                auto other = std::make_unique<TBoardRecord>();
                ReadBoardFile(file, *other);
                refusal = PasteArea(*board, CopyArea(*other, a), dx, dy);
            } else if (step == "mirror-lr") {
                refusal = TransformBoard(*board, TTransform::MirrorLeftRight);
            } else {
                std::fprintf(stderr, "unknown step %s\n", step.c_str());
                return 2;
            }
            if (!refusal.empty()) {
                std::fprintf(stderr, "%s: %s\n", step.c_str(), refusal.c_str());
                return 1;
            }
        }
        ResetRankTables(*board);
        WriteBoardFile(argv[2], *board);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
