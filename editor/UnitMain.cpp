// SPDX-License-Identifier: MIT
#include "UnitMain.h"

#include "BoardImage.h"
#include "UnitDisplace.h"
#include "UnitSize.h"
#include "UnitStep.h"
#include "UnitText.h"
#include "UnitTiles.h"
#include "components/PictureError.h"
#include "components/UnitAbout.h"
#include "engine/UnitSound.h"
#include "engine/Scramble.h"
#include "model/UnitInfo.h"
#include "model/UnitOpen.h"
#include "model/UnitOpenPat.h"
#include "model/UnitSaveAs.h"
#include "model/UnitSavePat.h"
#include "model/edits.h"
#include "model/elements.h"
#include "render/AppFolders.h"
#include "render/UnitSkin.h"
#include "render/UnitSnapshot.h"
#include "resources/Cursors.h"
#include "tools/make-assets/assets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

#include <chrono>
#include <cstdlib>
#include <tuple>

namespace quindelo {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

bool GraphicsSetExists(const fs::path& folder, const std::string& name) {
    return !FindFileNoCase(folder, name + ".BMP").empty() || !FindFileNoCase(folder, name + ".JPG").empty();
}

// The graphics drawn into the program itself, for when no set on disk can be loaded.
TGraphicsPool BuiltInGraphics() {
    TGraphicsPool pool;
    CutBoardGraphics(pool, assets::MakeBoardGraphics(assets::DefaultBoardStyle()), "built-in board graphics");
    ComposeTileImages(pool, assets::MakeTileSet(assets::TileLook::Default));
    pool.Loaded = true;
    return pool;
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
    renderer_.Chrome = this;
    state_.Engine.Host = this;
    recovery_.ReportError = [this](const QString& text) { prompts_->Error(text); };

    BuildMenus();
    // Panel1 holds the tool column and the board panel; the status bar sits below it.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QHBoxLayout(panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel2_ = new QWidget(panel1);
    panel2_->setObjectName("Panel2");
    panel2_->setFixedWidth(48);
    panel3_ = new QFrame(panel1);
    panel3_->setObjectName("Panel3");
    panel3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel3_->setAutoFillBackground(true);
    QPalette shadow = panel3_->palette();
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    panel3_->setPalette(shadow);
    layout->addWidget(panel2_);
    layout->addWidget(panel3_, 1);
    setCentralWidget(panel1);

    auto* label1 = new QLabel("Version 1.4", panel3_);
    label1->setObjectName("Label1");
    label1->move(8, 8);
    QPalette light = label1->palette();
    light.setColor(QPalette::WindowText, palette().color(QPalette::Light));
    label1->setPalette(light);
    imageMain_ = new TBoardImage(renderer_.Surface(), panel3_);
    imageMain_->setObjectName("ImageMain");
    connect(imageMain_, &TBoardImage::MouseDown, this, &TFormMain::ImageMainMouseDown);
    connect(imageMain_, &TBoardImage::MouseMove, this, &TFormMain::ImageMainMouseMove);
    connect(imageMain_, &TBoardImage::MouseUp, this, &TFormMain::ImageMainMouseUp);
    connect(imageMain_, &TBoardImage::Wheel, this, &TFormMain::FormMouseWheel);
    BuildToolColumn(panel2_);
    aslinkHelp_ = CreateHelpLink(this);
    BuildStatusBar();

    TimerJump.setInterval(100);
    TimerJumpsNTurns.setInterval(500);
    TimerInvalid.setInterval(200);
    connect(&TimerJump, &QTimer::timeout, this, &TFormMain::TimerJumpTimer);
    connect(&TimerJumpsNTurns, &QTimer::timeout, this, &TFormMain::TimerJumpsNTurnsTimer);
    connect(&TimerInvalid, &QTimer::timeout, this, &TFormMain::TimerInvalidTimer);

    StartUp(options);
}

TFormMain::~TFormMain() {
    state_.Engine.Host = nullptr;
}

void TFormMain::StartUp(const TStartOptions& options) {
    // The application folder: the command line, else the setting, else the per-user folder.
    if (options.AppFolder) {
        state_.AppFolder = *options.AppFolder;
    } else {
        const QSettings registry(QSettings::NativeFormat, QSettings::UserScope, "Quindelo");
        const QString value = registry.value("AppFolder").toString();
        if (!value.isEmpty()) {
            state_.AppFolder = PathFromUtf8(value.toStdString());
        } else {
            state_.AppFolder = PerUserAppFolder();
            const std::string problem = SeedAppFolder(state_.AppFolder, InstalledDefaultAppFolder());
            if (!problem.empty()) prompts_->Error(Q(problem));
        }
    }

    // The configuration, or the settings of a first run.
    TEditorConfig& cfg = state_.EditorConfig;
    cfg = DefaultConfig();
    std::error_code ec;
    if (fs::exists(state_.ConfigPath(), ec)) {
        try {
            TEditorConfig read;
            ReadConfigFile(state_.ConfigPath(), read);
            cfg = read;
        } catch (const FileError& e) {
            prompts_->Error(Q(std::string(e.what()) + "\nThe editor starts with its default settings."));
        }
    }
    Menu("MenuScramble")->setChecked(cfg.ScrambleBeforeTest != 0);
    Menu("MenuWheel")->setChecked(cfg.UseMouseWheel != 0);
    Menu("MenuHighlight")->setChecked(cfg.HighlightUsed != 0);
    Menu("MenuInvalidations")->setChecked(cfg.ShowInvalidations != 0);
    SyncRenderFlags();

    for (const TCursorResource& c : kCursorResources) {
        QPixmap picture(c.Path);
        cursors_[c.Number] = picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, c.HotX, c.HotY);
    }
    imageMain_->setCursor(cursors_[20]);

