// SPDX-License-Identifier: MIT
// TFormMain: the editor's one window — menus, the tool column, the board image, the status bar,
// undo and the board file commands. It routes the board's events to the active pen (Pens) or to
// test play (TestPlay), which show moves through the move marks (MoveMarks); the start-up steps
// and the closing question are in StartUp.
#pragma once

#include "AreaPen.h"
#include "ConfigStore.h"
#include "EditorState.h"
#include "Hints.h"
#include "MoveMarks.h"
#include "Pens.h"
#include "Recovery.h"
#include "StartUp.h"
#include "TestPlay.h"
#include "WindowHost.h"
#include "platform/Prompts.h"
#include "platform/Sound.h"
#include "render/BoardRenderer.h"

#include <QCursor>
#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;

namespace quindelo {

class TBoardImage;
class TBoardView;
class TASLink;
class TBoardBrowser;
class TFormAbout;
class TFormAnalysis;
class TFormDisplace;
class TFormSkin;
class TFormSound;
class TFormInfo;
class TFormSize;
class TFormText;
class TFormOpen;
class TFormOpenPat;
class TFormSaveAs;
class TFormSavePat;
class TFormStep;
class TFormTiles;
class TRecentMenu;


class TFormMain : public QMainWindow, public IWindowHost {
    Q_OBJECT
  public:
    // Runs the start-up up to the conversion of old board files. `prompts` answers every message
    // box (the real boxes when null).
    TFormMain(TEditorState& state, const TStartOptions& options = {}, IPrompts* prompts = nullptr);
    ~TFormMain() override;

    // Creates the dialogs, in the order the program entry creates them after the main window.
    void CreateDialogs();
    // What start-up leaves until the window is on the screen: the report of board files that
    // could not be converted or are damaged, the names in Recent Boards, the rest of the
    // surface. The program entry calls it after the first paint, a test when it needs them.
    void FinishStartUp();
    // Opens a board file named on the command line, as Open would after its question. Open File,
    // a dropped file and Recent Boards come here too; the file joins the recent boards.
    bool OpenBoardFile(const std::filesystem::path& file);
    // The board named on the command line: opened at once, as OpenBoardFile, but it joins the
    // recent boards in FinishStartUp (writing the settings waits for the disk).
    bool OpenStartBoard(const std::filesystem::path& file);

    // IEditorHost
    TBoardDocument& Document() override { return document_; }
    TEditorConfig& Config() override { return state_.EditorConfig; }
    const TAppFolder& Folders() override { return state_; }
    TPenChoice& Pen() override { return state_; }
    IPrompts& Prompts() override { return *prompts_; }
    QWidget* MainWindow() override { return this; }
    void DrawBoard(bool full) override;
    bool Save() override;
    void ShowPenImage() override;
    const TGraphicsPool& Pool() const override { return renderer_.Pool(); }
    int ShowModal(QDialog& dialog) override;
    QString StatusText(int panel) const override;
    void SetStatusText(int panel, const QString& text) override;
    void SetEditingEnabled(bool on) override;
    TBoardRenderer& Renderer() override { return renderer_; }
    bool LoadGraphics(const std::string& boardGraphics, const std::string& tileGraphics) override;
    void RebuildPickerImages() override;
    void PlaySound(const std::filesystem::path& wav) override;
    const TPattern& BoardPattern() override;

    // IWindowHost
    TMoveMarks& Marks() override { return moveMarks_; }
    void ShowCell(int x, int y) override;
    void ShowTextDialog() override;
    const std::string& TextToInsert() const override;
    void DrawPreview(const TBoardRecord& board) override;
    void SetScreenCursor(int number) override;
    void ClearPenImage() override;
    QAction* Menu(const QString& name) const override;
    void ShowAreaFrame(const TArea& area) override;
    void ShowFloating(const QImage& picture, int x, int y) override;

    // Tests drive modal dialogs through their handlers instead of a nested event loop.
    std::function<void(QDialog&)> ModalHook;
    // Tests answer Open File's dialog: given the folder it starts in, the chosen file ("" for
    // Cancel). Unset, the platform's file dialog asks.
    std::function<QString(const QString& folder)> FileChoiceHook;

