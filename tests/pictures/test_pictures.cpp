// The built-in pictures: the stored file formats, read byte by byte from the resources, and
// what the pictures show, read through the loader.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "assets/pictures.h"

namespace {

constexpr QRgb kBackground = 0x80ffff;  // the window background, (128, 255, 255)
constexpr QRgb kRed = 0xff0000;
constexpr QRgb kDarkRed = 0x800000;
constexpr QRgb kGrey = 0x808080;
constexpr QRgb kWhite = 0xffffff;
constexpr QRgb kBlack = 0x000000;
constexpr QSize kPenSize(308, 388);

// QImage::pixel returns alpha in the top byte, so an opaque white pixel reads 0xffffffff. Masking
// it to 0xffffff lets it be compared with the constants above, which carry no alpha.
QRgb rgbAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffff;
}

// A resource that cannot be opened gives an empty array, which the length checks in the tests then
// report as a failure.
QByteArray resourceBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The casts matter where char is signed: a byte of 0x80 would otherwise widen to a negative number
// and spoil the upper bits. The bytes 34 01 give 0x0134. The caller must make sure that at + 1 is
// within the array.
std::uint32_t le16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
std::uint32_t le32(const QByteArray& b, qsizetype at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// A stored bitmap must be the plain kind: BITMAPINFOHEADER, 24 bits, BI_RGB, bottom-up rows
// padded to four bytes, no colour table.
testing::AssertionResult isPlain24BitBmp(const QByteArray& b, QSize size) {
    // The file header takes 14 bytes and the info header 40. This check must come first, because
    // the reads below use fixed offsets inside those 54 bytes.
    if (b.size() < 54 || !b.startsWith("BM")) {
        return testing::AssertionFailure() << "not a BMP file (" << b.size() << " bytes)";
    }
    // Rounds each row up to a multiple of four bytes. A marker 33 wide needs 99 bytes and gets
    // 100; a pen 308 wide needs 924, which already fits. The pen files are therefore 54 + 924 *
    // 388 = 358566 bytes long.
    const std::uint32_t stride = (static_cast<std::uint32_t>(size.width()) * 3 + 3) & ~3u;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(size.height());
    // Read as signed because a BMP marks top-down rows with a negative height. Matching the
    // positive height below thus also proves that the rows are stored bottom-up.
    const std::int32_t height = static_cast<std::int32_t>(le32(b, 22));
    // Pixels that start at byte 54 follow the headers directly, which leaves no room for a colour
    // table.
    if (le32(b, 2) != static_cast<std::uint32_t>(b.size()) || le32(b, 10) != 54 ||
        le32(b, 14) != 40) {
        return testing::AssertionFailure() << "file size, pixel offset or header size is off";
    }
    if (le32(b, 18) != static_cast<std::uint32_t>(size.width()) || height != size.height()) {
        return testing::AssertionFailure() << "size " << le32(b, 18) << " x " << height;
    }
    if (le16(b, 26) != 1 || le16(b, 28) != 24 || le32(b, 30) != 0) {
        return testing::AssertionFailure() << le16(b, 28) << " bits, compression " << le32(b, 30);
    }
    if (static_cast<std::uint32_t>(b.size()) != 54 + pixels) {
        return testing::AssertionFailure() << "pixel bytes do not match padded rows";
    }
    return testing::AssertionSuccess();
}

// ---- the test pen ---------------------------------------------------------------------------

struct PenCase {
    int holder;
    const char* file;
    // The two flags name the corner where the tip lies, and it is the same corner as in the file
    // name: lower left is not right, but bottom.
    bool tipRight;
    bool tipBottom;
};

// Kept in holder order starting at 3, since the glow test finds an entry as kPens[holder - 3]. Odd
// holders are dark, and the even one after each is the same pen glowing.
const std::array<PenCase, 8> kPens = {{{3, "pen_lower_left_dark.bmp", false, true},
                                       {4, "pen_lower_left_glow.bmp", false, true},
                                       {5, "pen_upper_right_dark.bmp", true, false},
                                       {6, "pen_upper_right_glow.bmp", true, false},
                                       {7, "pen_upper_left_dark.bmp", false, false},
                                       {8, "pen_upper_left_glow.bmp", false, false},
                                       {9, "pen_lower_right_dark.bmp", true, true},
                                       {10, "pen_lower_right_glow.bmp", true, true}}};

// GoogleTest finds this function by the argument's type and uses it to describe the parameter;
// without it the output would be a dump of the struct's bytes.
void PrintTo(const PenCase& pen, std::ostream* out) {
    *out << "holder " << pen.holder;
}

class PenPicture : public testing::TestWithParam<PenCase> {};

TEST_P(PenPicture, IsStoredAsPlainBitmapUnderItsName) {
    const PenCase& pen = GetParam();
    EXPECT_EQ(assets::penPicturePath(pen.holder), QString(":/assets/") + pen.file);
    EXPECT_TRUE(isPlain24BitBmp(resourceBytes(assets::penPicturePath(pen.holder)), kPenSize));
}

TEST_P(PenPicture, TipTouchesBothEdgesOfItsCornerAndTheOtherCornersAreBackground) {
    const PenCase& pen = GetParam();
    const QImage image = assets::penPicture(pen.holder);
    ASSERT_EQ(image.size(), kPenSize);
    // The tip's corner pixel. For holder 3 it is (0, 387), so the loop below looks up column 0
    // from row 387 to 364 and along row 387 from column 0 to 23.
    const int edgeX = pen.tipRight ? kPenSize.width() - 1 : 0;
    const int edgeY = pen.tipBottom ? kPenSize.height() - 1 : 0;
    // Within this distance of the corner the blade must reach the side and the bottom/top.
    constexpr int kReach = 24;
    // One figure pixel within reach is enough on each edge, so the blade may meet the edges a
    // little away from the exact corner.
    bool onSide = false;
    bool onEnd = false;
    for (int d = 0; d < kReach; ++d) {
        onSide |= rgbAt(image, edgeX, pen.tipBottom ? edgeY - d : edgeY + d) != kBackground;
        onEnd |= rgbAt(image, pen.tipRight ? edgeX - d : edgeX + d, edgeY) != kBackground;
    }
    EXPECT_TRUE(onSide) << "the tip does not reach the side edge";
    EXPECT_TRUE(onEnd) << "the tip does not reach the top or bottom edge";
    for (QPoint corner :
         {QPoint(0, 0), QPoint(kPenSize.width() - 1, 0), QPoint(0, kPenSize.height() - 1),
          QPoint(kPenSize.width() - 1, kPenSize.height() - 1)}) {
        // The tip's own corner is left out, because the checks above do not settle whether that
        // very pixel is blade or background.
        if (corner != QPoint(edgeX, edgeY)) {
            EXPECT_EQ(rgbAt(image, corner.x(), corner.y()), kBackground)
                << "corner " << corner.x() << "," << corner.y();
        }
    }
}

TEST_P(PenPicture, MostlyBackgroundWithTheBulkAtTheHandCorner) {
    const PenCase& pen = GetParam();
    const QImage image = assets::penPicture(pen.holder);
    ASSERT_EQ(image.size(), kPenSize);
    // Pixel count and coordinate sums of everything that is not background; dividing the sums by
    // the count gives the middle of the drawing.
    long long figure = 0;
    double sumX = 0;
    double sumY = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (rgbAt(image, x, y) != kBackground) {
                ++figure;
                sumX += x;
                sumY += y;
            }
        }
    }
    // The picture has 119504 pixels, so the limits below allow a figure of 11951 to 35851 pixels.
    const double share = static_cast<double>(figure) / (kPenSize.width() * kPenSize.height());
    EXPECT_GT(share, 0.10);
    EXPECT_LT(share, 0.30);
    // Must be fatal and stand before the divisions: the share checks above only record a failure
    // and let the test run on.
    ASSERT_GT(figure, 0);
    // The hand and the handle outweigh the thin shaft, so the middle of the drawing lies on
    // the side away from the tip, both across and up and down.
    const bool massRight = sumX / figure > kPenSize.width() / 2.0;
    const bool massBelow = sumY / figure > kPenSize.height() / 2.0;
    // For holder 3, with its tip at the lower left, the mean x must be above 154 and the mean y at
    // most 194, which puts the bulk at the upper right.
    EXPECT_NE(massRight, pen.tipRight);
    EXPECT_NE(massBelow, pen.tipBottom);
}

