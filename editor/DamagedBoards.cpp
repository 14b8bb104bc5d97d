// SPDX-License-Identifier: MIT
#include "DamagedBoards.h"

#include "model/board.h"

#include <QSettings>

#include <algorithm>
#include <system_error>

namespace quindelo {

namespace {

// The settings group that holds the array; reading, writing and removing all use this one name so
// they touch the same keys.
constexpr const char* kGroup = "DamagedBoards";

// The damaged file a problem line is about: the longest path the line holds, so that
// "A.BRD" never claims the line of "A.BRD.BRD".
const TBoardFileStamp* FileOfLine(const std::string& line, const std::vector<TBoardFileStamp>& files) {
    // Picks the longest damaged path found anywhere in the line, or null when no damaged path
    // appears in it. With damaged files ".../A.BRD" and ".../A.BRD.BRD", the line "…/A.BRD.BRD
    // cannot be read" contains both paths, and the longer one wins.
    const TBoardFileStamp* best = nullptr;
    for (const TBoardFileStamp& f : files)
        if (line.find(f.Path) != std::string::npos && (!best || f.Path.size() > best->Path.size())) best = &f;
    return best;
}

} // namespace

// Each stamp holds the full UTF-8 path, folder joined to entry name, so it compares equal to the
// paths that ReportedBoardFiles reads back.
std::vector<TBoardFileStamp> DamagedBoardFiles(const fs::path& boardsFolder) {
    std::vector<TBoardFileStamp> files;
    for (const FolderEntry& e : ListFolder(boardsFolder, "*.BRD")) {
        // A file of exactly the board record size counts as sound. Any other size, an empty file
        // included, is listed as damaged.
        if (e.size == kBoardRecordSize) continue;
        const fs::path path = boardsFolder / PathFromUtf8(e.name);
        std::error_code ec;
        const fs::file_time_type time = fs::last_write_time(path, ec);
        // A time that cannot be read is stamped 0. Such a file then matches a remembered stamp by
        // path and size alone.
        files.push_back({PathToUtf8(path), e.size, ec ? 0 : int64_t(time.time_since_epoch().count())});
    }
    return files;
}

// A group that is absent gives a count of 0 and an empty list. A missing key inside an entry reads
// as an empty path or 0.
std::vector<TBoardFileStamp> ReportedBoardFiles(const QSettings& constSettings) {
    // Reading an array needs the non-const calls; nothing is written.
    QSettings& settings = const_cast<QSettings&>(constSettings);
    std::vector<TBoardFileStamp> files;
    const int n = settings.beginReadArray(kGroup);
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        files.push_back({settings.value("Path").toString().toStdString(), settings.value("Size").toULongLong(),
                         settings.value("Time").toLongLong()});
    }
    settings.endArray();
    return files;
}

void RememberReportedBoardFiles(QSettings& settings, const std::vector<TBoardFileStamp>& files) {
    // The old group is cleared first, so that a shorter list leaves no entries behind past its new
    // count.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, int(files.size()));
    for (int i = 0; i < int(files.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("Path", QString::fromStdString(files[size_t(i)].Path));
        settings.setValue("Size", qulonglong(files[size_t(i)].Size));
        settings.setValue("Time", qlonglong(files[size_t(i)].Time));
    }
    settings.endArray();
    // Writes to the settings store at once rather than at some later point.
    settings.sync();
}

QString DamagedBoardsMessage(QSettings& settings, const fs::path& boardsFolder, const ConvertReport& report) {
    const std::vector<TBoardFileStamp> damaged = DamagedBoardFiles(boardsFolder);
    const std::vector<TBoardFileStamp> reported = ReportedBoardFiles(settings);
    // Files of other application folders stay remembered; this folder's list is replaced.
    std::vector<TBoardFileStamp> remembered;
    // Keeps only remembered files whose folder differs exactly from this one. The damaged files of
    // this folder are appended after the loop.
    for (const TBoardFileStamp& f : reported)
        if (fs::path(PathFromUtf8(f.Path)).parent_path() != boardsFolder) remembered.push_back(f);

    QString lines;
    int newFiles = 0;
    for (const std::string& line : report.problems) {
        const TBoardFileStamp* file = FileOfLine(line, damaged);
        // Skips a line about a file already reported with an equal stamp. A changed size or time
        // breaks the equality, and the file is reported again.
        if (file && std::find(reported.begin(), reported.end(), *file) != reported.end()) continue;
        // A line that names no damaged file is still shown, but does not count toward the advice.
        if (file) ++newFiles;
        lines += (lines.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    }
    remembered.insert(remembered.end(), damaged.begin(), damaged.end());
    // The stamps are written only when the list differs, order included, from the one read. An
    // unchanged folder causes no settings write.
    if (remembered != reported) RememberReportedBoardFiles(settings, remembered);
    if (lines.isEmpty()) return {};
    // If no shown line is about a damaged file, the lines are returned with no advice after them.
    if (newFiles == 0) return lines;
    return lines + "\n\n" +
           (newFiles == 1 ? QString("The editor cannot open this file. Move it out of the Boards folder to keep it, or "
                                    "delete it; it is not reported again while it stays as it is.")
                          : QString("The editor cannot open these files. Move them out of the Boards folder to keep "
                                    "them, or delete them; they are not reported again while they stay as they are."));
}

} // namespace quindelo
