// SPDX-License-Identifier: MIT
// sheet: every board file of a folder drawn small on one PNG picture, each with its name.
#include "tool.h"

#include "render/AppFolders.h"
#include "render/BoardOrder.h"
#include "render/GraphicsPool.h"
#include "render/Thumbnail.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <climits>
#include <iostream>
#include <optional>
#include <system_error>

namespace quindelo::tool {

namespace {

// Every cell has the same size whatever its board, so the picture's size follows from the number
// of boards n and of columns asked for: with c = min(columns, n) columns and r = ceil(n / c) rows,
//   width  = c * (kThumb + kGap) + kGap
//   height = r * (kThumb + kNameGap + kNameHeight + kGap) + kGap
// (the 4 sample boards and one damaged file in 2 columns: 368 x 604 pixels).
constexpr int kThumb = 160; // a thumbnail fits a square of this side, centred in it
constexpr int kGap = 16;    // around the sheet and between the cells
constexpr int kNameGap = 4; // between the square and the name below it
constexpr int kNameHeight = 16;
constexpr int kCellWidth = kThumb;
constexpr int kCellHeight = kThumb + kNameGap + kNameHeight;
constexpr int kDefaultColumns = 6;

constexpr QRgb kBackground = 0xffffffff;
constexpr QRgb kNameColour = 0xff202020;
constexpr QRgb kPlaceholderFill = 0xfff2f2f2;
constexpr QRgb kPlaceholderFrame = 0xffa03030;

struct SheetEntry {
    QString name;         // as the Open dialog lists it
    std::string fileName; // UTF-8, with its extension
};

// The board files of the folder in the Board Browser's order of names ("Level 2" before
// "Level 10").
std::vector<SheetEntry> SheetEntries(const fs::path& folder) {
    std::vector<SheetEntry> entries;
    for (const FolderEntry& e : ListFolder(folder, "*.BRD"))
        entries.push_back({QString::fromStdString(ListName(e.name)), e.name});
    std::stable_sort(entries.begin(), entries.end(), [](const SheetEntry& a, const SheetEntry& b) {
        return BoardNameLess(a.name, b.name);
    });
    return entries;
}

// The reason of a board loading error without the file name it starts with, which the cell shows
// anyway; the whole message when it has another form.
QString ShortReason(const std::string& message, const fs::path& path) {
    const std::string named = "\"" + PathToUtf8(path) + "\": ";
    const size_t at = message.find(named);
    QString reason =
        QString::fromStdString(at == std::string::npos ? message : message.substr(at + named.size()));
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    return reason;
}

int ColumnsOption(const ParsedArgs& a) {
    const auto text = a.Value("--columns");
    if (!text) return kDefaultColumns;
    int columns = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), columns);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty() || columns < 1)
        throw UsageError("--columns needs a whole number of at least 1");
    return columns;
}

// A framed box in the thumbnail's place: the board's name and why it is not drawn.
void DrawPlaceholder(QPainter& p, const QRect& square, const QString& name, const QString& reason) {
    p.fillRect(square, QColor(kPlaceholderFill));
    p.setPen(QPen(QColor(kPlaceholderFrame), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square.adjusted(1, 1, -1, -1));
    const QRect inside = square.adjusted(10, 10, -10, -10);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    p.setPen(QColor(kNameColour));
    p.drawText(QRect(inside.left(), inside.top(), inside.width(), boldMetrics.height()), Qt::AlignHCenter,
               boldMetrics.elidedText(name, Qt::ElideMiddle, inside.width()));
    QFont small = p.font();
    small.setBold(false);
    small.setPixelSize(11);
    p.setFont(small);
    p.drawText(inside.adjusted(0, boldMetrics.height() + 6, 0, 0), Qt::AlignCenter | Qt::TextWordWrap,
               reason);
}

// QPainter needs fonts for the names, and fonts need a QGuiApplication. The offscreen platform
// has them (through fontconfig) and needs no display; on Windows the native platform never does.
// The platform named on the command line wins over QT_QPA_PLATFORM, which may name one that needs
// a display.
class PainterApp {
  public:
    PainterApp() {
        if (!QCoreApplication::instance()) app_.emplace(argc_, argv_);
    }

  private:
    char program_[16] = "quindelo-board";
    char option_[16] = "-platform";
    char platform_[16] = "offscreen";
#ifdef _WIN32
    int argc_ = 1;
#else
    int argc_ = 3;
#endif
    char* argv_[4] = {program_, option_, platform_, nullptr};
    std::optional<QGuiApplication> app_;
};

} // namespace

