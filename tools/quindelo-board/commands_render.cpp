// SPDX-License-Identifier: MIT
// render: a full drawing of a board with a board graphics set and a tile set, as PNG.
#include "tool.h"

#include "components/PictureError.h"
#include "render/AppFolders.h"
#include "render/BoardRenderer.h"

#include <QBuffer>


namespace quindelo::tool {

// The picture is encoded into memory first, so an encoding failure throws PictureError before
// anything touches the disk; only complete PNG bytes reach WriteFileAtomic.
void WritePng(const std::string& path, const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw PictureError(path + ": cannot encode the PNG picture");
    WriteFileAtomic(PathFromUtf8(path), data.constData(), size_t(data.size()));
}

int RunRender(const Args& args) {
    // --test-mode takes no value; the other three options each take the argument after them.
    const ParsedArgs a = ParseArgs(args, {"--out", "--app-folder", "--graphics", "--tiles"}, {"--test-mode"});
    if (a.positional.size() != 1) throw UsageError("render needs exactly one board file");
    const auto out = a.Value("--out");
    if (!out || out->empty()) throw UsageError("render needs --out OUT.png");

    const auto board = LoadBoard(a.positional[0]);
    // Checked before any graphics are loaded, so a board that is empty or too large fails at once
    // as a FileError naming the file, which main turns into exit 1.
    if (const std::string why = WhyNotDrawable(*board); !why.empty())
        throw FileError(a.positional[0] + ": " + why);

    const auto appFolderArg = a.Value("--app-folder");
    const fs::path appFolder = appFolderArg ? PathFromUtf8(*appFolderArg) : InstalledDefaultAppFolder();
    TBoardRenderer renderer;
    renderer.Flags.TestModeActive = a.Has("--test-mode");
    // Both sets are looked up under the Graphics folder of the app folder; an unnamed set falls
    // back to "GB - Default" or "TS - Default".
    renderer.LoadGraphics(appFolder / "Graphics", a.Value("--graphics").value_or("GB - Default"),
                          a.Value("--tiles").value_or("TS - Default"));
    renderer.DrawBoard(*board, true);
    WritePng(*out, renderer.BoardPicture(*board));
    return 0;
}

} // namespace quindelo::tool
