// The program as a learner meets it on a desktop, under each window manager that learners'
// desktops run and under none: every window opens with its frame centred, the fixed main
// window never leaves the pixel it was placed on, visits to the help window move nothing, and
// on screens large and small, at any scale, every window stays in reach.
#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "main_window/form1.h"
#include "real_window/real_program.h"
#include "support/windows.h"

namespace real_window {
namespace {

// The buttons, in twips of their window's client area.
const QRectF kMainExit(9240, 5640, 705, 375);
const QRectF kMainHelp(9300, 5010, 630, 345);
const QRectF kHelpExit(9150, 5460, 705, 375);

// Where the window's frame should stand: centred on the screen, as far as it fits.
QPoint centredFrame(QSize screen, QSize frame) {
    return {std::max(0, (screen.width() - frame.width()) / 2),
            std::max(0, (screen.height() - frame.height()) / 2)};
}

void pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

// What each desktop's manager does with a window that may not be moved, as found on each.
struct Manager {
    WindowManager manager;
    // It takes the word that the window may not be moved: a drag of the main window's title
    // bar never starts, nor does a keyboard move.
    bool refusesDrag, refusesKeyboardMove;
    // It still lists moving among what the user may do with the main window.
    bool offersMove;
};

void PrintTo(const Manager& m, std::ostream* out) {
    *out << nameOf(m.manager);
}

const Manager kManagers[] = {
    {WindowManager::none, false, false, false},    {WindowManager::kwin, false, false, true},
    {WindowManager::mutter, true, true, false},    {WindowManager::metacity, true, true, false},
    {WindowManager::xfwm4, true, true, false},     {WindowManager::openbox, true, true, false},
    {WindowManager::fluxbox, false, false, false}, {WindowManager::icewm, true, false, true},
};

class UnderEachManager : public RealProgramTest, public ::testing::WithParamInterface<Manager> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        options.windowManager = GetParam().manager;
        return options;
    }

    bool managed() const { return GetParam().manager != WindowManager::none; }

    // The frame as a person sees it: the client area and the frame the manager says it drew.
    QRect frameOf(const Window& w) const {
        return w.geometry.marginsAdded(program.frameExtents(w).value_or(QMargins()));
    }

    // The part of the screen the manager leaves to windows; the whole screen where it names
    // none (kwin on Xvfb) or there is no manager.
    QRect area() const {
        return program.workArea().value_or(QRect(QPoint(0, 0), program.desktop().x().screenSize()));
    }

    // The window as it is now; nothing once it is gone or out of sight.
    std::optional<Window> now(const Window& w) const {
        for (const Window& each : program.allWindows()) {
            if (each.id == w.id && each.viewable) {
                return each;
            }
        }
        return std::nullopt;
    }

    // Whether the window's frame is centred on the area within a pixel, on either axis.
    bool centred(const Window& w) const {
        const QPointF off = QRectF(frameOf(w)).center() - QRectF(area()).center();
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    }

