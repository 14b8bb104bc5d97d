// SPDX-License-Identifier: MIT
#include "PlainSearch.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace quindelo::search_detail {

namespace {

constexpr int kDirs = 4;
constexpr double kHopeless = 1000;
constexpr int kSplitDepth = 3; // pushes from the start to the positions threads take turns at

int Axis(int dirIndex) {
    return dirIndex < 2 ? 1 : 0; // left and right change columns, up and down rows
}

uint64_t Mix(TLineBound::TKey k) {
    uint64_t h = uint64_t(k) * 0x9E3779B97F4A7C15ull ^ uint64_t(k >> 64) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

// With one space, two pushes in a row along one line move only the space, as one push would: a
// shortest way takes turns between rows and columns. So where the row table asks for `rows`
// pushes up or down and the column table `cols` across, and the last push was along `lastAxis`
// (-1: none yet), the ways that take turns need at least this many.
int Alternating(int rows, int cols, int lastAxis) {
    if (lastAxis < 0) return std::max(rows + cols, 2 * std::max(rows, cols) - 1);
    const int next = lastAxis == 0 ? cols : rows, after = lastAxis == 0 ? rows : cols;
    return std::max(next > 0 ? 2 * next - 1 : 0, 2 * after);
}

} // namespace

bool TPlainBoard::Fits(const TBoardRecord& b, const TPattern& from) {
    return b.MoveStep >= 1 && MovesReversibleByConstruction(b) && LinkCount(from) == 0;
}

TPlainBoard::TPlainBoard(const TBoardRecord& b) : Board(b) {
    for (auto& column : CellAt)
        for (int16_t& c : column)
            c = -1;
    for (int y = 1; y <= kMaxHeight; ++y)
        for (int x = 1; x <= kMaxWidth; ++x)
            if (InsideBoard(b, x, y) && IsOpen(b, x, y)) {
                CellAt[x][y] = int16_t(Cells);
                X[Cells] = uint8_t(x), Y[Cells] = uint8_t(y);
                ++Cells;
            }
    for (int c = 0; c < Cells; ++c)
        for (int d = DirLeft; d <= DirDown; ++d) {
            const int x = X[c] + StepX(uint8_t(d)), y = Y[c] + StepY(uint8_t(d));
            Next[d - 1][c] = OnGrid(x, y) ? CellAt[x][y] : int16_t(-1);
        }
}

bool TPlainBoard::Read(const TPattern& p, uint8_t* codes) const {
    if (std::memcmp(p.Links, Board.Pattern.Links, sizeof p.Links) != 0) return false;
    for (int x = 1; x <= kMaxWidth; ++x)
        for (int y = 1; y <= kMaxHeight; ++y) {
            const int c = CellAt[x][y];
            if (c >= 0)
                codes[c] = p.Tiles.Bytes[x][y];
            else if (p.Tiles.Bytes[x][y] != Board.Pattern.Tiles.Bytes[x][y])
                return false;
        }
    return true;
}

TLineBound::TLineBound(const TPlainBoard& pb, const uint8_t* goal, int axis, size_t maxStates, TGuard* guard,
                       bool fineOnly) {
    int low = 255, high = 0;
    for (int c = 0; c < pb.Cells; ++c) {
        const int l = axis == 0 ? pb.Y[c] : pb.X[c];
        low = std::min(low, l), high = std::max(high, l);
    }
    if (pb.Cells == 0) return;
    Lines = high - low + 1;
    Along = axis;
    Line.resize(size_t(pb.Cells));
    for (int c = 0; c < pb.Cells; ++c)
        Line[size_t(c)] = (axis == 0 ? pb.Y[c] : pb.X[c]) - low;
    // Goal lines taken together in larger groups until the table fits; a few tries only, as
    // each may fill the table before it gives up.
    for (int group : {1, 2, 3, Lines})
        if (group <= Lines && !Stopped && (group == 1 || !fineOnly) &&
            Build(pb, goal, group, maxStates, guard)) {
            Grouped = group;
            Pack();
            return;
        }
    Keys.clear();
    Dist.clear();
}

size_t TLineBound::Slot(TKey key) const {
    const size_t mask = Dist.size() - 1;
    size_t i = size_t(Mix(key)) & mask;
    while (Dist[i] != kFar && Keys[i] != key)
        i = (i + 1) & mask;
    return i;
}

int TLineBound::Distance(TKey key) const {
    if (!Packed.empty()) {
        // Key and distance in one word: a probe reads a single cache line.
        const uint64_t k = uint64_t(key);
        for (size_t i = size_t(Mix(key)) & PackedMask;; i = (i + 1) & PackedMask) {
            const uint64_t e = Packed[i];
            if (e == kEmpty) return kFar;
            if ((e & kKeyMask) == k) return int(e >> 56);
        }
    }
    if (Dist.empty()) return 0;
    return Dist[Slot(key)];
}

void TLineBound::Pack() {
    if (Lines * Classes * Bits > 56) return;
    size_t size = 1024;
    while (size < Count * 2)
        size *= 2;
    Packed.assign(size, kEmpty);
    PackedMask = size - 1;
    for (size_t i = 0; i < Dist.size(); ++i) {
        if (Dist[i] == kFar) continue;
        size_t s = size_t(Mix(Keys[i])) & PackedMask;
        while (Packed[s] != kEmpty)
            s = (s + 1) & PackedMask;
        Packed[s] = uint64_t(Keys[i]) | uint64_t(Dist[i]) << 56;
    }
    Keys = {};
    Dist = {};
}

TLineBound::TKey TLineBound::KeyOf(const uint8_t* codes, int cells) const {
    TKey k = 0;
    for (int c = 0; c < cells; ++c)
        if (codes[c]) k += Unit(c, codes[c]);
    return k;
}

bool TLineBound::Build(const TPlainBoard& pb, const uint8_t* goal, int group, size_t maxStates,
                       TGuard* guard) {
    // A class per distinct count of a code's goal tiles over the groups of lines: with groups of
    // one line, each goal line's codes make one class.
    const int groups = (Lines + group - 1) / group;
    std::vector<std::vector<int>> vectors;
    std::memset(ClassOf, 0, sizeof ClassOf);
    {
        std::vector<std::vector<int>> ofCode(256, std::vector<int>(size_t(groups), 0));
        std::vector<bool> present(256, false);
        for (int c = 0; c < pb.Cells; ++c)
            if (goal[c]) ++ofCode[goal[c]][size_t(Line[size_t(c)] / group)], present[goal[c]] = true;
        for (int code = 1; code < 256; ++code) {
            if (!present[size_t(code)]) continue;
            const auto it = std::find(vectors.begin(), vectors.end(), ofCode[size_t(code)]);
            ClassOf[code] = uint8_t(it - vectors.begin());
            if (it == vectors.end()) vectors.push_back(ofCode[size_t(code)]);
        }
    }
    Classes = std::max(1, int(vectors.size()));
    std::vector<int> lineCells(size_t(Lines), 0);
    for (int c = 0; c < pb.Cells; ++c)
        ++lineCells[size_t(Line[size_t(c)])];
    const int most = *std::max_element(lineCells.begin(), lineCells.end());
    Bits = 1;
    while ((1 << Bits) <= most)
        ++Bits;
    if (Lines * Classes * Bits > 128) return false;
    // The ways to fill each line with the classes, multiplied: far above the abstract positions
    // there are, but where it is very far above the budget the breadth-first search would only
    // fill the table and give up.
    double estimate = 1;
    for (int cells : lineCells)
        for (int k = 1; k < Classes; ++k)
            estimate *= double(cells + k) / k;
    if (estimate > kHopeless * double(maxStates)) return false;

    // The longest push from a space on each line towards lower and higher lines: the open run
    // beyond some cell of the line.
    std::vector<int> reach[2] = {std::vector<int>(size_t(Lines), 0), std::vector<int>(size_t(Lines), 0)};
    for (int side = 0; side < 2; ++side) {
        const int dir = (Along == 0 ? (side ? DirDown : DirUp) : (side ? DirRight : DirLeft)) - 1;
        for (int c = 0; c < pb.Cells; ++c) {
            int run = 0;
            for (int n = pb.Next[dir][c]; n >= 0; n = pb.Next[dir][n])
                ++run;
            int& longest = reach[side][size_t(Line[size_t(c)])];
            longest = std::max(longest, run);
        }
    }

    Count = 0;
    Keys.assign(1024, 0);
    Dist.assign(1024, kFar);
    auto insert = [&](TKey key, uint8_t d) {
        if (2 * (Count + 1) > Dist.size()) {
            std::vector<TKey> keys(Keys.size() * 2, 0);
            std::vector<uint8_t> dist(Dist.size() * 2, kFar);
            keys.swap(Keys), dist.swap(Dist);
            for (size_t i = 0; i < dist.size(); ++i)
                if (dist[i] != kFar) {
                    const size_t s = Slot(keys[i]);
                    Keys[s] = keys[i], Dist[s] = dist[i];
                }
        }
        const size_t s = Slot(key);
        if (Dist[s] != kFar) return false;
        Keys[s] = key, Dist[s] = d;
        ++Count;
        return true;
    };

    std::vector<TKey> queue{KeyOf(goal, pb.Cells)};
    insert(queue[0], 0);
    const TKey field = (TKey(1) << Bits) - 1;
    std::vector<int> counts(size_t(Lines * Classes));
    std::vector<int> tiles(static_cast<size_t>(Lines));
    for (size_t q = 0; q < queue.size(); ++q) {
        TSearchEnd end;
        if (guard && (q & 255) == 0 && guard->Stop(0, 0, 0, end)) {
            Stopped = true;
            return false;
        }
        const TKey key = queue[q];
        const uint8_t d = Dist[Slot(key)];
        if (d + 1 >= kFar) return false;
        for (int l = 0; l < Lines; ++l) {
            tiles[size_t(l)] = 0;
            for (int k = 0; k < Classes; ++k) {
                const int n = int((key >> (Bits * (l * Classes + k))) & field);
                counts[size_t(l * Classes + k)] = n;
                tiles[size_t(l)] += n;
            }
        }
        auto unit = [&](int l, int k) { return TKey(1) << (Bits * (l * Classes + k)); };
        // One tile from each of the lines r + s, ..., r + s i shifted one line towards r.
        auto extend = [&](auto&& self, TKey at, int r, int s, int i, int most) -> bool {
            if (i == most) return true;
            const int from = r + s * (i + 1), to = r + s * i;
            if (from < 0 || from >= Lines || tiles[size_t(from)] == 0) return true;
            for (int k = 0; k < Classes; ++k) {
                if (!counts[size_t(from * Classes + k)]) continue;
                const TKey next = at - unit(from, k) + unit(to, k);
                if (insert(next, uint8_t(d + 1))) {
                    if (Count > maxStates) return false;
                    queue.push_back(next);
                }
                if (!self(self, next, r, s, i + 1, most)) return false;
            }
            return true;
        };
        for (int r = 0; r < Lines; ++r) {
            if (tiles[size_t(r)] >= lineCells[size_t(r)]) continue; // no space on the line
            if (!extend(extend, key, r, -1, 0, reach[0][size_t(r)])) return false;
            if (!extend(extend, key, r, +1, 0, reach[1][size_t(r)])) return false;
        }
    }
    return true;
}

TPlainSolver::TPlainSolver(const TPlainBoard& pb, const uint8_t* goal, size_t maxStates, TGuard* guard,
                           bool fineOnly)
    : Board(pb), Goal(goal, goal + pb.Cells), Rows(pb, goal, 0, maxStates, guard, fineOnly),
      Cols(pb, goal, 1, maxStates, guard, fineOnly) {
    for (int c = 0; c < pb.Cells; ++c)
        Spaces += goal[c] == 0;
}

bool TPlainSolver::ParityForbids(const uint8_t* codes) const {
    // A push of k tiles turns k + 1 cells round (space included) and takes the space k cells on:
    // the permutation's parity and the colour of the space's cell on a chessboard change
    // together. That needs the codes to be told apart: one space, no twins.
    if (Spaces != 1) return false;
    int goalCell[256];
    std::fill(std::begin(goalCell), std::end(goalCell), -1);
    for (int c = 0; c < Board.Cells; ++c) {
        if (goalCell[Goal[size_t(c)]] >= 0) return false;
        goalCell[Goal[size_t(c)]] = c;
    }
    std::vector<int> to(size_t(Board.Cells));
    int space = 0;
    for (int c = 0; c < Board.Cells; ++c) {
        if (goalCell[codes[c]] < 0) return false;
        to[size_t(c)] = goalCell[codes[c]];
        if (!codes[c]) space = c;
    }
    int parity = 0;
    std::vector<bool> seen(size_t(Board.Cells), false);
    for (int c = 0; c < Board.Cells; ++c)
        for (int n = c, length = 0; !seen[size_t(n)]; n = to[size_t(n)], ++length) {
            seen[size_t(n)] = true;
            if (length) parity ^= 1;
        }
    const int home = goalCell[0];
    return parity != ((Board.X[space] + Board.Y[space] + Board.X[home] + Board.Y[home]) & 1);
}

int TPlainSolver::Bound(const uint8_t* codes) const {
    int count[256] = {};
    for (int c = 0; c < Board.Cells; ++c)
        ++count[codes[c]], --count[Goal[size_t(c)]];
    for (int n : count)
        if (n) return TLineBound::kFar; // pushes keep the tiles
    if (ParityForbids(codes)) return TLineBound::kFar;
    const int r = Rows.Distance(Rows.KeyOf(codes, Board.Cells));
    const int c = Cols.Distance(Cols.KeyOf(codes, Board.Cells));
    if (r == TLineBound::kFar || c == TLineBound::kFar) return TLineBound::kFar;
    return Spaces == 1 ? Alternating(r, c, -1) : r + c;
}

namespace {

// Where a search split among threads hands a position out: the position and how it was reached.
struct TTask {
    std::vector<uint8_t> Codes;
    std::vector<int16_t> Space;
    TLineBound::TKey RowKey, ColKey;
    int G, Rows, Cols, LastAxis, LastSpace, LastDir, LastRun;
    std::vector<TSearchMove> Path;
};

// What the threads of one search share: a stop for all, and the positions visited in all.
struct TShared {
    std::atomic<bool> Halt{false};
    std::atomic<uint64_t> Visited{0};
    std::atomic<int> End{int(TSearchEnd::Complete)};
};

// The state of one depth-first search: the position, pushed in place and pushed back.
struct TDeepening {
    TDeepening(const TPlainBoard& b, const TLineBound& rows, const TLineBound& cols,
               const std::vector<uint8_t>& goal, TGuard& guard, int weight4, int limit, uint64_t maxVisits)
        : B(b), Rows(rows), Cols(cols), Goal(goal), Guard(guard), Weight4(weight4), Limit(limit),
          MaxVisits(maxVisits) {}

