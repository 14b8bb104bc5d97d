// SPDX-License-Identifier: MIT
// The desktop's default open action on a URL: the browser, the mail client or a file viewer.
#pragma once

#include <QUrl>

#include <functional>

namespace quindelo {

using TOpenUrlHandler = std::function<bool(const QUrl&)>;

// Hands `url` to the desktop; true when something took it. Never waits for the opened program.
bool OpenUrl(const QUrl& url);

// Replaces the desktop for OpenUrl (tests); an empty handler brings the desktop back. Returns
// the handler that was in effect.
TOpenUrlHandler SetOpenUrlHandler(TOpenUrlHandler handler);

} // namespace quindelo
