// SPDX-License-Identifier: MIT
#include "UnitSize.h"

#include "ArrowKeys.h"

#include "model/elements.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace quindelo {

namespace {

// A caption, the value in a sunken bevel and its spin, on one row of the raised bevel.
QLabel* SizeRow(QWidget* parent, const char* caption, int top, TUpDown*& spin, int min, int max) {
    // The caption sits at x 14..66, the sunken bevel at 72..112 with the value label inset 2
    // pixels inside it, and the spin at 116..134; every part is 32 pixels high from `top`.
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(14, top, 52, 32);

    auto* valueBevel = new QFrame(parent);
    valueBevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    valueBevel->setGeometry(72, top, 40, 32);
    auto* value = new QLabel(parent);
    value->setAlignment(Qt::AlignCenter);
    value->setGeometry(74, top + 2, 36, 28);

    // The spin goes back through the reference, so the caller keeps both it and the returned value
    // label.
    spin = new TUpDown(min, max, parent);
    spin->setGeometry(116, top, 18, 32);
    return value;
}

} // namespace

TFormSize::TFormSize(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Board Size"), host_(host) {
    // Rows at top 16 and 56 fill the raised bevel (y 8..96), and the OK button sits below it at y
    // 104.
    setFixedSize(158, 137);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(8, 8, 142, 88);

    LabelX = SizeRow(this, "Width :", 16, UpDownX, kMinWidth, kMaxWidth);
    LabelY = SizeRow(this, "Height :", 56, UpDownY, kMinHeight, kMaxHeight);
    // With these object names, the controls can be found by name with findChild.
    LabelX->setObjectName("LabelX");
    LabelY->setObjectName("LabelY");
    UpDownX->setObjectName("UpDownX");
    UpDownY->setObjectName("UpDownY");
    // Each spin click reaches the board through the Click handlers, so a key that clicks a spin
    // button changes the board just as a mouse click does.
    connect(UpDownX, &TUpDown::clicked, this, [this](bool up) { UpDownXClick(up); });
    connect(UpDownY, &TUpDown::clicked, this, [this](bool up) { UpDownYClick(up); });

    ButtonOK = new QPushButton("&OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setGeometry(41, 104, 75, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });

    WatchKeys();
}

void TFormSize::Activate() {
    TBoardDocument& doc = host_.Document();
    // Normalising first makes the labels and spins show the size the board really has once it is
    // re-formed.
    doc.Change(NormaliseBoard);
    const TBoardRecord& board = doc.Board();
    LabelX->setText(QString::number(board.Width));
    LabelY->setText(QString::number(board.Height));
    // The spins hold what a click can reach; a size out of their range shows as it is.
    UpDownX->SetPosition(board.Width);
    UpDownY->SetPosition(board.Height);
    doc.Edit("Resize");
    ButtonOK->setFocus();
}

void TFormSize::UpDownXClick(bool up) {
    // Position() is read back after SetPosition, so the label and the board get whatever value the
    // spin kept: width 10 and up gives 11.
    UpDownX->SetPosition(UpDownX->Position() + (up ? 1 : -1));
    LabelX->setText(QString::number(UpDownX->Position()));
    // The new width and the re-forming of the board happen inside one Change, so each click is one
    // board change.
    host_.Document().Change([&](TBoardRecord& board) {
        board.Width = static_cast<uint8_t>(UpDownX->Position());
        NormaliseBoard(board);
    });
}

void TFormSize::UpDownYClick(bool up) {
    UpDownY->SetPosition(UpDownY->Position() + (up ? 1 : -1));
    LabelY->setText(QString::number(UpDownY->Position()));
    host_.Document().Change([&](TBoardRecord& board) {
        board.Height = static_cast<uint8_t>(UpDownY->Position());
        NormaliseBoard(board);
    });
}

bool TFormSize::DialogKey(const QEvent* event) {
    switch (ArrowKeyOf(event)) {
    case TArrowKey::Right:
        UpDownX->ButtonUp->click();
        return true;
    case TArrowKey::Left:
        UpDownX->ButtonDown->click();
        return true;
    case TArrowKey::Up:
        UpDownY->ButtonUp->click();
        return true;
    case TArrowKey::Down:
        UpDownY->ButtonDown->click();
        return true;
    // Plus and Minus click both spins one after the other, so the board changes twice, width
    // first.
    case TArrowKey::Plus:
        UpDownX->ButtonUp->click();
        UpDownY->ButtonUp->click();
        return true;
    case TArrowKey::Minus:
        UpDownX->ButtonDown->click();
        UpDownY->ButtonDown->click();
        return true;
    case TArrowKey::None:
        return false;
    }
    return false;
}



void TFormSize::ButtonOKClick() {
    // This only closes the dialog, because every click has already changed the board.
    accept();
}

} // namespace quindelo
