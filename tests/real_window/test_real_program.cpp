// The real program on a display of its own, worked with the real pointer and checked by the
// pixels of screenshots: the start with the opening credits, the first view of the main
// window, the ways out of the run, the switches and the lamps, the short circuit with its
// spark, the tools-back button, the test pen's neon, the meter, and the help window.
// Positions are twips of the window's client area.
#include <QElapsedTimer>
#include <QLineF>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "real_window/real_program.h"

namespace real_window {
namespace {

const QColor kCyan(128, 255, 255);
const QColor kLive(192, 0, 0);
const QColor kNeutral(0, 0, 192);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

// The main window's click targets: middles of the click areas and the buttons.
const QPointF kMainSwitch(2670 + 397, 2370 + 292);
const QPointF kSwitch1(4950 + 277, 2640 + 292);
const QPointF kToolsBack(7860 + 600, 5640 + 172);
const QPointF kExit(9240 + 352, 5640 + 187);
const QPointF kHelp(9300 + 315, 5010 + 172);
const QPointF kHelpExit(9150 + 352, 5460 + 187);  // in the help window

// The tools' boxes at their resting places, and the meter counter.
const QRectF kMarkerRest(120, 4000, 405, 375);
const QRectF kPenRest(800, 4000, 795, 1005);
const QRectF kCounter(1260, 1560, 720, 240);

// Each switch: a point on its open blade, and one on the path of its closed blade that the
// open blade does not cross.
struct Blades {
    const char* name;
    QPointF openBlade, closedBlade;
};
const Blades kBlades[] = {
    {"main switch", {3375, 2625}, {2910, 2700}},
    {"lamp switch 1", {5190, 2910}, {5070, 2900}},
    {"lamp switch 2", {6510, 2910}, {6390, 2900}},
    {"lamp switch 3", {7710, 2910}, {7590, 2900}},
};

// Inside each lamp's circle, left and right of its centre, clear of its cross.
const QPointF kLampCentres[] = {{4837, 3697}, {6157, 3697}, {7357, 3697}};

// On the three spark rays, right of the live fuse.
const QPointF kSparkRays[] = {{3345, 3315}, {3390, 3150}, {3360, 2970}};
// On the live wire through the live fuse: the gap of a blown fuse, and the two pieces.
const QPointF kFuseGap(3150, 3225);
const QPointF kFusePieces[] = {{3150, 3000}, {3150, 3400}};

QPoint centred(QSize size) {
    return {(1280 - size.width()) / 2, (1024 - size.height()) / 2};
}

// "program specified minimum size: 694 by 452" and its maximum twin, from xprop.
QSize hintedSize(const QString& hints, const QString& which) {
    const QRegularExpression re(which + QStringLiteral(" size: (\\d+) by (\\d+)"));
    const QRegularExpressionMatch m = re.match(hints);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

void expectSwitches(const QImage& shot, std::array<bool, 4> closed) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kBlades[i].name);
        const QColor open = pixelAt(shot, kBlades[i].openBlade);
        const QColor shut = pixelAt(shot, kBlades[i].closedBlade);
        EXPECT_EQ(isDark(open), !closed[i]) << "open blade";
        EXPECT_EQ(isBackground(open), closed[i]) << "open blade";
        EXPECT_EQ(isDark(shut), closed[i]) << "closed blade";
        EXPECT_EQ(isBackground(shut), !closed[i]) << "closed blade";
    }
}

void expectLamps(const QImage& shot, std::array<bool, 3> lit) {
    for (int i = 0; i < 3; ++i) {
        for (const double dx : {-60.0, 60.0}) {
            EXPECT_EQ(pixelAt(shot, kLampCentres[i] + QPointF(dx, 0)), lit[i] ? kRed : kCyan)
                << "inside lamp " << i + 1;
        }
    }
}

bool sparkShown(const QImage& shot) {
    return pixelAt(shot, kSparkRays[1]) == kRed;
}