    // A window from the first look at it until `forMs` have passed: every look that finds it
    // framed (under a manager, once the manager has said what frame it drew) finds the frame
    // centred on the area within a pixel, so that it never jumps into place. The window as it
    // stands then.
    std::optional<Window> watchOpening(const QString& title, QSize size, const char* what,
                                       int forMs = 300) {
        const std::optional<Window> first = program.waitForWindow(title, size, 10000);
        if (!first) {
            ADD_FAILURE() << "no " << what << ": " << program.report().toStdString();
            return std::nullopt;
        }
        std::optional<Window> last;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < forMs) {
            const std::optional<Window> w = now(*first);
            if (w && (!managed() || program.frameExtents(*w))) {
                const QRect f = frameOf(*w);
                const QPointF off = QRectF(f).center() - QRectF(area()).center();
                if (!centred(*w)) {
                    ADD_FAILURE() << what << ": the frame " << f.x() << "," << f.y() << " "
                                  << f.width() << "x" << f.height() << " is off the centre of "
                                  << area().width() << "x" << area().height() << " by " << off.x()
                                  << ", " << off.y() << " after " << clock.elapsed() << " ms";
                    return w;
                }
                last = w;
            }
            pause(5);
        }
        if (!last) {
            ADD_FAILURE() << what << " was never seen framed: " << program.report().toStdString();
            return last;
        }
        // Between two looks too: every place its frame stood on while shown was centred.
        // (The frame window may reach further out than the frame that shows: mutter's edges
        // that resize are part of it.)
        const std::vector<QRect> places = program.desktop().x().placesShown(*last);
        const QRect shows = frameOf(*last);
        const QPoint reach = places.empty() ? QPoint() : places.back().topLeft() - shows.topLeft();
        QString stood;
        bool allCentred = true;
        for (const QRect& place : places) {
            Window then = *last;
            then.geometry.moveTopLeft(last->geometry.topLeft() + place.topLeft() - reach -
                                      shows.topLeft());
            allCentred = allCentred && centred(then);
            stood += QStringLiteral(" %1,%2").arg(place.x() - reach.x()).arg(place.y() - reach.y());
        }
        EXPECT_TRUE(allCentred) << what << ": its frame, once shown, stood at"
                                << stood.toStdString();
        return last;
    }

    // Looks at the window until its client area stands at `at`, at most the time; the last look.
    std::optional<Window> waitUntilAt(const Window& w, QPoint at, int timeoutMs) const {
        QElapsedTimer clock;
        clock.start();
        std::optional<Window> seen = now(w);
        while ((!seen || seen->geometry.topLeft() != at) && clock.elapsed() < timeoutMs) {
            pause(10);
            seen = now(w);
        }
        return seen;
    }

    void expectBackAt(const Window& w, QPoint home, const char* after) const {
        const std::optional<Window> seen = waitUntilAt(w, home, 3000);
        ASSERT_TRUE(seen) << "the main window is gone after " << after << ": "
                          << program.report().toStdString();
        EXPECT_EQ(seen->geometry.topLeft(), home)
            << "after " << after << " the main window's client area stays at " << seen->geometry.x()
            << ", " << seen->geometry.y();
    }

    // 帮助, the help window watched as it opens, its 退出: the main window once it is back.
    std::optional<Window> visitHelp(const Window& main) {
        program.click(main, kMainHelp.center());
        const std::optional<Window> help =
            watchOpening(kHelpTitle, kHelpSize, "the help window", 150);
        if (!help) {
            return std::nullopt;
        }
        program.click(*help, kHelpExit.center());
        const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 3000);
        if (!back) {
            ADD_FAILURE() << "no main window after the help window's 退出: "
                          << program.report().toStdString();
        }
        return back;
    }
};

// ---- Openings ----

TEST_P(UnderEachManager, EveryWindowOpensWithItsFrameCentredFromTheFirstLook) {
    const std::optional<Window> credits = watchOpening(kTitle, kCreditsSize, "the credits");
    ASSERT_TRUE(credits);
    program.click(*credits, {150, 150});
    const std::optional<Window> main = watchOpening(kTitle, kMainSize, "the main window");
    ASSERT_TRUE(main);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(visitHelp(*main));
    }
    program.click(*main, kMainExit.center());
    EXPECT_TRUE(watchOpening(kTitle, kClosingSize, "the closing screen"));
}

// ---- The main window stays where it was placed ----

