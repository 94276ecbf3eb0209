// The main window in-process: its first view, the evaluation through its controls, the switch
// clicks and the tools-back button, the tools' drops, the meter and the spark, the pointer
// readout, and the roads to the help window and out of the run. The handlers are driven
// through the forms layer's own pointer routing; the timer is ticked by calling its handler.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "assets/pictures.h"
#include "main_window/form1.h"
#include "support/windows.h"

namespace {

using testing_support::click;
using testing_support::drag;
using testing_support::pixelAt;

// Pixels of a grab are compared with these exactly, without tolerance.
const QColor kCyan(128, 255, 255);
const QColor kLive(192, 0, 0);
const QColor kNeutral(0, 0, 192);
const QColor kRed(255, 0, 0);

// Middles of the click areas and the buttons.
const QPointF kMainSwitch(2670 + 400, 2370 + 300);
// Each point is an area's left and top corner plus an offset into it, in twips, 15 to the pixel:
// this one is pixel 348, 196 when cut to whole pixels.
const QPointF kSwitch1(4950 + 280, 2640 + 300);
const QPointF kSwitch2(6300 + 280, 2670 + 300);
const QPointF kSwitch3(7440 + 280, 2640 + 300);
const QPointF kToolsBack(7860 + 300, 5640 + 150);

// Each test starts from a newly started window, and the tests that walk a table of tool drops
// start another one for each row. The helpers read the picture the user sees (visible lines, fill
// styles, pictures) and not the window's variables, so a test can hold one against the other.
class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override { w = testing_support::startMainWindow(); }

    // The picture holder (3..10) whose picture the test pen shows, or 0.
    int penPicture() const {
        // The pen's picture is recognised by its cache key, which copies of one Qt image share, so
        // this finds the holder it was taken from without comparing pixels. The same picture
        // loaded a second time would have another key and give 0.
        const forms::Image* holders[] = {&w->Image3, &w->Image4, &w->Image5, &w->Image6,
                                         &w->Image7, &w->Image8, &w->Image9, &w->Image10};
        for (int i = 0; i < 8; ++i) {
            if (w->Image2.Picture().cacheKey() == holders[i]->Picture().cacheKey()) {
                return i + 3;
            }
        }
        return 0;
    }
    // Neither this nor the next helper is the other's negation: with some third picture in the
    // marker both would be false, so a test asks for the one it expects.
    bool markerShowsShortCircuit() const {
        return w->Image1.Picture().cacheKey() == w->Image12.Picture().cacheKey();
    }
    bool markerShowsBreak() const {
        return w->Image1.Picture().cacheKey() == w->Image11.Picture().cacheKey();
    }
    // A lamp counts as lit when its circle has fill style 0; with another style the window's
    // background shows through it.
    std::array<bool, 3> lamps() const {
        return {w->Shape4.FillStyle() == 0, w->Shape5.FillStyle() == 0, w->Shape6.FillStyle() == 0};
    }
    // The fuse is drawn by three lines, two for the blown state and one for the whole wire. Every
    // call also checks that they agree, so a half-switched drawing fails the test that asked,
    // whichever line gives the answer.
    bool fuseBlown() const {
        const bool blown = w->Line62.Visible();
        EXPECT_EQ(w->Line63.Visible(), blown);
        EXPECT_EQ(w->Line20.Visible(), !blown);
        return blown;
    }
    bool sparkShown() const {
        const bool shown = w->Line64.Visible();
        EXPECT_EQ(w->Line65.Visible(), shown);
        EXPECT_EQ(w->Line66.Visible(), shown);
        return shown;
    }
    // The point is where the button is released. It decides what is selected, and the tool may
    // then come to rest elsewhere.
    void dropMarker(QPointF at) { drag(*w, w->Image1, at); }
    void dropPen(QPointF at) { drag(*w, w->Image2, at); }
    // The clicks toggle, so this closes the switches only when all four are open; after an earlier
    // click it would open that one again. The main switch goes first, which leaves the lamps to
    // light one by one.
    void closeAll() {
        click(*w, kMainSwitch);
        click(*w, kSwitch1);
        click(*w, kSwitch2);
        click(*w, kSwitch3);
    }

    std::unique_ptr<Form1> w;
};

// ---- The first view ----

