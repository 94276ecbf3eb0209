#include "support/drawn_layout.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "forms/form.h"
#include "forms/label.h"

namespace drawn {

// clang-format off
const std::vector<Wire> kMainWires = {
    // The live wires, 2 wide.
    {"Line1",  390, 2610, 1230, 2610, kLive, 2, true},    // incoming live line
    {"Line3",  1230, 2610, 1230, 2130, kLive, 2, true},   // up into the meter, live in
    {"Line5",  1470, 2130, 1470, 2610, kLive, 2, true},   // down from the meter, live out
    {"Line7",  1470, 2610, 2310, 2610, kLive, 2, true},   // live feed, to the right
    {"Line13", 2310, 2610, 2310, 1410, kLive, 2, true},   // live feed, up
    {"Line15", 2310, 1410, 3150, 1410, kLive, 2, true},   // live feed, top run
    {"Line18", 3150, 1410, 3150, 2490, kLive, 2, true},   // down to the live pole's contact
    {"Line20", 3150, 2850, 3150, 3450, kLive, 2, true},   // through the live fuse
    {"Line22", 3150, 3450, 3630, 3450, kLive, 2, true},   // live riser, bottom run
    {"Line23", 3630, 3450, 3630, 1410, kLive, 2, true},   // live riser, up to the bus
    {"Line11", 3630, 1410, 10020, 1410, kLive, 2, true},  // live bus
    {"Line24", 5070, 1410, 5070, 2730, kLive, 2, true},   // lamp 1's live drop
    {"Line26", 6390, 1410, 6390, 2730, kLive, 2, true},   // lamp 2's live drop
    {"Line28", 7590, 1410, 7590, 2730, kLive, 2, true},   // lamp 3's live drop
    {"Line57", 8790, 1410, 8790, 3690, kLive, 2, true},   // the socket's live drop
    {"Line32", 5070, 2970, 5070, 3690, kLive, 2, true},   // lamp 1's switched live
    {"Line33", 6390, 2970, 6390, 3690, kLive, 2, true},   // lamp 2's switched live
    {"Line34", 7590, 2970, 7590, 3690, kLive, 2, true},   // lamp 3's switched live
    {"Line39", 4950, 3690, 5070, 3690, kLive, 2, true},   // lamp 1's live-side lead
    {"Line41", 6270, 3690, 6390, 3690, kLive, 2, true},   // lamp 2's live-side lead
    {"Line47", 7470, 3690, 7590, 3690, kLive, 2, true},   // lamp 3's live-side lead
    {"Line59", 8670, 3690, 8790, 3690, kLive, 2, true},   // the socket's live-side lead
    // The neutral wires, 2 wide.
    {"Line2",  390, 3450, 1710, 3450, kNeutral, 2, true},   // incoming neutral line
    {"Line4",  1710, 3450, 1710, 2130, kNeutral, 2, true},  // up into the meter, neutral in
    {"Line6",  1950, 2130, 1950, 3450, kNeutral, 2, true},  // down from the meter, neutral out
    {"Line8",  1950, 3450, 2550, 3450, kNeutral, 2, true},  // neutral feed, bottom run
    {"Line14", 2550, 3480, 2550, 2160, kNeutral, 2, true},  // neutral feed, up
    {"Line16", 2550, 2130, 2910, 2130, kNeutral, 2, true},  // neutral feed, top run
    {"Line17", 2910, 2130, 2910, 2490, kNeutral, 2, true},  // down to the neutral pole's contact
    {"Line19", 2910, 2850, 2910, 3690, kNeutral, 2, true},  // through the neutral fuse
    {"Line21", 2910, 3690, 3870, 3690, kNeutral, 2, true},  // neutral riser, bottom run
    {"Line10", 3870, 3690, 3870, 2130, kNeutral, 2, true},  // neutral riser, up to the bus
    {"Line12", 3870, 2130, 9990, 2130, kNeutral, 2, true},  // neutral bus
    {"Line9",  4590, 3690, 4590, 2130, kNeutral, 2, true},  // lamp 1's neutral drop
    {"Line25", 5910, 2130, 5910, 3690, kNeutral, 2, true},  // lamp 2's neutral drop
    {"Line27", 7110, 2130, 7110, 3690, kNeutral, 2, true},  // lamp 3's neutral drop
    {"Line56", 8310, 2130, 8310, 3690, kNeutral, 2, true},  // the socket's neutral drop
    {"Line38", 4590, 3690, 4710, 3690, kNeutral, 2, true},  // lamp 1's neutral-side lead
    {"Line40", 5910, 3690, 6030, 3690, kNeutral, 2, true},  // lamp 2's neutral-side lead
    {"Line46", 7110, 3690, 7230, 3690, kNeutral, 2, true},  // lamp 3's neutral-side lead
    {"Line58", 8310, 3690, 8430, 3690, kNeutral, 2, true},  // the socket's neutral-side lead
    // Blades and crossbars, black, 2 wide: the open set in sight, the closed set not.
    {"Line29", 2910, 2850, 3210, 2550, kBlack, 2, true},   // main switch, neutral blade open
    {"Line30", 3150, 2850, 3450, 2550, kBlack, 2, true},   // main switch, live blade open
    {"Line31", 3060, 2700, 3300, 2700, kBlack, 2, true},   // main switch, open crossbar
    {"Line50", 2910, 2820, 2910, 2400, kBlack, 2, false},  // main switch, neutral blade closed
    {"Line51", 3150, 2820, 3150, 2430, kBlack, 2, false},  // main switch, live blade closed
    {"Line52", 2940, 2610, 3150, 2610, kBlack, 2, false},  // main switch, closed crossbar
    {"Line35", 5070, 2730, 5310, 3090, kBlack, 2, true},   // lamp switch 1 open
    {"Line36", 6390, 2730, 6630, 3090, kBlack, 2, true},   // lamp switch 2 open
    {"Line37", 7590, 2730, 7830, 3090, kBlack, 2, true},   // lamp switch 3 open
    {"Line53", 5070, 2760, 5070, 3090, kBlack, 2, false},  // lamp switch 1 closed
    {"Line54", 6390, 2820, 6390, 3090, kBlack, 2, false},  // lamp switch 2 closed
    {"Line55", 7590, 2790, 7590, 3060, kBlack, 2, false},  // lamp switch 3 closed
    // The crosses in the lamps, black, 1 wide.
    {"Line44", 4740, 3600, 4920, 3780, kBlack, 1, true},
    {"Line45", 4740, 3780, 4920, 3600, kBlack, 1, true},
    {"Line42", 6060, 3600, 6240, 3780, kBlack, 1, true},
    {"Line43", 6060, 3780, 6240, 3600, kBlack, 1, true},
    {"Line48", 7260, 3600, 7440, 3780, kBlack, 1, true},
    {"Line49", 7260, 3780, 7440, 3600, kBlack, 1, true},
    // What a blown live fuse and its spark show, and the neutral fuse's broken pieces.
    {"Line62", 3150, 2880, 3150, 3180, kLive, 2, false},     // blown live fuse, upper piece
    {"Line63", 3150, 3270, 3150, 3450, kLive, 2, false},     // blown live fuse, lower piece
    {"Line64", 3300, 3240, 3390, 3390, kSpark, 2, false},    // spark ray, down to the right
    {"Line65", 3300, 3150, 3480, 3150, kSpark, 2, false},    // spark ray, level
    {"Line66", 3300, 3060, 3420, 2880, kSpark, 2, false},    // spark ray, up to the right
    {"Line60", 2910, 2880, 2910, 3180, kNeutral, 2, false},  // broken neutral fuse, upper
    {"Line61", 2910, 3300, 2910, 3660, kNeutral, 2, false},  // broken neutral fuse, lower
};

const std::vector<Figure> kMainFigures = {
    {"Shape1",  1110, 1410, 975, 735, false, 2, kMeterGrey},   // the meter box
    {"Shape2",  2850, 2970, 135, 375, false, 1, std::nullopt}, // neutral fuse
    {"Shape3",  3090, 2970, 135, 375, false, 1, std::nullopt}, // live fuse
    {"Shape4",  4710, 3570, 255, 255, true, 1, std::nullopt},  // lamp 1
    {"Shape5",  6030, 3570, 255, 255, true, 1, std::nullopt},  // lamp 2
    {"Shape6",  7230, 3570, 255, 255, true, 1, std::nullopt},  // lamp 3
    {"Shape10", 5010, 1380, 165, 105, true, 1, kBlack},        // live junctions: lamp 1
    {"Shape11", 6300, 1380, 165, 105, true, 1, kBlack},        //   lamp 2
    {"Shape12", 7530, 1380, 165, 105, true, 1, kBlack},        //   lamp 3
    {"Shape20", 8700, 1350, 165, 105, true, 1, kBlack},        //   the socket
    {"Shape7",  4530, 2100, 165, 105, true, 1, kBlack},        // neutral junctions: lamp 1
    {"Shape8",  5850, 2100, 165, 105, true, 1, kBlack},        //   lamp 2
    {"Shape9",  7050, 2100, 165, 105, true, 1, kBlack},        //   lamp 3
    {"Shape19", 8220, 2070, 165, 105, true, 1, kBlack},        //   the socket
    {"Shape16", 2850, 2790, 165, 105, true, 1, std::nullopt},  // hinges: main switch, neutral
    {"Shape17", 3090, 2790, 165, 105, true, 1, std::nullopt},  //   main switch, live
    {"Shape13", 5010, 2700, 165, 105, true, 1, std::nullopt},  //   lamp switch 1
    {"Shape14", 6330, 2730, 165, 105, true, 1, std::nullopt},  //   lamp switch 2
    {"Shape15", 7530, 2700, 165, 105, true, 1, std::nullopt},  //   lamp switch 3
    {"Shape18", 8430, 3570, 255, 255, true, 1, std::nullopt},  // the socket's face
    {"Shape21", 8490, 3630, 45, 135, false, 1, kBlack},        // socket hole, neutral side
    {"Shape22", 8580, 3630, 45, 135, false, 1, kBlack},        // socket hole, live side
};
// clang-format on

namespace {

int px(double twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

QPoint pixelAt(QPointF p) {
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

std::string rgb(QColor c) {
    std::ostringstream text;
    text << "(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
    return text.str();
}

// A line in pixels: from a to b, u along it, n across it.
struct Stroke {
    explicit Stroke(const Wire& w)
        : a(w.x1 / 15.0, w.y1 / 15.0),
          b(w.x2 / 15.0, w.y2 / 15.0),
          length(QLineF(a, b).length()),
          u((b - a) / length),
          n(-u.y(), u.x()),
          level(w.x1 == w.x2 || w.y1 == w.y2),
          width(w.width) {}

    QPointF a, b;
    double length;
    QPointF u, n;
    bool level;  // upright or level: its pixels are known exactly
    int width;

    // The pixels that carry the line at a point on it: both rows (or columns) of a level
    // 2-wide line, else the pixel under the point.
    std::vector<QPoint> at(QPointF p) const {
        if (level && width == 2) {
            return {pixelAt(p - n / 2), pixelAt(p + n / 2)};
        }
        return {pixelAt(p)};
    }

    // Whether the line may paint the pixel: exactly a level line's pixels, a pixel more
    // around a slanted one.
    bool mayPaint(int x, int y) const {
        const QPointF d = QPointF(x + 0.5, y + 0.5) - a;
        const double along = QPointF::dotProduct(d, u);
        const double across = std::abs(QPointF::dotProduct(d, n));
        const double reach = width / 2.0 + (level ? 0 : 1);
        return along >= -reach && along <= length + reach && across <= reach;
    }
};

QRect squareIn(const QRect& box) {
    const int d = std::min(box.width(), box.height());
    return {box.left() + (box.width() - d) / 2, box.top() + (box.height() - d) / 2, d, d};
}

// A figure in pixels: the box, and the figure inside it (the circle's square).
struct Outline {
    explicit Outline(const Figure& f)
        : box(px(f.left), px(f.top), px(f.width), px(f.height)),
          figure(f.circle ? squareIn(box) : box),
          circle(f.circle),
          border(f.border),
          fill(f.fill) {}

    QRect box, figure;
    bool circle;
    int border;
    std::optional<QColor> fill;

    bool mayPaint(int x, int y) const {
        if (!figure.contains(x, y)) {
            return false;
        }
        if (circle) {
            const double r = figure.width() / 2.0;
            const double dist = QLineF(QRectF(figure).center(), QPointF(x + 0.5, y + 0.5)).length();
            return dist <= r + 0.75 && (fill || dist >= r - border - 0.75);
        }
        return fill || !figure.adjusted(border, border, -border, -border).contains(x, y);
    }
};

bool inShot(const QImage& shot, QPoint p) {
    return p.x() >= 0 && p.y() >= 0 && p.x() < shot.width() && p.y() < shot.height();
}

// Collects what a check found wrong and reports the first few places at the end.
class Findings {
  public:
    explicit Findings(std::string what) : what_(std::move(what)) {}
    Findings(const Findings&) = delete;
    Findings& operator=(const Findings&) = delete;
    ~Findings() {
        if (bad_ > 0) {
            ADD_FAILURE() << what_ << ": " << bad_ << " of " << checked_ << " pixels wrong, e.g."
                          << first_.str();
        }
    }
    // One looked-at pixel, right or wrong.
    void see(bool right, QPoint p, QColor seen, const std::string& wanted) {
        ++checked_;
        if (!right && bad_++ < 4) {
            first_ << " (" << p.x() << ", " << p.y() << ") is " << rgb(seen) << " where " << wanted
                   << ";";
        }
    }
    int checked() const { return checked_; }

  private:
    std::string what_;
    int checked_ = 0;
    int bad_ = 0;
    std::ostringstream first_;
};

}  // namespace

void Scene::addLabels(const std::vector<LabelRow>& rows) {
    for (const LabelRow& row : rows) {
        if ((row.style & kHidden) != 0 || (row.text.isEmpty() && (row.style & kOpaque) == 0)) {
            continue;
        }
        const bool autoSize = (row.style & kAutoSize) != 0;
        patches.push_back({row.name, QRectF(row.left, row.top, row.width + (autoSize ? 15 : 0),
                                            row.height + (autoSize ? 30 : 0))});
    }
}

void Scene::setStackingOrder(const std::vector<std::string>& frontToBack) {
    depth_.clear();
    for (const std::string& name : frontToBack) {
        depth_.emplace(name, static_cast<int>(depth_.size()));
    }
}

int Scene::depth(const std::string& name) const {
    const auto it = depth_.find(name);
    if (it == depth_.end()) {
        ADD_FAILURE() << name << " has no place in the stacking order";
        return 0;
    }
    return it->second;
}

bool Scene::hidden(int x, int y, const std::string& self, std::optional<QColor> unless,
                   const std::string& also) const {
    const int own = depth(self);
    const auto inFront = [&](const std::string& name) {
        return name != self && name != also && depth(name) < own;
    };
    for (const Wire& w : wires) {
        if (inFront(w.name) && w.colour != unless && Stroke(w).mayPaint(x, y)) {
            return true;
        }
    }
    for (const Figure& f : figures) {
        const bool onlyThatColour = unless == kBlack && (!f.fill || *f.fill == kBlack);
        if (inFront(f.name) && !onlyThatColour && Outline(f).mayPaint(x, y)) {
            return true;
        }
    }
    const QRectF pixel(x * 15.0, y * 15.0, 15, 15);
    for (const Patch& p : patches) {
        if (inFront(p.name) && pixel.intersects(p.twips)) {
            return true;
        }
    }
    return false;
}

bool Scene::paintedByOther(int x, int y, const std::string& self, std::optional<QColor> colour,
                           const std::string& also) const {
    const auto other = [&](const std::string& name) { return name != self && name != also; };
    for (const Wire& w : wires) {
        if (other(w.name) && (!colour || w.colour == *colour) && Stroke(w).mayPaint(x, y)) {
            return true;
        }
    }
    for (const Figure& f : figures) {
        const bool inColour = !colour || *colour == kBlack || f.fill == *colour;
        if (other(f.name) && inColour && Outline(f).mayPaint(x, y)) {
            return true;
        }
    }
    const QRectF pixel(x * 15.0, y * 15.0, 15, 15);
    for (const Patch& p : patches) {
        if (other(p.name) && pixel.intersects(p.twips)) {
            return true;  // a label's text or a tool's picture: any colour
        }
    }
    return false;
}

int expectWireShows(const QImage& shot, const Scene& scene, const Wire& wire) {
    const Stroke s(wire);
    const std::string colour = "the line's " + rgb(wire.colour);
    // A pixel that shows the line: in the picture and under nothing in front of it (or only
    // under lines of its own colour).
    const auto seen = [&](QPoint p) {
        return inShot(shot, p) && !scene.hidden(p.x(), p.y(), wire.name, wire.colour);
    };
    // A pixel where nothing else could show the line's colour.
    const auto free = [&](QPoint p) {
        return inShot(shot, p) && !scene.paintedByOther(p.x(), p.y(), wire.name, wire.colour);
    };
    // The line's colour at p, or for a 1-wide slanted line next to it.
    const auto carries = [&](QPoint p) {
        const int reach = s.level || s.width == 2 ? 0 : 1;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (inShot(shot, q) && shot.pixelColor(q) == wire.colour) {
                    return true;
                }
            }
        }
        return false;
    };

