// SPDX-License-Identifier: MIT
// Damaged board files of the Boards folder, reported once each: the start-up scan finds them
// every time, and an author who keeps such a file (to repair it, or as a keepsake) should not be
// told about it again at every start. Remembered in the editor's settings, beside AppFolder.
#pragma once

#include "model/files.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QSettings;

namespace quindelo {

// A file as it was when reported: a file changed since (size or time) is reported again.
struct TBoardFileStamp {
    std::string Path; // UTF-8, whole, so that two application folders do not mix
    uintmax_t Size = 0;
    int64_t Time = 0; // modification time, in the file system's own ticks
    bool operator==(const TBoardFileStamp&) const = default;
};

// The *.BRD files of the folder that are not board records: any size but 16296 bytes, as they
// are after the start-up scan converted what it could.
std::vector<TBoardFileStamp> DamagedBoardFiles(const fs::path& boardsFolder);

// The files remembered as reported, and a way to replace them, under "DamagedBoards" in
// `settings`.
std::vector<TBoardFileStamp> ReportedBoardFiles(const QSettings& settings);
void RememberReportedBoardFiles(QSettings& settings, const std::vector<TBoardFileStamp>& files);

// What the start-up says after ConvertOldBoards(`boardsFolder`) gave `report`: the problem lines
// of files not reported before (and every line that names no damaged file, such as a failed
// conversion), then what the author can do. Empty when there is nothing new to say. Remembers
// the damaged files now in the folder, so that files gone or repaired are forgotten.
QString DamagedBoardsMessage(QSettings& settings, const fs::path& boardsFolder, const ConvertReport& report);

} // namespace quindelo
