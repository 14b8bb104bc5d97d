// SPDX-License-Identifier: MIT
#include "AppFolders.h"

#include "model/files.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <memory>
#include <system_error>

namespace quindelo {

fs::path InstalledDefaultAppFolder() {
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "quindelo";
    static char* argv[] = {name, nullptr};
    // applicationDirPath needs an application object; a temporary one is made only when none
    // exists and is destroyed with `app` after the path is built. argc and argv are static because
    // QCoreApplication needs them to outlive it.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    return PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "quindelo" /
           "appfolder";
}

fs::path PerUserAppFolder() {
    return PathFromUtf8(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
           "Quindelo";
}

std::string SeedAppFolder(const fs::path& folder, const fs::path& defaults) {
    std::error_code ec;
    // A Boards folder marks a folder that is already seeded; exists reports false on an error,
    // which then counts as first use too.
    const bool firstUse = !fs::exists(folder / "Boards", ec);
    // When `defaults` is not a directory nothing is copied, and only the empty subfolders below
    // are made.
    if (firstUse && fs::is_directory(defaults, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return "Cannot create " + PathToUtf8(folder) + ": " + ec.message();
        // skip_existing leaves every file already in `folder` untouched.
        fs::copy(defaults, folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        if (ec) return "Cannot copy the default application folder into " + PathToUtf8(folder) + ": " + ec.message();
    }
    // Runs on every call, so a subfolder removed later is made again; each create_directories call
    // clears ec on success.
    for (const char* sub : {"Boards", "Patterns", "Snapshots", "System"}) {
        fs::create_directories(folder / sub, ec);
        if (ec) return "Cannot create " + PathToUtf8(folder / sub) + ": " + ec.message();
    }
    return {};
}

} // namespace quindelo
