// SPDX-License-Identifier: MIT
// The main window's chrome: the panels, the menu tree, the tool column, the status bar, and the
// placement of the board when the window changes size or is activated.
#include "UnitMain.h"

#include "BoardImage.h"
#include "BoardView.h"
#include "RecentBoards.h"

#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace quindelo {

// Must run before BuildStatusBar, which reads boardView_, which is created here. It builds the
// tool column last, once panel2_ exists.
void TFormMain::BuildPanels() {
    // Panel1 holds the tool column and the board panel; the status bar sits below it.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QHBoxLayout(panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel2_ = new QWidget(panel1);
    panel2_->setObjectName("Panel2");
    // The tool buttons sit at x 6 with a width of 35, inside this 48-pixel column.
    panel2_->setFixedWidth(48);
    panel3_ = new QFrame(panel1);
    panel3_->setObjectName("Panel3");
    panel3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel3_->setAutoFillBackground(true);
    QPalette shadow = panel3_->palette();
    // The board panel's background takes the window's Dark colour as it is while the panels are
    // built.
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    panel3_->setPalette(shadow);
    layout->addWidget(panel2_);
    // Stretch 1 gives the board panel all the width the fixed tool column leaves.
    layout->addWidget(panel3_, 1);
    setCentralWidget(panel1);

    // Created before the view, so the view, a later sibling, is drawn above the label wherever the
    // two overlap.
    auto* label1 = new QLabel("Version 1.4", panel3_);
    label1->setObjectName("Label1");
    label1->move(8, 8);
    QPalette light = label1->palette();
    light.setColor(QPalette::WindowText, palette().color(QPalette::Light));
    label1->setPalette(light);
    // The image shows the renderer's surface and is handed to the view below rather than placed in
    // a layout.
    imageMain_ = new TBoardImage(renderer_.Surface(), nullptr);
    imageMain_->setObjectName("ImageMain");
    // The view centres the board, scales it down to fit a smaller panel, zooms and scrolls.
    boardView_ = new TBoardView(imageMain_, panel3_);
    boardView_->setObjectName("BoardView");
    boardView_->AddZoomShortcuts(this);
    // The image's pointer and wheel input all reach the window's own handlers.
    connect(imageMain_, &TBoardImage::MouseDown, this, &TFormMain::ImageMainMouseDown);
    connect(imageMain_, &TBoardImage::MouseMove, this, &TFormMain::ImageMainMouseMove);
    connect(imageMain_, &TBoardImage::MouseUp, this, &TFormMain::ImageMainMouseUp);
    connect(imageMain_, &TBoardImage::Wheel, this, &TFormMain::FormMouseWheel);
    BuildToolColumn(panel2_);
}