TEST_F(MainWindow, FirstViewIsTheStartingState) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Varnelo");
    EXPECT_EQ(w->size(), QSize(694, 452));
    EXPECT_EQ(w->mainSwitch + w->switch1 + w->switch2 + w->switch3, 0);
    EXPECT_EQ(w->faultNo, 0);
    EXPECT_EQ(w->penNo, 0);
    EXPECT_EQ(w->sparkTicks, 0);
    EXPECT_EQ(w->meterCount, 123456);
    EXPECT_EQ(w->Label11.Caption(), "123456");
    EXPECT_EQ(lamps(), (std::array<bool, 3>{false, false, false}));
    for (const forms::Line* open :
         {&w->Line29, &w->Line30, &w->Line31, &w->Line35, &w->Line36, &w->Line37}) {
        EXPECT_TRUE(open->Visible()) << open->name();
    }
    for (const forms::Line* closed : {&w->Line50, &w->Line51, &w->Line52, &w->Line53, &w->Line54,
                                      &w->Line55, &w->Line60, &w->Line61}) {
        EXPECT_FALSE(closed->Visible()) << closed->name();
    }
    EXPECT_FALSE(fuseBlown());
    EXPECT_TRUE(w->Line19.Visible());
    EXPECT_FALSE(sparkShown());
    EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), QPointF(120, 4000));
    EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), QPointF(800, 4000));
    EXPECT_EQ(QSizeF(w->Image1.Width(), w->Image1.Height()), QSizeF(405, 375));
    EXPECT_EQ(QSizeF(w->Image2.Width(), w->Image2.Height()), QSizeF(795, 1005));
    EXPECT_TRUE(markerShowsBreak());
    EXPECT_EQ(penPicture(), 3);
    EXPECT_EQ(w->Image1.BorderStyle(), 0);
    EXPECT_EQ(w->Image2.BorderStyle(), 0);
    EXPECT_FALSE(w->Label12.Visible());
    // The arrays are used from 1, as the fault points are numbered. A rectangle without width or
    // height could never be hit, because a release has to lie strictly between its edges.
    for (int n = 1; n <= 22; ++n) {
        EXPECT_LT(w->hitLeft[n], w->hitRight[n]);
        EXPECT_LT(w->hitTop[n], w->hitBottom[n]);
    }
    // The right edge that the marker's drop test probes from both sides, with releases at 1199 and
    // 1200.
    EXPECT_EQ(w->hitRight[1], 1200);
    EXPECT_EQ(w->markY[22], 3650);
}

TEST_F(MainWindow, TheWindowGoesBackToItsPlaceWhenMoved) {
    const QPoint home = w->pos();
    // At once: a move right after the window was placed is undone like any later one.
    w->move(home + QPoint(40, 30));  // as a drag of the title bar would
    QCoreApplication::processEvents();
    // The second round lets a move back that was only posted during the first one take effect
    // before the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pos(), home);
}

TEST_F(MainWindow, FirstViewPixels) {
    const QImage shot = w->grab().toImage();
    // The points below are turned into pixels at one device pixel to the logical one, so a scaled
    // grab stops the test here: 600, 2610 has to be pixel 40, 174.
    ASSERT_EQ(shot.size(), QSize(694, 452));
    const struct {
        QPointF at;
        QColor colour;
        const char* what;
    } cases[] = {
        {{600, 2610}, kLive, "incoming live line"},
        {{600, 3450}, kNeutral, "incoming neutral line"},
        {{6000, 1410}, kLive, "live bus"},
        {{6000, 2130}, kNeutral, "neutral bus"},
        {{1150, 1500}, QColor(192, 192, 192), "meter box"},
        {{4838, 3640}, kCyan, "lamp 1 dark: the background shows inside its circle"},
        {{3150, 3150}, kLive, "live wire through the live fuse"},
        {{3450, 3150}, kCyan, "no spark ray"},
        {{30, 30}, kCyan, "background"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixelAt(shot, c.at), c.colour) << c.what;
    }
}

// ---- The evaluation through the controls ----