void expectSpark(const QImage& shot, bool shown) {
    for (const QPointF& ray : kSparkRays) {
        EXPECT_EQ(pixelAt(shot, ray), shown ? kRed : kCyan)
            << "spark ray at " << ray.x() << ", " << ray.y();
    }
}

void expectFuse(const QImage& shot, bool blown) {
    EXPECT_EQ(pixelAt(shot, kFuseGap), blown ? kCyan : kLive) << "inside the live fuse";
    for (const QPointF& piece : kFusePieces) {
        EXPECT_EQ(pixelAt(shot, piece), kLive) << "live wire at the fuse, y " << piece.y();
    }
    EXPECT_EQ(pixelAt(shot, {2910, 3225}), kNeutral) << "neutral fuse";
}

int redIn(const QImage& shot, QRectF box) {
    return countPixels(shot, box, isRedGlow);
}
int drawnIn(const QImage& shot, QRectF box) {
    return countPixels(shot, box, [](QColor c) { return !isBackground(c); });
}

// The largest share of black pixels on the two pixel lines along any edge of a box: a
// border would draw one of them black from end to end.
double blackestEdge(const QImage& shot, QRectF box) {
    const double step = 15;
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    const QRectF lines[] = {
        {l, t, step, box.height()},        {l + step, t, step, box.height()},
        {r - step, t, step, box.height()}, {r - 2 * step, t, step, box.height()},
        {l, t, box.width(), step},         {l, t + step, box.width(), step},
        {l, b - step, box.width(), step},  {l, b - 2 * step, box.width(), step},
    };
    double blackest = 0;
    for (const QRectF& line : lines) {
        const int all = countPixels(shot, line, [](QColor) { return true; });
        blackest = std::max(blackest, double(countPixels(shot, line, isDark)) / std::max(all, 1));
    }
    return blackest;
}