INSTANTIATE_TEST_SUITE_P(AllHolders, PenPicture, testing::ValuesIn(kPens),
                         [](const testing::TestParamInfo<PenCase>& info) {
                             // Test name suffixes must be unique and made of letters, digits or
                             // underscores; this one gives Holder3 to Holder10.
                             return "Holder" + std::to_string(info.param.holder);
                         });

TEST(PenHolders, HoldersOutsideThreeToTenHaveNoPicture) {
    // 2 and 11 sit just outside the two ends of the valid range, where an off-by-one in the limits
    // would show.
    for (int holder : {-1, 0, 2, 11, 100}) {
        EXPECT_TRUE(assets::penPicturePath(holder).isEmpty()) << holder;
        EXPECT_TRUE(assets::penPicture(holder).isNull()) << holder;
    }
}

// Each glowing picture is its dark one with the lamp lit: only pure red pixels are added, in
// one small patch near the hand.
TEST(PenGlow, LitLampOnlyAddsACompactPatchOfPureRed) {
    for (int dark : {3, 5, 7, 9}) {
        SCOPED_TRACE(testing::Message() << "holders " << dark << " and " << dark + 1);
        const QImage off = assets::penPicture(dark);
        const QImage on = assets::penPicture(dark + 1);
        ASSERT_EQ(off.size(), kPenSize);
        ASSERT_EQ(on.size(), kPenSize);
        int changed = 0;
        int notRed = 0;
        int redWhenOff = 0;
        // Starts as an empty rectangle, and uniting that with a pixel's rectangle gives just the
        // pixel. The box then grows to enclose every changed pixel.
        QRect box;
        for (int y = 0; y < off.height(); ++y) {
            for (int x = 0; x < off.width(); ++x) {
                // Comparisons add 0 or 1. With no pure red in the dark picture, the red pixels of
                // the glowing one are exactly the added ones.
                redWhenOff += rgbAt(off, x, y) == kRed;
                if (rgbAt(off, x, y) != rgbAt(on, x, y)) {
                    ++changed;
                    notRed += rgbAt(on, x, y) != kRed;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(redWhenOff, 0);
        EXPECT_EQ(notRed, 0);
        // At least 900 changed pixels have to fit in a box of at most 70 by 70, or 4900 pixels, so
        // scattered specks across the picture would fail.
        EXPECT_GE(changed, 900);
        EXPECT_LE(changed, 1200);
        EXPECT_LE(box.width(), 70);
        EXPECT_LE(box.height(), 70);
        // Nearer the hand's corner than the tip's.
        const PenCase& pen = kPens[dark - 3];
        // For holder 3 the tip is (0, 388) and the hand, diagonally opposite, is (308, 0). The
        // patch's centre is compared by its distance across plus its distance down to each.
        const QPoint tip(pen.tipRight ? kPenSize.width() : 0,
                         pen.tipBottom ? kPenSize.height() : 0);
        const QPoint hand(kPenSize.width() - tip.x(), kPenSize.height() - tip.y());
        EXPECT_LT((box.center() - hand).manhattanLength(), (box.center() - tip).manhattanLength());
    }
}

// Half reverses both axes, TopToBottom only the vertical one and LeftToRight only the horizontal
// one.
enum class Turn { Half, TopToBottom, LeftToRight };

struct DerivedCase {
    int holder;
    int source;
    Turn turn;
};

// The six other corners are the lower-left pictures turned or mirrored, pixel for pixel.
TEST(PenTurns, DerivedPicturesAreExactTurnsOfTheLowerLeftOnes) {
    const std::array<DerivedCase, 6> cases = {{{5, 3, Turn::Half},
                                               {6, 4, Turn::Half},
                                               {7, 3, Turn::TopToBottom},
                                               {8, 4, Turn::TopToBottom},
                                               {9, 3, Turn::LeftToRight},
                                               {10, 4, Turn::LeftToRight}}};
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "holder " << c.holder << " from " << c.source);
        const QImage image = assets::penPicture(c.holder);
        const QImage source = assets::penPicture(c.source);
        ASSERT_EQ(image.size(), kPenSize);
        ASSERT_EQ(source.size(), kPenSize);
        const int w = kPenSize.width();
        const int h = kPenSize.height();
        int mismatches = 0;
        std::optional<QPoint> first;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Finds where the pixel comes from in the source. Pixel (0, 0) is taken from (307,
                // 387) for Half, from (0, 387) for TopToBottom and from (307, 0) for LeftToRight.
                const int sx = c.turn == Turn::TopToBottom ? x : w - 1 - x;
                const int sy = c.turn == Turn::LeftToRight ? y : h - 1 - y;
                if (rgbAt(image, x, y) != rgbAt(source, sx, sy)) {
                    // Differences are counted and the first one kept, since a check per pixel
                    // could print more than a hundred thousand failures for one wrong picture.
                    ++mismatches;
                    if (!first) {
                        first = QPoint(x, y);
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "first at " << (first ? first->x() : -1) << ","
                                 << (first ? first->y() : -1);
    }
}

// ---- the fault markers ----------------------------------------------------------------------

enum class Mark { Cross, Bar };

// Holds both the resource path, for checking the stored bytes, and the loader, for checking what
// the picture shows.
struct MarkerCase {
    const char* name;
    const char* path;
    std::function<QImage()> load;
    QSize size;
    bool shadowRight;
    Mark mark;
};

const std::array<MarkerCase, 2> kMarkers = {
    {{"break", assets::kBreakMarkerPath, assets::breakMarker, QSize(33, 31), true, Mark::Cross},
     {"short", assets::kShortMarkerPath, assets::shortMarker, QSize(31, 33), false, Mark::Bar}}};

// Averages the positions of the pixels added to it. With nothing added the division gives no
// usable number, so a test must first make sure that n is above 0.
struct Centre {
    double x = 0;
    double y = 0;
    int n = 0;
    void add(int px, int py) {
        x += px;
        y += py;
        ++n;
    }
    double cx() const { return x / n; }
    double cy() const { return y / n; }
};

TEST(Markers, PlainBitmapsInTheFiveMarkerColours) {
    for (const MarkerCase& m : kMarkers) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(isPlain24BitBmp(resourceBytes(m.path), m.size));
        const QImage image = m.load();
        ASSERT_EQ(image.size(), m.size);
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                seen.insert(rgbAt(image, x, y));
            }
        }
        // Comparing whole sets works both ways: a stray sixth colour fails, and so does a missing
        // one.
        EXPECT_EQ(seen, (std::set<QRgb>{kBackground, kRed, kDarkRed, kGrey, kWhite}));
    }
}

TEST(Markers, DiscHasAClosedRimAndItsShadowFallsDownToOneSide) {
    for (const MarkerCase& m : kMarkers) {
        SCOPED_TRACE(m.name);
        const QImage image = m.load();
        ASSERT_EQ(image.size(), m.size);
        // Positions outside the image count as not on the disc. That keeps rgbAt within bounds and
        // makes a disc pixel on the image's border an edge pixel.
        auto onDisc = [&](int x, int y) {
            if (!image.rect().contains(x, y)) {
                return false;
            }
            const QRgb c = rgbAt(image, x, y);
            return c == kRed || c == kDarkRed || c == kWhite;
        };
        Centre disc;
        Centre shadow;
        int openRim = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (onDisc(x, y)) {
                    disc.add(x, y);
                    // Only the four direct neighbours decide; a gap touching the pixel diagonally
                    // does not make it an edge. A red or white pixel with an open side means the
                    // dark rim has a break there.
                    const bool edge = !onDisc(x - 1, y) || !onDisc(x + 1, y) || !onDisc(x, y - 1) ||
                                      !onDisc(x, y + 1);
                    openRim += edge && rgbAt(image, x, y) != kDarkRed;
                } else if (rgbAt(image, x, y) == kGrey) {
                    shadow.add(x, y);
                }
            }
        }
        // Fatal, because the means compared below need pixels in both groups.
        ASSERT_GT(disc.n, 500);
        ASSERT_GT(shadow.n, 20);
        EXPECT_EQ(openRim, 0) << "disc pixels at the edge that are not dark red";
        // Rows are numbered downwards, so a larger mean y is lower in the picture. The margin of
        // one pixel keeps a shadow that is almost centred from passing.
        EXPECT_GT(shadow.cy(), disc.cy() + 1.0);
        if (m.shadowRight) {
            EXPECT_GT(shadow.cx(), disc.cx() + 1.0);
        } else {
            EXPECT_LT(shadow.cx(), disc.cx() - 1.0);
        }
    }
}