    // Menu commands.
    void MenuNewClick();
    void MenuOpenClick();
    void MenuOpenFileClick();
    // A Recent Boards entry (a copy: the list it came from is rebuilt on the way). A file that
    // is gone leaves the list with a note.
    void OpenRecentBoard(QString file);
    void MenuSaveClick();
    void MenuSaveAsClick();
    void MenuSavePattClick();
    void MenuLoadPattClick();
    // File › Browse Boards: the one Board Browser window, made on first use.
    void MenuBrowseClick();
    void MenuExitClick();
    void MenuUndoClick();
    void MenuRedoClick();
    void MenuUnlimitedUndoClick();
    void MenuInfoClick();
    void MenuSizeClick();
    void MenuDisplaceClick();
    void MenuTextClick();
    void MenuSoundsClick();
    void MenuIndexClick();
    void MenuAboutClick();
    void MenuSkinClick();
    void MenuSnapShotClick();
    void MenuStepClick();
    void MenuTileClick();
    void MenuEmptyClick();
    void MenuBlockClick();
    void MenuJumpClick();
    void MenuTurnClick();
    void MenuLinkClick();
    void MenuScrambleClick();
    void MenuWheelClick();
    void MenuHighlightClick();
    void MenuInvalidationsClick();
    void MenuTestClick();
    void MenuAnalyseClick();
    // Areas (MainArea.cpp): the area pen, the clipboard, boards as text, mirror and rotation.
    void MenuSelectAreaClick();
    void MenuCopyClick();
    void MenuCutClick();
    void MenuPasteClick();
    void MenuDeleteClick();
    void MenuCopyBoardTextClick();
    void MenuPasteBoardTextClick();
    void MenuMirrorLeftRightClick();
    void MenuMirrorTopBottomClick();
    void MenuRotateClockwiseClick();
    void MenuRotateAnticlockwiseClick();
    void ToolButtonSingleTileClick();
    void ToolButtonLinkTileClick();
    void ToolButtonPicTileClick();

    // Board image mouse events, in surface pixels.
    void ImageMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void ImageMainMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void ImageMainMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The wheel over the board at surface pixel (x, y): steps > 0 up, < 0 down.
    void FormMouseWheel(int steps, Qt::MouseButtons buttons, int x, int y);
    // Ends a test: the keep question, then edit mode again.
    void EndTest();

    // Zones of a cell for the element pens, from the pixel offset (0..47) inside the cell.
    static int HitFace(int ox, int oy) { return quindelo::HitFace(ox, oy); }
    static int HitCorner(int ox, int oy) { return quindelo::HitCorner(ox, oy); }
    // Keys of the main window: Esc gives up a half-placed jump pair or leaves the text pen.
    void FormKeyPress(int key);

    // The close query: false when the author cancelled.
    bool CloseQuery();

    // Controls, by their names.
    QMenu* TopMenu(const QString& caption) const;
    QToolButton* ToolButton(const QString& name) const;
    TBoardImage* ImageMain() const { return imageMain_; }
    TBoardView* BoardView() const { return boardView_; }
    QLabel* ImagePen() const { return imagePen_; }
    // The five cursors by their screen-cursor numbers (16..20).
    const QCursor& ScreenCursor(int number) const;
    TFormTiles* FormTiles() const { return formTiles_; }
    TFormOpen* FormOpen() const { return formOpen_; }
    TFormSaveAs* FormSaveAs() const { return formSaveAs_; }
    TFormOpenPat* FormOpenPat() const { return formOpenPat_; }
    TFormSavePat* FormSavePat() const { return formSavePat_; }
    TFormInfo* FormInfo() const { return formInfo_; }
    TFormStep* FormStep() const { return formStep_; }
    TFormSize* FormSize() const { return formSize_; }
    TFormDisplace* FormDisplace() const { return formDisplace_; }
    TFormText* FormText() const { return formText_; }
    TFormSound* FormSound() const { return formSound_; }
    TFormAbout* FormAbout() const { return formAbout_; }
    TFormSkin* FormSkin() const { return formSkin_; }
    TRecentMenu* RecentMenu() const { return recentMenu_; }
    TFormAnalysis* FormAnalysis() const { return formAnalysis_; }
    TBoardBrowser* BoardBrowser() const { return boardBrowser_; }
    TTestPlay& TestPlay() { return testPlay_; }
    TJumpPen& JumpPen() { return jumpPen_; }
    TAreaPen& AreaPen() { return areaPen_; }
    TRecovery& Recovery() { return recovery_; }
    const TSoundPlayer& SoundPlayer() const { return sound_; }

