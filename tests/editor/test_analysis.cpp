// SPDX-License-Identifier: MIT
// Board Analysis (Tools › Analyse) and the way back in test mode (H, S): searches on a worker
// thread whose results come back through the event loop, the marks and moves they make, and what
// they leave alone (the board file, the undo step, the menus).
#include "editor_test_support.h"

#include "editor/DistanceChart.h"
#include "editor/UnitAnalysis.h"
#include "editor/UnitMain.h"
#include "engine/BoardStudy.h"
#include "engine/Scramble.h"
#include "tests/core/board_picture.h"
#include "tools/make-assets/samples.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <chrono>
#include <fstream>
#include <functional>
#include <numeric>
#include <thread>

namespace quindelo {
namespace {

using test::AddJump;
using test::BoardFromPicture;
using test::PatternPicture;
using test::TScratchAppFolder;
using test::TScriptedPrompts;

// Builds the named sample from the sample table. A name not in the table records a non-fatal
// failure and returns nullptr, and every caller here dereferences the result at once, so only real
// sample file names may be passed.
std::unique_ptr<TBoardRecord> Sample(const std::string& file) {
    for (const samples::Sample& s : samples::SampleDefinitions())
        if (file == s.file) return samples::BuildSample(s);
    ADD_FAILURE() << "no sample " << file;
    return nullptr;
}

// Reads the whole file as raw bytes so a saved board can be compared byte for byte before and
// after. A file that cannot be opened reads as an empty string.
std::string FileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs the event loop until `done` holds; ctest's time limit ends a wait that never does.
template <class F> void WaitFor(F done) {
    // Each pass delivers queued events for up to 20 ms, which is how results posted from the
    // worker thread reach the windows. The short sleep keeps the loop from spinning while the
    // worker runs.
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An editor showing `board`, saved in the Boards folder as `name` and opened from there, so that
// it has a file and no changes.
struct Editor {
    // Declared first, so the scratch folder exists before the main window reads its path. Members
    // are destroyed in reverse order, so the folder outlives the window.
    TScratchAppFolder app;
    TScriptedPrompts prompts;
    // The state is created before `main`, which is handed a reference to it, and is destroyed
    // after it.
    std::unique_ptr<TEditorState> state = std::make_unique<TEditorState>();
    std::unique_ptr<TFormMain> main;
    fs::path file;

    // The window and its dialogs are created first, then the config is adjusted, then the board is
    // saved and opened. The editor therefore starts with a file name and no changes, which
    // ExpectUntouched relies on.
    explicit Editor(const TBoardRecord& board, const std::string& name = "Study") {
        TStartOptions options;
        options.AppFolder = app.Path();
        main = std::make_unique<TFormMain>(*state, options, &prompts);
        main->CreateDialogs();
        state->EditorConfig.ScrambleBeforeTest = 0;
        state->EditorConfig.MoveSound.SetRaw("");
        file = Open(board, name);
    }
    fs::path Open(const TBoardRecord& board, const std::string& name) {
        // Writes the board into the Boards folder and opens it from there. EXPECT_TRUE is
        // non-fatal, so the path is returned even when opening fails.
        const fs::path path = state->BoardPath(name);
        WriteBoardFile(path, board);
        EXPECT_TRUE(main->OpenBoardFile(path));
        return path;
    }
    // Writes through this reference change the play board without notifying the document's
    // listeners, so the analysis form does not learn of them.
    TBoardRecord& Board() { return test::SetUpBoard(state->Document); }
    TFormAnalysis& Analysis() { return *main->FormAnalysis(); }
    TTestPlay& Test() { return main->TestPlay(); }
    // Triggers the menu action as the F9 shortcut would, then waits until the worker has finished.
    // It returns only once the labels show final figures.
    void Analyse() {
        main->Menu("MenuAnalyse")->trigger();
        WaitFor([&] { return !Analysis().Searching(); });
    }
    // A test from the position seed's scramble leaves.
    void TestFromScramble(uint32_t seed) {
        // ASSERT_* inside a helper returns only from the helper. The calling test goes on even if
        // no scramble was made or test mode did not start.
        TPattern from;
        ASSERT_TRUE(ScrambledPattern(Board(), seed, from));
        Test().Start(&from);
        ASSERT_TRUE(main->Renderer().Flags.TestModeActive);
    }
    // Ends the test, keeping the pattern reached or not.
    void EndTest(TAnswer keep = TAnswer::No) {
        // Escape asks whether to keep the pattern reached. The single queued answer replaces any
        // leftovers, so a second question would fail the test.
        prompts.Answers = {keep};
        main->FormKeyPress(Qt::Key_Escape);
        EXPECT_FALSE(main->Renderer().Flags.TestModeActive);
    }
    void Click(Qt::MouseButton button, int x, int y) {
        // Cells are 48 pixels square and numbered from 1, so (x, y) becomes the centre of the
        // cell. For example, cell (2, 3) is pixel (72, 120).
        main->ImageMainMouseDown(button, Qt::NoModifier, 48 * (x - 1) + 24, 48 * (y - 1) + 24);
        main->ImageMainMouseUp(button, Qt::NoModifier, 48 * (x - 1) + 24, 48 * (y - 1) + 24);
    }
    // Neither the file nor the board's undo history nor its "Modified" mark changed.
    void ExpectUntouched(const std::string& bytes, const TPattern& pattern) {
        // Checks four things: the file's bytes, the play pattern, the Modified flag, and whether
        // the Undo item is enabled.
        EXPECT_EQ(FileBytes(file), bytes);
        EXPECT_TRUE(SamePattern(Board().Pattern, pattern));
        EXPECT_FALSE(state->Document.Modified());
        EXPECT_FALSE(main->Menu("MenuUndo")->isEnabled());
    }
};

TEST(BoardAnalysis, AnalyseFollowsTestOnF9AndTheOthersStayAsTheyWere) {
    Editor e(*Sample("Round the Bend"));
    const QList<QAction*> items = e.main->TopMenu("&Tools")->actions();
    // Index 2 is the separator between Snapshot and Test, so its caption and key are both empty.
    const struct {
        const char* caption;
        const char* key;
    } expected[] = {{"&Displace ..", "F7"}, {"S&napshot", "F8"}, {"", ""}, {"&Test ..", "F10"}, {"Analyse ..", "F9"}};
    // The mirrors and rotations come after a separator (see test_areas.cpp).
    ASSERT_GT(items.size(), 5);
    // Checked before the loop so the mirrors and rotations are known to sit outside the five items
    // compared.
    EXPECT_TRUE(items[5]->isSeparator());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->text(), expected[i].caption) << i;
        EXPECT_EQ(items[i]->shortcut().toString(), expected[i].key) << i;
    }
    EXPECT_TRUE(items[2]->isSeparator());

