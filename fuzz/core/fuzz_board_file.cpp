// SPDX-License-Identifier: MIT
// Board files of any content and length: read, convert, normalise, check, write back.
#include "fuzz_common.h"
#include "model/check.h"
#include "model/elements.h"

#include <cstring>
#include <memory>

using namespace quindelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto board = std::make_unique<TBoardRecord>();
    static auto back = std::make_unique<TBoardRecord>();

    fuzz::Scratch scratch;
    const fs::path p = scratch.File("board.BRD", data, size);
    bool read = false;
    try {
        ReadBoardFile(p, *board);
        read = true;
    } catch (const FileError&) {
        // Any other length is refused; fill the record from the bytes to exercise it all the same.
        std::memset(board.get(), 0, sizeof *board);
        std::memcpy(board.get(), data, size < sizeof *board ? size : sizeof *board);
    }
    std::string message;
    try {
        if (ConvertBoardFile(p, message, scratch.Path("converted.BRD")) == ConvertResult::Converted)
            ReadBoardFile(scratch.Path("converted.BRD"), *back);
    } catch (const FileError&) {
    }
    (void)CheckBoard(*board);
    NormaliseBoard(*board);
    (void)CheckBoard(*board);
    (void)Cp1252ToUtf8(board->BoardName.Raw());
    if (read) {
        WriteBoardFile(p, *board);
        ReadBoardFile(p, *back);
        if (std::memcmp(board.get(), back.get(), sizeof *board) != 0) __builtin_trap();
    }
    return 0;
}
