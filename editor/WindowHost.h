// SPDX-License-Identifier: MIT
// What the main window's rooms (the pens, test play) ask of the window beyond what the dialogs
// need: the move marks, single cells on the screen, the pointer.
#pragma once

#include "EditorHost.h"
#include "model/region.h"

class QAction;
class QImage;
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
    // The area pen's marks over the board, drawn on the screen only: a dashed frame round the
    // cells of `area` (none when it is empty), and `picture` at half opacity with its top-left
    // corner on cell (x, y) (none when it is null).
    virtual void ShowAreaFrame(const TArea& area) = 0;
    virtual void ShowFloating(const QImage& picture, int x, int y) = 0;

  protected:
    ~IWindowHost() = default;
};

} // namespace quindelo
