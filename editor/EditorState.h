// SPDX-License-Identifier: MIT
// Everything the editor keeps for the whole run, in one object that the program entry creates
// and every window reaches by reference: a test builds a fresh one for each editor it starts.
#pragma once

#include "engine/UnitEngine.h"
#include "model/config.h"
#include "model/document.h"
#include "model/files.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quindelo {

// Pens besides the tile codes 1..50.
enum : uint8_t {
    PenEmptySpace = 51,
    PenBoardBlock = 52,
    PenLink = 53,
    PenReserved = 54,
    PenJump = 55,
    PenTurn = 56,
    PenText = 57,
    PenArea = 58, // Select Area; no picture of its own in the tile picker
};
inline constexpr int kPenCount = 57; // the pens with a picture in the tile picker

// The application folder and what the editor keeps in it.
struct TAppFolder {
    fs::path AppFolder; // without a trailing separator

    fs::path BoardsFolder() const { return AppFolder / "Boards"; }
    fs::path PatternsFolder() const { return AppFolder / "Patterns"; }
    fs::path GraphicsFolder() const { return AppFolder / "Graphics"; }
    fs::path SoundsFolder() const { return AppFolder / "Sounds"; }
    fs::path SystemFolder() const { return AppFolder / "System"; }
    fs::path ConfigPath() const { return SystemFolder() / "Board Editor.CFG"; }
    fs::path BoardPath(const std::string& name) const { return BoardsFolder() / PathFromUtf8(name + ".BRD"); }
    fs::path PatternPath(const std::string& name) const {
        return PatternsFolder() / PathFromUtf8(name + ".PAT");
    }
};

// The pen in use, and the pen and hint that the tile picker and the text pen come back to.
struct TPenChoice {
    uint8_t CurrentPen = 1;
    uint8_t SavedPen = 1;
    std::string SavedStatusText; // UTF-8
};

struct TEditorState : TAppFolder, TPenChoice {
    TBoardDocument Document;
    TEditorConfig EditorConfig{};
};

} // namespace quindelo
