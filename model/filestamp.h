// SPDX-License-Identifier: MIT
// What the editor last read or wrote of a file, to tell whether another program has changed
// it since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace quindelo {

struct FileStamp {
    bool Known = false; // false: nothing was read or written yet
    uintmax_t Size = 0;
    std::filesystem::file_time_type Modified{};
    size_t Hash = 0; // of the whole contents
};

// The stamp of `path` holding `bytes`, taken right after they were read from it or written to
// it: size and hash from the bytes, time from the file.
FileStamp StampOf(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// The stamp of the file as it is on disk now; an unknown stamp when it cannot be read.
FileStamp ReadStamp(const std::filesystem::path& path);

// Whether writing to `path` now would overwrite something other than `last`: the file exists
// and its size or contents differ. A changed time alone (the same bytes written again, a
// touch) is no change, and neither is a file that is gone: nothing of it would be lost. With
// an unknown `last`, any file that exists counts as changed.
bool ChangedOnDisk(const std::filesystem::path& path, const FileStamp& last);

} // namespace quindelo
