// SPDX-License-Identifier: MIT
#include "UnitAbout.h"

#include "model/FileList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace quindelo {

namespace {

// Builds a frame whose style is the shape and the shadow combined into one value, at fixed pixel
// coordinates. The parent owns it, so the box deletes it with itself.
QFrame* Bevel(QFrame::Shadow shadow, int shape, const QRect& place, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(shape | shadow);
    bevel->setGeometry(place);
    return bevel;
}

// The alignment passed in only chooses the horizontal placing; every label is also centred
// vertically and wraps inside its fixed rectangle.
QLabel* Label(const QString& text, const QRect& place, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// Builds a fixed-size, transparent, shadowless link, centred in its rectangle. The URL type
// chooses the kind of link, so the caption carries only the address part.
TASLink* Link(TURLType type, const QString& caption, const QRect& place, QWidget* parent) {
    auto* link = new TASLink(parent);
    link->SetAutoSize(false);
    link->setGeometry(place);
    link->SetAlignment(Qt::AlignHCenter);
    link->SetLayout(TTextLayout::Center);
    link->SetShadowSize(0);
    link->SetTransparent(true);
    link->SetLinkColor(QColor(0, 0, 128)); // navy
    link->SetURLType(type);
    link->SetCaption(caption);
    return link;
}

} // namespace

// Every child below is placed with absolute pixel rectangles, so the size is fixed to match them.
// The 11-pixel font set on the box reaches the children, except Label1, which gets its own font.
TFormAbout::TFormAbout(IEditorHost& host) : TSmallDialog(host.MainWindow(), "About ..") {
    setFixedSize(225, 260);
    // The box is laid out in pixels for a small font: 11-pixel characters, the title in 15.
    QFont normal = font();
    normal.setPixelSize(11);
    setFont(normal);

    Bevel2 = Bevel(QFrame::Raised, QFrame::Panel, QRect(8, 8, 209, 161), this);
    Bevel1 = Bevel(QFrame::Sunken, QFrame::Box, QRect(16, 16, 50, 50), this);
    Image1 = new QLabel(this);
    Image1->setGeometry(24, 24, 33, 33);
    // The picture comes from the Qt resource system; if the resource were missing, the label would
    // show nothing.
    Image1->setPixmap(QPixmap(":/About.png"));

    // The title keeps its own bold 15-pixel font, set after the label is created.
    Label1 = Label("QUINDELO :    Board Editor 1.4", QRect(77, 16, 137, 49), Qt::AlignLeft, this);
    QFont title;
    title.setFamilies({"Tahoma", "DejaVu Sans Condensed"}); // the second where Tahoma is missing
    title.setBold(true);
    title.setPixelSize(15);
    Label1->setFont(title);
    // The build's own version below, so that a report can name the build.
    Label2 = Label("Made by the Quindelo team, with Qt and libjpeg.\nBuild " +
                       QCoreApplication::applicationVersion(),
                   QRect(24, 72, 177, 49), Qt::AlignHCenter, this);
    Label5 = Label("Please share your creations !", QRect(16, 136, 193, 25), Qt::AlignHCenter, this);

    Bevel3 = Bevel(QFrame::Raised, QFrame::Panel, QRect(8, 170, 209, 49), this);
    Label6 = Label("HTTP :", QRect(12, 176, 49, 17), Qt::AlignHCenter, this);
    ASLink1 = Link(TURLType::utHttp, kProductHost, QRect(94, 176, 119, 17), this);
    Label7 = Label("E-Mail :", QRect(12, 195, 49, 17), Qt::AlignHCenter, this);
    ASLink2 = Link(TURLType::utMailto, kMakersMail, QRect(58, 195, 153, 17), this);

    Button1 = new QPushButton("&OK", this);
    Button1->setGeometry(166, 227, 51, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    // The header's EnterPressed and EscapePressed overrides call the same method as this click, so
    // all three ways of closing end up in one place.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    WatchKeys();
}

// accept() closes the box with the Accepted result, whichever of OK, Enter or Escape led here.
void TFormAbout::Button1Click() {
    accept();
}

fs::path HelpPagePath(const fs::path& appFolder) {
    // The help page's file name is fixed here; FolderFile joins it to the given folder.
    return FolderFile(appFolder, "Board Editor Help.HTML");
}

// The link is never shown; it only serves to open the help page. OpenHelp sets its caption again
// before each use, and the object name lets it be found by name.
TASLink* CreateHelpLink(QWidget* mainWindow) {
    auto* link = new TASLink(mainWindow);
    link->setObjectName("ASLinkHelp");
    link->SetURLType(TURLType::utFile);
    link->hide();
    return link;
}

bool OpenHelp(TASLink& helpLink, const fs::path& appFolder) {
    // The caption is rebuilt from the current folder on every call, and the path goes through
    // UTF-8 so that names outside ASCII keep their characters.
    helpLink.SetCaption(QString::fromStdString(PathToUtf8(HelpPagePath(appFolder))));
    return helpLink.OpenLink();
}

QString HelpNotShownText(const fs::path& page) {
    // Native separators make the message show the path as the platform writes it, for example with
    // backslashes on Windows.
    const QString name = QDir::toNativeSeparators(QString::fromStdString(PathToUtf8(page)));
    // With the error_code overload the check never throws; a folder that cannot be read makes the
    // page count as missing.
    std::error_code ec;
    // A directory with the page's name is not a regular file, so it also gets the "missing"
    // message.
    if (!fs::is_regular_file(page, ec))
        return QString("No browser could be started to show the help page \"%1\", and that file is missing.")
            .arg(name);
    return QString("No browser could be started to show the help page.\nOpen the file \"%1\" in a browser to "
                   "read it.")
        .arg(name);
}

// The silent overload is tried first. Only a failure reaches `prompts`, and the false result still
// tells the caller that the page was not shown.
bool OpenHelp(TASLink& helpLink, const fs::path& appFolder, IPrompts& prompts) {
    if (OpenHelp(helpLink, appFolder)) return true;
    prompts.Message(HelpNotShownText(HelpPagePath(appFolder)));
    return false;
}

} // namespace quindelo
