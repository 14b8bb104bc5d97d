// SPDX-License-Identifier: MIT
#include "BoardStudy.h"

#include "Scramble.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace quindelo {

namespace {

// What solving the scrambles may take: about twenty seconds for the hundred, shared out as they
// go so that the time the quick ones leave goes to the hard ones, each between a quarter of a
// second and three seconds; a million positions each at most.
constexpr double kSolveSeconds = 20;
constexpr double kLeastSeconds = 0.25, kMostSeconds = 3;
constexpr uint64_t kSolvePositions = 1000000, kSolveExactPositions = 20000;

int LowerMedian(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// The game's scrambles of seeds 1..kScrambleDistanceSeeds solved with FindWayBack, on two worker
// threads where there are two cores (the searches share nothing); this thread reports progress
// and waits. Nothing when cancelled.
TScrambleSolves SolveScrambles(const TBoardRecord& b, const TSearchLimits& limits, TSearchProgress progress) {
    const int seeds = kScrambleDistanceSeeds;
    const int threads = limits.Threads > 1 && std::thread::hardware_concurrency() > 1 ? 2 : 1;
    auto cancelled = [&] { return limits.Cancel && limits.Cancel->load(std::memory_order_relaxed); };
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    TSearchLimits each;
    each.MaxPositions = std::min(limits.MaxPositions, kSolvePositions);
    each.Threads = 1;
    each.Cancel = limits.Cancel;
    // A short exact search, so that the time goes to finding a way.
    TWayBackOptions options;
    options.ExactPositions = kSolveExactPositions;
    std::vector<int> lengths(size_t(seeds), -1), bounds(size_t(seeds), 0);
    std::vector<char> optimal(size_t(seeds), 0);
    std::mutex mutex;
    std::condition_variable wake;
    int next = 0, solved = 0, running = threads;
    std::exception_ptr failed;
    auto work = [&] {
        for (;;) {
            int i = 0;
            TSearchLimits mine = each;
            {
                std::lock_guard lock(mutex);
                if (next >= seeds || failed || cancelled()) break;
                i = next++;
                mine.MaxSeconds = std::clamp(threads * (kSolveSeconds - elapsed()) / (seeds - i),
                                             kLeastSeconds, kMostSeconds);
            }
            try {
                TPattern from;
                if (!ScrambledPattern(b, uint32_t(i + 1), from))
                    throw std::logic_error("a board that scrambles no more");
                const TWayBack w = FindWayBack(b, from, mine, options);
                std::lock_guard lock(mutex);
                lengths[size_t(i)] = w.Found ? w.Steps : -1;
                bounds[size_t(i)] = w.LowerBound;
                optimal[size_t(i)] = w.Found && w.Optimal;
                ++solved;
            } catch (...) {
                std::lock_guard lock(mutex);
                failed = std::current_exception();
            }
            wake.notify_one();
        }
        std::lock_guard lock(mutex);
        --running;
        wake.notify_one();
    };
    if (limits.Progress) limits.Progress(progress);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);

    // Progress about ten times a second, and once more at the end.
    const double before = progress.Seconds;
    {
        std::unique_lock lock(mutex);
        double last = 0;
        for (int reported = 0;;) {
            const bool over = running == 0;
            const double t = elapsed();
            if (limits.Progress && solved != reported && (over || t - last >= 0.1)) {
                progress.ScramblesSolved = reported = solved;
                progress.Seconds = before + t;
                last = t;
                lock.unlock();
                limits.Progress(progress);
                lock.lock();
            }
            if (over) break;
            wake.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    for (std::thread& t : workers)
        t.join();
    if (failed) std::rethrow_exception(failed);
    if (cancelled()) return {};

    TScrambleSolves r;
    r.Seeds = seeds;
    std::vector<int> found;
    for (int i = 0; i < seeds; ++i) {
        if (lengths[size_t(i)] < 0) continue;
        found.push_back(lengths[size_t(i)]);
        r.Proved += optimal[size_t(i)];
    }
    r.Found = int(found.size());
    if (r.Found) {
        r.Least = *std::min_element(found.begin(), found.end());
        r.Most = *std::max_element(found.begin(), found.end());
        r.Median = LowerMedian(found);
    }
    r.BoundMedian = LowerMedian(bounds);
    r.Lengths = std::move(lengths);
    return r;
}

} // namespace

TBoardStudy StudyBoard(const TBoardRecord& b, const TSearchLimits& limits) {
    TBoardStudy s;
    s.Analysis = TBoardAnalyser(b).Run(limits);
    s.Scramble = s.Analysis.ScrambleDistance;
    const TAnalysis& a = s.Analysis;
    // Scrambles beyond the position limit: the analysis cannot tell how far they lie. (After the
    // time limit, the time is up.)
    if (a.End == TSearchEnd::PositionLimit && s.Scramble.Seeds > 0 && s.Scramble.Most < 0)
        s.Solved = SolveScrambles(b, limits, {a.Positions, a.Expanded, a.Depth, a.Seconds, 0});
    auto board = std::make_unique<TBoardRecord>(b);
    auto engine = std::make_unique<TEngine>();
    for (const TSearchMove& m : s.Analysis.DeadEndExample)
        engine->MoveTile(*board, m.X, m.Y, m.D);
    s.DeadEnd = board->Pattern;
    return s;
}

TStepsBack FindStepsBack(const TBoardRecord& b, const TPattern& from, const TSearchLimits& limits) {
    const TWayBack way = FindWayBack(b, from, limits);
    TStepsBack w;
    w.End = way.End;
    w.Positions = way.Positions;
    if (!way.Found) return w;
    w.Steps = way.Moves;

    auto board = std::make_unique<TBoardRecord>(b);
    board->Pattern = from;
    auto engine = std::make_unique<TEngine>();
    for (const TSearchMove& m : w.Steps) {
        w.Before.push_back(board->Pattern);
        for (int i = 0; i < b.MoveStep; ++i)
            if (!engine->MoveTile(*board, m.X, m.Y, m.D)) break;
    }
    w.Before.push_back(board->Pattern);
    if (!SamePattern(board->Pattern, b.Pattern)) {
        w.Steps.clear();
        w.Before.clear();
        return w;
    }
    w.Found = true;
    return w;
}

} // namespace quindelo