// A point of a tool's picture in a shot: its drawn pixel nearest the box's middle.
std::optional<QPointF> onPicture(const QImage& shot, QRectF box) {
    std::optional<QPointF> best;
    double bestDistance = 1e9;
    for (int y = int(std::ceil(box.top() / 15)); y * 15 < box.bottom(); ++y) {
        for (int x = int(std::ceil(box.left() / 15)); x * 15 < box.right(); ++x) {
            const QPointF p(x * 15, y * 15);
            const double d = QLineF(p, box.center()).length();
            if (!isBackground(pixelAt(shot, p)) && d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
    }
    return best;
}

// The main window has been painted: its wires and its counter are there.
bool diagramDrawn(const QImage& shot) {
    return pixelAt(shot, {600, 2610}) == kLive &&
           countPixels(shot, kCounter, [](QColor c) { return c == kWhite; }) > 0;
}

void expectToolsAtRest(const QImage& shot) {
    EXPECT_GT(redIn(shot, kMarkerRest), 150) << "the fault marker's red disc at its resting place";
    EXPECT_GT(drawnIn(shot, kPenRest), 150) << "the test pen's picture at its resting place";
    EXPECT_EQ(redIn(shot, kPenRest), 0) << "the resting pen's neon is dark";
}

// ---- Start-up ----

TEST_F(RealProgramTest, StartsWithTheCreditsThenShowsTheMainWindowInItsStartingState) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << "no opening credits window of 485 x 367: "
                         << program.report().toStdString();
    QElapsedTimer sinceCredits;
    sinceCredits.start();
    EXPECT_EQ(program.windows(kTitle).size(), 1u) << "the main window waits for the credits";
    EXPECT_EQ(credits->geometry.topLeft(), centred(kCreditsSize));
    keep(program.waitForShot(
             *credits,
             [](const QImage& s) {
                 return drawnIn(s, {1830, 930, 3945, 435}) > 0;
             },
             2000),
         "credits");

    program.click(*credits, {150, 150});
    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    ASSERT_TRUE(main) << "no main window of 694 x 452 after a click on the credits: "
                      << program.report().toStdString();
    // Left alone, the credits would stay three seconds: the click sent them away.
    RecordProperty("credits_ms", int(sinceCredits.elapsed()));
    EXPECT_LT(sinceCredits.elapsed(), 2000);
    EXPECT_TRUE(program.waitUntilGone(*credits, 1000));
    EXPECT_EQ(main->geometry.topLeft(), centred(kMainSize));
    const QString hints = program.sizeHints(*main);
    EXPECT_EQ(hintedSize(hints, "minimum"), kMainSize) << hints.toStdString();
    EXPECT_EQ(hintedSize(hints, "maximum"), kMainSize) << hints.toStdString();

    const QImage view = program.waitForShot(
        *main,
        [](const QImage& s) {
            return pixelAt(s, {600, 2610}) == kLive;
        },
        3000);
    keep(view, "first_view");
    const struct {
        QPointF at;
        QColor colour;
        const char* what;
    } spots[] = {
        {{600, 2610}, kLive, "incoming live line"},
        {{6000, 1410}, kLive, "live bus"},
        {{8790, 3000}, kLive, "socket's live drop"},
        {{600, 3450}, kNeutral, "incoming neutral line"},
        {{6000, 2130}, kNeutral, "neutral bus"},
        {{4590, 3000}, kNeutral, "lamp 1's neutral drop"},
        {{1150, 1500}, kGrey, "meter box, left of the counter"},
        {{2040, 2100}, kGrey, "meter box, right of the caption"},
        {{30, 30}, kCyan, "window background"},
    };
    for (const auto& s : spots) {
        EXPECT_EQ(pixelAt(view, s.at), s.colour) << s.what;
    }
    // The counter: black digits on white.
    const int counterPixels = countPixels(view, kCounter, [](QColor) { return true; });
    EXPECT_GT(countPixels(view, kCounter, [](QColor c) { return c == kWhite; }), counterPixels / 2);
    EXPECT_GT(countPixels(view, kCounter, isDark), 30) << "the counter's digits";

    expectLamps(view, {false, false, false});
    expectSwitches(view, {false, false, false, false});
    expectFuse(view, false);
    expectSpark(view, false);
    expectToolsAtRest(view);
    // Neither tool stands where the layout first puts it, above the live bus and below the
    // fault marker's resting place.
    EXPECT_EQ(drawnIn(view, {5070, 420, 795, 880}), 0);
    EXPECT_EQ(drawnIn(view, {150, 4500, 405, 675}), 0);
    EXPECT_LT(blackestEdge(view, kMarkerRest), 0.5) << "a border around the fault marker";
    EXPECT_LT(blackestEdge(view, kPenRest), 0.5) << "a border around the test pen";
    EXPECT_FALSE(log().contains(QStringLiteral("fonts-arphic-uming")))
        << "a missing Song typeface reported where one is installed";
}

// ---- Leaving the run ----

struct Leaving {
    const char* name;
    bool closeBoxes;  // the credits and the main window closed by their close boxes
};

void PrintTo(const Leaving& leaving, std::ostream* out) {
    *out << leaving.name;
}

class LeavingTheRun : public RealProgramTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTheRun, ShowsTheClosingScreenForAboutThreeSecondsThenEndsWithStatusZero) {
    const std::optional<Window> main = skipCredits(GetParam().closeBoxes);
    ASSERT_TRUE(main);
    if (GetParam().closeBoxes) {
        ASSERT_TRUE(program.closeBox(*main));
    } else {
        program.click(*main, kExit);
    }
    const std::optional<Window> closing = program.waitForWindow(kTitle, kClosingSize, 3000);
    ASSERT_TRUE(closing) << "no closing screen of 438 x 315: " << program.report().toStdString();
    QElapsedTimer shown;
    shown.start();
    EXPECT_EQ(closing->geometry.topLeft(), centred(kClosingSize));
    const QImage screen = program.shot(*closing);
    keep(screen, "closing_screen");
    EXPECT_GT(drawnIn(screen, {1830, 2100, 3315, 825}), 100) << "the welcome text";
    EXPECT_TRUE(program.running()) << "the run ends only when the closing screen has gone";

