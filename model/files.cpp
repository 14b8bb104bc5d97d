// SPDX-License-Identifier: MIT
#include "files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quindelo {

namespace {

std::string QuoteName(std::string_view name) { return "\"" + std::string(name) + "\""; }
std::string Quote(const fs::path& p) { return QuoteName(PathToUtf8(p)); }

// Text of errno value e through the generic category, so it reads the same on every platform.
std::string ErrnoText(int e) { return std::generic_category().message(e); }

// Deleter for FilePtr, so the stream is closed on every exit, including when ReadRecordFile throws
// FileError after opening.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// On Windows the mode letters are widened one by one and the wide path goes to _wfopen, so
// non-ASCII names open. Elsewhere the native narrow path goes to fopen. On failure the result is
// empty and errno is left for the caller's message.
FilePtr OpenFile(const fs::path& p, const char* mode) {
#ifdef _WIN32
    std::wstring m(mode, mode + std::strlen(mode));
    return FilePtr(_wfopen(p.c_str(), m.c_str()));
#else
    return FilePtr(std::fopen(p.c_str(), mode));
#endif
}

// ASCII-only: bytes outside A-Z, including every byte of a multi-byte UTF-8 character, come back
// unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// Lengths are compared first, so strings of different lengths never reach the byte loop.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Caps a stored string's length byte at its capacity, e.g. 30 with capacity 20 becomes 20, so a
// reader never runs past the field.
void CutLength(uint8_t& length, int capacity) {
    if (length > capacity) length = uint8_t(capacity);
}

std::string WrongSizeMessage(std::string_view name, uintmax_t size) {
    return "The board file " + QuoteName(name) + " is " + std::to_string(size) +
           " bytes long, neither the old (15736) nor the current (16296) size; it was left as it is";
}

// Every name of one ranking table is capped at 12.
template <class Table> void CutNames(Table& t) {
    for (auto& n : t.Names) CutLength(n.Length, 12);
}

} // namespace

// The bytes are reinterpreted as char8_t, so fs::path decodes them as UTF-8 rather than through
// the current locale; PathToUtf8 below is the inverse.
fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathToUtf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// Both size checks come before memcpy, so dest is written only when the byte count matches
// exactly.
void RecordFromBytes(std::span<const uint8_t> bytes, void* dest, size_t size, std::string_view name) {
    if (bytes.size() < size)
        throw FileError("Cannot read " + QuoteName(name) + ": the file is too short (" +
                        std::to_string(bytes.size()) + " bytes, " + std::to_string(size) + " expected)");
    if (bytes.size() > size)
        throw FileError("Cannot read " + QuoteName(name) + ": the file is too long (" + std::to_string(size) +
                        " bytes expected)");
    std::memcpy(dest, bytes.data(), size);
}

void ReadRecordFile(const fs::path& path, void* dest, size_t size) {
    FilePtr f = OpenFile(path, "rb");
    // errno still holds the failure of the open at this point.
    if (!f) throw FileError("Cannot open " + Quote(path) + ": " + ErrnoText(errno));
    // One byte past the record is enough to tell a file that is too long.
    std::vector<uint8_t> scratch(size + 1);
    // fread stops short at end of file without error, so ferror is what separates a read failure
    // from a short file.
    const size_t got = std::fread(scratch.data(), 1, size + 1, f.get());
    if (std::ferror(f.get())) throw FileError("Cannot read " + Quote(path) + ": read error");
    // The length test is left to RecordFromBytes: with size 100, got 101 means too long and got 60
    // means too short.
    RecordFromBytes({scratch.data(), got}, dest, size, PathToUtf8(path));
}

namespace {

// Guards faultHook, since SetWriteFaultHook may run while another thread writes.
std::mutex faultHookMutex;
WriteFaultHook faultHook;

// A copy is taken under the lock, so one write consults the same hook at every step even if it is
// replaced meanwhile.
WriteFaultHook CurrentFaultHook() {
    std::lock_guard lock(faultHookMutex);
    return faultHook;
}

// A name next to `path` that no other write of this or another process picks.
fs::path TempName(const fs::path& path) {
    // The counter separates writes within one clock tick of this process; the clock value
    // separates processes. CreateNew's exclusive flag makes a clash fail rather than overwrite.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path p = path;
    // The clock count is reduced modulo 1000000007 to keep the name short, e.g.
    // board.brd.tmp123456-0.
    p += ".tmp" + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++);
    return p;
}

