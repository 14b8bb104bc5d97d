// SPDX-License-Identifier: MIT
#include "UnitSkin.h"

#include "model/FileList.h"
#include "model/board.h"
#include "model/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quindelo {

namespace {

// Names whose Windows-1252 form is longer than 50 bytes are left out of the lists.
constexpr size_t kLongestFileName = 50;
// Marks the list entry that stands for the built-in graphics (a file could bear its name).
constexpr int kBuiltInRole = Qt::UserRole + 1;

// Skips the "(built-in)" entry so a file bearing that name can still be matched. With no match the
// list has no selection, which ChosenBoard and ChosenTiles read as the configured name.
void SelectName(QComboBox& combo, const std::string& name) {
    // The first equal item, exactly as written.
    const QString wanted = QString::fromStdString(name);
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == wanted && !combo.itemData(i, kBuiltInRole).toBool()) {
            combo.setCurrentIndex(i);
            return;
        }
    combo.setCurrentIndex(-1);
}

// Put at index 0, which SelectNamesInEffect and UnlistBuiltIn rely on.
void ListBuiltIn(QComboBox& combo) {
    combo.insertItem(0, "(built-in)");
    combo.setItemData(0, true, kBuiltInRole);
}

void UnlistBuiltIn(QComboBox& combo) {
    // Tests the role, not the text, so a second call, or a call after the entry is gone, removes
    // nothing.
    if (combo.count() > 0 && combo.itemData(0, kBuiltInRole).toBool()) combo.removeItem(0);
}

bool BuiltInChosen(const QComboBox& combo) {
    // False when nothing is selected (index -1).
    return combo.currentIndex() >= 0 && combo.itemData(combo.currentIndex(), kBuiltInRole).toBool();
}

} // namespace

QStringList GraphicsSetNames(const fs::path& graphicsFolder, TGraphicsKind kind) {
    const QString otherPrefix = kind == TGraphicsKind::BoardGraphics ? "TS" : "GB";
    QStringList names;
    for (const char* wildcard : {"*.JPG", "*.BMP"})
        for (const FolderEntry& e : ListFolder(graphicsFolder, wildcard)) {
            if (e.name.empty() || e.name[0] == '.') continue;
            const std::string stored = Utf8ToCp1252(e.name);
            // The round trip through Windows-1252 changes any name holding a character that
            // encoding lacks, so such a name fails the comparison and is skipped.
            if (stored.size() > kLongestFileName || Cp1252ToUtf8(stored) != e.name) continue;
            const QString prefix = QString::fromStdString(e.name).left(2).toUpper();
            // For board graphics a file "ts wood.bmp" has the prefix "TS" and is skipped; a "BK"
            // prefix is skipped for both kinds.
            if (prefix == otherPrefix || prefix == "BK") continue;
            names << QString::fromStdString(ListName(e.name));
        }
    return names;
}

