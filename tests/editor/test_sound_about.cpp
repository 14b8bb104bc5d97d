// SPDX-License-Identifier: MIT
// The move sound dialog, the sound player, the hyperlink label, the About box and the way to the
// help page.
#include "components/ASLink.h"
#include "components/UnitAbout.h"
#include "editor/UnitMain.h"
#include "editor_test_support.h"
#include "engine/UnitSound.h"
#include "platform/Shell.h"
#include "platform/Sound.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quindelo {
namespace {

// Sends only a key press, with no release, straight to the widget, so whatever handles Enter or
// Esc must act on the press alone.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Collects the combo's texts in display order, so a test compares the whole list, order included,
// in one check.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// ---- The move sound dialog ----

class SoundDialog : public ::testing::Test {
  protected:
    // Play is tried as on a machine with a sound device, whatever this one has.
    SoundDialog() : systemProbe(SetAudioOutputProbe([] { return true; })) {
        // The temporary directory becomes the application folder, so SoundsFolder() lies inside it
        // and each test starts with no Sounds folder until AddSounds makes one.
        S().AppFolder = fs::path(dir.path().toStdString());
    }
    // Puts back the probe saved in the constructor, even when a test has swapped in its own, so
    // later tests see the machine's real answer again.
    ~SoundDialog() override { SetAudioOutputProbe(systemProbe); }
    TEditorState& S() { return host.StateData; }
    // Creates the Sounds folder if needed and writes each named file holding only "RIFF"; the
    // dialog just lists these files and the fake host records paths, so they never need to be
    // playable.
    void AddSounds(std::initializer_list<std::string> names) {
        fs::create_directories(S().SoundsFolder());
        for (const std::string& name : names)
            std::ofstream(S().SoundsFolder() / name) << "RIFF";
    }
    // Reads the stored move sound as raw text, so "" means the sound is switched off.
    std::string MoveSound() const { return host.StateData.EditorConfig.MoveSound.Raw(); }

    // Members are destroyed in reverse order, so host goes before dir removes the folder, and
    // systemProbe outlives both.
    std::function<bool()> systemProbe;
    QTemporaryDir dir;
    test::TFakeHost host;
};

// The list drops extensions, skips the non-WAV file and sorts, giving Click at 0 and Tick at 1.
// Only an exact, case-sensitive match selects an entry: "tick", the prefix "Tic", "" and a missing
// name all give -1, with the box unchecked and Play disabled.
TEST_F(SoundDialog, SelectsTheConfiguredSoundByItsExactName) {
    AddSounds({"Tick.WAV", "Click.WAV", "Notes.txt"});
    const struct {
        const char* Configured;
        int Selected;
    } cases[] = {{"Tick", 1}, {"tick", -1}, {"Tic", -1}, {"", -1}, {"Gone", -1}};
    TFormSound form(host);
    EXPECT_EQ(form.windowTitle(), "Move Sound ..");
    EXPECT_EQ(form.size(), QSize(233, 122));
    EXPECT_EQ(form.CheckBoxInactive->text(), "Sound Enabled");
    EXPECT_EQ(form.ButtonPlay->text(), "&Play");
    EXPECT_EQ(form.ButtonOK->text(), "&OK");
    EXPECT_EQ(form.ButtonCancel->text(), "&Cancel");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Configured);
        S().EditorConfig.MoveSound.SetRaw(c.Configured);
        // The same form is shown again for each case, so every show must reload the list and
        // selection from the configuration.
        form.show();
        EXPECT_EQ(Items(*form.ComboSound), (QStringList{"Click", "Tick"}));
        EXPECT_EQ(form.ComboSound->currentIndex(), c.Selected);
        EXPECT_EQ(form.CheckBoxInactive->isChecked(), c.Selected >= 0);
        EXPECT_EQ(form.ButtonPlay->isEnabled(), c.Selected >= 0);
        // Cancel rejects the dialog and leaves whatever raw name was configured, even one that
        // matched nothing.
        form.ButtonCancelClick();
        EXPECT_EQ(MoveSound(), c.Configured) << "Cancel keeps the sound";
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // Sound files exist in every case, so the dialog raises no prompt.
    EXPECT_TRUE(host.PromptsData.Log.empty());
}

