#pragma once

// The real program on a desktop of its own: an Xvfb server, a session bus and a window
// manager (or none) that the fixture starts, the program binary started on them, the real
// pointer moved and clicked with xdotool, and the screen's pixels read back as images.
// Positions are given in twips of a window's client area, as the program's layouts give them
// (one pixel is 15 twips).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "real_window/desktop.h"
#include "real_window/x_display.h"

namespace real_window {

// The sizes of the program's windows in pixels.
inline const QSize kCreditsSize(485, 367);
inline const QSize kMainSize(694, 452);
inline const QSize kClosingSize(438, 315);
inline const QSize kHelpSize(700, 447);
inline const QString kTitle = QStringLiteral("Varnelo");
inline const QString kHelpTitle = QStringLiteral("Varnelo帮助");

// How the display is set up and what the program gets beyond the fixture's own environment.
struct RunOptions {
    QStringList environment;           // "NAME=value" each, e.g. a LANG to try
    QSize screen = QSize(1280, 1024);  // in pixels
    WindowManager windowManager = WindowManager::none;
    // Done to the display once it is up, before the program starts.
    std::function<void(XDisplay&)> prepare;
};

class RealProgram {
  public:
    using Options = RunOptions;

    RealProgram() = default;
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;
    ~RealProgram();

    // Starts a desktop of its own (with a window manager if asked), then the program on it,
    // each printing to its file of `logs`. False (with a message) when one of them does not
    // come up. The program and the tools get the desktop's environment, whatever the
    // caller's: no locale (the program's own default), the run's own folders and session
    // bus, plus the options' environment.
    bool start(const LogFiles& logs, QString* error, const Options& options = {});
    // Ends the program and the desktop, whatever state they are in, and waits for them.
    void stop();
    const Desktop& desktop() const { return desktop_; }

    // Every window of the program, shown or not.
    std::vector<Window> allWindows() const;
    // The visible windows whose caption is exactly `caption`.
    std::vector<Window> windows(const QString& caption) const;
    // Whether the program still runs (or how it ended) and which windows it has: what a test
    // says when it misses a window.
    QString report() const;
    // The first visible window with that caption and client size to appear within the time.
    std::optional<Window> waitForWindow(const QString& caption, QSize size, int timeoutMs) const;
    // True once no visible window with that id is left, within the time.
    bool waitUntilGone(const Window& window, int timeoutMs) const;
    // The window's size hints as xprop prints them.
    QString sizeHints(const Window& window) const;
    // A property of the window as xprop prints it ("_NET_WM_ALLOWED_ACTIONS", ...).
    QString property(const Window& window, const QString& name) const;

    // The real pointer: a click, and a drag (press, moves in steps, release), at twips of the
    // window's client area.
    void click(const Window& window, QPointF twips) const;
    void drag(const Window& window, QPointF fromTwips, QPointF toTwips) const;
    // xdotool with these arguments on the program's display (commands may be chained).
    void xdotool(const QStringList& args) const { runTool(QStringLiteral("xdotool"), args); }
    // Another tool of the desktop (xprop, wmctrl, dbus-send, …) in the run's environment:
    // what it printed.
    QString tool(const QString& name, const QStringList& args) const { return runTool(name, args); }
    // What a window manager sends when the close box is clicked.
    bool closeBox(const Window& window) const;

    // ---- What a window manager does to a window ----

    // The frame the manager says it put around the window, and the part of the screen it
    // leaves to windows; nothing without a manager that says so.
    std::optional<QMargins> frameExtents(const Window& window) const;
    std::optional<QRect> workArea() const;
    // A title-bar drag with the real pointer: pressed halfway up the title bar, a third of
    // the way along, moved by `by` in steps, `whileHeld` run before the button is let go;
    // returns once the manager has handled the release.
    void dragTitleBar(const Window& window, QPoint by,
                      const std::function<void()>& whileHeld = {}) const;
    // A move asked of the manager, as a pager, a task bar or a teacher's script asks it:
    // `wmctrl -i -r ID -e 0,X,Y,-1,-1`; returns once the manager has handled it.
    void askManagerToMove(const Window& window, QPoint to) const;
    // A keyboard move, as the window menu's Move begins it: the manager asked to move the
    // window by the keyboard (_NET_WM_MOVERESIZE), then `steps` presses of the arrow keys
    // (right and down, left and up where negative) and Return. False when the manager does
    // not take the keyboard for it: it refused to move that window.
    bool keyboardMove(const Window& window, QPoint steps) const;

    // ---- The screen ----

    // The whole screen, and the client area of one window cut from it.
    QImage screen() const;
    QImage shot(const Window& window) const;
    // Shots of the window until `ready` holds for one, or the time is up; the last shot.
    QImage waitForShot(const Window& window, const std::function<bool(const QImage&)>& ready,
                       int timeoutMs) const;

    // The program's exit code once it has ended normally within the time; nothing if it is
    // still running or crashed.
    std::optional<int> waitForExit(int timeoutMs);
    bool running() const;
    qint64 processId() const { return program_ ? program_->processId() : 0; }

    QString displayName() const { return desktop_.displayName(); }

  private:
    QString runTool(const QString& tool, const QStringList& args, int* exitCode = nullptr) const;

    std::unique_ptr<QTemporaryDir> home_;  // the run's folder
    Desktop desktop_;
    std::unique_ptr<QProcess> program_;
};
// A folder of its own in the build tree (the caller's TMPDIR may be anything), named after
// `kind`, with the private runtime folder and the temporary folder that minimalEnvironment
// points into; nothing when it cannot be made.
std::unique_ptr<QTemporaryDir> runFolder(const QString& kind);

// ---- Reading shots: positions in twips of the window's client area ----

QColor pixelAt(const QImage& shot, QPointF twips);
// The pixels of a box in twips (the pixels whose top-left corner lies in it) that pass `test`.
int countPixels(const QImage& shot, QRectF twips, const std::function<bool(QColor)>& test);
// The same box of two shots, pixel for pixel.
bool sameBox(const QImage& a, const QImage& b, QRectF twips);
// The number of pixels in which two shots differ.
int differingPixels(const QImage& a, const QImage& b);

bool isRedGlow(QColor c);  // pure red, as the lamps, the spark and the neon show it
bool isBackground(QColor c);
bool isDark(QColor c);  // black or nearly, as blades and borders are drawn

// ---- The fixture ----

// Each test has its own display and its own run of the program; the program is stopped and
// the display ended after the test. Shots of each stage are kept in the shots folder.
class RealProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The display and the environment this test's program gets.
    virtual RealProgram::Options options() { return {}; }
    // What the program has printed so far.
    QString log();
    // The files this test's run writes to, beside its shots.
    LogFiles logFiles();

    // Waits for the opening credits window, sends it away (a click on its surface, or its
    // close box) and returns the main window once it is up. Fails the test (and returns
    // nothing) if either is missing.
    std::optional<Window> skipCredits(bool byCloseBox = false);
    // Keeps a shot in the shots folder, named after the test and the stage.
    void keep(const QImage& shot, const QString& stage);

    RealProgram program;

  private:
    QString shotPath(const QString& stage, const QString& suffix);
    int kept_ = 0;
};

}  // namespace real_window