// Stores the action under name in actions_, where Menu(name) finds it. A repeated name replaces
// the earlier map entry. A null handler or an empty shortcut is skipped, but the settings write is
// connected for every command.
QAction* TFormMain::AddCommand(QMenu* menu, const QString& name, const QString& caption,
                               const QKeySequence& shortcut, void (TFormMain::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    if (handler) connect(a, &QAction::triggered, this, handler);
    // After the command: a setting it changed reaches the file at once.
    connect(a, &QAction::triggered, this, [this] { config_.WriteIfChanged(state_, *prompts_); });
    actions_[name] = a;
    return a;
}

void TFormMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    menuFile_ = bar->addMenu("&File");
    AddCommand(menuFile_, "MenuNew", "&New", QKeySequence("Ctrl+N"), &TFormMain::MenuNewClick);
    AddCommand(menuFile_, "MenuOpen", "&Open ..", QKeySequence("Ctrl+O"), &TFormMain::MenuOpenClick);
    AddCommand(menuFile_, "MenuOpenFile", "Open File ..", QKeySequence("Ctrl+Shift+O"), &TFormMain::MenuOpenFileClick);
    QMenu* recent = menuFile_->addMenu("Recent Boards");
    recent->setObjectName("MenuRecent");
    recentMenu_ = new TRecentMenu(
        recent, [this] { return state_.BoardsFolder(); }, [this](const QString& file) { OpenRecentBoard(file); });
    AddCommand(menuFile_, "MenuSave", "&Save", QKeySequence("Ctrl+S"), &TFormMain::MenuSaveClick);
    AddCommand(menuFile_, "MenuSaveAs", "Save &As ..", QKeySequence("Ctrl+A"), &TFormMain::MenuSaveAsClick);
    menuFile_->addSeparator();
    AddCommand(menuFile_, "MenuSavePatt", "Save Pattern As ..", {}, &TFormMain::MenuSavePattClick);
    AddCommand(menuFile_, "MenuLoadPatt", "Load Pattern ..", {}, &TFormMain::MenuLoadPattClick);
    AddCommand(menuFile_, "MenuBrowse", "Browse Boards ..", QKeySequence("Ctrl+B"), &TFormMain::MenuBrowseClick);
    menuFile_->addSeparator();
    AddCommand(menuFile_, "MenuExit", "&Exit", {}, &TFormMain::MenuExitClick);

    menuEdit_ = bar->addMenu("&Edit");
    // Undo is disabled when the menus are built.
    AddCommand(menuEdit_, "MenuUndo", "&Undo", QKeySequence("Ctrl+Z"), &TFormMain::MenuUndoClick)->setEnabled(false);
    // Redo stands in the menu only with unlimited undo; the single step redoes through Undo.
    QAction* redo = new QAction("&Redo", this);
    redo->setObjectName("MenuRedo");
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, this, &TFormMain::MenuRedoClick);
    actions_["MenuRedo"] = redo;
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
    menuEdit_->addSeparator();
    AddCommand(menuEdit_, "MenuSelectArea", "Select &Area", QKeySequence("Ctrl+R"),
               &TFormMain::MenuSelectAreaClick);
    AddCommand(menuEdit_, "MenuCopy", "&Copy", QKeySequence("Ctrl+C"), &TFormMain::MenuCopyClick);
    AddCommand(menuEdit_, "MenuCut", "Cu&t", QKeySequence("Ctrl+X"), &TFormMain::MenuCutClick);
    AddCommand(menuEdit_, "MenuPaste", "&Paste", QKeySequence("Ctrl+V"), &TFormMain::MenuPasteClick);
    AddCommand(menuEdit_, "MenuDelete", "&Delete", QKeySequence("Del"), &TFormMain::MenuDeleteClick);
    AddCommand(menuEdit_, "MenuCopyBoardText", "Copy Board as Te&xt", {}, &TFormMain::MenuCopyBoardTextClick);
    AddCommand(menuEdit_, "MenuPasteBoardText", "Paste Board &from Text", {},
               &TFormMain::MenuPasteBoardTextClick);

    menuTools_ = bar->addMenu("&Tools");
    AddCommand(menuTools_, "MenuDisplace", "&Displace ..", QKeySequence("F7"), &TFormMain::MenuDisplaceClick);
    AddCommand(menuTools_, "MenuSnapShot", "S&napshot", QKeySequence("F8"), &TFormMain::MenuSnapShotClick);
    menuTools_->addSeparator();
    AddCommand(menuTools_, "MenuTest", "&Test ..", QKeySequence("F10"), &TFormMain::MenuTestClick);
    AddCommand(menuTools_, "MenuAnalyse", "Analyse ..", QKeySequence("F9"), &TFormMain::MenuAnalyseClick);
    menuTools_->addSeparator();
    AddCommand(menuTools_, "MenuMirrorLeftRight", "&Mirror Left-Right", {},
               &TFormMain::MenuMirrorLeftRightClick);
    AddCommand(menuTools_, "MenuMirrorTopBottom", "Mirror T&op-Bottom", {},
               &TFormMain::MenuMirrorTopBottomClick);
    AddCommand(menuTools_, "MenuRotateClockwise", "&Rotate Clockwise", {},
               &TFormMain::MenuRotateClockwiseClick);
    AddCommand(menuTools_, "MenuRotateAnticlockwise", "Rotate &Anticlockwise", {},
               &TFormMain::MenuRotateAnticlockwiseClick);

    menuConfiguration_ = bar->addMenu("&Configuration");
    AddCommand(menuConfiguration_, "MenuSkin", "&Graphics ..", QKeySequence("Ctrl+G"), &TFormMain::MenuSkinClick);
    menuConfiguration_->addSeparator();
    QMenu* options = menuConfiguration_->addMenu("&Test Options");
    options->setObjectName("MenuTestOptions");
    // Each brace list deduces the same tuple of caption strings and member-function pointer, so
    // one loop can add all four checkable options.
    for (auto [name, caption, handler] :
         {std::tuple{"MenuScramble", "S&cramble Before Test", &TFormMain::MenuScrambleClick},
          {"MenuWheel", "Use &MouseWheel", &TFormMain::MenuWheelClick},
          {"MenuHighlight", "Highlight &Used Elements", &TFormMain::MenuHighlightClick},
          {"MenuInvalidations", "Show &Invalidations", &TFormMain::MenuInvalidationsClick}})
        AddCommand(options, name, caption, {}, handler)->setCheckable(true);
    // Move Sound opens a dialog and is not checkable, unlike the four options above.
    AddCommand(options, "MenuSounds", "Move &Sound ..", {}, &TFormMain::MenuSoundsClick);
    menuConfiguration_->addSeparator();
    AddCommand(menuConfiguration_, "MenuUnlimitedUndo", "Unlimited Undo", {}, &TFormMain::MenuUnlimitedUndoClick)
        ->setCheckable(true);

    menuHelp_ = bar->addMenu("&Help");
    AddCommand(menuHelp_, "MenuIndex", "&Index ..", QKeySequence("F1"), &TFormMain::MenuIndexClick);
    AddCommand(menuHelp_, "MenuAbout", "&About ..", {}, &TFormMain::MenuAboutClick);
}