TEST(Markers, WhiteMarkIsACrossOrABarThroughTheDiscCentre) {
    for (const MarkerCase& m : kMarkers) {
        SCOPED_TRACE(m.name);
        const QImage image = m.load();
        ASSERT_EQ(image.size(), m.size);
        QRect white;
        Centre disc;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = rgbAt(image, x, y);
                if (c == kWhite) {
                    white |= QRect(x, y, 1, 1);
                }
                if (c == kRed || c == kDarkRed || c == kWhite) {
                    // White counts as disc here, so a picture with any white pixel also has a disc
                    // count above 0, and the check on the white box covers both divisions.
                    disc.add(x, y);
                }
            }
        }
        ASSERT_FALSE(white.isEmpty());
        // Worked out in halves, because QRect::center() gives whole pixels: a box starting at 5
        // with width 12 has its middle at 10.5.
        const double mx = white.left() + (white.width() - 1) / 2.0;
        const double my = white.top() + (white.height() - 1) / 2.0;
        EXPECT_NEAR(mx, disc.cx(), 1.0);
        EXPECT_NEAR(my, disc.cy(), 1.0);
        auto isWhite = [&](int x, int y) { return rgbAt(image, x, y) == kWhite; };
        if (m.mark == Mark::Bar) {
            EXPECT_LE(white.height(), 7);
            EXPECT_GE(white.width(), 15);
            // Every pixel of the bounding box must be white, so the bar is a solid upright
            // rectangle without holes or rounded ends.
            for (int y = white.top(); y <= white.bottom(); ++y) {
                for (int x = white.left(); x <= white.right(); ++x) {
                    EXPECT_TRUE(isWhite(x, y)) << "hole in the bar at " << x << "," << y;
                }
            }
        } else {
            EXPECT_GE(white.width(), 12);
            EXPECT_GE(white.height(), 12);
            // Both strokes reach all four ends; the middles of the box's sides stay red.
            for (QPoint p : {white.topLeft(), white.topRight(), white.bottomLeft(),
                             white.bottomRight(), white.center()}) {
                EXPECT_TRUE(isWhite(p.x(), p.y())) << p.x() << "," << p.y();
            }
            for (QPoint p : {QPoint(white.center().x(), white.top()),
                             QPoint(white.center().x(), white.bottom()),
                             QPoint(white.left(), white.center().y()),
                             QPoint(white.right(), white.center().y())}) {
                EXPECT_FALSE(isWhite(p.x(), p.y())) << p.x() << "," << p.y();
            }
        }
    }
}

