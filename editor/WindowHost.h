// SPDX-License-Identifier: MIT
// What the main window's rooms (the pens, test play) ask of the window beyond what the dialogs
// need: the move marks, single cells on the screen, the pointer.
#pragma once

#include "EditorHost.h"

class QAction;
class QString;

namespace quindelo {

class TMoveMarks;

class IWindowHost : public IEditorHost {
  public:
    // What moves show: jump and turn marks, their highlight timer, refused-move marks.
    virtual TMoveMarks& Marks() = 0;
    // Repaints one board cell of the surface on the screen.
    virtual void ShowCell(int x, int y) = 0;
    // The text dialog again, after a placement or Esc.
    virtual void ShowTextDialog() = 0;
    // What the text dialog handed to the text pen.
    virtual const std::string& TextToInsert() const = 0;
    // Draws `board` in full in place of the document's board, which stays as it is (the text
    // preview); the next drawing of the document's board replaces it.
    virtual void DrawPreview(const TBoardRecord& board) = 0;
    // The application-wide pointer: a cursor by number (16..20), the hourglass (-1) or the
    // default (0).
    virtual void SetScreenCursor(int number) = 0;
    virtual void ClearPenImage() = 0;
    virtual QAction* Menu(const QString& name) const = 0;

  protected:
    ~IWindowHost() = default;
};

} // namespace quindelo
