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
    static fuzz::FileBudget files;
    TPattern pattern;
    std::memset(&pattern, 0xA5, sizeof pattern);
    bool read = false;
    try {
        PatternFromBytes({data, size}, pattern, "pattern.PAT");
        read = true;
    } catch (const FileError&) {
        if (pattern.Links[kMaxElements - 1].Y2 != 0xA5) __builtin_trap(); // refused: left as it was
        std::memset(&pattern, 0, sizeof pattern);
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

    TPattern back{};
    PatternFromBytes(RecordBytes(board->Pattern), back, "pattern.PAT");
    if (std::memcmp(&board->Pattern, &back, sizeof back) != 0) __builtin_trap();
    if (read && files.Take()) {
        fuzz::Scratch scratch;
        const fs::path p = scratch.File("pattern.PAT", data, size);
        ReadPatternFile(p, back);
        if (std::memcmp(&pattern, &back, sizeof back) != 0) __builtin_trap();
        WritePatternFile(p, board->Pattern);
        ReadPatternFile(p, back);
        if (std::memcmp(&board->Pattern, &back, sizeof back) != 0) __builtin_trap();
    }
    return 0;
}
