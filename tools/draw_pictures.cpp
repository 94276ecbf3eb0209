// Draws every built-in picture of the program and writes the files into a folder (argv[1],
// default "assets"): the eight test-pen pictures, the two fault markers, the program icon and
// the closing cartoon. The file formats are written byte by byte here so that they are exactly
// what the program expects; each written file is read back through Qt and compared.
//
// Build it with the varnelo_draw target, or by hand:
//   g++ -std=c++20 -O2 -fPIC tools/draw_pictures.cpp -o /tmp/draw
//       $(pkg-config --cflags --libs Qt6Gui)
// and run it from the top folder: /tmp/draw assets

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

const QColor kBackground(128, 255, 255);  // the window background behind every bitmap
const QRgb kPureRed = qRgb(255, 0, 0);

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "draw_pictures: %s\n", qPrintable(what));
    std::exit(1);
}

// ---- little-endian byte writing -------------------------------------------------------------

void put8(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xff));
}
void put16(QByteArray& out, int v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(QByteArray& out, std::uint32_t v) {
    put16(out, static_cast<int>(v & 0xffff));
    put16(out, static_cast<int>(v >> 16));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fail("cannot write " + path);
    }
}

// ---- 24-bit BMP -----------------------------------------------------------------------------

// BITMAPFILEHEADER + BITMAPINFOHEADER, BI_RGB, bottom-up rows of B, G, R padded to 4 bytes.
QByteArray bmp24(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * h);
    QByteArray out;
    out.append("BM");
    put32(out, 14 + 40 + pixelBytes);  // file size
    put32(out, 0);                     // reserved
    put32(out, 14 + 40);               // offset of the pixels
    put32(out, 40);                    // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));  // positive: bottom-up
    put16(out, 1);                              // planes
    put16(out, 24);                             // bits per pixel
    put32(out, 0);                              // BI_RGB
    put32(out, pixelBytes);
    put32(out, 3780);  // 96 dots per inch
    put32(out, 3780);
    put32(out, 0);  // colours used
    put32(out, 0);  // colours important
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            put8(out, qBlue(c));
            put8(out, qGreen(c));
            put8(out, qRed(c));
        }
        for (int pad = w * 3; pad < stride; ++pad) {
            put8(out, 0);
        }
    }
    return out;
}

void saveBmp(const QString& folder, const char* name, const QImage& image) {
    const QString path = folder + "/" + name;
    writeFile(path, bmp24(image));
    const QImage back(path);
    if (back.size() != image.size()) {
        fail(QString("%1 reads back wrong").arg(name));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((back.pixel(x, y) & 0xffffff) != (image.pixel(x, y) & 0xffffff)) {
                fail(QString("%1 reads back different at %2,%3").arg(name).arg(x).arg(y));
            }
        }
    }
}

// ---- the test pen ---------------------------------------------------------------------------

constexpr int kPenW = 308;
constexpr int kPenH = 388;

// The pen lies along a line from the tip in the lower left corner up to the right. In the
// pen's own frame x runs along the pen from the tip (x = 0) to the end cap, and y crosses it:
// positive y is the lower right side, where the palm is, negative y the upper left side.
const QPointF kTip(5.0, 382.0);
constexpr double kPenAngle = 49.0;  // degrees above the horizontal

QTransform penFrame() {
    QTransform t;
    t.translate(kTip.x(), kTip.y());
    t.rotate(-kPenAngle);
    return t;
}

// Where the neon window sits in the pen's frame, and its half length and half width.
constexpr double kWindowX = 300.0;
constexpr double kWindowHalfLength = 13.0;
constexpr double kWindowHalfWidth = 8.0;

const QColor kOutline(45, 30, 25);
const QColor kSkin(246, 196, 150);
const QColor kSkinShade(214, 150, 105);
const QColor kSteel(160, 170, 182);
const QColor kSteelLight(228, 234, 240);
const QColor kSteelDark(95, 104, 116);
const QColor kHandle(255, 224, 70);
const QColor kSleeve(40, 90, 190);

