// SPDX-License-Identifier: MIT
// The Graphics dialog (what it lists, preview and the way back, a set that will not load) and
// the Snapshot command (the picture, its name and size, and what a failed write leaves).
#include "components/PictureFiles.h"
#include "editor_test_support.h"
#include "render/Snapshot.h"
#include "render/UnitSkin.h"
#include "render/UnitSnapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#include <sys/resource.h>
// Defined only where POSIX file-size limits and SIGXFSZ exist. It guards the last part of the
// failed-write test.
#define QUINDELO_HAVE_FILE_SIZE_LIMIT 1
#endif

namespace quindelo {
namespace {

// Reads a file through its UTF-8 path. A file that cannot be opened gives an empty array.
QByteArray ReadAll(const fs::path& p) {
    QFile f(QString::fromStdString(PathToUtf8(p)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The temporary stream creates or truncates the file. The write's result is not checked.
void WriteAll(const fs::path& p, const QByteArray& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.constData(), bytes.size());
}

std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(PathToUtf8(e.path().filename()));
    return names;
}

// The combo's texts in list order.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The fake host, but DrawBoard really draws on the renderer's surface.
struct TDrawingHost final : IEditorHost {
    test::TFakeHost Fake;
    // Records the call in the fake, then really draws the document's board on the fake's renderer.
    // This makes the renderer's picture follow each redraw. Every other override forwards
    // unchanged.
    void DrawBoard(bool full) override {
        Fake.DrawBoard(full);
        Fake.RendererData.DrawBoard(Fake.StateData.Document.Board(), full);
    }
    TBoardDocument& Document() override { return Fake.Document(); }
    TEditorConfig& Config() override { return Fake.Config(); }
    const TAppFolder& Folders() override { return Fake.Folders(); }
    TPenChoice& Pen() override { return Fake.Pen(); }
    IPrompts& Prompts() override { return Fake.Prompts(); }
    QWidget* MainWindow() override { return Fake.MainWindow(); }
    bool Save() override { return Fake.Save(); }
    void ShowPenImage() override { Fake.ShowPenImage(); }
    const TGraphicsPool& Pool() const override { return Fake.Pool(); }
    int ShowModal(QDialog& dialog) override { return Fake.ShowModal(dialog); }
    QString StatusText(int panel) const override { return Fake.StatusText(panel); }
    void SetStatusText(int panel, const QString& text) override { Fake.SetStatusText(panel, text); }
    void SetEditingEnabled(bool on) override { Fake.SetEditingEnabled(on); }
    TBoardRenderer& Renderer() override { return Fake.Renderer(); }
    bool LoadGraphics(const std::string& board, const std::string& tiles) override {
        return Fake.LoadGraphics(board, tiles);
    }
    void RebuildPickerImages() override { Fake.RebuildPickerImages(); }
    void PlaySound(const fs::path& wav) override { Fake.PlaySound(wav); }
};

class GraphicsDialog : public ::testing::Test {
  protected:
    // Points the app at the scratch folder, names the editor's sets in the configuration and loads
    // them, which must succeed. It then clears the calls so each test sees only its own.
    void SetUp() override {
        S().AppFolder = folder.Path();
        S().EditorConfig.BoardGraphics.SetRaw("GB - Editor");
        S().EditorConfig.TileGraphics.SetRaw("TS - Editor");
        ASSERT_TRUE(host.LoadGraphics("GB - Editor", "TS - Editor"));
        host.Calls.clear();
    }
    TEditorState& S() { return host.StateData; }
    std::string BoardName() { return S().EditorConfig.BoardGraphics.Raw(); }
    std::string TileName() { return S().EditorConfig.TileGraphics.Raw(); }
    // The tile image at index 1 in the renderer's pool. A change in it shows that the tile
    // graphics changed.
    const QImage& Tile() { return host.RendererData.Pool().TileImages[1]; }
    void Pick(QComboBox* combo, const QString& name) {
        // findText gives -1 for an absent name, which clears the selection and fails the assertion
        // below.
        combo->setCurrentIndex(combo->findText(name));
        ASSERT_GE(combo->currentIndex(), 0) << name.toStdString();
    }
    std::vector<std::string> Loads() const {
        std::vector<std::string> loads;
        for (const std::string& c : host.Calls)
            if (c.rfind("LoadGraphics", 0) == 0) loads.push_back(c);
        return loads;
    }

    test::TScratchAppFolder folder;
    test::TFakeHost host;
};

TEST_F(GraphicsDialog, ListsEachKindAndSelectsTheSetsInEffect) {
    const fs::path graphics = S().GraphicsFolder();
    // Replaces the graphics folder with the listing cases below.
    fs::remove_all(graphics);
    fs::create_directories(graphics);
    // 5 + 41 + 4 = 50 characters. The 42-x name after it is 51 characters and is expected in
    // neither list.
    const std::string longest = "GB - " + std::string(41, 'x') + ".BMP"; // 50 characters
    for (const std::string& name :
         {std::string("GB - Stone.JPG"), std::string("GB - Stone.BMP"), std::string("TS - Wood.BMP"),
          std::string("BK - Night.JPG"), std::string("Sky.JPG"), std::string("ts - pine.bmp"),
          std::string("bk - dawn.bmp"), std::string(".GB - Hidden.BMP"), std::string("GB - \xCE\xA9mega.BMP"),
          longest, "GB - " + std::string(42, 'x') + ".BMP", std::string("GB - Notes.TXT")})
        std::ofstream(graphics / PathFromUtf8(name)) << "x";
    S().EditorConfig.BoardGraphics.SetRaw("GB - Stone");
    S().EditorConfig.TileGraphics.SetRaw("TS - Gone");

    TFormSkin dialog(host);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Graphics");
    // Expected in the GB list: both Stone files, the 50-character name without its extension, and
    // Sky. Sky has no prefix and appears in both lists. The hidden name, the .TXT file, the BK
    // files and the name with non-ASCII bytes are absent.
    EXPECT_EQ(Items(*dialog.ComboGB),
              (QStringList{"GB - Stone", "GB - Stone", QString::fromStdString(longest).chopped(4), "Sky"}));
    EXPECT_EQ(Items(*dialog.ComboTS), (QStringList{"Sky", "ts - pine", "TS - Wood"}));
    EXPECT_EQ(dialog.ComboGB->currentIndex(), 0);
    // The configured tile set has no file, so nothing is selected in its list.
    EXPECT_EQ(dialog.ComboTS->currentIndex(), -1) << "the set in effect has no file";
    EXPECT_EQ(dialog.SavedBoardGraphics, "GB - Stone");
    EXPECT_EQ(dialog.SavedTileGraphics, "TS - Gone");
    EXPECT_FALSE(dialog.CheckBoxPreview->isChecked());
    // Showing the dialog loads nothing.
    EXPECT_TRUE(host.Calls.empty());
}

// Preview applies the choice at once and redraws everything from the new graphics; Cancel
// brings back the sets in effect at activation.
TEST_F(GraphicsDialog, PreviewAppliesAtOnceAndCancelBringsBack) {
    const QImage before = Tile();
    TFormSkin dialog(host);
    // Activate records the sets in effect, which Cancel goes back to.
    dialog.Activate();
    dialog.CheckBoxPreview->setChecked(true);
    // Ticking Preview with nothing changed loads nothing.
    dialog.CheckBoxPreviewClick();
    EXPECT_TRUE(host.Calls.empty()) << "the choice is in effect already";

    Pick(dialog.ComboTS, "TS - Marble");
    // With Preview on, a pick loads both sets, rebuilds the picker images, redraws in full and
    // shows the pen image, in that order.
    dialog.ComboTSClick();
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"LoadGraphics(GB - Editor,TS - Marble)", "RebuildPickerImages",
                                                    "DrawBoard(full)", "ShowPenImage"}));
    EXPECT_EQ(TileName(), "TS - Marble");
    EXPECT_NE(Tile(), before);

