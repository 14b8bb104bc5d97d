// SPDX-License-Identifier: MIT
// The 57 small pictures of the pens: the tile picker shows 1..52, and the main window's pen
// image shows whichever belongs to the current pen.
#pragma once

#include "EditorState.h"
#include "render/GraphicsPool.h"

#include <QImage>

#include <array>

namespace quindelo {

inline constexpr int kPickerImageSize = 32;

// Index = pen value 1..57 (1..50 tiles, 51 empty space, 52 block, 53 link, 54 reserved,
// 55 jump, 56 turn, 57 text); index 0 is unused and null.
using TPickerImages = std::array<QImage, kPenCount + 1>;

// The picture of a single block standing alone: BlockImage with the outer border pieces 1..8,
// 48 x 48. Also the background of the jump, turn and text pictures.
QImage SingleBlockPicture(const TGraphicsPool& pool);

// Composes every picture at 48 x 48 from the pool and stretches it to 32 x 32. Members the
// pool lacks (an unloaded pool) are left out, so their pictures come out blank (transparent).
TPickerImages BuildPickerImages(const TGraphicsPool& pool);

} // namespace quindelo