// Used only on cleanup paths, where the error already being reported matters more than a failed
// removal.
void RemoveQuietly(const fs::path& p) {
    std::error_code ignored;
    fs::remove(p, ignored);
}

#ifdef _WIN32
// Fails if the name exists instead of truncating it; the descriptor is not inherited by child
// processes.
int CreateNew(const fs::path& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
// _write takes an unsigned count; pieces of at most kWriteChunkBytes fit.
long long WriteSome(int fd, const uint8_t* data, size_t size) { return _write(fd, data, unsigned(size)); }
int SyncFile(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
// Windows makes a rename last without flushing the folder.
constexpr bool kFolderSync = false;
int SyncFolder(const fs::path&) { return 0; }
#else
// O_EXCL refuses an existing name; O_CLOEXEC keeps the descriptor from child programs; 0666 is
// narrowed by the umask.
int CreateNew(const fs::path& p) { return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
long long WriteSome(int fd, const uint8_t* data, size_t size) { return ::write(fd, data, size); }
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
constexpr bool kFolderSync = true;
// 0 or the errno of the flush. A folder we may not open, or a file system that cannot flush
// folders, leaves the rename to the system as any program's would be.
int SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent, meaning the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // errno is taken before close, which could overwrite it.
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // These errors from fsync on a folder mean it cannot be flushed at all, so they count as
    // success.
    if (e == EINVAL || e == ENOTSUP || e == EBADF) e = 0;
    return e;
}
#endif

} // namespace

// The "?" fallback covers a value outside the enumeration.
const char* WriteStepName(WriteStep step) {
    switch (step) {
    case WriteStep::CreateTemp: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::SyncFile: return "fsync";
    case WriteStep::CloseFile: return "close";
    case WriteStep::Rename: return "rename";
    case WriteStep::SyncFolder: return "folder fsync";
    }
    return "?";
}

// Swapping under the lock hands back the previous hook, so a test can restore it afterwards.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook) {
    std::lock_guard lock(faultHookMutex);
    std::swap(faultHook, hook);
    return hook;
}

void WriteFileAtomic(const fs::path& path, const void* data, size_t size) {
    const WriteFaultHook hook = CurrentFaultHook();
    // Without a hook, every step reports 0 and runs for real.
    const auto injected = [&](WriteStep step) { return hook ? hook(step, path) : 0; };
    const auto failure = [&](const char* verb, const std::error_code& why) {
        return FileError(std::string(verb) + " " + Quote(path) + ": " + why.message());
    };
    const auto fromErrno = [](int e) { return std::error_code(e, std::generic_category()); };

    const fs::path temp = TempName(path);
    // An injected failure skips the real create, so no temporary file exists to remove.
    int e = injected(WriteStep::CreateTemp);
    int fd = -1;
    if (!e && (fd = CreateNew(temp)) < 0) e = errno;
    if (e) throw failure("Cannot create", fromErrno(e));
    // Closes the descriptor if it is still open and removes the temporary; fd is set to -1 once
    // closed, so discard never closes twice.
    const auto discard = [&](const std::error_code& why) {
        if (fd >= 0) CloseFile(fd);
        RemoveQuietly(temp);
        return failure("Cannot write", why);
    };

    const auto* bytes = static_cast<const uint8_t*>(data);
    // EINTR retries without counting progress. Example: 150000 bytes go as 65536, 65536 and 18928
    // when each call writes its whole piece.
    for (size_t done = 0; done < size;) {
        if ((e = injected(WriteStep::Write))) throw discard(fromErrno(e));
        const long long n = WriteSome(fd, bytes + done, std::min(size - done, kWriteChunkBytes));
        if (n < 0 && errno == EINTR) continue;
        // No progress without an error is a full disk in all but name.
        if (n <= 0) throw discard(fromErrno(n < 0 ? errno : ENOSPC));
        done += size_t(n);
    }
    if ((e = injected(WriteStep::SyncFile)) || (SyncFile(fd) != 0 && (e = errno))) throw discard(fromErrno(e));
    // Close runs even after an injected fault, so the descriptor is not leaked; the injected error
    // takes precedence over close's own errno.
    e = injected(WriteStep::CloseFile);
    if (CloseFile(fd) != 0 && !e) e = errno;
    fd = -1;
    if (e) throw discard(fromErrno(e));

    // A second name for the old file, so that a rename the folder cannot make last is undone
    // rather than reported as failed while the new contents stand.
    std::error_code ec;
    // If the existence check itself fails, ec is set and the file counts as absent.
    const bool existed = fs::exists(path, ec);
    fs::path kept;
    // The hard link is made only where the folder is flushed, as only there may the rename need
    // undoing. If linking fails, kept stays empty and the old contents cannot be restored.
    if (kFolderSync && existed) {
        // Named after the temporary, so that whoever clears away what a cut-short write left
        // finds both.
        kept = temp;
        kept += ".old";
        fs::create_hard_link(path, kept, ec);
        if (ec) kept.clear();
    }

    // Cleared because fs::exists or create_hard_link may have left an error in ec.
    ec.clear();
    if ((e = injected(WriteStep::Rename)))
        ec = fromErrno(e);
    else
        fs::rename(temp, path, ec);
    // The rename failed and the target is unchanged: the second name and the temporary both go.
    if (ec) {
        if (!kept.empty()) RemoveQuietly(kept);
        throw discard(ec);
    }

    // The folder flush failed. With a second name the old file is renamed back; with no earlier
    // file the new one is removed; otherwise nothing can be undone. Only when undoing fails does
    // the message say the new contents stand.
    if (kFolderSync && ((e = injected(WriteStep::SyncFolder)) || (e = SyncFolder(path.parent_path())))) {
        std::error_code undone;
        if (!kept.empty())
            fs::rename(kept, path, undone);
        else if (!existed)
            fs::remove(path, undone);
        else
            undone = fromErrno(e);
        if (undone)
            throw FileError("Cannot write " + Quote(path) + ": " + fromErrno(e).message() +
                            " (the file holds the new contents, but may lose them in a power cut)");
        throw failure("Cannot write", fromErrno(e));
    }
    // After success the second name is dropped; the old contents then have no name left.
    if (!kept.empty()) RemoveQuietly(kept);
}