// Places the button by absolute geometry in the column, at the caller's y. Its click runs the
// handler first and then SyncToolButtons, in connection order. That order makes the checked state
// follow the pen the handler chose, not the toggle the click made by itself.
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
    // Checked shows the button of the active pen pressed; the pen alone decides it.
    b->setCheckable(true);
    connect(b, &QToolButton::clicked, this, handler);
    connect(b, &QToolButton::clicked, this, &TFormMain::SyncToolButtons);
    toolButtons_[name] = b;
    return b;
}

void TFormMain::BuildToolColumn(QWidget* column) {
    // The buttons stand 32 pixels apart within a group, with a larger step between groups (72 to
    // 112, 144 to 184, 184 to 224).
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
    AddToolButton(column, "ToolButtonArea", ":/toolbuttons/ToolArea.png", "Select an Area", 224,
                  &TFormMain::MenuSelectAreaClick);
    // The bevel and pen image start at y 0; FormResize moves them to the foot of the board panel.
    bevelPen_ = new QFrame(column);
    bevelPen_->setObjectName("BevelPen");
    bevelPen_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevelPen_->setGeometry(7, 0, 34, 34);
    imagePen_ = new QLabel(column);
    imagePen_->setObjectName("ImagePen");
    imagePen_->setGeometry(8, 0, 32, 32);
    imagePen_->setToolTip("Selected Tile or Action");
}

// Marks at most one tool button as checked. A pen with no button of its own, such as Text or
// Reserved, leaves every button unchecked.
void TFormMain::SyncToolButtons() {
    const int pen = state_.CurrentPen;
    // A tile's set follows its place in the tile picture (10 columns, 5 rows): the first five of
    // row 1 and column 1 are the Single set, columns 2..5 of rows 2..5 the Link set, the rest the
    // Picture set; empty space and block sit on the Single page.
    const int column = (pen - 1) % 10 + 1, row = (pen - 1) / 10 + 1;
    const char* active = nullptr;
    if (pen >= 1 && pen <= kMaxTileCode)
        active = (row == 1 && column <= 5) || column == 1 ? "ToolButtonSingleTile"
                 : column <= 5                            ? "ToolButtonLinkTile"
                                                          : "ToolButtonPicTile";
    else if (pen == PenEmptySpace || pen == PenBoardBlock) active = "ToolButtonSingleTile";
    else if (pen == PenJump) active = "ToolButtonJump";
    else if (pen == PenTurn) active = "ToolButtonTurn";
    else if (pen == PenLink) active = "ToolButtonLink";
    else if (pen == PenArea) active = "ToolButtonArea";
    // Without an active name, every button is unchecked.
    for (const auto& [name, button] : toolButtons_)
        button->setChecked(active && name == active);
}

// Panels 0 to 2 go into statusPanels_ at the same index that StatusText and SetStatusText use.
// Panel 2 stretches; the first two keep fixed widths.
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
    // The zoom, at the right.
    auto* zoom = new QLabel(boardView_->ZoomText(), bar);
    zoom->setObjectName("StatusPanel3");
    zoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    zoom->setAlignment(Qt::AlignCenter);
    zoom->setFixedWidth(55);
    bar->addPermanentWidget(zoom);
    // The zoom label takes each new zoom text the view emits.
    connect(boardView_, &TBoardView::ZoomChanged, zoom, &QLabel::setText);
}

