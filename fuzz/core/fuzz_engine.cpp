// SPDX-License-Identifier: MIT
// The slide engine on hostile boards: any record bytes, any moves. The first 16296 bytes are the
// record (missing bytes are 0); the rest are moves, three bytes each (x, y, direction), taken as
// they come, off the grid included. Moves must never read or write outside the record, and a
// refused move must leave the record as it was.
#include "engine/Scramble.h"
#include "engine/UnitEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void CheckReport(const quindelo::TMoveReport& r) {
    if (r.Overflow &&
        quindelo::OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir).rfind("Overflow error : ", 0) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quindelo;
    static auto board = std::make_unique<TBoardRecord>();
    static auto before = std::make_unique<TBoardRecord>();
    static auto engine = std::make_unique<TEngine>();

    const size_t record = size < sizeof(TBoardRecord) ? size : sizeof(TBoardRecord);
    std::memset(board.get(), 0, sizeof *board);
    std::memcpy(board.get(), data, record);
    const uint8_t* moves = data + record;
    size_t left = size - record;

    // Boards with no moves given still get one try of every cell through CanScramble.
    if (left < 3) {
        std::memcpy(before.get(), board.get(), sizeof *board);
        CanScramble(*engine, *board, CheckReport);
        if (std::memcmp(before.get(), board.get(), sizeof *board) != 0) std::abort();
        return 0;
    }
    for (int n = 0; left >= 3 && n < 64; ++n, moves += 3, left -= 3) {
        std::memcpy(before.get(), board.get(), sizeof *board);
        // Signed bytes reach a little past both edges of the grid.
        const int x = int8_t(moves[0]), y = int8_t(moves[1]), d = moves[2];
        const bool moved = engine->MoveTile(*board, x, y, d & 7);
        CheckReport(engine->Report);
        if (!moved) {
            if (std::memcmp(before.get(), board.get(), sizeof *board) != 0) std::abort();
        } else if (std::memcmp(&before->Cells, &board->Cells, sizeof board->Cells) != 0) {
            std::abort(); // the engine never changes the cells
        }
    }
    return 0;
}
