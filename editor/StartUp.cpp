// SPDX-License-Identifier: MIT
#include "StartUp.h"

#include "DamagedBoards.h"
#include "platform/Settings.h"
#include "render/AppFolders.h"
#include "render/assets/assets.h"
#include "resources/Cursors.h"

#include <QPixmap>
#include <QSettings>
#include <QString>

namespace quindelo {

namespace {

// Turns UTF-8 text, such as a FileError's message or a seeding problem, into the QString that the
// prompts take.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Nothing there yet: a folder that does not exist, or an empty one.
bool IsNewFolder(const fs::path& folder) {
    std::error_code ec;
    // When the existence check itself fails, ec is set and the folder does not count as new, so
    // ResolveAppFolder returns such a path without seeding it.
    if (!fs::exists(folder, ec)) return !ec;
    // A path that is a plain file, or whose emptiness cannot be read, is not new either.
    return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

bool GraphicsSetExists(const fs::path& folder, const std::string& name) {
    return !FindFileNoCase(folder, name + ".BMP").empty() || !FindFileNoCase(folder, name + ".JPG").empty();
}

// The graphics drawn into the program itself, for when no set on disk can be loaded.
TGraphicsPool BuiltInGraphics() {
    TGraphicsPool pool;
    CutBoardGraphics(pool, assets::MakeBoardGraphics(assets::DefaultBoardStyle()), "built-in board graphics");
    ComposeTileImages(pool, assets::MakeTileSet(assets::TileLook::Default));
    // Both flags are set here by hand, because this pool never went through a load from disk.
    pool.Loaded = true;
    pool.BuiltIn = true;
    return pool;
}

} // namespace

fs::path ResolveAppFolder(const TStartOptions& options, IPrompts& prompts) {
    fs::path folder;
    if (options.AppFolder) {
        folder = *options.AppFolder;
        // An empty path, or a folder that already holds anything, is returned as given. A folder
        // that does not exist or is empty falls through to be seeded.
        if (folder.empty() || !IsNewFolder(folder)) return folder;
    } else {
        const QString value = OpenUserSettings()->value("AppFolder").toString();
        // A stored setting is taken as it is and is never seeded, even when that folder is new.
        if (!value.isEmpty()) return PathFromUtf8(value.toStdString());
        folder = PerUserAppFolder();
    }
    // An empty problem text means the seeding went well. Otherwise the text is reported, but the
    // folder is still returned and start-up goes on with whatever it holds.
    const std::string problem = SeedAppFolder(folder, InstalledDefaultAppFolder());
    if (!problem.empty()) prompts.Error(Q(problem));
    return folder;
}

void ReadStartConfig(TEditorState& state, IPrompts& prompts) {
    TEditorConfig& cfg = state.EditorConfig;
    // Defaults first, so a missing file or a failed read still leaves a complete configuration.
    cfg = DefaultConfig();
    std::error_code ec;
    // ec is not looked at: an error in the existence test counts as no file, and the defaults
    // stay.
    if (fs::exists(state.ConfigPath(), ec)) {
        try {
            // The file is read into a separate record and assigned only after the whole read
            // succeeded, so a read that throws part way never leaves cfg half overwritten.
            TEditorConfig read;
            ReadConfigFile(state.ConfigPath(), read);
            cfg = read;
        } catch (const FileError& e) {
            prompts.Error(Q(std::string(e.what()) + "\nThe editor starts with its default settings."));
        }
    }
    // Each set name is checked on its own, so a missing tile set does not reset a board set that
    // is present.
    const fs::path graphics = state.GraphicsFolder();
    // The names are Windows-1252 bytes in the configuration, UTF-8 for the file system.
    if (!GraphicsSetExists(graphics, Cp1252ToUtf8(cfg.BoardGraphics.Raw()))) cfg.BoardGraphics.SetRaw("GB - Default");
    if (!GraphicsSetExists(graphics, Cp1252ToUtf8(cfg.TileGraphics.Raw()))) cfg.TileGraphics.SetRaw("TS - Default");
}

void LoadStartGraphics(TEditorState& state, TBoardRenderer& renderer, IPrompts& prompts) {
    TEditorConfig& cfg = state.EditorConfig;
    const fs::path graphics = state.GraphicsFolder();
    try {
        // On success the configured names stay as they are.
        renderer.LoadGraphics(graphics, Cp1252ToUtf8(cfg.BoardGraphics.Raw()), Cp1252ToUtf8(cfg.TileGraphics.Raw()));
        return;
    } catch (const FileError& first) {
        // A broken configured set: the default sets, then the pictures built into the program.
        // The configuration names what is shown.
        try {
            // The names in cfg change only after this load has succeeded.
            renderer.LoadGraphics(graphics, "GB - Default", "TS - Default");
            cfg.BoardGraphics.SetRaw("GB - Default");
            cfg.TileGraphics.SetRaw("TS - Default");
            prompts.Error(Q(std::string(first.what()) + "\nThe default graphics are used instead."));
            return;
        } catch (const FileError&) {
        }
        // The second failure's text is dropped, since the message below carries the first error.
        // The built-in pool leaves the configured names untouched.
        renderer.SetPool(BuiltInGraphics());
        prompts.Error(Q(std::string(first.what()) +
                        "\nNo graphics set of the Graphics folder could be loaded; the editor uses its "
                        "built-in graphics."));
    }
}

std::map<int, QCursor> LoadCursors() {
    std::map<int, QCursor> cursors;
    for (const TCursorResource& c : kCursorResources) {
        QPixmap picture(c.Path);
        // A picture that fails to load gives the arrow cursor under the same number, so each entry
        // of kCursorResources ends up with a cursor in the map.
        cursors[c.Number] = picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, c.HotX, c.HotY);
    }
    return cursors;
}

ConvertReport ConvertStartBoards(const TEditorState& state) {
    return ConvertOldBoards(state.BoardsFolder());
}

void ReportStartBoards(const TEditorState& state, const ConvertReport& report, IPrompts& prompts) {
    // A damaged file is reported once, not at every start-up.
    const QString damaged = DamagedBoardsMessage(*OpenUserSettings(), state.BoardsFolder(), report);
    // An empty message means there is nothing to report.
    if (!damaged.isEmpty()) prompts.Error(damaged);
}

bool ConfirmClose(IEditorHost& host) {
    if (host.Document().Modified()) {
        switch (host.Prompts().AskYesNoCancel("Do you want to save this Board?")) {
        case TAnswer::Yes:
            // A save that fails or is cancelled keeps the editor open, and the settings are then
            // not written.
            if (!host.Save()) return false;
            break;
        case TAnswer::No: break;
        case TAnswer::Cancel: return false;
        }
    }
    try {
        // Settings are written whether or not the board was modified, but only once closing is
        // certain.
        WriteConfigFile(host.Folders().ConfigPath(), host.Config());
    } catch (const FileError& e) {
        // Reported, but the editor still closes.
        host.Prompts().Error(Q(e.what()));
    }
    return true;
}

} // namespace quindelo