TEST_F(SoundDialog, TheCheckBoxSelectsTheFirstSoundOrNone) {
    AddSounds({"Tick.WAV", "Click.WAV"});
    S().EditorConfig.MoveSound.SetRaw("Tick");
    TFormSound form(host);
    form.show();

    // Unchecking clears the selection to -1, so the Play handler has no name to play even when
    // called directly.
    form.CheckBoxInactive->click(); // off
    EXPECT_EQ(form.ComboSound->currentIndex(), -1);
    EXPECT_FALSE(form.ButtonPlay->isEnabled());
    form.ButtonPlayClick();
    EXPECT_TRUE(host.Played.empty()) << "nothing to play while the sound is off";

    // Re-checking always takes index 0, which is Click here, not the Tick it started with.
    form.CheckBoxInactive->click(); // on again: the first name, not the one it had
    EXPECT_EQ(form.ComboSound->currentText(), "Click");
    EXPECT_TRUE(form.ButtonPlay->isEnabled());

    // A third click unchecks again, so OK stores the empty name that means no sound.
    form.CheckBoxInactive->click();
    form.ButtonOKClick();
    EXPECT_EQ(MoveSound(), "");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Nothing is configured, so the box starts unchecked and nothing is selected.
TEST_F(SoundDialog, PickingANameChecksTheBoxAndPlayPlaysIt) {
    AddSounds({"Tick.WAV", "Click.WAV"});
    TFormSound form(host);
    form.show();
    ASSERT_FALSE(form.CheckBoxInactive->isChecked());

    // setCurrentIndex alone does not run the pick handler here, so the test calls ComboSoundClick
    // itself, as a user's choice would.
    form.ComboSound->setCurrentIndex(1);
    form.ComboSoundClick();
    EXPECT_TRUE(form.CheckBoxInactive->isChecked());
    EXPECT_EQ(form.ComboSound->currentText(), "Tick");
    EXPECT_TRUE(form.ButtonPlay->isEnabled());

    // Each press plays again; the recorded path is the Sounds folder joined with the file's real
    // name, extension included.
    form.ButtonPlay->click();
    form.ButtonPlay->click();
    const std::string tick = PathToUtf8(S().SoundsFolder() / "Tick.WAV");
    EXPECT_EQ(host.Played, (std::vector<std::string>{tick, tick}));
    // Playing does not write the configuration; only OK does.
    EXPECT_EQ(MoveSound(), "") << "only OK stores the choice";
    form.ButtonOKClick();
    EXPECT_EQ(MoveSound(), "Tick");
}

// Only "Knock.wav" exists, with a lower-case extension; it is still listed, and Play must use that
// real name rather than one rebuilt with ".WAV".
TEST_F(SoundDialog, PlayFindsAFileWhoseExtensionDiffersInCase) {
    AddSounds({"Knock.wav"});
    TFormSound form(host);
    form.show();
    // Checking the box selects the first entry, which is the only one here.
    form.CheckBoxInactive->click();
    form.ButtonPlayClick();
    EXPECT_EQ(host.Played, (std::vector<std::string>{PathToUtf8(S().SoundsFolder() / "Knock.wav")}));
}

TEST_F(SoundDialog, PlayWithoutAnAudioDeviceSaysSo) {
    AddSounds({"Tick.WAV"});
    // Overrides the fixture's always-true probe for this test only; the fixture's destructor
    // restores the system's.
    SetAudioOutputProbe([] { return false; });
    TFormSound form(host);
    form.show();
    form.CheckBoxInactive->click();
    form.ButtonPlayClick();
    EXPECT_TRUE(host.Played.empty());
    EXPECT_EQ(host.PromptsData.Log,
              (std::vector<std::string>{"Message: No audio device is available: the sound cannot be played."}));
    // A missing device only adds a message; the dialog stays open.
    EXPECT_TRUE(form.isVisible()) << "the choice can still be made";
}

// A 55-character name is stored as its first 50 characters on OK.
TEST_F(SoundDialog, OKCutsALongNameTo50Characters) {
    const std::string name(55, 'n');
    AddSounds({name + ".WAV"});
    TFormSound form(host);
    form.show();
    form.CheckBoxInactive->click();
    form.ButtonOKClick();
    EXPECT_EQ(MoveSound(), name.substr(0, 50));

    // The stored 50-character name no longer equals the 55-character list entry, so by the
    // exact-match rule nothing is selected and the box is unchecked.
    form.show(); // the cut name is no longer in the list
    EXPECT_EQ(form.ComboSound->currentIndex(), -1);
    EXPECT_FALSE(form.CheckBoxInactive->isChecked());
}

// Four runs: Return and Escape, each sent to the closed combo or to its open list. With the list
// closed, Click is picked first; with it open, Click is only highlighted, so Return must commit it
// and accept the dialog in one press, and Escape must close both the list and the dialog, leaving
// Tick.
TEST_F(SoundDialog, EnterIsOKAndEscIsCancelEverywhere) {
    AddSounds({"Tick.WAV", "Click.WAV"});
    for (const int key : {Qt::Key_Return, Qt::Key_Escape})
        for (const bool listOpen : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << key << (listOpen ? " in the open list" : " on the closed list"));
            S().EditorConfig.MoveSound.SetRaw("Tick");
            TFormSound form(host);
            form.show();
            QWidget* target = form.ComboSound;
            if (listOpen) {
                form.ComboSound->showPopup();
                QAbstractItemView* list = form.ComboSound->view();
                ASSERT_TRUE(list->isVisible());
                list->setCurrentIndex(list->model()->index(0, 0)); // highlight Click
                target = list;
            } else {
                form.ComboSound->setCurrentIndex(0);
                form.ComboSoundClick();
            }
            Press(target, key);
            EXPECT_FALSE(form.isVisible());
            // The popup must be gone too, not left floating after the dialog closes.
            EXPECT_FALSE(form.ComboSound->view()->isVisible());
            EXPECT_EQ(MoveSound(), key == Qt::Key_Return ? "Click" : "Tick");
            EXPECT_EQ(form.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
        }
}

// The first run has no Sounds folder at all; the second has one holding only a text file. Both
// count as having no WAV file: showing the dialog prompts once, clears the stored sound, and then
// closes the dialog as rejected.
TEST_F(SoundDialog, NoSoundFileSaysSoSwitchesTheSoundOffAndCloses) {
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "empty Sounds folder" : "no Sounds folder");
        // Creates the folder on the second run only.
        if (folderExists) AddSounds({"Readme.txt"});
        // Clears the shared log so each run checks only its own prompt.
        host.PromptsData.Log.clear();
        S().EditorConfig.MoveSound.SetRaw("Tick");
        TFormSound form(host);
        form.show();
        EXPECT_EQ(host.PromptsData.Log,
                  (std::vector<std::string>{"Missing: No WAV files founded in'Sounds' folder."}));
        EXPECT_EQ(MoveSound(), "");
        QApplication::processEvents(); // the close waits for the modal loop to run
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

// ---- The sound player ----

TEST(SoundPlayer, ReturnsAtOnceAndStaysSilentOnBadFiles) {
    // Play must return at once and stay silent for a missing file, a file with a RIFF header but
    // no real sound, a good file played twice in a row, and a folder. LastPlayed echoes each path
    // either way.
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // Has the header bytes a WAV starts with but no valid content after them.
    std::ofstream(folder / "Broken.WAV") << "RIFF....WAVEjunk"; // not a sound
    const fs::path good = fs::path(QUINDELO_TEST_APPFOLDER) / "Sounds" / "DefMove.WAV";
    ASSERT_TRUE(fs::exists(good));
    TSoundPlayer player;
    for (const fs::path& wav : {folder / "Missing.WAV", folder / "Broken.WAV", good, good, folder}) {
        player.Play(wav); // with or without an audio device
        EXPECT_EQ(player.LastPlayed(), wav);
        QApplication::processEvents();
    }
    for (int i = 0; i < 12; ++i) // more sounds than it keeps loaded
        player.Play(i % 2 ? good : folder / ("Gone" + std::to_string(i) + ".WAV"));
    // Lets queued playback work run; the test holds as long as nothing crashes or blocks.
    QApplication::processEvents();
}

// ---- The hyperlink label ----

// Collects the URLs handed to the desktop instead of opening them.
class OpenedUrls {
  public:
    // Installs a handler that records each URL and returns Answer. Answer is read at call time, so
    // changing it later affects the next open. The destructor puts back the previous handler, so
    // instances unwind in order.
    OpenedUrls() {
        previous_ = SetOpenUrlHandler([this](const QUrl& url) {
            Urls.push_back(url.toString());
            return Answer;
        });
    }
    ~OpenedUrls() { SetOpenUrlHandler(previous_); }
    std::vector<QString> Urls;
    bool Answer = true;

  private:
    TOpenUrlHandler previous_;
};

// Sends a left press and then a release at the widget's centre; the press reports the left button
// held, the release reports none.
void ClickWithMouse(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

// With Add set, the URL is the scheme joined to the caption: "//" follows http, https and ftp, but
// not mailto or news. In the last case Add is off, so the caption is used as it stands despite the
// mailto type. Each mouse click emits clicked once and opens once.
TEST(HyperlinkLabel, AClickOpensTheCaptionAfterItsScheme) {
    const struct {
        TURLType Type;
        bool Add;
        const char* Caption;
        const char* Opened;
    } cases[] = {{TURLType::utHttp, true, "quindelo.example", "http://quindelo.example"},
                 {TURLType::utHttps, true, "quindelo.example/boards", "https://quindelo.example/boards"},
                 {TURLType::utMailto, true, "boards@quindelo.example", "mailto:boards@quindelo.example"},
                 {TURLType::utFtp, true, "ftp.quindelo.example", "ftp://ftp.quindelo.example"},
                 {TURLType::utNews, true, "comp.games", "news:comp.games"},
                 {TURLType::utMailto, false, "https://quindelo.example/x", "https://quindelo.example/x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        // Made inside the loop, so each case sees only the URL it opened.
        OpenedUrls opened;
        TASLink link;
        int clicks = 0;
        QObject::connect(&link, &TASLink::clicked, [&] { ++clicks; });
        link.SetURLType(c.Type);
        link.SetURLTypeAdd(c.Add);
        link.SetCaption(c.Caption);
        EXPECT_EQ(link.URL(), c.Opened);
        ClickWithMouse(&link);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(opened.Urls, (std::vector<QString>{c.Opened}));
    }
}

// The first link has an empty caption with the URL enabled; the second has a caption with the URL
// disabled. Each lacks one condition, so Click still emits clicked but OpenLink returns false and
// the handler gets nothing.
TEST(HyperlinkLabel, AnEmptyOrDisabledLinkClicksButOpensNothing) {
    OpenedUrls opened;
    for (const bool empty : {true, false}) {
        TASLink link;
        int clicks = 0;
        QObject::connect(&link, &TASLink::clicked, [&] { ++clicks; });
        link.SetCaption(empty ? "" : "quindelo.example");
        link.SetURLEnabled(empty);
        link.Click();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(link.OpenLink());
    }
    EXPECT_TRUE(opened.Urls.empty());
}

// OpenLink returns whatever the handler answers: true first, then false once Answer flips.
TEST(HyperlinkLabel, OpenLinkTellsWhetherTheDesktopTookTheURL) {
    OpenedUrls opened;
    TASLink link;
    link.SetCaption("boards@quindelo.example");
    EXPECT_TRUE(link.OpenLink());
    opened.Answer = false;
    EXPECT_FALSE(link.OpenLink());
}

// Entering saves the current font colour and switches to the link colour. Leaving restores the
// saved dark green, throwing away the red set during the hover.
TEST(HyperlinkLabel, HoverShowsTheLinkColourAndLeavingRestoresTheColourBefore) {
    TASLink link;
    link.SetFontColor(Qt::darkGreen);
    link.SetLinkColor(QColor(0, 0, 128));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(link.FontColor(), QColor(0, 0, 128));
    link.SetFontColor(Qt::red); // changed by other code while the mouse is over it
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.FontColor(), QColor(Qt::darkGreen));
}

// The box around the pixels that are not white.
QRect Inked(const QImage& image) {
    // A pixel counts as ink when its gray value is below 200; each one is merged into the box as a
    // 1x1 rectangle, and the box stays empty if none is found.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    return box;
}

// Enabled, a 2-pixel shadow lies 2 pixels right and down. Disabled, the shadow size is 0, yet the
// engraved highlight still lies 1 pixel out. With auto-size, the link is the plain one plus the
// shadow size each way: 2 adds 2x2, 0 adds nothing.
TEST(HyperlinkLabel, TheShadowLiesWhereItsPositionSaysAndAutoSizeMakesRoomForIt) {
    const struct {
        bool Enabled;
        int Size;
        int Offset;
    } cases[] = {{true, 2, 2}, {false, 0, 1}}; // disabled: engraved, with a 1-pixel highlight
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Enabled ? "enabled" : "disabled");
        TASLink plain, link;
        for (TASLink* l : {&plain, &link}) {
            l->SetCaption("Quindelo");
            l->SetShadowPos(TShadowPosition::spRightBottom);
        }
        plain.SetShadowSize(0);
        link.SetShadowSize(c.Size);
        EXPECT_EQ(link.size(), plain.size() + QSize(c.Size, c.Size));

        link.SetTransparent(false);
        link.SetColor(Qt::white);
        link.setEnabled(c.Enabled);
        // Four extra pixels keep the shadow from being clipped at the right and bottom edges.
        link.resize(link.size() + QSize(4, 4));
        // Drawn once with a white shadow and once with white text: the shadow shows where the
        // text does not cover it, at the right and at the bottom.
        const auto grab = [&](QColor text, QColor shadow) {
            // Sets both the normal and the disabled text colour, so the chosen colour applies in
            // either state.
            QPalette p = link.palette();
            p.setColor(QPalette::WindowText, text);
            p.setColor(QPalette::Disabled, QPalette::WindowText, text);
            p.setColor(QPalette::Light, shadow); // the highlight of disabled text
            link.setPalette(p);
            link.SetShadowColor(shadow);
            return Inked(link.grab().toImage());
        };
        // The first grab inks only the text and the second only the shadow, so their right and
        // bottom edges differ by exactly the shadow's offset.
        const QRect text = grab(Qt::black, Qt::white), shadow = grab(Qt::white, Qt::black);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(shadow.right(), text.right() + c.Offset);
        EXPECT_EQ(shadow.bottom(), text.bottom() + c.Offset);
    }
}

