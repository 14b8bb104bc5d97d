// SPDX-License-Identifier: MIT
// The steps of the editor's start-up that need no window, and its closing question: the
// application folder, the configuration, the graphics with their fallbacks, the cursors, the
// conversion of old board files, and saving the board and the settings when the editor closes.
#pragma once

#include "EditorHost.h"
#include "EditorState.h"
#include "platform/Prompts.h"
#include "render/BoardRenderer.h"

#include <QCursor>

#include <filesystem>
#include <map>
#include <optional>

namespace quindelo {

struct TStartOptions {
    // Replaces the AppFolder setting for this run.
    std::optional<std::filesystem::path> AppFolder;
};

// The command line, else the AppFolder setting, else the per-user folder (seeded on first use).
// A folder named on the command line that is new or empty is seeded as the per-user folder is;
// one that holds anything is left as it is.
std::filesystem::path ResolveAppFolder(const TStartOptions& options, IPrompts& prompts);
// The configuration file, or the settings of a first run when it is missing or unreadable; names
// of graphics sets that are not in the Graphics folder fall back to the default sets.
void ReadStartConfig(TEditorState& state, IPrompts& prompts);
// The configured sets, else the default sets, else the graphics built into the program.
void LoadStartGraphics(TEditorState& state, TBoardRenderer& renderer, IPrompts& prompts);
// The five cursors by their screen-cursor numbers (16..20).
std::map<int, QCursor> LoadCursors();
// Converts old-format board files in Boards, so that any board there opens, the one named on
// the command line too.
ConvertReport ConvertStartBoards(const TEditorState& state);
// Once the window is up, from ConvertStartBoards' report: files it could not convert and damaged
// files, the latter only the first time each is seen as it is.
void ReportStartBoards(const TEditorState& state, const ConvertReport& report, IPrompts& prompts);

// The close query: the save question for a modified board, then the settings are written. False
// when the author cancelled or the board did not reach its file.
bool ConfirmClose(IEditorHost& host);

} // namespace quindelo