// Returns null for a name no command was registered under.
QAction* TFormMain::Menu(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Compares the full title, '&' included, so the caption must be "&File", not "File". The menus
// must already be built.
QMenu* TFormMain::TopMenu(const QString& caption) const {
    for (QMenu* m : {menuFile_, menuEdit_, menuTools_, menuConfiguration_, menuHelp_})
        if (m->title() == caption) return m;
    return nullptr;
}

QToolButton* TFormMain::ToolButton(const QString& name) const {
    const auto it = toolButtons_.find(name);
    return it == toolButtons_.end() ? nullptr : it->second;
}

void TFormMain::FormResize() {
    // The view fills the board panel inside its frame.
    boardView_->setGeometry(panel3_->contentsRect());
    // Keeps the pen image and its bevel at the panel's foot, 41 and 42 pixels up, as the panel's
    // height changes.
    imagePen_->move(imagePen_->x(), panel3_->height() - 41);
    bevelPen_->move(bevelPen_->x(), panel3_->height() - 42);
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The layout gives the board panel its new size only now.
    if (QLayout* l = centralWidget()->layout()) l->activate();
    FormResize();
    ApplyRestoreSize();
    // The normal size is recorded only in the normal state and while no restore is pending, so a
    // passing size from the window system is never kept.
    if (!isMaximized() && !isFullScreen() && !isMinimized() && !restoreSize_.isValid()) normalSize_ = size();
}

// A window of 800×600 with panel contents of 700×500 has 100×100 of chrome. A board of 640×480
// pixels then asks for 740×580, bounded by the screen's available area less the frame.
QSize TFormMain::FittedWindowSize() const {
    // The chrome around the board panel stays; the panel grows to the whole board at 100 %.
    const TBoardRecord& b = document_.Board();
    // Clamping keeps a record with an out-of-range width or height within the editor's board
    // limits.
    const QSize board(kCellPixels * std::clamp<int>(b.Width, kMinWidth, kMaxWidth),
                      kCellPixels * std::clamp<int>(b.Height, kMinHeight, kMaxHeight));
    QSize want = size() - panel3_->contentsRect().size() + board;
    if (const QScreen* s = screen()) {
        // The window manager's frame comes on top of the window's own size.
        const QSize frame = frameGeometry().size() - size();
        want = want.boundedTo(s->availableGeometry().size() - frame);
    }
    return want;
}

void TFormMain::FormActivate() {
    ShowPenImage();
    // The flag tells changeEvent to ignore an activation change raised while the state is set, so
    // FormActivate is not entered again.
    maximising_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    maximising_ = false;
    // Without a window manager nobody acts on the request: take the screen ourselves.
    QTimer::singleShot(250, this, [this] {
        const QScreen* s = screen();
        // Acts only if the window claims to be maximised but its frame is narrower than half the
        // available width.
        if (s && isMaximized() && frameGeometry().width() < s->availableGeometry().width() / 2)
            setGeometry(s->availableGeometry());
    });
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Every activation runs FormActivate, which shows the pen image and maximises the window
    // again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !maximising_) FormActivate();
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized) && !isMaximized() &&
        !isFullScreen() && !isMinimized()) {
        // Un-maximised: the size from before, but never smaller than the whole board. The window
        // system applies its own size now or a little later; resizeEvent corrects whichever
        // comes, for a short while.
        restoreSize_ = normalSize_.expandedTo(FittedWindowSize());
        // A 0 timer applies the restore size once the current event has returned. The 500 ms timer
        // then drops it, so later resizes by the user are left alone.
        QTimer::singleShot(0, this, [this] { ApplyRestoreSize(); });
        QTimer::singleShot(500, this, [this] { restoreSize_ = {}; });
    }
}

void TFormMain::ApplyRestoreSize() {
    if (!restoreSize_.isValid() || isMaximized() || isFullScreen() || isMinimized()) return;
    // Once the window reaches the restore size, the target is dropped. Until then, each resize
    // comes back through resizeEvent to this check.
    if (size() == restoreSize_) restoreSize_ = {};
    else resize(restoreSize_);
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The first showing counts as an activation even where no window manager activates it.
    if (!shown_) {
        shown_ = true;
        FormActivate();
    }
}

} // namespace quindelo
