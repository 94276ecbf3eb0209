// Labels on a screen of two device pixels to the logical pixel (QT_SCALE_FACTOR=2): a text's
// size on the device decides how it is drawn. A 12 px text is 24 device pixels tall, a size
// the Song face has no strike for, so it is antialiased; a 6 px text is 12 device pixels,
// drawn from the face's 12 px strike. The boxes keep their logical sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "forms/layout.h"
#include "main_window/form1.h"
#include "support/windows.h"
#include "tests/forms/text_pixels.h"

namespace {

using testing_support::textPixels;

constexpr double kScale = 2;

QImage shot(forms::Form& form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of an image that holds its black pixels.
QImage inkOf(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == Qt::black) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return image.copy(ink);
}

// The face's 12 px strike, drawn by the toolkit on an image of one pixel to the pixel.
QImage strike12(const QString& text) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 20), text);
    return image;
}

TEST(HiDpiText, ASixPixelTextIsTheTwelvePixelStrikeAndATwelvePixelOneIsAntialiased) {
    ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
    forms::Form w("Text");
    w.setBackColor(QColor(128, 255, 255));
    w.setClientSize(3000, 900);
    forms::Label small(w, "small"), normal(w, "normal");
    forms::layOut(small, {"火线", 150, 150, 0, 0, 4.5, false, Qt::black, Qt::white,
                          forms::kOpaque | forms::kAutoSize});
    forms::layOut(normal, {"火线", 150, 450, 0, 0, 9, false, Qt::black, Qt::white,
                           forms::kOpaque | forms::kAutoSize});
    w.setStackingOrder({"small", "normal"});
    const QImage image = shot(w);
    ASSERT_EQ(image.size(), QSize(400, 120));

    const testing_support::TextPixels six = textPixels(image, small, kScale);
    EXPECT_GT(six.solid, 0);
    EXPECT_EQ(six.shades, 0);
    const QImage drawn = inkOf(image.copy(testing_support::devicePixels(small, kScale)));
    EXPECT_EQ(drawn, inkOf(strike12(QStringLiteral("火线")))) << "not the 12 px strike";

    const testing_support::TextPixels twelve = textPixels(image, normal, kScale);
    EXPECT_GT(twelve.shades, twelve.solid) << "24 device pixels drawn as a bitmap";

    // Each box as large as its text in logical pixels: 2 × 6 by 6, 2 × 12 by 12.
    EXPECT_EQ(QSizeF(small.Width(), small.Height()), QSizeF(180, 90));
    EXPECT_EQ(QSizeF(normal.Width(), normal.Height()), QSizeF(360, 180));
}

TEST(HiDpiText, TheMainWindowsTextIsAntialiasedAndItsBoxesKeepTheirSizes) {
    auto w = testing_support::startMainWindow();
    const QImage image = shot(*w);
    struct Row {
        const forms::Label& label;
        float width, height;  // as stored
    };
    const Row rows[] = {
        {w->Label3, 360, 180},   // 火线, 12 px
        {w->Label11, 720, 240},  // the counter, 16 px
        {w->Label1, 780, 240},   // 电能表, 16 px bold
        {w->Label17, 630, 345},  // 帮助, 19 px
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label.name());
        const testing_support::TextPixels pixels = textPixels(image, row.label, kScale);
        EXPECT_GT(pixels.shades, pixels.solid);
        EXPECT_NEAR(row.label.Width(), row.width, 15);
        EXPECT_NEAR(row.label.Height(), row.height, 15);
    }
}

}  // namespace
