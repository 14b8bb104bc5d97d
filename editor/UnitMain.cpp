// SPDX-License-Identifier: MIT
#include "UnitMain.h"

#include "BoardImage.h"
#include "BoardView.h"
#include "platform/Settings.h"
#include "RecentBoards.h"
#include "UnitAnalysis.h"
#include "UnitDisplace.h"
#include "UnitSize.h"
#include "UnitStep.h"
#include "UnitText.h"
#include "UnitTiles.h"
#include "components/PictureError.h"
#include "components/UnitAbout.h"
#include "engine/UnitSound.h"
#include "model/UnitInfo.h"
#include "model/FileList.h"
#include "model/UnitOpen.h"
#include "model/UnitOpenPat.h"
#include "model/UnitSaveAs.h"
#include "model/UnitSavePat.h"
#include "render/UnitSkin.h"
#include "render/UnitSnapshot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QToolButton>

namespace quindelo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

TFormMain::TFormMain(TEditorState& state, const TStartOptions& options, IPrompts* prompts)
    : state_(state), prompts_(prompts) {
    if (!prompts_) {
        ownPrompts_ = std::make_unique<TMessageBoxPrompts>(this);
        prompts_ = ownPrompts_.get();
    }
    setWindowTitle("Board Editor");
    setWindowIcon(QIcon(":/AppIcon256.png"));
    setAcceptDrops(true);
    documentListener_ = document_.Listen([this](unsigned changes) { DocumentChanged(changes); });
    // A test's moves are not the author's board yet; its end records the result.
    recovery_.Follow(document_, [this] { return renderer_.Flags.TestModeActive; });
    recovery_.ReportError = [this](const QString& text) { prompts_->Error(text); };

    BuildMenus();
    BuildPanels();
    aslinkHelp_ = CreateHelpLink(this);
    BuildStatusBar();

    // Keys of a test or a half-placed jump pair, and dialogs closing (see eventFilter).
    qApp->installEventFilter(this);
#ifndef QT_NO_SESSIONMANAGER
    // Logging out closes the window as its title bar's button would: a test ends first, then the
    // save question; Cancel keeps the session.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!isVisible() || !manager.allowsInteraction()) return;
        if (!close()) manager.cancel();
        manager.release();
    });
#endif

    StartUp(options);
}

TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    document_.Unlisten(documentListener_);
}

void TFormMain::StartUp(const TStartOptions& options) {
    state_.AppFolder = ResolveAppFolder(options, *prompts_);
    ReadStartConfig(state_, *prompts_);
    const TEditorConfig& cfg = state_.EditorConfig;
    Menu("MenuScramble")->setChecked(cfg.ScrambleBeforeTest != 0);
    Menu("MenuWheel")->setChecked(cfg.UseMouseWheel != 0);
    Menu("MenuHighlight")->setChecked(cfg.HighlightUsed != 0);
    Menu("MenuInvalidations")->setChecked(cfg.ShowInvalidations != 0);
    // Beside AppFolder, written only when the author changes it.
    const bool unlimited = OpenUserSettings()->value("UnlimitedUndo", false).toBool();
    Menu("MenuUnlimitedUndo")->setChecked(unlimited);
    document_.SetUnlimited(unlimited);
    cursors_ = LoadCursors();
    imageMain_->setCursor(cursors_[20]);
    LoadStartGraphics(state_, renderer_, *prompts_);
    document_.Change(NewBoard);

    resize(390, 360 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - frameGeometry().width()) / 2, (s.height() - frameGeometry().height()) / 2);
    }
    state_.CurrentPen = 1;
    renderer_.Flags.TestModeActive = false;
    SetStatusText(2, hints::Tiles);
    // Before any board is opened; what it could not convert is said in FinishStartUp.
    startReport_ = ConvertStartBoards(state_);
    // Fallbacks of the start-up are not written until the author changes a setting.
    config_.Remember(state_.EditorConfig);
}

const TPattern& TFormMain::BoardPattern() {
    return renderer_.Flags.TestModeActive ? testPlay_.Backup() : document_.Board().Pattern;
}