    const fs::path graphics = state_.GraphicsFolder();
    // The names are Windows-1252 bytes in the configuration, UTF-8 for the file system.
    if (!GraphicsSetExists(graphics, Cp1252ToUtf8(cfg.BoardGraphics.Raw()))) cfg.BoardGraphics.SetRaw("GB - Default");
    if (!GraphicsSetExists(graphics, Cp1252ToUtf8(cfg.TileGraphics.Raw()))) cfg.TileGraphics.SetRaw("TS - Default");
    LoadStartGraphics();
    NewBoard(state_.CurrentBoard);

    // The surface exists at the size of the largest board before the first real drawing.
    {
        QPainter p(&renderer_.SurfaceForDrawing());
        const QImage& tile = renderer_.Pool().TileImages[1];
        if (!tile.isNull())
            for (int x = 1; x <= kMaxWidth; ++x)
                for (int y = 1; y <= kMaxHeight; ++y)
                    p.drawImage(kCellPixels * (x - 1), kCellPixels * (y - 1), tile);
    }
    state_.BoardModified = false;
    state_.BoardFileName.clear();
    DrawBoard(true);

    resize(390, 360 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - frameGeometry().width()) / 2, (s.height() - frameGeometry().height()) / 2);
    }
    state_.CurrentPen = 1;
    state_.TestModeActive = false;
    state_.Scrambling = false;
    SetStatusText(2, hints::Tiles);

    const ConvertReport report = ConvertOldBoards(state_.BoardsFolder());
    if (!report.problems.empty()) {
        QString text;
        for (const std::string& p : report.problems)
            text += (text.isEmpty() ? "" : "\n") + Q(p);
        prompts_->Error(text);
    }
}

void TFormMain::LoadStartGraphics() {
    TEditorConfig& cfg = state_.EditorConfig;
    const fs::path graphics = state_.GraphicsFolder();
    try {
        renderer_.LoadGraphics(graphics, Cp1252ToUtf8(cfg.BoardGraphics.Raw()), Cp1252ToUtf8(cfg.TileGraphics.Raw()));
        return;
    } catch (const FileError& first) {
        // A broken configured set: the default sets, then the pictures built into the program.
        // The configuration names what is shown.
        try {
            renderer_.LoadGraphics(graphics, "GB - Default", "TS - Default");
            cfg.BoardGraphics.SetRaw("GB - Default");
            cfg.TileGraphics.SetRaw("TS - Default");
            prompts_->Error(Q(std::string(first.what()) + "\nThe default graphics are used instead."));
            return;
        } catch (const FileError&) {
        }
        renderer_.SetPool(BuiltInGraphics());
        prompts_->Error(Q(std::string(first.what()) +
                          "\nNo graphics set of the Graphics folder could be loaded; the editor uses its "
                          "built-in graphics."));
    }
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
    ShowPenImage();
}

bool TFormMain::OpenBoardFile(const fs::path& file) {
    return formOpen_ && formOpen_->OpenBoardPath(file);
}

// ---- Window layout ----