// Each case: the switches, the fault, the test point, whether the fuse is blown before; then
// what the lamps, the fuse, the spark and the pen show after one evaluation.
TEST_F(MainWindow, EvaluationWritesLampsFuseSparkAndPen) {
    // In these rows an even pen picture means that the point is live, an odd one that it is not.
    // At test point 5 with fault 10, live comes through switch 1 and the lamp but cannot leave by
    // the broken neutral, so the pen shows 6; with the switch open it shows 5. The same happens at
    // point 11 with fault 7, where the live comes back through lamp 2.
    const struct {
        const char* what;
        int main, s1, s2, s3, fault, pen;
        bool blownBefore;
        std::array<bool, 3> lit;
        bool blown, spark;
        int picture;
    } cases[] = {
        {"main switch only", 1, 0, 0, 0, 0, 0, false, {0, 0, 0}, false, false, 3},
        {"lamp 1 on, pen at its live side", 1, 1, 0, 0, 0, 6, false, {1, 0, 0}, false, false, 8},
        {"lamp 1 on, pen at its neutral side", 1, 1, 0, 0, 0, 5, false, {1, 0, 0}, false, false, 5},
        {"short circuit, all closed", 1, 1, 1, 1, 22, 0, false, {0, 0, 0}, true, true, 3},
        {"short circuit, main open", 0, 1, 1, 1, 22, 0, false, {0, 0, 0}, false, false, 3},
        {"fuse blown already: no new spark", 1, 1, 1, 1, 3, 0, true, {0, 0, 0}, true, false, 3},
        {"blown, fault 4, pen on 1", 1, 1, 1, 1, 4, 1, true, {0, 0, 0}, true, false, 9},
        {"blown, fault 4, pen on 12", 1, 1, 1, 1, 4, 12, true, {0, 0, 0}, true, false, 7},
        {"filament 1 broken", 1, 1, 1, 1, 19, 6, false, {0, 1, 1}, false, false, 8},
        {"filament 1 broken, neutral side", 1, 1, 1, 1, 19, 5, false, {0, 1, 1}, false, false, 5},
        {"lamp 1 neutral drop broken", 1, 1, 0, 0, 10, 5, false, {0, 0, 0}, false, false, 6},
        {"lamp 1 neutral drop broken, off", 1, 0, 0, 0, 10, 5, false, {0, 0, 0}, false, false, 5},
        {"neutral broken at 7, lamp 2 on", 1, 0, 1, 0, 7, 11, false, {0, 0, 0}, false, false, 6},
        {"live bus 3 broken, pen on 2", 1, 1, 1, 1, 5, 2, false, {1, 1, 0}, false, false, 10},
        {"live bus 3 broken, pen on 10", 1, 1, 1, 1, 5, 10, false, {1, 1, 0}, false, false, 7},
        {"short circuit, pen on 11", 0, 0, 0, 0, 22, 11, false, {0, 0, 0}, false, false, 5},
        {"all open, pen on 1", 0, 0, 0, 0, 0, 1, false, {0, 0, 0}, false, false, 3},
        {"all open, pen on 6", 0, 0, 0, 0, 0, 6, false, {0, 0, 0}, false, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w = testing_support::startMainWindow();
        // The state is written straight into the variables, so nothing is evaluated before the
        // call of led() and a row may combine values that clicks and drops would reach only by
        // several evaluations.
        w->mainSwitch = static_cast<std::int16_t>(c.main);
        w->switch1 = static_cast<std::int16_t>(c.s1);
        w->switch2 = static_cast<std::int16_t>(c.s2);
        w->switch3 = static_cast<std::int16_t>(c.s3);
        w->faultNo = static_cast<std::int16_t>(c.fault);
        w->penNo = static_cast<std::int16_t>(c.pen);
        // The blown state is given through the three fuse lines alone. The evaluation has to take
        // it from them, or the short circuit with fault 3 would find a whole fuse and start a
        // spark.
        if (c.blownBefore) {
            w->Line62.setVisible(true);
            w->Line63.setVisible(true);
            w->Line20.setVisible(false);
        }
        w->led();
        EXPECT_EQ(lamps(), c.lit);
        EXPECT_EQ(fuseBlown(), c.blown);
        EXPECT_EQ(sparkShown(), c.spark);
        // A new blow sets the countdown to 2; a fuse that was blown before leaves it at 0.
        EXPECT_EQ(w->sparkTicks, c.spark ? 2 : 0);
        EXPECT_EQ(penPicture(), c.picture);
    }
}

TEST_F(MainWindow, ALitLampIsASolidRedDiscWithItsCross) {
    click(*w, kMainSwitch);
    click(*w, kSwitch1);
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(pixelAt(shot, {4760, 3690}), kRed);
    // The cross has to be painted after the disc: with the order reversed this pixel would be red.
    EXPECT_EQ(pixelAt(shot, {4830, 3690}), QColor(0, 0, 0)) << "the cross over the disc";
    EXPECT_EQ(pixelAt(shot, {6100, 3660}), kCyan) << "lamp 2 stays dark";
}

// ---- Switches and the tools-back button ----

TEST_F(MainWindow, EachClickAreaTogglesItsSwitchAndItsDrawing) {
    // The last two rows click 10 twips from the top left corner of the main switch's area and near
    // the bottom right one of switch 1, where no blade is drawn. The whole rectangle takes the
    // click, not only the drawing.
    const struct {
        QPointF at;
        std::int16_t Form1::*variable;
        std::vector<const forms::Line*> open, closed;
    } cases[] = {
        {kMainSwitch,
         &Form1::mainSwitch,
         {&w->Line29, &w->Line30, &w->Line31},
         {&w->Line50, &w->Line51, &w->Line52}},
        {kSwitch1, &Form1::switch1, {&w->Line35}, {&w->Line53}},
        {kSwitch2, &Form1::switch2, {&w->Line36}, {&w->Line54}},
        {kSwitch3, &Form1::switch3, {&w->Line37}, {&w->Line55}},
        {{2680, 2380}, &Form1::mainSwitch, {&w->Line29}, {&w->Line50}},  // blank corner
        {{5490, 3210}, &Form1::switch1, {&w->Line35}, {&w->Line53}},     // blank corner
    };
    for (const auto& c : cases) {
        // Four clicks leave the switch open again, so the rows can share one window and the sum
        // after the loop can be 0.
        for (int expected : {1, 0, 1, 0}) {
            click(*w, c.at);
            EXPECT_EQ((*w).*c.variable, expected);
            for (const forms::Line* line : c.open) {
                EXPECT_EQ(line->Visible(), expected == 0) << line->name();
            }
            for (const forms::Line* line : c.closed) {
                EXPECT_EQ(line->Visible(), expected == 1) << line->name();
            }
        }
    }
    click(*w, {4000, 2700});  // the diagram outside every click area
    click(*w, {6800, 3300});
    EXPECT_EQ(w->mainSwitch + w->switch1 + w->switch2 + w->switch3, 0);
}

TEST_F(MainWindow, ASwitchClickRepaintsOnlyWhatChanged) {
    w->grab();  // a paint: nothing is left to repaint
    ASSERT_TRUE(w->pendingRepaint().isEmpty());
    click(*w, kSwitch2);  // the main switch is open: only the blades of switch 2 change
    const QRect changed = w->pendingRepaint().boundingRect();
    EXPECT_FALSE(changed.isEmpty());
    // The click area of switch 2 in pixels, widened by 4 on each side for the thickness of the
    // lines: from 416, 174, 45 wide and 47 high. A repaint of the whole window would not fit into
    // it.
    EXPECT_TRUE(QRect(6300 / 15 - 4, 2670 / 15 - 4, 555 / 15 + 8, 585 / 15 + 8).contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
    w->grab();  // a paint: nothing is left to repaint
    click(*w, kMainSwitch);
    // Switch 2 was closed above, so this click opens it and lamp 2 goes dark again. The next click
    // then changes lamp 1 alone.
    click(*w, kSwitch2);
    w->grab();            // a paint: nothing is left to repaint
    click(*w, kSwitch1);  // lamp 1 lights: its blades and its disc
    EXPECT_TRUE(QRect(4710 / 15 - 4, 2640 / 15 - 4, 800 / 15 + 8, 1200 / 15 + 8)
                    .contains(w->pendingRepaint().boundingRect()));
}

TEST_F(MainWindow, ASwitchClickSendsThePenToRestAndKeepsTheFault) {
    click(*w, kMainSwitch);
    click(*w, kSwitch1);
    dropMarker({5500, 1400});  // fault 4
    dropPen({5070, 1400});     // test point 1
    ASSERT_EQ(w->penNo, 1);
    // The marker on fault 4 lies to the right of the point, so the pen hangs to the left, and the
    // point is live because the break comes after it: picture 10.
    ASSERT_EQ(penPicture(), 10);
    click(*w, kSwitch2);
    EXPECT_EQ(w->penNo, 0);
    EXPECT_EQ(penPicture(), 3);
    EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), QPointF(800, 4000));
    EXPECT_EQ(w->faultNo, 4);
    // The marker sits on the fault point's centre, not where it was released: 5700, 1410 less half
    // its size of 405 by 375, cut to whole twips.
    EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), QPointF(5700 - 202, 1410 - 187));
}

