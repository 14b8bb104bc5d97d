// SPDX-License-Identifier: MIT
#include "Settings.h"

namespace quindelo {

std::unique_ptr<QSettings> OpenUserSettings() {
#ifdef Q_OS_WIN
    // By organisation name alone, Qt would read the values below an "OrganizationDefaults" subkey.
    return std::make_unique<QSettings>("HKEY_CURRENT_USER\\Software\\Quindelo", QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Quindelo");
#endif
}

} // namespace quindelo
