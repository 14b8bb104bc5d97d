// SPDX-License-Identifier: MIT
#include "ASLink.h"

#include "platform/Shell.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QUrl>

#include <algorithm>

namespace quindelo {

QString URLPrefix(TURLType type) {
    switch (type) {
    case TURLType::utFile:
        return "file://";
    case TURLType::utFtp:
        return "ftp://";
    case TURLType::utGopher:
        return "gopher://";
    case TURLType::utHttp:
        return "http://";
    case TURLType::utHttps:
        return "https://";
    case TURLType::utMailto:
        return "mailto:";
    case TURLType::utNews:
        return "news:";
    case TURLType::utTelnet:
        return "telnet:";
    case TURLType::utWais:
        return "wais:";
    }
    return {};
}

// Shadow and background colours are read from the palette once, at construction, so a later
// palette change does not alter them. The focusChanged connection uses this widget as its context,
// so Qt drops it when the link is destroyed; it feeds FocusChanged.
TASLink::TASLink(QWidget* parent) : QWidget(parent) {
    resize(65, 17);
    setCursor(Qt::PointingHandCursor);
    shadowColor_ = palette().color(QPalette::Light);
    color_ = palette().color(QPalette::Window);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

// Order matters: the caption is stored before FitToCaption measures it and before UpdateShortcut
// derives the mnemonic key from it. An unchanged caption returns early and keeps the current
// shortcut grab.
void TASLink::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
    FitToCaption();
    UpdateShortcut();
}

// Vertical bits are masked off, so AlignRight|AlignVCenter is stored as AlignRight; vertical
// placement comes from the layout in paintEvent instead.
void TASLink::SetAlignment(Qt::Alignment alignment) {
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == alignment_) return;
    alignment_ = alignment;
    update();
}

// FitToCaption returns at once while AutoSize is clear, so turning it off leaves the current
// geometry as it is.
void TASLink::SetAutoSize(bool on) {
    autoSize_ = on;
    FitToCaption();
}

void TASLink::SetFocusControl(QWidget* control) {
    focusControl_ = control; // forgotten by itself when the control goes away
    // The control's focus is sampled here because FocusChanged only tracks changes made after this
    // point.
    focusControlFocused_ = control && control->hasFocus();
    UpdateShortcut();
    if (showFocus_) update();
}

void TASLink::SetLayout(TTextLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    update();
}

void TASLink::SetShadowColor(const QColor& color) {
    if (color == shadowColor_) return;
    shadowColor_ = color;
    update();
}

// Clamped, so -3 becomes 0 and 300 becomes 255. There is no early return, so FitToCaption and a
// repaint run even when the size is unchanged.
void TASLink::SetShadowSize(int size) {
    shadowSize_ = std::clamp(size, 0, 255);
    FitToCaption();
    update();
}

void TASLink::SetShadowPos(TShadowPosition pos) {
    if (pos == shadowPos_) return;
    shadowPos_ = pos;
    update();
}

// The accelerator flag decides both how '&' is drawn and whether a shortcut is grabbed, so the
// shortcut is rebuilt before the repaint.
void TASLink::SetShowAccelChar(bool on) {
    if (on == showAccelChar_) return;
    showAccelChar_ = on;
    UpdateShortcut();
    update();
}

void TASLink::SetShowFocus(bool on) {
    if (on == showFocus_) return;
    showFocus_ = on;
    update();
}

void TASLink::SetTransparent(bool on) {
    transparent_ = on;
    update();
}

void TASLink::SetWordWrap(bool on) {
    wordWrap_ = on;
    FitToCaption();
}

void TASLink::SetColor(const QColor& color) {
    color_ = color;
    update();
}

QColor TASLink::FontColor() const {
    return palette().color(QPalette::WindowText);
}

// Setting the palette sends a PaletteChange to changeEvent, which refits the widget when AutoSize
// is set.
void TASLink::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QString TASLink::URL() const {
    return (urlTypeAdd_ ? URLPrefix(urlType_) : QString()) + caption_;
}