    // During a test the Tools menu is off, Analyse with it.
    e.main->MenuTestClick();
    EXPECT_FALSE(e.main->Menu("MenuAnalyse")->isEnabled());
    e.EndTest();
    EXPECT_TRUE(e.main->Menu("MenuAnalyse")->isEnabled());
}

TEST(BoardAnalysis, RoundTheBendIsSearchedCompletelyOffTheWindowsThread) {
    Editor e(*Sample("Round the Bend"));
    const std::string bytes = FileBytes(e.file);
    const TPattern pattern = e.Board().Pattern;
    TFormAnalysis& a = e.Analysis();
    // The form is not modal, so trigger returns while the search is still running on the worker.
    // That is why Searching() and the Cancel button can be checked before waiting.
    e.main->Menu("MenuAnalyse")->trigger();
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.isModal()) << "the editor stays usable";
    EXPECT_TRUE(a.Searching());
    EXPECT_TRUE(a.ButtonCancel->isEnabled());
    WaitFor([&] { return !a.Searching(); });

    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.LabelPositions->text(), "1,680, every one play reaches");
    EXPECT_EQ(a.LabelDeadEnds->text(), "none: every position reached can get back");
    EXPECT_EQ(a.LabelLongest->text(), "9 moves");
    EXPECT_EQ(a.LabelScramble->text(), "least 1, median 4, most 9 moves back (100 scrambles)");
    EXPECT_FALSE(a.ButtonShow->isEnabled());
    EXPECT_FALSE(a.ButtonCancel->isEnabled());
    // The chart: every position at its distance from the solved board, out to the longest.
    ASSERT_TRUE(a.Chart->isVisibleTo(&a));
    const std::vector<uint64_t>& layers = a.Chart->Counts();
    // One bar per distance from 0 to 9 moves, matching the longest distance of 9. The bars sum to
    // the 1,680 positions found.
    ASSERT_EQ(layers.size(), 10u);
    EXPECT_EQ(std::accumulate(layers.begin(), layers.end(), uint64_t(0)), 1680u);
    EXPECT_EQ(a.Chart->BarText(0), "1 position at 0 moves");

    // Again on the same board: the result stands, no new search.
    const TBoardStudy* before = a.Result();
    a.ButtonCloseClick();
    EXPECT_FALSE(a.isVisible());
    e.main->MenuAnalyseClick();
    EXPECT_FALSE(a.Searching());
    EXPECT_EQ(a.Result(), before);
    e.ExpectUntouched(bytes, pattern);
}

