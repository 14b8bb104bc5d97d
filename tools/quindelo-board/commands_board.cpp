// SPDX-License-Identifier: MIT
// Commands on board records: new, info, check, normalise, convert.
#include "tool.h"

#include "model/check.h"
#include "model/elements.h"

#include <iostream>

namespace quindelo::tool {

namespace {

// Returns a reference into p, so p must outlive the result. Zero or several positional arguments
// throw a UsageError naming the command.
const std::string& OnlyBoardArgument(const ParsedArgs& p, const char* command) {
    if (p.positional.size() != 1)
        throw UsageError(std::string(command) + " takes exactly one board file");
    return p.positional[0];
}

// Counts nonzero bytes of the text layer; a zero byte counts as no character.
int TextCharCount(const TBoardRecord& b) {
    int n = 0;
    for (const auto& column : b.TextLayer)
        for (uint8_t c : column) n += c != 0;
    return n;
}

// Counts nonzero tile codes on the grid; code 0 counts as an empty cell.
int TileCountOnGrid(const TBoardRecord& b) {
    int n = 0;
    for (const auto& column : b.Pattern.Tiles.Bytes)
        for (uint8_t t : column) n += t != 0;
    return n;
}

} // namespace

// Accepts no options. The record is zeroed before NewBoard, so anything NewBoard does not set is
// written as zero bytes.
int RunNew(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {}, {});
    if (p.positional.size() != 1) throw UsageError("new takes exactly one output file");
    auto b = std::make_unique<TBoardRecord>();
    std::memset(b.get(), 0, sizeof *b);
    NewBoard(*b);
    WriteBoardFile(PathFromUtf8(p.positional[0]), *b);
    return 0;
}

// Name fields are held as raw CP1252 bytes and converted to UTF-8 for both outputs. For JSON they
// are then quoted by JsonString.
int RunInfo(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {}, {"--json"});
    const auto b = LoadBoard(OnlyBoardArgument(p, "info"));
    const std::string board = Cp1252ToUtf8(b->BoardName.Raw());
    const std::string author = Cp1252ToUtf8(b->AuthorName.Raw());
    const std::string tiles = Cp1252ToUtf8(b->RecommendedTileSet.Raw());
    if (p.Has("--json")) {
        // Prints the whole report as a single-line JSON object.
        std::cout << "{\"width\":" << int(b->Width) << ",\"height\":" << int(b->Height)
                  << ",\"moveStep\":" << int(b->MoveStep) << ",\"boardName\":" << JsonString(board)
                  << ",\"authorName\":" << JsonString(author) << ",\"recommendedTileSet\":" << JsonString(tiles)
                  << ",\"tiles\":" << TileCountOnGrid(*b) << ",\"links\":" << LinkCount(*b)
                  << ",\"jumps\":" << JumpCount(*b) << ",\"turns\":" << TurnCount(*b)
                  << ",\"textChars\":" << TextCharCount(*b) << "}\n";
    } else {
        std::cout << "Size:                 " << int(b->Width) << " x " << int(b->Height) << "\n"
                  << "Move step:            " << int(b->MoveStep) << "\n"
                  << "Board name:           " << board << "\n"
                  << "Author:               " << author << "\n"
                  << "Recommended tile set: " << tiles << "\n"
                  << "Tiles:                " << TileCountOnGrid(*b) << "\n"
                  << "Links:                " << LinkCount(*b) << "\n"
                  << "Jump pairs:           " << JumpCount(*b) << "\n"
                  << "Turns:                " << TurnCount(*b) << "\n"
                  << "Text characters:      " << TextCharCount(*b) << "\n";
    }
    return 0;
}

// Exits with 1 when CheckBoard reports any problem, otherwise 0. The scramble result affects only
// the output, never the exit code.
int RunCheck(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {}, {"--json"});
    const auto b = LoadBoard(OnlyBoardArgument(p, "check"));
    const std::vector<std::string> problems = CheckBoard(*b);
    const std::optional<bool> canScramble = CanScrambleBoard(*b);
    if (p.Has("--json")) {
        std::cout << "{\"ok\":" << (problems.empty() ? "true" : "false") << ",\"problems\":[";
        for (size_t i = 0; i < problems.size(); ++i) std::cout << (i ? "," : "") << JsonString(problems[i]);
        std::cout << "]";
        // An empty canScramble leaves the field out of the JSON and the note out of the text.
        if (canScramble) std::cout << ",\"canScramble\":" << (*canScramble ? "true" : "false");
        std::cout << "}\n";
    } else {
        for (const std::string& line : problems) std::cout << line << "\n";
        if (problems.empty()) std::cout << "No problems found.\n";
        // The note appears only when the board is known not to be scrambleable.
        if (canScramble && !*canScramble) std::cout << "Note: no single move changes this board; it cannot be scrambled.\n";
    }
    return problems.empty() ? 0 : 1;
}

// Without --out the command refuses rather than writing over the input.
int RunNormalise(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--out"}, {});
    const std::string& in = OnlyBoardArgument(p, "normalise");
    const auto out = p.Value("--out");
    if (!out) throw UsageError("normalise needs --out OUT.BRD");
    auto b = LoadBoard(in);
    NormaliseBoard(*b);
    WriteBoardFile(PathFromUtf8(*out), *b);
    return 0;
}

int RunConvert(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--out"}, {});
    const std::string& in = OnlyBoardArgument(p, "convert");
    const auto out = p.Value("--out");
    std::string message;
    // When --out is missing, an empty path is passed to ConvertBoardFile.
    switch (ConvertBoardFile(PathFromUtf8(in), message, out ? PathFromUtf8(*out) : fs::path())) {
    case ConvertResult::Converted:
        std::cout << "Converted " << in << " to the current format" << (out ? " as " + *out : std::string()) << ".\n";
        return 0;
    case ConvertResult::AlreadyCurrent:
        std::cout << in << " is already in the current format" << (out ? "; copied to " + *out : std::string())
                  << ".\n";
        return 0;
    // A file that is not a board counts as success, with exit code 0.
    case ConvertResult::LeftAlone:
        std::cout << in << " is not a board file; left alone.\n";
        return 0;
    // NotGameFile and WrongSize are the only failures; their message goes to the error stream with
    // exit code 1.
    case ConvertResult::NotGameFile:
    case ConvertResult::WrongSize:
        std::cerr << "quindelo-board: " << message << "\n";
        return 1;
    }
    // Reached only for a result not listed above.
    return 1;
}

} // namespace quindelo::tool