int RunSheet(const Args& args) {
    const ParsedArgs a = ParseArgs(args, {"--out", "--columns", "--app-folder", "--graphics", "--tiles"}, {});
    if (a.positional.size() != 1) throw UsageError("sheet needs exactly one folder");
    const auto out = a.Value("--out");
    if (!out || out->empty()) throw UsageError("sheet needs --out SHEET.png");
    const int columnsAsked = ColumnsOption(a);

    const fs::path folder = PathFromUtf8(a.positional[0]);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw FileError("Cannot open the folder \"" + a.positional[0] +
                        "\": " + (fs::exists(folder, ec) ? "not a folder" : "no such folder"));
    const std::vector<SheetEntry> entries = SheetEntries(folder);
    if (entries.empty()) throw FileError("No board files (*.BRD) in \"" + a.positional[0] + "\"");

    PainterApp painterApp;
    const auto appFolderArg = a.Value("--app-folder");
    const fs::path appFolder = appFolderArg ? PathFromUtf8(*appFolderArg) : InstalledDefaultAppFolder();
    TGraphicsPool pool;
    LoadGraphics(pool, appFolder / "Graphics", a.Value("--graphics").value_or("GB - Default"),
                 a.Value("--tiles").value_or("TS - Default"));

    const int n = int(entries.size());
    const int columns = std::min(columnsAsked, n);
    const int rows = (n + columns - 1) / columns;
    const qint64 width = qint64(columns) * (kCellWidth + kGap) + kGap;
    const qint64 height = qint64(rows) * (kCellHeight + kGap) + kGap;
    QImage sheet;
    if (width <= INT_MAX && height <= INT_MAX) sheet = QImage(int(width), int(height), QImage::Format_RGB32);
    if (sheet.isNull())
        throw FileError(*out + ": a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is too large to make");
    sheet.fill(kBackground);

    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    // Each cell is drawn on its own picture and then copied into place, so that no drawing
    // works with the large coordinates of a long sheet.
    QImage cell(kCellWidth, kCellHeight, QImage::Format_RGB32);
    QPainter onSheet(&sheet);
    for (int i = 0; i < n; ++i) {
        const SheetEntry& e = entries[size_t(i)];
        cell.fill(kBackground);
        QPainter p(&cell);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        const QRect square(0, 0, kThumb, kThumb);
        const fs::path path = folder / PathFromUtf8(e.fileName);
        try {
            const auto board = LoadBoard(PathToUtf8(path));
            if (const std::string why = WhyNotDrawable(*board); !why.empty())
                throw FileError("Cannot draw \"" + PathToUtf8(path) + "\": " + why);
            const QImage thumb = DrawThumbnail(pool, *board, kThumb);
            p.drawImage(QPoint((kThumb - thumb.width()) / 2, (kThumb - thumb.height()) / 2), thumb);
        } catch (const FileError& err) {
            std::cerr << "quindelo-board: " << err.what() << "\n";
            DrawPlaceholder(p, square, e.name, ShortReason(err.what(), path));
            p.setFont(font);
        }
        // Long names keep their beginning and their end, where series of boards differ.
        p.setPen(QColor(kNameColour));
        p.drawText(QRect(0, kThumb + kNameGap, kCellWidth, kNameHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                   metrics.elidedText(e.name, Qt::ElideMiddle, kCellWidth));
        p.end();
        const QPoint at(kGap + (i % columns) * (kCellWidth + kGap),
                        kGap + (i / columns) * (kCellHeight + kGap));
        onSheet.drawImage(at, cell);
    }
    onSheet.end();
    WritePng(*out, sheet);
    return 0;
}

} // namespace quindelo::tool
