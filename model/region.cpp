// SPDX-License-Identifier: MIT
#include "region.h"

namespace quindelo {

TArea InteriorArea(const TBoardRecord& b) { return {2, 2, b.Width - 2, b.Height - 2}; }
TArea AreaBetween(const TBoardRecord&, int, int, int, int) { return {}; }
TAreaContent CopyArea(const TBoardRecord&, const TArea&) { return {}; }
void ClearArea(TBoardRecord&, const TArea&) {}
void ClampAreaPosition(const TBoardRecord&, int, int, int&, int&) {}
std::string PasteArea(TBoardRecord&, const TAreaContent&, int, int) { return "not built"; }
std::string MoveArea(TBoardRecord&, TArea&, int, int) { return "not built"; }
TAreaContent TransformContent(const TAreaContent& c, TTransform) { return c; }
std::string TransformBoard(TBoardRecord&, TTransform) { return "not built"; }
std::string TransformArea(TBoardRecord&, TArea&, TTransform) { return "not built"; }
void TransformCell(TTransform, int, int, int x, int y, int& nx, int& ny) { nx = x; ny = y; }
uint8_t TransformSide(TTransform, uint8_t side) { return side; }
uint8_t TransformCorner(TTransform, uint8_t corner) { return corner; }

} // namespace quindelo
