// SPDX-License-Identifier: MIT
// The main window's area commands: the area pen, copy, cut, paste and delete through the system
// clipboard, a whole board as text, and the mirrors and rotations. What they do lives in the area
// pen (AreaPen) and the clipboard helpers (AreaClipboard); here they meet the menus.
#include "UnitMain.h"

#include "AreaClipboard.h"
#include "BoardImage.h"

#include <memory>

namespace quindelo {

void TFormMain::MenuSelectAreaClick() {
    areaPen_.Cancel();
    SelectPen(PenArea);
}

QImage TFormMain::AreaPenImage() {
    return QImage(":/toolbuttons/ToolArea.png");
}

void TFormMain::ShowAreaFrame(const TArea& area) {
    imageMain_->SetFrame(area.Empty() ? QRect()
                                      : QRect(kCellPixels * (area.X - 1), kCellPixels * (area.Y - 1),
                                              kCellPixels * area.W, kCellPixels * area.H));
}

void TFormMain::ShowFloating(const QImage& picture, int x, int y) {
    imageMain_->SetFloating(picture, QPoint(kCellPixels * (x - 1), kCellPixels * (y - 1)));
}

void TFormMain::MenuCopyClick() {
    areaPen_.Copy();
}

void TFormMain::MenuCutClick() {
    areaPen_.Cut();
}

void TFormMain::MenuDeleteClick() {
    areaPen_.Delete();
}

void TFormMain::MenuPasteClick() {
    TAreaContent content;
    if (!AreaFromClipboard(content)) {
        prompts_->Message("The clipboard holds no board area.");
        return;
    }
    if (state_.CurrentPen != PenArea) SelectPen(PenArea);
    areaPen_.StartPaste(content);
}

void TFormMain::MenuCopyBoardTextClick() {
    PutTextOnClipboard(BoardToText(document_.Board()));
}

void TFormMain::MenuPasteBoardTextClick() {
    const QByteArray text = ClipboardText().toUtf8();
    auto read = std::make_unique<TTextContent>();
    TTextError error;
    if (!ReadBoardText(std::string_view(text.constData(), size_t(text.size())), *read, error)) {
        prompts_->Error(QString::fromStdString("The clipboard holds no board: " + error.What()));
        return;
    }
    if (!read->IsBoard) {
        prompts_->Message(
            "The clipboard holds a board area, not a whole board: Edit \u203A Paste places it.");
        return;
    }
    ReplaceWithNewBoard(read->Board);
}

void TFormMain::MenuMirrorLeftRightClick() {
    areaPen_.Transform(TTransform::MirrorLeftRight, "Mirror Left-Right");
}

void TFormMain::MenuMirrorTopBottomClick() {
    areaPen_.Transform(TTransform::MirrorTopBottom, "Mirror Top-Bottom");
}

void TFormMain::MenuRotateClockwiseClick() {
    areaPen_.Transform(TTransform::RotateClockwise, "Rotate Clockwise");
}

void TFormMain::MenuRotateAnticlockwiseClick() {
    areaPen_.Transform(TTransform::RotateAnticlockwise, "Rotate Anticlockwise");
}

} // namespace quindelo