// With the accelerator shown, "&" is hidden and "&Help" is as wide as "Help". With it off, "&" is
// drawn as a literal character, so the label is wider.
TEST(HyperlinkLabel, TheAccelCharIsHiddenOnlyWhenShown) {
    TASLink help, word, literal;
    help.SetCaption("&Help");
    word.SetCaption("Help");
    literal.SetShowAccelChar(false);
    literal.SetCaption("&Help");
    EXPECT_EQ(help.width(), word.width());
    EXPECT_GT(literal.width(), word.width());
}

// ---- The About box ----

TEST(AboutBox, ShowsItsTextsAndPictureAndItsLinksOpenTheSiteAndMail) {
    OpenedUrls opened;
    test::TFakeHost host;
    TFormAbout about(host);
    EXPECT_EQ(about.windowTitle(), "About ..");
    EXPECT_EQ(about.size(), QSize(225, 260));
    EXPECT_EQ(about.Label1->text(), "QUINDELO :    Board Editor 1.4");
    EXPECT_EQ(about.Label5->text(), "Please share your creations !");
    EXPECT_EQ(about.Label6->text(), "HTTP :");
    EXPECT_EQ(about.Label7->text(), "E-Mail :");
    EXPECT_EQ(about.Button1->text(), "&OK");
    EXPECT_FALSE(about.Label2->text().isEmpty());
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(33, 33));
    // Both links use fixed sizes, no shadow and navy link colour.
    for (TASLink* link : {about.ASLink1, about.ASLink2}) {
        EXPECT_FALSE(link->AutoSize());
        EXPECT_EQ(link->ShadowSize(), 0);
        EXPECT_EQ(link->LinkColor(), QColor(0, 0, 128));
    }
    EXPECT_EQ(about.ASLink1->geometry(), QRect(94, 176, 119, 17));
    EXPECT_EQ(about.ASLink2->geometry(), QRect(58, 195, 153, 17));

    ClickWithMouse(about.ASLink1);
    ClickWithMouse(about.ASLink2);
    EXPECT_EQ(opened.Urls,
              (std::vector<QString>{QString("http://") + kProductHost, QString("mailto:") + kMakersMail}));
}

