// SPDX-License-Identifier: MIT
// A whole main window for a test: a scratch application folder (or a given one), the boxes
// answered from a script, the dialogs created, and optionally a board drawn as text on screen.
#pragma once

#include "editor_test_support.h"

#include "editor/UnitMain.h"
#include "tests/core/board_picture.h"

#include <memory>
#include <optional>
#include <string_view>

namespace quindelo::test {

struct TEditorWindow {
    TScratchAppFolder app;
    TScriptedPrompts prompts;
    std::unique_ptr<TEditorState> state = std::make_unique<TEditorState>();
    std::unique_ptr<TFormMain> main;

    explicit TEditorWindow(std::string_view picture = {}, std::optional<fs::path> appFolder = {}) {
        TStartOptions options;
        options.AppFolder = appFolder ? *appFolder : app.Path();
        main = std::make_unique<TFormMain>(*state, options, &prompts);
        main->CreateDialogs();
        if (!picture.empty()) {
            test::SetUpBoard(state->Document) = *BoardFromPicture(picture);
            main->DrawBoard(true);
        }
    }
};

} // namespace quindelo::test