void ConvertOldRecord(const uint8_t (&old)[kOldBoardRecordSize], TBoardRecord& out) {
    // Zeroing first leaves ExtraRanks and everything not copied below at zero.
    std::memset(&out, 0, sizeof out);
    const size_t kept = offsetof(TBoardRecord, ExtraRanks); // Width through GridRanks
    std::memcpy(&out, old, kept);
    for (auto& t : out.MainRanks) CutNames(t);
    for (auto& plane : out.GridRanks)
        for (auto& row : plane)
            for (auto& t : row) CutNames(t);
    // ExtraRanks stay all zero: empty names, values 0.
    out.MoveStep = old[15640];
    std::memcpy(&out.BoardName, old + 15641, sizeof out.BoardName);
    std::memcpy(&out.AuthorName, old + 15662, sizeof out.AuthorName);
    std::memcpy(&out.RecommendedTileSet, old + 15683, sizeof out.RecommendedTileSet);
    std::memcpy(out.Filler, old + 15734, sizeof out.Filler);
    // Lengths are cut after copying, since the old bytes may declare more than the current fields
    // hold.
    CutLength(out.BoardName.Length, 20);
    CutLength(out.AuthorName.Length, 20);
    CutLength(out.RecommendedTileSet.Length, 50);
}

// Only two sizes are accepted. The current size is copied verbatim with no length cutting. Any
// other size leaves out untouched, and the cast below is sound only because the size was just
// checked.
ConvertResult ConvertBoardBytes(std::span<const uint8_t> bytes, TBoardRecord& out, std::string& message,
                                std::string_view name) {
    if (bytes.size() == kBoardRecordSize) {
        std::memcpy(&out, bytes.data(), sizeof out);
        return ConvertResult::AlreadyCurrent;
    }
    if (bytes.size() != kOldBoardRecordSize) {
        message = WrongSizeMessage(name, bytes.size());
        return ConvertResult::WrongSize;
    }
    ConvertOldRecord(*reinterpret_cast<const uint8_t(*)[kOldBoardRecordSize]>(bytes.data()), out);
    return ConvertResult::Converted;
}