// The caption keeps the program's own version; the line below the makers names the build, as
// --version does, whole within the box.
TEST(AboutBox, NamesTheBuildBelowTheMakers) {
    // The version is restored before any check, yet Label2 still shows 12.34.5, so the form reads
    // the version when it is built.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("12.34.5");
    test::TFakeHost host;
    TFormAbout about(host);
    QCoreApplication::setApplicationVersion(version);
    EXPECT_EQ(about.Label1->text(), "QUINDELO :    Board Editor 1.4");
    EXPECT_EQ(about.Label2->text(), "Made by the Quindelo team, with Qt and libjpeg.\nBuild 12.34.5");
    // The two-line text fits in Label2's height and ends above Label5.
    EXPECT_LE(about.Label2->heightForWidth(about.Label2->width()), about.Label2->height());
    EXPECT_LE(about.Label2->geometry().bottom(), about.Label5->geometry().top());
}

TEST(AboutBox, OKEnterAndEscClose) {
    test::TFakeHost host;
    // Key 0 stands for clicking the button; the others are sent to the button as key presses. Each
    // run builds a new form.
    for (const int key : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(key);
        TFormAbout about(host);
        about.show();
        if (key)
            Press(about.Button1, key);
        else
            about.Button1->click();
        EXPECT_FALSE(about.isVisible());
    }
}

