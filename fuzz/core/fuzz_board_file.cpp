// SPDX-License-Identifier: MIT
// Board files of any content and length: read, convert, normalise, check, write back.
#include "fuzz_common.h"
#include "model/check.h"
#include "model/elements.h"

#include <cstring>
#include <memory>

using namespace quindelo;

namespace {

bool Same(const TBoardRecord& a, const TBoardRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The file path of the same input: the reader, the converter and the writer agree with memory.
void ThroughFiles(std::span<const uint8_t> bytes, const TBoardRecord& converted, ConvertResult result,
                  const TBoardRecord& normalised) {
    auto back = std::make_unique<TBoardRecord>();
    fuzz::Scratch scratch;
    const fs::path p = scratch.File("board.BRD", bytes.data(), bytes.size());
    std::string message;
    if (ConvertBoardFile(p, message, scratch.Path("converted.BRD")) != result) __builtin_trap();
    if (result != ConvertResult::WrongSize) {
        ReadBoardFile(scratch.Path("converted.BRD"), *back);
        if (!Same(*back, converted)) __builtin_trap();
    }
    WriteBoardFile(p, normalised);
    ReadBoardFile(p, *back);
    if (!Same(*back, normalised)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto board = std::make_unique<TBoardRecord>();
    static auto converted = std::make_unique<TBoardRecord>();
    static auto back = std::make_unique<TBoardRecord>();
    static fuzz::FileBudget files;
    const std::span<const uint8_t> bytes(data, size);

    bool read = false;
    std::memset(board.get(), 0xA5, sizeof *board);
    try {
        BoardFromBytes(bytes, *board, "board.BRD");
        read = true;
    } catch (const FileError&) {
        // A refused record is left as it was; then fill it from the bytes to exercise it all the same.
        if (board->Width != 0xA5 || board->Filler[1] != 0xA5) __builtin_trap();
        std::memset(board.get(), 0, sizeof *board);
        std::memcpy(board.get(), data, size < sizeof *board ? size : sizeof *board);
    }

    std::string message;
    std::memset(converted.get(), 0, sizeof *converted);
    const ConvertResult result = ConvertBoardBytes(bytes, *converted, message, "board.BRD");
    switch (result) {
    case ConvertResult::AlreadyCurrent:
        if (!read || !Same(*converted, *board)) __builtin_trap();
        break;
    case ConvertResult::Converted:
        if (size != kOldBoardRecordSize) __builtin_trap();
        (void)CheckBoard(*converted);
        break;
    default:
        if (read || size == kOldBoardRecordSize || message.empty() || converted->Width != 0) __builtin_trap();
        break;
    }

    (void)CheckBoard(*board);
    NormaliseBoard(*board);
    (void)CheckBoard(*board);
    (void)Cp1252ToUtf8(board->BoardName.Raw());

    // Written and read back, a record comes back byte for byte.
    const std::span<const uint8_t> written = RecordBytes(*board);
    BoardFromBytes(written, *back, "board.BRD");
    if (!Same(*back, *board)) __builtin_trap();

    if (result != ConvertResult::WrongSize && files.Take()) ThroughFiles(bytes, *converted, result, *board);
    return 0;
}
