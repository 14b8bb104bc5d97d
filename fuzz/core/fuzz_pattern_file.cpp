// SPDX-License-Identifier: MIT
// Pattern files of any content and length: read, load into a board, normalise, check, write back.
#include "fuzz_common.h"
#include "model/check.h"
#include "model/elements.h"

#include <cstring>
#include <memory>

using namespace quindelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto board = std::make_unique<TBoardRecord>();
    TPattern pattern{};
    fuzz::Scratch scratch;
    const fs::path p = scratch.File("pattern.PAT", data, size);
    bool read = false;
    try {
        ReadPatternFile(p, pattern);
        read = true;
    } catch (const FileError&) {
        std::memcpy(&pattern, data, size < sizeof pattern ? size : sizeof pattern);
    }
    // A loaded pattern is not compared with the board: anything may lie anywhere until normalised.
    std::memset(board.get(), 0, sizeof *board);
    NewBoard(*board);
    board->Width = 20;
    board->Height = 15;
    board->Pattern = pattern;
    (void)CheckBoard(*board);
    (void)LinkCount(*board);
    (void)IsLinkEndInRange(board->Pattern, pattern.Links[0].X1, pattern.Links[0].Y1);
    NormaliseBoard(*board);
    (void)CheckBoard(*board);
    if (read) {
        WritePatternFile(p, pattern);
        TPattern back{};
        ReadPatternFile(p, back);
        if (std::memcmp(&pattern, &back, sizeof back) != 0) __builtin_trap();
    }
    return 0;
}