// ---- Help ----

TEST(Help, OpensTheHelpPageOfTheApplicationFolderAsAFileURL) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // The deep folder has a long path containing spaces, "&" and "#". A "#" left unencoded would
    // be read as a fragment, cutting the path that toLocalFile gives back.
    const fs::path deep = root / (std::string(120, 'f') + " with spaces & #signs") / std::string(100, 'g');
    fs::create_directories(deep);
    fs::create_directories(root / "lower");
    std::ofstream(root / "lower" / "board editor help.html") << "<html></html>";
    const struct {
        fs::path AppFolder;
        fs::path Opened;
    } cases[] = {{deep, deep / "Board Editor Help.HTML"}, // not there: the browser says so
                 {root / "lower", root / "lower" / "board editor help.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PathToUtf8(c.AppFolder));
        OpenedUrls opened;
        QWidget mainWindow;
        // The help link is created hidden, as a file-type link parented to the main window.
        TASLink* help = CreateHelpLink(&mainWindow);
        EXPECT_EQ(help->URLType(), TURLType::utFile);
        EXPECT_TRUE(help->isHidden());
        EXPECT_TRUE(OpenHelp(*help, c.AppFolder));
        const QString path = QString::fromStdString(PathToUtf8(c.Opened));
        EXPECT_EQ(help->URL(), "file://" + path);
        ASSERT_EQ(opened.Urls.size(), 1u);
        EXPECT_EQ(QUrl(opened.Urls[0]).toLocalFile(), path) << "the path passed whole";
    }
}

