// SPDX-License-Identifier: MIT
// Commands that search the positions of a board: analyse, solve.
#include "tool.h"

#include "engine/AnalysisText.h"
#include "engine/BoardStudy.h"
#include "engine/PositionSet.h"
#include "engine/Scramble.h"
#include "engine/Search.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace quindelo::tool {

namespace {

// The limit used when --max-positions is not given.
constexpr uint64_t kDefaultMaxPositions = 2000000;

// The value must be the whole argument: from_chars stops at the first non-digit, so "12x" leaves
// end short of the text's end and is refused, as are an empty value, 0, a minus sign, anything
// above TPositionSet::kMaxPositions and a number too large for uint64_t (result_out_of_range).
uint64_t ParseMaxPositions(const ParsedArgs& p) {
    const auto text = p.Value("--max-positions");
    if (!text) return kDefaultMaxPositions;
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty() || n < 1 ||
        n > TPositionSet::kMaxPositions)
        throw UsageError("--max-positions takes a whole number 1..268435454");
    return n;
}

// The same strictness applies to seeds: a value above 4294967295 does not fit uint32_t, so
// from_chars reports result_out_of_range and the seed is refused instead of wrapped.
uint32_t ParseSeed(const std::string& text) {
    uint32_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError("--seed takes a whole number 0..4294967295");
    return seed;
}

// A move as "X,Y,D", the form solve prints one per line so that the move command can take it.
std::string MoveText(const TSearchMove& m) {
    return std::to_string(m.X) + "," + std::to_string(m.Y) + "," + std::to_string(m.D);
}

// Each move becomes an array of three numbers: moves 1,2,3 and 4,5,6 give [[1,2,3],[4,5,6]], and
// no moves give [].
std::string MovesJson(const std::vector<TSearchMove>& moves) {
    std::string s = "[";
    for (size_t i = 0; i < moves.size(); ++i)
        s += (i ? ",[" : "[") + MoveText(moves[i]) + "]";
    return s + "]";
}

// A negative value stands for "not known" and prints as JSON null: -1 gives null, 7 gives 7.
std::string NumberOrNull(int64_t n) {
    return n < 0 ? "null" : std::to_string(n);
}

// Each element is converted to int64_t and printed as NumberOrNull does, so {3, -1} gives
// [3,null].
template <class T> std::string NumbersJson(const std::vector<T>& numbers) {
    std::string s = "[";
    for (size_t i = 0; i < numbers.size(); ++i)
        s += (i ? "," : "") + NumberOrNull(int64_t(numbers[i]));
    return s + "]";
}

// With no seeds there was no scrambled board to solve, so the whole field is null rather than an
// object of zeros.
std::string ScrambleSolvesJson(const TScrambleSolves& s) {
    if (s.Seeds == 0) return "null";
    return "{\"seeds\":" + std::to_string(s.Seeds) + ",\"found\":" + std::to_string(s.Found) +
           ",\"proved\":" + std::to_string(s.Proved) + ",\"min\":" + NumberOrNull(s.Least) +
           ",\"median\":" + NumberOrNull(s.Median) + ",\"max\":" + NumberOrNull(s.Most) +
           ",\"lowerBoundMedian\":" + NumberOrNull(s.BoundMedian) + ",\"lengths\":" + NumbersJson(s.Lengths) +
           "}";
}

} // namespace

