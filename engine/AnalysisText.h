// SPDX-License-Identifier: MIT
// A board's study in words, as the command-line tool's analyse prints it and the Board Analysis
// window shows it: one walk through the figures for both. The window words a few things its own
// way, beside captions of its own, and groups numbers as the user's locale does ("2,000,000");
// the tool prints plain digits. Plain C++, no Qt.
#pragma once

#include "BoardStudy.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quindelo {

// A number as the reader gets to see it.
using TNumberText = std::function<std::string(uint64_t)>;
std::string PlainNumber(uint64_t n);

enum class TStudyWording { CommandLine, Window };

struct TStudyText {
    std::string Positions; // "1680, every one play reaches"
    std::string DeadEnds;  // "none, every position reached can get back to the solved one"
    // On the command line, where there is a dead-end example: the words before its moves.
    std::string DeadEndWay;
    std::string Longest;         // "9 moves"
    std::string ScrambleCaption; // "Scramble distance", on the command line with the seeds
    std::string Scramble;        // "min 1, median 4, max 9"
};

TStudyText StudyText(const TBoardStudy& s, TStudyWording wording, const TNumberText& number);

// The longest way back in words: "9 moves"; on a board with dead ends it is the longest of the
// positions that can get back, and says how many cannot.
std::string LongestWayBackText(const TAnalysis& a, const TNumberText& number = PlainNumber);

} // namespace quindelo
