// SPDX-License-Identifier: MIT
// The boards last opened or saved, and the File › Recent Boards submenu that opens them again.
// The list lives in the settings beside AppFolder, not in the game's configuration record.
#pragma once

#include <QObject>
#include <QStringList>

#include <filesystem>
#include <functional>

class QAction;
class QMenu;

namespace quindelo {

// Absolute paths (UTF-8), newest first, no two alike, at most kMax.
class TRecentBoards {
  public:
    static constexpr int kMax = 8;
    static QStringList Files();
    // Puts the file first (moving it up when it is listed already).
    static void Add(const std::filesystem::path& file);
    static void Remove(const QString& file);
    // A renamed board keeps its place in the list under its new path.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // The key of the list in the settings.
    static const char* const kKey;
};

// The submenu: "&1 NAME" .. "&8 NAME" with Alt+1..Alt+8, or one disabled "No Recent Boards".
// A board of the Boards folder shows its name, any other file its path.
class TRecentMenu : public QObject {
  public:
    // `boardsFolder` tells the boards shown by name; `open` gets the chosen file.
    TRecentMenu(QMenu* menu, std::function<std::filesystem::path()> boardsFolder,
                std::function<void(const QString& file)> open);

    // Texts, visibility and shortcuts from the list as it is now.
    void Sync();
    QMenu* Menu() const { return menu_; }
    QAction* Entry(int i) const { return entries_[i]; }
    QAction* Empty() const { return empty_; }

  private:
    QMenu* menu_;
    std::function<std::filesystem::path()> boardsFolder_;
    QAction* entries_[TRecentBoards::kMax] = {};
    QAction* empty_ = nullptr;
    QStringList shown_; // the files behind the visible entries
};

} // namespace quindelo