TEST_P(UnderEachManager, TheMainWindowComesBackToItsPixelWhateverMovesIt) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << program.report().toStdString();
    program.click(*credits, {150, 150});
    const std::optional<Window> first = program.waitForWindow(kTitle, kMainSize, 5000);
    ASSERT_TRUE(first) << program.report().toStdString();

    // A move asked of the manager, as a pager or a teacher's script asks it (with no manager,
    // the script moves the window itself).
    const auto moveFromOutside = [&](const Window& w) {
        if (managed()) {
            program.askManagerToMove(w, {40, 40});
        } else {
            program.xdotool({"windowmove", w.id, "40", "40"});
        }
    };
    // At once, as the window comes up: undone like any later move, back to the centre.
    moveFromOutside(*first);
    std::optional<Window> placed = now(*first);
    QElapsedTimer clock;
    clock.start();
    while ((!placed || !centred(*placed)) && clock.elapsed() < 3000) {
        pause(10);
        placed = now(*first);
    }
    ASSERT_TRUE(placed) << program.report().toStdString();
    ASSERT_TRUE(centred(*placed)) << "a move as the main window came up was kept: its client at "
                                  << placed->geometry.x() << ", " << placed->geometry.y();
    const QPoint home = placed->geometry.topLeft();

    moveFromOutside(*placed);
    expectBackAt(*placed, home, "a move asked from outside");
    if (!managed()) {
        return;  // no title bar to drag, no manager to move it by the keyboard
    }
    const QString actions = program.property(*placed, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.contains("_NET_WM_ACTION_MOVE"), GetParam().offersMove)
        << actions.toStdString();

    std::optional<Window> held;
    program.dragTitleBar(*placed, {90, 70}, [&] { held = now(*placed); });
    ASSERT_TRUE(held) << "the main window is gone while its title bar is dragged";
    if (GetParam().refusesDrag) {
        EXPECT_EQ(held->geometry.topLeft(), home) << "the main window follows the drag";
    }
    expectBackAt(*placed, home, "a title-bar drag");

    const bool byKeys = program.keyboardMove(*placed, {6, 4});
    if (GetParam().refusesKeyboardMove) {
        EXPECT_FALSE(byKeys) << "the manager began a keyboard move of the main window";
    }
    expectBackAt(*placed, home, "a keyboard move");
}

// ---- Visits to the help window ----

TEST_P(UnderEachManager, TwentyVisitsToTheHelpWindowMoveNothing) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << program.report().toStdString();
    program.click(*credits, {150, 150});
    const std::optional<Window> main = watchOpening(kTitle, kMainSize, "the main window", 150);
    ASSERT_TRUE(main);
    for (int visit = 1; visit <= 20; ++visit) {
        SCOPED_TRACE(visit);
        const std::optional<Window> back = visitHelp(*main);
        ASSERT_TRUE(back);
        // As it comes back, and once the manager has had its say.
        EXPECT_EQ(back->geometry, main->geometry) << "the main window came back elsewhere";
        program.desktop().x().catchUpWithManager(1000);
        const std::optional<Window> settled = now(*back);
        ASSERT_TRUE(settled) << program.report().toStdString();
        ASSERT_EQ(settled->geometry, main->geometry) << "the main window moved";
    }
}

// ---- What the managers leave as it is ----

TEST_P(UnderEachManager, TheWindowsKeepTheirPixelsTheirBordersAndTheirCloseBoxes) {
    // A sizable window may be maximised, a fixed one not; every one has its close box.
    const auto expectBorder = [&](const Window& w, bool sizable, const char* what) {
        if (!managed()) {
            return;
        }
        const QString allowed = program.property(w, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(allowed.contains("_NET_WM_ACTION_CLOSE"))
            << what << ": " << allowed.toStdString();
        for (const char* maximise :
             {"_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_MAXIMIZE_HORZ"}) {
            EXPECT_EQ(allowed.contains(maximise), sizable) << what << ": " << allowed.toStdString();
        }
    };
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << program.report().toStdString();
    expectBorder(*credits, true, "the credits");
    program.click(*credits, {150, 150});
    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    ASSERT_TRUE(main) << program.report().toStdString();
    expectBorder(*main, false, "the main window");

    // The client area as the program draws it off screen, pixel for pixel.
    const std::unique_ptr<Form1> drawn = testing_support::startMainWindow();
    const QImage expected = drawn->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shot = program.waitForShot(
        *main, [&](const QImage& s) { return differingPixels(s, expected) == 0; }, 3000);
    keep(shot, "main");
    EXPECT_EQ(differingPixels(shot, expected), 0) << "the main window's pixels differ";

    program.click(*main, kMainHelp.center());
    const std::optional<Window> help = program.waitForWindow(kHelpTitle, kHelpSize, 3000);
    ASSERT_TRUE(help) << program.report().toStdString();
    expectBorder(*help, false, "the help window");
    program.click(*help, kHelpExit.center());
    const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 3000);
    ASSERT_TRUE(back) << program.report().toStdString();
    program.click(*back, kMainExit.center());
    const std::optional<Window> closing = program.waitForWindow(kTitle, kClosingSize, 3000);
    ASSERT_TRUE(closing) << program.report().toStdString();
    expectBorder(*closing, true, "the closing screen");
}