QAction* TFormMain::AddCommand(QMenu* menu, const QString& name, const QString& caption,
                               const QKeySequence& shortcut, void (TFormMain::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    if (handler) connect(a, &QAction::triggered, this, handler);
    actions_[name] = a;
    return a;
}

void TFormMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    menuFile_ = bar->addMenu("&File");
    AddCommand(menuFile_, "MenuNew", "&New", QKeySequence("Ctrl+N"), &TFormMain::MenuNewClick);
    AddCommand(menuFile_, "MenuOpen", "&Open ..", QKeySequence("Ctrl+O"), &TFormMain::MenuOpenClick);
    AddCommand(menuFile_, "MenuSave", "&Save", QKeySequence("Ctrl+S"), &TFormMain::MenuSaveClick);
    AddCommand(menuFile_, "MenuSaveAs", "Save &As ..", QKeySequence("Ctrl+A"), &TFormMain::MenuSaveAsClick);
    menuFile_->addSeparator();
    AddCommand(menuFile_, "MenuSavePatt", "Save Pattern As ..", {}, &TFormMain::MenuSavePattClick);
    AddCommand(menuFile_, "MenuLoadPatt", "Load Pattern ..", {}, &TFormMain::MenuLoadPattClick);
    menuFile_->addSeparator();
    AddCommand(menuFile_, "MenuExit", "&Exit", {}, &TFormMain::MenuExitClick);

    menuEdit_ = bar->addMenu("&Edit");
    AddCommand(menuEdit_, "MenuUndo", "&Undo", QKeySequence("Ctrl+Z"), &TFormMain::MenuUndoClick)->setEnabled(false);
    menuEdit_->addSeparator();
    AddCommand(menuEdit_, "MenuSize", "&Board Size ..", QKeySequence("F6"), &TFormMain::MenuSizeClick);
    AddCommand(menuEdit_, "MenuInfo", "Board &Info ..", QKeySequence("Ctrl+I"), &TFormMain::MenuInfoClick);
    AddCommand(menuEdit_, "MenuStep", "&Move Step ..", QKeySequence("Ctrl+M"), &TFormMain::MenuStepClick);
    menuEdit_->addSeparator();
    QMenu* insert = menuEdit_->addMenu("I&nsert");
    insert->setObjectName("MenuInsert");
    AddCommand(insert, "MenuTile", "&Tile ..", QKeySequence("F2"), &TFormMain::MenuTileClick);
    AddCommand(insert, "MenuEmpty", "Empty &Space", {}, &TFormMain::MenuEmptyClick);
    AddCommand(insert, "MenuBlock", "Board &Block", {}, &TFormMain::MenuBlockClick);
    insert->addSeparator();
    AddCommand(insert, "MenuJump", "&Jump", QKeySequence("F3"), &TFormMain::MenuJumpClick);
    AddCommand(insert, "MenuTurn", "T&urn", QKeySequence("F4"), &TFormMain::MenuTurnClick);
    insert->addSeparator();
    AddCommand(insert, "MenuLink", "&Link", QKeySequence("F5"), &TFormMain::MenuLinkClick);
    insert->addSeparator();
    AddCommand(insert, "MenuText", "T&ext ..", QKeySequence("Ctrl+T"), &TFormMain::MenuTextClick);

    menuTools_ = bar->addMenu("&Tools");
    AddCommand(menuTools_, "MenuDisplace", "&Displace ..", QKeySequence("F7"), &TFormMain::MenuDisplaceClick);
    AddCommand(menuTools_, "MenuSnapShot", "S&napshot", QKeySequence("F8"), &TFormMain::MenuSnapShotClick);
    menuTools_->addSeparator();
    AddCommand(menuTools_, "MenuTest", "&Test ..", QKeySequence("F10"), &TFormMain::MenuTestClick);

    menuConfiguration_ = bar->addMenu("&Configuration");
    AddCommand(menuConfiguration_, "MenuSkin", "&Graphics ..", QKeySequence("Ctrl+G"), &TFormMain::MenuSkinClick);
    menuConfiguration_->addSeparator();
    QMenu* options = menuConfiguration_->addMenu("&Test Options");
    options->setObjectName("MenuTestOptions");
    for (auto [name, caption, handler] :
         {std::tuple{"MenuScramble", "S&cramble Before Test", &TFormMain::MenuScrambleClick},
          {"MenuWheel", "Use &MouseWheel", &TFormMain::MenuWheelClick},
          {"MenuHighlight", "Highlight &Used Elements", &TFormMain::MenuHighlightClick},
          {"MenuInvalidations", "Show &Invalidations", &TFormMain::MenuInvalidationsClick}})
        AddCommand(options, name, caption, {}, handler)->setCheckable(true);
    AddCommand(options, "MenuSounds", "Move &Sound ..", {}, &TFormMain::MenuSoundsClick);

    menuHelp_ = bar->addMenu("&Help");
    AddCommand(menuHelp_, "MenuIndex", "&Index ..", QKeySequence("F1"), &TFormMain::MenuIndexClick);
    AddCommand(menuHelp_, "MenuAbout", "&About ..", {}, &TFormMain::MenuAboutClick);
}

QToolButton* TFormMain::AddToolButton(QWidget* column, const QString& name, const QString& icon,
                                      const QString& hint, int y, void (TFormMain::*handler)()) {
    auto* b = new QToolButton(column);
    b->setObjectName(name);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(25, 25));
    b->setGeometry(6, y, 35, 32);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QToolButton::clicked, this, handler);
    toolButtons_[name] = b;
    return b;
}

void TFormMain::BuildToolColumn(QWidget* column) {
    AddToolButton(column, "ToolButtonSingleTile", ":/toolbuttons/ToolSingle.png", "Choose Tile from 'Single' set", 8,
                  &TFormMain::ToolButtonSingleTileClick);
    AddToolButton(column, "ToolButtonLinkTile", ":/toolbuttons/ToolLinkSet.png", "Choose Tile from 'Link' set", 40,
                  &TFormMain::ToolButtonLinkTileClick);
    AddToolButton(column, "ToolButtonPicTile", ":/toolbuttons/ToolPictureSet.png",
                  "Choose Tile from 'Picture' set", 72, &TFormMain::ToolButtonPicTileClick);
    AddToolButton(column, "ToolButtonJump", ":/toolbuttons/ToolJump.png", "Insert a Jump", 112,
                  &TFormMain::MenuJumpClick);
    AddToolButton(column, "ToolButtonTurn", ":/toolbuttons/ToolTurn.png", "Insert a Turn", 144,
                  &TFormMain::MenuTurnClick);
    AddToolButton(column, "ToolButtonLink", ":/toolbuttons/ToolLinkTiles.png", "Link Tiles", 184,
                  &TFormMain::MenuLinkClick);
    bevelPen_ = new QFrame(column);
    bevelPen_->setObjectName("BevelPen");
    bevelPen_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevelPen_->setGeometry(7, 0, 34, 34);
    imagePen_ = new QLabel(column);
    imagePen_->setObjectName("ImagePen");
    imagePen_->setGeometry(8, 0, 32, 32);
    imagePen_->setToolTip("Selected Tile or Action");
}

void TFormMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    const int widths[3] = {49, 55, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (i < 2) panel->setFixedWidth(widths[i]);
        else panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, i == 2 ? 1 : 0);
        statusPanels_[i] = panel;
    }
}