// Fills a path with a thick dark outline around it.
void outlined(QPainter& p, const QPainterPath& path, const QBrush& fill, double outline = 6.0) {
    p.strokePath(path, QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
}

QPainterPath polygonPath(const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

void drawShaftAndTip(QPainter& p) {
    // The flat blade: it flares out a little from the round shaft and ends in a straight edge.
    const QPainterPath blade = polygonPath(
        QPolygonF{{0.0, -7.5}, {0.0, 7.5}, {16.0, 9.0}, {44.0, 5.5}, {44.0, -5.5}, {16.0, -9.0}});
    QPainterPath shaft;
    shaft.addRect(QRectF(40.0, -5.5, 200.0, 11.0));
    outlined(p, shaft.united(blade), kSteel, 5.0);
    p.setPen(QPen(kSteelLight, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.0, -3.0), QPointF(236.0, -2.5));
    p.setPen(QPen(kSteelDark, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.0, 3.5), QPointF(236.0, 3.5));
    p.drawLine(QPointF(16.0, -8.0), QPointF(16.0, 8.0));
}

QPainterPath handleBody() {
    QPainterPath body;
    body.moveTo(226.0, -13.0);
    body.cubicTo(240.0, -22.0, 255.0, -21.0, 270.0, -21.0);
    body.lineTo(424.0, -21.0);
    body.lineTo(424.0, 21.0);
    body.lineTo(270.0, 21.0);
    body.cubicTo(255.0, 21.0, 240.0, 22.0, 226.0, 13.0);
    body.cubicTo(218.0, 8.0, 218.0, -8.0, 226.0, -13.0);
    body.closeSubpath();
    return body;
}

void drawHandle(QPainter& p) {
    const QPainterPath body = handleBody();
    // The metal cap at the end, which the finger touches.
    QPainterPath cap;
    cap.addRoundedRect(QRectF(418.0, -16.0, 20.0, 32.0), 5.0, 5.0);
    outlined(p, cap, kSteel, 5.0);
    p.setPen(QPen(kSteelLight, 3.0));
    p.drawLine(QPointF(424.0, -10.0), QPointF(435.0, -10.0));

    p.strokePath(body, QPen(kOutline, 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(body, kHandle);
    // Seen through the clear plastic: the rod running on inside, a resistor and a spring.
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 80, 60, 120));
    p.drawRect(QRectF(222.0, -3.0, 70.0, 6.0));
    p.drawRoundedRect(QRectF(322.0, -6.0, 34.0, 12.0), 4.0, 4.0);
    p.setPen(QPen(QColor(90, 80, 60, 120), 2.5));
    for (double x = 360.0; x < 416.0; x += 7.0) {
        p.drawLine(QPointF(x, -8.0), QPointF(x + 4.0, 8.0));
    }
    // The tint of the plastic over everything inside, and a shine along the upper side.
    p.fillPath(body, QColor(245, 170, 0, 70));
    p.setPen(QPen(QColor(255, 255, 235, 190), 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(240.0, -13.0), QPointF(416.0, -13.0));
    p.restore();
    p.strokePath(body, QPen(kOutline, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The neon window: a little glass with the unlit lamp behind it.
    QPainterPath window;
    window.addRoundedRect(QRectF(kWindowX - kWindowHalfLength, -kWindowHalfWidth,
                                 2 * kWindowHalfLength, 2 * kWindowHalfWidth),
                          6.0, 6.0);
    outlined(p, window, QColor(226, 222, 200), 4.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 160, 150));
    p.drawRoundedRect(QRectF(kWindowX - 8.0, -3.5, 16.0, 7.0), 3.5, 3.5);
    p.setPen(QPen(QColor(110, 100, 95), 1.5));
    p.drawLine(QPointF(kWindowX - 6.0, 0.0), QPointF(kWindowX - 1.5, 0.0));
    p.drawLine(QPointF(kWindowX + 1.5, 0.0), QPointF(kWindowX + 6.0, 0.0));
}

// A finger in the pen's frame: a rounded band from its root (on the palm side) across the
// handle to its tip, given by the two end points and its width.
QPainterPath finger(QPointF root, QPointF tip, double width) {
    QPainterPath path;
    path.moveTo(root);
    path.lineTo(tip);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path).simplified();
}

void drawFinger(QPainter& p, QPointF root, QPointF tip, double width) {
    outlined(p, finger(root, tip, width), kSkin, 5.0);
    // A crease at the middle joint.
    const QPointF dir = (tip - root) / QLineF(root, tip).length();
    const QPointF across(-dir.y(), dir.x());
    const QPointF joint = root + (tip - root) * 0.62;
    p.setPen(QPen(kSkinShade, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(joint - across * width * 0.3, joint + across * width * 0.3);
}

// The hand, drawn in picture coordinates for the arm and in the pen's frame for the fingers.
void drawHand(QPainter& p) {
    const QTransform frame = penFrame();
    // The forearm and the sleeve come in from the right edge.
    p.setTransform(QTransform());
    auto band = [](QPointF from, QPointF to, double width) {
        QPainterPath line;
        line.moveTo(from);
        line.lineTo(to);
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::FlatCap);
        return stroker.createStroke(line);
    };
    outlined(p, band(QPointF(262.0, 116.0), QPointF(340.0, 150.0), 46.0), kSkin);
    outlined(p, band(QPointF(294.0, 130.0), QPointF(340.0, 150.0), 56.0), kSleeve);
    p.setPen(QPen(QColor(20, 50, 120), 3.0));
    p.drawLine(QPointF(302.0, 112.0), QPointF(290.0, 152.0));

    // The back of the hand behind the fingers, on the palm side of the handle.
    p.setTransform(frame);
    QPainterPath back;
    back.moveTo(328.0, 14.0);
    back.cubicTo(330.0, 40.0, 350.0, 62.0, 380.0, 64.0);
    back.cubicTo(405.0, 66.0, 420.0, 50.0, 424.0, 30.0);
    back.lineTo(420.0, 8.0);
    back.lineTo(330.0, 8.0);
    back.closeSubpath();
    outlined(p, back, kSkin);

    // The thumb lies along the palm side of the handle towards the window.
    drawFinger(p, QPointF(392.0, 30.0), QPointF(338.0, 20.0), 17.0);
    // Three fingers curl over the handle; their tips show on the far side.
    drawFinger(p, QPointF(354.0, 30.0), QPointF(350.0, -26.0), 17.0);
    drawFinger(p, QPointF(372.0, 34.0), QPointF(369.0, -27.0), 17.0);
    drawFinger(p, QPointF(390.0, 34.0), QPointF(388.0, -25.0), 16.0);
    // The index finger stretches along the handle and presses on the metal cap.
    drawFinger(p, QPointF(404.0, 26.0), QPointF(432.0, -2.0), 16.0);
    p.setTransform(QTransform());
}

QImage restingPen() {
    QImage image(kPenW, kPenH, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(penFrame());
    drawShaftAndTip(p);
    drawHandle(p);
    drawHand(p);
    p.end();
    return image;
}

// The lit lamp: a patch over the window and three short strokes fanning out from it to the
// upper left, set pixel by pixel to pure red so that nothing else changes.
QImage glowingPen(const QImage& resting) {
    QImage image = resting.copy();
    const QPointF centre = penFrame().map(QPointF(kWindowX, 0.0));
    const double rx = 14.0;
    const double ry = 17.0;
    const double pi = std::acos(-1.0);
    const double away = (90.0 + kPenAngle) * pi / 180.0;  // across the pen, to the upper left
    std::vector<QLineF> strokes;
    for (double turn : {-38.0, 0.0, 38.0}) {
        const double a = away + turn * pi / 180.0;
        const QPointF dir(std::cos(a), -std::sin(a));
        strokes.emplace_back(centre + dir * 21.0, centre + dir * 42.0);
    }
    auto nearStroke = [&](QPointF q) {
        for (const QLineF& s : strokes) {
            const QPointF d = s.p2() - s.p1();
            const double t = std::clamp(
                QPointF::dotProduct(q - s.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
            const QPointF e = q - (s.p1() + d * t);
            if (std::hypot(e.x(), e.y()) <= 2.0) {
                return true;
            }
        }
        return false;
    };
    for (int y = 0; y < kPenH; ++y) {
        for (int x = 0; x < kPenW; ++x) {
            const QPointF q(x + 0.5, y + 0.5);
            const double ex = (q.x() - centre.x()) / rx;
            const double ey = (q.y() - centre.y()) / ry;
            if (ex * ex + ey * ey <= 1.0 || nearStroke(q)) {
                image.setPixel(x, y, kPureRed);
            }
        }
    }
    return image;
}

enum class Turn { Half, TopToBottom, LeftToRight };

QImage turned(const QImage& source, Turn turn) {
    const int w = source.width();
    const int h = source.height();
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = turn == Turn::TopToBottom ? x : w - 1 - x;
            const int sy = turn == Turn::LeftToRight ? y : h - 1 - y;
            out.setPixel(x, y, source.pixel(sx, sy));
        }
    }
    return out;
}

void drawPens(const QString& folder) {
    const QImage dark = restingPen();
    const QImage glow = glowingPen(dark);
    for (int y = 0; y < kPenH; ++y) {
        for (int x = 0; x < kPenW; ++x) {
            if (dark.pixel(x, y) == kPureRed) {
                fail("the resting pen has a pure red pixel");
            }
        }
    }
    saveBmp(folder, "pen_lower_left_dark.bmp", dark);
    saveBmp(folder, "pen_lower_left_glow.bmp", glow);
    saveBmp(folder, "pen_upper_right_dark.bmp", turned(dark, Turn::Half));
    saveBmp(folder, "pen_upper_right_glow.bmp", turned(glow, Turn::Half));
    saveBmp(folder, "pen_upper_left_dark.bmp", turned(dark, Turn::TopToBottom));
    saveBmp(folder, "pen_upper_left_glow.bmp", turned(glow, Turn::TopToBottom));
    saveBmp(folder, "pen_lower_right_dark.bmp", turned(dark, Turn::LeftToRight));
    saveBmp(folder, "pen_lower_right_glow.bmp", turned(glow, Turn::LeftToRight));
}

// ---- the fault markers ----------------------------------------------------------------------

// A red disc with a dark red rim and a grey shadow, in hard pixels. The disc is 29 pixels
// across; the shadow is the same disc moved by (dx, dy). The mark on the disc is given as a
// test on the offset from the disc's centre.
QImage marker(int w, int h, int discLeft, int dx, int dy,
              const std::function<bool(double, double)>& mark) {
    constexpr double r = 14.5;
    const double cx = discLeft + r;
    const double cy = r;
    auto inDisc = [&](int x, int y, double ox, double oy) {
        return std::hypot(x + 0.5 - cx - ox, y + 0.5 - cy - oy) <= r;
    };
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double ox = x + 0.5 - cx;
            const double oy = y + 0.5 - cy;
            if (inDisc(x, y, 0, 0)) {
                const bool edge = !inDisc(x - 1, y, 0, 0) || !inDisc(x + 1, y, 0, 0) ||
                                  !inDisc(x, y - 1, 0, 0) || !inDisc(x, y + 1, 0, 0);
                if (edge) {
                    image.setPixel(x, y, qRgb(128, 0, 0));
                } else if (mark(ox, oy)) {
                    image.setPixel(x, y, qRgb(255, 255, 255));
                } else {
                    image.setPixel(x, y, qRgb(255, 0, 0));
                }
            } else if (inDisc(x, y, dx, dy)) {
                image.setPixel(x, y, qRgb(128, 128, 128));
            }
        }
    }
    return image;
}

void drawMarkers(const QString& folder) {
    // A broken wire: a white cross over the disc.
    const QImage breakMark = marker(33, 31, 0, 4, 2, [](double ox, double oy) {
        return std::abs(ox) < 8.5 && std::abs(oy) < 8.5 &&
               (std::abs(ox - oy) < 2.3 || std::abs(ox + oy) < 2.3);
    });
    // A short circuit: a white bar straight across.
    const QImage shortMark = marker(31, 33, 2, -2, 4, [](double ox, double oy) {
        return std::abs(oy) < 2.6 && std::abs(ox) < 10.5;
    });
    saveBmp(folder, "break_marker.bmp", breakMark);
    saveBmp(folder, "short_marker.bmp", shortMark);
}

// ---- the program icon -----------------------------------------------------------------------

// The 16 colours of the VGA palette, in their usual order.
const std::array<QRgb, 16> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// A man in a black suit pointing to the right. '.' is transparent, '#' black, 'o' white and
// '+' grey.
const std::array<const char*, 32> kMan32 = {"................................",  //
                                            "..........######................",  //
                                            ".........########...............",  //
                                            "........##########..............",  //
                                            "........#oooooooo#..............",  //
                                            "........#oo#oo#oo#..............",  //
                                            "........#oooooooo#..............",  //
                                            "........#ooo##ooo#..............",  //
                                            ".........#oooooo#...............",  //
                                            "..........######................",  //
                                            "......####oooooo####............",  //
                                            ".....######oooo##########.#####.",  //
                                            "....########oo###########oooooo#",  //
                                            "....########oo##########ooo####.",  //
                                            "....###.####o#.#########ooo#....",  //
                                            "....###.####o#..........####....",  //
                                            "....###.####o#..................",  //
                                            "....###.#######.................",  //
                                            "....###.#######.................",  //
                                            "....###.#######.................",  //
                                            "....###.#######.................",  //
                                            "....ooo.#######.................",  //
                                            "....ooo.#######.................",  //
                                            "........###.###.................",  //
                                            "........###.###.................",  //
                                            "........###.###.................",  //
                                            "........###.###.................",  //
                                            "........###.###.................",  //
                                            "........###.###.................",  //
                                            ".......####.####................",  //
                                            "......#####.#####...............",  //
                                            "................................"};

const std::array<const char*, 16> kMan16 = {"....+##+........",  //
                                            "....####........",  //
                                            "....#oo#........",  //
                                            "....#oo#........",  //
                                            ".....##.........",  //
                                            "...##oo#######..",  //
                                            "..###oo####oooo.",  //
                                            "..###o#######...",  //
                                            "..#.####........",  //
                                            "..#.####........",  //
                                            "..o.####........",  //
                                            "....#..#........",  //
                                            "....#..#........",  //
                                            "....#..#........",  //
                                            "...##..##.......",  //
                                            "................"};

int paletteIndex(char c) {
    switch (c) {
        case '#':
            return 0;
        case 'o':
            return 15;
        case '+':
            return 8;
        default:
            return 0;
    }
}

// One icon image: BITMAPINFOHEADER with the height doubled, the 16 colours, 4-bit pixels and
// the 1-bit mask, both bottom-up with rows padded to 32 bits.
template <std::size_t N>
QByteArray iconBitmap(const std::array<const char*, N>& rows) {
    const int size = static_cast<int>(N);
    for (const char* row : rows) {
        if (std::strlen(row) != N) {
            fail("an icon row has the wrong length");
        }
    }
    const int xorStride = ((size * 4 + 31) / 32) * 4;
    const int andStride = ((size + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size * 2));
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>((xorStride + andStride) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (QRgb c : kVga) {
        put8(out, qBlue(c));
        put8(out, qGreen(c));
        put8(out, qRed(c));
        put8(out, 0);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < size; ++x) {
            const int index = paletteIndex(rows[y][x]);
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < size; ++x) {
            if (rows[y][x] == '.') {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

template <std::size_t N>
void checkIconImage(const QImage& image, const std::array<const char*, N>& rows) {
    if (image.width() != static_cast<int>(N) || image.height() != static_cast<int>(N)) {
        fail("the icon reads back with a wrong size");
    }
    for (int y = 0; y < static_cast<int>(N); ++y) {
        for (int x = 0; x < static_cast<int>(N); ++x) {
            const QRgb c = image.pixel(x, y);
            const bool clear = rows[y][x] == '.';
            if (clear ? qAlpha(c) != 0
                      : (qAlpha(c) != 255 ||
                         (c & 0xffffff) != (kVga[paletteIndex(rows[y][x])] & 0xffffff))) {
                fail(QString("the icon reads back different at %1,%2").arg(x).arg(y));
            }
        }
    }
}

void drawIcon(const QString& folder) {
    const QByteArray big = iconBitmap(kMan32);
    const QByteArray small = iconBitmap(kMan16);
    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, 2);  // two images
    std::uint32_t offset = 6 + 2 * 16;
    for (const auto& [size, bytes] : {std::pair{32, &big}, std::pair{16, &small}}) {
        put8(out, size);
        put8(out, size);
        put8(out, 16);  // colours
        put8(out, 0);
        put16(out, 1);  // planes
        put16(out, 4);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(bytes->size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bytes->size());
    }
    out.append(big);
    out.append(small);
    const QString path = folder + "/varnelo.ico";
    writeFile(path, out);

    QImageReader reader(path);
    if (reader.imageCount() != 2) {
        fail("the icon does not read back with two images");
    }
    reader.jumpToImage(0);
    const QImage big32 = reader.read();
    checkIconImage(big32, kMan32);
    reader.jumpToImage(1);
    const QImage small16 = reader.read();
    checkIconImage(small16, kMan16);
    // The same two images as PNG, for the desktop's launcher.
    for (const auto& [image, name] : {std::pair{big32, "varnelo-32.png"},
                                      std::pair{small16, "varnelo-16.png"}}) {
        if (!image.save(folder + "/" + name, "PNG")) {
            fail(QString("cannot write ") + name);
        }
    }
}

// ---- the closing cartoon --------------------------------------------------------------------

// The cartoon's colours; index 0 is the transparent one.
const std::array<QRgb, 16> kCartoonColours = {qRgb(255, 0, 255),    // transparent
                                              qRgb(40, 36, 60),     // outline
                                              qRgb(255, 226, 50),   // glass
                                              qRgb(255, 248, 170),  // glass shine
                                              qRgb(255, 150, 20),   // rays
                                              qRgb(170, 176, 190),  // screw base
                                              qRgb(110, 116, 130),  // screw threads
                                              qRgb(255, 255, 255),  // eyes and gloves
                                              qRgb(255, 140, 160),  // cheeks
                                              qRgb(200, 40, 70),    // mouth
                                              qRgb(255, 110, 120),  // tongue
                                              qRgb(60, 170, 255),   // waving lines
                                              qRgb(230, 60, 40),    // shoes
                                              qRgb(120, 200, 60),   // the bow
                                              qRgb(70, 140, 30),    // the bow's knot
                                              qRgb(0, 0, 0)};       // spare

enum Ink : int {
    kClear,
    kLine,
    kGlass,
    kShine,
    kRays,
    kBase,
    kThread,
    kWhite,
    kCheek,
    kMouth,
    kTongue,
    kWave,
    kShoe,
    kBow,
    kKnot
};

QColor ink(Ink i) {
    return QColor(kCartoonColours[i]);
}

// A smiling light bulb with a bow tie, waving goodbye with its right hand.
QImage cartoon() {
    QImage image(75, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto pen = [&](Ink i, double w) { p.setPen(QPen(ink(i), w, Qt::SolidLine, Qt::RoundCap)); };

    // Rays of light over the bulb.
    pen(kRays, 2.0);
    p.drawLine(QPointF(8, 14), QPointF(3, 10));
    p.drawLine(QPointF(20, 5), QPointF(17, 0));
    p.drawLine(QPointF(5, 28), QPointF(0, 28));

    // Legs and shoes.
    pen(kLine, 2.0);
    p.drawLine(QPointF(30, 80), QPointF(28, 93));
    p.drawLine(QPointF(44, 80), QPointF(46, 93));
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kShoe));
    p.drawEllipse(QRectF(19, 91, 11, 6));
    p.drawEllipse(QRectF(44, 91, 11, 6));

    // The screw base with its threads and the contact at the bottom.
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kBase));
    p.drawRect(QRectF(26, 63, 22, 15));
    pen(kThread, 1.0);
    for (int y = 66; y <= 75; y += 3) {
        p.drawLine(QPointF(27, y), QPointF(47, y + 1));
    }
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kThread));
    p.drawRoundedRect(QRectF(32, 78, 10, 4), 2, 2);

    // The glass.
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kGlass));
    QPainterPath glass;
    glass.moveTo(27, 64);
    glass.cubicTo(26, 56, 10, 48, 10, 32);
    glass.cubicTo(10, 16, 22, 6, 37, 6);
    glass.cubicTo(52, 6, 64, 16, 64, 32);
    glass.cubicTo(64, 48, 48, 56, 47, 64);
    glass.closeSubpath();
    p.drawPath(glass);
    pen(kShine, 3.0);
    p.drawArc(QRectF(16, 12, 26, 30), 100 * 16, 60 * 16);

    // The left arm rests on the side, the right arm waves.
    pen(kLine, 2.0);
    p.drawLine(QPointF(15, 50), QPointF(8, 62));
    p.drawLine(QPointF(60, 42), QPointF(66, 28));
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kWhite));
    p.drawEllipse(QRectF(3, 60, 9, 9));
    p.drawEllipse(QRectF(61, 18, 11, 11));
    p.drawLine(QPointF(64, 19), QPointF(63, 15));
    p.drawLine(QPointF(67, 18), QPointF(67, 14));
    p.drawLine(QPointF(70, 19), QPointF(71, 15));
    pen(kWave, 1.0);
    p.drawArc(QRectF(54, 12, 22, 22), 60 * 16, 40 * 16);
    p.drawArc(QRectF(50, 8, 30, 30), 55 * 16, 50 * 16);
    p.drawLine(QPointF(73, 30), QPointF(74, 34));

    // The face.
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kWhite));
    p.drawEllipse(QRectF(23, 22, 9, 11));
    p.drawEllipse(QRectF(41, 22, 9, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kLine));
    p.drawEllipse(QRectF(27, 26, 4, 5));
    p.drawEllipse(QRectF(45, 26, 4, 5));
    p.setBrush(ink(kCheek));
    p.drawEllipse(QRectF(16, 36, 7, 4));
    p.drawEllipse(QRectF(51, 36, 7, 4));
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kMouth));
    QPainterPath mouth;
    mouth.moveTo(26, 38);
    mouth.quadTo(37, 41, 48, 38);
    mouth.quadTo(46, 50, 37, 50);
    mouth.quadTo(28, 50, 26, 38);
    mouth.closeSubpath();
    p.drawPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(ink(kTongue));
    p.drawEllipse(QRectF(32, 44, 10, 5));

    // A bow tie where the glass meets the base.
    p.setPen(QPen(ink(kLine), 1.0));
    p.setBrush(ink(kBow));
    p.drawPolygon(QPolygonF{{37, 60}, {28, 55}, {28, 65}});
    p.drawPolygon(QPolygonF{{37, 60}, {46, 55}, {46, 65}});
    p.setBrush(ink(kKnot));
    p.drawRect(QRectF(35, 58, 4, 4));
    p.end();
    return image;
}