// ---- the program icon -----------------------------------------------------------------------

const std::array<QRgb, 16> kVga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                   0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The stored icon: two 16-colour images with masks, and around the figure the colour is 0 where
// the mask is set, so that nothing shows through inverted.
TEST(Icon, StoredAsTwoSixteenColourImagesWithMasks) {
    const QByteArray b = resourceBytes(assets::kIconPath);
    // The icon directory is a 6-byte header followed by one 16-byte entry per image, 38 bytes for
    // two. The header and entry reads below rely on it.
    ASSERT_GE(b.size(), 6 + 2 * 16);
    // The header fields are a reserved 0, then 1 for an icon, then the number of images. The count
    // is fatal because the loop reads exactly two entries.
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);
    ASSERT_EQ(le16(b, 4), 2u);
    std::set<int> sizes;
    for (int entry = 0; entry < 2; ++entry) {
        const qsizetype e = 6 + entry * 16;
        const int size = static_cast<std::uint8_t>(b[e]);
        SCOPED_TRACE(testing::Message() << "image of " << size);
        sizes.insert(size);
        EXPECT_EQ(static_cast<std::uint8_t>(b[e + 1]), size);
        EXPECT_EQ(static_cast<std::uint8_t>(b[e + 2]), 16);
        EXPECT_EQ(le16(b, e + 6), 4u);
        const std::uint32_t length = le32(b, e + 8);
        const std::uint32_t at = le32(b, e + 12);
        // Rows are padded to 32 bits. The image of 16 has 8 bytes of colour and 4 of mask per row;
        // the image of 32 has 16 and 4, half of the mask bytes not being needed at 16.
        const int xorStride = ((size * 4 + 31) / 32) * 4;
        const int andStride = ((size + 31) / 32) * 4;
        // A 40-byte header, a palette of 16 four-byte entries, then colour rows and mask rows: 296
        // bytes for the image of 16 and 744 for the image of 32.
        ASSERT_EQ(length, 40u + 64u + static_cast<std::uint32_t>((xorStride + andStride) * size));
        // Fatal, since the header, palette and pixel reads below go up to at + length.
        ASSERT_LE(at + length, static_cast<std::uint32_t>(b.size()));
        EXPECT_EQ(le32(b, at), 40u);
        EXPECT_EQ(le32(b, at + 4), static_cast<std::uint32_t>(size));
        // An icon's bitmap header counts the colour rows and the mask rows together, so the image
        // of 32 states a height of 64.
        EXPECT_EQ(le32(b, at + 8), static_cast<std::uint32_t>(2 * size));
        EXPECT_EQ(le16(b, at + 14), 4u);
        EXPECT_EQ(le32(b, at + 16), 0u);
        for (int i = 0; i < 16; ++i) {
            // Palette entries are stored as blue, green, red and a spare byte, and are put
            // together here as 0xRRGGBB to match the table.
            const QRgb c = static_cast<std::uint8_t>(b[at + 40 + i * 4 + 2]) << 16 |
                           static_cast<std::uint8_t>(b[at + 40 + i * 4 + 1]) << 8 |
                           static_cast<std::uint8_t>(b[at + 40 + i * 4]);
            EXPECT_EQ(c, kVga[i]) << "palette entry " << i;
        }
        const qsizetype pixels = at + 40 + 64;
        const qsizetype mask = pixels + xorStride * size;
        int masked = 0;
        int maskedWithColour = 0;
        for (int row = 0; row < size; ++row) {
            for (int x = 0; x < size; ++x) {
                // The leftmost pixel is the highest bit: x = 9 is in byte 1, shifted right by 6.
                // The final & 1 drops the copies of the sign bit that a negative char would bring
                // in.
                const int bit = (b[mask + row * andStride + x / 8] >> (7 - x % 8)) & 1;
                const int byte = static_cast<std::uint8_t>(b[pixels + row * xorStride + x / 2]);
                // Two pixels share a byte, the left one in the upper half: 0x7f holds index 7 for
                // an even x and 15 for the odd x after it.
                const int index = x % 2 == 0 ? byte >> 4 : byte & 0xf;
                masked += bit;
                maskedWithColour += bit && index != 0;
            }
        }
        EXPECT_GT(masked, size * size / 3);
        EXPECT_EQ(maskedWithColour, 0);
    }
    // Also proves that the two entries differ, as two images of one size would leave a single
    // value in the set.
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

