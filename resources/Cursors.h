// SPDX-License-Identifier: MIT
// The editor's five cursors: resource name, screen-cursor number, picture in resources.qrc and
// hot spot (pixel of the 32 x 32 picture that points).
#pragma once

namespace quindelo {

struct TCursorResource {
    const char* Name;
    int Number;
    const char* Path;
    int HotX, HotY;
};

inline constexpr TCursorResource kCursorResources[5] = {
    {"CursorFlat", 16, ":/cursors/CursorFlat.png", 16, 16},           // open hand, palm centre
    {"CursorGrab", 17, ":/cursors/CursorGrab.png", 16, 16},           // closed hand, palm centre
    {"CursorLeftRight", 18, ":/cursors/CursorLeftRight.png", 16, 16}, // double arrow, middle
    {"CursorUpDown", 19, ":/cursors/CursorUpDown.png", 16, 16},       // double arrow, middle
    {"CursorArrow", 20, ":/cursors/CursorArrow.png", 1, 1},           // arrow, its tip
};

} // namespace quindelo
