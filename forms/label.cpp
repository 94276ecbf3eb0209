#include "forms/label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace forms {

namespace {
// A bordered label keeps its text clear of the border by this much on every side.
constexpr double kBorderPadPixels = 2;

// A text too tall for its box is written on beyond it, not cut off.
int textFlags(Label::Align align, bool wrap) {
    int flags = Qt::AlignTop | Qt::TextDontClip |
                (align == Label::Centred ? Qt::AlignHCenter : Qt::AlignLeft);
    return wrap ? flags | Qt::TextWordWrap : flags;
}
}  // namespace

FontSpec defaultFont() {
    return {QStringLiteral("宋体"), 9, false};
}

QFont toQFont(const FontSpec& wanted) {
    QFont font(wanted.family);
    font.setPixelSize(static_cast<int>(std::lround(wanted.points * 4.0 / 3.0)));
    font.setBold(wanted.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void Label::setCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    change([&] {
        caption_ = caption;
        fitText();
    });
}

void Label::setFont(const FontSpec& font) {
    change([&] {
        font_ = font;
        fitText();
    });
}

void Label::setForeColor(QColor color) {
    change([&] { foreColor_ = color; });
}

void Label::setBackColor(QColor color) {
    change([&] { backColor_ = color; });
}

void Label::setBackStyle(int style) {
    change([&] { backStyle_ = style; });
}

void Label::setBorderStyle(int style) {
    change([&] {
        borderStyle_ = style;
        fitText();
    });
}

void Label::setAlignment(Align align) {
    change([&] { align_ = align; });
}

void Label::setAutoSize(bool autoSize) {
    change([&] {
        autoSize_ = autoSize;
        fitText();
    });
}

void Label::fitText() {
    if (!autoSize_) {
        return;
    }
    const QFontMetricsF metrics(toQFont(font_));
    double width = caption_.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(caption_));
    double height = std::ceil(metrics.height());
    if (borderStyle_ != 0) {
        width += 2 * kBorderPadPixels;
        height += 2 * kBorderPadPixels;
    }
    setSizeQuietly(static_cast<float>(toTwips(width)), static_cast<float>(toTwips(height)));
}

void Label::paint(QPainter& painter) const {
    const QRectF box = pixelRect(bounds());
    if (backStyle_ != 0) {
        painter.fillRect(box, backColor_);
    }
    QRectF textBox = box;
    if (borderStyle_ != 0) {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        textBox =
            box.adjusted(kBorderPadPixels, kBorderPadPixels, -kBorderPadPixels, -kBorderPadPixels);
    }
    if (caption_.isEmpty()) {
        return;
    }
    painter.setFont(toQFont(font_));
    painter.setPen(foreColor_);
    painter.drawText(textBox, textFlags(align_, !autoSize_), caption_);
}

}  // namespace forms