ConvertResult ConvertBoardFile(const fs::path& path, std::string& message, const fs::path& out) {
    const std::string text = PathToUtf8(path);
    // The kind is decided by the last three characters, upper-cased, e.g. maze.brd gives BRD;
    // names shorter than three are compared whole.
    const std::string ending = Upper(text.size() >= 3 ? std::string_view(text).substr(text.size() - 3) : text);
    if (ending == "PZZ" || ending == "SGM") return ConvertResult::LeftAlone;
    if (ending != "BRD") {
        message = "The File " + text + " is not a Quindelo's Game File";
        return ConvertResult::NotGameFile;
    }
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A size that cannot be read throws rather than being reported as a wrong size.
    if (ec) throw FileError("Cannot read " + Quote(path) + ": " + ec.message());
    const fs::path target = out.empty() ? path : out;
    // The size alone answers when there is nothing to write, and spares reading a large file.
    if (size != kBoardRecordSize && size != kOldBoardRecordSize) {
        message = WrongSizeMessage(text, size);
        return ConvertResult::WrongSize;
    }
    // Writing a current board to a different target still goes through: it is copied as it is.
    if (size == kBoardRecordSize && target == path) return ConvertResult::AlreadyCurrent;
    std::vector<uint8_t> bytes(size);
    // ReadRecordFile demands exactly size bytes, so a file that changed since file_size throws
    // FileError. The result can then only be Converted or AlreadyCurrent.
    ReadRecordFile(path, bytes.data(), bytes.size());
    auto fresh = std::make_unique<TBoardRecord>();
    const ConvertResult result = ConvertBoardBytes(bytes, *fresh, message, text);
    WriteBoardFile(target, *fresh);
    return result;
}

ConvertReport ConvertOldBoards(const fs::path& boardsFolder) {
    ConvertReport report;
    // The *.BRD pattern matches without regard to case. Files already at the current size are
    // skipped on the listed size without being opened. A size that could not be read lists as 0
    // and goes on to ConvertBoardFile.
    for (const FolderEntry& e : ListFolder(boardsFolder, "*.BRD")) {
        if (e.size == kBoardRecordSize) continue;
        try {
            std::string message;
            switch (ConvertBoardFile(boardsFolder / PathFromUtf8(e.name), message)) {
            case ConvertResult::Converted:
                report.converted.push_back(e.name);
                break;
            case ConvertResult::NotGameFile:
            case ConvertResult::WrongSize:
                report.problems.push_back(message);
                break;
            // AlreadyCurrent and LeftAlone are not reported.
            default:
                break;
            }
        } catch (const FileError& err) {
            report.problems.push_back(err.what());
        }
    }
    return report;
}

// '?' matches any single byte, so a multi-byte UTF-8 character needs several. Example: "*.BRD"
// against "a.b.brd" first matches ".b", fails at "." against "R", retries with the star taking
// "a.b", and succeeds.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative matcher with one backtrack point: linear enough for file names.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// An iteration error ends the listing quietly: a missing folder gives nothing, an error midway
// gives what was found. A file whose type cannot be read is skipped; one whose size cannot be read
// is listed with size 0.
std::vector<FolderEntry> ListFolder(const fs::path& folder, std::string_view wildcard) {
    std::vector<FolderEntry> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::string name = PathToUtf8(it->path().filename());
        if (!WildcardMatch(wildcard, name)) continue;
        const uintmax_t size = it->file_size(fileEc);
        out.push_back({name, fileEc ? 0 : size});
    }
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return Lower(x) < Lower(y); });
    });
    return out;
}

// Drops the last four bytes, e.g. "Maze.BRD" becomes "Maze"; a name of fewer than four bytes gives
// an empty string.
std::string ListName(std::string_view fileName) {
    return std::string(fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0));
}

fs::path FindFileNoCase(const fs::path& folder, std::string_view name) {
    std::error_code ec;
#ifndef _WIN32
    // On Windows this succeeds in any case and would answer with the name as typed, not as stored.
    const fs::path exact = folder / PathFromUtf8(name);
    if (fs::is_regular_file(exact, ec)) return exact;
#endif
    // The scan returns the first entry in directory order whose name matches without regard to
    // ASCII case; entries of any type qualify, not just regular files. An error ends it with an
    // empty path.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (EqualNoCase(PathToUtf8(it->path().filename()), name)) return it->path();
    return {};
}

// Tests run in order and the first failure is returned. Any "..", as in "a..b", is refused. Bytes
// from 128 up pass, so UTF-8 names are allowed.
std::string CheckUserFileName(std::string_view name) {
    if (name.empty()) return "The name is empty.";
    if (name == "." || name == ".." || name.find("..") != std::string_view::npos)
        return "A file name may not contain \"..\".";
    for (unsigned char c : name) {
        if (c < 32 || c == 127) return "A file name may not contain control characters.";
        if (c == '/' || c == '\\') return "A file name may not contain a folder separator.";
        if (c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return std::string("A file name may not contain the character '") + char(c) + "'.";
    }
    if (name.back() == ' ' || name.back() == '.') return "A file name may not end with a blank or a dot.";
    return {};
}

} // namespace quindelo
