// SPDX-License-Identifier: MIT
#include "PickerImages.h"

#include <QPainter>

namespace quindelo {

namespace {

// Transparent, so that whatever the pool cannot give stays blank rather than black.
QImage Canvas() {
    // Every picture is first composed on a canvas one board cell square, kCellPixels on a side,
    // and only then scaled by Stretched.
    QImage canvas(kCellPixels, kCellPixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage Canvas(const QImage& background) {
    QImage canvas = Canvas();
    QPainter p(&canvas);
    // The background is drawn at the origin, so a background the size of the canvas covers it
    // wherever the background is opaque.
    p.drawImage(0, 0, background);
    return canvas;
}

void Put(QPainter& p, int x, int y, const QImage& piece) {
    // A null piece, one the pool did not load, is skipped and leaves the canvas unchanged there.
    if (!piece.isNull()) p.drawImage(x, y, piece);
}

QImage Stretched(const QImage& picture) {
    // A missing picture still gives a 32 x 32 transparent image, so every index from 1 to
    // kPenCount holds a usable image.
    if (picture.isNull()) {
        QImage blank(kPickerImageSize, kPickerImageSize, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }
    // Aspect ratio is ignored, so a 48 x 48 cell becomes 32 x 32, a factor of 2/3 each way.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(kPickerImageSize, kPickerImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage SingleBlockPicture(const TGraphicsPool& pool) {
    QImage canvas = Canvas();
    QPainter p(&canvas);
    Put(p, 0, 0, pool.BlockImage);
    for (int piece = 1; piece <= 8; ++piece)
        Put(p, kBlockPiecePlace[piece].X, kBlockPiecePlace[piece].Y, pool.BlockPieces[piece]);
    return canvas;
}

TPickerImages BuildPickerImages(const TGraphicsPool& pool) {
    TPickerImages images;
    for (int n = 1; n <= 50; ++n)
        images[n] = Stretched(pool.TileImages[n]);
    images[PenEmptySpace] = Stretched(pool.EmptySpaceImage);

    const QImage block = SingleBlockPicture(pool);
    images[PenBoardBlock] = Stretched(block);

    // Link: the right half of one tile meets the left half of another, and the two halves of
    // the connector join on the shared edge; the tiles cover the block completely.
    {
        QImage canvas = Canvas(block);
        QPainter p(&canvas);
        // Tile 14 at x -24 shows only its right half, in x 0..23. At x 24 it shows only its left
        // half, in 24..47, so the halves meet on the centre line.
        Put(p, -24, 0, pool.TileImages[14]);
        Put(p, 24, 0, pool.TileImages[14]);
        Put(p, 8, 16, pool.LinkHalves[2][2]);
        Put(p, 24, 16, pool.LinkHalves[1][2]);
        // The painter is ended before Stretched reads the canvas, so all drawing is finished
        // first.
        p.end();
        images[PenLink] = Stretched(canvas);
    }
    images[PenReserved] = Stretched(Canvas(pool.TileImages[1]));
    {
        QImage canvas = Canvas(block);
        QPainter p(&canvas);
        Put(p, kJumpMarkPlace[1].X, kJumpMarkPlace[1].Y, pool.JumpMarks[1][1]);
        Put(p, kJumpMarkPlace[2].X, kJumpMarkPlace[2].Y, pool.JumpMarks[2][1]);
        p.end();
        images[PenJump] = Stretched(canvas);
    }
    {
        QImage canvas = Canvas(block);
        QPainter p(&canvas);
        Put(p, kTurnMarkPlace[1].X, kTurnMarkPlace[1].Y, pool.TurnMarks[1][1]);
        Put(p, kTurnMarkPlace[3].X, kTurnMarkPlace[3].Y, pool.TurnMarks[3][1]);
        p.end();
        images[PenTurn] = Stretched(canvas);
    }
    {
        QImage canvas = Canvas(block);
        QPainter p(&canvas);
        int x = 8;
        for (const char c : {'T', 'E', 'X', 'T'}) {
            // The char is cast to unsigned char so the glyph index cannot be negative. Each glyph
            // starts 8 pixels after the one before: x 8, 16, 24, 32, all at y 20.
            Put(p, x, 20, pool.Glyphs[static_cast<unsigned char>(c)]);
            x += 8;
        }
        p.end();
        images[PenText] = Stretched(canvas);
    }
    return images;
}

} // namespace quindelo
