// Double clicks of the real pointer on the program under a window manager (openbox): where the
// first click closes a window, the second reaches nothing; a slow click is no double click and
// reaches what it is on; a double click on a switch is two clicks.
#include <QElapsedTimer>
#include <QThread>

#include "real_window/real_program.h"

namespace real_window {
namespace {

// The buttons and click areas, in twips of their window's client area.
const QRectF kMainExit(9240, 5640, 705, 375);
const QRectF kMainHelp(9300, 5010, 630, 345);
const QRectF kHelpExit(9150, 5460, 705, 375);
const QRectF kMainSwitchArea(2670, 2370, 795, 585);
const QRectF kSwitch1Area(4950, 2640, 555, 585);
const QPointF kSwitch1ClosedBlade(5070, 2900);
// A point on the main switch's open blade, and one on its closed blade's path.
const QPointF kOpenBlade(3375, 2625);
const QPointF kClosedBlade(2910, 2700);

// A box in twips of a window's client area as pixels on the screen.
QRect onScreen(const Window& window, const QRectF& twips) {
    return QRect(window.geometry.x() + qRound(twips.x() / 15),
                 window.geometry.y() + qRound(twips.y() / 15), qRound(twips.width() / 15),
                 qRound(twips.height() / 15));
}

// openbox's close button sits at the right end of the title bar, 12 pixels square.
QRect closeButton(const Window& window) {
    return QRect(window.frame.right() - 16, window.frame.top() + 4, 12, 12);
}

// Where the window's frame should stand: centred on the screen, as far as it fits.
QPoint centredFrame(QSize screen, QSize frame) {
    return {std::max(0, (screen.width() - frame.width()) / 2),
            std::max(0, (screen.height() - frame.height()) / 2)};
}

QString number(int n) {
    return QString::number(n);
}

// The program's windows under openbox, with its frames and close boxes.
class DoubleClicks : public RealProgramTest {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        options.windowManager = WindowManager::openbox;
        return options;
    }

    // A double click of the real pointer at a point on the screen, its clicks 120 ms apart.
    void doubleClick(QPoint at) {
        program.xdotool({"mousemove", number(at.x()), number(at.y()), "click", "--repeat", "2",
                         "--delay", "120", "1"});
    }

    // A shot of the main window once it shows its diagram again.
    QImage mainShot(const Window& main) {
        return program.waitForShot(
            main,
            [](const QImage& s) {
                return pixelAt(s, {600, 2610}) == QColor(192, 0, 0);
            },
            3000);
    }

    // The help window, opened from the main window's 帮助; the test fails without it.
    std::optional<Window> openHelp(const Window& main) {
        program.click(main, kMainHelp.center());
        std::optional<Window> shown = program.waitForWindow(kHelpTitle, kHelpSize, 3000);
        if (!shown) {
            ADD_FAILURE() << "帮助 opens no help window: " << program.report().toStdString();
        }
        return shown;
    }

    // What the window manager sends when the window's close box is clicked, saying that the
    // click was at that time of the X server.
    bool closeRequest(const Window& window, quint32 serverTime) {
        return program.desktop().x().askToClose(window, serverTime);
    }

    // Where the help window's 退出 lies over the main window's on the screen.
    QPoint bothExits(const Window& main, const Window& help) {
        const QRect both = onScreen(help, kHelpExit).intersected(onScreen(main, kMainExit));
        EXPECT_GE(both.height(), 4) << "the two 退出 do not overlap on the screen";
        return both.center();
    }

    // Where the help window's close box lies over the main window's on the screen.
    QPoint bothCloseBoxes(const Window& main, const Window& help) {
        const QRect both = closeButton(help).intersected(closeButton(main));
        EXPECT_GE(both.width(), 4) << "the two close boxes do not overlap on the screen";
        EXPECT_GE(both.height(), 4) << "the two close boxes do not overlap on the screen";
        return both.center();
    }

    // The run goes on: no closing screen comes, and the main window is up as `before` shows it.
    void expectRunGoesOnAsBefore(const QImage& before) {
        EXPECT_FALSE(program.waitForWindow(kTitle, kClosingSize, 800))
            << "the closing screen came: the second click reached the main window's 退出";
        const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 2000);
        ASSERT_TRUE(main) << program.report().toStdString();
        const QImage after = program.waitForShot(
            *main, [&](const QImage& s) { return differingPixels(s, before) == 0; }, 2000);
        keep(after, "main_after_double_click");
        EXPECT_EQ(differingPixels(after, before), 0) << "the main window changed";
        EXPECT_TRUE(program.running());
    }
};

TEST_F(DoubleClicks, ADoubleClickOnTheHelpWindowsExitOverTheMainWindowsExitLeavesTheRunGoing) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    program.click(*main, kMainSwitchArea.center());  // a state worth keeping
    const QImage before = program.waitForShot(
        *main, [](const QImage& s) { return isDark(pixelAt(s, kClosedBlade)); }, 2000);
    const std::optional<Window> help = openHelp(*main);
    ASSERT_TRUE(help);
    doubleClick(bothExits(*main, *help));
    expectRunGoesOnAsBefore(before);
}

// A slow click is no double click: the help window's 退出 held 300 ms, then a click on the same
// spot 250 ms after the release (some 550 ms from press to press, over the 400 ms double-click
// interval). That click is the main window's, on its 退出 under the pointer: the run goes to
// the closing screen.
TEST_F(DoubleClicks, AClickAfterASlowClickThatClosedTheHelpWindowReachesTheMainWindowsExit) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const std::optional<Window> help = openHelp(*main);
    ASSERT_TRUE(help);
    const QPoint at = bothExits(*main, *help);
    program.xdotool({"mousemove", number(at.x()), number(at.y()), "mousedown", "1", "sleep", "0.3",
                     "mouseup", "1"});
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    // The main window back under the pointer, and at least 250 ms gone since the release.
    ASSERT_TRUE(program.waitForWindow(kTitle, kMainSize, 3000))
        << "the slow click did not close the help window: " << program.report().toStdString();
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 250 - sinceRelease.elapsed())));
    const qint64 gap = sinceRelease.elapsed();
    program.xdotool({"click", "1"});
    EXPECT_TRUE(program.waitForWindow(kTitle, kClosingSize, 3000))
        << "the click " << gap << " ms after the slow click's release did not reach 退出: "
        << program.report().toStdString();
}

