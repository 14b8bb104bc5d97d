// SPDX-License-Identifier: MIT
#include "TestPlay.h"

#include "MoveMarks.h"
#include "engine/Scramble.h"

#include <QAction>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

namespace quindelo {

namespace {

// Panel 2's text during the test whenever no message replaces it; SetMessage falls back to it for
// an empty message.
const char* const kTestHint = "Test the playability of the board, and press 'Esc' to back to Edit Mode";

// The invalidation shape with its bar on the side a tile pushed in direction d leaves by.
constexpr int kLeadingBar[5] = {0, DirRight, DirLeft, DirDown, DirUp};

// The wording is fixed, "moves" for one as well.
QString RestoredText(int moves) {
    return QStringLiteral("Pattern restored in %1 moves").arg(moves);
}

} // namespace

TTestPlay::TTestPlay(IWindowHost& host) : host_(host) {
    // The timers call back through the search task, which lives exactly as long as this.
    hourglassTimer_.setSingleShot(true);
    // The hourglass appears only when a search is still running half a second after it started, so
    // a quick search never changes the cursor.
    hourglassTimer_.setInterval(500);
    QObject::connect(&hourglassTimer_, &QTimer::timeout, &search_, [this] {
        // A search that ended just before the timeout leaves the cursor alone.
        if (!search_.Running()) return;
        hourglass_ = true;
        // -1 is the number that Cursor also returns while hourglass_ is set.
        host_.SetScreenCursor(-1);
    });
    markTimer_.setSingleShot(true);
    // A hint mark stays for about a second, then Unmark redraws the board.
    markTimer_.setInterval(1000);
    QObject::connect(&markTimer_, &QTimer::timeout, &search_, [this] { Unmark(); });
    // Repeating: each tick plays one move of the way back through PlayNext, which stops the timer
    // itself at the end of the way or when a move fails.
    playTimer_.setInterval(150);
    QObject::connect(&playTimer_, &QTimer::timeout, &search_, [this] { PlayNext(); });
}

int TTestPlay::GridCell(int pixel) {
    // Cells count from 1. Pixels from -8 up to kCellPixels - 9 give cell 1, and the next
    // kCellPixels pixels give cell 2.
    return (pixel + 8) / kCellPixels + 1;
}

int TTestPlay::Cursor(bool buttonHeld) const {
    // While the hourglass shows, it wins over every other cursor.
    if (hourglass_) return -1;
    const bool wheel = host_.Config().UseMouseWheel != 0;
    if (buttonHeld) return wheel ? 18 : 17; // CursorLeftRight : CursorGrab
    return wheel ? 19 : 16;                 // CursorUpDown : CursorFlat
}

void TTestPlay::Start(const TPattern* at) {
    const TEditorConfig& cfg = host_.Config();
    // Kept so that End can put panel 2 back as it was.
    savedStatus_ = host_.StatusText(2);
    moves_ = 0;
    message_.clear();
    way_ = {};
    host_.SetStatusText(2, kTestHint);
    TBoardRecord& b = host_.Document().PlayBoard();
    // backup_ is the pattern that the restored message, H and S aim for, and the one End puts
    // back.
    backup_ = b.Pattern;
    host_.SetEditingEnabled(false);
    host_.ClearPenImage();
    host_.SetScreenCursor(Cursor(false));
    host_.Renderer().Flags.TestModeActive = true;
    dragActive_ = false;
    // The move sound of this test: the configured file, when it exists.
    TEngine& e = *engine_;
    TMoveMarks& marks = host_.Marks();
    // Cleared first, so an unset or missing sound file leaves no sound from an earlier test.
    marks.SoundPath.clear();
    const std::string sound = Cp1252ToUtf8(cfg.MoveSound.Raw());
    if (!sound.empty()) marks.SoundPath = FindFileNoCase(host_.Folders().SoundsFolder(), sound + ".WAV");
    // A given start position wins over the scramble option.
    if (at) {
        b.Pattern = *at;
    } else if (cfg.ScrambleBeforeTest) {
        // The scramble runs on this thread: the hourglass cursor shows while it runs, and cursor 0
        // comes after it.
        host_.SetScreenCursor(-1);
        scrambling_ = true;
        const TMoveWatch show = [&marks](const TMoveReport& r) { marks.Show(r, true); };
        // An unscramblable board gets a warning and keeps its pattern.
        if (CanScramble(e, b, show)) {
            // Seeded from the clock, so each test scrambles differently.
            std::mt19937 rng(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
            Scramble(e, b, rng, show);
        } else {
            host_.Prompts().Warn("Unable to scramble the board.");
        }
        scrambling_ = false;
        host_.SetScreenCursor(0);
    }
    host_.Document().PatternMoved();
    // Reset as MoveBatch does after each batch, so the first move of the test starts a new batch.
    e.BatchMoves = 0;
}

void TTestPlay::End() {
    // The search and S are stopped before the question, so neither of them moves tiles or delivers
    // a result while the question is open.
    StopSearch();
    StopPlaying();
    markTimer_.stop();
    markShown_ = false; // the full drawing below wipes the mark
    way_ = {};
    host_.SetScreenCursor(0);
    host_.Renderer().Flags.TestModeActive = false;
    dragActive_ = false;
    TBoardDocument& doc = host_.Document();
    if (host_.Prompts().AskYesNo("Do you want to keep this modified pattern as O.P.?", TAnswer::No) ==
        TAnswer::Yes) {
        // The undo step holds the pattern from before the test.
        TPattern& reached = engine_->WorkPattern;
        reached = doc.Board().Pattern;
        // The board is put back to backup_ before Edit, so the step that Edit records goes from
        // backup_ to the pattern reached.
        doc.Change([&](TBoardRecord& b) { b.Pattern = backup_; }, 0);
        doc.Edit("O.P. Modification", [&](TBoardRecord& b) { b.Pattern = reached; });
    } else {
        doc.Change([&](TBoardRecord& b) { b.Pattern = backup_; });
    }
    host_.SetEditingEnabled(true);
    host_.ShowPenImage();
    host_.SetStatusText(2, savedStatus_);
}

void TTestPlay::MouseDown(Qt::MouseButton button, int px, int py) {
    if (Playing()) {
        StopPlaying();
        return;
    }
    // The button of this event is added in, so the cursor shows it as held.
    const Qt::MouseButtons held = QGuiApplication::mouseButtons() | button;
    host_.SetScreenCursor(Cursor(held & (Qt::LeftButton | Qt::RightButton)));
    // A second button during a drag keeps the first anchor. In wheel mode there is no dragging.
    if (dragActive_ || host_.Config().UseMouseWheel) return;
    dragActive_ = true;
    dragAnchorX_ = GridCell(px);
    dragAnchorY_ = GridCell(py);
}

void TTestPlay::MouseMove(Qt::MouseButtons buttons, int px, int py) {
    const int x = GridCell(px), y = GridCell(py);
    if (buttons & (Qt::LeftButton | Qt::RightButton)) host_.SetScreenCursor(Cursor(true));
    // The position text is painted after the moved tiles, so that it never delays them.
    const QString position = QString("%1,%2").arg(x).arg(y);
    // Only a changed position is queued, so moves within one cell post nothing.
    if (host_.StatusText(0) != position) {
        IWindowHost* host = &host_;
        QMetaObject::invokeMethod(
            host_.MainWindow(), [host, position] { host->SetStatusText(0, position); }, Qt::QueuedConnection);
    }
    if (!dragActive_) return;
    int& ax = dragAnchorX_;
    int& ay = dragAnchorY_;
    // The tile that was under the pointer follows it; a diagonal step counts as horizontal.
    if (x < ax) MoveByHand(x + 1, y, DirLeft);
    else if (x > ax) MoveByHand(x - 1, y, DirRight);
    else if (y < ay) MoveByHand(x, y + 1, DirUp);
    else if (y > ay) MoveByHand(x, y - 1, DirDown);
    else return;
    // The anchor becomes the pointer's cell whether or not the move happened. For example, a drag
    // from cell 5 to cell 4 tries the tile at 5 leftwards, and the anchor is then 4.
    ax = x, ay = y;
}

void TTestPlay::MouseUp() {
    dragActive_ = false;
    host_.SetScreenCursor(Cursor(false));
}

void TTestPlay::Wheel(int steps, Qt::MouseButtons buttons, int px, int py) {
    if (Playing()) {
        StopPlaying();
        return;
    }
    if (!host_.Config().UseMouseWheel) return;
    const int x = GridCell(px), y = GridCell(py);
    const bool sideways = buttons & (Qt::LeftButton | Qt::RightButton);
    // Positive steps move up, or left with a button held. Negative steps move down, or right with
    // a button held.
    const int d = steps > 0 ? (sideways ? DirLeft : DirUp) : (sideways ? DirRight : DirDown);
    // Each wheel step is a separate move by hand and is counted on its own.
    for (int i = 0; i < std::abs(steps); ++i)
        MoveByHand(x, y, d);
}

void TTestPlay::Key(int key) {
    if (Playing()) {
        StopPlaying();
        return;
    }
    if (key == Qt::Key_W) {
        TEditorConfig& cfg = host_.Config();
        cfg.UseMouseWheel = cfg.UseMouseWheel ? 0 : 1;
        // The menu check and the cursor follow the new value at once.
        host_.Menu("MenuWheel")->setChecked(cfg.UseMouseWheel != 0);
        host_.SetScreenCursor(Cursor(false));
    } else if (key == Qt::Key_Escape) {
        // A first Esc only stops a running search; the next Esc ends the test.
        if (Searching()) StopSearch();
        else End();
    } else if (key == Qt::Key_H) {
        ShowNextMove();
    } else if (key == Qt::Key_S) {
        PlayWayBack();
    }
}

void TTestPlay::MoveByHand(int x, int y, int d) {
    // A refused move leaves S and any running search as they were.
    if (!MoveBatch(x, y, d)) return;
    StopPlaying();
    // The way searched for was from the position just left.
    if (Searching()) StopSearch();
    Moved();
}

bool TTestPlay::MoveBatch(int x, int y, int d) {
    // A step that leaves the pattern as it was is no move.
    TBoardRecord& board = host_.Document().PlayBoard();
    // A full copy taken before the batch: a batch that returns the tiles to where they were
    // reports false, even though MoveTile changed something on the way.
    const TPattern before = board.Pattern;
    bool changed = false;
    // The engine wants cells inside the grid.
    if (OnGrid(x, y))
        for (int i = 0; i < board.MoveStep; ++i) {
            // changed collects the results over MoveStep repeats, and each move's report is shown
            // right away.
            changed |= engine_->MoveTile(board, x, y, d);
            host_.Marks().Show(engine_->Report, scrambling_);
        }
    // Reset even when the cell lies off the grid, so the next call starts a new batch.
    engine_->BatchMoves = 0;
    return changed && !SamePattern(before, board.Pattern);
}

void TTestPlay::Moved() {
    ++moves_;
    markShown_ = false; // the move's drawing repaints the marked cell
    markTimer_.stop();
    // Checked after every move. After twelve moves that bring the pattern back, panel 2 reads
    // "Pattern restored in 12 moves".
    if (SamePattern(host_.Document().Board().Pattern, backup_)) SetMessage(RestoredText(moves_));
    else if (!message_.isEmpty()) SetMessage({});
}

void TTestPlay::SetMessage(const QString& text) {
    message_ = text;
    host_.SetStatusText(2, text.isEmpty() ? QString(kTestHint) : text);
}

int TTestPlay::StepFromHere() const {
    const TPattern& now = host_.Document().Board().Pattern;
    // The first stored position equal to the board gives the step index. An index equal to
    // Steps.size() means the end of the way, as PlayNext checks.
    for (size_t i = 0; i < way_.Before.size(); ++i)
        if (SamePattern(way_.Before[i], now)) return int(i);
    return -1;
}

void TTestPlay::ShowNextMove() {
    if (SamePattern(host_.Document().Board().Pattern, backup_)) {
        SetMessage("The board shows its pattern");
        return;
    }
    const int i = StepFromHere();
    // A way found earlier that passes through this position is used again without a new search.
    if (i >= 0 && i < int(way_.Steps.size())) Mark(way_.Steps[size_t(i)]);
    else Search(TWanted::Hint);
}

void TTestPlay::PlayWayBack() {
    if (SamePattern(host_.Document().Board().Pattern, backup_)) {
        SetMessage("The board shows its pattern");
        return;
    }
    // A search is needed only when the board is off the known way; its result starts S by itself.
    if (StepFromHere() < 0) {
        Search(TWanted::Play);
        return;
    }
    // The first move is played at once, and the rest one per timer tick.
    playTimer_.start();
    PlayNext();
}

void TTestPlay::StopPlaying() {
    playTimer_.stop();
}

void TTestPlay::PlayNext() {
    const int i = StepFromHere();
    if (i < 0 || i >= int(way_.Steps.size())) {
        StopPlaying();
        return;
    }
    const TSearchMove m = way_.Steps[size_t(i)];
    Unmark();
    // A move that no longer changes the pattern stops S instead of repeating it.
    if (!MoveBatch(m.X, m.Y, m.D)) {
        StopPlaying();
        return;
    }
    Moved();
    // Stops once the board has reached the end of the way.
    if (StepFromHere() == int(way_.Steps.size())) StopPlaying();
}

void TTestPlay::Search(TWanted wanted) {
    wanted_ = wanted;
    // A request made while a search runs only changes wanted_: pressing S during an H search makes
    // the result play instead of mark.
    if (search_.Running()) return; // the search under way answers this one too
    // The search plays on copies: the board with its own pattern, and the position reached.
    auto board = std::make_shared<TBoardRecord>(host_.Document().Board());
    board->Pattern = backup_;
    const TPattern from = host_.Document().Board().Pattern;
    TSearchLimits limits;
    limits.MaxPositions = SearchLimit;
    // The worker reads the task's cancel flag, so Drop and Cancel can end it early.
    limits.Cancel = search_.CancelFlag();
    // post is unused: only the final delivery comes back, on this object's thread.
    search_.Start([this, board, from, limits](const TSearchTask::TPost&) -> TSearchTask::TDelivery {
        auto way = std::make_shared<TStepsBack>(FindStepsBack(*board, from, limits));
        return [this, way] { SearchDone(*way); };
    });
    hourglassTimer_.start();
}

void TTestPlay::SearchDone(const TStepsBack& way) {
    hourglassTimer_.stop();
    if (hourglass_) {
        hourglass_ = false;
        host_.SetScreenCursor(Cursor(false));
    }
    if (!way.Found) {
        // Only a complete search proves there is no way back. A cancelled one changes no message.
        if (way.End == TSearchEnd::Complete) SetMessage("No way back to the pattern from here");
        else if (way.End != TSearchEnd::Cancelled) SetMessage("No way back found within the search limit");
        return;
    }
    // Kept, so that H and S can follow it later without a new search.
    way_ = way;
    const int i = StepFromHere();
    // Nothing is marked or played when the way found does not pass through the board as it is now.
    if (i < 0 || i >= int(way_.Steps.size())) return;
    if (wanted_ == TWanted::Hint) {
        Mark(way_.Steps[size_t(i)]);
    } else {
        playTimer_.start();
        PlayNext();
    }
}

void TTestPlay::StopSearch() {
    // Drop rather than Cancel: no SearchDone arrives for this search afterwards, and way_ keeps
    // the way found before.
    search_.Drop();
    hourglassTimer_.stop();
    if (hourglass_) {
        hourglass_ = false;
        host_.SetScreenCursor(Cursor(false));
    }
}

void TTestPlay::Mark(const TSearchMove& m) {
    // Only one mark at a time: an earlier mark is wiped first.
    Unmark();
    // The hint shows whatever the option for refused-move marks says.
    host_.Renderer().DrawInvalidation(m.X, m.Y, kLeadingBar[m.D]);
    host_.ShowCell(m.X, m.Y);
    marked_ = m;
    markShown_ = true;
    // The mark timer ends the mark after about a second, unless a move or a new mark ends it
    // first.
    markTimer_.start();
}

void TTestPlay::Unmark() {
    if (!markShown_) return;
    markShown_ = false;
    markTimer_.stop();
    // The mark's cell is drawn again by the next partial drawing.
    host_.DrawBoard(false);
}

} // namespace quindelo
