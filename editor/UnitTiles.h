// SPDX-License-Identifier: MIT
// The tile picker: the 50 tiles of the current tile set on three pages, with the empty space
// and the block; a click chooses the pen. It also keeps the pictures of all 57 pens for the
// main window's pen image.
#pragma once

#include "EditorHost.h"
#include "PickerImages.h"
#include "SmallDialog.h"

#include <QLabel>

#include <array>

class QPushButton;
class QTabWidget;

namespace quindelo {

// A 32 x 32 picture that reports a left click (press and release on it).
class TPickerImage : public QLabel {
    Q_OBJECT
  public:
    TPickerImage(int number, QWidget* parent);
    int Number() const { return number_; }

  Q_SIGNALS:
    void clicked(int number);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int number_;
    bool pressed_ = false;
};

class TFormTiles : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormTiles(IEditorHost& host);

    QTabWidget* PageControl;
    QWidget* PageSingle;
    QWidget* PageLink;
    QWidget* PagePicture;
    QPushButton* ButtonCancel;
    // The visible images by number 1..52, named Image01..Image52; index 0 is null.
    std::array<TPickerImage*, PenBoardBlock + 1> Images{};

    // Chooses pen `number` (1..52), shows it as the pen image and closes.
    void Image01Click(int number);
    // Closes with the pen unchanged.
    void ButtonCancelClick();
    // 0 Single, 1 Link, 2 Picture: the page the picker opens on.
    void SetActivePage(int index);
    // Draws all pictures again from the host's graphics pool.
    void RebuildImages();
    // The 32 x 32 picture of pen 1..57; null for any other value.
    const QImage& PenImage(int pen) const;
    // The image the keyboard's focus frame is on; 0 while the frame is hidden.
    int FramedImage() const { return framed_; }

  protected:
    void EnterPressed() override { ButtonCancelClick(); }
    void EscapePressed() override { ButtonCancelClick(); }
    // On every show the focus frame is hidden until the first arrow key.
    void Activate() override;
    // The arrow keys move the focus frame over the images of the page (the first one only shows
    // it, on the current pen or the page's first image); Space chooses the framed image; Page Up
    // and Page Down turn the page.
    bool DialogKey(const QEvent* event) override;

  private:
    struct TPageLayout;
    QWidget* AddPage(const TPageLayout& layout);
    void MoveFrame(int dRow, int dColumn);
    // Frames `number` when it lies on the current page, otherwise the image at the place the
    // frame had, or the page's first image.
    void PlaceFrame(int number);

    IEditorHost& host_;
    TPickerImages pictures_;
    std::array<const TPageLayout*, 3> layouts_{};
    std::array<QWidget*, 3> frames_{};
    int framed_ = 0;
    int framedRow_ = 0, framedColumn_ = 0;
};

} // namespace quindelo
