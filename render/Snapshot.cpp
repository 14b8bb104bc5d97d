// SPDX-License-Identifier: MIT
#include "Snapshot.h"

#include "components/BmpToJpg.h"
#include "components/PictureError.h"
#include "components/PictureFiles.h"
#include "model/files.h"

#include <QDir>
#include <QTemporaryFile>

#include <system_error>

namespace quindelo {

namespace fs = std::filesystem;

namespace {

QString ToQString(const fs::path& p) {
    return QString::fromStdString(PathToUtf8(p));
}

} // namespace

// An empty board file name gives "New Board"; a board file named Castle gives
// appFolder/Snapshots/Castle.JPG.
fs::path SnapshotFile(const fs::path& appFolder, const std::string& boardFileName) {
    const std::string name = boardFileName.empty() ? std::string("New Board") : boardFileName;
    return appFolder / "Snapshots" / PathFromUtf8(name + ".JPG");
}

// Integer halving rounds odd sizes down: 481 x 241 becomes 240 x 120.
QImage HalfSizePicture(const QImage& picture) {
    return picture.scaled(picture.width() / 2, picture.height() / 2, Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

void WriteSnapshot(const fs::path& jpegFile, const QImage& picture) {
    const fs::path folder = jpegFile.parent_path();
    std::error_code ec;
    // The error_code overloads report failures instead of throwing; the second check makes sure a
    // directory really exists, and names a file in the way when no error code was set.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder))
            throw FileError("Cannot create the folder " + PathToUtf8(folder) + ": " +
                            (ec ? ec.message() : std::string("a file of that name is in the way")));
    }
    // A name of its own, so that no file of the user's is overwritten; removed on every path.
    QTemporaryFile bmp(ToQString(folder / PathFromUtf8(PathToUtf8(jpegFile.stem()) + ".XXXXXX.BMP")));
    if (!bmp.open())
        throw PictureError(QDir::toNativeSeparators(bmp.fileTemplate()).toStdString() +
                           ": cannot create the file (" + bmp.errorString().toStdString() + ")");
    // Closed right after creation so that WriteBmpFile can write the file by name; the object
    // still owns the file and removes it later.
    bmp.close();
    WriteBmpFile(bmp.fileName(), picture);
    TBmpToJpeg convert;
    convert.BmpFile = bmp.fileName();
    convert.JpegFile = ToQString(jpegFile);
    convert.ConvertBmpToJpeg();
}

QImage BoardPictureWithoutLinks(TBoardRenderer& renderer, const TBoardRecord& board, const TPartialRedraw& redraw) {
    const TPartialRedraw draw = redraw ? redraw : [&](bool testModeActive) {
        renderer.Flags.TestModeActive = testModeActive;
        renderer.DrawBoard(board, false);
    };
    // Saved so that the second draw returns the surface to the mode it was in.
    const bool testModeActive = renderer.Flags.TestModeActive;
    draw(true);
    QImage picture = renderer.BoardPicture(board);
    draw(testModeActive);
    return picture;
}

fs::path TakeSnapshot(TBoardRenderer& renderer, const TBoardRecord& board, const fs::path& appFolder,
                      const std::string& boardFileName, const TPartialRedraw& redraw) {
    const fs::path file = SnapshotFile(appFolder, boardFileName);
    WriteSnapshot(file, HalfSizePicture(BoardPictureWithoutLinks(renderer, board, redraw)));
    return file;
}

} // namespace quindelo