INSTANTIATE_TEST_SUITE_P(Varnelo, UnderEachManager, ::testing::ValuesIn(kManagers),
                         [](const auto& info) { return std::string(nameOf(info.param.manager)); });

// ---- After a manager has gone ----

// What a manager that has ended leaves on the root: a check window that is gone, or one that
// does not name itself.
struct GoneManager {
    const char* name;
    XDisplay::Marks marks;
};

void PrintTo(const GoneManager& gone, std::ostream* out) {
    *out << gone.name;
}

class AfterAManagerHasGone : public RealProgramTest,
                             public ::testing::WithParamInterface<GoneManager> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        const XDisplay::Marks marks = GetParam().marks;
        options.prepare = [marks](XDisplay& x) { x.leaveGoneManagersMarks(marks); };
        return options;
    }
};

// The program takes no such display for a managed one: it asks nobody what frame a window
// will get, so that no showing waits for an answer that never comes, and centres each client
// area itself.
TEST_P(AfterAManagerHasGone, NoWindowWaitsForAFrameAndEachIsCentred) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << program.report().toStdString();
    EXPECT_EQ(credits->geometry.topLeft(), centredFrame({1280, 1024}, kCreditsSize));
    QElapsedTimer clock;
    clock.start();
    program.click(*credits, {150, 150});
    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    const qint64 shownAfter = clock.elapsed();
    ASSERT_TRUE(main) << program.report().toStdString();
    RecordProperty("main_window_after_click_ms", int(shownAfter));
    EXPECT_EQ(main->geometry.topLeft(), centredFrame({1280, 1024}, kMainSize));
    EXPECT_EQ(program.desktop().x().frameQuestions(), 0)
        << "the program asked a manager that is not there for frames";
    // A question left unanswered held each showing for a quarter of a second.
    EXPECT_LT(shownAfter, 250) << "the main window came " << shownAfter << " ms after the click";
}

INSTANTIATE_TEST_SUITE_P(
    Varnelo, AfterAManagerHasGone,
    ::testing::Values(GoneManager{"CheckWindowGone", XDisplay::Marks::goneCheckWindow},
                      GoneManager{"CheckWindowNotItsOwn", XDisplay::Marks::checkWindowNotItsOwn}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A manager slow to say what frame it gives ----

// A manager that offers to say what frame a window will get, and says it after `answerMs`
// (never where it is negative): on a busy machine a manager's answer can come later than the
// quarter second the program waits for it.
struct SlowManager {
    const char* name;
    int answerMs;
    int questions;  // the program's questions in a run of the credits, the main window and help
};

void PrintTo(const SlowManager& slow, std::ostream* out) {
    *out << slow.name;
}

class UnderASlowManager : public RealProgramTest,
                          public ::testing::WithParamInterface<SlowManager> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        // A manager's live marks, but none that takes the mapping of windows: the program's
        // windows come up by themselves, and this test answers for the manager.
        options.prepare = [](XDisplay& x) {
            x.pretendManager(XDisplay::Marks::noRedirect, QStringLiteral("Slow"));
            x.offerToTellFrames();
        };
        return options;
    }

    // Waits for the window, answering the program's questions meanwhile as the manager
    // would, until the window is up and every question so far has had its answer.
    std::optional<Window> waitAnswering(const QString& title, QSize size) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            const int unanswered = GetParam().answerMs < 0
                                       ? 0
                                       : program.desktop().x().answerFrameQuestions(
                                             QMargins(1, 20, 1, 1), GetParam().answerMs);
            for (const Window& w : program.windows(title)) {
                if (w.geometry.size() == size && unanswered == 0) {
                    return w;
                }
            }
            pause(10);
        }
        ADD_FAILURE() << "no window of " << size.width() << " x " << size.height() << ": "
                      << program.report().toStdString();
        return std::nullopt;
    }
};

