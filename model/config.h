// SPDX-License-Identifier: MIT
// The editor's settings record, byte for byte the content of the configuration file.
#pragma once

#include "board.h"

namespace quindelo {

#pragma pack(push, 1)
struct TEditorConfig {
    TCountedString<50> BoardGraphics; // board graphics file in Graphics, without extension
    TCountedString<50> TileGraphics;  // tile set file in Graphics, without extension
    uint8_t UseMouseWheel;            // flags: 0 is false, anything else true
    uint8_t HighlightUsed;
    uint8_t ShowInvalidations;
    uint8_t ScrambleBeforeTest;
    TCountedString<50> MoveSound; // sound in Sounds, without ".WAV"; empty = silent
};
#pragma pack(pop)

static_assert(sizeof(TEditorConfig) == 157);
static_assert(offsetof(TEditorConfig, TileGraphics) == 51);
static_assert(offsetof(TEditorConfig, UseMouseWheel) == 102);
static_assert(offsetof(TEditorConfig, HighlightUsed) == 103);
static_assert(offsetof(TEditorConfig, ShowInvalidations) == 104);
static_assert(offsetof(TEditorConfig, ScrambleBeforeTest) == 105);
static_assert(offsetof(TEditorConfig, MoveSound) == 106);

inline constexpr size_t kConfigRecordSize = sizeof(TEditorConfig);

// The settings of a first run: "GB - Editor", "TS - Editor", wheel off, highlight, invalidation
// marks and scramble-before-test on, move sound "DefMove". Bytes no field names stay 0.
TEditorConfig DefaultConfig();

} // namespace quindelo
