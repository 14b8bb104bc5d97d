// SPDX-License-Identifier: MIT
// The Insert Text dialog: the author writes one line of text and hands it to the text pen, or
// erases all text. It stays open beside a main window that cannot be used meanwhile.
#pragma once

#include "EditorHost.h"
#include "SmallDialog.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quindelo {

class TFormText : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormText(IEditorHost& host);

    QLabel* LabelText;
    QLineEdit* EditText;
    QPushButton* ButtonClear;
    QPushButton* ButtonInsert;
    QPushButton* ButtonClose;

    // Disables the whole main window and shows the dialog without waiting for it.
    void ShowDialog();

    // On every show: Insert only with a text to insert; the focus goes to the edit box.
    void Activate() override;
    void EditTextChange();
    // Hands the text to the text pen: the main window is usable again, its editing commands
    // are not, and the dialog goes away until the text is placed or the pen is left.
    void ButtonInsertClick();
    // The text the last Insert handed to the text pen: Windows-1252 bytes, stored in the text
    // layer as they are.
    const std::string& TextToInsert() const { return textToInsert_; }
    // Ends text insertion: the pen, the hint and the editing commands from before come back.
    void ButtonCloseClick();
    // Erases the whole text layer as one undo step; the dialog stays.
    void ButtonClearClick();

    // "Disabling the main window" disables what it holds (menu bar, tool column, board, status
    // bar) and not the window itself, which in Qt would disable its dialogs, this one included.
    // Enabling brings back exactly what disabling took, so that parts disabled on purpose stay so.
    static void SetMainWindowEnabled(QWidget* mainWindow, bool on);

    // The window's close box ends text insertion like "Close".
    void reject() override { ButtonCloseClick(); }

  protected:
    // Enter presses the focused button, or Insert from the edit box when there is a text.
    void EnterPressed() override;
    void EscapePressed() override { ButtonCloseClick(); }

  private:
    IEditorHost& host_;
    std::string textToInsert_;
};

} // namespace quindelo
