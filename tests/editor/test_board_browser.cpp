// SPDX-License-Identifier: MIT
// The Board Browser: the boards of a folder with their figures, damaged files with their reason,
// the folder watched, the names of copies and renames, and the board on screen following what
// happens to its file.
#include "editor_window.h"

#include "editor/BoardBrowser.h"
#include "editor/RecentBoards.h"
#include "model/files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <fstream>
#include <set>
#include <thread>

namespace quindelo {
namespace {

const fs::path kGraphics = QUINDELO_TEST_APPFOLDER "/Graphics";

// Built on the first call and kept for the whole test program. Each fixture copies it into its
// host.
const TGraphicsPool& DefaultPool() {
    static const TGraphicsPool pool = [] {
        TGraphicsPool p;
        LoadGraphics(p, kGraphics, "GB - Default", "TS - Default");
        return p;
    }();
    return pool;
}

// Waits for what worker threads and the folder watcher deliver; the limit only keeps a broken
// build from hanging.
template <class F> bool WaitUntil(F done) {
    // Runs the event loop in slices of up to 20 ms with a short sleep between them, so queued
    // signals from the workers and the watcher arrive. It gives up and returns false after 30
    // seconds.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A sound board with a few tiles: 7 x 6, two tiles linked.
std::unique_ptr<TBoardRecord> SoundBoard(int width = 7) {
    // The width parameter lets tests make boards of other sizes, including too-wide ones such as
    // 30.
    auto b = test::OpenBoard(width, 6);
    b->Pattern.Tiles.Set(2, 2, 1);
    b->Pattern.Tiles.Set(3, 2, 2);
    b->Pattern.Tiles.Set(4, 4, 3);
    test::AddLink(*b, 2, 2, 3, 2);
    b->MoveStep = 2;
    // The author name is stored as raw single-byte text; the Good check reads it back converted to
    // UTF-8.
    b->AuthorName.SetRaw("Ann\xE9");
    return b;
}

class BoardBrowserTest : public ::testing::Test {
  protected:
    // Points the fake host at the scratch app folder and gives it the default graphics.
    BoardBrowserTest() {
        host.StateData.AppFolder = app.Path();
        host.PoolData = DefaultPool();
    }
    fs::path Boards() const { return app.Path() / "Boards"; }
    void Write(const std::string& name, const TBoardRecord& b) {
        WriteBoardFile(Boards() / (name + ".BRD"), b);
    }
    // Filler bytes of the given length, for files whose size is wrong.
    void WriteBytes(const std::string& name, size_t size) {
        std::ofstream(Boards() / (name + ".BRD"), std::ios::binary) << std::string(size, 'b');
    }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const FolderEntry& e : ListFolder(Boards(), "*"))
            names.insert(e.name);
        return names;
    }
    // The browser on the Boards folder, every board read.
    TBoardBrowser& Browser() {
        // Created lazily so a test can write its files first. Waiting until every row's summary is
        // ready keeps the checks independent of worker timing.
        if (!browser) {
            browser = std::make_unique<TBoardBrowser>(host);
            browser->Browse();
            EXPECT_TRUE(
                WaitUntil([&] { return browser->Boards().ReadyCount() == browser->Boards().rowCount(); }));
        }
        return *browser;
    }