TEST(BoardAnalysis, NumbersAreGroupedAsTheUsersLocaleGroupsThem) {
    // Saves the default locale and restores it at the end, so later tests in the same process
    // format numbers as before. The checks are non-fatal, so the restore always runs.
    const QLocale saved;
    const struct {
        QLocale locale;
        const char* million;
        const char* text;
    } cases[] = {
        {QLocale::c(), "2,000,000", "none among 2,000,000 positions; 1,436,599 beyond, 12 moves"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2,000,000",
         "none among 2,000,000 positions; 1,436,599 beyond, 12 moves"},
        {QLocale(QLocale::German, QLocale::Germany), "2.000.000",
         "none among 2.000.000 positions; 1.436.599 beyond, 12 moves"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(GroupedNumber(2000000), c.million) << c.locale.name().toStdString();
        // GroupDigits groups each run of digits inside the text: 2000000 and 1436599 are grouped,
        // while 12 has too few digits to change.
        EXPECT_EQ(GroupDigits("none among 2000000 positions; 1436599 beyond, 12 moves"), c.text);
    }
    QLocale::setDefault(saved);
}

TEST(BoardAnalysis, ACutSearchSaysWhatItCannotKnow) {
    Editor e(*Sample("Round the Bend"));
    TFormAnalysis& a = e.Analysis();
    // A limit below the board's 1,680 positions cuts the search short, which produces the labels
    // below.
    a.SearchLimit = 1200; // of 1680
    e.Analyse();
    EXPECT_EQ(a.LabelPositions->text(), "1,200, where the search limit cut the search");
    EXPECT_EQ(a.LabelDeadEnds->text(), "none: every position reached can get back");
    EXPECT_EQ(a.LabelLongest->text(), "unknown: the search is not complete");
    // Beyond the search the scrambles are solved one by one: lengths of ways found, not "unknown".
    const QRegularExpression solved(
        R"(^median (\d+) moves \(least (\d+), most (\d+)\)(,| for the \d+ ways found;) (\d+) of 100 proved shortest(; at least \d+ by the lower bound)?$)");
    EXPECT_TRUE(solved.match(a.LabelScramble->text()).hasMatch()) << a.LabelScramble->text().toStdString();
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result()->Solved.Seeds, 100);
    // Each scramble has its share of time: a slow machine may leave one or two unsolved.
    const int found = a.Result()->Solved.Found;
    EXPECT_GE(found, 50);
    // "ways found" appears only when fewer than all 100 scrambles were solved.
    EXPECT_EQ(a.LabelScramble->text().contains("ways found"), found < 100);
    const std::vector<uint64_t>& lengths = a.Chart->Counts();
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), uint64_t(0)), uint64_t(found))
        << "a bar per scramble length";
    // Bars are indexed by length from 0 up to the longest, so the chart has Most + 1 bars.
    EXPECT_EQ(int(lengths.size()) - 1, a.Result()->Solved.Most);
    EXPECT_EQ(a.LabelNote->text(),
              "The board has more positions than the search keeps (1,200); what lies beyond is not known.");
}

