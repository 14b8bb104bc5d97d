// SPDX-License-Identifier: MIT
// Board areas and whole boards on the system clipboard, so that they travel between boards and
// between two running editors: an area in the editor's own MIME type beside its plain text, a
// board as plain text. Reading takes our type first, then any text the board-text reader accepts.
#pragma once

#include "model/BoardText.h"
#include "model/region.h"

#include <QString>

class QMimeData;

namespace quindelo {

// The editor's own clipboard type: the area's text, as UTF-8 bytes.
inline constexpr const char* kAreaMimeType = "application/x-quindelo-area";

// An area in our type and as plain text.
QMimeData* AreaMimeData(const TAreaContent& content);
// The area that `data` holds: our type, else plain text holding an area, or a whole board whose
// interior becomes the area. False when nothing readable is there.
bool AreaFromMimeData(const QMimeData* data, TAreaContent& content);

// The same through the application's clipboard.
void PutAreaOnClipboard(const TAreaContent& content);
bool AreaFromClipboard(TAreaContent& content);
void PutTextOnClipboard(const std::string& text);
QString ClipboardText();

} // namespace quindelo
