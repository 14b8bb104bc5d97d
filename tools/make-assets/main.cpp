// SPDX-License-Identifier: MIT
// make-assets: writes the default application folder (graphics, sounds, sample boards and the
// empty folders the editor expects) and, on request, the editor's own pictures.
//
//   make-assets APPFOLDER [--data DIR] [--resources DIR] [--preview DIR]
//
// --data copies the files of DIR (the help page) into APPFOLDER; --resources writes the cursors,
// tool-button images, About picture and icon as PNG files; --preview writes every picture
// enlarged three times, for looking at them.
#include "samples.h"

#include "model/check.h"
#include "model/files.h"
#include "render/assets/assets.h"

#ifdef QUINDELO_HAVE_BMP_TO_JPEG
#include "components/BmpToJpg.h"
#endif

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace quindelo;
using namespace quindelo::assets;

namespace {

QString Q(const fs::path& p) {
    return QString::fromStdString(PathToUtf8(p));
}

// Encodes into memory first and only then calls WriteFileAtomic, so a failed encode throws before
// anything is written to path.
void Save(const QImage& img, const fs::path& path, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The error names the target file, and main prints it with exit code 1.
    if (!img.save(&buffer, format)) throw std::runtime_error("cannot encode " + PathToUtf8(path));
    WriteFileAtomic(path, data.constData(), size_t(data.size()));
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Throws a logic_error, which main's outer catch prints; the run then ends with exit code 1.
void Require(bool ok, const std::string& what) {
    if (!ok) throw std::logic_error(what);
}

// The pictures must keep the rules the loader relies on.
void CheckBoardGraphics(const QImage& gb, const QString& name) {
    // Glyphs for codes 32..127 are 96 cells of 8x8, 32 to a row, in three rows starting at y 144,
    // so the picture must end at 144 + 24 = 168. For example, code 65 is index 33, so gx = 8 * (33
    // % 32) = 8 and gy = 144 + 8 * (33 / 32) = 152.
    Require(gb.width() == 256 && gb.height() == 168, name.toStdString() + ": wrong size");
    for (int code = 32; code < 128; ++code) {
        const int gx = 8 * ((code - 32) % 32), gy = 144 + 8 * ((code - 32) / 32);
        // The bottom-left pixel of each glyph cell is taken as that cell's background. Ink counts
        // the pixels that differ from it, so only code 32, the space, may have none.
        const QRgb key = gb.pixel(gx, gy + 7);
        int ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ink += gb.pixel(gx + x, gy + y) != key;
        Require(code == 32 || ink > 0, name.toStdString() + ": glyph " + std::to_string(code) + " is blank");
    }
}

void Preview(const QImage& img, const fs::path& folder, const std::string& name) {
    // Returns without writing when no --preview folder was given.
    if (folder.empty()) return;
    // FastTransformation scales by nearest neighbour, so each pixel becomes a sharp 3x3 block. A
    // 256x168 picture is saved as 768x504.
    Save(img.scaled(img.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation), folder / (name + ".png"),
         "PNG");
}

// Writes into app/Graphics, which main creates beforehand. Each picture is checked before it is
// saved, so a picture that breaks a rule throws before its file exists.
void WriteGraphics(const fs::path& app, const fs::path& preview) {
    const fs::path graphics = app / "Graphics";
    for (const BoardStyle& style : {DefaultBoardStyle(), EditorBoardStyle()}) {
        const QImage gb = MakeBoardGraphics(style);
        CheckBoardGraphics(gb, style.name);
        // The style name gives both the BMP file name and the preview name.
        Save(gb, graphics / (style.name.toStdString() + ".BMP"), "BMP");
        Preview(gb, preview, style.name.toStdString());
    }
    const std::pair<TileLook, std::string> sets[] = {{TileLook::Default, "TS - Default"},
                                                     {TileLook::Editor, "TS - Editor"},
                                                     {TileLook::Marble, "TS - Marble"}};
    for (const auto& [look, name] : sets) {
        const QImage ts = MakeTileSet(look);
        // Every tile set, marble included, must be 480x240 and is previewed before any saving.
        Require(ts.width() == 480 && ts.height() == 240, name + ": wrong size");
        Preview(ts, preview, name);
        // Only the non-marble sets are checked for magenta at the bottom-left pixel (0, 239).
        if (look != TileLook::Marble) {
            Require(ts.pixel(0, 239) == qRgb(255, 0, 255), name + ": transparent colour not at bottom left");
            Save(ts, graphics / (name + ".BMP"), "BMP");
            continue;
        }
        // The marble set shows the JPEG side of the loader; its tiles fill their cells.
#ifdef QUINDELO_HAVE_BMP_TO_JPEG
        const fs::path bmp = graphics / "Temp.BMP";
        Save(ts, bmp, "BMP");
        TBmpToJpeg converter;
        converter.BmpFile = Q(bmp);
        converter.JpegFile = Q(graphics / (name + ".JPG"));
        converter.ConvertBmpToJpeg();
        fs::remove(bmp);
#else
        // Without the converter, the marble set is saved as a BMP under the same name.
        Save(ts, graphics / (name + ".BMP"), "BMP");
#endif
    }
}

// Writes into app/Sounds, which main creates beforehand.
void WriteSounds(const fs::path& app) {
    WriteBytes(app / "Sounds" / "DefMove.WAV", MakeMoveSound());
    WriteBytes(app / "Sounds" / "Slide.WAV", MakeSlideSound());
    WriteBytes(app / "Sounds" / "Knock.WAV", MakeKnockSound());
}

// Each sample is built and checked before it is written. The first fault stops the run with the
// sample's file name and that fault. Boards written earlier stay, but later boards are not
// written.
void WriteBoards(const fs::path& app) {
    for (const samples::Sample& s : samples::SampleDefinitions()) {
        const auto board = samples::BuildSample(s);
        const auto faults = CheckBoard(*board);
        if (!faults.empty()) throw std::logic_error(std::string(s.file) + ": " + faults.front());
        WriteBoardFile(app / "Boards" / (std::string(s.file) + ".BRD"), *board);
    }
}

void WriteResources(const fs::path& folder, const fs::path& preview) {
    // This folder is created here, unlike the app subfolders, which main creates.
    fs::create_directories(folder);
    for (const CursorPicture& c : MakeCursors()) {
        Save(c.image, folder / (std::string(c.name) + ".png"), "PNG");
        Preview(c.image, preview, c.name);
    }
    for (const auto& [name, img] : MakeToolButtons()) {
        Save(img, folder / (std::string(name) + ".png"), "PNG");
        Preview(img, preview, name);
    }
    Save(MakeAboutPicture(), folder / "About.png", "PNG");
    Preview(MakeAboutPicture(), preview, "About");
    // The icon is saved in four sizes, but only the 48-pixel one is previewed.
    for (int size : {16, 32, 48, 256})
        Save(MakeAppIcon(size), folder / ("AppIcon" + std::to_string(size) + ".png"), "PNG");
    Preview(MakeAppIcon(48), preview, "AppIcon48");
}

} // namespace

// Exit codes: 2 for a bad or missing argument, 1 for a failure while writing, 0 on success.
int main(int argc, char** argv) {
    fs::path app, data, resources, preview;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument by advancing i, so a flag given last throws "needs a folder".
        auto value = [&]() -> fs::path {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a folder");
            return PathFromUtf8(argv[++i]);
        };
        // The first argument not starting with "--" becomes APPFOLDER. A second such argument, or
        // any unknown "--" flag, is an error.
        try {
            if (a == "--data")
                data = value();
            else if (a == "--resources")
                resources = value();
            else if (a == "--preview")
                preview = value();
            else if (app.empty() && a.rfind("--", 0) != 0)
                app = PathFromUtf8(a);
            else
                throw std::invalid_argument("unknown argument " + a);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make-assets: %s\n", e.what());
            return 2;
        }
    }
    // Either folder is enough; --resources alone writes only the editor pictures.
    if (app.empty() && resources.empty()) {
        std::fputs("usage: make-assets APPFOLDER [--data DIR] [--resources DIR] [--preview DIR]\n", stderr);
        return 2;
    }
    try {
        // The preview folder is created before any picture is written, since Preview saves into it
        // directly.
        if (!preview.empty()) fs::create_directories(preview);
        // The subfolders are created first because the writers below save into them; Patterns,
        // Snapshots and System stay empty.
        if (!app.empty()) {
            for (const char* sub : {"Graphics", "Sounds", "Boards", "Patterns", "Snapshots", "System"})
                fs::create_directories(app / sub);
            WriteGraphics(app, preview);
            WriteSounds(app);
            WriteBoards(app);
            // Only regular files at the top level of DIR are copied, and existing files are
            // overwritten. Subfolders are skipped.
            if (!data.empty())
                for (const auto& entry : fs::directory_iterator(data))
                    if (entry.is_regular_file())
                        fs::copy_file(entry.path(), app / entry.path().filename(),
                                      fs::copy_options::overwrite_existing);
        }
        if (!resources.empty()) WriteResources(resources, preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