QAction* TFormMain::Menu(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TFormMain::TopMenu(const QString& caption) const {
    for (QMenu* m : {menuFile_, menuEdit_, menuTools_, menuConfiguration_, menuHelp_})
        if (m->title() == caption) return m;
    return nullptr;
}

QToolButton* TFormMain::ToolButton(const QString& name) const {
    const auto it = toolButtons_.find(name);
    return it == toolButtons_.end() ? nullptr : it->second;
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

void TFormMain::FormResize() {
    const int w = imageMain_->width(), h = imageMain_->height();
    // Truncating division: a board larger than the panel is cut on both sides.
    imageMain_->move((panel3_->width() - w) / 2, (panel3_->height() - h) / 2);
    imagePen_->move(imagePen_->x(), panel3_->height() - 41);
    bevelPen_->move(bevelPen_->x(), panel3_->height() - 42);
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout gives the board panel its new size only now.
    if (QLayout* l = centralWidget()->layout()) l->activate();
    FormResize();
}

void TFormMain::FormActivate() {
    ShowPenImage();
    maximising_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    maximising_ = false;
    // Without a window manager nobody acts on the request: take the screen ourselves.
    QTimer::singleShot(250, this, [this] {
        const QScreen* s = screen();
        if (s && isMaximized() && frameGeometry().width() < s->availableGeometry().width() / 2)
            setGeometry(s->availableGeometry());
    });
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !maximising_) FormActivate();
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The first showing counts as an activation even where no window manager activates it.
    if (!shown_) {
        shown_ = true;
        FormActivate();
    }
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
                             "ToolButtonPicTile", "ToolButtonSingleTile"})
        ToolButton(name)->setEnabled(on);
}

void TFormMain::ShowPenImage() {
    const QImage picture = formTiles_ ? formTiles_->PenImage(state_.CurrentPen) : QImage();
    imagePen_->setPixmap(QPixmap::fromImage(picture));
}

// ---- Drawing ----

void TFormMain::DrawBoard(bool full) {
    renderer_.DrawBoard(state_.CurrentBoard, full, Q(state_.BoardFileName), state_.BoardModified);
    // Only what was repainted goes to the screen: a test move flushes just its cells, at once,
    // before anything else of the window is painted.
    if (full) imageMain_->update();
    else if (!renderer_.LastDrawnRect().isEmpty()) imageMain_->UpdatePixels(renderer_.LastDrawnRect(), state_.TestModeActive);
    // A test's moves and the text preview are not the author's board yet; the end of a test
    // draws in full and records the result.
    if (!state_.TestModeActive && !previewing_)
        recovery_.Notice(state_.CurrentBoard, state_.BoardFileName, state_.BoardModified);
}

void TFormMain::ShowBoardArea(int width, int height) {
    imageMain_->SetBoardArea(width, height);
    FormResize();
}

void TFormMain::SetCaption(const QString& caption) {
    if (windowTitle() != caption) setWindowTitle(caption);
}

void TFormMain::SetModifiedText(const QString& text) {
    if (StatusText(1) != text) SetStatusText(1, text);
}

void TFormMain::SyncRenderFlags() {
    TRenderFlags& f = renderer_.Flags;
    f.TestModeActive = state_.TestModeActive;
    f.Scrambling = state_.Scrambling;
    f.ShowInvalidations = state_.EditorConfig.ShowInvalidations != 0;
    f.HighlightUsed = state_.EditorConfig.HighlightUsed != 0;
    TEngine& e = state_.Engine;
    e.Scrambling = state_.Scrambling;
    e.ShowInvalidations = f.ShowInvalidations;
    e.HighlightUsed = f.HighlightUsed;
}

// The overlay marks draw on the surface; the whole board area is then shown again.
void TFormMain::DrawInvalidation(int x, int y, int kind) {
    renderer_.DrawInvalidation(x, y, kind);
    imageMain_->UpdatePixels(QRect(kCellPixels * (x - 1), kCellPixels * (y - 1), kCellPixels, kCellPixels));
}

void TFormMain::RestartTimerInvalid() {
    TimerInvalid.stop();
    TimerInvalid.start();
}

void TFormMain::RedrawJumpsAndTurns() {
    renderer_.RedrawJumpsAndTurns(state_.CurrentBoard);
    imageMain_->update();
}

void TFormMain::DrawJumpMark(int x, int y, int side, int style) {
    renderer_.DrawJumpMark(x, y, side, style);
    ShowCell(x, y);
}

void TFormMain::DrawTurnMark(int x, int y, int corner, int style) {
    renderer_.DrawTurnMark(x, y, corner, style);
    ShowCell(x, y);
}

void TFormMain::RestartTimerJumpsNTurns() {
    TimerJumpsNTurns.stop();
    TimerJumpsNTurns.start();
}

void TFormMain::ShowOverflowMessage(int, int, int, const std::string& text) {
    prompts_->Message(Q(text));
}

void TFormMain::PlayMoveSound(const std::string& path) {
    sound_.Play(PathFromUtf8(path));
}

void TFormMain::TimerJumpTimer() {
    const TJumpEnd& e = state_.PendingJumpEnd;
    renderer_.BlinkJumpMark(e.X, e.Y, e.Side, state_.JumpBlinkPhase);
    imageMain_->UpdatePixels(QRect(kCellPixels * (e.X - 1), kCellPixels * (e.Y - 1), kCellPixels, kCellPixels));
}

void TFormMain::TimerJumpsNTurnsTimer() {
    TimerJumpsNTurns.stop();
    RedrawJumpsAndTurns();
}

void TFormMain::TimerInvalidTimer() {
    TimerInvalid.stop();
    DrawBoard(true);
}

