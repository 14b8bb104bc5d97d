// SPDX-License-Identifier: MIT
// Commands that play the board with the slide engine: move, scramble.
#include "tool.h"

#include "engine/Scramble.h"
#include "engine/UnitEngine.h"
#include "model/elements.h"

#include <charconv>
#include <iostream>
#include <sstream>

namespace quindelo::tool {

namespace {

// Holds a move (D is a direction 1..4) and also reported cells, where D holds a mark kind, jump
// code or direction.
struct Triple {
    int X, Y, D;
};

// For example, {3, 4, 2} gives "[3,4,2]".
std::string Json(const Triple& t) {
    return "[" + std::to_string(t.X) + "," + std::to_string(t.Y) + "," + std::to_string(t.D) + "]";
}

std::string JsonList(const std::vector<Triple>& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i)
        s += (i ? "," : "") + Json(list[i]);
    return s + "]";
}

// The whole text must parse, so "3x" fails because end stops short, and "" fails. A leading '-' is
// accepted and is rejected by the range check in ParseMove.
bool ParseInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

Triple ParseMove(const std::string& arg) {
    Triple t{};
    // Exactly two commas are needed. For "3,4,2", a = 1 and b = 3. "3,4" fails because b is npos,
    // and "3,4,2,1" fails on its third comma.
    const size_t a = arg.find(','), b = a == std::string::npos ? a : arg.find(',', a + 1);
    if (b == std::string::npos || arg.find(',', b + 1) != std::string::npos ||
        !ParseInt(std::string_view(arg).substr(0, a), t.X) ||
        !ParseInt(std::string_view(arg).substr(a + 1, b - a - 1), t.Y) ||
        !ParseInt(std::string_view(arg).substr(b + 1), t.D))
        throw UsageError("a move is X,Y,D, not \"" + arg + "\"");
    // Moves may name the ring outside the board, since X starts at 0.
    if (t.X < 0 || t.X > 21 || t.Y < 0 || t.Y > 16 || t.D < 1 || t.D > 4)
        throw UsageError("move " + arg + " is off the grid (X 0..21, Y 0..16, D 1..4)");
    return t;
}

// What one move did, as test mode with highlights and invalidation marks on would show it.
struct MoveFacts {
    bool HasInvalidation = false, HasOverflow = false;
    Triple Invalidation{}, Overflow{};
    std::vector<Triple> Jumps, Turns;

    // Reads the engine's report after a move. Jumps and turns are collected only when the move
    // happened. Turns are kept only where TurnAt confirms a turn on the board as it stands after
    // the move.
    MoveFacts(const TMoveReport& r, const TBoardRecord& b) {
        HasInvalidation = r.Refused;
        if (r.Refused) Invalidation = {r.InvalidX, r.InvalidY, r.InvalidKind};
        HasOverflow = r.Overflow;
        if (r.Overflow) Overflow = {r.OverflowX, r.OverflowY, r.OverflowDir};
        if (!r.Moved) return;
        for (int i = 0; i < r.Jumps->Count; ++i) {
            const TCellEntry& e = r.Jumps->Entries[i];
            Jumps.push_back({e.X, e.Y, e.Code});
        }
        for (int i = 0; i < r.Turns->Count; ++i) {
            const TCellEntry& e = r.Turns->Entries[i];
            if (TurnAt(b, e.X, e.Y, e.Code)) Turns.push_back({e.X, e.Y, e.Code});
        }
    }
};

// Overflow messages of a scramble go to the error stream, as the editor shows them in a box.
void ReportOverflow(const TMoveReport& r) {
    // Prints a line only for reports whose move overflowed.
    if (r.Overflow) std::cerr << OverflowMessage(r.OverflowX, r.OverflowY, r.OverflowDir) << "\n";
}

// Reports the outcome in priority order: moved, then refused by overflow, then refused at a mark,
// then nothing to move. For example: "move 3,4,2: moved; used jumps 6,3,1".
std::string Readable(const Triple& m, bool result, const MoveFacts& h) {
    std::ostringstream out;
    out << "move " << m.X << "," << m.Y << "," << m.D << ": ";
    if (result) {
        out << "moved";
        auto list = [&](const char* name, const std::vector<Triple>& v) {
            if (v.empty()) return;
            out << "; " << name;
            for (const Triple& t : v)
                out << " " << t.X << "," << t.Y << "," << t.D;
        };
        list("used jumps", h.Jumps);
        list("used turns", h.Turns);
    } else if (h.HasOverflow) {
        out << "refused, " << OverflowMessage(h.Overflow.X, h.Overflow.Y, h.Overflow.D);
    } else if (h.HasInvalidation) {
        out << "refused at " << h.Invalidation.X << "," << h.Invalidation.Y << ", mark kind "
            << h.Invalidation.D;
    } else {
        out << "nothing to move";
    }
    return out.str();
}

} // namespace

