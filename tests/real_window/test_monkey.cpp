// A monkey on the real program: thousands of random presses, moves and releases of the real
// pointer anywhere in the main window but on its exit button, after which the program must
// still be up, answer a click on the main switch at once and have left no window behind.
#include <QRandomGenerator>
#include <QThread>
#include <iostream>

#include "real_window/real_program.h"

namespace real_window {
namespace {

// The exit button "退出" with a margin: the monkey never presses or releases there.
const QRectF kExitButton(9240 - 150, 5640 - 150, 705 + 300, 375 + 300);
const QRectF kMainSwitchBlades(2850, 2400, 650, 500);

TEST_F(RealProgramTest, TwoThousandRandomPointerEventsLeaveTheProgramWhole) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    int helpOpenings = 0;

    // The events go out in chained batches: one xdotool per batch, short pauses in between
    // so that the program sees every move. An event is a click, a drag (press, moves,
    // release) or a move alone, anywhere; a third of the drags start on a tool at its rest.
    const auto anywhere = [&] {
        QPointF at;
        do {
            at = QPointF(random.bounded(10410), random.bounded(6780));
        } while (kExitButton.contains(at));
        return at;
    };
    const QRectF kToolsAtRest[] = {{120, 4000, 405, 375}, {800, 4000, 795, 1005}};
    constexpr int kEvents = 2000, kBatch = 40;
    for (int sent = 0; sent < kEvents; sent += kBatch) {
        QStringList chain;
        const auto moveTo = [&](QPointF at) {
            chain << "mousemove"
                  << "--window" << main->id << QString::number(static_cast<int>(at.x() / 15))
                  << QString::number(static_cast<int>(at.y() / 15)) << "sleep"
                  << "0.003";
        };
        for (int i = 0; i < kBatch; ++i) {
            const int what = random.bounded(10);
            if (what < 4) {
                moveTo(anywhere());
                chain << "mousedown"
                      << "1"
                      << "sleep"
                      << "0.003"
                      << "mouseup"
                      << "1"
                      << "sleep"
                      << "0.003";
            } else if (what < 7) {
                QPointF from = anywhere();
                if (random.bounded(3) == 0) {
                    const QRectF tool = kToolsAtRest[random.bounded(2)];
                    from =
                        tool.topLeft() + QPointF(random.bounded(static_cast<int>(tool.width())),
                                                 random.bounded(static_cast<int>(tool.height())));
                }
                const QPointF to = anywhere();
                moveTo(from);
                chain << "mousedown"
                      << "1";
                moveTo((from + to) / 2);
                moveTo(to);
                chain << "mouseup"
                      << "1"
                      << "sleep"
                      << "0.003";
            } else {
                moveTo(anywhere());
            }
        }
        program.xdotool(chain);
        ASSERT_TRUE(program.running()) << "the program ended after " << sent + kBatch
                                       << " events (its log is in the shots folder)";
        // The help button may have been hit: a user closes the help window again.
        for (const Window& help : program.windows(kHelpTitle)) {
            ++helpOpenings;
            program.closeBox(help);
            program.waitUntilGone(help, 3000);
        }
    }

    const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 5000);
    ASSERT_TRUE(back) << "the main window of 694 x 452 is not up after the monkey: "
                      << program.report().toStdString();
    QThread::msleep(300);
    EXPECT_EQ(program.windows(kTitle).size(), 1u) << "a window was left behind";
    EXPECT_TRUE(program.windows(kHelpTitle).empty()) << "a help window was left behind";

    std::cout << "monkey: seed " << seed << ", help opened " << helpOpenings << " times"
              << std::endl;

    // One click on the main switch, answered within a second: its blades are drawn anew.
    const QImage before = program.shot(*back);
    keep(before, "after_monkey");
    program.click(*back, {2670 + 400, 2370 + 300});
    const QImage after = program.waitForShot(
        *back, [&](const QImage& shot) { return !sameBox(before, shot, kMainSwitchBlades); }, 1000);
    keep(after, "main_switch_clicked");
    EXPECT_FALSE(sameBox(before, after, kMainSwitchBlades))
        << "the main switch did not answer within a second";
    EXPECT_TRUE(program.running());
}

}  // namespace
}  // namespace real_window
