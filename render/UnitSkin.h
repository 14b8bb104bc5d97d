// SPDX-License-Identifier: MIT
// The Graphics dialog: picks the board graphics set and the tile set from the pictures of the
// Graphics folder, with an optional preview on the board and a way back to what was in effect.
#pragma once

#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

#include <QStringList>

#include <filesystem>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quindelo {

enum class TGraphicsKind { BoardGraphics, TileSet };

// The graphics sets of `graphicsFolder` that can be chosen as the given kind, as the Graphics and
// Board Info dialogs list them: the *.JPG files, then the *.BMP files, each without its last
// four characters, unsorted. Left out: names beginning with "."; file names 51 characters long
// or longer; names whose first two characters, upper-cased, are "BK" or the other kind's prefix
// ("TS" for board graphics, "GB" for tile sets); and names that a Windows-1252 setting cannot
// hold, since the configuration and the board store them so. A set held as both a JPEG and a
// BMP is listed twice.
QStringList GraphicsSetNames(const std::filesystem::path& graphicsFolder, TGraphicsKind kind);

class TFormSkin : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormSkin(IEditorHost& host);

    QLabel* Label2;
    QComboBox* ComboGB;
    QLabel* Label1;
    QComboBox* ComboTS;
    QCheckBox* CheckBoxPreview;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The two names in effect when the dialog was last activated (UTF-8).
    std::string SavedBoardGraphics, SavedTileGraphics;

    // Remembers the names in effect, lists the sets and selects the ones in effect. On the
    // built-in graphics each list begins with "(built-in)", selected: choosing a set of the
    // folder in either list then loads it (the other list's "(built-in)" standing for the name
    // in the configuration), until a set is loaded and the entries go.
    void Activate() override;
    // A choice in either list or a click on the check box: with Preview checked, applies the
    // chosen names at once unless they are in effect already.
    void ComboGBClick();
    void ComboTSClick();
    void CheckBoxPreviewClick();
    // Applies the chosen names unless they are in effect, then closes; when they cannot be
    // loaded the dialog stays open.
    void ButtonOKClick();
    // Brings back the names saved at activation if a preview changed them, then closes. A set
    // previewed over the built-in graphics stays: they cannot be brought back by name.
    void ButtonCancelClick();

    // Stores the two names (UTF-8) in EditorConfig, each cut to 50 characters, loads them and
    // draws everything again: picker pictures, board, pen picture. When they cannot be loaded
    // the host has reported why and kept the graphics in effect; the configuration then names
    // those again, the lists select them, and the result is false.
    bool ApplyGraphicsChoice(const std::string& boardGraphics, const std::string& tileGraphics);

    // The title bar's close button cancels too.
    void reject() override;

  protected:
    void EnterPressed() override { ButtonOKClick(); }
    void EscapePressed() override { ButtonCancelClick(); }

  private:
    bool BuiltInInEffect() const;
    // Whether the lists show what is in effect, so that there is nothing to load.
    bool ChoiceInEffect() const;
    std::string BoardInEffect() const;
    std::string TilesInEffect() const;
    // A list without a selection (the set in effect has no file in the folder) or on
    // "(built-in)" keeps the configured name.
    std::string ChosenBoard() const;
    std::string ChosenTiles() const;
    void SelectNamesInEffect();
    void Preview();

    IEditorHost& host_;
    bool savedBuiltIn_ = false;
};

} // namespace quindelo