TEST_F(MainWindow, ClosingTheMainSwitchOnTheShortCircuitBlowsOnceAndStaysBlown) {
    dropMarker({8550, 3650});
    EXPECT_EQ(w->faultNo, 22);
    EXPECT_TRUE(markerShowsShortCircuit());
    EXPECT_FALSE(fuseBlown());
    // With the main switch open, closing a lamp switch brings no current to the short circuit, so
    // the blow can come only from the next click.
    click(*w, kSwitch1);
    click(*w, kMainSwitch);  // closes onto the short circuit
    EXPECT_TRUE(fuseBlown());
    EXPECT_TRUE(sparkShown());
    EXPECT_EQ(w->sparkTicks, 2);
    w->Timer1_Timer();
    w->Timer1_Timer();
    EXPECT_FALSE(sparkShown());
    click(*w, kMainSwitch);  // open
    click(*w, kMainSwitch);  // closed again: no second spark
    EXPECT_TRUE(fuseBlown());
    EXPECT_FALSE(sparkShown());
    EXPECT_EQ(w->sparkTicks, 0);
    // The short circuit is gone with this drop, but moving the marker does not mend the fuse; only
    // the tools-back button does so in these tests.
    dropMarker({4330, 1410});  // another fault: the fuse stays blown
    EXPECT_TRUE(fuseBlown());
    EXPECT_EQ(lamps(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(w->mainSwitch, 1) << "the switch drawing follows every click while blown";
    EXPECT_TRUE(w->Line50.Visible());
}

TEST_F(MainWindow, ToolsBackMendsTheFuseAndSendsBothToolsToRest) {
    closeAll();
    dropMarker({8550, 3650});  // blows at once
    ASSERT_TRUE(fuseBlown());
    ASSERT_EQ(w->sparkTicks, 2);
    click(*w, kToolsBack);
    EXPECT_FALSE(fuseBlown());
    EXPECT_EQ(w->faultNo, 0);
    EXPECT_TRUE(markerShowsBreak());
    EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), QPointF(120, 4000));
    EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), QPointF(800, 4000));
    // Lit lamps show that the evaluation ran with the fault already cleared and the fuse mended.
    // With fault 22 still set and the main switch closed, the fuse would have blown again at once.
    EXPECT_EQ(lamps(), (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(sparkShown()) << "the rays go out with the countdown, not the mend";
    EXPECT_EQ(w->sparkTicks, 2);
    EXPECT_EQ(w->mainSwitch, 1);
    w->Timer1_Timer();
    EXPECT_TRUE(sparkShown());
    w->Timer1_Timer();
    EXPECT_FALSE(sparkShown());
}

TEST_F(MainWindow, ABlowWhileTheSparkRunsStartsTheCountdownAgain) {
    click(*w, kMainSwitch);
    dropMarker({8550, 3650});
    w->Timer1_Timer();
    ASSERT_EQ(w->sparkTicks, 1);
    click(*w, kToolsBack);
    dropMarker({8550, 3650});
    // The countdown is set back to 2, not left at the 1 that remained. Left alone, the new spark
    // would go out at the very next tick.
    EXPECT_EQ(w->sparkTicks, 2);
    w->Timer1_Timer();
    EXPECT_TRUE(sparkShown());
    w->Timer1_Timer();
    EXPECT_FALSE(sparkShown());
}

// ---- The drops ----

TEST_F(MainWindow, FaultMarkerSelectsStrictlyInsideAndTheLowestNumberWins) {
    // The edges belong to no rectangle: 1199 selects point 1 and 1200 nothing, and 3000, between
    // points 17 and 18, selects neither. A hit moves the marker to the point's own centre, so the
    // release at 1199, 2600 puts it at 780, 2600.
    const struct {
        QPointF at;
        int fault;       // 0: nothing selected, the marker stays at rest
        QPointF centre;  // where the marker's centre then goes
    } cases[] = {
        {{1200, 2600}, 0, {}},
        {{1199, 2600}, 1, {780, 2600}},
        {{3000, 3120}, 0, {}},
        {{2999, 3120}, 17, {2910, 3120}},
        {{3001, 3120}, 18, {3130, 3120}},
        {{4570, 2200}, 9, {4230, 2130}},
        {{4710, 3600}, 10, {4570, 2860}},
        {{8420, 3600}, 16, {8310, 2860}},
        {{5070, 1400}, 0, {}},
        {{8550, 3650}, 22, {8550, 3650}},
        {{2670, 1410}, 2, {2670, 1410}},
        {{200, 2600}, 0, {}},
        {{6150, 3650}, 20, {6150, 3650}},
        {{3450, 2130}, 0, {}},
    };
    for (const auto& c : cases) {
        // A marker left by the row before would cover part of the diagram and take releases meant
        // for it.
        w = testing_support::startMainWindow();
        dropMarker(c.at);
        EXPECT_EQ(w->faultNo, c.fault) << c.at.x() << "," << c.at.y();
        if (c.fault == 0) {
            EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), QPointF(120, 4000));
        } else {
            EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), c.centre - QPointF(202, 187));
            EXPECT_EQ(markerShowsShortCircuit(), c.fault == 22);
        }
    }
}