bool TFormMain::LoadGraphics(const std::string& boardGraphics, const std::string& tileGraphics) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        renderer_.LoadGraphics(state_.GraphicsFolder(), boardGraphics, tileGraphics);
    } catch (const FileError& e) {
        QApplication::restoreOverrideCursor();
        prompts_->Error(Q(std::string(e.what()) + "\nThe graphics in effect stay."));
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TFormMain::RebuildPickerImages() {
    if (formTiles_) formTiles_->RebuildImages();
}

void TFormMain::PlaySound(const fs::path& wav) {
    sound_.Play(wav);
}

// ---- Undo ----

void TFormMain::SyncUndoMenu() {
    QAction* undo = Menu("MenuUndo");
    undo->setText(Q(state_.Undo.Caption));
    undo->setEnabled(state_.Undo.Enabled);
}

void TFormMain::PushUndo(std::string_view label) {
    quindelo::PushUndo(state_.CurrentBoard, state_.UndoBoard, state_.Undo, state_.BoardModified, label);
    SyncUndoMenu();
}

void TFormMain::ClearUndo() {
    quindelo::ClearUndo(state_.Undo);
    SyncUndoMenu();
}

void TFormMain::MenuUndoClick() {
    if (!state_.Undo.Enabled) return;
    UndoCommand(state_.CurrentBoard, state_.UndoBoard, state_.SwapBoard, state_.Undo, state_.BoardModified);
    DrawBoard(true);
    SyncUndoMenu();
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
    state_.SavedStatusText = StatusText(2).toStdString();
    SetStatusText(2, hint);
    ShowModal(dialog);
    SetStatusText(2, Q(state_.SavedStatusText));
}

void TFormMain::MenuNewClick() {
    if (state_.BoardModified) {
        switch (prompts_->AskYesNoCancel("Do you want to save this Board?")) {
        case TAnswer::Yes:
            // A board that did not reach its file is never thrown away.
            if (!Save()) return;
            break;
        case TAnswer::No: break;
        case TAnswer::Cancel: return;
        }
    }
    state_.BoardModified = false;
    state_.BoardFileName.clear();
    ClearUndo();
    NewBoard(state_.CurrentBoard);
    DrawBoard(true);
}

void TFormMain::MenuOpenClick() {
    RunDialog(*formOpen_, hints::Open);
}

bool TFormMain::Save() {
    if (state_.BoardFileName.empty()) {
        MenuSaveAsClick();
        return formSaveAs_->Saved();
    }
    return WriteCurrentBoard(*this, state_.BoardFileName);
}

void TFormMain::MenuSaveClick() {
    Save();
}

void TFormMain::MenuSaveAsClick() {
    RunDialog(*formSaveAs_, hints::SaveAs);
}

void TFormMain::MenuSavePattClick() {
    RunDialog(*formSavePat_, hints::SavePattern);
}

void TFormMain::MenuLoadPattClick() {
    RunDialog(*formOpenPat_, hints::LoadPattern);
}

void TFormMain::MenuInfoClick() {
    RunDialog(*formInfo_, hints::Info);
}

void TFormMain::MenuStepClick() {
    RunDialog(*formStep_, hints::Step);
}

void TFormMain::MenuSoundsClick() {
    RunDialog(*formSound_, hints::Sounds);
}

void TFormMain::MenuIndexClick() {
    OpenHelp(*aslinkHelp_, state_.AppFolder);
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
    RunDialog(*formSize_, hints::Size);
}

void TFormMain::MenuDisplaceClick() {
    RunDialog(*formDisplace_, hints::Displace);
}

void TFormMain::MenuTextClick() {
    state_.SavedStatusText = StatusText(2).toStdString();
    state_.SavedPen = state_.CurrentPen;
    SetStatusText(2, hints::TextDialog);
    formText_->ShowDialog();
}

void TFormMain::TextClick(int px, int py, bool right) {
    if (!right) {
        PushUndo("Text");
        PlaceText(state_.CurrentBoard, px / 8 + 1, py / 8 + 1, state_.TextToInsert);
    }
    LeaveTextPen();
}

void TFormMain::TextPreview(int px, int py) {
    // The text where a click would put it, clipped to the blocks; the board itself stays.
    TBoardRecord& b = state_.CurrentBoard;
    CopyBoardContent(b, state_.SwapBoard);
    PlaceText(b, px / 8 + 1, py / 8 + 1, state_.TextToInsert);
    NormaliseBoard(b);
    previewing_ = true;
    DrawBoard(true);
    previewing_ = false;
    CopyBoardContent(state_.SwapBoard, b);
}

void TFormMain::LeaveTextPen() {
    SetStatusText(2, hints::TextDialog);
    state_.CurrentPen = state_.SavedPen;
    ShowPenImage();
    NormaliseBoard(state_.CurrentBoard);
    DrawBoard(true);
    formText_->ShowDialog();
}

void TFormMain::MenuExitClick() {
    close();
}

bool TFormMain::CloseQuery() {
    if (state_.BoardModified) {
        switch (prompts_->AskYesNoCancel("Do you want to save this Board?")) {
        case TAnswer::Yes:
            if (!Save()) return false;
            break;
        case TAnswer::No: break;
        case TAnswer::Cancel: return false;
        }
    }
    try {
        WriteConfigFile(state_.ConfigPath(), state_.EditorConfig);
    } catch (const FileError& e) {
        // Reported, but the editor still closes.
        prompts_->Error(Q(e.what()));
    }
    return true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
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

void TFormMain::SelectPen(uint8_t pen, const char* hint) {
    state_.CurrentPen = pen;
    SetStatusText(2, hint);
    if (pen == PenJump) state_.JumpStage = 1;
    ShowPenImage();
}

void TFormMain::MenuEmptyClick() {
    SelectPen(PenEmptySpace, hints::EmptySpaces);
}

void TFormMain::MenuBlockClick() {
    SelectPen(PenBoardBlock, hints::BoardBlocks);
}

void TFormMain::MenuLinkClick() {
    SelectPen(PenLink, hints::Link);
}

void TFormMain::MenuJumpClick() {
    SelectPen(PenJump, hints::Jump);
}

void TFormMain::MenuTurnClick() {
    SelectPen(PenTurn, hints::Turn);
}

void TFormMain::MenuTileClick() {
    state_.SavedPen = state_.CurrentPen;
    state_.SavedStatusText = StatusText(2).toStdString();
    SetStatusText(2, hints::PickTile);
    ShowModal(*formTiles_);
    if (state_.CurrentPen == state_.SavedPen) SetStatusText(2, Q(state_.SavedStatusText));
    else if (state_.CurrentPen < PenEmptySpace) SetStatusText(2, hints::Tiles);
    else if (state_.CurrentPen == PenEmptySpace) SetStatusText(2, hints::EmptySpaces);
    else if (state_.CurrentPen == PenBoardBlock) SetStatusText(2, hints::BoardBlocks);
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
    SyncRenderFlags();
}

void TFormMain::MenuInvalidationsClick() {
    state_.EditorConfig.ShowInvalidations = Menu("MenuInvalidations")->isChecked() ? 1 : 0;
    SyncRenderFlags();
}

// ---- Mouse editing ----

void TFormMain::ImageMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int px, int py) {
    if (state_.TestModeActive) {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons() | button;
        SetScreenCursor(TestCursor(held & (Qt::LeftButton | Qt::RightButton)));
        if (state_.DragActive || state_.EditorConfig.UseMouseWheel) return;
        state_.DragActive = true;
        state_.DragAnchorX = (px + 8) / kCellPixels + 1;
        state_.DragAnchorY = (py + 8) / kCellPixels + 1;
        return;
    }
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    const int ox = px - kCellPixels * (x - 1), oy = py - kCellPixels * (y - 1);
    const bool right = button == Qt::RightButton;
    const uint8_t pen = state_.CurrentPen;
    if (right && pen < PenBoardBlock) {
        InsertBlock(x, y);
        return;
    }
    if (pen >= 1 && pen <= kMaxTileCode) InsertTileOrSpace(x, y, pen);
    else if (pen == PenEmptySpace) InsertTileOrSpace(x, y, 0);
    else if (pen == PenBoardBlock) InsertBlock(x, y);
    else if (pen == PenLink) LinkClick(x, y, ox, oy, right);
    else if (pen == PenJump) JumpClick(x, y, ox, oy, right);
    else if (pen == PenTurn) TurnClick(x, y, ox, oy, right);
    else if (pen == PenText) TextClick(px, py, right);
}

void TFormMain::ImageMainMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int px, int py) {
    if (state_.TestModeActive) {
        // The test grid is shifted 8 pixels: the last 8 pixels of a cell belong to the next.
        const int x = (px + 8) / kCellPixels + 1, y = (py + 8) / kCellPixels + 1;
        if (buttons & (Qt::LeftButton | Qt::RightButton)) SetScreenCursor(TestCursor(true));
        // The position text is painted after the moved tiles, so that it never delays them.
        const QString position = QString("%1,%2").arg(x).arg(y);
        if (StatusText(0) != position)
            QMetaObject::invokeMethod(this, [this, position] { SetStatusText(0, position); }, Qt::QueuedConnection);
        if (!state_.DragActive) return;
        int& ax = state_.DragAnchorX;
        int& ay = state_.DragAnchorY;
        // The tile that was under the pointer follows it; a diagonal step counts as horizontal.
        if (x < ax) MoveBatch(x + 1, y, DirLeft);
        else if (x > ax) MoveBatch(x - 1, y, DirRight);
        else if (y < ay) MoveBatch(x, y + 1, DirUp);
        else if (y > ay) MoveBatch(x, y - 1, DirDown);
        else return;
        ax = x, ay = y;
        return;
    }
    if (state_.CurrentPen == PenText) {
        // Character cells instead of board cells.
        SetStatusText(0, QString("%1,%2").arg(px / 8 + 1).arg(py / 8 + 1));
        TextPreview(px, py);
        return;
    }
    const int x = px / kCellPixels + 1, y = py / kCellPixels + 1;
    SetStatusText(0, QString("%1,%2").arg(x).arg(y));
    HoverFeedback(x, y, px - kCellPixels * (x - 1), py - kCellPixels * (y - 1));
}