TFormSkin::TFormSkin(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Graphics"), host_(host) {
    Label2 = new QLabel("Board", this);
    ComboGB = new QComboBox(this);
    Label1 = new QLabel("Tile Set", this);
    ComboTS = new QComboBox(this);
    CheckBoxPreview = new QCheckBox("Preview", this);
    ButtonOK = new QPushButton("&OK", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    for (QComboBox* combo : {ComboGB, ComboTS}) {
        combo->setEditable(false);
        combo->setMaxVisibleItems(16);
    }
    Label2->setBuddy(ComboGB);
    Label1->setBuddy(ComboTS);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBoxPreview);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(Label2);
    layout->addWidget(ComboGB);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(ComboTS);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // At least 234 x 168, larger when the layout needs more.
    setFixedSize(qMax(234, sizeHint().width()), qMax(168, sizeHint().height()));

    // activated fires only on a choice the user makes, so the setCurrentIndex calls in
    // SelectNamesInEffect never start a preview.
    connect(ComboGB, &QComboBox::activated, this, [this] { ComboGBClick(); });
    connect(ComboTS, &QComboBox::activated, this, [this] { ComboTSClick(); });
    connect(CheckBoxPreview, &QCheckBox::clicked, this, [this] { CheckBoxPreviewClick(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    WatchKeys();
}

std::string TFormSkin::BoardInEffect() const {
    return Cp1252ToUtf8(host_.Config().BoardGraphics.Raw());
}

std::string TFormSkin::TilesInEffect() const {
    return Cp1252ToUtf8(host_.Config().TileGraphics.Raw());
}

bool TFormSkin::BuiltInInEffect() const {
    return host_.Renderer().Pool().BuiltIn;
}

std::string TFormSkin::ChosenBoard() const {
    // Index -1 means no file of the folder bears the configured name; returning that name keeps
    // ChoiceInEffect true for an untouched list.
    return ComboGB->currentIndex() < 0 || BuiltInChosen(*ComboGB) ? BoardInEffect()
                                                                   : ComboGB->currentText().toStdString();
}

std::string TFormSkin::ChosenTiles() const {
    return ComboTS->currentIndex() < 0 || BuiltInChosen(*ComboTS) ? TilesInEffect()
                                                                   : ComboTS->currentText().toStdString();
}

bool TFormSkin::ChoiceInEffect() const {
    // On the built-in graphics the configuration names sets that failed to load: any set
    // chosen from the folder has to be loaded, even under the same name.
    if (BuiltInInEffect()) return BuiltInChosen(*ComboGB) && BuiltInChosen(*ComboTS);
    return ChosenBoard() == BoardInEffect() && ChosenTiles() == TilesInEffect();
}

void TFormSkin::SelectNamesInEffect() {
    if (BuiltInInEffect()) {
        ComboGB->setCurrentIndex(0);
        ComboTS->setCurrentIndex(0);
        return;
    }
    SelectName(*ComboGB, BoardInEffect());
    SelectName(*ComboTS, TilesInEffect());
}

void TFormSkin::Activate() {
    // Saved before the lists are filled, so that Cancel can bring back exactly these names.
    SavedBoardGraphics = BoardInEffect();
    SavedTileGraphics = TilesInEffect();
    savedBuiltIn_ = BuiltInInEffect();
    const fs::path folder = host_.Folders().GraphicsFolder();
    FillSortedList(*ComboGB, GraphicsSetNames(folder, TGraphicsKind::BoardGraphics));
    FillSortedList(*ComboTS, GraphicsSetNames(folder, TGraphicsKind::TileSet));
    // Added after filling so that each entry sits at index 0.
    if (BuiltInInEffect()) {
        ListBuiltIn(*ComboGB);
        ListBuiltIn(*ComboTS);
    }
    SelectNamesInEffect();
    ComboGB->setFocus();
}

bool TFormSkin::ApplyGraphicsChoice(const std::string& boardGraphics, const std::string& tileGraphics) {
    TEditorConfig& config = host_.Config();
    // The raw Windows-1252 values are kept so that a failed load restores the configuration byte
    // for byte.
    const std::string oldBoard = config.BoardGraphics.Raw(), oldTiles = config.TileGraphics.Raw();
    config.BoardGraphics.SetRaw(Utf8ToCp1252(boardGraphics));
    config.TileGraphics.SetRaw(Utf8ToCp1252(tileGraphics));
    // The names are read back from the configuration, so the host loads them in the form the
    // configuration stores.
    if (!host_.LoadGraphics(BoardInEffect(), TilesInEffect())) {
        // The configuration never names a set that is not the one shown.
        config.BoardGraphics.SetRaw(oldBoard);
        config.TileGraphics.SetRaw(oldTiles);
        // After a failed load the lists go back to the sets still in effect.
        SelectNamesInEffect();
        return false;
    }
    // Once a set of the folder is loaded, there is no way back to the built-in graphics.
    UnlistBuiltIn(*ComboGB);
    UnlistBuiltIn(*ComboTS);
    // Redraws only after a successful load, in this order: picker pictures, board, pen picture.
    host_.RebuildPickerImages();
    host_.DrawBoard(true);
    host_.ShowPenImage();
    return true;
}

void TFormSkin::Preview() {
    if (!CheckBoxPreview->isChecked()) return;
    // Skipped when the lists show what is already loaded, so ticking the box or choosing the same
    // set again does not reload.
    if (ChoiceInEffect()) return;
    ApplyGraphicsChoice(ChosenBoard(), ChosenTiles());
}

void TFormSkin::ComboGBClick() {
    Preview();
}

void TFormSkin::ComboTSClick() {
    Preview();
}

void TFormSkin::CheckBoxPreviewClick() {
    Preview();
}

void TFormSkin::ButtonOKClick() {
    // A failed load returns before accept, so the dialog stays open with the lists reset to what
    // is in effect.
    if (!ChoiceInEffect())
        if (!ApplyGraphicsChoice(ChosenBoard(), ChosenTiles())) return;
    accept();
}

void TFormSkin::ButtonCancelClick() {
    reject();
}

void TFormSkin::reject() {
    // Should the sets in effect before no longer load, the previewed ones stay, and are named.
    // The built-in graphics cannot be brought back: their names are those of sets that failed.
    if (!savedBuiltIn_ && (BoardInEffect() != SavedBoardGraphics || TilesInEffect() != SavedTileGraphics))
        ApplyGraphicsChoice(SavedBoardGraphics, SavedTileGraphics);
    TSmallDialog::reject();
}

} // namespace quindelo
