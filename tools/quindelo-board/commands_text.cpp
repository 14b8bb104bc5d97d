// SPDX-License-Identifier: MIT
// Commands between board files and boards as text: text, from-text.
#include "tool.h"

#include "model/BoardText.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace quindelo::tool {

namespace {

// The whole text file, or standard input for "-".
std::string ReadText(const std::string& name) {
    // "-" reads standard input to its end; any other name is read in binary mode, so its bytes
    // arrive unchanged.
    if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream f(PathFromUtf8(name), std::ios::binary);
    // errno from the failed open gives the reason, such as "No such file or directory".
    if (!f) throw FileError("Cannot open \"" + name + "\": " + std::generic_category().message(errno));
    std::string text(std::istreambuf_iterator<char>(f), {});
    // Only bad() counts as an error; reaching the end of the file is the normal way the read
    // stops.
    if (f.bad()) throw FileError("Cannot read \"" + name + "\": read error");
    return text;
}

} // namespace

int RunText(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {}, {});
    if (p.positional.size() != 1) throw UsageError("text takes exactly one board file");
    const auto b = LoadBoard(p.positional[0]);
    // The copy is normalised only so that the byte comparison below can tell whether the loaded
    // board already was; b itself is not changed.
    auto normalised = std::make_unique<TBoardRecord>(*b);
    NormaliseBoardForText(*normalised);
    std::cout << BoardToText(*b) << std::flush;
    // A difference only adds a note on standard error; the text is still printed and the exit
    // status stays 0.
    if (std::memcmp(normalised.get(), b.get(), sizeof *b) != 0)
        std::cerr << "quindelo-board: note: " << p.positional[0]
                  << " is not normalised; the text shows it normalised, without what the text cannot hold\n";
    return 0;
}

int RunFromText(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--out"}, {});
    if (p.positional.size() != 1)
        throw UsageError("from-text takes exactly one text file (- for standard input)");
    const auto out = p.Value("--out");
    if (!out) throw UsageError("from-text needs --out OUT.BRD");
    const std::string& in = p.positional[0];
    const std::string text = ReadText(in);
    auto content = std::make_unique<TTextContent>();
    TTextError error;
    const std::string name = in == "-" ? "standard input" : in;
    // A text that does not parse, or that holds only an area, exits 1 with a message and writes no
    // file.
    if (!ReadBoardText(text, *content, error)) {
        std::cerr << "quindelo-board: " << name << ": " << error.What() << "\n";
        return 1;
    }
    if (!content->IsBoard) {
        std::cerr << "quindelo-board: " << name << " holds an area, not a whole board\n";
        return 1;
    }
    WriteBoardFile(PathFromUtf8(*out), content->Board);
    return 0;
}

} // namespace quindelo::tool