TEST(BoardAnalysis, CancelStopsTheSearchAndCloseForgetsIt) {
    Editor e(*Sample("Classic 24"));
    TFormAnalysis& a = e.Analysis();
    // Classic 24 with this limit is still searching when Cancel is clicked; the ASSERT on the next
    // line depends on that.
    a.SearchLimit = 50000000; // more than this test would ever wait for
    e.main->MenuAnalyseClick();
    ASSERT_TRUE(a.Searching());
    a.ButtonCancelClick();
    WaitFor([&] { return !a.Searching(); });
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result()->Analysis.End, TSearchEnd::Cancelled);
    EXPECT_TRUE(a.LabelPositions->text().endsWith("before the search was cancelled"));
    // The scramble stage never ran after a cancelled position search.
    EXPECT_EQ(a.Result()->Scramble.Seeds, 0);
    EXPECT_TRUE(a.isVisible());

    // A cancelled result is searched again; Esc cancels as the button does, Close drops it.
    e.main->MenuAnalyseClick();
    EXPECT_TRUE(a.Searching());
    a.ButtonCloseClick();
    EXPECT_FALSE(a.Searching());
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.Result(), nullptr);
}

// The later of two pairs sharing a mouth decides: the tile can leave the middle for good, into
// one of two dead ends; only the pattern itself gets back.
std::unique_ptr<TBoardRecord> DeadEndBoard() {
    // Five rows of seven cells. Row 3 has open cells at columns 2, 4 and 6, with A on the middle
    // one. The two jumps are added after the picture is built.
    auto board = BoardFromPicture("####### ####### #.#A#.# ####### #######");
    AddJump(*board, 5, 3, 1, 3, 3, 1);
    AddJump(*board, 3, 3, 1, 5, 3, 2);
    return board;
}

TEST(BoardAnalysis, TheTitleNamesTheBoardAndAnotherBoardLeavesTheFiguresMarkedAsItsOwn) {
    Editor e(*Sample("Jump Gates"), "Jump Gates");
    TFormAnalysis& a = e.Analysis();
    EXPECT_EQ(a.windowTitle(), "Board Analysis");
    a.SearchLimit = 2000;
    e.Analyse();
    EXPECT_EQ(a.windowTitle(), "Board Analysis \u2014 Jump Gates");
    EXPECT_FALSE(a.Stale());
    EXPECT_FALSE(a.ButtonAgain->isEnabled());
    const QString cut = "The board has more positions than the search keeps (2,000); what lies beyond is not known.";
    EXPECT_EQ(a.LabelNote->text(), cut);

    // Opening another board keeps the old figures but marks them stale. The title and the numbers
    // still name Jump Gates, and the figure labels are disabled.
    e.Open(*Sample("Round the Bend"), "Round the Bend");
    EXPECT_TRUE(a.Stale());
    EXPECT_EQ(a.windowTitle(), "Board Analysis \u2014 Jump Gates");
    EXPECT_EQ(a.LabelPositions->text(), "2,000, where the search limit cut the search");
    for (const QLabel* l : {a.LabelPositions, a.LabelDeadEnds, a.LabelLongest, a.LabelScramble})
        EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    EXPECT_EQ(a.LabelNote->text(),
              "The board on screen has changed: these figures are of Jump Gates as it was analysed.\n" + cut);
    ASSERT_TRUE(a.ButtonAgain->isEnabled());

    a.ButtonAgainClick();
    EXPECT_TRUE(a.Searching());
    WaitFor([&] { return !a.Searching(); });
    EXPECT_FALSE(a.Stale());
    EXPECT_EQ(a.windowTitle(), "Board Analysis \u2014 Round the Bend");
    EXPECT_EQ(a.LabelPositions->text(), "1,680, every one play reaches");
    EXPECT_TRUE(a.LabelPositions->isEnabled());
    EXPECT_EQ(a.LabelNote->text(), "");
    EXPECT_FALSE(a.ButtonAgain->isEnabled());

    // A board without a file is named as the main window names it; F9 analyses it anew.
    e.main->MenuNewClick();
    EXPECT_TRUE(a.Stale());
    e.Analyse();
    EXPECT_FALSE(a.Stale());
    EXPECT_EQ(a.windowTitle(), "Board Analysis \u2014 New Board");
}

