// SPDX-License-Identifier: MIT
#include "ConfigStore.h"

#include "model/files.h"

#include <QString>

#include <cstring>

namespace quindelo {

void TConfigStore::WriteIfChanged(const TEditorState& state, IPrompts& prompts) {
    // The record is packed: comparing its bytes compares every field and nothing else.
    if (std::memcmp(&written_, &state.EditorConfig, sizeof written_) == 0) return;
    try {
        WriteConfigFile(state.ConfigPath(), state.EditorConfig);
        written_ = state.EditorConfig;
    } catch (const FileError& e) {
        if (reported_) return;
        reported_ = true;
        prompts.Error(QString::fromStdString(
            std::string(e.what()) +
            "\nThe settings are kept for this run and written again at the next change."));
    }
}

} // namespace quindelo
