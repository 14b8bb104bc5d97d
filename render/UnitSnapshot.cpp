// SPDX-License-Identifier: MIT
#include "UnitSnapshot.h"

#include "Snapshot.h"

namespace quindelo {

// The snapshot routine only ever sees the renderer through this callback, so the flag and the
// repaint stay in step; passing false to DrawBoard gives the host's partial redraw.
void TakeSnapshot(IEditorHost& host) {
    TBoardRenderer& renderer = host.Renderer();
    try {
        const fs::path file = TakeSnapshot(renderer, host.Document().Board(), host.Folders().AppFolder,
                                           host.Document().FileName(), [&](bool testModeActive) {
                                               renderer.Flags.TestModeActive = testModeActive;
                                               host.DrawBoard(false);
                                           });
        // Stays until the next hint replaces it.
        host.SetStatusText(2, "Snapshot saved: Snapshots/" + QString::fromStdString(PathToUtf8(file.filename())));
    } catch (const FileError& e) {
        // Only FileError is caught, so the status panel keeps its old text when saving fails.
        host.Prompts().Error(QString::fromStdString(e.what()));
    }
}

} // namespace quindelo