    const TPlainBoard& B;
    const TLineBound& Rows;
    const TLineBound& Cols;
    const std::vector<uint8_t>& Goal;
    TGuard& Guard;
    int Weight4, Limit;
    uint64_t MaxVisits;

    uint8_t Codes[TPlainBoard::kMaxCells] = {};
    int16_t Space[TPlainBoard::kMaxCells] = {};
    int Spaces = 0;
    TLineBound::TKey RowKey = 0, ColKey = 0;
    uint32_t Bound = 0, NextBound = 0;
    uint64_t Visited = 0;
    bool Stopped = false;
    TSearchEnd End = TSearchEnd::Complete;
    std::vector<TSearchMove> Path;
    // Split among threads: only the main one asks the guard; positions SplitDepth pushes deep are
    // collected into Tasks rather than searched.
    TShared* Shared = nullptr;
    bool Main = true;
    int SplitDepth = -1;
    std::vector<TTask>* Tasks = nullptr;

    int H() const {
        const int r = Rows.Distance(RowKey), c = Cols.Distance(ColKey);
        return r == TLineBound::kFar || c == TLineBound::kFar ? -1 : r + c;
    }

    void Shift(int from, int to, int axis) {
        const uint8_t code = Codes[from];
        Codes[to] = code;
        Codes[from] = 0;
        if (axis == 0)
            RowKey += Rows.Delta(from, to, code);
        else
            ColKey += Cols.Delta(from, to, code);
    }

