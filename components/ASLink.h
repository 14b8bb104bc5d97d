// SPDX-License-Identifier: MIT
// TASLink: a text label that acts as a hyperlink. It shows its caption, optionally with a drop
// shadow, takes the link colour while the mouse is over it, and on a click hands a URL made from
// its caption to the desktop (browser, mail client, file viewer).
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace quindelo {

enum class TURLType { utFile, utFtp, utGopher, utHttp, utHttps, utMailto, utNews, utTelnet, utWais };
enum class TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
enum class TTextLayout { Top, Center, Bottom };

// "file://", "http://", "mailto:" ...: the prefix a URL type puts before the caption.
QString URLPrefix(TURLType type);

class TASLink : public QWidget {
    Q_OBJECT
  public:
    // 65 x 17 pixels, hand-point cursor, see-through, left-aligned, mailto link.
    explicit TASLink(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment); // Qt::AlignLeft, AlignRight or AlignHCenter
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    QWidget* FocusControl() const { return focusControl_; }
    // The control that gets the focus when the caption's accelerator key is pressed.
    void SetFocusControl(QWidget* control);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    QColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& color);
    int ShadowSize() const { return shadowSize_; }
    void SetShadowSize(int size); // 0..255 pixels
    TShadowPosition ShadowPos() const { return shadowPos_; }
    void SetShadowPos(TShadowPosition pos);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // The background drawn when the link is not see-through.
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    // The colour of the caption (the font's colour).
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    QColor LinkColor() const { return linkColor_; }
    void SetLinkColor(const QColor& color) { linkColor_ = color; }
    bool URLEnabled() const { return urlEnabled_; }
    void SetURLEnabled(bool on) { urlEnabled_ = on; }
    bool URLTypeAdd() const { return urlTypeAdd_; }
    void SetURLTypeAdd(bool on) { urlTypeAdd_ = on; }
    TURLType URLType() const { return urlType_; }
    void SetURLType(TURLType type) { urlType_ = type; }

    // The caption, after the prefix of URLType when URLTypeAdd is set.
    QString URL() const;
    // Hands URL() to the desktop. False at once for an empty caption or with URLEnabled clear;
    // otherwise whether the desktop took it.
    bool OpenLink();

    // What the mouse does: a click fires clicked(), then opens the link; entering shows the link
    // colour; leaving brings back the colour the caption had when the mouse entered.
    void Click();
    void MouseEnter();
    void MouseLeave();

    // The size the caption needs (AutoSize): shadow included, one pixel more at each side.
    void FitToCaption();

  Q_SIGNALS:
    void clicked();
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int TextFlags(bool withAlignment) const;
    // Draws (or with `painter` null, measures) the caption into `rect`; `rect` becomes the area
    // the text and its shadow take. Returns the height drawn.
    int PaintCaption(QPainter* painter, QRect& rect, int flags) const;
    void UpdateShortcut();
    void FocusChanged(QWidget* now);

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool autoSize_ = true;
    QPointer<QWidget> focusControl_;
    bool focusControlFocused_ = false;
    TTextLayout layout_ = TTextLayout::Top;
    QColor shadowColor_;
    int shadowSize_ = 1;
    TShadowPosition shadowPos_ = TShadowPosition::spLeftTop;
    bool showAccelChar_ = true;
    bool showFocus_ = false;
    bool transparent_ = true;
    bool wordWrap_ = false;
    QColor color_;
    QColor linkColor_ = QColor(0, 0, 255);
    QColor linkNormalColor_;
    bool urlEnabled_ = true;
    bool urlTypeAdd_ = true;
    TURLType urlType_ = TURLType::utMailto;
    int shortcutId_ = 0;
};

} // namespace quindelo
