#include "forms/label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "forms/typeface.h"

namespace forms {

namespace {
// A bordered label keeps its text clear of the border by this much on every side.
constexpr double kBorderPadPixels = 2;

int pixelSize(const FontSpec& wanted) {
    return static_cast<int>(std::lround(wanted.points * 4.0 / 3.0));
}

// A font as a label draws it, at `pixels` pixels of `scale` to the logical pixel. Drawn from
// the face's bitmap strike, every pixel of the text is in its colour; otherwise the text is an
// antialiased outline. A face that the toolkit thickens for bold gives each character a logical
// pixel more, as its strokes grow by that much.
struct TextFont {
    QFont font;
    double overhang = 0;  // how far the thickened last character reaches past its advance
};

TextFont textFont(const FontSpec& wanted, int pixels, double scale, bool fromStrike) {
    TextFont drawn{toQFont(wanted)};
    drawn.font.setPixelSize(pixels);
    drawn.font.setStyleStrategy(fromStrike ? QFont::NoAntialias : QFont::PreferAntialias);
    if (wanted.bold && Typeface::of(toQFont(wanted)).thickenedWhenBold(pixelSize(wanted))) {
        drawn.font.setLetterSpacing(QFont::AbsoluteSpacing, scale);
        drawn.overhang = scale;
    }
    return drawn;
}

// Writes the text into the box as the Song face sets it: each line as tall as the pixel size,
// its baseline where the face puts it, lines centred on whole pixels. A text wider or
// taller than its box is written on beyond it, not cut off.
void writeText(QPainter& painter, const QRectF& box, const QString& text, const TextFont& font,
               double pixels, double scale, Label::Align align, bool wrap) {
    const auto onPixels = [scale](double v) { return std::round(v * scale) / scale; };
    QTextLayout layout(text, font.font, painter.device());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const double baseline =
        Typeface::of(font.font).ascent(static_cast<int>(std::lround(pixels * scale))) / scale;
    layout.beginLayout();
    for (int n = 0;; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(box.width());
        const double width = line.naturalTextWidth() + font.overhang;
        const double x = align == Label::Centred ? onPixels((box.width() - width) / 2) : 0;
        line.setPosition({x, n * pixels + baseline - line.ascent()});
    }
    layout.endLayout();
    layout.draw(&painter, box.topLeft());
}
}  // namespace

FontSpec defaultFont() {
    return {QStringLiteral("宋体"), 9, false};
}

QFont toQFont(const FontSpec& wanted) {
    QFont font(wanted.family);
    font.setPixelSize(pixelSize(wanted));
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
    // As large as the text: its advance, and a line as tall as its pixel size.
    const int pixels = pixelSize(font_);
    const QFont logical = toQFont(font_);
    const TextFont font =
        textFont(font_, pixels, 1, Typeface::of(logical).hasStrike(pixels, caption_));
    double width =
        caption_.isEmpty()
            ? 0
            : std::ceil(QFontMetricsF(font.font).horizontalAdvance(caption_) + font.overhang);
    double height = pixels;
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
    painter.save();
    painter.setPen(foreColor_);
    // The text's size on the device decides how it is drawn: on a screen of two device pixels
    // to the logical pixel a 12-pixel text is 24 pixels tall.
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m22();
    const int pixels = pixelSize(font_);
    const int devicePixels = static_cast<int>(std::lround(pixels * scale));
    const bool fromStrike = devicePixels == pixels * scale &&
                            Typeface::of(toQFont(font_)).hasStrike(devicePixels, caption_);
    if (fromStrike && scale != 1) {
        // The toolkit draws a strike only where a text pixel is a device pixel.
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        writeText(painter, toDevice.mapRect(textBox), caption_,
                  textFont(font_, devicePixels, scale, true), devicePixels, 1, align_, !autoSize_);
    } else {
        writeText(painter, textBox, caption_, textFont(font_, pixels, 1, fromStrike), pixels, scale,
                  align_, !autoSize_);
    }
    painter.restore();
}

}  // namespace forms