TEST_F(MainWindow, AReleaseOverALabelOrAToolReachesNoHandler) {
    // The lamps are left out of step with the switches: an evaluation would light lamp 1.
    w->mainSwitch = 1;
    // Clicks would run the evaluation themselves and light the lamp, and then nothing would tell a
    // release that reached the handler from one that did not.
    w->switch1 = 1;
    dropMarker({400, 3240});  // over "零线", inside fault point 7
    EXPECT_EQ(w->faultNo, 0);
    dropMarker({150, 4100});  // over its own picture
    dropPen({1000, 4200});    // over its own picture
    EXPECT_EQ(lamps(), (std::array<bool, 3>{false, false, false})) << "no evaluation ran";
    dropMarker({9000, 5000});  // the surface, no point: nothing selected, but an evaluation
    EXPECT_EQ(lamps(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(QPointF(w->Image1.Left(), w->Image1.Top()), QPointF(120, 4000));
}

TEST_F(MainWindow, AToolOverAHitRectangleCoversIt) {
    dropPen({5070, 1400});  // test point 1: the pen hangs over fault point 4's rectangle
    ASSERT_EQ(w->penNo, 1);
    // The pen, 795 by 1005, hangs with its lower left corner at 5070, 1400 and so covers 5070 to
    // 5865 by 395 to 1400. This release falls on it and never reaches the window.
    dropMarker({5500, 1350});
    EXPECT_EQ(w->faultNo, 0);
    EXPECT_EQ(w->penNo, 1);
    click(*w, kToolsBack);
    dropMarker({4830, 3650});  // fault 19
    ASSERT_EQ(w->faultNo, 19);
    // The marker on 4830, 3650 reaches from 4628 to 5033 across, so it takes this release.
    dropPen({4710, 3650});  // inside test point 5, over the marker's picture
    EXPECT_EQ(w->penNo, 0);
}

TEST_F(MainWindow, ThePenHangsWithItsTipCornerOnTheTestPoint) {
    // At the upper points the pen stands above the wire: its top is 395, and 395 + 1005 = 1400. At
    // the lower ones it hangs down from 3700. A marker close by pushes it aside: fault 4 turns it
    // to the left of point 1, and fault 19, whose marker ends at 5033, moves it from 4960 to 5040.
    const struct {
        QPointF markerAt;  // where the marker goes first; (0, 0): it stays at rest
        QPointF penAt;
        int test;
        QPointF place;
    } cases[] = {
        {{0, 0}, {5070, 1400}, 1, {5070, 395}},
        {{5500, 1400}, {5070, 1400}, 1, {5070 - 795, 395}},  // fault 4
        {{0, 0}, {4960, 3650}, 6, {4960, 3700}},
        {{4830, 3650}, {5150, 3500}, 6, {5040, 3700}},  // fault 19
        {{0, 0}, {4500, 3500}, 5, {4710 - 795, 3700}},
        {{4830, 3650}, {4500, 3500}, 5, {4660 - 795, 3700}},
        {{0, 0}, {8800, 1400}, 4, {8790, 395}},
        {{8200, 1410}, {8800, 1400}, 4, {8790, 395}},    // fault 6 makes no difference at 4
        {{8550, 3650}, {8900, 3800}, 12, {8760, 3700}},  // fault 22
        {{0, 0}, {7401, 3650}, 10, {7480, 3700}},
    };
    for (const auto& c : cases) {
        w = testing_support::startMainWindow();
        // The marker has to go first, since a marker drop sends the pen back to rest.
        if (c.markerAt != QPointF(0, 0)) {
            dropMarker(c.markerAt);
        }
        dropPen(c.penAt);
        EXPECT_EQ(w->penNo, c.test) << c.penAt.x() << "," << c.penAt.y();
        EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), c.place)
            << c.penAt.x() << "," << c.penAt.y();
    }
}