TEST_F(DoubleClicks, ADoubleClickOnTheHelpWindowsCloseBoxOverTheMainWindowsLeavesTheRunGoing) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const QImage before = mainShot(*main);
    const std::optional<Window> help = openHelp(*main);
    ASSERT_TRUE(help);
    doubleClick(bothCloseBoxes(*main, *help));
    ASSERT_TRUE(program.waitUntilGone(*help, 2000))
        << "the help window's close box did not close it";
    expectRunGoesOnAsBefore(before);
}

// The close box's clicks are timed by the manager's requests, on the clock of the pointer's own
// events, not by when the program gets to them: two requests saying their clicks were 100 ms
// apart are a double click even when the second is handled 600 ms after the first.
TEST_F(DoubleClicks, CloseRequestsTimed100MsApartAreADoubleClickHoweverLateTheSecondArrives) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const QImage before = mainShot(*main);
    const std::optional<Window> help = openHelp(*main);
    ASSERT_TRUE(help);
    const QPoint at = bothCloseBoxes(*main, *help);
    program.xdotool({"mousemove", number(at.x()), number(at.y())});  // on both frames
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    ASSERT_TRUE(closeRequest(*help, 5000));
    ASSERT_TRUE(program.waitUntilGone(*help, 2000)) << "the close request did not close it";
    const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 3000);
    ASSERT_TRUE(back) << program.report().toStdString();
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 600 - sinceFirst.elapsed())));
    ASSERT_TRUE(closeRequest(*back, 5100));
    expectRunGoesOnAsBefore(before);
}

TEST_F(DoubleClicks, ADoubleClickOnTheCreditsOverTheMainSwitchLeavesTheSwitchOpen) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << program.report().toStdString();
    // Where the main window's click area over the main switch will be: the main window's frame
    // is centred, with the same border and title bar as the credits' and no grip below.
    const int side = credits->geometry.left() - credits->frame.left();
    const int title = credits->geometry.top() - credits->frame.top();
    const QSize mainFrame = kMainSize + QSize(2 * side, title + side);
    const Window predicted{
        {}, QRect(centredFrame({1280, 1024}, mainFrame) + QPoint(side, title), kMainSize),
        {}, {},
        {}, true};
    const QPoint at = onScreen(predicted, kMainSwitchArea).center();
    ASSERT_TRUE(credits->geometry.contains(at));
    doubleClick(at);

    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    ASSERT_TRUE(main) << program.report().toStdString();
    ASSERT_EQ(main->geometry, predicted.geometry);
    // A click on lamp switch 1 shows when everything before it has been handled.
    program.click(*main, kSwitch1Area.center());
    const QImage shot = program.waitForShot(
        *main, [](const QImage& s) { return isDark(pixelAt(s, kSwitch1ClosedBlade)); }, 3000);
    keep(shot, "main_after_double_click");
    ASSERT_TRUE(isDark(pixelAt(shot, kSwitch1ClosedBlade))) << "lamp switch 1 did not close";
    EXPECT_TRUE(isDark(pixelAt(shot, kOpenBlade))) << "the main switch closed";
    EXPECT_TRUE(isBackground(pixelAt(shot, kClosedBlade))) << "the main switch closed";
}

TEST_F(DoubleClicks, ADoubleClickOnASwitchStillCountsAsTwoClicks) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    program.click(*main, kMainSwitchArea.center());
    const auto closed = [](const QImage& s) { return isDark(pixelAt(s, kClosedBlade)); };
    ASSERT_TRUE(closed(program.waitForShot(*main, closed, 2000))) << "a click does not close it";
    // Closed, opened, closed again: nothing was closed or hidden by the first click. A click
    // on lamp switch 1 after it shows when both have been handled.
    doubleClick(onScreen(*main, kMainSwitchArea).center());
    program.click(*main, kSwitch1Area.center());
    const QImage after = program.waitForShot(
        *main, [](const QImage& s) { return isDark(pixelAt(s, kSwitch1ClosedBlade)); }, 2000);
    keep(after, "after_double_click");
    ASSERT_TRUE(isDark(pixelAt(after, kSwitch1ClosedBlade))) << "lamp switch 1 did not close";
    EXPECT_TRUE(closed(after)) << "the second click of the double click was lost";
    EXPECT_TRUE(isBackground(pixelAt(after, kOpenBlade)));
}

TEST_F(DoubleClicks, ADoubleClickOnTheClosingScreenJustEndsTheRun) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    program.click(*main, kMainExit.center());
    const std::optional<Window> closing = program.waitForWindow(kTitle, kClosingSize, 3000);
    ASSERT_TRUE(closing) << program.report().toStdString();
    QElapsedTimer clock;
    clock.start();
    doubleClick(closing->geometry.topLeft() + QPoint(400, 280));  // its surface, clear of the text
    const std::optional<int> status = program.waitForExit(3000);
    ASSERT_TRUE(status) << "the program did not end, or crashed: "
                        << program.report().toStdString();
    EXPECT_EQ(*status, 0);
    EXPECT_LT(clock.elapsed(), 2000) << "the closing screen waited for its timer";
}

}  // namespace
}  // namespace real_window
