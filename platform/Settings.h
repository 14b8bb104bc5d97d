// SPDX-License-Identifier: MIT
// The user's settings beside AppFolder: the registry key HKCU\Software\Quindelo on Windows,
// $XDG_CONFIG_HOME/Quindelo.conf elsewhere.
#pragma once

#include <QSettings>

#include <memory>

namespace quindelo {

std::unique_ptr<QSettings> OpenUserSettings();

} // namespace quindelo
