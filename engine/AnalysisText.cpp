// SPDX-License-Identifier: MIT
#include "AnalysisText.h"

namespace quindelo {

namespace {

// "1 move", "12 moves".
std::string Count(int64_t n, const char* one, const char* many, const TNumberText& number) {
    // One move is written as a bare "1 " and never goes through the number formatter; any other
    // count does: Count(12, "move", "moves", number) gives number(12) + " moves".
    return n == 1 ? std::string("1 ") + one : number(uint64_t(n)) + " " + many;
}

std::string PositionsText(const TAnalysis& a, const TNumberText& number) {
    const std::string n = number(a.Positions);
    // Complete and Cancelled each get their own wording; every other end, whatever limit stopped
    // the search, falls to the default wording about the search limit.
    switch (a.End) {
    case TSearchEnd::Complete: return n + ", every one play reaches";
    case TSearchEnd::Cancelled: return n + " before the search was cancelled";
    default: return n + ", where the search limit cut the search";
    }
}

void DeadEndsText(const TAnalysis& a, bool window, const TNumberText& number, TStudyText& t) {
    // A negative count means the dead ends are not known. A cancelled search says only "unknown";
    // any other end also gives the reason.
    if (a.DeadEnds < 0) {
        t.DeadEnds = a.End == TSearchEnd::Cancelled
                         ? "unknown"
                         : "unknown: some moves cannot be undone, and the search could not follow them all back";
        return;
    }
    // The plain "none" is used only when nothing is left undecided either.
    if (a.DeadEnds == 0 && a.Undecided == 0) {
        t.DeadEnds = window ? "none: every position reached can get back"
                            : "none, every position reached can get back to the solved one";
        return;
    }
    // A cut search says what it looked at, so that "none" is not read as "none at all".
    t.DeadEnds = a.DeadEnds == 0 ? "none among " + number(a.Positions) + " positions searched"
                                 : Count(a.DeadEnds, "position", "positions", number) + " cannot get back to " +
                                       (window ? "the pattern" : "the solved one");
    // The dead-end example is worded only when one exists. The window adds its length to DeadEnds;
    // the command line puts it in DeadEndWay, the words printed before the example's moves.
    if (!a.DeadEndExample.empty()) {
        const std::string steps = Count(a.DeadEndSteps, "move", "moves", number);
        if (window) t.DeadEnds += ", the nearest " + steps + " from the pattern";
        else t.DeadEndWay = "A way from the solved position into one (" + steps + "):";
    }
    // Undecided positions are added after the dead-end figure, so "none among N positions
    // searched" can be followed by how many could not be settled.
    if (a.Undecided > 0)
        t.DeadEnds +=
            "; " + number(uint64_t(a.Undecided)) + " reach the solved board only through positions beyond the limit";
}

// The scrambles solved one by one, where the search could not tell how far they lie.
std::string SolvedText(const TScrambleSolves& s, bool window, const TNumberText& number) {
    // Seed and found counts use std::to_string, so they never get the locale grouping that the
    // number formatter may add.
    const std::string found = " for the " + std::to_string(s.Found) + " ways found";
    const std::string proved = std::to_string(s.Proved) + " of " + std::to_string(s.Seeds) + " proved shortest";
    const std::string bound = "; at least " + number(uint64_t(s.BoundMedian)) + " by the lower bound";
    if (!window) {
        if (s.Found == 0) return "no way back found" + bound;
        return "min " + number(uint64_t(s.Least)) + ", median " + number(uint64_t(s.Median)) + ", max " +
               number(uint64_t(s.Most)) + " moves" + (s.Found < s.Seeds ? found : "") + "; " + proved + bound;
    }
    // On the window, the lower bound is added only when it is above zero.
    if (s.Found == 0)
        return "no way back found for any of " + std::to_string(s.Seeds) + " scrambles" +
               (s.BoundMedian > 0 ? bound : "");
    // With Median 4, Least 1, Most 9, Found 100 of 100 Seeds and Proved 60, this gives "median 4
    // moves (least 1, most 9), 60 of 100 proved shortest". The bound is appended only when some
    // found ways are unproved and BoundMedian > 0.
    return "median " + Count(s.Median, "move", "moves", number) + " (least " + number(uint64_t(s.Least)) +
           ", most " + number(uint64_t(s.Most)) + ")" + (s.Found < s.Seeds ? found + ";" : ",") + " " + proved +
           (s.Proved < s.Found && s.BoundMedian > 0 ? bound : "");
}

// The scramble distances as the analysis knows them.
std::string DistancesText(const TAnalysis& a, const TScrambleDistances& s, bool window, const TNumberText& number) {
    // Past the cut, or on a complete search no way back at all.
    const std::string none = a.Complete() ? "no way back" : "beyond the search";
    // A negative distance is written as the none wording chosen above, which depends on whether
    // the search was complete.
    auto text = [&](int64_t n) { return n < 0 ? none : number(uint64_t(n)); };
    if (!window) return "min " + text(s.Least) + ", median " + text(s.Median) + ", max " + text(s.Most);
    // On the window, a negative Least gives one sentence covering every seed.
    if (s.Least < 0) return none + " for all " + std::to_string(s.Seeds) + " scrambles";
    return "least " + text(s.Least) + ", median " + text(s.Median) + ", most " + text(s.Most) + " moves back (" +
           std::to_string(s.Seeds) + " scrambles)";
}

} // namespace

std::string PlainNumber(uint64_t n) {
    return std::to_string(n);
}

TStudyText StudyText(const TBoardStudy& s, TStudyWording wording, const TNumberText& number) {
    const bool window = wording == TStudyWording::Window;
    const TAnalysis& a = s.Analysis;
    TStudyText t;
    t.Positions = PositionsText(a, number);
    DeadEndsText(a, window, number, t);
    t.Longest = LongestWayBackText(a, number);
    t.ScrambleCaption = "Scramble distance";
    // Scramble text comes from one of three sources, checked in order: scrambles solved one by
    // one, no scrambles at all (unknown if cancelled), or the analysis's own distances.
    if (s.Solved.Seeds > 0) {
        if (!window) t.ScrambleCaption += " over " + std::to_string(s.Solved.Seeds) + " seeds, by solving";
        t.Scramble = SolvedText(s.Solved, window, number);
    } else if (s.Scramble.Seeds == 0) {
        t.Scramble = a.End == TSearchEnd::Cancelled ? "unknown"
                     : window                       ? "none: the board cannot be scrambled"
                                                    : "none, the board cannot be scrambled";
    } else {
        if (!window) t.ScrambleCaption += " over " + std::to_string(s.Scramble.Seeds) + " seeds";
        t.Scramble = DistancesText(a, s.Scramble, window, number);
    }
    return t;
}

std::string LongestWayBackText(const TAnalysis& a, const TNumberText& number) {
    auto count = [&](int64_t n, const char* one, const char* many) {
        // Unlike Count, this always formats through number, even for 1.
        return number(uint64_t(n)) + " " + (n == 1 ? one : many);
    };
    if (a.Diameter < 0) return "unknown: the search is not complete";
    const std::string longest = count(a.Diameter, "move", "moves");
    // A DeadEnds of zero, or negative (unknown), leaves the plain figure.
    if (a.DeadEnds <= 0) return longest;
    // Dead ends have no way back, so the figure is of the others alone; where only the pattern
    // itself gets back it is 0, which must not read as an easy board.
    const std::string dead = "; " + count(a.DeadEnds, "position", "positions") + " cannot";
    // Positions 1680 with 80 dead ends and Diameter 9 gives "9 moves for the 1600 positions that
    // can get back; 80 positions cannot". With 1679 dead ends, back is 1, and the text says only
    // the pattern itself can get back.
    const uint64_t back = a.Positions - uint64_t(a.DeadEnds);
    if (back <= 1) return longest + ": only the pattern itself can get back" + dead;
    return longest + " for the " + number(back) + " positions that can get back" + dead;
}

} // namespace quindelo
