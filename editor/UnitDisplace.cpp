// SPDX-License-Identifier: MIT
#include "UnitDisplace.h"

#include "ArrowKeys.h"

#include "model/edits.h"
#include "model/elements.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace quindelo {

namespace {

// Logical side of an arrow icon. The pixmap is drawn at twice this with a device pixel ratio of 2,
// for sharp arrows on high-density screens.
constexpr int kGlyph = 16;

// A solid arrow (head and shaft) pointing in `direction`, in the button text colour; QIcon
// derives the greyed look of a disabled button from it.
QIcon ArrowGlyph(uint8_t direction, const QColor& colour) {
    QPixmap pixmap(kGlyph * 2, kGlyph * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    // An upward arrow inside the 16 by 16 box. The tip is at (8, 2), the head's base runs along y
    // 8.5 from x 1.5 to 14.5, and the shaft spans x 5.5 to 10.5 down to y 14.
    QPainterPath up;
    up.moveTo(8, 2);
    up.lineTo(14.5, 8.5);
    up.lineTo(10.5, 8.5);
    up.lineTo(10.5, 14);
    up.lineTo(5.5, 14);
    up.lineTo(5.5, 8.5);
    up.lineTo(1.5, 8.5);
    up.closeSubpath();
    // Rotation in degrees for the other directions. Any value other than down, left or right draws
    // up.
    const qreal angle = direction == DirDown ? 180 : direction == DirLeft ? -90 : direction == DirRight ? 90 : 0;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating to the box centre (8, 8), rotating, then translating back turns the arrow in
    // place, so it stays inside the pixmap.
    painter.translate(kGlyph / 2.0, kGlyph / 2.0);
    painter.rotate(angle);
    painter.translate(-kGlyph / 2.0, -kGlyph / 2.0);
    painter.fillPath(up, colour);
    painter.end();
    return QIcon(pixmap);
}

QPushButton* ArrowButton(QWidget* parent, const char* name, uint8_t direction, int left, int top) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // The colour is read from the parent's palette once, when the button is made.
    button->setIcon(ArrowGlyph(direction, parent->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(kGlyph, kGlyph));
    // Placed by fixed coordinates, 32 by 32, because the dialog uses no layout.
    button->setGeometry(left, top, 32, 32);
    return button;
}

} // namespace

TFormDisplace::TFormDisplace(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Displace Tool"), host_(host) {
    // Just large enough for the cross of arrows and the OK button below it.
    setFixedSize(124, 121);

    // A cross: up above the middle of left, down and right.
    BitBtnUp = ArrowButton(this, "BitBtnUp", DirUp, 46, 8);
    BitBtnLeft = ArrowButton(this, "BitBtnLeft", DirLeft, 10, 44);
    BitBtnDown = ArrowButton(this, "BitBtnDown", DirDown, 46, 44);
    BitBtnRight = ArrowButton(this, "BitBtnRight", DirRight, 82, 44);
    connect(BitBtnUp, &QPushButton::clicked, this, [this] { BitBtnUpClick(); });
    connect(BitBtnLeft, &QPushButton::clicked, this, [this] { BitBtnLeftClick(); });
    connect(BitBtnDown, &QPushButton::clicked, this, [this] { BitBtnDownClick(); });
    connect(BitBtnRight, &QPushButton::clicked, this, [this] { BitBtnRightClick(); });

    ButtonOK = new QPushButton("&OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setGeometry(24, 88, 76, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });

    WatchKeys();
}

void TFormDisplace::Activate() {
    // Opening the undo step here groups every shift until the dialog closes into one step.
    host_.Document().Edit("Displace");
    ButtonOK->setFocus();
}

void TFormDisplace::Displace(uint8_t direction) {
    // Shifting and normalising happen inside one Change, so each click is a single document
    // change.
    host_.Document().Change([direction](TBoardRecord& board) {
        DisplaceBoard(board, direction);
        NormaliseBoard(board);
    });
}

void TFormDisplace::BitBtnLeftClick() {
    Displace(DirLeft);
}

void TFormDisplace::BitBtnRightClick() {
    Displace(DirRight);
}

void TFormDisplace::BitBtnUpClick() {
    Displace(DirUp);
}

void TFormDisplace::BitBtnDownClick() {
    Displace(DirDown);
}

void TFormDisplace::ButtonOKClick() {
    accept();
}

bool TFormDisplace::DialogKey(const QEvent* event) {
    QPushButton* button = nullptr;
    // Arrow keys go through the matching button's click, taking the same path as the mouse. Any
    // other key returns false and is left to the dialog.
    switch (ArrowKeyOf(event)) {
    case TArrowKey::Up:
        button = BitBtnUp;
        break;
    case TArrowKey::Down:
        button = BitBtnDown;
        break;
    case TArrowKey::Left:
        button = BitBtnLeft;
        break;
    case TArrowKey::Right:
        button = BitBtnRight;
        break;
    default:
        return false;
    }
    button->click();
    return true;
}



void TFormDisplace::EnterPressed() {
    // Enter on a focused arrow shifts the board again and keeps the dialog open. Anywhere else it
    // acts as OK.
    for (QPushButton* arrow : {BitBtnUp, BitBtnLeft, BitBtnDown, BitBtnRight})
        if (focusWidget() == arrow) {
            arrow->click();
            return;
        }
    ButtonOKClick();
}

} // namespace quindelo