TEST(BoardAnalysis, WhatChangesTheBoardOnScreenMarksTheFiguresAndWhatLeavesItAsItWasDoesNot) {
    const auto board = DeadEndBoard();
    // Differs from the analysed board only in MoveStep. Opening it must still count as another
    // board.
    auto otherStep = std::make_unique<TBoardRecord>(*board);
    otherStep->MoveStep = 2;
    struct Case {
        const char* name;
        std::function<void(Editor&)> act;
        bool stale;
    } cases[] = {
        {"another board opened", [&](Editor& e) { e.Open(*otherStep, "Other"); }, true},
        {"an edit", [](Editor& e) { e.Click(Qt::RightButton, 2, 3); }, true},
        {"an edit undone",
         [](Editor& e) {
             e.Click(Qt::RightButton, 2, 3);
             e.main->MenuUndoClick();
         },
         false},
        {"a test ended with Yes",
         [](Editor& e) {
             // Tests start from the dead-end pattern the analysis found. With Yes the reached
             // pattern is kept, so the board changes; with No it does not.
             e.Test().Start(&e.Analysis().Result()->DeadEnd);
             e.EndTest(TAnswer::Yes);
         },
         true},
        {"a test ended with No",
         [](Editor& e) {
             e.Test().Start(&e.Analysis().Result()->DeadEnd);
             e.EndTest(TAnswer::No);
         },
         false},
        {"a test under way, the board drawn in full",
         [](Editor& e) {
             e.Test().Start(&e.Analysis().Result()->DeadEnd);
             e.main->DrawBoard(true);
         },
         false},
        {"the same board saved under another name",
         [](Editor& e) {
             // Renames the document and keeps its Modified flag as it was. The board is unchanged,
             // so the figures stay current and the title follows the new name.
             test::SetUpNameModified(e.state->Document, "Copy", e.state->Document.Modified());
             e.main->DrawBoard(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh editor and analysis, so no case sees another's changes.
        Editor e(*board);
        TFormAnalysis& a = e.Analysis();
        e.Analyse();
        // Show is enabled only because this board has dead ends. The later check that Show is
        // disabled when the figures are stale depends on this.
        ASSERT_TRUE(a.ButtonShow->isEnabled());
        c.act(e);
        EXPECT_EQ(a.Stale(), c.stale);
        EXPECT_EQ(a.ButtonAgain->isEnabled(), c.stale);
        EXPECT_EQ(a.ButtonShow->isEnabled(), !c.stale) << "Show never acts on another board's figures";
        EXPECT_EQ(a.LabelDeadEnds->isEnabled(), !c.stale);
        // Stale figures keep the name of the board analysed, "Study" as Editor saves it. Current
        // figures follow the document's present file name.
        EXPECT_EQ(a.windowTitle(), c.stale ? "Board Analysis \u2014 Study"
                                           : "Board Analysis \u2014 " + QString::fromStdString(e.state->Document.FileName()));
        // Ends a test left running by the case before a new search is run or the editor is
        // destroyed.
        if (e.main->Renderer().Flags.TestModeActive) e.EndTest();
        if (!c.stale) continue;
        a.ButtonAgainClick();
        WaitFor([&] { return !a.Searching(); });
        EXPECT_FALSE(a.Stale());
        EXPECT_TRUE(a.LabelDeadEnds->isEnabled());
        EXPECT_EQ(a.windowTitle(), "Board Analysis \u2014 " + QString::fromStdString(e.state->Document.FileName()));
    }
}

TEST(BoardAnalysis, ASearchForABoardNoLongerOnScreenStops) {
    Editor e(*Sample("Classic 24"));
    TFormAnalysis& a = e.Analysis();
    a.SearchLimit = 50000000; // more than this test would ever wait for
    e.main->MenuAnalyseClick();
    ASSERT_TRUE(a.Searching());
    // Opening another board mid-search stops the worker at once and drops its partial result.
    // Again then searches the board now on screen.
    e.Open(*Sample("Round the Bend"), "Round the Bend");
    EXPECT_FALSE(a.Searching());
    EXPECT_EQ(a.Result(), nullptr);
    EXPECT_EQ(a.LabelNote->text(), "The board on screen has changed: the search of Study was stopped.");
    EXPECT_FALSE(a.ButtonCancel->isEnabled());
    ASSERT_TRUE(a.ButtonAgain->isEnabled());
    a.ButtonAgainClick();
    WaitFor([&] { return !a.Searching(); });
    EXPECT_EQ(a.LabelPositions->text(), "1,680, every one play reaches");
    EXPECT_EQ(a.LabelNote->text(), "");
}

TEST(BoardAnalysis, ShowStartsATestInTheDeadEnd) {
    Editor e(*DeadEndBoard());
    const std::string bytes = FileBytes(e.file);
    const TPattern pattern = e.Board().Pattern;
    TFormAnalysis& a = e.Analysis();
    e.Analyse();
    EXPECT_EQ(a.LabelDeadEnds->text(), "2 positions cannot get back to the pattern, the nearest 1 move from the pattern");
    // Only the pattern itself reaches back to the pattern, so the longest way back is 0 moves.
    EXPECT_EQ(a.LabelLongest->text(), "0 moves: only the pattern itself can get back; 2 positions cannot");
    ASSERT_TRUE(a.ButtonShow->isEnabled());

    a.ButtonShowClick();
    EXPECT_FALSE(a.isVisible());
    ASSERT_TRUE(e.main->Renderer().Flags.TestModeActive);
    // The tile now sits on column 2 instead of column 4: the test starts in the dead end.
    EXPECT_EQ(PatternPicture(e.Board()), "####### ####### #A#.#.# ####### #######");
    // Show while a test runs starts nothing.
    a.ButtonShowClick();
    EXPECT_EQ(a.LabelNote->text(), "End the test first: Show starts a test of its own.");

    // H from a dead end: the search proves there is no way back.
    e.main->FormKeyPress(Qt::Key_H);
    WaitFor([&] { return !e.Test().Searching(); });
    EXPECT_EQ(e.main->StatusText(2), "No way back to the pattern from here");
    EXPECT_EQ(e.Test().MarkedMove(), nullptr);
    e.EndTest();
    e.ExpectUntouched(bytes, pattern);

    // A board changed since the analysis is not shown.
    e.Board().Pattern.Tiles.Bytes[2][3] = 5;
    a.ButtonShowClick();
    EXPECT_FALSE(e.main->Renderer().Flags.TestModeActive);
    EXPECT_EQ(a.LabelNote->text(), "The board has changed since this analysis: analyse it again (F9).");
}

TEST(WayBack, HMarksTheNextMoveForAMomentAndFollowsMovesMadeByHand) {
    Editor e(*Sample("Round the Bend"));
    TFormMain& m = *e.main;
    e.TestFromScramble(2);
    const TPattern start = e.Board().Pattern;
    // Computes the way back independently with default limits, so the move H marks can be compared
    // with it.
    const TStepsBack way = FindStepsBack(*Sample("Round the Bend"), start, TSearchLimits{});
    ASSERT_TRUE(way.Found);
    ASSERT_GE(way.Steps.size(), 2u);
    // A deep copy taken before the mark is drawn, so it can be compared once the mark has gone.
    const QImage clean = m.Renderer().Surface().copy();

    m.FormKeyPress(Qt::Key_H);
    EXPECT_TRUE(e.Test().Searching());
    WaitFor([&] { return !e.Test().Searching(); });
    ASSERT_NE(e.Test().MarkedMove(), nullptr);
    EXPECT_EQ(*e.Test().MarkedMove(), way.Steps[0]);
    EXPECT_NE(m.Renderer().Surface(), clean) << "the mark is on the board";
    EXPECT_TRUE(SamePattern(e.Board().Pattern, start)) << "H moves nothing";
    EXPECT_EQ(e.Test().MovesMade(), 0);
    // The mark goes after about a second.
    WaitFor([&] { return e.Test().MarkedMove() == nullptr; });
    EXPECT_EQ(m.Renderer().Surface(), clean);

    // The move made by hand (here by the wheel) is on the way found: the next H needs no search.
    e.state->EditorConfig.UseMouseWheel = 1;
    const TSearchMove first = way.Steps[0];
    ASSERT_TRUE(first.D == DirUp || first.D == DirDown || first.D == DirLeft || first.D == DirRight);
    // The wheel is applied 20 pixels into the cell of the first step's tile. For example, X = 3
    // gives px = 116.
    const int px = 48 * (first.X - 1) + 20, py = 48 * (first.Y - 1) + 20;
    const bool sideways = first.D == DirLeft || first.D == DirRight;
    // One notch up moves up or left, and minus one moves down or right. Holding the left button
    // makes the wheel move sideways.
    const int steps = first.D == DirUp || first.D == DirLeft ? 1 : -1;
    m.FormMouseWheel(steps, sideways ? Qt::LeftButton : Qt::NoButton, px, py);
    // Before[1] is the pattern after the first step of the way found.
    EXPECT_TRUE(SamePattern(e.Board().Pattern, way.Before[1]));
    EXPECT_EQ(e.Test().MovesMade(), 1);
    m.FormKeyPress(Qt::Key_H);
    // The move made by hand was the marked one, so the stored way is reused and H starts no
    // search.
    EXPECT_FALSE(e.Test().Searching());
    ASSERT_NE(e.Test().MarkedMove(), nullptr);
    EXPECT_EQ(*e.Test().MarkedMove(), way.Steps[1]);
    e.EndTest();
}

TEST(WayBack, SPlaysTheWayBackAndSaysSoAndAnyKeyOrClickStopsIt) {
    Editor e(*Sample("Round the Bend"));
    const std::string bytes = FileBytes(e.file);
    const TPattern pattern = e.Board().Pattern;
    TFormMain& m = *e.main;
    e.TestFromScramble(3);
    const TStepsBack way = FindStepsBack(*Sample("Round the Bend"), e.Board().Pattern, TSearchLimits{});
    ASSERT_GE(way.Steps.size(), 3u);

    m.FormKeyPress(Qt::Key_S);
    // Both the search and the replay have to finish before the board can be compared.
    WaitFor([&] { return !e.Test().Searching() && !e.Test().Playing(); });
    EXPECT_TRUE(SamePattern(e.Board().Pattern, pattern));
    EXPECT_EQ(e.Test().MovesMade(), int(way.Steps.size()));
    EXPECT_EQ(m.StatusText(2), QString("Pattern restored in %1 moves").arg(way.Steps.size()));
    EXPECT_TRUE(e.main->Renderer().Flags.TestModeActive);
    e.EndTest();
    e.ExpectUntouched(bytes, pattern);

    // A key stops the replay, and is used for nothing else: W stays as it was.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey);
        e.TestFromScramble(3);
        m.FormKeyPress(Qt::Key_S);
        // Waits for at least one move so that the replay is under way when it is interrupted.
        WaitFor([&] { return e.Test().MovesMade() >= 1; });
        ASSERT_TRUE(e.Test().Playing());
        if (byKey) m.FormKeyPress(Qt::Key_W);
        else m.ImageMainMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
        EXPECT_FALSE(e.Test().Playing());
        // The W key only stopped the replay; the wheel setting it would otherwise toggle stays 0.
        EXPECT_EQ(e.state->EditorConfig.UseMouseWheel, 0);
        EXPECT_FALSE(e.main->TestPlay().DragActive());
        const int made = e.Test().MovesMade();
        EXPECT_LT(made, int(way.Steps.size()));
        // Gives any pending replay step up to five chances to run, so a missed stop would show up
        // as an extra move.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(e.Test().MovesMade(), made) << "no move after the stop";
        // "Pattern restored" is 16 characters long, so this checks that the success message was
        // not shown.
        EXPECT_NE(m.StatusText(2).left(16), "Pattern restored");
        e.EndTest();
    }
    e.ExpectUntouched(bytes, pattern);
}

TEST(WayBack, EscStopsASearchAndABoundedSearchSaysWhereItGaveUp) {
    Editor e(*Sample("Classic 24"));
    TFormMain& m = *e.main;
    e.TestFromScramble(1);
    const TPattern start = e.Board().Pattern;

    // Esc while the search runs stops the search, not the test.
    e.Test().SearchLimit = 50000000;
    m.FormKeyPress(Qt::Key_H);
    ASSERT_TRUE(e.Test().Searching());
    m.FormKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(e.Test().Searching());
    EXPECT_TRUE(e.main->Renderer().Flags.TestModeActive);
    // Once the search stops, no wait cursor is left overridden.
    EXPECT_NE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WaitCursor);

    // A search within a limit too small for the board gives up and says so.
    e.Test().SearchLimit = 1;
    m.FormKeyPress(Qt::Key_H);
    WaitFor([&] { return !e.Test().Searching(); });
    EXPECT_EQ(m.StatusText(2), "No way back found within the search limit");
    EXPECT_TRUE(SamePattern(e.Board().Pattern, start));
    e.EndTest();
}

} // namespace
} // namespace quindelo
