// SPDX-License-Identifier: MIT
#include "tool.h"

#include <cstdio>

namespace quindelo::tool {

// The record is allocated on the heap and filled by ReadBoardFile; the caller gets either a loaded
// board or whatever ReadBoardFile throws.
std::unique_ptr<TBoardRecord> LoadBoard(const std::string& path) {
    auto b = std::make_unique<TBoardRecord>();
    ReadBoardFile(PathFromUtf8(path), *b);
    return b;
}

// An empty string means drawable, with both sides from 1 up to kMaxWidth and kMaxHeight; anything
// else gives a sentence that callers put after the file name.
std::string WhyNotDrawable(const TBoardRecord& b) {
    if (b.Width >= 1 && b.Width <= kMaxWidth && b.Height >= 1 && b.Height <= kMaxHeight) return {};
    return "the board is " + std::to_string(b.Width) + " x " + std::to_string(b.Height) +
           " cells, which cannot be drawn (at most 20 x 15)";
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// Options are kept in the order given, repeats included; Has and Value look only for the first
// match.
bool ParsedArgs::Has(std::string_view name) const {
    for (const auto& [k, v] : options)
        if (k == name) return true;
    return false;
}

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
    for (const auto& [k, v] : options)
        if (k == name) return v;
    return std::nullopt;
}

ParsedArgs ParseArgs(const Args& args, std::initializer_list<std::string_view> valued,
                     std::initializer_list<std::string_view> flags) {
    ParsedArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything not starting with "--" is positional, including "-" and single-dash words.
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            out.positional.push_back(a);
            continue;
        }
        bool known = false;
        for (auto v : valued)
            if (a == v) {
                // A valued option given last has no value and is refused; otherwise the next
                // argument is taken whatever it is, even one starting with "--".
                if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
                out.options.emplace_back(a, args[++i]);
                known = true;
            }
        for (auto f : flags)
            if (a == f) {
                out.options.emplace_back(a, std::string());
                known = true;
            }
        // An option must be in one of the two lists passed for its command, so options of other
        // commands are refused too.
        if (!known) throw UsageError("unknown option " + a);
    }
    return out;
}

} // namespace quindelo::tool