int TFormMain::HitFace(int ox, int oy) {
    if (ox < 16 && oy > 16 && oy < 32) return DirLeft;
    if (ox > 32 && oy > 16 && oy < 32) return DirRight;
    if (ox > 16 && ox < 32 && oy < 16) return DirUp;
    if (ox > 16 && ox < 32 && oy > 32) return DirDown;
    return 0;
}

int TFormMain::HitCorner(int ox, int oy) {
    if (ox < 20 && oy < 20) return CornerTopLeft;
    if (ox > 28 && oy < 20) return CornerTopRight;
    if (ox > 28 && oy > 28) return CornerBottomRight;
    if (ox < 20 && oy > 28) return CornerBottomLeft;
    return 0;
}

void TFormMain::LinkClick(int x, int y, int ox, int oy, bool right) {
    TBoardRecord& b = state_.CurrentBoard;
    if (b.Pattern.Tiles.At(x, y) == 0) return;
    const int s = HitFace(ox, oy);
    if (s == 0) return;
    const int nx = FrontX(x, s), ny = FrontY(y, s);
    if (b.Pattern.Tiles.At(nx, ny) == 0) return;
    // Two tiles that are each linked already are never linked to each other.
    if (IsLinkEnd(b, x, y) && IsLinkEnd(b, nx, ny)) {
        if (!right) return;
        PushUndo("Link Deletion");
        DeleteLink(b, x, y, nx, ny);
        DrawBoard(true);
        return;
    }
    const int n = LinkCount(b);
    if (n >= kMaxElements) {
        prompts_->Warn("You can't insert more than 50 Links.");
        return;
    }
    PushUndo("Link Insertion");
    // A tile linked already comes second, so that a chain keeps its direction.
    b.Pattern.Links[n] = IsLinkEnd(b, x, y) ? TLink{uint8_t(nx), uint8_t(ny), uint8_t(x), uint8_t(y)}
                                            : TLink{uint8_t(x), uint8_t(y), uint8_t(nx), uint8_t(ny)};
    DrawBoard(true);
}