void TFormMain::FinishStartUp() {
    // The surface beyond the board shown, as if the largest board had been drawn first.
    {
        const int w = document_.Board().Width, h = document_.Board().Height;
        QPainter p(&renderer_.SurfaceForDrawing());
        const QImage& tile = renderer_.Pool().TileImages[1];
        if (!tile.isNull())
            for (int x = 1; x <= kMaxWidth; ++x)
                for (int y = 1; y <= kMaxHeight; ++y)
                    if (x > w || y > h) p.drawImage(kCellPixels * (x - 1), kCellPixels * (y - 1), tile);
    }
    ReportStartBoards(state_, startReport_, *prompts_);
    startReport_ = {};
    if (!startBoard_.empty()) TRecentBoards::Add(startBoard_);
    startBoard_.clear();
    recentMenu_->Sync();
}

void TFormMain::CreateDialogs() {
    formSize_ = new TFormSize(*this);
    formDisplace_ = new TFormDisplace(*this);
    formInfo_ = new TFormInfo(*this);
    formOpen_ = new TFormOpen(*this);
    formSaveAs_ = new TFormSaveAs(*this);
    formStep_ = new TFormStep(*this);
    formTiles_ = new TFormTiles(*this);
    formText_ = new TFormText(*this);
    formSound_ = new TFormSound(*this);
    formAbout_ = new TFormAbout(*this);
    formSkin_ = new TFormSkin(*this);
    formSavePat_ = new TFormSavePat(*this);
    formOpenPat_ = new TFormOpenPat(*this);
    formAnalysis_ = new TFormAnalysis(*this);
    formAnalysis_->StartTestAt = [this](const TPattern& p) { StartTest(&p); };
    ShowPenImage();
}

bool TFormMain::OpenBoardFile(const fs::path& file) {
    if (!formOpen_ || !formOpen_->OpenBoardPath(file)) return false;
    RememberBoard(file);
    return true;
}

bool TFormMain::OpenStartBoard(const fs::path& file) {
    if (!formOpen_ || !formOpen_->OpenBoardPath(file)) return false;
    startBoard_ = file;
    return true;
}

QString TFormMain::StatusText(int panel) const {
    return statusPanels_[panel]->text();
}

void TFormMain::SetStatusText(int panel, const QString& text) {
    statusPanels_[panel]->setText(text);
}

const QCursor& TFormMain::ScreenCursor(int number) const {
    static const QCursor arrow(Qt::ArrowCursor);
    const auto it = cursors_.find(number);
    return it == cursors_.end() ? arrow : it->second;
}

void TFormMain::SetEditingEnabled(bool on) {
    // The commands go with their menus, shortcuts included; Undo keeps its own state.
    for (QMenu* m : {menuFile_, menuEdit_, menuTools_, menuConfiguration_}) {
        m->menuAction()->setEnabled(on);
        for (QAction* a : m->actions()) {
            a->setEnabled(on);
            if (QMenu* sub = a->menu())
                for (QAction* b : sub->actions()) b->setEnabled(on);
        }
    }
    if (on) SyncUndoMenu();
    for (const char* name : {"ToolButtonJump", "ToolButtonLink", "ToolButtonTurn", "ToolButtonLinkTile",
                             "ToolButtonPicTile", "ToolButtonSingleTile", "ToolButtonArea"})
        ToolButton(name)->setEnabled(on);
}

void TFormMain::ShowPenImage() {
    // A test hides the pen until it ends, whatever activates the window meanwhile.
    QImage picture =
        formTiles_ && !renderer_.Flags.TestModeActive ? formTiles_->PenImage(state_.CurrentPen) : QImage();
    // Every change of pen passes here: the area pen's selection goes with it.
    if (state_.CurrentPen != PenArea) areaPen_.Cancel();
    else if (!renderer_.Flags.TestModeActive) picture = AreaPenImage();
    imagePen_->setPixmap(QPixmap::fromImage(picture));
    SyncToolButtons();
}

// ---- Dialogs and files ----