    void Load(const TTask& t) {
        std::copy(t.Codes.begin(), t.Codes.end(), Codes);
        std::copy(t.Space.begin(), t.Space.end(), Space);
        RowKey = t.RowKey, ColKey = t.ColKey;
        Path = t.Path;
    }

    // Counts a visit; false when the search must stop.
    bool Visit(int g) {
        if (!Shared) {
            if (++Visited >= MaxVisits) {
                End = TSearchEnd::PositionLimit;
                return false;
            }
            return (Visited & 255) != 1 || !Guard.Stop(Visited, Visited, g, End);
        }
        if ((++Visited & 255) != 0) return true;
        TSearchEnd end = TSearchEnd::Complete;
        if (Shared->Visited.fetch_add(256, std::memory_order_relaxed) + 256 >= MaxVisits)
            end = TSearchEnd::PositionLimit;
        else if (Main && Guard.Stop(Shared->Visited.load(std::memory_order_relaxed), 0, g, end)) {
        } else if (!Shared->Halt.load(std::memory_order_relaxed))
            return true;
        if (end != TSearchEnd::Complete) Shared->End.store(int(end));
        Shared->Halt.store(true);
        return false;
    }

    // lastAxis: of the push that led here, -1 at the start; with one space a second push along
    // the same line only moves the space again along it, which one push does. Elsewhere the push
    // that undoes the last one (lastSpace, lastDir, lastRun) is left out.
    // rows, cols: the tables' distances of the position, the one the last push left as it was
    // being its parent's.
    bool Search(int g, int rows, int cols, int lastAxis, int lastSpace, int lastDir, int lastRun) {
        if (rows == TLineBound::kFar || cols == TLineBound::kFar) return false;
        // Weighted, the sharper figure overshoots more and the ways found grow longer.
        const int h = Spaces == 1 && Weight4 == 4 ? Alternating(rows, cols, lastAxis) : rows + cols;
        const uint32_t f = uint32_t(4 * g + Weight4 * h);
        if (f > Bound) {
            NextBound = std::min(NextBound, f);
            return false;
        }
        if (h == 0 && std::memcmp(Codes, Goal.data(), size_t(B.Cells)) == 0) return true;
        if (Limit && g >= Limit) return false;
        if (g == SplitDepth) {
            Tasks->push_back({std::vector<uint8_t>(Codes, Codes + B.Cells),
                              std::vector<int16_t>(Space, Space + Spaces), RowKey, ColKey, g, rows, cols,
                              lastAxis, lastSpace, lastDir, lastRun, Path});
            return false;
        }
        for (int si = 0; si < Spaces; ++si) {
            const int s = Space[si];
            for (int dir = 0; dir < kDirs; ++dir) {
                const int axis = Axis(dir);
                if (Spaces == 1 && axis == lastAxis) continue;
                int cur = s, run = 0;
                for (int n = B.Next[dir][cur]; n >= 0 && Codes[n]; n = B.Next[dir][cur]) {
                    Shift(n, cur, axis);
                    cur = n;
                    ++run;
                    if (Spaces > 1 && s == lastSpace && dir == lastDir && run == lastRun) continue;
                    Space[si] = int16_t(cur);
                    Stopped = !Visit(g);
                    if (!Stopped) {
                        Path.push_back(B.MoveOf(cur, dir + 1));
                        const int r = axis == 0 ? Rows.Distance(RowKey) : rows;
                        const int c = axis == 1 ? Cols.Distance(ColKey) : cols;
                        if (Search(g + 1, r, c, axis, cur, OppositeDirection(uint8_t(dir + 1)) - 1, run))
                            return true;
                        Path.pop_back();
                    }
                    if (Stopped) break;
                }
                const int back = OppositeDirection(uint8_t(dir + 1)) - 1;
                while (cur != s) {
                    const int p = B.Next[back][cur];
                    Shift(p, cur, axis);
                    cur = p;
                }
                Space[si] = int16_t(s);
                if (Stopped) return false;
            }
        }
        return false;
    }

