// SPDX-License-Identifier: MIT
// Board, pattern and configuration files: each is exactly one raw record, no header.
#pragma once

#include "board.h"
#include "config.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quindelo {

namespace fs = std::filesystem;

// A file that cannot be opened, read, created or written; the message names the file.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text <-> paths, whatever the platform's narrow encoding.
fs::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const fs::path& p);

// A file holds one record and nothing else: its bytes are the packed little-endian record itself.
template <class Record> std::span<const uint8_t> RecordBytes(const Record& r) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>);
    return {reinterpret_cast<const uint8_t*>(&r), sizeof r};
}
// Fills `dest`, a record of `size` bytes, from `bytes`, which must hold exactly `size` bytes;
// otherwise throws FileError naming `name` and leaves `dest` as it was. The file reader's check.
void RecordFromBytes(std::span<const uint8_t> bytes, void* dest, size_t size, std::string_view name);

// Reads a file that must hold exactly `size` bytes into `dest`. The bytes go to a scratch
// buffer first, so `dest` changes only when the whole record arrived. Throws FileError.
void ReadRecordFile(const fs::path& path, void* dest, size_t size);
// Creates or replaces the file atomically: a temporary file in the same folder, flushed to
// disk, renamed over the target, then the folder flushed so that the rename lasts. A write that
// fails at any step leaves the target as it was (or absent) and no temporary file behind.
// Throws FileError naming the file and the system's reason. Every file the programs write
// goes through here.
void WriteFileAtomic(const fs::path& path, const void* data, size_t size);

// The steps of WriteFileAtomic in the order it takes them. Write comes once for each piece of
// at most kWriteChunkBytes; SyncFolder is skipped where folders cannot be flushed (Windows).
enum class WriteStep { CreateTemp, Write, SyncFile, CloseFile, Rename, SyncFolder };
constexpr size_t kWriteChunkBytes = 64 * 1024;
const char* WriteStepName(WriteStep step);
// Asked before each step of every write; a nonzero errno makes that step fail as if the system
// had refused it, so that a full disk or a failing device can be reproduced at any point.
using WriteFaultHook = std::function<int(WriteStep step, const fs::path& target)>;
// Installs the hook (an empty one removes it) and returns the one it replaces.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);
inline void WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    WriteFileAtomic(path, bytes.data(), bytes.size());
}

inline void ReadBoardFile(const fs::path& p, TBoardRecord& b) { ReadRecordFile(p, &b, sizeof b); }
inline void WriteBoardFile(const fs::path& p, const TBoardRecord& b) { WriteFileAtomic(p, RecordBytes(b)); }
inline void ReadPatternFile(const fs::path& p, TPattern& pat) { ReadRecordFile(p, &pat, sizeof pat); }
inline void WritePatternFile(const fs::path& p, const TPattern& pat) { WriteFileAtomic(p, RecordBytes(pat)); }
inline void ReadConfigFile(const fs::path& p, TEditorConfig& c) { ReadRecordFile(p, &c, sizeof c); }
inline void WriteConfigFile(const fs::path& p, const TEditorConfig& c) { WriteFileAtomic(p, RecordBytes(c)); }

// The same records from bytes already in memory; `name` is the file name for the messages.
inline void BoardFromBytes(std::span<const uint8_t> bytes, TBoardRecord& b, std::string_view name) {
    RecordFromBytes(bytes, &b, sizeof b, name);
}
inline void PatternFromBytes(std::span<const uint8_t> bytes, TPattern& pat, std::string_view name) {
    RecordFromBytes(bytes, &pat, sizeof pat, name);
}
inline void ConfigFromBytes(std::span<const uint8_t> bytes, TEditorConfig& c, std::string_view name) {
    RecordFromBytes(bytes, &c, sizeof c, name);
}

// Builds a current record from the 15736 bytes of an old-format board: everything up to the
// ranking tables at the same offsets, empty ExtraRanks, the four board-information fields from
// their old offsets. String lengths above their capacity are cut.
void ConvertOldRecord(const uint8_t (&old)[kOldBoardRecordSize], TBoardRecord& out);

enum class ConvertResult {
    Converted,      // an old-format board, rewritten in the current format
    AlreadyCurrent, // already 16296 bytes: not touched
    LeftAlone,      // one of the game's other file kinds (.PZZ, .SGM)
    NotGameFile,    // any other ending: not touched, `message` says so
    WrongSize,      // a .BRD of neither size: not touched, `message` says so
};

// The current record for the bytes of a .BRD file named `name`: Converted from an old-format
// board, AlreadyCurrent (copied as they are) at the current size, otherwise WrongSize with
// `message` saying so and `out` untouched. ConvertBoardFile decides through it.
ConvertResult ConvertBoardBytes(std::span<const uint8_t> bytes, TBoardRecord& out, std::string& message,
                                std::string_view name);

// Converts the board file at `path`, writing the result to `out` (the same file when empty),
// atomically. Throws FileError when the file cannot be read or written.
ConvertResult ConvertBoardFile(const fs::path& path, std::string& message, const fs::path& out = {});

struct ConvertReport {
    std::vector<std::string> converted; // file names
    std::vector<std::string> problems;  // one readable line each
};
// Converts every old-format *.BRD of the folder. A file that cannot be converted is reported
// and the scan goes on with the next one.
ConvertReport ConvertOldBoards(const fs::path& boardsFolder);

// '*' and '?' wildcards, matched without regard to ASCII case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct FolderEntry {
    std::string name; // UTF-8, with its extension
    uintmax_t size;
};
// Regular files of `folder` whose names match `wildcard`, sorted by name without regard to case.
// A missing folder gives an empty list.
std::vector<FolderEntry> ListFolder(const fs::path& folder, std::string_view wildcard);

// A file name as the dialogs list it: without its last four characters.
std::string ListName(std::string_view fileName);

// The entry of `folder` named `name` without regard to ASCII case (exact match preferred);
// empty when there is none.
fs::path FindFileNoCase(const fs::path& folder, std::string_view name);

// Empty when `name` is acceptable as a file name typed by the user; otherwise why it is not
// (empty, path separators, "..", control or reserved characters).
std::string CheckUserFileName(std::string_view name);

} // namespace quindelo
