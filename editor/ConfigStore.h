// SPDX-License-Identifier: MIT
// Writes the configuration file as soon as a setting changes, so that a crash loses nothing the
// author chose; closing still writes it as always.
#pragma once

#include "EditorState.h"
#include "platform/Prompts.h"

namespace quindelo {

class TConfigStore {
  public:
    // The settings the file is taken to hold: those in effect once the editor has started.
    void Remember(const TEditorConfig& config) { written_ = config; }
    // Writes the configuration (atomically) when it differs from what was last remembered or
    // written. A failure is reported once per run and tried again at the next change.
    void WriteIfChanged(const TEditorState& state, IPrompts& prompts);

  private:
    TEditorConfig written_{};
    bool reported_ = false;
};

} // namespace quindelo