    // One bound's search of the tasks, on this thread and one more: true when a way was found
    // (in Path). NextBound, Visited, Stopped and End take what both threads learnt.
    bool SearchTasks(const std::vector<TTask>& tasks) {
        TShared shared;
        shared.Visited = Visited;
        std::atomic<size_t> next{0};
        std::mutex mutex;
        bool found = false;
        std::vector<TSearchMove> way;
        uint32_t nextBound = NextBound;
        auto work = [&](bool main) {
            TDeepening d(B, Rows, Cols, Goal, Guard, Weight4, Limit, MaxVisits);
            d.Spaces = Spaces, d.Bound = Bound, d.NextBound = UINT32_MAX;
            d.Shared = &shared, d.Main = main;
            for (size_t i; !shared.Halt.load() && (i = next.fetch_add(1)) < tasks.size();) {
                const TTask& t = tasks[i];
                d.Load(t);
                if (d.Search(t.G, t.Rows, t.Cols, t.LastAxis, t.LastSpace, t.LastDir, t.LastRun)) {
                    std::lock_guard lock(mutex);
                    if (!found) found = true, way = d.Path;
                    shared.Halt.store(true);
                }
            }
            std::lock_guard lock(mutex);
            nextBound = std::min(nextBound, d.NextBound);
            shared.Visited.fetch_add(d.Visited & 255);
        };
        std::thread helper(work, false);
        work(true);
        helper.join();
        Visited = shared.Visited.load();
        NextBound = nextBound;
        if (found) {
            Path = std::move(way);
            return true;
        }
        End = TSearchEnd(shared.End.load());
        Stopped = shared.Halt.load();
        return false;
    }
};

} // namespace

TPlainSolver::TResult TPlainSolver::Deepen(const uint8_t* start, int weight4, uint64_t maxVisits,
                                           TGuard& guard, int limit, int threads) const {
    TResult r;
    auto d = std::make_unique<TDeepening>(Board, Rows, Cols, Goal, guard, weight4, limit, maxVisits);
    std::memcpy(d->Codes, start, size_t(Board.Cells));
    for (int c = 0; c < Board.Cells; ++c)
        if (!start[c]) d->Space[d->Spaces++] = int16_t(c);
    d->RowKey = Rows.KeyOf(start, Board.Cells);
    d->ColKey = Cols.KeyOf(start, Board.Cells);
    const int h = d->H();
    if (h < 0) return r;
    d->Bound = uint32_t(weight4 * h);
    std::vector<TTask> tasks;
    for (;;) {
        d->NextBound = UINT32_MAX;
        bool found = false;
        if (threads > 1) {
            // The positions a few pushes deep, shared out between the threads as they go.
            tasks.clear();
            d->SplitDepth = kSplitDepth;
            d->Tasks = &tasks;
            found = d->Search(0, Rows.Distance(d->RowKey), Cols.Distance(d->ColKey), -1, -1, -1, 0);
            if (!found && !d->Stopped && !tasks.empty()) found = d->SearchTasks(tasks);
        } else {
            found = d->Search(0, Rows.Distance(d->RowKey), Cols.Distance(d->ColKey), -1, -1, -1, 0);
        }
        r.Visited = d->Visited;
        if (found) {
            r.Outcome = TOutcome::Found;
            r.Moves = std::move(d->Path);
            if (weight4 == 4) r.Proved = int(r.Moves.size());
            return r;
        }
        if (d->Stopped) {
            r.Outcome = TOutcome::Stopped;
            r.End = d->End;
            return r;
        }
        if (d->NextBound == UINT32_MAX) return r; // nothing beyond: no way (within the limit)
        if (weight4 == 4 && !limit) r.Proved = int(d->NextBound / 4);
        d->Bound = d->NextBound;
    }
}

} // namespace quindelo::search_detail