void TFormMain::JumpClick(int x, int y, int ox, int oy, bool right) {
    TBoardRecord& b = state_.CurrentBoard;
    if (IsOpen(b, x, y)) return;
    const int s = HitFace(ox, oy);
    if (s == 0) return;
    const int fx = FrontX(x, s), fy = FrontY(y, s);
    if (IsBlock(b, fx, fy)) return;
    // A mouth never faces the cell a turn bends into.
    if (IsBendCell(b, fx, fy)) return;
    if (JumpEndAt(b, x, y, s)) {
        if (state_.JumpStage == 2 || !right) return;
        PushUndo("Jump Deletion");
        DeleteJump(b, x, y, s);
        DrawBoard(true);
        return;
    }
    TJumpEnd& pending = state_.PendingJumpEnd;
    if (state_.JumpStage == 1) {
        pending = {uint8_t(x), uint8_t(y), uint8_t(s)};
        state_.JumpBlinkPhase = true;
        TimerJump.start();
        SetEditingEnabled(false);
        state_.JumpStage = 2;
        return;
    }
    if (pending.X == x && pending.Y == y && pending.Side == s) return;
    const int n = JumpCount(b);
    if (n >= kMaxElements) {
        prompts_->Warn("You can't insert more than 50 Jumps.");
        return;
    }
    PushUndo("Jump Insertion");
    b.Jumps[n] = {pending.X, pending.Y, pending.Side, uint8_t(x), uint8_t(y), uint8_t(s)};
    TimerJump.stop();
    DrawBoard(true);
    state_.JumpStage = 1;
    SetEditingEnabled(true);
}

void TFormMain::EndPendingJump() {
    TimerJump.stop();
    DrawBoard(true);
    state_.JumpStage = 1;
    SetEditingEnabled(true);
}

void TFormMain::TurnClick(int x, int y, int ox, int oy, bool right) {
    TBoardRecord& b = state_.CurrentBoard;
    if (IsOpen(b, x, y)) return;
    const int c = HitCorner(ox, oy);
    if (c == 0) return;
    if (!TurnShapeValid(b, x, y, c)) return;
    // No jump mouth may face the cell the turn bends into.
    if (IsJumpFrontCell(b, x + CornerX(uint8_t(c)), y + CornerY(uint8_t(c)))) return;
    if (TurnAt(b, x, y, c)) {
        if (!right) return;
        PushUndo("Turn Deletion");
        DeleteTurn(b, x, y, c);
        DrawBoard(true);
        return;
    }
    const int n = TurnCount(b);
    if (n >= kMaxElements) {
        prompts_->Warn("You can't insert more than 50 Turns.");
        return;
    }
    PushUndo("Turn Insertion");
    b.Turns[n] = {uint8_t(x), uint8_t(y), uint8_t(c)};
    DrawBoard(true);
}

void TFormMain::HoverFeedback(int x, int y, int ox, int oy) {
    if (state_.TestModeActive) return;
    const TBoardRecord& b = state_.CurrentBoard;
    switch (state_.CurrentPen) {
    case PenLink: {
        if (!IsOpen(b, x, y)) return;
        DrawBoard(false);
        const int s = HitFace(ox, oy);
        if (s == 0) return;
        const int nx = FrontX(x, s), ny = FrontY(y, s);
        if (!b.Pattern.Tiles.At(x, y) || !b.Pattern.Tiles.At(nx, ny)) return;
        if (!LinkExists(b, x, y, nx, ny) && !LinkExists(b, nx, ny, x, y)) return;
        renderer_.DrawLinkHalf(x, y, s, 3);
        renderer_.DrawLinkHalf(nx, ny, OppositeDirection(uint8_t(s)), 3);
        ShowCell(x, y);
        ShowCell(nx, ny);
        return;
    }
    case PenJump: {
        if (state_.JumpStage != 1 || IsOpen(b, x, y)) return;
        DrawBoard(false);
        RedrawJumpsAndTurns();
        const int s = HitFace(ox, oy);
        if (s == 0 || !JumpEndAt(b, x, y, s)) return;
        const TJumpPair& j = b.Jumps[FindJump(b, x, y, s) - 1];
        DrawJumpMark(j.X1, j.Y1, j.Side1, 2);
        DrawJumpMark(j.X2, j.Y2, j.Side2, 2);
        return;
    }
    case PenTurn: {
        if (IsOpen(b, x, y)) return;
        DrawBoard(false);
        RedrawJumpsAndTurns();
        const int c = HitCorner(ox, oy);
        if (c != 0 && TurnAt(b, x, y, c)) DrawTurnMark(x, y, c, 2);
        return;
    }
    default: return;
    }
}

void TFormMain::ShowCell(int x, int y) {
    imageMain_->UpdatePixels(QRect(kCellPixels * (x - 1), kCellPixels * (y - 1), kCellPixels, kCellPixels));
}