bool TASLink::OpenLink() {
    if (caption_.isEmpty() || !urlEnabled_) return false;
    // "file://" joined to a path breaks on a Windows drive letter and on '#' or '?' in a folder
    // name; the same file URL made from the path does not.
    const QUrl url = urlTypeAdd_ && urlType_ == TURLType::utFile ? QUrl::fromLocalFile(caption_)
                                                                 : QUrl(URL(), QUrl::TolerantMode);
    // Any other type parses URL() in tolerant mode, which accepts slightly malformed text; the
    // result is what OpenUrl returns.
    return OpenUrl(url);
}

// clicked() is emitted before the link opens, so a directly connected slot can still change the
// caption or URL settings first. OpenLink's result is ignored here.
void TASLink::Click() {
    Q_EMIT clicked();
    OpenLink();
    update();
}

// The current font colour is saved on every entry, so MouseLeave restores the colour set before
// this hover, not the one from construction.
void TASLink::MouseEnter() {
    linkNormalColor_ = FontColor();
    SetFontColor(linkColor_);
    update();
}

void TASLink::MouseLeave() {
    // linkNormalColor_ stays invalid until the first MouseEnter, so a leave with no earlier enter
    // keeps the current colour.
    if (linkNormalColor_.isValid()) SetFontColor(linkNormalColor_);
    update();
}

// withAlignment is false while measuring for AutoSize, so the text is sized from its left edge;
// paintEvent passes true.
int TASLink::TextFlags(bool withAlignment) const {
    int flags = Qt::TextExpandTabs;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (withAlignment) flags |= int(alignment_);
    // Without the mnemonic flag Qt shows "&" as it stands.
    if (showAccelChar_) flags |= Qt::TextShowMnemonic;
    return flags;
}

int TASLink::PaintCaption(QPainter* painter, QRect& rect, int flags) const {
    QString text = caption_;
    // When measuring, an empty caption, or a lone "&" that the mnemonic flag would hide, is padded
    // with a space so the box gets one line's height instead of zero.
    if (!painter && (text.isEmpty() || (showAccelChar_ && text == "&"))) text += ' '; // measure one line

    int size = shadowSize_;
    TShadowPosition pos = shadowPos_;
    QColor shadow = shadowColor_;
    QColor color = FontColor();
    if (!isEnabled()) {
        // The engraved look of disabled text: grey with a highlight below and to the right.
        if (size == 0) {
            size = 1;
            pos = TShadowPosition::spRightBottom;
        }
        color = palette().color(QPalette::Disabled, QPalette::WindowText);
        shadow = palette().color(QPalette::Light);
    }

    // The shadow sits size pixels from the text in the chosen direction. For spLeftTop with size 2
    // the text moves to (2,2) and the shadow stays at the origin, up-left of the text; for
    // spRightBottom only the shadow moves.
    QRect textRect = rect, shadowRect = rect;
    switch (pos) {
    case TShadowPosition::spLeftTop:
        textRect.translate(size, size);
        break;
    case TShadowPosition::spLeftBottom:
        textRect.translate(size, 0);
        shadowRect.translate(0, size);
        break;
    case TShadowPosition::spRightBottom:
        shadowRect.translate(size, size);
        break;
    case TShadowPosition::spRightTop:
        textRect.translate(0, size);
        shadowRect.translate(size, 0);
        break;
    }

    const QFontMetrics metrics(font());
    // Draws into r, or measures: r then keeps its top-left corner and takes the text's size.
    auto draw = [&](QRect& r, const QColor& c) {
        if (!painter) {
            // The rectangle keeps r's width, so wrapping breaks there, and it is given a large
            // height so the bounding box reports the text's full height.
            const QRect b =
                metrics.boundingRect(QRect(r.left(), r.top(), r.width(), 0x3fffffff), flags, text);
            r = QRect(r.left(), r.top(), b.width(), b.height());
            return b.height();
        }
        QRect b;
        painter->setPen(c);
        painter->drawText(r, flags, text, &b);
        return b.height();
    };
    // The shadow is drawn first so the text paints over it. A caption 13 pixels high with shadow
    // size 1 returns 14; an empty result stays 0.
    int height = draw(shadowRect, shadow);
    if (height > 0) height += size;
    draw(textRect, color);
    // The union of both rectangles is what FitToCaption and paintEvent read back as the area used.
    rect = textRect.united(shadowRect);
    return height;
}

