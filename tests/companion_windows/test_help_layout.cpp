// The help window as a learner sees it: the wiring diagram moved up and to the left, every
// label with its caption in its box, and the wires interrupted under the point labels. The
// expected values are the layout written out once more (the diagram in
// support/drawn_layout.cpp), never the program's own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "companion_windows/form2.h"
#include "forms/label.h"
#include "support/drawn_layout.h"

namespace {

using drawn::kAutoSize;
using drawn::kBlack;
using drawn::kBorder;
using drawn::kButtonGrey;
using drawn::kCentred;
using drawn::kCyan;
using drawn::kLive;
using drawn::kMeterGrey;
using drawn::kNeutral;
using drawn::kOpaque;
using drawn::kSpark;
using drawn::kWhite;
constexpr auto kBehindMeter = drawn::Ground::BehindMeter;
constexpr unsigned kPointLabel = kOpaque | kAutoSize;

// The help diagram is the main window's, moved by (-150, -180).
constexpr double kDx = -150, kDy = -180;

struct HelpLabel {
    drawn::LabelRow row;
    const char* wire;  // the wire a point label stands on or across, if any
};

// clang-format off
const std::vector<HelpLabel> kLabels = {
    // The meter caption and counter lie wholly inside the meter box, which hides them.
    {{"Label1",  QStringLiteral("电能表"),  1080, 1620, 780, 240,  kBlack, kMeterGrey, kOpaque | kAutoSize, kBehindMeter}, nullptr},
    {{"Label11", QStringLiteral("123456"),  1110, 1380, 720, 240,  kBlack, kWhite,     kOpaque | kAutoSize, kBehindMeter}, nullptr},
    {{"Label3",  QStringLiteral("火线"),    30, 1950, 360, 180,    kBlack, kCyan,      kOpaque | kAutoSize}, nullptr},
    {{"Label4",  QStringLiteral("零线"),    60, 2910, 360, 180,    kBlack, kCyan,      kOpaque | kAutoSize}, nullptr},
    {{"Label5",  QStringLiteral("火线"),    9840, 810, 360, 180,   kBlack, kCyan,      kOpaque | kAutoSize}, nullptr},
    {{"Label6",  QStringLiteral("零线"),    9840, 1560, 360, 180,  kBlack, kCyan,      kOpaque | kAutoSize}, nullptr},
    {{"Label43", QStringLiteral("注：故障点1-22为断线，故障点22为短路，电笔测试点1-12为电笔测试位置。"),
                                            1860, 4560, 6495, 255, kBlack, kCyan,      kOpaque | kCentred}, nullptr},
    // The title's seven Latin letters at 29 px, each half as wide.
    {{"Label2",  QStringLiteral("Varnelo"), 3480, 5940, 1530, 435, kBlack, kCyan,      kOpaque | kAutoSize}, nullptr},
    {{"Label14", QStringLiteral("退出"),    9150, 5460, 705, 375,  kSpark, kButtonGrey, kOpaque | kBorder | kAutoSize | kCentred}, nullptr},
    // The fault labels.
    {{"Label7",  QStringLiteral("故障点1"),  330, 2310, 630, 180,  kBlack, kCyan, kPointLabel}, "Line1"},
    {{"Label8",  QStringLiteral("故障点2"),  2250, 1140, 630, 180, kBlack, kCyan, kPointLabel}, "Line15"},
    {{"Label9",  QStringLiteral("故障点3"),  3930, 1140, 630, 180, kBlack, kCyan, kPointLabel}, "Line11"},
    {{"Label10", QStringLiteral("故障点4"),  5250, 1140, 630, 180, kBlack, kCyan, kPointLabel}, "Line11"},
    {{"Label12", QStringLiteral("故障点5"),  6480, 1140, 630, 180, kBlack, kCyan, kPointLabel}, "Line11"},
    {{"Label13", QStringLiteral("故障点6"),  7860, 1140, 630, 180, kBlack, kCyan, kPointLabel}, "Line11"},
    {{"Label15", QStringLiteral("故障点7"),  540, 3180, 630, 180,  kBlack, kCyan, kPointLabel}, "Line2"},
    {{"Label16", QStringLiteral("故障点8"),  1800, 3150, 630, 180, kBlack, kCyan, kPointLabel}, "Line8"},
    {{"Label17", QStringLiteral("故障点9"),  3750, 1890, 630, 180, kBlack, kCyan, kPointLabel}, "Line12"},
    {{"Label18", QStringLiteral("故障点10"), 3990, 2280, 720, 180, kBlack, kCyan, kPointLabel}, "Line9"},
    {{"Label19", QStringLiteral("故障点11"), 5010, 1860, 720, 180, kBlack, kCyan, kPointLabel}, "Line12"},
    {{"Label20", QStringLiteral("故障点12"), 5220, 2280, 720, 180, kBlack, kCyan, kPointLabel}, "Line25"},
    {{"Label21", QStringLiteral("故障点13"), 6240, 1860, 720, 180, kBlack, kCyan, kPointLabel}, "Line12"},
    {{"Label22", QStringLiteral("故障点14"), 6480, 2310, 720, 180, kBlack, kCyan, kPointLabel}, "Line27"},
    {{"Label23", QStringLiteral("故障点15"), 7410, 1860, 720, 180, kBlack, kCyan, kPointLabel}, "Line12"},
    {{"Label24", QStringLiteral("故障点16"), 7740, 2310, 720, 180, kBlack, kCyan, kPointLabel}, "Line56"},
    {{"Label25", QStringLiteral("故障点17"), 2430, 2700, 720, 180, kBlack, kCyan, kPointLabel}, "Line19"},
    {{"Label26", QStringLiteral("故障点18"), 2850, 2940, 720, 180, kBlack, kCyan, kPointLabel}, "Line23"},
    {{"Label27", QStringLiteral("故障点19"), 4350, 3750, 720, 180, kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label28", QStringLiteral("故障点20"), 5700, 3780, 720, 180, kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label29", QStringLiteral("故障点21"), 6930, 3780, 720, 180, kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label42", QStringLiteral("故障点22"), 8040, 3780, 720, 180, kBlack, kCyan, kPointLabel}, nullptr},
    // The test-point labels.
    {{"Label30", QStringLiteral("电笔测试点1"),  4530, 750, 990, 180,   kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label31", QStringLiteral("电笔测试点2"),  5760, 780, 990, 180,   kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label32", QStringLiteral("电笔测试点3"),  6960, 780, 990, 180,   kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label33", QStringLiteral("电笔测试点4"),  8130, 780, 990, 180,   kBlack, kCyan, kPointLabel}, nullptr},
    {{"Label34", QStringLiteral("电笔测试点5"),  3780, 3000, 990, 180,  kBlack, kCyan, kPointLabel}, "Line9"},
    {{"Label35", QStringLiteral("电笔测试点6"),  4710, 3210, 990, 180,  kBlack, kCyan, kPointLabel}, "Line32"},
    {{"Label36", QStringLiteral("电笔测试点7"),  5220, 2940, 990, 180,  kBlack, kCyan, kPointLabel}, "Line25"},
    {{"Label37", QStringLiteral("电笔测试点8"),  5850, 3180, 990, 180,  kBlack, kCyan, kPointLabel}, "Line33"},
    {{"Label38", QStringLiteral("电笔测试点9"),  6390, 2970, 990, 180,  kBlack, kCyan, kPointLabel}, "Line27"},
    {{"Label39", QStringLiteral("电笔测试点10"), 7020, 3210, 1080, 180, kBlack, kCyan, kPointLabel}, "Line34"},
    {{"Label40", QStringLiteral("电笔测试点11"), 7560, 3000, 1080, 180, kBlack, kCyan, kPointLabel}, "Line56"},
    {{"Label41", QStringLiteral("电笔测试点12"), 8280, 3210, 1080, 180, kBlack, kCyan, kPointLabel}, "Line57"},
};
// clang-format on

// Names from first to last, as "Line22" to "Line37".
std::vector<std::string> names(const std::string& kind, int first, int last) {
    std::vector<std::string> list;
    for (int n = first; first <= last ? n <= last : n >= last; n += first <= last ? 1 : -1) {
        list.push_back(kind + std::to_string(n));
    }
    return list;
}

// Front to back: the note line and the point labels before the whole diagram, and the diagram
// in the reverse of the main window's order.
std::vector<std::string> stackingOrder() {
    const std::vector<std::vector<std::string>> parts = {
        {"Label43"},
        names("Label", 42, 15),
        {"Label13", "Label12", "Label10", "Label9", "Label8", "Label7"},
        names("Line", 1, 4),
        {"Shape1"},
        names("Line", 5, 21),
        {"Shape2", "Shape3"},
        names("Line", 22, 37),
        {"Shape4", "Line38", "Line39", "Line44", "Line45", "Shape5"},
        names("Line", 40, 43),
        {"Shape6"},
        names("Line", 46, 49),
        {"Label1", "Label2"},
        names("Shape", 7, 17),
        names("Label", 3, 6),
        names("Line", 50, 57),
        {"Shape18", "Line58", "Line59"},
        names("Shape", 19, 22),
        {"Label11", "Label14"},
    };
    std::vector<std::string> order;
    for (const auto& part : parts) {
        order.insert(order.end(), part.begin(), part.end());
    }
    return order;
}

int number(const std::string& name) {
    return std::stoi(name.substr(name.find_first_of("0123456789")));
}

// The help diagram: Line1 to Line59 and the 22 shapes of the main window moved, but for the
// neutral feed's rise 30 twips higher, the live riser 30 twips lower and the meter box filled
// with the background colour.
drawn::Scene helpScene() {
    drawn::Scene scene;
    for (drawn::Wire wire : drawn::kMainWires) {
        if (number(wire.name) > 59) {
            continue;
        }
        wire.x1 += kDx;
        wire.x2 += kDx;
        wire.y1 += kDy;
        wire.y2 += kDy;
        if (wire.name == "Line14") {
            wire = {"Line14", 2400, 3270, 2400, 1950, kNeutral, 2, true};
        } else if (wire.name == "Line23") {
            wire = {"Line23", 3480, 3300, 3480, 1260, kLive, 2, true};
        }
        scene.wires.push_back(wire);
    }
    for (drawn::Figure figure : drawn::kMainFigures) {
        figure.left += kDx;
        figure.top += kDy;
        if (figure.name == "Shape1") {
            figure.fill = kCyan;
        }
        scene.figures.push_back(figure);
    }
    std::vector<drawn::LabelRow> rows;
    for (const HelpLabel& label : kLabels) {
        rows.push_back(label.row);
    }
    scene.addLabels(rows);
    scene.setStackingOrder(stackingOrder());
    return scene;
}

// A level or upright wire in pixels: its two rows (or columns) are across - 1 and across, and
// along it, it paints from `from` to `to`, its square ends included.
struct LevelRun {
    bool upright;
    int across, from, to;

    explicit LevelRun(const drawn::Wire& w) : upright(w.x1 == w.x2) {
        const double a = upright ? w.y1 : w.x1, b = upright ? w.y2 : w.x2;
        across = static_cast<int>((upright ? w.x1 : w.y1) / 15);
        from = static_cast<int>(std::min(a, b) / 15) - 1;
        to = static_cast<int>(std::max(a, b) / 15);
    }
    QPoint pixel(int along, int side) const {
        return upright ? QPoint(across - 1 + side, along) : QPoint(along, across - 1 + side);
    }
};

class HelpWindowLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        shot = drawn::grabbed(help);
        ASSERT_EQ(shot.size(), QSize(700, 447));
    }

    Form2 help;
    const drawn::Scene scene = helpScene();
    QImage shot;
};

// Every line in its colour from end to end, the closed blades out of sight, every shape's box.
TEST_F(HelpWindowLayout, EveryLineAndShapeIsDrawnMovedUpAndLeft) {
    for (const drawn::Wire& wire : scene.wires) {
        if (wire.shownAtStart) {
            const int inSight = drawn::expectWireShows(shot, scene, wire);
            // The neutral feed's bottom run lies wholly under the label of fault point 8.
            if (wire.name != "Line8") {
                EXPECT_GT(inSight, 0) << wire.name << " lies wholly under other controls";
            }
        } else {
            drawn::expectWireAbsent(shot, scene, wire);
        }
    }
    for (const drawn::Figure& figure : scene.figures) {
        EXPECT_GT(drawn::expectFigure(shot, scene, figure), 0)
            << figure.name << " lies wholly under other controls";
    }
}

// Every label's place, size and caption, and its text on the window inside its box; the meter
// caption and counter nowhere in sight.
TEST_F(HelpWindowLayout, EveryLabelStandsWithItsCaptionInsideItsBox) {
    ASSERT_EQ(kLabels.size(), 43u);
    for (const HelpLabel& label : kLabels) {
        drawn::expectLabel(help, shot, scene, label.row, kCyan);
    }
}

// Where a wire runs under a point label, the label's box interrupts it exactly: the wire shows
// up to the pixel just outside each side of the box that it runs across, and nowhere inside.
TEST_F(HelpWindowLayout, AWireUnderAPointLabelIsInterruptedExactlyOverTheLabel) {
    for (const HelpLabel& label : kLabels) {
        if (label.row.ground != drawn::Ground::Window || (label.row.style & kBorder) != 0) {
            continue;
        }
        SCOPED_TRACE(label.row.name);
        const auto* control = dynamic_cast<const forms::Label*>(help.control(label.row.name));
        ASSERT_NE(control, nullptr);
        // The box as it stands, in pixels; its place is checked against the layout elsewhere.
        const QRect box(static_cast<int>(label.row.left / 15), static_cast<int>(label.row.top / 15),
                        static_cast<int>(control->Width() / 15),
                        static_cast<int>(control->Height() / 15));
        std::map<std::string, int> sidesSeen;  // the wires that run under the box
        for (const drawn::Wire& wire : scene.wires) {
            if (wire.colour != kLive && wire.colour != kNeutral) {
                continue;
            }
            const LevelRun run(wire);
            const int boxFrom = run.upright ? box.top() : box.left();
            const int boxTo = run.upright ? box.bottom() : box.right();
            const int acrossFrom = run.upright ? box.left() : box.top();
            const int acrossTo = run.upright ? box.right() : box.bottom();
            if (run.across - 1 < acrossFrom || run.across > acrossTo || run.to < boxFrom ||
                run.from > boxTo) {
                continue;  // not wholly under the box
            }
            int& seen = sidesSeen[wire.name];
            for (int side : {0, 1}) {
                for (int along = std::max(run.from, boxFrom); along <= std::min(run.to, boxTo);
                     ++along) {
                    const QPoint p = run.pixel(along, side);
                    EXPECT_NE(shot.pixelColor(p), wire.colour)
                        << wire.name << " shows through the label at " << p.x() << ", " << p.y();
                }
                for (auto [outside, runsThere] : {std::pair{boxFrom - 1, run.from < boxFrom},
                                                  std::pair{boxTo + 1, run.to > boxTo}}) {
                    const QPoint p = run.pixel(outside, side);
                    if (runsThere &&
                        !scene.hidden(p.x(), p.y(), wire.name, wire.colour, label.row.name)) {
                        ++seen;
                        EXPECT_EQ(shot.pixelColor(p), wire.colour)
                            << wire.name << " stops short of the label, at " << p.x() << ", "
                            << p.y();
                    }
                }
            }
        }
        if (label.wire != nullptr) {
            ASSERT_TRUE(sidesSeen.contains(label.wire)) << label.wire << " does not run under it";
            EXPECT_GT(sidesSeen[label.wire], 0) << label.wire << " is nowhere in sight beside it";
        }
    }
}

}  // namespace