    test::TScratchAppFolder app;
    test::TFakeHost host;
    std::unique_ptr<TBoardBrowser> browser;
};

TEST_F(BoardBrowserTest, EveryBoardShowsWithItsFiguresAndDamagedFilesWithTheirReason) {
    Write("Good", *SoundBoard());
    auto faulty = SoundBoard();
    // A tile on the ring makes the board faulty but not damaged: it still shows figures, with the
    // board check's problems listed.
    faulty->Pattern.Tiles.Set(1, 1, 5); // a tile on the ring
    Write("Faulty", *faulty);
    WriteBytes("Short", 100);
    Write("Wide", *SoundBoard(30));
    TBoardSetModel& m = Browser().Boards();

    ASSERT_EQ(m.rowCount(), 4);
    const auto entry = [&](const char* name) -> const TBoardSetModel::TEntry& {
        return m.Entry(m.Row(name));
    };
    const TBoardSummary& good = entry("Good").Summary;
    EXPECT_FALSE(good.Damaged);
    // 7 x 6 with 3 tiles, 1 link and move step 2, exactly as SoundBoard built it.
    EXPECT_EQ(std::tuple(good.Width, good.Height, good.Tiles, good.Links, good.MoveStep),
              std::tuple(7, 6, 3, 1, 2));
    EXPECT_EQ(good.Author, QString::fromUtf8("Ann\xC3\xA9"));
    EXPECT_TRUE(good.Problems.isEmpty());
    EXPECT_EQ(good.Thumbnail.size(), QSize(160, 160));

    EXPECT_FALSE(entry("Faulty").Summary.Damaged);
    EXPECT_FALSE(entry("Faulty").Summary.Problems.isEmpty()) << "the board check's lines";

    const struct {
        const char* Name;
        const char* Reason;
    } damaged[] = {
        {"Short", "The file is 100 bytes long; a board file holds 16296 bytes."},
        {"Wide", "It holds a board of 30 x 6 cells; a board has 5 to 20 columns and 5 to 15 rows."}};
    // Damaged files get a placeholder image and their reason in the facts label, and Open stays
    // disabled for them.
    for (const auto& d : damaged) {
        const TBoardSetModel::TEntry& e = entry(d.Name);
        EXPECT_TRUE(e.Summary.Damaged) << d.Name;
        EXPECT_EQ(e.Summary.Reason, d.Reason);
        EXPECT_FALSE(m.data(m.index(m.Row(d.Name)), Qt::DecorationRole).value<QImage>().isNull())
            << "a placeholder";
        // Shown, never opened.
        ASSERT_TRUE(browser->Choose(d.Name));
        EXPECT_TRUE(browser->LabelFacts->text().contains(d.Reason));
        EXPECT_FALSE(browser->ButtonOpen->isEnabled());
    }
}

TEST_F(BoardBrowserTest, AnEmptyOrMissingFolderSaysSo) {
    EXPECT_EQ(Browser().LabelEmpty->text(), "No boards in this folder.");
    fs::remove_all(Boards());
    // Once the folder is gone, SetFolder and Rescan empty the model. The message only has to start
    // with the empty-folder text, since it may say more.
    browser->Boards().SetFolder(Boards());
    browser->Boards().Rescan();
    EXPECT_TRUE(browser->LabelEmpty->text().startsWith("No boards in this folder"));
    EXPECT_EQ(browser->Boards().rowCount(), 0);
}

TEST_F(BoardBrowserTest, TheWatcherBringsNewAndChangedBoards) {
    TBoardSetModel& m = Browser().Boards();
    ASSERT_EQ(m.rowCount(), 0);
    Write("Later", *SoundBoard());
    ASSERT_TRUE(WaitUntil([&] { return m.rowCount() == 1 && m.ReadyCount() == 1; }));
    EXPECT_EQ(m.Entry(0).Summary.Width, 7);

    // Written in place, as some programs do: the file's own watch sees it.
    {
        // Opening with in and out keeps the file's length and overwrites only its first byte; the
        // width read back as 9 shows that this byte holds the width.
        std::ofstream out(Boards() / "Later.BRD", std::ios::binary | std::ios::in | std::ios::out);
        const uint8_t width = 9;
        out.write(reinterpret_cast<const char*>(&width), 1);
    }
    EXPECT_TRUE(WaitUntil([&] { return m.ReadyCount() == 1 && m.Entry(0).Summary.Width == 9; }));

    // Removing the file removes its row.
    fs::remove(Boards() / "Later.BRD");
    EXPECT_TRUE(WaitUntil([&] { return m.rowCount() == 0; }));
}

TEST_F(BoardBrowserTest, FilterAndOrder) {
    Write("Alpha", *SoundBoard(12));
    Write("beta", *SoundBoard(6));
    Write("Gamma", *SoundBoard(9));
    TBoardBrowser& b = Browser();
    const auto shown = [&] {
        std::vector<std::string> names;
        for (int r = 0; r < b.Sorted().rowCount(); ++r)
            names.push_back(b.Sorted().index(r, 0).data().toString().toStdString());
        return names;
    };
    // The default order is by name without regard to case, so "beta" falls between Alpha and
    // Gamma.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    // Widths 6, 9 and 12 give the order beta, Gamma, Alpha.
    b.ComboSort->setCurrentIndex(2); // Size
    EXPECT_EQ(shown(), (std::vector<std::string>{"beta", "Gamma", "Alpha"}));
    // The filter ignores case, so "MA" matches only Gamma. The single row left becomes the chosen
    // board.
    b.EditFilter->setText("MA");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Gamma"}));
    EXPECT_EQ(b.ChosenName(), "Gamma");
    b.EditFilter->setText("zz");
    EXPECT_EQ(b.LabelEmpty->text(), "No board name holds \"zz\".");
}

TEST_F(BoardBrowserTest, TheRowsAskedForAreReadFirst) {
    for (int i = 10; i < 60; ++i)
        Write("Board " + std::to_string(i), *SoundBoard());
    TBoardSetModel m(DefaultPool());
    // With one worker, the order of summaries shows the order in which files were read.
    m.SetWorkerCount(1);
    std::vector<int> order;
    QObject::connect(&m, &TBoardSetModel::SummaryReady, [&](int row) { order.push_back(row); });
    m.SetFolder(Boards());
    m.Prioritise({40, 41, 42});
    ASSERT_TRUE(WaitUntil([&] { return m.ReadyCount() == 50; }));
    // The two readings already under way (one worker, two in flight) come first.
    const auto at = [&](int row) { return std::find(order.begin(), order.end(), row) - order.begin(); };
    // Each asked row must be among the first five summaries, which leaves room for the two
    // readings already under way.
    for (int row : {40, 41, 42})
        EXPECT_LT(at(row), 5) << row;
}

TEST_F(BoardBrowserTest, OtherGraphicsDrawTheThumbnailsAgain) {
    Write("Maze", *SoundBoard());
    TBoardBrowser& b = Browser();
    const QImage before = b.Boards().Entry(0).Summary.Thumbnail;
    // New graphics go into the host's pool, and browsing again redraws the thumbnail with them.
    LoadGraphics(host.PoolData, kGraphics, "GB - Editor", "TS - Editor");
    b.Browse();
    ASSERT_TRUE(WaitUntil([&] { return b.Boards().ReadyCount() == 1; }));
    EXPECT_NE(b.Boards().Entry(0).Summary.Thumbnail, before);
}

TEST(BoardNames, ACopyTakesTheFirstFreeNumber) {
    const struct {
        const char* Name;
        std::set<std::string> Taken; // lower case: the folder finds names whatever their case
        const char* Copy;
    } cases[] = {
        {"Maze", {}, "Maze 2"},
        {"Maze", {"maze 2"}, "Maze 3"},
        {"Maze", {"maze 2", "maze 4"}, "Maze 3"},
        {"Maze 2", {"maze 2 2"}, "Maze 2 3"},
    };
    for (const auto& c : cases) {
        // The taken check lowercases the candidate to match the set, just as the folder finds
        // names whatever their case.
        const std::string copy = DuplicateName(c.Name, [&](const std::string& name) {
            return c.Taken.count(QString::fromStdString(name).toLower().toStdString()) > 0;
        });
        // The number is added to the whole name and counts up from 2 until a name is free. So
        // "Maze 2" with "maze 2 2" taken becomes "Maze 2 3", not "Maze 3".
        EXPECT_EQ(copy, c.Copy) << c.Name;
    }
}

TEST(BoardNames, RenameRefusesWhatSaveAsRefusesAndWhatTheGameCannotHold) {
    for (const char* ok : {"Castle", "Level 1 (hard)", "Caf\xC3\xA9", "Euro \xE2\x82\xAC"})
        EXPECT_EQ(CheckBoardName(ok), "") << ok;
    const struct {
        const char* Name;
        const char* Why;
    } refused[] = {
        {"", "The name is empty."},
        {"a/b", "A file name may not contain a folder separator."},
        {"a\\b", "A file name may not contain a folder separator."},
        {"..", "A file name may not contain \"..\"."},
        {"up..there", "A file name may not contain \"..\"."},
        {"C:Board", "A file name may not contain the character ':'."},
        {"tab\there", "A file name may not contain control characters."},
        {"Snow \xE2\x98\x83",
         "A board name holds only characters of Windows-1252; U+2603 is not one of them."},
        {"Kanji \xE5\xAD\x97",
         "A board name holds only characters of Windows-1252; U+5B57 is not one of them."},
    };
    for (const auto& r : refused)
        EXPECT_EQ(CheckBoardName(r.Name), r.Why) << r.Name;
}

TEST_F(BoardBrowserTest, DuplicateWritesTheCopyAndChoosesIt) {
    Write("Maze", *SoundBoard());
    Write("maze 2", *SoundBoard(8));
    TBoardBrowser& b = Browser();
    ASSERT_TRUE(b.Choose("Maze"));
    b.DuplicateClick();
    // "maze 2" takes the number 2 despite its different case, so the copy is Maze 3. The copy's
    // width of 7 shows it came from Maze, not from the 8-wide "maze 2".
    EXPECT_EQ(Files(), (std::set<std::string>{"Maze.BRD", "maze 2.BRD", "Maze 3.BRD"}));
    EXPECT_EQ(b.ChosenName(), "Maze 3");
    TBoardRecord copy;
    ReadBoardFile(Boards() / "Maze 3.BRD", copy);
    EXPECT_EQ(copy.Width, 7);
}

TEST_F(BoardBrowserTest, RenameRefusesBadAndTakenNamesAndTheBoardOnScreenFollows) {
    Write("Maze", *SoundBoard());
    Write("Other", *SoundBoard());
    host.SetUpNameModified("Maze", true);
    TRecentBoards::Add(Boards() / "Maze.BRD");
    TBoardBrowser& b = Browser();
    ASSERT_TRUE(b.Choose("Maze"));
    QString answer, asked;
    // Stands in for the name dialog: it records the name offered and returns the prepared answer.
    b.AskName = [&](const QString& current) {
        asked = current;
        return std::optional<QString>(answer);
    };
    // Each bad name gives exactly one warning and leaves the files alone. "other" clashes with
    // Other whatever the case.
    for (const char* bad : {"a/b", "..", "Snow \xE2\x98\x83", "other"}) {
        host.PromptsData.Log.clear();
        answer = QString::fromUtf8(bad);
        b.RenameClick();
        ASSERT_EQ(host.PromptsData.Log.size(), 1u) << bad;
        EXPECT_TRUE(host.PromptsData.Log[0].starts_with("Warn: ")) << bad;
        EXPECT_EQ(Files(), (std::set<std::string>{"Maze.BRD", "Other.BRD"})) << bad;
    }
    EXPECT_EQ(asked, "Maze") << "the box starts with the board's name";
    EXPECT_TRUE(host.PromptsData.Log.back().find("already a board named") != std::string::npos);

    // The file, the chosen row, the name of the board on screen and Recent Boards all follow the
    // rename, while the board's unsaved changes stay unsaved.
    answer = "Labyrinth.brd"; // the extension typed with it goes, as in Save As
    b.RenameClick();
    EXPECT_EQ(Files(), (std::set<std::string>{"Labyrinth.BRD", "Other.BRD"}));
    EXPECT_EQ(b.ChosenName(), "Labyrinth");
    EXPECT_EQ(host.Doc().FileName(), "Labyrinth");
    EXPECT_TRUE(host.Doc().Modified()) << "the changes stay unsaved";
    ASSERT_FALSE(TRecentBoards::Files().isEmpty());
    EXPECT_TRUE(TRecentBoards::Files().front().endsWith("/Labyrinth.BRD")) << "Recent Boards follows";

    // Only the case of its own name.
    answer = "LABYRINTH";
    b.RenameClick();
    EXPECT_EQ(Files(), (std::set<std::string>{"LABYRINTH.BRD", "Other.BRD"}));
    EXPECT_EQ(host.Doc().FileName(), "LABYRINTH");

    // Another board's file: the board on screen keeps its name.
    ASSERT_TRUE(b.Choose("Other"));
    answer = "Another";
    b.RenameClick();
    EXPECT_EQ(host.Doc().FileName(), "LABYRINTH");
}

TEST_F(BoardBrowserTest, DeleteGoesToTheTrashOrLeavesTheFile) {
    Write("Maze", *SoundBoard());
    host.SetUpNameModified("Maze", false);
    TBoardBrowser& b = Browser();
    ASSERT_TRUE(b.Choose("Maze"));

    // When the trash call fails, the error is shown, the file stays and the board on screen is
    // untouched.
    b.MoveToTrash = [](const QString&) { return false; };
    host.PromptsData.Answers = {TAnswer::Yes};
    b.DeleteClick();
    EXPECT_EQ(host.PromptsData.Log.back(), "Error: The board \"Maze\" could not be moved to the trash (there "
                                           "may be no trash for this folder); it "
                                           "was not deleted.");
    EXPECT_EQ(Files(), std::set<std::string>{"Maze.BRD"});
    EXPECT_FALSE(host.Doc().Modified());

    host.PromptsData.Answers = {TAnswer::No};
    b.MoveToTrash = [](const QString&) -> bool { throw std::logic_error("asked first"); };
    b.DeleteClick();
    EXPECT_EQ(Files(), std::set<std::string>{"Maze.BRD"});

    std::string trashed;
    // On success the row disappears. The board on screen keeps its name and is marked modified,
    // since its file is gone.
    b.MoveToTrash = [&](const QString& file) {
        trashed = file.toStdString();
        return fs::remove(PathFromUtf8(trashed));
    };
    host.PromptsData.Answers = {TAnswer::Yes};
    b.DeleteClick();
    EXPECT_EQ(PathFromUtf8(trashed), Boards() / "Maze.BRD");
    EXPECT_EQ(b.Boards().rowCount(), 0);
    EXPECT_TRUE(host.Doc().Modified()) << "the board on screen is what is left of it";
    EXPECT_EQ(host.Doc().FileName(), "Maze");
}

TEST(BoardBrowserWindow, CtrlBThenATypedFilterAndEnterOpenTheBoard) {
    test::TEditorWindow w;
    const fs::path boards = w.app.Path() / "Boards";
    WriteBoardFile(boards / "Jump Gates.BRD", *SoundBoard());
    WriteBoardFile(boards / "Castle.BRD", *SoundBoard(9));
    test::SetUpNameModified(w.state->Document, "", true);

    w.main->Menu("MenuBrowse")->trigger();
    TBoardBrowser* b = w.main->BoardBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "Board Browser");
    EXPECT_EQ(w.main->Menu("MenuBrowse")->shortcut(), QKeySequence("Ctrl+B"));
    // Triggering the menu again reuses the open browser rather than making a second one.
    w.main->Menu("MenuBrowse")->trigger();
    EXPECT_EQ(w.main->findChildren<TBoardBrowser*>().size(), 1u) << "one window";

    b->EditFilter->setText("gate");
    EXPECT_EQ(b->ChosenName(), "Jump Gates");
    w.prompts.Answers = {TAnswer::No}; // do not save the modified board
    // Enter in the filter box opens the chosen board. The save question comes first because the
    // board on screen is modified, and No lets the open go ahead.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(b->EditFilter, &enter);
    EXPECT_EQ(w.prompts.Log, std::vector<std::string>{"YesNoCancel: Do you want to save this Board first?"});
    EXPECT_EQ(w.state->Document.FileName(), "Jump Gates");
    EXPECT_EQ(w.main->windowTitle(), "Quindelo : Board Editor [Jump Gates]");
}

} // namespace
} // namespace quindelo
