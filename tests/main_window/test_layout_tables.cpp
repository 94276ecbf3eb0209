// The main window's tables as a learner meets them: every fault point and test point by drops at
// its edges, every click area by clicks at its edges, the controls that lie over one another,
// and every line, shape and label on the grabbed window. The expected values are the layouts
// written out once more here (and the diagram in support/drawn_layout.cpp), never the program's
// own tables.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "main_window/form1.h"
#include "support/drawn_layout.h"
#include "support/windows.h"

namespace {

using testing_support::click;
using testing_support::drag;

// A hit rectangle: a drop selects its point only strictly inside, on no edge.
struct HitRect {
    double left, right, top, bottom;
    bool holds(QPointF p) const {
        return p.x() > left && p.x() < right && p.y() > top && p.y() < bottom;
    }
};

struct FaultPoint {
    HitRect hit;
    double markX, markY;  // where the marker's centre goes
};

// clang-format off
// Fault point n at index n - 1.
const FaultPoint kFaultPoints[] = {
    // left  right  top   bottom  markX markY
    {{ 200, 1200, 2400, 2800},  780, 2600},  //  1 incoming live line
    {{2200, 3100, 1200, 1600}, 2670, 1410},  //  2 live feed
    {{3800, 4800, 1200, 1600}, 4330, 1410},  //  3 live bus, segment 1
    {{5100, 6100, 1200, 1600}, 5700, 1410},  //  4 live bus, segment 2
    {{6500, 7500, 1200, 1600}, 7000, 1410},  //  5 live bus, segment 3
    {{7700, 8700, 1200, 1600}, 8200, 1410},  //  6 live bus, segment 4
    {{ 200, 1700, 3200, 3600}, 1000, 3450},  //  7 incoming neutral line
    {{1900, 2600, 3200, 3600}, 2220, 3450},  //  8 neutral feed
    {{3900, 4600, 1900, 2300}, 4230, 2130},  //  9 neutral bus, segment 1
    {{4400, 4800, 2150, 3650}, 4570, 2860},  // 10 lamp 1's neutral drop
    {{4700, 5800, 1900, 2300}, 5500, 2130},  // 11 neutral bus, segment 2
    {{5700, 6100, 2150, 3650}, 5900, 2860},  // 12 lamp 2's neutral drop
    {{6000, 7000, 1900, 2300}, 6750, 2130},  // 13 neutral bus, segment 3
    {{6900, 7300, 2150, 3650}, 7100, 2860},  // 14 lamp 3's neutral drop
    {{7200, 8200, 1900, 2300}, 7980, 2130},  // 15 neutral bus, segment 4
    {{8100, 8500, 2150, 3650}, 8310, 2860},  // 16 the socket's neutral drop
    {{2700, 3000, 3000, 3300}, 2910, 3120},  // 17 neutral fuse
    {{3000, 3300, 3000, 3300}, 3130, 3120},  // 18 live fuse
    {{4700, 5000, 3500, 3800}, 4830, 3650},  // 19 lamp 1's filament
    {{6000, 6300, 3500, 3800}, 6150, 3650},  // 20 lamp 2's filament
    {{7200, 7500, 3500, 3800}, 7350, 3650},  // 21 lamp 3's filament
    {{8400, 8700, 3500, 3800}, 8550, 3650},  // 22 the socket's short circuit
};

// The test pen is 795 × 1005; it hangs from the test point by the corner that carries its tip.
constexpr double kW = 795, kH = 1005;

struct TestPoint {
    HitRect hit;
    double left, top;   // where the pen goes
    int k;              // the fault that moves it, 0 none
    double leftWithK;   // its left with that fault
};

// Test point n at index n - 1.
const TestPoint kTestPoints[] = {
    {{4850, 5250, 1200, 1600}, 5070,      1400 - kH, 4,  5070 - kW},  //  1 live bus at lamp 1
    {{6200, 6600, 1200, 1600}, 6390,      1400 - kH, 5,  6390 - kW},  //  2 live bus at lamp 2
    {{7400, 7800, 1200, 1600}, 7630,      1400 - kH, 6,  7630 - kW},  //  3 live bus at lamp 3
    {{8600, 9000, 1200, 1600}, 8790,      1400 - kH, 0,  0},          //  4 live bus at the socket
    {{4400, 4800, 3450, 3850}, 4710 - kW, 3700,      19, 4660 - kW},  //  5 lamp 1, neutral side
    {{4850, 5250, 3450, 3850}, 4960,      3700,      19, 5040},       //  6 lamp 1, live side
    {{5700, 6100, 3450, 3850}, 6010 - kW, 3700,      20, 5960 - kW},  //  7 lamp 2, neutral side
    {{6200, 6600, 3450, 3850}, 6280,      3700,      20, 6360},       //  8 lamp 2, live side
    {{6900, 7400, 3450, 3850}, 7230 - kW, 3700,      21, 7180 - kW},  //  9 lamp 3, neutral side
    {{7400, 7800, 3450, 3850}, 7480,      3700,      21, 7560},       // 10 lamp 3, live side
    {{8100, 8500, 3450, 3850}, 8420 - kW, 3700,      22, 8370 - kW},  // 11 socket, neutral side
    {{8600, 9000, 3450, 3850}, 8680,      3700,      22, 8760},       // 12 socket, live side
};

using drawn::kAutoSize;
using drawn::kBorder;
using drawn::kCentred;
using drawn::kHidden;
using drawn::kOpaque;
using drawn::kBlack;
using drawn::kButtonGrey;
using drawn::kCyan;
using drawn::kMeterGrey;
using drawn::kSpark;
using drawn::kWhite;
constexpr auto kOnMeter = drawn::Ground::OnMeter;

// The auto-sized widths are those of the texts: 12 px for a Chinese character and 6 px for a
// Latin one at the window's 9 points, 16 px and 8 px at 12 points, 19 px at 14.25 points and
// 21 px at 15.75 points, and 4 px more for a bordered button.
const std::vector<drawn::LabelRow> kLabels = {
    // The meter caption is bold: each character a pixel wider, 3 × 17 + 1 px.
    {"Label1",  QStringLiteral("电能表"),   1230, 1800, 780, 240,   kBlack, kMeterGrey,  kOpaque | kAutoSize, kOnMeter},
    {"Label11", QStringLiteral("123456"),   1260, 1560, 720, 240,   kBlack, kWhite,      kOpaque | kAutoSize, kOnMeter},
    // The title's seven Latin letters at 29 px, each half as wide: 101.5 px.
    {"Label2",  QStringLiteral("Varnelo"),  3630, 5730, 1530, 435,  kBlack, kCyan,       kOpaque | kAutoSize},
    {"Label3",  QStringLiteral("火线"),     180, 2130, 360, 180,    kBlack, kCyan,       kOpaque | kAutoSize},
    {"Label4",  QStringLiteral("零线"),     210, 3090, 360, 180,    kBlack, kCyan,       kOpaque | kAutoSize},
    {"Label5",  QStringLiteral("火线"),     9990, 990, 360, 180,    kBlack, kCyan,       kOpaque | kAutoSize},
    {"Label6",  QStringLiteral("零线"),     9990, 1740, 360, 180,   kBlack, kCyan,       kOpaque | kAutoSize},
    {"Label7",  QString(),                  2670, 2370, 795, 585,   kBlack, kCyan,       0},
    {"Label8",  QString(),                  4950, 2640, 555, 585,   kBlack, kCyan,       0},
    {"Label9",  QString(),                  6300, 2670, 555, 585,   kBlack, kCyan,       0},
    {"Label10", QString(),                  7440, 2640, 555, 585,   kBlack, kCyan,       0},
    {"Label17", QStringLiteral("帮助"),     9300, 5010, 630, 345,   kSpark, kButtonGrey, kOpaque | kBorder | kAutoSize},
    {"Label13", QStringLiteral("工具回位"), 7860, 5640, 1200, 345,  kSpark, kButtonGrey, kOpaque | kBorder | kAutoSize},
    {"Label14", QStringLiteral("退出"),     9240, 5640, 705, 375,   kSpark, kButtonGrey, kOpaque | kBorder | kAutoSize | kCentred},
    {"Label15", QStringLiteral("故障点"),   120, 5460, 540, 180,    kBlack, kCyan,       kAutoSize | kCentred},
    {"Label16", QStringLiteral("测电笔"),   870, 5460, 765, 315,    kBlack, kCyan,       kCentred},
    {"Label12", QStringLiteral("Label12"),  480, 5790, 645, 180,    kBlack, kCyan,       kAutoSize | kCentred | kHidden},
};
// clang-format on

const QRectF kMarkerAtRest(120, 4000, 405, 375);
const QRectF kPenAtRest(800, 4000, kW, kH);
const QPointF kToolsBack(7860 + 600, 5640 + 170);

// The click areas over the switches: the switch each toggles and the line that shows it closed.
struct ClickArea {
    QRectF box;
    std::int16_t Form1::*position;
    const char* closedBlade;
};
const ClickArea kClickAreas[] = {
    {{2670, 2370, 795, 585}, &Form1::mainSwitch, "Line51"},
    {{4950, 2640, 555, 585}, &Form1::switch1, "Line53"},
    {{6300, 2670, 555, 585}, &Form1::switch2, "Line54"},
    {{7440, 2640, 555, 585}, &Form1::switch3, "Line55"},
};

// Whether a release there meets a label or a tool at rest: the release then reaches no handler.
bool overALabelOrTool(QPointF p) {
    for (const drawn::LabelRow& row : kLabels) {
        if ((row.style & kHidden) == 0 &&
            QRectF(row.left, row.top, row.width, row.height).contains(p)) {
            return true;
        }
    }
    return kMarkerAtRest.contains(p) || kPenAtRest.contains(p);
}

// The fault point that a drop of the marker at p selects: the lowest number whose rectangle
// holds it; 0 for none.
int faultPointAt(QPointF p) {
    if (overALabelOrTool(p)) {
        return 0;
    }
    for (int n = 1; n <= 22; ++n) {
        if (kFaultPoints[n - 1].hit.holds(p)) {
            return n;
        }
    }
    return 0;
}

int testPointAt(QPointF p) {
    if (overALabelOrTool(p)) {
        return 0;
    }
    int found = 0;
    for (int n = 1; n <= 12; ++n) {
        if (kTestPoints[n - 1].hit.holds(p)) {
            EXPECT_EQ(found, 0) << "two test points hold " << p.x() << "," << p.y();
            found = n;
        }
    }
    return found;
}

// Points half-way along each edge of a rectangle, 1 and 15 twips inside it and outside it.
struct NearEdge {
    QPointF at;
    bool inside;
};
std::vector<NearEdge> nearEdges(const HitRect& r) {
    const double midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    std::vector<NearEdge> points;
    for (double in : {1.0, 15.0, -1.0, -15.0}) {
        for (QPointF at : {QPointF(r.left + in, midY), QPointF(r.right - in, midY),
                           QPointF(midX, r.top + in), QPointF(midX, r.bottom - in)}) {
            points.push_back({at, in > 0});
        }
    }
    return points;
}

std::string where(QPointF p) {
    return std::to_string(static_cast<int>(p.x())) + "," + std::to_string(static_cast<int>(p.y()));
}

class MainWindowTables : public ::testing::Test {
  protected:
    void SetUp() override { w = testing_support::startMainWindow(); }
    void toolsBack() { click(*w, kToolsBack); }
    void dropMarker(QPointF at) { drag(*w, w->Image1, at); }
    void dropPen(QPointF at) { drag(*w, w->Image2, at); }
    static QPointF placeOf(const forms::Image& tool) { return {tool.Left(), tool.Top()}; }