    Findings along(wire.name + " along its length");
    for (double t = 1; t < s.length; t += 1) {
        for (QPoint p : s.at(s.a + t * s.u)) {
            if (seen(p)) {
                along.see(carries(p), p, shot.pixelColor(p), colour);
            }
        }
    }

    // Each end within a pixel: the colour half a pixel short of it, none 2.5 pixels beyond.
    Findings ends(wire.name + " at its ends");
    for (auto [end, out] : {std::pair{s.a, -s.u}, std::pair{s.b, s.u}}) {
        for (QPoint p : s.at(end - out / 2)) {
            if (seen(p)) {
                ends.see(carries(p), p, shot.pixelColor(p), colour);
            }
        }
        for (QPoint p : s.at(end + 2.5 * out)) {
            if (free(p)) {
                ends.see(shot.pixelColor(p) != wire.colour, p, shot.pixelColor(p),
                         "the line has ended");
            }
        }
    }
    return along.checked();
}

void expectWireAbsent(const QImage& shot, const Scene& scene, const Wire& wire) {
    const Stroke s(wire);
    Findings along(wire.name + ", which is not in sight,");
    for (double t = 0; t <= s.length; t += 1) {
        for (QPoint p : s.at(s.a + t * s.u)) {
            if (inShot(shot, p) && !scene.paintedByOther(p.x(), p.y(), wire.name, wire.colour)) {
                along.see(shot.pixelColor(p) != wire.colour, p, shot.pixelColor(p),
                          "nothing of its colour should show");
            }
        }
    }
}

int expectFigure(const QImage& shot, const Scene& scene, const Figure& figure, QColor seenThrough) {
    const Outline o(figure);
    const QRect f = o.figure;
    const auto seen = [&](QPoint p) {
        return inShot(shot, p) && !scene.hidden(p.x(), p.y(), figure.name, kBlack);
    };
    const auto noOtherBlack = [&](QPoint p) {
        return inShot(shot, p) && !scene.paintedByOther(p.x(), p.y(), figure.name, kBlack);
    };
    const auto black = [&](QPoint p) { return shot.pixelColor(p) == kBlack; };

    // Each side: nothing of the figure beyond it, all along it; and the border on its outermost
    // line: a rectangle's all along the middle of the side, a circle's somewhere near the
    // middle, where the circle touches its square.
    struct Side {
        const char* name;
        QPoint start;     // the side's first pixel
        QPoint sideways;  // along the side
        QPoint outward;   // one step out
        int span;         // the side's length
    };
    const Side sides[] = {
        {"left", f.topLeft(), {0, 1}, {-1, 0}, f.height()},
        {"right", f.topRight(), {0, 1}, {1, 0}, f.height()},
        {"top", f.topLeft(), {1, 0}, {0, -1}, f.width()},
        {"bottom", f.bottomLeft(), {1, 0}, {0, 1}, f.width()},
    };
    int sidesSeen = 0;
    for (const Side& side : sides) {
        Findings edge(figure.name + " on its " + side.name + " edge");
        int beyond = 0;
        bool borderSeen = false, middleInSight = false;
        for (int k = 0; k < side.span; ++k) {
            const QPoint e = side.start + k * side.sideways;
            const QPoint out = e + side.outward;
            if (noOtherBlack(out)) {
                ++beyond;
                edge.see(!black(out), out, shot.pixelColor(out), "no border: the figure has ended");
            }
            const double fromMiddle = k + 0.5 - side.span / 2.0;
            if (!seen(e)) {
                continue;
            }
            borderSeen = borderSeen || black(e);
            if (o.circle) {
                // Two pixels in sight next to each other on the middle: the circle touches there.
                middleInSight =
                    middleInSight || (std::abs(fromMiddle) <= 1 && std::abs(fromMiddle + 1) <= 1 &&
                                      seen(e + side.sideways));
            } else if (std::abs(fromMiddle) <= 2.5) {
                edge.see(black(e), e, shot.pixelColor(e), "its black border");
                // The border as thick as it should be and no thicker.
                const QPoint in = e - o.border * side.outward;
                if (figure.fill != kBlack && noOtherBlack(in) && seen(in)) {
                    edge.see(!black(in), in, shot.pixelColor(in), "inside the border");
                }
            }
        }
        if (o.circle && middleInSight) {
            EXPECT_TRUE(borderSeen)
                << figure.name << ": no border on its " << side.name << " edge, from ("
                << side.start.x() << ", " << side.start.y() << ")";
        }
        sidesSeen += beyond > 0 ? 1 : 0;
    }

    // Inside: the fill, or what lies behind for a see-through figure.
    const QColor inside = figure.fill.value_or(seenThrough);
    Findings fill(figure.name + " inside");
    const QPoint mid(f.left() + (f.width() - 1) / 2, f.top() + (f.height() - 1) / 2);
    std::vector<QPoint> samples = {mid, mid + QPoint(f.width() / 4, 0),
                                   mid - QPoint(f.width() / 4, 0), mid + QPoint(0, f.height() / 4),
                                   mid - QPoint(0, f.height() / 4)};
    if (!o.circle) {
        const int in = o.border;
        samples.insert(samples.end(),
                       {f.topLeft() + QPoint(in, in), f.topRight() + QPoint(-in, in),
                        f.bottomLeft() + QPoint(in, -in), f.bottomRight() + QPoint(-in, -in)});
    }
    for (QPoint p : samples) {
        const bool clear =
            figure.fill ? inShot(shot, p) && !scene.hidden(p.x(), p.y(), figure.name)
                        : inShot(shot, p) && !scene.paintedByOther(p.x(), p.y(), figure.name);
        if (clear) {
            fill.see(shot.pixelColor(p) == inside, p, shot.pixelColor(p), "inside " + rgb(inside));
        }
    }
    return sidesSeen;
}

namespace {

// Where a pixel lies on the way from the paper's colour to the ink's: 0 paper, 1 ink; nullopt
// when it is no blend of the two.
std::optional<double> inkShare(QColor c, QColor paper, QColor ink) {
    const int seen[] = {c.red(), c.green(), c.blue()};
    const int from[] = {paper.red(), paper.green(), paper.blue()};
    const int to[] = {ink.red(), ink.green(), ink.blue()};
    int widest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(to[i] - from[i]) > std::abs(to[widest] - from[widest])) {
            widest = i;
        }
    }
    const double share =
        static_cast<double>(seen[widest] - from[widest]) / (to[widest] - from[widest]);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(seen[i] - (from[i] + share * (to[i] - from[i]))) > 32) {
            return std::nullopt;
        }
    }
    if (share < -0.1 || share > 1.1) {
        return std::nullopt;
    }
    return share;
}

}  // namespace