// With no browser F1 says so, naming the page's file, so the author can open it by hand.
TEST(Help, WithoutABrowserTheMessageNamesThePage) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "with" / "page");
    std::ofstream(root / "with" / "page" / "Board Editor Help.HTML") << "<html></html>";
    fs::create_directories(root / "without");
    const struct {
        fs::path AppFolder;
        const char* Says;
    } cases[] = {{root / "with" / "page", "No browser could be started to show the help page.\nOpen the file \"%1\" "
                                          "in a browser to read it."},
                 {root / "without", "No browser could be started to show the help page \"%1\", and that file is "
                                    "missing."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PathToUtf8(c.AppFolder));
        OpenedUrls opened;
        // The desktop refuses every URL, so OpenHelp fails and reports through the scripted
        // prompts.
        opened.Answer = false;
        QWidget mainWindow;
        TASLink* help = CreateHelpLink(&mainWindow);
        test::TScriptedPrompts prompts;
        EXPECT_FALSE(OpenHelp(*help, c.AppFolder, prompts));
        const QString page =
            QDir::toNativeSeparators(QString::fromStdString(PathToUtf8(c.AppFolder / "Board Editor Help.HTML")));
        EXPECT_EQ(prompts.Log, (std::vector<std::string>{"Message: " + QString(c.Says).arg(page).toStdString()}));

        // Once a browser accepts the page, OpenHelp succeeds with no prompt at all.
        opened.Answer = true;
        prompts.Log.clear();
        EXPECT_TRUE(OpenHelp(*help, c.AppFolder, prompts));
        EXPECT_TRUE(prompts.Log.empty()) << "a browser that takes the page says the rest itself";
    }
}