TEST(Icon, BlackAndWhiteFigurePointingRightOnTransparency) {
    for (int size : {32, 16}) {
        SCOPED_TRACE(testing::Message() << "image of " << size);
        const QImage image = assets::iconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        ASSERT_TRUE(image.hasAlphaChannel());
        int black = 0;
        int white = 0;
        int grey = 0;
        int other = 0;
        QPoint rightmost(-1, -1);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb c = image.pixel(x, y);
                // A fully transparent pixel shows nothing whatever its colour bits say, so it must
                // not count as black or as part of the figure.
                if (qAlpha(c) == 0) {
                    continue;
                }
                const QRgb rgb = c & 0xffffff;
                black += rgb == kBlack;
                white += rgb == kWhite;
                grey += rgb == kGrey;
                // Catches half-transparent pixels as well as foreign colours. A half-transparent
                // black pixel is counted in black too, but still fails the check that other is 0.
                other += qAlpha(c) != 255 || (rgb != kBlack && rgb != kWhite && rgb != kGrey);
                // Only a pixel further right replaces the record, and rows run from the top, so
                // this ends as the topmost pixel of the figure's rightmost column.
                if (x > rightmost.x()) {
                    rightmost = QPoint(x, y);
                }
            }
        }
        for (QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        }
        EXPECT_EQ(other, 0);
        // For the image of 32 this asks for more than 128 black and more than 20 white pixels; for
        // the image of 16, more than 32 and more than 5.
        EXPECT_GT(black, size * size / 8);
        EXPECT_GT(white, size * size / 50);
        EXPECT_LE(grey, size == 16 ? 2 : 0);
        // The outstretched arm: the figure reaches far right at shoulder height.
        EXPECT_GE(rightmost.x(), size * 3 / 4);
        // The arm must reach column 24 or beyond above row 16 in the large image, and column 12 or
        // beyond above row 8 in the small one.
        EXPECT_LT(rightmost.y(), size / 2);
    }
}

