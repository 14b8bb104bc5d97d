// SPDX-License-Identifier: MIT
// Board and area texts of any content: what reads is written back and reads again to the same
// record; the same bytes taken as a board record write a text that reads back as that record
// normalised for text.
#include "model/BoardText.h"
#include "model/check.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

using namespace quindelo;

namespace {

bool Same(const TBoardRecord& a, const TBoardRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool Same(const TAreaContent& a, const TAreaContent& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Cells == b.Cells && a.Tiles == b.Tiles &&
           SameBytes(a.Links, b.Links) && SameBytes(a.Jumps, b.Jumps) && SameBytes(a.Turns, b.Turns) &&
           a.Text == b.Text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto first = std::make_unique<TTextContent>();
    static auto second = std::make_unique<TTextContent>();
    static auto record = std::make_unique<TBoardRecord>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TTextError error;

    if (ReadBoardText(text, *first, error)) {
        const std::string written = first->IsBoard ? BoardToText(first->Board) : AreaToText(first->Area);
        if (!ReadBoardText(written, *second, error) || second->IsBoard != first->IsBoard) __builtin_trap();
        if (first->IsBoard) {
            if (!Same(first->Board, second->Board) || !CheckBoard(first->Board).empty()) __builtin_trap();
            *record = first->Board;
            NormaliseBoardForText(*record);
            if (!Same(*record, first->Board)) __builtin_trap(); // what reads is normalised for text
        } else if (!Same(first->Area, second->Area)) {
            __builtin_trap();
        }
    } else if (error.Line < 1 || error.Column < 1 || error.Message.empty()) {
        __builtin_trap();
    }

    // The bytes as a board record, the rest zero.
    std::memset(record.get(), 0, sizeof *record);
    std::memcpy(record.get(), data, size < sizeof *record ? size : sizeof *record);
    const std::string written = BoardToText(*record);
    NormaliseBoardForText(*record);
    if (!ReadBoardText(written, *second, error) || !second->IsBoard || !Same(second->Board, *record))
        __builtin_trap();
    return 0;
}
