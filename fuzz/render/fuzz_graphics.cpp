// SPDX-License-Identifier: MIT
// The graphics loader on hostile pictures: the first byte picks BMP or JPEG and whether the
// picture serves as board graphics or as a tile set; the rest is the file. A bad picture must
// be a PictureError, never a crash, and whatever loads must draw.
#include "components/JpegCodec.h"
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "render/BoardRenderer.h"

#include <QImage>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

using namespace quindelo;

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const TGraphicsPool& BasePool() {
    static const TGraphicsPool pool = [] {
        qInstallMessageHandler(Quiet);
        QImage board(kBoardGraphicsWidth, kBoardGraphicsHeight, QImage::Format_RGB32);
        board.fill(Qt::darkGray);
        QImage sheet(kTileSheetWidth, kTileSheetHeight, QImage::Format_RGB32);
        sheet.fill(Qt::blue);
        TGraphicsPool p;
        CutBoardGraphics(p, board);
        ComposeTileImages(p, sheet);
        p.Loaded = true;
        return p;
    }();
    return pool;
}

const TBoardRecord& Board() {
    static const TBoardRecord board = [] {
        TBoardRecord b{};
        b.Width = 8, b.Height = 6;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 6; ++y)
                if (x == 1 || y == 1 || x == 8 || y == 6 || (x == 4 && y == 3))
                    b.Cells.Set(x, y, 1);
                else
                    b.Pattern.Tiles.Set(x, y, uint8_t((x * 7 + y) % 52));
        b.Pattern.Links[0] = {2, 2, 3, 2};
        b.Jumps[0] = {1, 3, DirRight, 8, 3, DirLeft};
        b.Turns[0] = {4, 3, CornerTopLeft};
        for (int c = 1; c <= 48; ++c)
            SetText(b, c, 2, uint8_t(30 + c));
        return b;
    }();
    return board;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const TGraphicsPool& base = BasePool();
    const bool jpeg = data[0] & 1, tileSet = data[0] & 2;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const QImage picture = jpeg ? DecodeJpeg(file, "fuzz") : DecodeBmp(file, "fuzz");
        TGraphicsPool pool = base;
        if (tileSet)
            ComposeTileImages(pool, picture, base.TileSheet);
        else {
            CutBoardGraphics(pool, picture);
            ComposeTileImages(pool, base.TileSheet);
        }
        TBoardRenderer renderer;
        renderer.SetPool(pool);
        renderer.DrawBoard(Board(), true);
        renderer.DrawInvalidation(2, 2, 5);
        renderer.DrawBoard(Board(), false);
    } catch (const PictureError&) {
    }
    return 0;
}