TEST_F(MainWindow, PenOutsideEveryTestPointStaysAndMovesStraightBetweenPoints) {
    dropPen({3450, 2130});
    EXPECT_EQ(w->penNo, 0);
    dropPen({7400, 3650});  // the shared edge of 9 and 10
    EXPECT_EQ(w->penNo, 0);
    dropPen({1000, 2600});  // inside fault point 1: the pen looks only at test points
    EXPECT_EQ(w->penNo, 0);
    EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), QPointF(800, 4000));
    dropPen({6400, 1400});
    EXPECT_EQ(w->penNo, 2);
    // From point 2 straight to point 8: the pen need not go back to rest between two points.
    dropPen({6400, 3500});
    EXPECT_EQ(w->penNo, 8);
}

TEST_F(MainWindow, AMarkerDropSendsThePenToRestEvenOnTheSamePoint) {
    dropMarker({4330, 1410});  // fault 3
    dropPen({5070, 1400});
    ASSERT_EQ(w->penNo, 1);
    // The marker on fault 3 ends at 4330 - 202 + 405 = 4533, so 4700 is clear of it and the
    // release reaches the rectangle again.
    dropMarker({4700, 1300});  // fault 3 again, away from its own picture
    EXPECT_EQ(w->faultNo, 3);
    EXPECT_EQ(w->penNo, 0);
    EXPECT_EQ(penPicture(), 3);
    EXPECT_EQ(QPointF(w->Image2.Left(), w->Image2.Top()), QPointF(800, 4000));
    dropMarker({8550, 3650});
    EXPECT_TRUE(markerShowsShortCircuit());
    // Leaving fault 22 has to bring the break picture back, or the marker would go on showing a
    // short circuit at a point that has none.
    dropMarker({7000, 1410});
    EXPECT_TRUE(markerShowsBreak());
}

