// SPDX-License-Identifier: MIT
#include "Shell.h"

#include <QDesktopServices>

#include <utility>

namespace quindelo {

namespace {

TOpenUrlHandler& Handler() {
    // A function-local static made on first use; it stays empty until SetOpenUrlHandler installs a
    // handler.
    static TOpenUrlHandler handler;
    return handler;
}

} // namespace

bool OpenUrl(const QUrl& url) {
    if (const TOpenUrlHandler& handler = Handler()) return handler(url);
    return QDesktopServices::openUrl(url);
}

TOpenUrlHandler SetOpenUrlHandler(TOpenUrlHandler handler) {
    // std::exchange stores the new handler and returns the old one, so a test can put it back
    // afterwards.
    return std::exchange(Handler(), std::move(handler));
}

} // namespace quindelo
