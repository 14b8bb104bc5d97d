// SPDX-License-Identifier: MIT
// What the dialogs ask of the main window. The main window implements it; a test may too.
#pragma once

#include "EditorState.h"
#include "platform/Prompts.h"
#include "render/BoardRenderer.h"
#include "render/GraphicsPool.h"

#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace quindelo {

class IEditorHost {
  public:
    // The board being edited: its changes draw the board, the caption and "Modified".
    virtual TBoardDocument& Document() = 0;
    // The configuration file's settings, in effect for the whole window.
    virtual TEditorConfig& Config() = 0;
    virtual const TAppFolder& Folders() = 0;
    virtual TPenChoice& Pen() = 0;
    virtual IPrompts& Prompts() = 0;
    // The main window: owner of the dialogs and the anchor of their placement.
    virtual QWidget* MainWindow() = 0;
    // Draws the board as it stands (full or partial) with the caption and "Modified", for what
    // is no change of the board: a hover, a cancelled placement, other graphics.
    virtual void DrawBoard(bool full) = 0;
    // The Save command (Save As when the board has no name). True only when the board was
    // written; false when the author left Save As or the write failed (already reported).
    virtual bool Save() = 0;
    virtual void ShowPenImage() = 0;
    virtual const TGraphicsPool& Pool() const = 0;
    // Shows a dialog modally; tests replace this to drive the dialog through its handlers.
    virtual int ShowModal(QDialog& dialog) = 0;
    // Status bar panels: 0 the pointer position, 1 "Modified", 2 the hint.
    virtual QString StatusText(int panel) const = 0;
    virtual void SetStatusText(int panel, const QString& text) = 0;
    // The File, Edit, Tools and Configuration menus and the six tool buttons.
    virtual void SetEditingEnabled(bool on) = 0;
    // The board's surface and its renderer (snapshots, previews).
    virtual TBoardRenderer& Renderer() = 0;
    // Loads the two graphics sets of the Graphics folder. On failure the error is reported, the
    // graphics in effect stay, and the result is false.
    virtual bool LoadGraphics(const std::string& boardGraphics, const std::string& tileGraphics) = 0;
    // Draws the 57 pen pictures again from the graphics in effect.
    virtual void RebuildPickerImages() = 0;
    // Asynchronous playback that returns at once; silent without a sound device or file.
    virtual void PlaySound(const fs::path& wav) = 0;
    // The board's own pattern: during a test, the one the test began with.
    virtual const TPattern& BoardPattern() { return Document().Board().Pattern; }

  protected:
    ~IEditorHost() = default;
};

} // namespace quindelo