void TFormMain::FormKeyPress(int key) {
    if (state_.TestModeActive) {
        if (key == Qt::Key_W) {
            TEditorConfig& cfg = state_.EditorConfig;
            cfg.UseMouseWheel = cfg.UseMouseWheel ? 0 : 1;
            Menu("MenuWheel")->setChecked(cfg.UseMouseWheel != 0);
            SetScreenCursor(TestCursor(false));
        } else if (key == Qt::Key_Escape) {
            EndTest();
        }
        return;
    }
    if (key != Qt::Key_Escape) return;
    if (state_.CurrentPen == PenJump && state_.JumpStage == 2) EndPendingJump();
    else if (state_.CurrentPen == PenText) LeaveTextPen();
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    FormKeyPress(event->key());
    QMainWindow::keyPressEvent(event);
}

void TFormMain::ImageMainMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    state_.DragActive = false;
    if (state_.TestModeActive) SetScreenCursor(TestCursor(false));
}

void TFormMain::FormMouseWheel(int steps, Qt::MouseButtons buttons, int px, int py) {
    if (!state_.TestModeActive || !state_.EditorConfig.UseMouseWheel) return;
    const int x = (px + 8) / kCellPixels + 1, y = (py + 8) / kCellPixels + 1;
    // A held button turns the wheel sideways.
    const bool sideways = buttons & (Qt::LeftButton | Qt::RightButton);
    const int d = steps > 0 ? (sideways ? DirLeft : DirUp) : (sideways ? DirRight : DirDown);
    for (int i = 0; i < std::abs(steps); ++i)
        MoveBatch(x, y, d);
}

void TFormMain::MoveBatch(int x, int y, int d) {
    // The engine wants cells inside the grid.
    if (OnGrid(x, y))
        for (int i = 0; i < state_.CurrentBoard.MoveStep; ++i)
            state_.Engine.MoveTile(state_.CurrentBoard, x, y, d);
    state_.Engine.BatchMoves = 0;
}

int TFormMain::TestCursor(bool buttonHeld) const {
    const bool wheel = state_.EditorConfig.UseMouseWheel != 0;
    if (buttonHeld) return wheel ? 18 : 17; // CursorLeftRight : CursorGrab
    return wheel ? 19 : 16;                 // CursorUpDown : CursorFlat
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

void TFormMain::MenuTestClick() {
    testSavedStatus_ = StatusText(2);
    SetStatusText(2, "Test the playability of the board, and press 'Esc' to back to Edit Mode");
    TBoardRecord& b = state_.CurrentBoard;
    state_.TestBackup = b.Pattern;
    SetEditingEnabled(false);
    imagePen_->clear();
    SetScreenCursor(TestCursor(false));
    state_.TestModeActive = true;
    state_.DragActive = false;
    // The move sound of this test: the configured file, when it exists.
    TEngine& e = state_.Engine;
    e.MoveSoundPath.clear();
    const std::string sound = Cp1252ToUtf8(state_.EditorConfig.MoveSound.Raw());
    if (!sound.empty()) {
        const fs::path wav = FindFileNoCase(state_.SoundsFolder(), sound + ".WAV");
        if (!wav.empty()) e.MoveSoundPath = PathToUtf8(wav);
    }
    SyncRenderFlags();
    if (state_.EditorConfig.ScrambleBeforeTest) {
        SetScreenCursor(-1);
        state_.Scrambling = true;
        SyncRenderFlags();
        if (CanScramble(e, b)) {
            std::mt19937 rng(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
            Scramble(e, b, rng);
        } else {
            prompts_->Warn("Unable to scramble the board.");
        }
        state_.Scrambling = false;
        SyncRenderFlags();
        SetScreenCursor(0);
    }
    DrawBoard(false);
    e.BatchMoves = 0;
}

void TFormMain::EndTest() {
    SetScreenCursor(0);
    state_.TestModeActive = false;
    state_.DragActive = false;
    SyncRenderFlags();
    TBoardRecord& b = state_.CurrentBoard;
    if (prompts_->AskYesNo("Do you want to keep this modified pattern as O.P.?", TAnswer::No) == TAnswer::Yes) {
        // The undo step holds the pattern from before the test.
        TPattern& reached = state_.Engine.WorkPattern;
        reached = b.Pattern;
        b.Pattern = state_.TestBackup;
        PushUndo("O.P. Modification");
        b.Pattern = reached;
    } else {
        b.Pattern = state_.TestBackup;
    }
    SetEditingEnabled(true);
    ShowPenImage();
    SetStatusText(2, testSavedStatus_);
    DrawBoard(true);
}

void TFormMain::InsertTileOrSpace(int x, int y, uint8_t code) {
    TBoardRecord& b = state_.CurrentBoard;
    if (x == 1 || y == 1 || x == b.Width || y == b.Height) return; // the ring stays block
    PushUndo("Tile Insertion");
    b.Cells.Set(x, y, 0);
    b.Pattern.Tiles.Set(x, y, code);
    NormaliseBoard(b);
    DrawBoard(true);
}

void TFormMain::InsertBlock(int x, int y) {
    TBoardRecord& b = state_.CurrentBoard;
    PushUndo("Tile Insertion");
    // Through the open state: what stood on or in the cell goes, then what the block closes.
    b.Pattern.Tiles.Set(x, y, 0);
    b.Cells.Set(x, y, 0);
    NormaliseBoard(b);
    b.Cells.Set(x, y, 1);
    NormaliseBoard(b);
    DrawBoard(true);
}

} // namespace quindelo