// GIF's variable-length LZW, packed into 255-byte sub-blocks.
QByteArray lzw(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    QByteArray packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    auto putCode = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.append(static_cast<char>(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    int nextCode = endCode + 1;
    putCode(clearCode);
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const int k = indices[i];
        const auto found = table.find({prefix, k});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        putCode(prefix);
        table[{prefix, k}] = nextCode++;
        if (nextCode > (1 << codeSize) && codeSize < 12) {
            ++codeSize;
        }
        if (nextCode == 4096) {
            putCode(clearCode);
            table.clear();
            nextCode = endCode + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    putCode(prefix);
    putCode(endCode);
    if (bitCount > 0) {
        packed.append(static_cast<char>(bits & 0xff));
    }
    QByteArray out;
    put8(out, minCodeSize);
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        put8(out, static_cast<int>(block.size()));
        out.append(block);
    }
    put8(out, 0);
    return out;
}

// GIF89a: screen descriptor, the global colours, a graphic control extension naming the
// transparent colour, one image.
QByteArray gif(const QImage& image, const std::array<QRgb, 16>& colours, int transparent) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            int index = -1;
            if (qAlpha(c) == 0) {
                index = transparent;
            } else {
                for (int i = 0; i < 16; ++i) {
                    if (i != transparent && (colours[i] & 0xffffff) == (c & 0xffffff)) {
                        index = i;
                    }
                }
            }
            if (index < 0 || (qAlpha(c) != 0 && qAlpha(c) != 255)) {
                fail(QString("the cartoon has a stray colour at %1,%2").arg(x).arg(y));
            }
            indices.push_back(static_cast<std::uint8_t>(index));
        }
    }
    QByteArray out("GIF89a");
    put16(out, image.width());
    put16(out, image.height());
    put8(out, 0x80 | (3 << 4) | 3);  // global table of 16 colours, 4 bits each
    put8(out, transparent);          // background colour
    put8(out, 0);                    // square pixels
    for (QRgb c : colours) {
        put8(out, qRed(c));
        put8(out, qGreen(c));
        put8(out, qBlue(c));
    }
    put8(out, 0x21);
    put8(out, 0xf9);
    put8(out, 4);
    put8(out, 0x01);  // a transparent colour, no disposal
    put16(out, 0);    // no delay
    put8(out, transparent);
    put8(out, 0);
    put8(out, 0x2c);
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    put8(out, 0);  // no local colours, not interlaced
    out.append(lzw(indices, 4));
    put8(out, 0x3b);
    return out;
}

void drawCartoon(const QString& folder) {
    const QImage image = cartoon();
    const QString path = folder + "/closing_cartoon.gif";
    writeFile(path, gif(image, kCartoonColours, kClear));
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (back.size() != image.size()) {
        fail("the cartoon reads back with a wrong size");
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            if (qAlpha(a) != qAlpha(b) || (qAlpha(a) != 0 && a != b)) {
                fail(QString("the cartoon reads back different at %1,%2").arg(x).arg(y));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("assets");
    if (!QDir().mkpath(folder)) {
        fail("cannot make " + folder);
    }
    drawPens(folder);
    drawMarkers(folder);
    drawIcon(folder);
    drawCartoon(folder);
    std::printf("draw_pictures: wrote the pictures into %s\n", qPrintable(folder));
    return 0;
}
