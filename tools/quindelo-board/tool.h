// SPDX-License-Identifier: MIT
// Shared pieces of the quindelo-board command-line tool.
#pragma once

#include "model/board.h"
#include "model/files.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quindelo::tool {

using Args = std::vector<std::string>; // the arguments after the command name

// The whole command line, program name first, as UTF-8; on Windows also sets standard output and
// error to pass bytes through unchanged, so the tool writes the same bytes as on Linux.
Args CommandLine(int argc, char** argv);

// A command line the tool cannot use: printed with the usage text, exit 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a board file whole; throws FileError naming the file.
std::unique_ptr<TBoardRecord> LoadBoard(const std::string& path);

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);

// Splits arguments into positional ones and "--name value" / "--flag" options.
struct ParsedArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options; // flags have an empty value
    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
};
// `valued` names the options that take a value, `flags` those that do not; anything else
// starting with "--" is a usage error.
ParsedArgs ParseArgs(const Args& args, std::initializer_list<std::string_view> valued,
                     std::initializer_list<std::string_view> flags);

int RunNew(const Args& args);
int RunInfo(const Args& args);
int RunNormalise(const Args& args);
int RunConvert(const Args& args);
int RunTransform(const Args& args);
int RunCheck(const Args& args);
int RunMove(const Args& args);
int RunScramble(const Args& args);
int RunRender(const Args& args);
int RunAnalyse(const Args& args);
int RunSolve(const Args& args);
int RunText(const Args& args);
int RunFromText(const Args& args);

// Whether some single move changes the board's pattern (nullopt where the engine is absent).
std::optional<bool> CanScrambleBoard(const TBoardRecord& b);

} // namespace quindelo::tool