    // Application-wide key filter: during a test and while a jump pair is half placed, the keys the
    // editor defines reach it whichever of the window's widgets holds the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void StartUp(const TStartOptions& options);
    void BuildPanels();
    void BuildMenus();
    void BuildToolColumn(QWidget* column);
    void BuildStatusBar();
    // The tool button of the active pen is shown pressed.
    void SyncToolButtons();
    QAction* AddCommand(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                        void (TFormMain::*handler)());
    QToolButton* AddToolButton(QWidget* column, const QString& name, const QString& icon, const QString& hint,
                               int y, void (TFormMain::*handler)());
    // Saves the hint, shows the dialog's hint while it is open modally, restores the hint.
    void RunDialog(QDialog& dialog, const char* hint);
    // RunDialog for a dialog that edits the board: with unlimited undo, its opening is one step,
    // labelled `label`, only when it changed the board.
    void RunEditDialog(QDialog& dialog, const char* hint, const char* label);
    // The wheel scrolls the board except in a test with the wheel on.
    void SyncWheel();
    void SelectPen(uint8_t pen);
    void SyncUndoMenu();
    // What a change of the document shows: the board drawn, the Undo and Redo items, the hint.
    void DocumentChanged(unsigned changes);
    // The board area, the caption and "Modified" after each drawing of `board`.
    void ShowDrawing(const TBoardRecord& board, bool full);
    // The named board's file (or `file`) goes to the top of the recent boards.
    void RememberBoard(const std::filesystem::path& file);
    void RememberNamedBoard();
    // Open File, a drop, Recent Boards: the save question, then as the command line.
    void OpenOtherBoard(const std::filesystem::path& file);
    // New's save question for a modified board, then `board` as a new, unnamed board with
    // nothing to undo. False when the author cancelled or the save failed.
    bool ReplaceWithNewBoard(const TBoardRecord& board);
    void FormResize();
    // Every activation: the pen picture, and the window maximised.
    void FormActivate();
    // The pen object for the current pen code.
    TPen& ActivePen();
    // The area pen's picture at the foot of the tool column: its tool button's.
    static QImage AreaPenImage();
    // A new board is on screen (New, Open, ...): a notice about the earlier one gives way to the
    // pen's hint, now or when the dialog that opened it closes.
    void NewBoardShown();
    // After a dialog closed: the window is active again and holds the keyboard.
    void RestoreKeyboard();
    // Whether a key pressed on one of the window's widgets belongs to the editor's own modal state.
    bool CapturesKey(const QKeyEvent& key) const;
    // The window's size with the whole board shown at full size, within the screen.
    QSize FittedWindowSize() const;
    // Test play from a scramble, or from `at` (Show of the Board Analysis), with the keyboard here.
    void StartTest(const TPattern* at);
    // Just after un-maximising: brings the window to restoreSize_.
    void ApplyRestoreSize();

    TEditorState& state_;
    TBoardDocument& document_ = state_.Document;
    int documentListener_ = 0;
    int boardSerial_ = 0;            // counts the boards shown (New, Open ...)
    int dialogDepth_ = 0;            // modal dialogs of RunDialog open, nested ones included
    std::unique_ptr<IPrompts> ownPrompts_;
    IPrompts* prompts_;
    TBoardRenderer renderer_;
    std::map<QString, QAction*> actions_;
    std::map<QString, QToolButton*> toolButtons_;
    QMenu* menuFile_ = nullptr;
    QMenu* menuEdit_ = nullptr;
    QMenu* menuTools_ = nullptr;
    QMenu* menuConfiguration_ = nullptr;
    QMenu* menuHelp_ = nullptr;
    QWidget* panel2_ = nullptr; // tool column
    QFrame* panel3_ = nullptr;  // board panel
    TBoardImage* imageMain_ = nullptr;
    TBoardView* boardView_ = nullptr;
    QLabel* imagePen_ = nullptr;
    QFrame* bevelPen_ = nullptr;
    QLabel* statusPanels_[3] = {};
    std::map<int, QCursor> cursors_;
    TSoundPlayer sound_;
    // Constructed before the start-up draws the first board.
    TRecovery recovery_{TRecovery::DefaultFolder()};
    TConfigStore config_;
    TRecentMenu* recentMenu_ = nullptr;
    QString openFileFolder_; // where Open File last found a board
    std::filesystem::path startBoard_; // opened before the first paint, not yet a recent board
    ConvertReport startReport_;        // what start-up found in Boards, reported after the first paint
    TFormSize* formSize_ = nullptr;
    TFormDisplace* formDisplace_ = nullptr;
    TFormText* formText_ = nullptr;
    TFormSound* formSound_ = nullptr;
    TFormAbout* formAbout_ = nullptr;
    TFormSkin* formSkin_ = nullptr;
    TASLink* aslinkHelp_ = nullptr; // hidden: opens the help page
    TFormInfo* formInfo_ = nullptr;
    TFormOpen* formOpen_ = nullptr;
    TFormSaveAs* formSaveAs_ = nullptr;
    TFormStep* formStep_ = nullptr;
    TFormTiles* formTiles_ = nullptr;
    TFormSavePat* formSavePat_ = nullptr;
    TFormOpenPat* formOpenPat_ = nullptr;
    TFormAnalysis* formAnalysis_ = nullptr;
    TBoardBrowser* boardBrowser_ = nullptr;
    bool maximising_ = false;
    QSize restoreSize_; // the size un-maximising comes back to, while it is being applied
    QSize normalSize_;  // the last size while neither maximised nor full screen
    TCellPen cellPen_{*this};
    TLinkPen linkPen_{*this};
    TJumpPen jumpPen_{*this};
    TTurnPen turnPen_{*this};
    TTextPen textPen_{*this};
    TAreaPen areaPen_{*this};
    TMoveMarks moveMarks_{*this};
    TTestPlay testPlay_{*this};
    int screenCursor_ = 0;
    bool shown_ = false;
};

} // namespace quindelo