void TASLink::FitToCaption() {
    if (!autoSize_) return;
    // The text is measured one pixel in from each side, then the box is widened back. For text 50
    // wide, r spans 1..50, then 0..51 after adjusting, giving width 52.
    QRect r = QRect(QPoint(0, 0), size()).adjusted(1, 0, -1, 0);
    PaintCaption(nullptr, r, TextFlags(false));
    r.adjust(-1, 0, 1, 0);
    const int width = r.right() + 1, height = r.bottom() + 1;
    // Right-aligned text keeps its right edge where it was.
    const int left = (alignment_ & Qt::AlignRight) ? x() + this->width() - width : x();
    setGeometry(left, y(), width, height);
}

void TASLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), color_);
    QRect r = rect().adjusted(1, 0, -1, 0);
    const int flags = TextFlags(true);
    // Center and Bottom layouts measure the caption first and shift r by the leftover height. For
    // a widget 40 high and text 14 high, gap is 26, so Center starts at 13 and Bottom at 26.
    if (layout_ != TTextLayout::Top) {
        QRect measured = r;
        PaintCaption(nullptr, measured, flags);
        const int gap = height() - (measured.bottom() + 1);
        r = QRect(0, measured.top() + (layout_ == TTextLayout::Bottom ? gap : gap / 2), width(),
                  measured.height());
    }
    // The focus of FocusControl (ShowFocus) only repaints; no focus mark is drawn.
    PaintCaption(&painter, r, flags);
}

void TASLink::mousePressEvent(QMouseEvent* event) {
    // Taking the press is what brings the release here.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void TASLink::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget's rect means the press was dragged off, so no click fires.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    else
        QWidget::mouseReleaseEvent(event);
}

void TASLink::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

void TASLink::enterEvent(QEnterEvent* event) {
    MouseEnter();
    QWidget::enterEvent(event);
}

void TASLink::leaveEvent(QEvent* event) {
    MouseLeave();
    QWidget::leaveEvent(event);
}

void TASLink::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base handler runs first. Font and palette changes alter the caption's size, so an
    // AutoSize link refits; enabling or disabling only changes colours and repaints.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        FitToCaption();
        break;
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
}

bool TASLink::event(QEvent* event) {
    // The shortcut moves focus only when both this link and FocusControl are enabled and the
    // control accepts focus. The event is consumed either way, so it never reaches QWidget::event.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
        if (isEnabled() && focusControl_ && focusControl_->isEnabled() &&
            focusControl_->focusPolicy() != Qt::NoFocus)
            focusControl_->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(event);
}

void TASLink::UpdateShortcut() {
    // Any earlier grab is released first, so no stale key stays grabbed. QKeySequence::mnemonic
    // gives Alt+H for "&Help" and an empty sequence for a caption with no marker, in which case
    // nothing is grabbed.
    if (shortcutId_) releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    if (!focusControl_ || !showAccelChar_) return;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty()) shortcutId_ = grabShortcut(key);
}

void TASLink::FocusChanged(QWidget* now) {
    // Only a change in whether the focus control holds focus matters; focus moving between other
    // widgets returns without a repaint.
    const bool focused = now && now == focusControl_;
    if (focused == focusControlFocused_) return;
    focusControlFocused_ = focused;
    if (showFocus_) update();
}

} // namespace quindelo