// One that never answers is asked once, and no later window waits for it; one that answers
// late is asked again at every opening.
TEST_P(UnderASlowManager, IsAskedAgainOnlyIfItAnsweredAtAll) {
    const std::optional<Window> credits = waitAnswering(kTitle, kCreditsSize);
    ASSERT_TRUE(credits);
    QElapsedTimer clock;
    clock.start();
    program.click(*credits, {150, 150});
    const std::optional<Window> main = waitAnswering(kTitle, kMainSize);
    ASSERT_TRUE(main);
    const qint64 mainAfter = clock.elapsed();
    program.click(*main, kMainHelp.center());
    ASSERT_TRUE(waitAnswering(kHelpTitle, kHelpSize));
    EXPECT_EQ(program.desktop().x().frameQuestions(), GetParam().questions);
    if (GetParam().answerMs < 0) {
        RecordProperty("main_window_after_click_ms", int(mainAfter));
        EXPECT_LT(mainAfter, 250) << "the main window waited for the silent manager again";
    }
}

INSTANTIATE_TEST_SUITE_P(Varnelo, UnderASlowManager,
                         ::testing::Values(SlowManager{"NeverAnswers", -1, 1},
                                           SlowManager{"AnswersAfter400Ms", 400, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Centred on any screen ----

struct Screen {
    const char* name;
    QSize size;
    WindowManager windowManager;
    int scale;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class CentredWindows : public RealProgramTest, public ::testing::WithParamInterface<Screen> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        options.screen = GetParam().size;
        options.windowManager = GetParam().windowManager;
        options.environment << QStringLiteral("QT_SCALE_FACTOR=%1").arg(GetParam().scale);
        return options;
    }

    // The window, frame included, centred on the screen within a pixel, as far as it fits.
    void expectCentred(const Window& window, const char* what) {
        const QPoint expected = centredFrame(GetParam().size, window.frame.size());
        EXPECT_LE(std::abs(window.frame.left() - expected.x()), 1)
            << what << " frame " << window.frame.left() << "," << window.frame.top() << " "
            << window.frame.width() << "x" << window.frame.height();
        EXPECT_LE(std::abs(window.frame.top() - expected.y()), 1)
            << what << " frame " << window.frame.left() << "," << window.frame.top() << " "
            << window.frame.width() << "x" << window.frame.height();
        EXPECT_GE(window.frame.left(), 0) << what << " is off the screen's left edge";
        EXPECT_GE(window.frame.top(), 0) << what << " is off the screen's top edge";
    }

    std::optional<Window> expectWindow(const QString& title, QSize size, const char* what) {
        const std::optional<Window> w =
            program.waitForWindow(title, size * GetParam().scale, 10000);
        if (!w) {
            ADD_FAILURE() << "no " << what << ": " << program.report().toStdString();
        } else {
            expectCentred(*w, what);
        }
        return w;
    }
};

TEST_P(CentredWindows, EveryWindowIsCentredAndItsCornerOnTheScreen) {
    const int s = GetParam().scale;
    const auto click = [&](const Window& w, QPointF twips) { program.click(w, twips * s); };
    const std::optional<Window> credits = expectWindow(kTitle, kCreditsSize, "the credits");
    ASSERT_TRUE(credits);
    click(*credits, {150, 150});
    const std::optional<Window> main = expectWindow(kTitle, kMainSize, "the main window");
    ASSERT_TRUE(main);
    click(*main, kMainHelp.center());
    const std::optional<Window> help = expectWindow(kHelpTitle, kHelpSize, "the help window");
    ASSERT_TRUE(help);
    keep(program.screen(), "help");
    click(*help, kHelpExit.center());
    const std::optional<Window> back = expectWindow(kTitle, kMainSize, "the main window again");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame, main->frame);
    click(*back, kMainExit.center());
    const std::optional<Window> closing = expectWindow(kTitle, kClosingSize, "the closing screen");
    ASSERT_TRUE(closing);
}

INSTANTIATE_TEST_SUITE_P(
    Varnelo, CentredWindows,
    ::testing::Values(Screen{"LargeScreenOpenbox", {1280, 1024}, WindowManager::openbox, 1},
                      Screen{"SmallScreenOpenbox", {640, 480}, WindowManager::openbox, 1},
                      Screen{"SmallScreenNoManager", {640, 480}, WindowManager::none, 1},
                      Screen{"ScaleTwoOpenbox", {1280, 1024}, WindowManager::openbox, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace real_window