TEST(Icon, OtherSizesAreNotInTheFile) {
    // The loader must answer with a null image rather than a scaled one; 24 lies between the two
    // stored sizes and 48 above both.
    for (int size : {0, 24, 48}) {
        EXPECT_TRUE(assets::iconImage(size).isNull()) << size;
    }
}

// The launcher's PNGs, installed beside the program, are the icon's own two images.
TEST(Icon, LauncherPngsAreTheIconImages) {
    for (int size : {16, 32}) {
        const QImage png(QString(VARNELO_SOURCE_DIR "/assets/varnelo-%1.png").arg(size));
        ASSERT_FALSE(png.isNull()) << size;
        // Both sides are brought to one format first, because QImage treats images of different
        // formats as unequal even when they show the same pixels.
        EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32),
                  assets::iconImage(size).convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

TEST(Icon, ProgramIconOffersBothSizes) {
    const QIcon icon = assets::programIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

// ---- the closing cartoon --------------------------------------------------------------------

struct GifBlocks {
    int images = 0;
    int transparentControls = 0;
    bool ended = false;
};

// Walks the blocks of a GIF after its screen descriptor and global colours.
GifBlocks walkGif(const QByteArray& b) {
    GifBlocks found;
    // The top bit of the flags says that a global colour table follows, and the low three bits n
    // give its 2 << n entries of three bytes. Flags of 0xf3 mean 16 colours in 48 bytes, so the
    // first block starts at 13 + 48 = 61.
    const int flags = static_cast<std::uint8_t>(b[10]);
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
    // Data comes in runs of a length byte and that many bytes, closed by a length of 0, which the
    // last increment steps over. A length pointing past the end of the file ends this loop and the
    // outer one, leaving ended false.
    auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0) {
            at += 1 + static_cast<std::uint8_t>(b[at]);
        }
        ++at;
    };
    while (at < b.size()) {
        const int kind = static_cast<std::uint8_t>(b[at]);
        // The trailer byte is the only way to set ended, so a file cut short or holding an unknown
        // block is told apart from a complete one.
        if (kind == 0x3b) {
            found.ended = true;
            break;
        }
        // An extension: introducer, label, then sub-blocks. Label 0xf9 is the graphic control,
        // whose flags come after the length byte, at at + 3, with the transparency flag in the
        // lowest bit.
        if (kind == 0x21 && at + 3 < b.size()) {
            if (static_cast<std::uint8_t>(b[at + 1]) == 0xf9 && (b[at + 3] & 1)) {
                ++found.transparentControls;
            }
            // Steps over the introducer and the label, to the first length byte, where
            // skipSubBlocks must start.
            at += 2;
            skipSubBlocks();
        } else if (kind == 0x2c && at + 10 < b.size()) {
            ++found.images;
            const int local = static_cast<std::uint8_t>(b[at + 9]);
            // Passes the 10-byte image descriptor, a local colour table if there is one, and the
            // single byte giving the code size ahead of the compressed data.
            at += 10 + ((local & 0x80) ? 3 * (2 << (local & 7)) : 0) + 1;
            skipSubBlocks();
        } else {
            break;
        }
    }
    return found;
}

