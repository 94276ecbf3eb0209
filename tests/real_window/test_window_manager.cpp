// The program as a learner meets it on a desktop: its windows managed by a real window manager
// (openbox), placed on a large screen and on small ones, and dragged by their title bars.

#include "real_window/real_program.h"

namespace real_window {
namespace {

// The buttons and click areas, in twips of their window's client area.
const QRectF kMainExit(9240, 5640, 705, 375);
const QRectF kMainHelp(9300, 5010, 630, 345);
const QRectF kHelpExit(9150, 5460, 705, 375);

// Where the window's frame should stand: centred on the screen, as far as it fits.
QPoint centredFrame(QSize screen, QSize frame) {
    return {std::max(0, (screen.width() - frame.width()) / 2),
            std::max(0, (screen.height() - frame.height()) / 2)};
}

class UnderOpenbox : public RealProgramTest {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        options.windowManager = WindowManager::openbox;
        return options;
    }

    // A drag of the real pointer by (dx, dy) from a point on the screen; `whileHeld` runs
    // before the button is let go.
    void dragBy(QPoint from, QPoint by, const std::function<void()>& whileHeld) {
        program.xdotool(
            {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            const QPoint to = from + by * i / 6;
            program.xdotool(
                {"mousemove", QString::number(to.x()), QString::number(to.y()), "sleep", "0.03"});
        }
        whileHeld();
        program.xdotool({"mouseup", "1"});
    }

    std::optional<Window> openHelp(const Window& main) {
        program.click(main, kMainHelp.center());
        const std::optional<Window> help = program.waitForWindow(kHelpTitle, kHelpSize, 3000);
        if (!help) {
            ADD_FAILURE() << "no help window after a click on 帮助: "
                          << program.report().toStdString();
        }
        return help;
    }
};

// ---- The fixed main window ----

TEST_F(UnderOpenbox, ATitleBarDragNeverMovesTheMainWindowButMovesTheHelpWindow) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    const auto dragTitleBar = [&](const Window& window, const char* what) {
        const QPoint bar(window.frame.left() + window.frame.width() / 3,
                         (window.frame.top() + window.geometry.top()) / 2);
        std::optional<Window> held;
        dragBy(bar, {90, 70}, [&] {
            const std::vector<Window> now = program.windows(window.title);
            if (!now.empty()) {
                held = now.front();
            }
        });
        EXPECT_TRUE(held) << what << " is gone while dragged";
        const std::optional<Window> after =
            program.waitForWindow(window.title, window.geometry.size(), 1000);
        EXPECT_TRUE(after) << program.report().toStdString();
        return std::make_pair(held.value_or(Window{}).frame.topLeft(),
                              after.value_or(Window{}).frame.topLeft());
    };

    const auto [held, released] = dragTitleBar(*main, "the main window");
    EXPECT_EQ(held, main->frame.topLeft()) << "the main window follows the pointer";
    EXPECT_EQ(released, main->frame.topLeft());
    EXPECT_TRUE(
        program.property(*main, "_NET_WM_ALLOWED_ACTIONS").contains("_NET_WM_ACTION_CLOSE"));

    // The help window may be moved: the same drag moves it.
    const std::optional<Window> help = openHelp(*main);
    ASSERT_TRUE(help);
    const auto [helpHeld, helpReleased] = dragTitleBar(*help, "the help window");
    EXPECT_EQ(helpReleased, help->frame.topLeft() + QPoint(90, 70)) << "the help window stays put";
    const std::vector<Window> moved = program.windows(kHelpTitle);
    ASSERT_EQ(moved.size(), 1u) << program.report().toStdString();
    program.click(moved.front(), kHelpExit.center());

    // Told again at every showing: after the help window, the main window is still fixed.
    const std::optional<Window> back = program.waitForWindow(kTitle, kMainSize, 3000);
    ASSERT_TRUE(back) << program.report().toStdString();
    EXPECT_EQ(back->frame, main->frame) << "the main window came back elsewhere";
    const auto [heldAgain, releasedAgain] = dragTitleBar(*back, "the main window");
    EXPECT_EQ(heldAgain, main->frame.topLeft()) << "the main window follows the pointer";
    EXPECT_EQ(releasedAgain, main->frame.topLeft());
    for (const char* action : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE"}) {
        EXPECT_FALSE(program.property(*back, "_NET_WM_ALLOWED_ACTIONS").contains(action))
            << "openbox still offers " << action;
    }
}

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