    ASSERT_TRUE(program.waitUntilGone(*closing, 6000)) << "the closing screen stays";
    RecordProperty("closing_screen_ms", int(shown.elapsed()));
    // At the third tick, about 3 s after it came up: a close at the second would be at 2 s.
    EXPECT_GT(shown.elapsed(), 2500);
    EXPECT_LT(shown.elapsed(), 4500);
    const std::optional<int> status = program.waitForExit(3000);
    ASSERT_TRUE(status) << "the program did not end, or crashed";
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Varnelo, LeavingTheRun,
                         ::testing::Values(Leaving{"ByTheExitButton", false},
                                           Leaving{"ByTheCloseBoxes", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The learner's hands ----

TEST_F(RealProgramTest, ClosingTheMainSwitchAndSwitchOneLightsLampOneAndTheMeterCounts) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const QImage before = program.waitForShot(*main, diagramDrawn, 3000);
    program.click(*main, kMainSwitch);
    program.click(*main, kSwitch1);
    const QImage lit = program.waitForShot(
        *main, [](const QImage& s) { return pixelAt(s, kLampCentres[0]) == kRed; }, 2000);
    keep(lit, "lamp_1_lit");
    expectSwitches(lit, {true, true, false, false});
    expectLamps(lit, {true, false, false});
    expectFuse(lit, false);
    expectToolsAtRest(lit);

    // One lamp lit: the counter goes on at the next tick of the meter's one-second timer.
    QElapsedTimer clock;
    clock.start();
    const QImage counted = program.waitForShot(
        *main, [&](const QImage& s) { return !sameBox(s, before, kCounter); }, 2500);
    keep(counted, "meter_counted");
    EXPECT_FALSE(sameBox(counted, before, kCounter)) << "the counter did not move";
    RecordProperty("meter_moved_ms", int(clock.elapsed()));
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST_F(RealProgramTest, TheShortCircuitBlowsTheLiveFuseWithABriefSparkUntilToolsBack) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    program.click(*main, kMainSwitch);
    program.click(*main, kSwitch1);
    program.waitForShot(
        *main, [](const QImage& s) { return pixelAt(s, kLampCentres[0]) == kRed; }, 2000);

    // The fault marker onto the socket: the short circuit meets the closed main switch.
    program.drag(*main, kMarkerRest.center(), {8550, 3650});
    QElapsedTimer sinceBlow;
    sinceBlow.start();
    const QImage blown = program.waitForShot(*main, sparkShown, 2000);
    keep(blown, "fuse_blown");
    expectFuse(blown, true);
    expectSpark(blown, true);
    expectLamps(blown, {false, false, false});
    EXPECT_EQ(redIn(blown, kMarkerRest), 0) << "the fault marker left its resting place";
    EXPECT_GT(redIn(blown, {8550 - 202, 3650 - 187, 405, 375}), 150)
        << "the short-circuit marker centred on the socket";

    // The spark goes out at the second tick after the blow: after one to two seconds.
    const QImage out = program.waitForShot(
        *main, [](const QImage& s) { return !sparkShown(s); }, 3000);
    const qint64 sparkShownFor = sinceBlow.elapsed();
    keep(out, "spark_out");
    expectSpark(out, false);
    RecordProperty("spark_ms", int(sparkShownFor));
    EXPECT_GT(sparkShownFor, 800);
    EXPECT_LT(sparkShownFor, 2700);
    expectFuse(out, true);
    // At least one tick came and went with no lamp lit: the meter stood still.
    EXPECT_TRUE(sameBox(out, blown, kCounter)) << "the meter counted with every lamp dark";

    // Tools back: the fault cleared, the fuse mended, both tools at rest, lamp 1 lit again.
    program.click(*main, kToolsBack);
    const QImage back = program.waitForShot(
        *main, [](const QImage& s) { return pixelAt(s, kFuseGap) == kLive; }, 2000);
    keep(back, "tools_back");
    expectFuse(back, false);
    expectSpark(back, false);
    expectToolsAtRest(back);
    EXPECT_EQ(redIn(back, {8550 - 202, 3650 - 187, 405, 375}), 0) << "the marker left the socket";
    expectLamps(back, {true, false, false});
    expectSwitches(back, {true, true, false, false});
}

TEST_F(RealProgramTest, TheTestPenGlowsOnALiveLampTerminalAndStaysDarkOnADeadOne) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    program.click(*main, kMainSwitch);
    program.click(*main, kSwitch1);
    const QImage ready = program.waitForShot(
        *main, [](const QImage& s) { return pixelAt(s, kLampCentres[0]) == kRed; }, 2000);

    // Test point 6, lamp 1's live-side terminal: the pen hangs from its tip, the top-left
    // corner of its box, on (4960, 3700).
    const QRectF onPoint6(4960, 3700, 795, 1005);
    const QRectF insidePoint6 = onPoint6.adjusted(30, 30, -30, -30);
    const auto penOnPoint6 = [&](const QImage& s) {
        return drawnIn(s, kPenRest) == 0 && drawnIn(s, insidePoint6) > 150;
    };
    const auto dropPenOnPoint6 = [&](const QImage& shot) {
        const std::optional<QPointF> grip = onPicture(shot, kPenRest);
        EXPECT_TRUE(grip) << "no pen picture at its resting place";
        program.drag(*main, grip.value_or(kPenRest.center()), {4960, 3600});
        return program.waitForShot(*main, penOnPoint6, 2000);
    };

    const QImage glowing = dropPenOnPoint6(ready);
    keep(glowing, "pen_glowing");
    EXPECT_TRUE(penOnPoint6(glowing)) << "the pen is not on test point 6";
    // The tip lies in the box's upper-left corner and the hand in the lower-right one.
    EXPECT_GT(drawnIn(glowing, {5000, 3730, 90, 90}), 5) << "the tip";
    EXPECT_GT(drawnIn(glowing, {5455, 4405, 300, 300}), 40) << "the hand";
    EXPECT_EQ(drawnIn(glowing, {5455, 3730, 300, 300}), 0) << "upper-right corner";
    EXPECT_EQ(drawnIn(glowing, {4990, 4405, 300, 300}), 0) << "lower-left corner";
    expectLamps(glowing, {true, false, false});
    const int glow = redIn(glowing, insidePoint6);

    // Lamp switch 1 open: the pen goes back to rest; on the same terminal it stays dark now.
    program.click(*main, kSwitch1);
    const QImage rested = program.waitForShot(
        *main, [](const QImage& s) { return drawnIn(s, kPenRest) > 150; }, 2000);
    keep(rested, "pen_back_at_rest");
    expectToolsAtRest(rested);
    expectLamps(rested, {false, false, false});
    const QImage dark = dropPenOnPoint6(rested);
    keep(dark, "pen_dark");
    EXPECT_TRUE(penOnPoint6(dark)) << "the pen is not on test point 6";
    const int noGlow = redIn(dark, insidePoint6);
    RecordProperty("red_pixels_glowing", glow);
    RecordProperty("red_pixels_dark", noGlow);
    EXPECT_GE(glow, 10) << "the neon does not glow on the live terminal";
    EXPECT_GE(glow, noGlow + 10);
    EXPECT_LE(noGlow, 3) << "the neon glows on a dead terminal";
}

// ---- The help window ----

TEST_F(RealProgramTest, HelpShowsTheNumberedDiagramAndGivesTheMainWindowBackAsItWas) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    // A state worth keeping: both switches closed, lamp 1's filament broken (so that no lamp
    // lights and the meter stands still), the pen glowing on lamp 1's live-side terminal.
    program.click(*main, kMainSwitch);
    program.click(*main, kSwitch1);
    program.drag(*main, kMarkerRest.center(), {4830, 3650});
    program.waitForShot(
        *main, [](const QImage& s) { return redIn(s, kMarkerRest) == 0; }, 2000);
    const QImage beforePen = program.shot(*main);
    const std::optional<QPointF> grip = onPicture(beforePen, kPenRest);
    ASSERT_TRUE(grip);
    program.drag(*main, *grip, {5150, 3600});
    const QImage before = program.waitForShot(
        *main, [](const QImage& s) { return drawnIn(s, kPenRest) == 0; }, 2000);
    keep(before, "main_before_help");
    ASSERT_EQ(drawnIn(before, kPenRest), 0) << "the pen did not reach test point 6";