// All moves are parsed before the board is loaded, so a malformed move fails with no output. Moves
// are applied in order to one board with one engine. A refused move does not stop later ones, and
// the exit code is 0 either way.
int RunMove(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--out"}, {"--json"});
    // No moves at all copies the board: what a solve of a board showing its pattern hands over.
    if (p.positional.empty() || (p.positional.size() < 2 && !p.Value("--out")))
        throw UsageError("move needs a board file and at least one X,Y,D or --out");
    std::vector<Triple> moves;
    for (size_t i = 1; i < p.positional.size(); ++i)
        moves.push_back(ParseMove(p.positional[i]));

    auto b = LoadBoard(p.positional[0]);
    const bool json = p.Has("--json");
    auto engine = std::make_unique<TEngine>();
    for (const Triple& m : moves) {
        const bool result = engine->MoveTile(*b, m.X, m.Y, m.D);
        // Facts come from engine->Report right after each MoveTile call.
        const MoveFacts facts(engine->Report, *b);
        if (json) {
            std::cout << "{\"move\":" << Json(m) << ",\"result\":" << (result ? "true" : "false")
                      << ",\"invalidation\":" << (facts.HasInvalidation ? Json(facts.Invalidation) : "null")
                      << ",\"overflow\":" << (facts.HasOverflow ? Json(facts.Overflow) : "null")
                      << ",\"usedJumps\":" << JsonList(facts.Jumps)
                      << ",\"usedTurns\":" << JsonList(facts.Turns) << "}\n";
        } else {
            std::cout << Readable(m, result, facts) << "\n";
        }
    }
    // The board is written once, after the last move.
    if (const auto out = p.Value("--out")) WriteBoardFile(PathFromUtf8(*out), *b);
    return 0;
}

int RunScramble(const Args& args) {
    const ParsedArgs p = ParseArgs(args, {"--seed", "--out"}, {"--json"});
    if (p.positional.size() != 1) throw UsageError("scramble takes exactly one board file");
    const auto seedText = p.Value("--seed");
    const auto out = p.Value("--out");
    if (!seedText || !out) throw UsageError("scramble needs --seed N and --out OUT.BRD");
    uint32_t seed = 0;
    {
        // Parsing into uint32_t rejects negatives, text after the number, and values above
        // 4294967295.
        const auto [end, ec] = std::from_chars(seedText->data(), seedText->data() + seedText->size(), seed);
        if (ec != std::errc() || end != seedText->data() + seedText->size() || seedText->empty())
            throw UsageError("--seed takes a whole number 0..4294967295");
    }

    auto b = LoadBoard(p.positional[0]);
    const bool json = p.Has("--json");
    auto engine = std::make_unique<TEngine>();
    // An unscrambleable board exits with 1 and writes no output file.
    if (!CanScramble(*engine, *b, ReportOverflow)) {
        if (json)
            std::cout << "{\"canScramble\":false,\"message\":\"Unable to scramble the board.\"}\n";
        else
            std::cout << "Unable to scramble the board.\n";
        return 1;
    }
    // The random sequence depends only on --seed.
    std::mt19937 rng(seed);
    const TScrambleResult r = Scramble(*engine, *b, rng, ReportOverflow);
    WriteBoardFile(PathFromUtf8(*out), *b);
    if (json) {
        std::cout << "{\"canScramble\":true,\"finished\":" << (r.Finished ? "true" : "false")
                  << ",\"target\":" << r.Target << ",\"done\":" << r.Done << ",\"restarts\":" << r.Restarts
                  << "}\n";
    } else if (r.Finished) {
        std::cout << "Scrambled with " << r.Done << " effective moves" << (r.Restarts ? " after " : "")
                  << (r.Restarts ? std::to_string(r.Restarts) + " restarts" : "") << ".\n";
    } else if (r.Done < r.Target) {
        std::cout
            << "Scramble stopped after " << r.Done << " of " << r.Target
            << " effective moves: no random move changed the board any more. Wrote the board as reached.\n";
    } else {
        std::cout << "Scramble gave up after " << r.Restarts + 1
                  << " rounds that all ended on the starting arrangement. Wrote the board unchanged.\n";
    }
    return 0;
}

std::optional<bool> CanScrambleBoard(const TBoardRecord& b) {
    // Works on a copy, so whatever CanScramble does to the board it is given leaves b unchanged.
    // No overflow reporter is passed here.
    auto copy = std::make_unique<TBoardRecord>(b);
    auto engine = std::make_unique<TEngine>();
    return CanScramble(*engine, *copy);
}

} // namespace quindelo::tool