    std::unique_ptr<Form1> w;
};

// ---- The fault points ----

TEST_F(MainWindowTables, EveryFaultPointIsSelectedJustInsideEachEdgeAndNotJustOutside) {
    for (int n = 1; n <= 22; ++n) {
        for (const auto& [at, inside] : nearEdges(kFaultPoints[n - 1].hit)) {
            const int expected = faultPointAt(at);
            dropMarker(at);
            EXPECT_EQ(w->faultNo, expected)
                << "the marker dropped at " << where(at) << ", near an edge of fault point " << n;
            const QPointF place = expected == 0 ? kMarkerAtRest.topLeft()
                                                : QPointF(kFaultPoints[expected - 1].markX - 202,
                                                          kFaultPoints[expected - 1].markY - 187);
            EXPECT_EQ(placeOf(w->Image1), place) << "the marker dropped at " << where(at);
            toolsBack();
        }
    }
}

// ---- The test points ----

TEST_F(MainWindowTables, EveryTestPointTakesThePenWithAndWithoutItsShiftingFault) {
    for (int n = 1; n <= 12; ++n) {
        const TestPoint& t = kTestPoints[n - 1];
        for (int fault : {0, t.k}) {
            SCOPED_TRACE("test point " + std::to_string(n) + " with fault " +
                         std::to_string(fault));
            std::optional<QRectF> marker;
            if (fault != 0) {
                const FaultPoint& f = kFaultPoints[fault - 1];
                dropMarker({f.markX, f.markY});
                ASSERT_EQ(w->faultNo, fault);
                marker = QRectF(f.markX - 202, f.markY - 187, 405, 375);
            }
            // A place in the rectangle clear of the marker: the middle, else nearer a side.
            std::optional<QPointF> at;
            for (double fx : {0.5, 0.2, 0.8}) {
                const QPointF p(t.hit.left + fx * (t.hit.right - t.hit.left),
                                (t.hit.top + t.hit.bottom) / 2);
                if (!at && !(marker && marker->contains(p)) && !overALabelOrTool(p)) {
                    at = p;
                }
            }
            ASSERT_TRUE(at.has_value());
            dropPen(*at);
            EXPECT_EQ(w->penNo, n);
            EXPECT_EQ(placeOf(w->Image2), QPointF(fault == 0 ? t.left : t.leftWithK, t.top));
            toolsBack();
        }
    }
}

TEST_F(MainWindowTables, EveryTestPointIsSelectedJustInsideEachEdgeAndNotJustOutside) {
    for (int n = 1; n <= 12; ++n) {
        for (const auto& [at, inside] : nearEdges(kTestPoints[n - 1].hit)) {
            const int expected = testPointAt(at);
            dropPen(at);
            EXPECT_EQ(w->penNo, expected)
                << "the pen dropped at " << where(at) << ", near an edge of test point " << n;
            const QPointF place = expected == 0 ? kPenAtRest.topLeft()
                                                : QPointF(kTestPoints[expected - 1].left,
                                                          kTestPoints[expected - 1].top);
            EXPECT_EQ(placeOf(w->Image2), place) << "the pen dropped at " << where(at);
            toolsBack();
        }
    }
}

// ---- The click areas ----

TEST_F(MainWindowTables, EveryClickAreaTogglesItsSwitchJustInsideEachEdgeAndNotJustOutside) {
    const auto positions = [&] {
        return std::vector<int>{w->mainSwitch, w->switch1, w->switch2, w->switch3};
    };
    for (std::size_t i = 0; i < std::size(kClickAreas); ++i) {
        const ClickArea& area = kClickAreas[i];
        const QRectF& b = area.box;
        for (const auto& [at, inside] : nearEdges({b.left(), b.right(), b.top(), b.bottom()})) {
            std::vector<int> expected = positions();
            if (inside) {
                expected[i] = 1 - expected[i];
            }
            click(*w, at);
            EXPECT_EQ(positions(), expected) << "a click at " << where(at);
            EXPECT_EQ(w->control(area.closedBlade)->Visible(), (*w).*area.position == 1)
                << "a click at " << where(at) << ": the blade does not follow the switch";
            if ((*w).*area.position == 1) {
                click(*w, b.center());  // open it again
            }
        }
    }
}

// ---- Controls over one another ----

// Where two controls that take the pointer overlap, the one in front takes the press: the fault
// marker and the test pen lie in front of the click areas, the pen in front of the marker.
TEST_F(MainWindowTables, TheTopmostControlTakesThePressWhereControlsOverlap) {
    const struct {
        const char* what;
        std::optional<QPointF> marker, pen;  // where the tools are dropped first
        QPointF press, release;
        int mainSwitch, fault, test;  // afterwards
    } cases[] = {
        // clang-format off
        {"the marker on the live fuse, over the main switch's click area",
         QPointF(3130, 3120), {}, {3130, 2945}, {3130, 2945}, 0, 18, 0},
        {"the marker on the neutral fuse, over the main switch's click area",
         QPointF(2910, 3120), {}, {2800, 2945}, {2800, 2945}, 0, 17, 0},
        {"the click area beside the marker", QPointF(3130, 3120), {}, {2700, 2400},
         {2700, 2400}, 1, 18, 0},
        {"the pen on test point 5 over the marker on lamp 1's filament, dragged to test point 12",
         QPointF(4830, 3650), QPointF(4450, 3650), {4645, 3770}, {8800, 3650}, 0, 19, 12},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w = testing_support::startMainWindow();
        if (c.marker) {
            dropMarker(*c.marker);
        }
        if (c.pen) {
            dropPen(*c.pen);
            ASSERT_NE(w->penNo, 0);
        }
        w->pointerPress(c.press);
        w->pointerMove(c.release, Qt::LeftButton);
        w->pointerRelease(c.release);
        EXPECT_EQ(w->mainSwitch, c.mainSwitch);
        EXPECT_EQ(w->faultNo, c.fault);
        EXPECT_EQ(w->penNo, c.test);
    }
}

// ---- The window as drawn ----

// clang-format off
// Front to back: a control earlier in the list is drawn over a later one.
const std::vector<std::string> kStackingOrder = {
    "Line66", "Line65", "Line64", "Image12", "Image11", "Line63", "Line62", "Line61", "Line60",
    "Label17", "Image10", "Image9", "Label16", "Label15", "Label14", "Label13", "Image8",
    "Image7", "Image6", "Image5", "Image4", "Image3", "Image2", "Image1", "Label12", "Label11",
    "Shape22", "Shape21", "Shape20", "Shape19", "Line59", "Line58", "Shape18", "Line57",
    "Line56", "Line55", "Line54", "Line53", "Line52", "Line51", "Line50", "Label10", "Label9",
    "Label8", "Label7", "Label6", "Label5", "Label4", "Label3", "Shape17", "Shape16", "Shape15",
    "Shape14", "Shape13", "Shape12", "Shape11", "Shape10", "Shape9", "Shape8", "Shape7",
    "Label2", "Label1", "Line49", "Line48", "Line47", "Line46", "Shape6", "Line43", "Line42",
    "Line41", "Line40", "Shape5", "Line45", "Line44", "Line39", "Line38", "Shape4", "Line37",
    "Line36", "Line35", "Line34", "Line33", "Line32", "Line31", "Line30", "Line29", "Line28",
    "Line27", "Line26", "Line25", "Line24", "Line23", "Line22", "Shape3", "Shape2", "Line21",
    "Line20", "Line19", "Line18", "Line17", "Line16", "Line15", "Line14", "Line13", "Line12",
    "Line11", "Line10", "Line9", "Line8", "Line7", "Line6", "Line5", "Shape1", "Line4", "Line3",
    "Line2", "Line1",
};
// clang-format on

// What stands on the main window: the lines in sight, the shapes, the labels and both tools.
drawn::Scene mainScene(const std::set<std::string>& inSight, bool lampsLit, QPointF marker) {
    drawn::Scene scene;
    for (const drawn::Wire& wire : drawn::kMainWires) {
        if (inSight.contains(wire.name)) {
            scene.wires.push_back(wire);
        }
    }
    scene.figures = drawn::kMainFigures;
    for (drawn::Figure& f : scene.figures) {
        if (lampsLit && (f.name == "Shape4" || f.name == "Shape5" || f.name == "Shape6")) {
            f.fill = kSpark;
        }
    }
    scene.addLabels(kLabels);
    scene.patches.push_back({"Image1", QRectF(marker, kMarkerAtRest.size())});
    scene.patches.push_back({"Image2", kPenAtRest});
    scene.setStackingOrder(kStackingOrder);
    return scene;
}

// Every line in its colour from end to end, every hidden one out of sight, every shape's box,
// at start, with every switch closed (the closed blades, the lamps lit) and with the live fuse
// blown (its pieces and the spark).
TEST_F(MainWindowTables, EveryLineAndShapeIsDrawnWhereTheLayoutPutsIt) {
    const std::set<std::string> open = {"Line29", "Line30", "Line31", "Line35", "Line36", "Line37"};
    const std::set<std::string> closed = {"Line50", "Line51", "Line52",
                                          "Line53", "Line54", "Line55"};
    std::set<std::string> inSight;
    for (const drawn::Wire& wire : drawn::kMainWires) {
        if (wire.shownAtStart) {
            inSight.insert(wire.name);
        }
    }
    const struct {
        const char* what;
        std::vector<QPointF> clicks;
        std::optional<QPointF> markerDrop;
        std::set<std::string> showing, going;  // lines that come into sight and go out of it
        bool lampsLit;
        QPointF marker;
    } states[] = {
        {"at start", {}, {}, {}, {}, false, kMarkerAtRest.topLeft()},
        {"with every switch closed",
         {kClickAreas[0].box.center(), kClickAreas[1].box.center(), kClickAreas[2].box.center(),
          kClickAreas[3].box.center()},
         {},
         closed,
         open,
         true,
         kMarkerAtRest.topLeft()},
        {"with the live fuse blown by the short circuit",
         {},
         QPointF(8550, 3650),
         {"Line62", "Line63", "Line64", "Line65", "Line66"},
         {"Line20"},
         false,
         {8550 - 202, 3650 - 187}},
    };
    std::map<std::string, int> sidesSeen;  // over all three states
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        for (QPointF at : state.clicks) {
            click(*w, at);
        }
        if (state.markerDrop) {
            dropMarker(*state.markerDrop);
        }
        inSight.insert(state.showing.begin(), state.showing.end());
        for (const std::string& name : state.going) {
            inSight.erase(name);
        }
        const QImage shot = drawn::grabbed(*w);
        ASSERT_EQ(shot.size(), QSize(694, 452));
        const drawn::Scene scene = mainScene(inSight, state.lampsLit, state.marker);
        for (const drawn::Wire& wire : drawn::kMainWires) {
            if (inSight.contains(wire.name)) {
                EXPECT_GT(drawn::expectWireShows(shot, scene, wire), 0)
                    << wire.name << " lies wholly under other controls";
            } else {
                drawn::expectWireAbsent(shot, scene, wire);
            }
        }
        for (const drawn::Figure& figure : scene.figures) {
            sidesSeen[figure.name] += drawn::expectFigure(shot, scene, figure);
        }
    }
    for (const drawn::Figure& figure : drawn::kMainFigures) {
        EXPECT_GT(sidesSeen[figure.name], 0) << figure.name << " lies wholly under other controls";
    }
}

// Every label's place, size and caption, and its text on the window inside its box.
TEST_F(MainWindowTables, EveryLabelStandsWithItsCaptionInsideItsBox) {
    std::set<std::string> inSight;
    for (const drawn::Wire& wire : drawn::kMainWires) {
        if (wire.shownAtStart) {
            inSight.insert(wire.name);
        }
    }
    const drawn::Scene scene = mainScene(inSight, false, kMarkerAtRest.topLeft());
    const QImage shot = drawn::grabbed(*w);
    for (const drawn::LabelRow& row : kLabels) {
        drawn::expectLabel(*w, shot, scene, row, kMeterGrey);
    }
}

}  // namespace