    program.click(*main, kHelp);
    const std::optional<Window> help = program.waitForWindow(kHelpTitle, kHelpSize, 3000);
    ASSERT_TRUE(help) << "no help window \"Varnelo帮助\" of 700 x 447 after a click on 帮助: "
                      << program.report().toStdString();
    EXPECT_TRUE(program.waitUntilGone(*main, 1000)) << "the main window stays in sight";
    EXPECT_EQ(help->geometry.topLeft(), centred(kHelpSize));
    const QImage diagram = program.waitForShot(
        *help,
        [](const QImage& s) {
            return pixelAt(s, {285, 2430}) == kLive;
        },
        2000);
    keep(diagram, "help");

    // The meter is an empty box: its border, and inside neither caption nor counter.
    const QRectF meter(960, 1230, 975, 735);
    EXPECT_TRUE(isDark(pixelAt(diagram, {965, 1600}))) << "the meter box's left border";
    EXPECT_EQ(drawnIn(diagram, meter.adjusted(45, 45, -45, -45)), 0) << "inside the meter box";
    // The point labels hide the wires under them over their width.
    const struct {
        const char* label;
        QRectF box;
        double wireY;
        QColor wire;
        double leftOf, rightOf;  // x of the wire beside the label on either side
    } labels[] = {
        {"故障点1", {330, 2310, 630, 180}, 2430, kLive, 285, 1020},
        {"故障点2", {2250, 1140, 630, 180}, 1230, kLive, 2190, 2940},
        {"故障点3", {3930, 1140, 630, 180}, 1230, kLive, 3870, 4620},
        {"故障点7", {540, 3180, 630, 180}, 3270, kNeutral, 400, 1300},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label);
        const QRectF under(l.box.left() + 30, l.wireY - 15, l.box.width() - 60, 45);
        EXPECT_EQ(countPixels(diagram, under, [&](QColor c) { return c == l.wire; }), 0);
        EXPECT_EQ(pixelAt(diagram, {l.leftOf, l.wireY}), l.wire);
        EXPECT_EQ(pixelAt(diagram, {l.rightOf, l.wireY}), l.wire);
    }
    // The diagram in its starting state, whatever the main window shows: switches open,
    // lamp 1 dark.
    EXPECT_TRUE(isDark(pixelAt(diagram, kBlades[0].openBlade - QPointF(150, 180))));
    EXPECT_TRUE(isBackground(pixelAt(diagram, kBlades[0].closedBlade - QPointF(150, 180))));
    EXPECT_TRUE(isDark(pixelAt(diagram, kBlades[1].openBlade - QPointF(150, 180))));
    EXPECT_TRUE(isBackground(pixelAt(diagram, kBlades[1].closedBlade - QPointF(150, 180))));

    program.click(*help, kHelpExit);
    ASSERT_TRUE(program.waitUntilGone(*help, 2000)) << "the help window stays";
    const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 2000);
    ASSERT_TRUE(back) << "the main window did not come back: " << program.report().toStdString();
    EXPECT_EQ(back->geometry, main->geometry);
    const QImage after = program.waitForShot(
        *back, [&](const QImage& s) { return differingPixels(s, before) == 0; }, 2000);
    keep(after, "main_after_help");
    EXPECT_EQ(differingPixels(after, before), 0) << "the main window came back changed";
}

}  // namespace
}  // namespace real_window
