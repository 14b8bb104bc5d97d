// SPDX-License-Identifier: MIT
// Where the programs find the default application folder that is built and installed with them,
// and the per-user application folder seeded from it.
#pragma once

#include <filesystem>
#include <string>

namespace quindelo {

// <program folder>/../share/quindelo/appfolder: the same in the build tree and installed.
// Needs a QCoreApplication, or makes a short-lived one.
std::filesystem::path InstalledDefaultAppFolder();

// The per-user application folder, used when the AppFolder setting is missing or empty.
std::filesystem::path PerUserAppFolder();

// Makes sure `folder` has Boards, Patterns, Snapshots and System; on first use (no Boards
// folder yet) copies the graphics, sounds, help page and sample boards of `defaults` into it.
// Files already there are never replaced. Returns an empty string or what went wrong.
std::string SeedAppFolder(const std::filesystem::path& folder, const std::filesystem::path& defaults);

} // namespace quindelo
