// SPDX-License-Identifier: MIT
#include "UnitText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace quindelo {

namespace {

// Marks each main-window part that SetMainWindowEnabled switched off. Turning back on enables only
// parts carrying this mark, so a part that was already disabled for another reason stays disabled.
constexpr const char* kDisabledForText = "quindeloDisabledForText";

// All three buttons sit on one row at y 56 and are 25 pixels high. With autoDefault off, Enter
// never goes to a default button; EnterPressed decides what Enter does.
QPushButton* Button(QWidget* parent, const char* caption, const char* name, int left, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setGeometry(left, 56, width, 25);
    return button;
}

} // namespace

// The dialog is not modal. SetMainWindowEnabled keeps the main window from use instead, which
// leaves the dialog itself usable.
TFormText::TFormText(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Insert Text .."), host_(host) {
    setModal(false);
    setFixedSize(336, 89);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(8, 8, 320, 40);
    LabelText = new QLabel("Text :", this);
    LabelText->setObjectName("LabelText");
    LabelText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelText->setGeometry(16, 17, 40, 22);
    EditText = new QLineEdit(this);
    EditText->setObjectName("EditText");
    EditText->setGeometry(62, 17, 258, 22);
    LabelText->setBuddy(EditText);
    // Keeps Insert enabled only while the box holds text.
    connect(EditText, &QLineEdit::textChanged, this, [this] { EditTextChange(); });

    ButtonClear = Button(this, "Cl&ear all Text", "ButtonClear", 8, 100);
    ButtonInsert = Button(this, "&Insert Text ..", "ButtonInsert", 146, 100);
    ButtonClose = Button(this, "&Close", "ButtonClose", 253, 75);
    connect(ButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
    connect(ButtonInsert, &QPushButton::clicked, this, [this] { ButtonInsertClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    WatchKeys();
}

void TFormText::SetMainWindowEnabled(QWidget* mainWindow, bool on) {
    if (!mainWindow) return;
    // Only direct children are walked. Children that are windows, such as this dialog, are
    // skipped, so they keep working.
    for (QObject* child : mainWindow->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (!part || part->isWindow()) continue;
        if (!on && part->isEnabled()) {
            part->setEnabled(false);
            part->setProperty(kDisabledForText, true);
        } else if (on && part->property(kDisabledForText).toBool()) {
            // The mark is cleared, so a second enable with no disable in between changes nothing.
            part->setProperty(kDisabledForText, QVariant());
            part->setEnabled(true);
        }
    }
}

void TFormText::ShowDialog() {
    // The main window's parts are disabled before the dialog appears. show() returns at once.
    SetMainWindowEnabled(host_.MainWindow(), false);
    show();
    raise();
    activateWindow();
}

void TFormText::Activate() {
    EditTextChange();
    EditText->setFocus();
}

void TFormText::EditTextChange() {
    ButtonInsert->setEnabled(!EditText->text().isEmpty());
}

void TFormText::ButtonInsertClick() {
    // Empty text does nothing, so the text pen never receives an empty string.
    if (EditText->text().isEmpty()) return;
    TPenChoice& pen = host_.Pen();
    // The layer holds Windows-1252 bytes, as the game reads them.
    textToInsert_ = Utf8ToCp1252(EditText->text().toStdString());
    // The text is stored before the pen switches, so the text pen finds it through TextToInsert.
    pen.CurrentPen = PenText;
    host_.SetStatusText(2, "Click on the board to insert the Text, or press 'Esc' to exit");
    // Editing commands stay off while the rest of the main window is usable again, for placing the
    // text on the board.
    host_.SetEditingEnabled(false);
    SetMainWindowEnabled(host_.MainWindow(), true);
    hide();
}

void TFormText::ButtonCloseClick() {
    TPenChoice& pen = host_.Pen();
    // Puts back the pen and status hint saved in the TPenChoice.
    pen.CurrentPen = pen.SavedPen;
    host_.SetStatusText(2, QString::fromStdString(pen.SavedStatusText));
    host_.SetEditingEnabled(true);
    SetMainWindowEnabled(host_.MainWindow(), true);
    hide();
    // Called after the pen is restored, so it shows the restored pen.
    host_.ShowPenImage();
}

void TFormText::ButtonClearClick() {
    // A single Edit call makes the whole wipe one undo step. sizeof covers the entire TextLayer
    // array.
    host_.Document().Edit("Clear",
                          [](TBoardRecord& board) { std::memset(board.TextLayer, 0, sizeof board.TextLayer); });
}

void TFormText::EnterPressed() {
    // Enter on Clear or Close presses that button. From the edit box or Insert, it triggers Insert
    // only while Insert is enabled.
    if (focusWidget() == ButtonClear || focusWidget() == ButtonClose) {
        static_cast<QPushButton*>(focusWidget())->click();
        return;
    }
    if (ButtonInsert->isEnabled()) ButtonInsertClick();
}

} // namespace quindelo