TEST_F(MainWindow, ThePenGlowsWhereTheLiveReaches) {
    click(*w, kMainSwitch);
    click(*w, kSwitch1);
    dropPen({5000, 3500});  // test point 6, lamp 1's live side
    EXPECT_EQ(w->penNo, 6);
    EXPECT_EQ(penPicture(), 8);
    // The lamp is lit and its neutral whole, so this side of it is not live, though current flows.
    dropPen({4500, 3500});  // test point 5, its neutral side
    EXPECT_EQ(penPicture(), 5);
}

// ---- The meter and the spark timer ----

TEST_F(MainWindow, TheMeterCountsEveryLitLampAtEveryTick) {
    w->Timer1_Timer();
    EXPECT_EQ(w->meterCount, 123456) << "no lamp lit";
    EXPECT_EQ(w->Label11.Caption(), "123456");
    closeAll();
    w->Timer1_Timer();
    // One count for each of the three lit lamps. The clicks between the ticks add nothing: the
    // counter moves only in the timer's handler.
    EXPECT_EQ(w->meterCount, 123459);
    EXPECT_EQ(w->Label11.Caption(), "123459");
    click(*w, kSwitch2);
    click(*w, kSwitch2);  // off and on again between two ticks
    w->Timer1_Timer();
    EXPECT_EQ(w->meterCount, 123462);
    w->meterCount = 999999;
    // The caption still shows the earlier six digits here, as setting the variable does not write
    // it; the tick does.
    const float sixDigits = w->Label11.Width();
    w->Timer1_Timer();
    EXPECT_EQ(w->Label11.Caption(), "1000002");
    EXPECT_GT(w->Label11.Width(), sixDigits) << "the counter widens to show all seven digits";
    w->meterCount = 2147483646;
    // Three lamps would add 3 to a count that is 1 below the largest 32-bit integer, so the sum
    // has to be limited before it overflows.
    w->Timer1_Timer();
    EXPECT_EQ(w->meterCount, 2147483647) << "the meter stops at its end, it never wraps";
    w->Timer1_Timer();
    EXPECT_EQ(w->meterCount, 2147483647);
    EXPECT_EQ(w->Label11.Caption(), "2147483647");
}

