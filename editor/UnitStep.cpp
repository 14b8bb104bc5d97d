// SPDX-License-Identifier: MIT
#include "UnitStep.h"

#include "ArrowKeys.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace quindelo {

namespace {

// These are the spin's range, and the minimum is also the label's first text.
constexpr int kMinStep = 1, kMaxStep = 13;

} // namespace

QString StepText(int step) {
    // Only 1 takes the singular, so 2 gives "2 Tiles".
    return step == 1 ? QStringLiteral("1 Tile") : QStringLiteral("%1 Tiles").arg(step);
}

TFormStep::TFormStep(IEditorHost& host) : TSmallDialog(host.MainWindow(), "Move Step"), host_(host) {
    setFixedSize(122, 97);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(8, 8, 106, 48);

    auto* labelBevel = new QFrame(this);
    labelBevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    labelBevel->setGeometry(16, 16, 66, 32);
    // The label shows the minimum until Activate sets the board's step.
    LabelM = new QLabel(StepText(kMinStep), this);
    LabelM->setObjectName("LabelM");
    LabelM->setAlignment(Qt::AlignCenter);
    LabelM->setGeometry(18, 18, 62, 28);

    UpDown = new TUpDown(kMinStep, kMaxStep, this);
    UpDown->setObjectName("UpDown");
    UpDown->setGeometry(88, 16, 18, 32);
    connect(UpDown, &TUpDown::clicked, this, [this](bool up) { UpDownClick(up); });

    ButtonOK = new QPushButton("&OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setGeometry(24, 64, 75, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });

    WatchKeys();
}

void TFormStep::Activate() {
    // A board from disk may hold any byte here; show what OK would store.
    UpDown->SetPosition(host_.Document().Board().MoveStep);
    // Position() is read back rather than MoveStep, so the label shows the value the spin kept,
    // which is the one OK stores.
    LabelM->setText(StepText(UpDown->Position()));
}

void TFormStep::UpDownClick(bool up) {
    UpDown->SetPosition(UpDown->Position() + (up ? 1 : -1));
    LabelM->setText(StepText(UpDown->Position()));
    host_.Document().Touch();
}

bool TFormStep::DialogKey(const QEvent* event) {
    switch (ArrowKeyOf(event)) {
    // All three keys of a direction click the same button, so each press moves the step by one, as
    // a mouse click would.
    case TArrowKey::Up:
    case TArrowKey::Right:
    case TArrowKey::Plus:
        UpDown->ButtonUp->click();
        return true;
    case TArrowKey::Down:
    case TArrowKey::Left:
    case TArrowKey::Minus:
        UpDown->ButtonDown->click();
        return true;
    case TArrowKey::None:
        return false;
    }
    return false;
}



void TFormStep::ButtonOKClick() {
    // The spin's range of 1..13 fits in a byte, so the cast keeps the value.
    const auto step = static_cast<uint8_t>(UpDown->Position());
    // The store is one Change with the DocInfo flag, made before accept so that the board holds
    // the new step when the dialog closes.
    host_.Document().Change([step](TBoardRecord& board) { board.MoveStep = step; }, DocInfo);
    accept();
}

} // namespace quindelo