// The page an author reads must keep up with the program: every menu command and its shortcut
// appears in it, and every picture it shows is in the application folder beside it.
TEST(HelpPage, TeachesEveryMenuCommandAndHasItsPictures) {
    const fs::path appFolder = QUINDELO_TEST_APPFOLDER;
    std::ifstream file(appFolder / "Board Editor Help.HTML");
    ASSERT_TRUE(file);
    std::stringstream html;
    html << file.rdbuf();
    const QString page = QString::fromStdString(html.str());
    QString text = page;
    // Tags are stripped, then &gt; and &amp; are decoded, so shortcuts and captions can be matched
    // as plain text.
    text.remove(QRegularExpression("<[^>]*>")).replace("&gt;", ">").replace("&amp;", "&");

    test::TScratchAppFolder app;
    TEditorState state;
    test::TScriptedPrompts prompts;
    TStartOptions options;
    options.AppFolder = app.Path();
    TFormMain main(state, options, &prompts);
    // Only top-level menus start the list. Submenus are appended while the list is walked by
    // index, which keeps working as the vector grows; a range-for would not.
    std::vector<QMenu*> menus;
    for (QAction* a : main.menuBar()->actions())
        if (a->menu()) menus.push_back(a->menu());
    int commands = 0;
    for (size_t i = 0; i < menus.size(); ++i)
        for (QAction* a : menus[i]->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) menus.push_back(a->menu());
            // "&Open .." becomes "Open"; submenu captions are checked and counted like commands.
            const QString caption = a->text().remove('&').remove(" ..");
            EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
            if (!a->shortcut().isEmpty()) {
                // PortableText gives forms like "Ctrl+S", matching how the page writes keys.
                const QString key = a->shortcut().toString(QKeySequence::PortableText);
                EXPECT_TRUE(text.contains(key)) << caption.toStdString() << " " << key.toStdString();
            }
            ++commands;
        }
    // More than 30 guards against a scan that silently found no menus.
    EXPECT_GT(commands, 30);

    // Captures each img src and percent-decodes it, so "a%20b.png" is looked up as "a b.png"
    // beside the page; more than 5 must be found.
    const QRegularExpression picture(R"re(<img[^>]*src="([^"]+)")re");
    int pictures = 0;
    for (const QRegularExpressionMatch& m : picture.globalMatch(page)) {
        const QString name = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
        EXPECT_TRUE(fs::is_regular_file(appFolder / name.toStdString())) << name.toStdString();
        ++pictures;
    }
    EXPECT_GT(pictures, 5);
}

} // namespace
} // namespace quindelo