TEST_F(MainWindow, TheMeterTimerTicksOnceTheWindowIsShown) {
    EXPECT_TRUE(w->Timer1.isTicking());
    EXPECT_EQ(w->Timer1.Interval(), 1000);
}

// ---- The pointer readout ----

TEST_F(MainWindow, PointerReadoutGivesWindowPositionsOverControlsAndSurface) {
    const struct {
        QPointF at;
        const char* text;
    } cases[] = {
        {{120, 4000}, "x=120 y=4000"},    // the fault marker's corner at rest
        {{6000, 1410}, "x=6000 y=1410"},  // over a wire: the window's own handler
        {{2700, 2400}, "x=2700 y=2400"},  // over a click area
        {{1300, 1600}, "x=1300 y=1600"},  // the meter counter
        {{500, 5800}, "x=500 y=5800"},    // over hidden Label12: what lies beneath
    };
    for (const auto& c : cases) {
        // The text is written although Label12 is hidden.
        w->pointerMove(c.at);
        EXPECT_EQ(w->Label12.Caption(), c.text);
    }
    dropMarker({4830, 3650});
    // A position over a control is given in the window's twips, not from the control's own corner:
    // the marker is at 4628, 3463, so this reads x=4638 y=3483 and not x=10 y=20.
    w->pointerMove({w->Image1.Left() + 10, w->Image1.Top() + 20});
    EXPECT_EQ(w->Label12.Caption(),
              QString("x=%1 y=%2").arg(w->Image1.Left() + 10).arg(w->Image1.Top() + 20));
    EXPECT_FALSE(w->Label12.Visible());
}

// ---- Help and exit ----

TEST_F(MainWindow, HelpHidesTheMainWindowAndBringsItBackAsItWas) {
    closeAll();
    dropMarker({8550, 3650});  // the fuse blows
    w->Timer1_Timer();
    dropPen({8800, 1400});
    const int pen = penPicture();
    bool helpSeen = false;
    // Set up before the click, because the click returns only after the help window has closed and
    // the main window is back. The close at the end of the callback is what lets it go on.
    testing_support::whenShown("Form2", [&](forms::Form& help) {
        helpSeen = true;
        EXPECT_FALSE(w->isVisible());
        help.close();
    });
    click(*w, {9300 + 200, 5010 + 150});
    EXPECT_TRUE(helpSeen);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(fuseBlown());
    EXPECT_EQ(w->faultNo, 22);
    EXPECT_EQ(w->penNo, 4);
    EXPECT_EQ(penPicture(), pen);
    EXPECT_EQ(w->mainSwitch + w->switch1 + w->switch2 + w->switch3, 4);
}

TEST_F(MainWindow, ExitShowsTheClosingScreenThenEndsTheRun) {
    int ends = 0;
    // The callback is shared by all forms and refers to a local of this test, so it is taken off
    // again below; left in place, a later test's last unload would write to a variable that is
    // gone.
    forms::Form::onLastFormUnloaded([&] { ++ends; });
    bool closingSeen = false;
    testing_support::whenShown("Form4", [&](forms::Form& closing) {
        closingSeen = true;
        EXPECT_TRUE(w->isLoaded()) << "the main window is unloaded after the closing screen";
        EXPECT_EQ(ends, 0);
        click(closing, {60, 60});
    });
    click(*w, {9240 + 300, 5640 + 150});
    forms::Form::onLastFormUnloaded(nullptr);
    EXPECT_TRUE(closingSeen);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(w->isVisible());
    // Exactly one end for two unloaded windows: the closing screen's own unload does not count, as
    // the main window is still loaded then.
    EXPECT_EQ(ends, 1);
}

TEST_F(MainWindow, TheCloseBoxTakesTheExitRoad) {
    bool closingSeen = false;
    testing_support::whenShown("Form4", [&](forms::Form& closing) {
        closingSeen = true;
        closing.close();
    });
    // As with the exit button, this call returns only after the closing screen has come and gone,
    // so the checks can follow it directly.
    w->close();
    EXPECT_TRUE(closingSeen);
    EXPECT_FALSE(w->isLoaded());
}

}  // namespace
