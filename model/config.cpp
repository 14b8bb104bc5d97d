// SPDX-License-Identifier: MIT
#include "config.h"

namespace quindelo {

TEditorConfig DefaultConfig() {
    TEditorConfig c;
    // Zeroing the whole record first makes every byte not set below, such as unused string bytes,
    // 0 in the written file.
    std::memset(&c, 0, sizeof c);
    c.BoardGraphics.SetRaw("GB - Editor");
    c.TileGraphics.SetRaw("TS - Editor");
    c.UseMouseWheel = 0;
    c.HighlightUsed = 1;
    c.ShowInvalidations = 1;
    c.ScrambleBeforeTest = 1;
    c.MoveSound.SetRaw("DefMove");
    return c;
}

} // namespace quindelo