void expectLabel(const forms::Form& form, const QImage& shot, const Scene& scene,
                 const LabelRow& row, QColor meterFill) {
    SCOPED_TRACE(row.name + " \"" + row.text.toStdString() + "\"");
    const auto* label = dynamic_cast<const forms::Label*>(form.control(row.name));
    ASSERT_NE(label, nullptr) << "no label " << row.name;
    EXPECT_EQ(label->Caption(), row.text);
    EXPECT_EQ(label->Left(), row.left);
    EXPECT_EQ(label->Top(), row.top);
    if ((row.style & kAutoSize) != 0) {
        EXPECT_NEAR(label->Width(), row.width, 15);
    } else {
        EXPECT_EQ(label->Width(), row.width);
        EXPECT_EQ(label->Height(), row.height);
    }
    const bool hidden = (row.style & kHidden) != 0;
    EXPECT_EQ(label->Visible(), !hidden);

    // The box as it stands (an auto-sized label as tall as its text), in pixels.
    const QRect box(px(row.left), px(row.top), px(label->Width()), px(label->Height()));
    const QColor ground = row.ground == Ground::Window ? kCyan : meterFill;
    const std::string meter = row.ground == Ground::Window ? std::string() : "Shape1";
    const auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    // Pixels that show what lies around the label, and pixels of the label in sight.
    const auto around = [&](int x, int y) {
        return inShot(shot, {x, y}) && !scene.paintedByOther(x, y, row.name, {}, meter);
    };
    const auto seen = [&](int x, int y) {
        return inShot(shot, {x, y}) && !scene.hidden(x, y, row.name);
    };

    if (hidden || row.ground == Ground::BehindMeter) {
        Findings none(row.name + ", which is not in sight,");
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (around(x, y)) {
                    none.see(at(x, y) == ground, {x, y}, at(x, y), "what lies there");
                }
            }
        }
        return;
    }
    const bool opaque = (row.style & kOpaque) != 0;
    if (row.text.isEmpty() && !opaque) {
        return;  // a click area: nothing of it shows
    }

    // Nothing of the label outside its box, but for the faint edge of a smoothed character.
    Findings outside(row.name + " around its box");
    const QRect ring = box.adjusted(-3, -3, 3, 3);
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            if (!box.contains(x, y) && around(x, y)) {
                const std::optional<double> share = inkShare(at(x, y), ground, row.fore);
                outside.see(share && *share < 1.0 / 3, {x, y}, at(x, y),
                            "what lies around the label");
            }
        }
    }

    // A filled box that stands out from what lies around: its edges exactly where the box is.
    // The outermost pixels are the border, or mostly the back colour (text may touch them).
    const bool bordered = (row.style & kBorder) != 0;
    if (opaque && row.back != ground) {
        for (int r = 0; r < (bordered ? 2 : 1); ++r) {
            const QRect edge = box.adjusted(r, r, -r, -r);
            const bool border = bordered && r == 0;
            int onEdge = 0, back = 0;
            Findings line(row.name + (border ? " on its border" : " along its edges"));
            for (int y = edge.top(); y <= edge.bottom(); ++y) {
                for (int x = edge.left(); x <= edge.right(); ++x) {
                    const bool onRing = x == edge.left() || x == edge.right() || y == edge.top() ||
                                        y == edge.bottom();
                    if (!onRing || !seen(x, y)) {
                        continue;
                    }
                    ++onEdge;
                    back += at(x, y) == row.back ? 1 : 0;
                    if (border) {
                        line.see(at(x, y) == kBlack, {x, y}, at(x, y), "the black border");
                    }
                }
            }
            if (!border) {
                EXPECT_GE(back * 10, onEdge * 6)
                    << row.name << ": only " << back << " of the " << onEdge
                    << " pixels along the box's " << (r == 0 ? "edges" : "inner edges")
                    << " have its back colour " << rgb(row.back);
            }
        }
    }
    if (row.text.isEmpty()) {
        return;
    }

    // The text: whatever differs from the paper under it, all of it ink of the text's colour,
    // inside the box and clear of a border.
    const QColor paper = opaque ? row.back : ground;
    const int pad = bordered ? 2 : 0;
    const QRect inner = bordered ? box.adjusted(1, 1, -1, -1) : box;
    Findings ink(row.name + "'s text");
    QRect inkBox;  // the ink of at least a third of the text's strength
    double darkest = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (!seen(x, y) || (!opaque && !around(x, y)) || at(x, y) == paper) {
                continue;
            }
            const std::optional<double> share = inkShare(at(x, y), paper, row.fore);
            ink.see(share.has_value(), {x, y}, at(x, y),
                    "ink of " + rgb(row.fore) + " on " + rgb(paper));
            darkest = std::max(darkest, share.value_or(0));
            if (share.value_or(0) >= 1.0 / 3) {
                inkBox |= QRect(x, y, 1, 1);  // the faint edge of a smoothed character aside
            }
        }
    }
    ASSERT_FALSE(inkBox.isEmpty()) << row.name << ": no text shows";
    EXPECT_GT(darkest, 0.6) << row.name << ": the text is never drawn in its full colour";
    const QRect text = box.adjusted(pad, pad, -pad, -pad);
    EXPECT_TRUE(text.contains(inkBox))
        << row.name << ": the text runs from (" << inkBox.left() << ", " << inkBox.top() << ") to ("
        << inkBox.right() << ", " << inkBox.bottom() << "), out of (" << text.left() << ", "
        << text.top() << ") to (" << text.right() << ", " << text.bottom() << ")";
    if ((row.style & kCentred) != 0) {
        // Within 3 pixels: a character's ink need not fill its cell (a full stop sits left).
        EXPECT_NEAR(inkBox.left() + inkBox.right(), text.left() + text.right(), 6)
            << row.name << ": the text is not centred, its ink runs from x " << inkBox.left()
            << " to " << inkBox.right() << " in a box from " << text.left() << " to "
            << text.right();
    } else {
        EXPECT_LE(inkBox.left() - text.left(), 2)
            << row.name << ": the text does not start at the box's left, but at x " << inkBox.left()
            << " in a box from " << text.left();
    }
}

QImage grabbed(forms::Form& form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace drawn