int TFormMain::ShowModal(QDialog& dialog) {
    if (!ModalHook) return dialog.exec();
    dialog.setResult(0);
    dialog.show();
    ModalHook(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

void TFormMain::RunDialog(QDialog& dialog, const char* hint) {
    // Kept on the stack: a dialog may open another (Open asks to save first, which may open
    // Save As), and each restores what it found, whichever way it ends.
    const QString saved = StatusText(2);
    const int board = boardSerial_;
    SetStatusText(2, hint);
    struct TDepth {
        int& Depth;
        explicit TDepth(int& d) : Depth(d) { ++Depth; }
        ~TDepth() { --Depth; }
    } depth(dialogDepth_);
    ShowModal(dialog);
    SetStatusText(2, boardSerial_ == board ? saved : ActivePen().Hint());
}

void TFormMain::NewBoardShown() {
    ++boardSerial_;
    if (dialogDepth_ == 0 && !renderer_.Flags.TestModeActive) SetStatusText(2, ActivePen().Hint());
}

void TFormMain::RestoreKeyboard() {
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != this) return; // another window of ours took over
    activateWindow();
    if (!focusWidget() || menuBar()->hasFocus()) setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::MenuNewClick() {
    auto board = std::make_unique<TBoardRecord>();
    NewBoard(*board);
    ReplaceWithNewBoard(*board);
}

bool TFormMain::ReplaceWithNewBoard(const TBoardRecord& board) {
    if (document_.Modified()) {
        switch (prompts_->AskYesNoCancel("Do you want to save this Board?")) {
        case TAnswer::Yes:
            // A board that did not reach its file is never thrown away.
            if (!Save()) return false;
            break;
        case TAnswer::No: break;
        case TAnswer::Cancel: return false;
        }
    }
    document_.Replace(board, {}, {});
    return true;
}

void TFormMain::MenuOpenClick() {
    RunDialog(*formOpen_, hints::Open);
    if (formOpen_->result() == QDialog::Accepted) RememberNamedBoard();
}

bool TFormMain::Save() {
    const std::string name = document_.FileName();
    if (name.empty()) {
        MenuSaveAsClick();
        return formSaveAs_->Saved();
    }
    // Another program (or a second editor) may have written the file since this one read it.
    const fs::path file = FolderFile(state_.BoardsFolder(), name + ".BRD");
    if (ChangedOnDisk(file, document_.Stamp()) &&
        prompts_->AskYesNo(Q("The board file " + name + " was changed by another program. Overwrite it?"),
                           TAnswer::No) != TAnswer::Yes)
        return false;
    if (!WriteCurrentBoard(*this, name)) return false;
    RememberNamedBoard();
    return true;
}

void TFormMain::MenuSaveClick() {
    Save();
}

void TFormMain::MenuSaveAsClick() {
    RunDialog(*formSaveAs_, hints::SaveAs);
    if (formSaveAs_->Saved()) RememberNamedBoard();
}

void TFormMain::MenuSavePattClick() {
    RunDialog(*formSavePat_, hints::SavePattern);
}

void TFormMain::MenuLoadPattClick() {
    RunDialog(*formOpenPat_, hints::LoadPattern);
}

void TFormMain::MenuInfoClick() {
    RunEditDialog(*formInfo_, hints::Info, "Board Info");
}

void TFormMain::MenuStepClick() {
    RunEditDialog(*formStep_, hints::Step, "Move Step");
}

void TFormMain::MenuSoundsClick() {
    RunDialog(*formSound_, hints::Sounds);
}

void TFormMain::MenuIndexClick() {
    OpenHelp(*aslinkHelp_, state_.AppFolder, *prompts_);
}

void TFormMain::MenuAboutClick() {
    RunDialog(*formAbout_, "About this Board Editor ..");
}

void TFormMain::MenuSkinClick() {
    RunDialog(*formSkin_, hints::Skin);
}

void TFormMain::MenuSnapShotClick() {
    TakeSnapshot(*this);
}

void TFormMain::MenuSizeClick() {
    RunEditDialog(*formSize_, hints::Size, "Resize");
}

void TFormMain::MenuDisplaceClick() {
    RunEditDialog(*formDisplace_, hints::Displace, "Displace");
}

void TFormMain::MenuTextClick() {
    // The text pen takes over from the area pen, whose selection goes; its hint comes back after.
    if (state_.CurrentPen == PenArea) {
        areaPen_.Cancel();
        SetStatusText(2, areaPen_.Hint());
    }
    state_.SavedStatusText = StatusText(2).toStdString();
    state_.SavedPen = state_.CurrentPen;
    SetStatusText(2, hints::TextDialog);
    formText_->ShowDialog();
}

void TFormMain::ShowTextDialog() {
    formText_->ShowDialog();
}

const std::string& TFormMain::TextToInsert() const {
    static const std::string none;
    return formText_ ? formText_->TextToInsert() : none;
}

void TFormMain::MenuExitClick() {
    close();
}

bool TFormMain::CloseQuery() {
    return ConfirmClose(*this);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // A test ends first, exactly as Esc ends it: the keep question decides which pattern the
    // board holds before the save question is asked about it.
    if (renderer_.Flags.TestModeActive) EndTest();
    // Text insertion ends first, as its Close button would end it.
    if (formText_ && (formText_->isVisible() || state_.CurrentPen == PenText)) formText_->ButtonCloseClick();
    if (CloseQuery()) {
        recovery_.Discard(); // a cancelled close keeps the copy
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- Pens ----

TPen& TFormMain::ActivePen() {
    switch (state_.CurrentPen) {
    case PenLink: return linkPen_;
    case PenJump: return jumpPen_;
    case PenTurn: return turnPen_;
    case PenText: return textPen_;
    case PenArea: return areaPen_;
    default: return cellPen_;
    }
}

void TFormMain::SelectPen(uint8_t pen) {
    state_.CurrentPen = pen;
    SetStatusText(2, ActivePen().Hint());
    if (pen == PenJump) jumpPen_.JumpStage = 1;
    ShowPenImage();
}

void TFormMain::MenuEmptyClick() {
    SelectPen(PenEmptySpace);
}

void TFormMain::MenuBlockClick() {
    SelectPen(PenBoardBlock);
}

void TFormMain::MenuLinkClick() {
    SelectPen(PenLink);
}

void TFormMain::MenuJumpClick() {
    SelectPen(PenJump);
}

void TFormMain::MenuTurnClick() {
    SelectPen(PenTurn);
}

void TFormMain::MenuTileClick() {
    state_.SavedPen = state_.CurrentPen;
    state_.SavedStatusText = StatusText(2).toStdString();
    SetStatusText(2, hints::PickTile);
    ShowModal(*formTiles_);
    if (state_.CurrentPen == state_.SavedPen) SetStatusText(2, Q(state_.SavedStatusText));
    else if (state_.CurrentPen <= PenBoardBlock) SetStatusText(2, cellPen_.Hint());
}

void TFormMain::ToolButtonSingleTileClick() {
    formTiles_->SetActivePage(0);
    MenuTileClick();
}

void TFormMain::ToolButtonLinkTileClick() {
    formTiles_->SetActivePage(1);
    MenuTileClick();
}

void TFormMain::ToolButtonPicTileClick() {
    formTiles_->SetActivePage(2);
    MenuTileClick();
}

// The check mark is the shown state; the configuration byte follows it.
void TFormMain::MenuScrambleClick() {
    state_.EditorConfig.ScrambleBeforeTest = Menu("MenuScramble")->isChecked() ? 1 : 0;
}

void TFormMain::MenuWheelClick() {
    state_.EditorConfig.UseMouseWheel = Menu("MenuWheel")->isChecked() ? 1 : 0;
}

void TFormMain::MenuHighlightClick() {
    state_.EditorConfig.HighlightUsed = Menu("MenuHighlight")->isChecked() ? 1 : 0;
}

void TFormMain::MenuInvalidationsClick() {
    state_.EditorConfig.ShowInvalidations = Menu("MenuInvalidations")->isChecked() ? 1 : 0;
}

// ---- Board events: to test play, or to the active pen ----

void TFormMain::ImageMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int px, int py) {
    if (renderer_.Flags.TestModeActive) testPlay_.MouseDown(button, px, py);
    else ActivePen().Press(button, px, py);
}

void TFormMain::ImageMainMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int px, int py) {
    if (renderer_.Flags.TestModeActive) testPlay_.MouseMove(buttons, px, py);
    else ActivePen().Move(buttons, px, py);
}

void TFormMain::ImageMainMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int px, int py) {
    if (renderer_.Flags.TestModeActive) testPlay_.MouseUp();
    else ActivePen().Release(button, px, py);
}

void TFormMain::FormMouseWheel(int steps, Qt::MouseButtons buttons, int px, int py) {
    if (renderer_.Flags.TestModeActive) testPlay_.Wheel(steps, buttons, px, py);
}

void TFormMain::FormKeyPress(int key) {
    if (renderer_.Flags.TestModeActive) {
        testPlay_.Key(key);
        SyncWheel();
    } else {
        ActivePen().Key(key);
    }
    config_.WriteIfChanged(state_, *prompts_); // W in a test switches the mouse wheel
}

void TFormMain::SyncWheel() {
    imageMain_->SetWheelTaken(renderer_.Flags.TestModeActive && state_.EditorConfig.UseMouseWheel);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    FormKeyPress(event->key());
    QMainWindow::keyPressEvent(event);
}

bool TFormMain::CapturesKey(const QKeyEvent& key) const {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (renderer_.Flags.TestModeActive) {
        if (testPlay_.Playing()) return true; // any key stops S
        switch (key.key()) {
        case Qt::Key_Escape:
        case Qt::Key_W:
        case Qt::Key_H:
        case Qt::Key_S: return true;
        default: return false;
        }
    }
    if (state_.CurrentPen == PenArea) return areaPen_.Busy() && key.key() == Qt::Key_Escape;
    return state_.CurrentPen == PenJump && jumpPen_.JumpStage == 2 && key.key() == Qt::Key_Escape;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The menu bar left in keyboard mode, a tool button or the status bar would swallow them.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this || QApplication::activeModalWidget()) break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!CapturesKey(*key)) break;
        if (menuBar()->hasFocus()) setFocus(Qt::OtherFocusReason); // leaves its keyboard mode
        FormKeyPress(key->key());
        return true;
    }
    case QEvent::Hide: {
        // Some window managers give the keyboard to nobody when a dialog closes.
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && dialog->parentWidget() && dialog->parentWidget()->window() == this)
            QTimer::singleShot(0, this, &TFormMain::RestoreKeyboard);
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::MenuTestClick() {
    StartTest(nullptr);
}

