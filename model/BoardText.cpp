// SPDX-License-Identifier: MIT
#include "BoardText.h"

namespace quindelo {

std::string BoardToText(const TBoardRecord&) { return {}; }
std::string AreaToText(const TAreaContent&) { return {}; }
std::string TTextError::What() const {
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Message;
}
bool ReadBoardText(std::string_view, TTextContent&, TTextError& error) {
    error = {1, 1, "not built"};
    return false;
}

} // namespace quindelo
