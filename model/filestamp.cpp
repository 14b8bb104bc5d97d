// SPDX-License-Identifier: MIT
#include "filestamp.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace quindelo {

namespace fs = std::filesystem;

namespace {

// std::hash values are only required to agree within one run of the program, so a stamp's hash is
// compared only against stamps taken in the same run.
size_t HashOf(std::span<const uint8_t> bytes) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

// A time that cannot be read becomes the default time; the stamp is still Known.
FileStamp StampOf(const fs::path& path, std::span<const uint8_t> bytes) {
    std::error_code ec;
    const auto modified = fs::last_write_time(path, ec);
    return {true, bytes.size(), ec ? fs::file_time_type{} : modified, HashOf(bytes)};
}

// The whole file is read into memory; a file that cannot be opened or read fully gives an unknown
// stamp.
FileStamp ReadStamp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    if (f.bad()) return {};
    return StampOf(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// Cheap tests come first: a missing file is no change, an unknown stamp counts as a change, and a
// different size decides without reading. Only an equal size reads and hashes the contents;
// Modified is never compared.
bool ChangedOnDisk(const fs::path& path, const FileStamp& last) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    if (!last.Known) return true;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size != last.Size) return true;
    const FileStamp now = ReadStamp(path);
    return !now.Known || now.Size != last.Size || now.Hash != last.Hash;
}

} // namespace quindelo
