// SPDX-License-Identifier: MIT
// The About box, and the Help command's way to the help page of the application folder.
#pragma once

#include "ASLink.h"
#include "editor/EditorHost.h"
#include "editor/SmallDialog.h"

#include <filesystem>

class QFrame;
class QLabel;
class QPushButton;

namespace quindelo {

// Where the About box's two links lead: "http://" and "mailto:" are put before them.
inline constexpr const char* kProductHost = "quindelo.example";
inline constexpr const char* kMakersMail = "boards@quindelo.example";

class TFormAbout : public TSmallDialog {
    Q_OBJECT
  public:
    explicit TFormAbout(IEditorHost& host);

    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    TASLink* ASLink1; // the product's web site
    TASLink* ASLink2; // writing to the makers
    QPushButton* Button1;

    // Closes the box.
    void Button1Click();

  protected:
    void EnterPressed() override { Button1Click(); }
    void EscapePressed() override { Button1Click(); }
};

// The help page: "Board Editor Help.HTML" of the application folder (found whatever its case).
std::filesystem::path HelpPagePath(const std::filesystem::path& appFolder);
// The main window's invisible help link: a file link.
TASLink* CreateHelpLink(QWidget* mainWindow);
// Points the help link at the help page and opens it in the browser. Whether the page exists is
// left to the browser to say; the result is only whether the desktop took the URL.
bool OpenHelp(TASLink& helpLink, const std::filesystem::path& appFolder);
// What F1 says when no browser took the help page `page`; names the file, and says whether it
// is there to be opened by hand.
QString HelpNotShownText(const std::filesystem::path& page);
// OpenHelp, and when nothing on the desktop took the page, says so through `prompts`.
bool OpenHelp(TASLink& helpLink, const std::filesystem::path& appFolder, IPrompts& prompts);

} // namespace quindelo
