// SPDX-License-Identifier: MIT
// The Board Info dialog: the board's name, its author and the recommended tile set.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quindelo {

class TFormInfo : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormInfo(IEditorHost& host);

    QLabel* LabelName;
    QLabel* LabelAuthor;
    QLabel* LabelSkin;
    QLineEdit* EditName;
    QLineEdit* EditAuthor;
    QComboBox* ComboSkin;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Shows the three fields and lists the tile-set pictures of the Graphics folder.
    void Activate() override;
    // The boxes refuse, as they are typed, characters beyond a field's capacity and characters
    // Windows-1252 cannot hold, saying why in status bar panel 2; the next accepted edit brings
    // back the hint that was there.
    // Cuts the texts to their capacities, stores them, marks the board modified, closes.
    void ButtonOKClick();
    void ButtonCancelClick();

  protected:
    void EnterPressed() override;
    void EscapePressed() override;

  private:
    void ShowRefusal(const QString& why);
    void ClearRefusal();

    IEditorHost& host_;
    bool refusalShown_ = false;
    QString hint_;
};

} // namespace quindelo