TEST(ClosingCartoon, StoredAsOneStillGif89aWithOneTransparentColour) {
    const QByteArray b = resourceBytes(assets::kClosingCartoonPath);
    // Fatal because walkGif reads the flags at byte 10 without a check of its own; 13 bytes are
    // the signature and the screen descriptor.
    ASSERT_GE(b.size(), 13);
    EXPECT_TRUE(b.startsWith("GIF89a"));
    EXPECT_EQ(le16(b, 6), 75u);
    EXPECT_EQ(le16(b, 8), 100u);
    const GifBlocks blocks = walkGif(b);
    EXPECT_TRUE(blocks.ended);
    // One image block means a still picture, and one control with the transparency flag set goes
    // with it.
    EXPECT_EQ(blocks.images, 1);
    EXPECT_EQ(blocks.transparentControls, 1);
}

TEST(ClosingCartoon, OpaqueFigureOnATransparentSurround) {
    const QImage image = assets::closingCartoon();
    ASSERT_EQ(image.size(), QSize(75, 100));
    ASSERT_TRUE(image.hasAlphaChannel());
    int clear = 0;
    int opaque = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // A pixel with partial alpha is added to neither count, so a single one makes the sum
            // fall short of 7500.
            clear += alpha == 0;
            opaque += alpha == 255;
            if (alpha == 255) {
                colours.insert(image.pixel(x, y) & 0xffffff);
            }
        }
    }
    EXPECT_EQ(clear + opaque, 75 * 100) << "only fully clear or fully opaque pixels";
    // Figure and surround must each cover more than 1875 pixels, which rules out both a filled
    // rectangle and an almost empty picture.
    EXPECT_GT(opaque, 75 * 100 / 4);
    EXPECT_GT(clear, 75 * 100 / 4);
    EXPECT_GE(colours.size(), 5u) << "a colourful figure";
    for (QPoint corner : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 99), QPoint(74, 99)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(qAlpha(image.pixel(37, 40)), 255) << "the middle of the figure";
}

}  // namespace