    host.Calls.clear();
    // Cancel reloads the sets recorded at activation, restores the tile image and rejects the
    // dialog.
    dialog.ButtonCancelClick();
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"LoadGraphics(GB - Editor,TS - Editor)", "RebuildPickerImages",
                                                    "DrawBoard(full)", "ShowPenImage"}));
    EXPECT_EQ(TileName(), "TS - Editor");
    EXPECT_EQ(Tile(), before);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(GraphicsDialog, LoadsOnlyWhatIsNotInEffect) {
    enum How { Ok, Cancel, Enter, Escape };
    const struct {
        const char* Name;
        bool Preview, Pick, UncheckAfter;
        How Close;
        std::vector<std::string> Loads;
        const char* Tiles;
        int Result;
    } cases[] = {
        {"no preview, OK", false, true, false, Ok, {"LoadGraphics(GB - Editor,TS - Marble)"}, "TS - Marble", 1},
        {"no preview, Enter", false, true, false, Enter, {"LoadGraphics(GB - Editor,TS - Marble)"}, "TS - Marble", 1},
        {"no preview, Cancel", false, true, false, Cancel, {}, "TS - Editor", 0},
        {"no change, OK", false, false, false, Ok, {}, "TS - Editor", 1},
        {"preview, OK", true, true, false, Ok, {"LoadGraphics(GB - Editor,TS - Marble)"}, "TS - Marble", 1},
        {"preview, Escape",
         true,
         true,
         false,
         Escape,
         {"LoadGraphics(GB - Editor,TS - Marble)", "LoadGraphics(GB - Editor,TS - Editor)"},
         "TS - Editor",
         0},
        {"preview cleared, Cancel",
         true,
         true,
         true,
         Cancel,
         {"LoadGraphics(GB - Editor,TS - Marble)", "LoadGraphics(GB - Editor,TS - Editor)"},
         "TS - Editor",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Calls.clear();
        TFormSkin dialog(host);
        dialog.Activate();
        dialog.CheckBoxPreview->setChecked(c.Preview);
        if (c.Pick) {
            Pick(dialog.ComboTS, "TS - Marble");
            dialog.ComboTSClick();
        }
        if (c.UncheckAfter) {
            dialog.CheckBoxPreview->setChecked(false);
            dialog.CheckBoxPreviewClick();
            EXPECT_EQ(TileName(), "TS - Marble") << "what was previewed stays until OK or Cancel";
        }
        switch (c.Close) {
        case Ok: dialog.ButtonOKClick(); break;
        case Cancel: dialog.ButtonCancelClick(); break;
        // Enter on a list and Escape on the other list stand for the keyboard ways to close.
        case Enter: Press(dialog.ComboTS, Qt::Key_Return); break;
        case Escape: Press(dialog.ComboGB, Qt::Key_Escape); break;
        }
        EXPECT_EQ(Loads(), c.Loads);
        EXPECT_EQ(TileName(), c.Tiles);
        EXPECT_EQ(BoardName(), "GB - Editor");
        EXPECT_EQ(dialog.result(), c.Result);
        // Puts TS - Editor back in effect so the next case starts from the fixture's state.
        S().EditorConfig.TileGraphics.SetRaw("TS - Editor");
        ASSERT_TRUE(host.LoadGraphics("GB - Editor", "TS - Editor"));
    }
}

// A set that does not load leaves the graphics in effect, says why, and the configuration keeps
// naming what is shown; the dialog stays open and usable.
TEST_F(GraphicsDialog, BrokenSetKeepsTheGraphicsInEffect) {
    const QByteArray whole = ReadAll(S().GraphicsFolder() / "TS - Editor.BMP");
    // The first half of a valid BMP gives a set whose tile picture cannot load.
    WriteAll(S().GraphicsFolder() / "TS - Broken.BMP", whole.left(whole.size() / 2));
    const QImage before = Tile();
    TFormSkin dialog(host);
    dialog.show();

    // With Preview on, the pick itself loads; without it, OK does. Either way there is one load
    // and one prompt naming the file and the reason. The configuration, the list's text and the
    // tile stay as they were, and the dialog stays open.
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "OK");
        host.Calls.clear();
        host.PromptsData.Log.clear();
        dialog.CheckBoxPreview->setChecked(preview);
        Pick(dialog.ComboTS, "TS - Broken");
        dialog.ComboTSClick();
        if (!preview) dialog.ButtonOKClick();
        EXPECT_EQ(host.Calls, (std::vector<std::string>{"LoadGraphics(GB - Editor,TS - Broken)"}));
        ASSERT_EQ(host.PromptsData.Log.size(), 1u);
        EXPECT_NE(host.PromptsData.Log[0].find("TS - Broken.BMP: the BMP picture is damaged"), std::string::npos)
            << host.PromptsData.Log[0];
        EXPECT_EQ(TileName(), "TS - Editor");
        EXPECT_EQ(dialog.ComboTS->currentText(), "TS - Editor");
        EXPECT_EQ(Tile(), before);
        EXPECT_TRUE(dialog.isVisible());
    }

    host.Calls.clear();
    Pick(dialog.ComboTS, "TS - Marble");
    // A good set still loads afterwards, and OK then closes with Accepted.
    dialog.ButtonOKClick();
    EXPECT_EQ(Loads(), (std::vector<std::string>{"LoadGraphics(GB - Editor,TS - Marble)"}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A list without a selection keeps the name in effect; names are cut to 50 characters.
TEST_F(GraphicsDialog, UnlistedNameIsKeptAndLongNamesAreCut) {
    S().EditorConfig.BoardGraphics.SetRaw("GB - Gone");
    TFormSkin dialog(host);
    dialog.Activate();
    // The configured board set has no file, so its list has no selection. OK then loads nothing
    // and keeps the name.
    EXPECT_EQ(dialog.ComboGB->currentIndex(), -1);
    dialog.ButtonOKClick();
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_EQ(BoardName(), "GB - Gone");

    dialog.Activate();
    dialog.CheckBoxPreview->setChecked(true);
    Pick(dialog.ComboTS, "TS - Marble");
    dialog.ComboTSClick();
    // The load keeps the configured board name GB - Gone, and afterwards the configured tile set
    // is still TS - Editor.
    EXPECT_EQ(Loads(), (std::vector<std::string>{"LoadGraphics(GB - Gone,TS - Marble)"}));
    EXPECT_EQ(BoardName(), "GB - Gone");
    EXPECT_EQ(TileName(), "TS - Editor");

    host.Calls.clear();
    // A 60-character name reaches the load cut to its first 50 characters, and the call returns
    // false.
    EXPECT_FALSE(dialog.ApplyGraphicsChoice(std::string(60, 'g'), "TS - Editor"));
    EXPECT_EQ(Loads(), (std::vector<std::string>{"LoadGraphics(" + std::string(50, 'g') + ",TS - Editor)"}));
}

// After the fall-back to the built-in graphics the configuration still names the sets that
// failed: the lists show "(built-in)" as current, and choosing a set loads it even under the
// configured name (the files may have been repaired meanwhile).
TEST_F(GraphicsDialog, AfterTheBuiltInFallbackChoosingASetLoadsIt) {
    // Simulates the fall-back by installing a copy of the current pool marked BuiltIn. The set
    // files stay on disk. It then clears the calls.
    const auto fallBack = [this] {
        TGraphicsPool builtIn = host.RendererData.Pool();
        builtIn.BuiltIn = true;
        host.RendererData.SetPool(builtIn);
        host.Calls.clear();
    };
    fallBack();
    TFormSkin dialog(host);
    dialog.show();
    // Both lists show "(built-in)" as current, and it comes first in the tile list.
    EXPECT_EQ(dialog.ComboGB->currentText(), "(built-in)");
    EXPECT_EQ(dialog.ComboTS->currentText(), "(built-in)");
    EXPECT_EQ(Items(*dialog.ComboTS).first(), "(built-in)");
    dialog.ButtonOKClick();
    EXPECT_TRUE(host.Calls.empty()) << "the built-in graphics stay";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    struct Case {
        const char* name;
        bool preview;
        // Picking the configured names again still loads them. Picking in one list loads with the
        // other list's configured name. With Preview, the pick loads at once.
        QString board, tiles;      // picked; empty keeps "(built-in)"
        std::string load;
    };
    for (const Case& c : {Case{"same names, OK", false, "GB - Editor", "TS - Editor", "GB - Editor,TS - Editor"},
                          Case{"one list, OK", false, "", "TS - Marble", "GB - Editor,TS - Marble"},
                          Case{"one list, preview", true, "GB - Editor", "", "GB - Editor,TS - Editor"}}) {
        SCOPED_TRACE(c.name);
        fallBack();
        dialog.show();
        dialog.CheckBoxPreview->setChecked(c.preview);
        if (!c.board.isEmpty()) Pick(dialog.ComboGB, c.board);
        if (!c.tiles.isEmpty()) Pick(dialog.ComboTS, c.tiles);
        if (c.preview)
            dialog.ComboGBClick();
        else
            dialog.ButtonOKClick();
        EXPECT_EQ(Loads(), (std::vector<std::string>{"LoadGraphics(" + c.load + ")"}));
        // After a successful load, the pool is no longer built-in and neither list offers
        // "(built-in)".
        EXPECT_FALSE(host.RendererData.Pool().BuiltIn);
        EXPECT_FALSE(Items(*dialog.ComboGB).contains("(built-in)"));
        EXPECT_FALSE(Items(*dialog.ComboTS).contains("(built-in)"));
        if (c.preview) {
            // Cancel after such a preview loads nothing more, so the count stays at one.
            dialog.ButtonCancelClick();
            EXPECT_EQ(Loads().size(), 1u) << "nothing to go back to";
        }
        EXPECT_FALSE(dialog.isVisible());
        // Puts back the tile name the Marble case changed.
        S().EditorConfig.TileGraphics.SetRaw("TS - Editor");
    }

    // Still broken: the built-in graphics stay and the lists show them again.
    fallBack();
    // With the board set named GB - Gone, the load leaves the built-in pool in place. The tile
    // list shows "(built-in)" again, the tile name is unchanged and the dialog stays open.
    S().EditorConfig.BoardGraphics.SetRaw("GB - Gone");
    dialog.show();
    Pick(dialog.ComboTS, "TS - Marble");
    dialog.ButtonOKClick();
    EXPECT_EQ(Loads(), (std::vector<std::string>{"LoadGraphics(GB - Gone,TS - Marble)"}));
    EXPECT_TRUE(host.RendererData.Pool().BuiltIn);
    EXPECT_EQ(dialog.ComboTS->currentText(), "(built-in)");
    EXPECT_EQ(TileName(), "TS - Editor");
    EXPECT_TRUE(dialog.isVisible());
}

// A board with a link, the board's ring of blocks and tiles inside.
TBoardRecord LinkedBoard(int w, int h) {
    // Starts from an all-zero record.
    TBoardRecord b{};
    b.Width = uint8_t(w), b.Height = uint8_t(h);
    // Edge cells become blocks. Inside cells get tiles 1 + (3x + y) % 50, a value from 1 to 50,
    // except (w - 1, h - 1), which stays empty. For example, (2, 2) gets 9 and (3, 2) gets 12, the
    // two cells the link joins.
    for (int x = 1; x <= w; ++x)
        for (int y = 1; y <= h; ++y)
            if (x == 1 || y == 1 || x == w || y == h)
                b.Cells.Set(x, y, 1);
            else if (x != w - 1 || y != h - 1)
                b.Pattern.Tiles.Set(x, y, uint8_t(1 + (x * 3 + y) % 50));
    b.Pattern.Links[0] = {2, 2, 3, 2};
    b.MoveStep = 1;
    return b;
}

// Mean difference of all colour channels over a region of two pictures of the same size.
double MeanDifference(const QImage& a, const QImage& b, const QRect& r) {
    // Sums the absolute differences of the red, green and blue channels, then divides by three
    // times the pixel count, giving a mean from 0 to 255. For example, a red difference of 10 on
    // every pixel gives about 3.33.
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * r.width() * r.height());
}

// Uses the drawing host, so the renderer's surface holds the real board picture that the snapshot
// reads.
class Snapshot : public ::testing::Test {
  protected:
    void SetUp() override {
        S().AppFolder = folder.Path();
        ASSERT_TRUE(host.LoadGraphics("GB - Editor", "TS - Editor"));
        UseBoard(LinkedBoard(6, 6));
    }
    TEditorState& S() { return host.Fake.StateData; }
    fs::path Snapshots() { return folder.Path() / "Snapshots"; }
    // Copies the record into the document, draws it in full on the renderer, and clears the calls
    // that drawing made.
    void UseBoard(const TBoardRecord& b) {
        test::SetUpBoard(S().Document) = b;
        host.DrawBoard(true);
        host.Fake.Calls.clear();
    }
    // The board area as a full redraw shows it, with or without links.
    QImage Drawn(bool links) {
        // A separate renderer with the same pool. Links are drawn here only when TestModeActive is
        // false.
        TBoardRenderer r;
        r.SetPool(host.Fake.RendererData.Pool());
        r.Flags.TestModeActive = !links;
        r.DrawBoard(S().Document.Board(), true);
        return r.BoardPicture(S().Document.Board());
    }

    test::TScratchAppFolder folder;
    TDrawingHost host;
};

TEST_F(Snapshot, HalfSizePictureNamedAfterTheBoard) {
    const struct {
        int W, H;
        const char* BoardFileName;
        const char* File;
        QSize Size;
    } cases[] = {{6, 6, "", "New Board.JPG", {144, 144}}, {20, 15, "Maze 3", "Maze 3.JPG", {480, 360}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        UseBoard(LinkedBoard(c.W, c.H));
        host.Fake.SetUpNameModified(c.BoardFileName, false);
        // Removing the folder shows that the command creates it.
        fs::remove_all(Snapshots());
        const TBoardRecord before = S().Document.Board();

        host.Fake.Status[2] = "Click on the board to insert Tiles";
        TakeSnapshot(host);
        EXPECT_TRUE(host.Fake.PromptsData.Log.empty());
        EXPECT_EQ(host.Fake.Status[2], QString("Snapshot saved: Snapshots/") + c.File);
        // Only the JPEG may remain; the intermediate BMP is removed.
        EXPECT_EQ(FolderNames(Snapshots()), std::set<std::string>{c.File}) << "no BMP left behind";
        const QImage picture = ReadJpegFile(QString::fromStdString(PathToUtf8(Snapshots() / c.File)));
        EXPECT_EQ(picture.size(), c.Size);
        // The picture must match the no-link drawing at half size within a mean of 8, which allows
        // for JPEG loss.
        EXPECT_LT(MeanDifference(picture, HalfSizePicture(Drawn(false)), picture.rect()), 8.0); // JPEG noise
        // The snapshot leaves the board bytes, the Modified mark and the undo menu untouched.
        EXPECT_EQ(std::memcmp(&before, &S().Document.Board(), sizeof before), 0);
        EXPECT_FALSE(S().Document.Modified());
        EXPECT_FALSE(S().Document.UndoMenu().Enabled);
    }
}

// The picture has no links; the screen has them again right after, and the flag is as it was.
TEST_F(Snapshot, LinksAreLeftOutOfThePictureOnly) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode ? "in test mode" : "in edit mode");
        host.Fake.RendererData.Flags.TestModeActive = testMode;
        UseBoard(S().Document.Board());

        TakeSnapshot(host);
        // Exactly two partial redraws and no full one.
        EXPECT_EQ(host.Fake.Calls, (std::vector<std::string>{"DrawBoard(partial)", "DrawBoard(partial)"}));
        EXPECT_EQ(host.Fake.RendererData.Flags.TestModeActive, testMode);
        // Afterwards the screen equals a full drawing with links as the mode shows them.
        EXPECT_EQ(host.Fake.RendererData.BoardPicture(S().Document.Board()), Drawn(!testMode));

        const QImage picture = ReadJpegFile(QString::fromStdString(PathToUtf8(Snapshots() / "New Board.JPG")));
        const QRect connector(40, 32, 16, 8); // between cells (2, 2) and (3, 2), at half size
        const QImage withLinks = HalfSizePicture(Drawn(true)), withoutLinks = HalfSizePicture(Drawn(false));
        const double fromWithout = MeanDifference(picture, withoutLinks, connector),
                     fromWith = MeanDifference(picture, withLinks, connector);
        EXPECT_LT(fromWithout, 12.0);
        // Over the connector, the picture must be more than three times closer to the no-link
        // drawing than to the linked one.
        EXPECT_GT(fromWith, 3 * fromWithout) << "the connector is plain to see where links are drawn";
    }
}