void TFormMain::StartTest(const TPattern* at) {
    // The test's keys go to this window: not to the Board Analysis window (F10 or Show pressed
    // there), nor to a menu bar left in keyboard mode.
    activateWindow();
    if (menuBar()->hasFocus() || !focusWidget()) setFocus(Qt::OtherFocusReason);
    areaPen_.Cancel();
    testPlay_.Start(at);
    SyncWheel();
}

void TFormMain::MenuAnalyseClick() {
    formAnalysis_->Analyse();
}

void TFormMain::EndTest() {
    testPlay_.End();
    SyncWheel();
}

void TFormMain::ShowCell(int x, int y) {
    imageMain_->UpdatePixels(QRect(kCellPixels * (x - 1), kCellPixels * (y - 1), kCellPixels, kCellPixels));
}

void TFormMain::ClearPenImage() {
    imagePen_->clear();
}

void TFormMain::SetScreenCursor(int number) {
    // Drags ask for the same pointer on every move; only a change goes to the window system.
    if (number != 0 && number == screenCursor_ && QApplication::overrideCursor()) return;
    screenCursor_ = number;
    if (number == 0) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor = number < 0 ? QCursor(Qt::WaitCursor) : ScreenCursor(number);
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(cursor);
    else QApplication::setOverrideCursor(cursor);
}

} // namespace quindelo
