// SPDX-License-Identifier: MIT
// find_picture SCREEN.png PART.png: prints "x y", the first place where PART appears in SCREEN
// pixel for pixel, and exits 0; exits 1 when it does not appear anywhere.
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: find_picture SCREEN.png PART.png\n");
        return 2;
    }
    const QImage screen = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    const QImage part = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull() || part.isNull()) {
        std::fprintf(stderr, "find_picture: cannot read the pictures\n");
        return 2;
    }
    const int w = part.width(), h = part.height();
    const auto row = [](const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); };
    for (int y = 0; y + h <= screen.height(); ++y)
        for (int x = 0; x + w <= screen.width(); ++x) {
            if (row(screen, y)[x] != row(part, 0)[0]) continue;
            bool same = true;
            for (int r = 0; same && r < h; ++r) {
                const QRgb* a = row(screen, y + r) + x;
                const QRgb* b = row(part, r);
                for (int c = 0; c < w; ++c)
                    if ((a[c] & 0xFFFFFF) != (b[c] & 0xFFFFFF)) {
                        same = false;
                        break;
                    }
            }
            if (same) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
        }
    return 1;
}
