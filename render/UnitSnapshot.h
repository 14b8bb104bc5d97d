// SPDX-License-Identifier: MIT
// The Snapshot command as the main window runs it.
#pragma once

#include "editor/EditorHost.h"

namespace quindelo {

// Saves the half-size picture of the board without links as Snapshots/<board file name>.JPG
// ("New Board.JPG" for a board without a name). The playing field is repainted without links
// for the picture and then as before, both through the host's partial DrawBoard, and
// TestModeActive ends as it was. On success status panel 2 says "Snapshot saved:
// Snapshots/NAME.JPG"; a failure is reported through the host's prompts, and an old picture of
// the same name then stays whole.
void TakeSnapshot(IEditorHost& host);

} // namespace quindelo
