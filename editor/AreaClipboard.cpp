// SPDX-License-Identifier: MIT
#include "AreaClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace quindelo {

namespace {

// Parses the UTF-8 bytes as board text. Both a parse error and a whole board with an empty
// interior give false and leave `content` untouched. An area that parses but holds nothing is
// assigned, and it still gives false.
bool AreaFromText(const QByteArray& utf8, TAreaContent& content) {
    auto read = std::make_unique<TTextContent>();
    TTextError error;
    if (!ReadBoardText(std::string_view(utf8.constData(), size_t(utf8.size())), *read, error)) return false;
    if (read->IsBoard) {
        const TArea inner = InteriorArea(read->Board);
        if (inner.Empty()) return false;
        content = CopyArea(read->Board, inner);
    } else {
        content = std::move(read->Area);
    }
    return !content.Empty();
}

} // namespace

QMimeData* AreaMimeData(const TAreaContent& content) {
    const std::string text = AreaToText(content);
    auto* data = new QMimeData;
    data->setData(kAreaMimeType, QByteArray::fromStdString(text));
    // Both formats carry the same text, so other programs can paste it as plain text.
    data->setText(QString::fromStdString(text));
    return data;
}

bool AreaFromMimeData(const QMimeData* data, TAreaContent& content) {
    if (!data) return false;
    // If our own type is present but fails to parse, the plain text is tried next instead of
    // giving up at once.
    if (data->hasFormat(kAreaMimeType) && AreaFromText(data->data(kAreaMimeType), content)) return true;
    return data->hasText() && AreaFromText(data->text().toUtf8(), content);
}

void PutAreaOnClipboard(const TAreaContent& content) {
    // The clipboard takes ownership of the new QMimeData.
    QGuiApplication::clipboard()->setMimeData(AreaMimeData(content));
}

bool AreaFromClipboard(TAreaContent& content) {
    return AreaFromMimeData(QGuiApplication::clipboard()->mimeData(), content);
}

void PutTextOnClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace quindelo