// Whatever fails, the command says so, no BMP stays behind and an old picture stays whole.
TEST_F(Snapshot, FailedWriteKeepsTheOldPicture) {
    TakeSnapshot(host);
    const QByteArray old = ReadAll(Snapshots() / "New Board.JPG");
    ASSERT_FALSE(old.isEmpty());
    // An 8 x 7 board makes the new picture differ from the old one.
    UseBoard(LinkedBoard(8, 7)); // another picture than the old one
    const QImage screen8 = host.Fake.RendererData.BoardPicture(S().Document.Board());

    // The target is a folder.
    fs::rename(Snapshots() / "New Board.JPG", folder.Path() / "old.JPG");
    // The old picture is moved aside for later. A folder with something inside now stands at the
    // target's path.
    fs::create_directories(Snapshots() / "New Board.JPG" / "inside");
    host.Fake.Status[2] = "Click on the board to insert Tiles";
    TakeSnapshot(host);
    // On failure, the status hint stays as it was, one message names the file, and the folder and
    // screen are left as they were, with test mode still off.
    EXPECT_EQ(host.Fake.Status[2], "Click on the board to insert Tiles") << "no word of success";
    ASSERT_EQ(host.Fake.PromptsData.Log.size(), 1u);
    EXPECT_NE(host.Fake.PromptsData.Log[0].find("New Board.JPG"), std::string::npos) << host.Fake.PromptsData.Log[0];
    EXPECT_EQ(FolderNames(Snapshots()), std::set<std::string>{"New Board.JPG"});
    EXPECT_TRUE(fs::is_directory(Snapshots() / "New Board.JPG" / "inside"));
    EXPECT_EQ(host.Fake.RendererData.BoardPicture(S().Document.Board()), screen8);
    EXPECT_FALSE(host.Fake.RendererData.Flags.TestModeActive);

    // A file is in the way of the folder.
    host.Fake.PromptsData.Log.clear();
    fs::remove_all(Snapshots());
    // A plain file named Snapshots stops the folder from being created. The message must name it,
    // and its content stays as written.
    WriteAll(Snapshots(), "not a folder");
    TakeSnapshot(host);
    ASSERT_EQ(host.Fake.PromptsData.Log.size(), 1u);
    EXPECT_NE(host.Fake.PromptsData.Log[0].find("Snapshots"), std::string::npos) << host.Fake.PromptsData.Log[0];
    EXPECT_EQ(ReadAll(Snapshots()), "not a folder");
    fs::remove(Snapshots());

#ifdef QUINDELO_HAVE_FILE_SIZE_LIMIT
    // The disk takes no more than a few bytes: an old picture is replaced only by a whole one.
    host.Fake.PromptsData.Log.clear();
    fs::create_directories(Snapshots());
    fs::rename(folder.Path() / "old.JPG", Snapshots() / "New Board.JPG");
    // The current limit is saved and SIGXFSZ ignored, so a write past the limit fails with an
    // error instead of ending the process. The limit is then set to 4096 bytes.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    TakeSnapshot(host);
    // The limit and the handler are restored right after the one snapshot, so later code writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    ASSERT_EQ(host.Fake.PromptsData.Log.size(), 1u);
    EXPECT_NE(host.Fake.PromptsData.Log[0].find("Snapshots"), std::string::npos) << host.Fake.PromptsData.Log[0];
    // The old JPEG must still be whole and alone in the folder.
    EXPECT_EQ(ReadAll(Snapshots() / "New Board.JPG"), old);
    EXPECT_EQ(FolderNames(Snapshots()), std::set<std::string>{"New Board.JPG"});
#endif
}

} // namespace
} // namespace quindelo