int RunAnalyse(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--max-positions"}, {"--json"});
    if (p.positional.size() != 1) throw UsageError("analyse takes exactly one board file");
    TSearchLimits limits;
    limits.MaxPositions = ParseMaxPositions(p);
    const bool json = p.Has("--json");
    auto b = LoadBoard(p.positional[0]);

    // One study gives both the search analysis and the scramble figures printed below.
    const TBoardStudy study = StudyBoard(*b, limits);
    const TAnalysis& a = study.Analysis;

    const TScrambleDistances& sd = study.Scramble;
    const int64_t low = sd.Least, median = sd.Median, high = sd.Most;
    // The average number of moves from each expanded position; with none expanded it is 0 instead
    // of a division by zero, and 1000 moves over 400 positions print as 2.50.
    const double perPosition = a.Expanded ? double(a.Moves) / double(a.Expanded) : 0.0;
    char perText[32];
    std::snprintf(perText, sizeof perText, "%.2f", perPosition);

    if (json) {
        std::cout << "{\"positions\":" << a.Positions << ",\"complete\":" << (a.Complete() ? "true" : "false")
                  << ",\"movesPerPosition\":" << perText << ",\"deadEnds\":" << NumberOrNull(a.DeadEnds)
                  << ",\"deadEndExample\":" << MovesJson(a.DeadEndExample)
                  << ",\"diameter\":" << NumberOrNull(a.Diameter)
                  << ",\"scrambleDistance\":{\"min\":" << NumberOrNull(low)
                  << ",\"median\":" << NumberOrNull(median) << ",\"max\":" << NumberOrNull(high)
                  << ",\"seeds\":" << sd.Seeds << "},\"undecided\":" << NumberOrNull(a.Undecided)
                  << ",\"layers\":" << NumbersJson(a.Layers)
                  << ",\"scrambleSolves\":" << ScrambleSolvesJson(study.Solved) << "}\n";
        // Exit 3 tells a script that the position limit cut the search short; the JSON is printed
        // all the same.
        return a.Complete() ? 0 : 3;
    }

    // StudyText supplies only the wording of the counts; moves per position, the dead-end moves
    // and the layer counts come straight from the analysis.
    const TStudyText text = StudyText(study, TStudyWording::CommandLine, PlainNumber);
    std::ostringstream out;
    out << "Positions: " << text.Positions << "\n";
    out << "Moves per position: " << perText << "\n";
    out << "Dead ends: " << text.DeadEnds << "\n";
    if (!text.DeadEndWay.empty()) {
        out << text.DeadEndWay;
        for (const TSearchMove& m : a.DeadEndExample)
            out << " " << MoveText(m);
        out << "\n";
    }
    out << "Longest way back: " << text.Longest << "\n";
    out << "Positions by distance from the solved board:";
    for (uint64_t n : a.Layers)
        out << " " << n;
    out << "\n";
    out << text.ScrambleCaption << ": " << text.Scramble << "\n";
    std::cout << out.str();
    // What was found is printed all the same; the status tells a script the limit cut it.
    return a.Complete() ? 0 : 3;
}

int RunSolve(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--seed", "--from", "--max-positions"}, {"--json", "--optimal"});
    if (p.positional.size() != 1) throw UsageError("solve takes exactly one board file");
    const auto seedText = p.Value("--seed");
    const auto from = p.Value("--from");
    // Exactly one start must be named: both or neither is a usage error.
    if (bool(seedText) == bool(from)) throw UsageError("solve needs either --seed N or --from OTHER.BRD");
    TSearchLimits limits;
    limits.MaxPositions = ParseMaxPositions(p);
    TWayBackOptions options;
    options.ExactOnly = p.Has("--optimal");
    // The seed is parsed only when --seed was given, so a run with --from never meets a seed
    // error.
    const uint32_t seed = seedText ? ParseSeed(*seedText) : 0;
    const bool json = p.Has("--json");

    auto b = LoadBoard(p.positional[0]);
    TPattern start;
    if (from) {
        // Only the other board's Pattern is used as the start; the rest of that board is dropped.
        start = LoadBoard(*from)->Pattern;
    } else if (!ScrambledPattern(*b, seed, start)) {
        if (json)
            std::cout << "{\"canScramble\":false,\"message\":\"Unable to scramble the board.\"}\n";
        else
            std::cout << "Unable to scramble the board.\n";
        return 1;
    }

    const TWayBack w = FindWayBack(*b, start, limits, options);
    // Not found after a complete search means there is no solution (exit 1); not found otherwise
    // means the limit stopped the search (exit 3).
    const bool complete = w.End == TSearchEnd::Complete;
    const char* message = w.Found ? "" : complete ? "No solution." : "Search limit reached.";
    if (json) {
        std::cout << "{\"moves\":" << (w.Found ? MovesJson(w.Calls) : "null")
                  << ",\"length\":" << (w.Found ? std::to_string(w.Steps) : "null")
                  << ",\"optimal\":" << (w.Optimal ? "true" : "false") << ",\"lowerBound\":" << w.LowerBound
                  << ",\"positions\":" << w.Positions;
        // message is empty when a way was found, so it is added only when none was.
        if (!w.Found) std::cout << ",\"message\":" << JsonString(message);
        std::cout << "}\n";
    } else if (w.Found) {
        // The moves alone on standard output, so that they can be handed to move as they stand;
        // nothing at all when the board shows its pattern already.
        std::ostringstream out;
        for (const TSearchMove& m : w.Calls)
            out << MoveText(m) << "\n";
        std::cout << out.str();
        // The summary goes to standard error, so standard output keeps only the moves; with zero
        // steps nothing is said.
        if (w.Steps > 0)
            std::cerr << w.Steps << " move" << (w.Steps == 1 ? "" : "s") << " back to the board's pattern, "
                      << (w.Optimal ? "the fewest there are"
                                    : "at least " + std::to_string(w.LowerBound) + " needed")
                      << " (" << w.Positions << " positions searched)\n";
    } else {
        std::cout << message << "\n";
    }
    // 0 found, 1 no solution, 3 limit reached, as the usage text lists them.
    return w.Found ? 0 : complete ? 1 : 3;
}

} // namespace quindelo::tool
