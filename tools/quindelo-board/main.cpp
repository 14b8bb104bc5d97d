// SPDX-License-Identifier: MIT
// quindelo-board: inspect, check, convert, play and draw board files, and write them as text, without
// the editor.
#include "tool.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

namespace {

// Shown on standard error after a usage error and on standard output for --help.
constexpr const char* kUsage = R"(Usage: quindelo-board COMMAND ...

  new OUT.BRD                         write a new 6 x 6 board
  info BOARD.BRD [--json]             size, move step, names and element counts
  check BOARD.BRD [--json]            list what is wrong with a board (exit 1 if anything)
  normalise BOARD.BRD --out OUT.BRD   restore the board's invariants and write it
  convert FILE.BRD [--out OUT.BRD]    convert an old-format (15736-byte) board file
  transform BOARD.BRD (--mirror-lr | --mirror-tb | --rotate-cw | --rotate-ccw) --out OUT.BRD
                                      mirror the whole board left-right or top-bottom, or turn
                                      it a quarter clockwise or anticlockwise, and write it
  move BOARD.BRD [--out OUT.BRD] [--json] [X,Y,D ...]
                                      play moves with the game's sliding rules
  scramble BOARD.BRD --seed N --out OUT.BRD [--json]
                                      shuffle the board by random legal moves
  analyse BOARD.BRD [--max-positions N] [--json]
                                      search every position play reaches: dead ends, longest
                                      way back, how far the scramble goes
  solve BOARD.BRD (--seed N | --from OTHER.BRD) [--max-positions N] [--optimal] [--json]
                                      a way from the scrambled board back to its pattern
  render BOARD.BRD --out OUT.png [--app-folder DIR] [--graphics NAME] [--tiles NAME] [--test-mode]
                                      draw the board as a PNG picture
  text BOARD.BRD                      print the board as text
  from-text FILE.txt --out OUT.BRD    write the board a text describes (- reads standard input)
  --help                              print this text
  --version                           print the program's version

Exit status: 0 success, 1 a failure, a faulty board or no solution, 2 a usage error,
3 the search limit reached.
)";

} // namespace

int main(int argc, char** argv) {
    using namespace quindelo::tool;
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails with EFBIG, and the writer cleans up its
    // temporary file instead of the process dying halfway.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // On Windows the arguments are rebuilt from the wide command line as UTF-8; elsewhere they are
    // argv as given.
    const Args line = CommandLine(argc, argv);
    // With no command at all, the usage text goes to standard error and the exit status is 2.
    if (line.size() < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = line[1];
    // Each command sees only the arguments after its name.
    const Args args(line.begin() + 2, line.end());
    // Help that was asked for is not an error, so it goes to standard output with exit 0.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        // QUINDELO_VERSION is joined to the literal at compile time, so it must be a string
        // literal.
        std::puts("quindelo-board " QUINDELO_VERSION);
        return 0;
    }
    // Handlers return their own exit status and report failures by throwing; the catches below map
    // usage errors to 2 and every other failure to 1.
    try {
        if (command == "new") return RunNew(args);
        if (command == "info") return RunInfo(args);
        if (command == "check") return RunCheck(args);
        // Both spellings are accepted, as for analyse.
        if (command == "normalise" || command == "normalize") return RunNormalise(args);
        if (command == "convert") return RunConvert(args);
        if (command == "transform") return RunTransform(args);
        if (command == "move") return RunMove(args);
        if (command == "scramble") return RunScramble(args);
        if (command == "render") return RunRender(args);
        if (command == "analyse" || command == "analyze") return RunAnalyse(args);
        if (command == "solve") return RunSolve(args);
        if (command == "text") return RunText(args);
        if (command == "from-text") return RunFromText(args);
        // An unknown command is a usage error, so it is answered with the usage text and exit 2.
        throw UsageError("unknown command \"" + command + "\"");
    } catch (const UsageError& e) {
        std::cerr << "quindelo-board: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const quindelo::FileError& e) {
        std::cerr << "quindelo-board: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "quindelo-board: " << e.what() << "\n";
        return 1;
    }
}
