// The main window on a screen with two device pixels to the logical pixel: the diagram is
// drawn at the doubled size, sharp, not an enlarged bitmap of the small one. Runs at
// QT_SCALE_FACTOR=2.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include "main_window/form1.h"
#include "support/windows.h"

namespace {

// The run of rows in a column that show the colour, around a start row.
int rowsOfColour(const QImage& image, int x, int aroundY, QColor colour, int* first) {
    int top = aroundY;
    while (top > 0 && image.pixelColor(x, top - 1) == colour)
        --top;
    int bottom = aroundY;
    while (bottom + 1 < image.height() && image.pixelColor(x, bottom + 1) == colour)
        ++bottom;
    *first = top;
    return image.pixelColor(x, aroundY) == colour ? bottom - top + 1 : 0;
}

TEST(HiDpi, TheDiagramIsDrawnAtTheDoubledSizeAndSharp) {
    ASSERT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
    auto w = testing_support::startMainWindow();
    const QPixmap shot = w->grab();
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
    const QImage image = shot.toImage();
    EXPECT_EQ(image.size(), QSize(1388, 904));

    // The incoming live line, 2 logical pixels wide at y 2610 twips (174 px): 4 device rows
    // of pure live colour, with the background right above and below — no blur.
    const QColor live(192, 0, 0), cyan(128, 255, 255);
    int first = 0;
    EXPECT_EQ(rowsOfColour(image, 600 * 2 / 15, 174 * 2, live, &first), 4);
    EXPECT_EQ(first, 173 * 2);
    EXPECT_EQ(image.pixelColor(600 * 2 / 15, first - 1), cyan);
    EXPECT_EQ(image.pixelColor(600 * 2 / 15, first + 4), cyan);
    // The neutral bus likewise.
    EXPECT_EQ(rowsOfColour(image, 6000 * 2 / 15, 142 * 2, QColor(0, 0, 192), &first), 4);

    // An enlarged 694 × 452 bitmap is made of 2 × 2 blocks of one colour each. Drawn at the
    // doubled size, the diagonal blades, the circles and the text are finer than that.
    int finerBlocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p) {
                ++finerBlocks;
            }
        }
    }
    EXPECT_GT(finerBlocks, 500);
}

}  // namespace
