/*
 * Runs a program on a private X display, drives it with the xdotool, wmctrl and xprop command-line
 * tools, and reads the screen back as images for tests to judge. The fixture's set-up brings up
 * the run folder, then the desktop, then the program; tear-down ends them in the reverse order,
 * program before desktop. Window records are snapshots, so the waiting methods poll the display
 * for new ones until a condition holds or the time is up. Input that a window manager must act on
 * is followed by a wait for that manager, while plain clicks and drags use fixed pauses. Positions
 * in twips become pixels through two roundings: down for a single point, up for the edges of a
 * box.
 */
#include "real_window/real_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace real_window {

namespace {

// A double, so that dividing by it keeps the fraction that the two roundings below depend on.
constexpr double kTwipsPerPixel = 15;

// Rounds down to the pixel that holds the point: 149 twips give 9, 150 give 10. Floor, unlike a
// plain cast, also sends -1 twip to pixel -1 instead of 0, so a point just outside the image stays
// outside.
int pixelOf(double twips) {
    return static_cast<int>(std::floor(twips / kTwipsPerPixel));
}
// The first pixel whose top-left corner lies at or after `twips`.
int firstPixelFrom(double twips) {
    // 15 twips give pixel 1, but 16 give pixel 2, because pixel 1 starts before 16.
    return static_cast<int>(std::ceil(twips / kTwipsPerPixel));
}

// How long a window manager may take to get to what it was sent.
constexpr int kManagerAnswerMs = 5000;

void pause(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

QString pixelArg(double twips) {
    return QString::number(pixelOf(twips));
}

}  // namespace

RealProgram::~RealProgram() {
    stop();
}

std::unique_ptr<QTemporaryDir> runFolder(const QString& kind) {
    // QTemporaryDir makes just the last folder of its path, so the parent has to exist first.
    QDir().mkpath(QStringLiteral(VARNELO_RUN_DIR));
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral(VARNELO_RUN_DIR "/") + kind +
                                                  QStringLiteral("-XXXXXX"));
    const QDir in(folder->path());
    // Any step that fails gives nullptr, and the QTemporaryDir going out of scope removes what was
    // made. The runtime folder is open to its owner alone, as an XDG runtime folder must be.
    if (!folder->isValid() || !in.mkpath(QStringLiteral("runtime")) ||
        !in.mkpath(QStringLiteral("tmp")) ||
        !QFile::setPermissions(in.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner)) {
        return nullptr;
    }
    return folder;
}

// `error` must not be null: failures write to it unchecked. A false return leaves whatever had
// already started in place, to be ended by stop() or the destructor.
bool RealProgram::start(const LogFiles& logs, QString* error, const Options& options) {
    home_ = runFolder(QStringLiteral("run"));
    if (!home_) {
        *error = QStringLiteral("no folder for the run under " VARNELO_RUN_DIR);
        return false;
    }
    if (!desktop_.start(home_->path(), options.screen, options.windowManager, logs, error)) {
        return false;
    }
    if (options.prepare) {
        options.prepare(desktop_.x());
    }
    QProcessEnvironment env = desktop_.environment();
    // The xcb platform puts the program on the X display, where the X tools can find its windows.
    // The fixed scale factor keeps the program from being scaled by a factor of its own, which
    // would upset the 15 twips to a pixel used here.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    addSettings(env, options.environment);
    program_ = childProcess();
    program_->setProcessEnvironment(env);
    // Standard error joins standard output, so both end up in the one log file.
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->setStandardOutputFile(logs.program);
    program_->start(QStringLiteral(VARNELO_PROGRAM), {});
    if (!program_->waitForStarted(5000)) {
        *error = QStringLiteral("the program does not start: ") + program_->errorString();
        return false;
    }
    return true;
}

// The program is killed, not asked to close, so it gets no chance to save or prompt. It goes
// before the desktop, which it needs for its display. Both TearDown() and the destructor come
// here, so a second call has to be harmless; `program_` is kept, and its state check skips the
// kill then.
void RealProgram::stop() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished(5000);
    }
    desktop_.stop();
}

// Blocks until the tool ends, for at most 5 s to start and 10 s to finish. Its error output is
// dropped. A tool that fails to start, runs out of time or crashes yields an exit code of -1 where
// the caller asked for one, and whatever text had been printed until then.
QString RealProgram::runTool(const QString& tool, const QStringList& args, int* exitCode) const {
    QProcess process;
    process.setProcessEnvironment(desktop_.environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, args);
    const bool done = process.waitForStarted(5000) && process.waitForFinished(10000);
    if (exitCode != nullptr) {
        *exitCode = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Windows are found by process id, so there is nothing to ask for unless the program is running;
// the check also guards against a null `program_`.
std::vector<Window> RealProgram::allWindows() const {
    return running() ? desktop_.x().windowsOf(program_->processId()) : std::vector<Window>{};
}

std::vector<Window> RealProgram::windows(const QString& caption) const {
    // Only shown windows count: Qt keeps an unmapped helper window of the same name.
    std::vector<Window> found;
    for (const Window& w : allWindows()) {
        if (w.viewable && w.title == caption) {
            found.push_back(w);
        }
    }
    return found;
}

// Meant for failure messages, so it can be called in any state, even before start(). The exit
// status is read after the state check, since it means something once the process has ended.
QString RealProgram::report() const {
    QString said;
    if (!program_) {
        return QStringLiteral("the program was never started");
    }
    if (program_->state() != QProcess::NotRunning) {
        said = QStringLiteral("the program runs; ");
    } else if (program_->exitStatus() == QProcess::NormalExit) {
        return QStringLiteral("the program has ended with status %1").arg(program_->exitCode());
    } else {
        return QStringLiteral("the program crashed");
    }
    const std::vector<Window> all = allWindows();
    said += all.empty() ? QStringLiteral("it has no window") : QStringLiteral("its windows:");
    for (const Window& w : all) {
        said += QStringLiteral("\n  %1 \"%2\" (WM_NAME \"%3\") %4 x %5 at %6, %7, %8")
                    .arg(w.id, w.title, w.legacyTitle)
                    .arg(w.geometry.width())
                    .arg(w.geometry.height())
                    .arg(w.geometry.x())
                    .arg(w.geometry.y())
                    .arg(w.viewable ? QStringLiteral("shown") : QStringLiteral("not shown"));
    }
    return said;
}

// Looks at least once, even with a timeout of 0. The time is checked between rounds, so waiting
// for the manager can make the call last longer than `timeoutMs`.
std::optional<Window> RealProgram::waitForWindow(const QString& caption, QSize size,
                                                 int timeoutMs) const {
    // A manager maps a window before it has framed and placed it (kwin shows it in a frame of
    // 1 x 1 at first): the window is there once the manager has taken it and got through
    // what it was doing with it.
    XDisplay& x = desktop_.x();
    const bool underManager = !desktop_.managerName().isEmpty();
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Window& w : windows(caption)) {
            if (w.geometry.size() != size || (underManager && !x.managed(w))) {
                continue;
            }
            // Without a manager there is nothing further to wait for. If the manager does not
            // catch up in time, the window is returned as it was first seen.
            if (!underManager || !x.catchUpWithManager(kManagerAnswerMs)) {
                return w;
            }
            // The manager may have moved, resized or unmapped the window meanwhile, so it is
            // looked up again by id and the new record returned. If it no longer matches, the
            // search goes on.
            for (const Window& now : windows(caption)) {
                if (now.id == w.id && now.geometry.size() == size) {
                    return now;
                }
            }
        }
        pause(10);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

// Also true once the program has ended, because allWindows() is then empty.
bool RealProgram::waitUntilGone(const Window& window, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        const std::vector<Window> all = allWindows();
        // A destroyed window, or one that is no longer mapped, is gone from the screen.
        if (std::none_of(all.begin(), all.end(),
                         [&](const Window& w) { return w.id == window.id && w.viewable; })) {
            return true;
        }
        pause(10);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

QString RealProgram::sizeHints(const Window& window) const {
    return runTool(QStringLiteral("xprop"),
                   {"-display", displayName(), "-id", window.id, "WM_NORMAL_HINTS"});
}

QString RealProgram::property(const Window& window, const QString& name) const {
    return runTool(QStringLiteral("xprop"), {"-display", displayName(), "-id", window.id, name});
}

// The pointer is placed relative to the window, then pressed in a separate xdotool run. Twips of
// 150, 150 become pixel 10, 10. The pauses give the program time to react; nothing confirms that
// it did.
void RealProgram::click(const Window& window, QPointF twips) const {
    runTool(QStringLiteral("xdotool"),
            {"mousemove", "--window", window.id, pixelArg(twips.x()), pixelArg(twips.y())});
    pause(40);
    runTool(QStringLiteral("xdotool"), {"click", "1"});
    pause(40);
}

void RealProgram::drag(const Window& window, QPointF fromTwips, QPointF toTwips) const {
    const auto moveTo = [&](QPointF twips) {
        runTool(QStringLiteral("xdotool"),
                {"mousemove", "--window", window.id, pixelArg(twips.x()), pixelArg(twips.y())});
        pause(25);
    };
    moveTo(fromTwips);
    runTool(QStringLiteral("xdotool"), {"mousedown", "1"});
    pause(40);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing makes the last step land on `toTwips`. A drag of 1200 twips
        // advances 150 twips, or 10 pixels, a step.
        moveTo(fromTwips + (toTwips - fromTwips) * i / kSteps);
    }
    pause(40);
    runTool(QStringLiteral("xdotool"), {"mouseup", "1"});
    pause(40);
}

bool RealProgram::closeBox(const Window& window) const {
    return desktop_.x().askToClose(window);
}

std::optional<QMargins> RealProgram::frameExtents(const Window& window) const {
    return desktop_.x().frameExtents(window);
}

std::optional<QRect> RealProgram::workArea() const {
    return desktop_.x().workArea();
}

// Finds a grip point on the title bar, presses there, nudges, moves in six steps and releases.
// `by` is in screen pixels, not twips.
void RealProgram::dragTitleBar(const Window& window, QPoint by,
                               const std::function<void()>& whileHeld) const {
    // Each event of the drag is handled by the manager before the next one comes, as the
    // events of a hand's drag are: mutter starts no move from a press that it handles only
    // after the motions that follow it.
    const auto step = [&](const QStringList& args) {
        xdotool(args);
        desktop_.x().catchUpWithManager(kManagerAnswerMs);
    };
    const auto moveTo = [&](QPoint at) {
        step({"mousemove", QString::number(at.x()), QString::number(at.y())});
    };
    // Halfway up the title bar as the manager says it drew it (mutter's frame window reaches
    // further out, with edges that resize), where the window stands now: a window just shown
    // may not be framed yet, on a busy machine for a while.
    Window framed = window;
    QElapsedTimer clock;
    clock.start();
    // Each round takes a newer record of the window. If the extents are known at the first look,
    // the loop is skipped and the caller's record gives the position, so pass a recent one.
    while (!frameExtents(framed) && clock.elapsed() < kManagerAnswerMs) {
        pause(10);
        for (const Window& w : allWindows()) {
            if (w.id == window.id) {
                framed = w;
            }
        }
    }
    // No extents count as a title bar of height 0, which selects the fallback below: halfway
    // between the top of the frame and the top of the client. With a client at 100, 60, 694 wide,
    // under a title bar of 24, the grip is at 331, 48.
    const int titleBar = frameExtents(framed).value_or(QMargins()).top();
    const QPoint from(framed.geometry.left() + framed.geometry.width() / 3,
                      titleBar > 0 ? framed.geometry.top() - titleBar / 2
                                   : (framed.frame.top() + framed.geometry.top()) / 2);
    moveTo(from);
    step({"mousedown", "1"});
    // fluxbox takes the first motion after the press for the start of the drag: a nudge of
    // one pixel starts it, so that the steps move the frame by all of `by` there too.
    moveTo(from + QPoint(1, 0));
    moveTo(from);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        // Offsets are taken from the start, so rounding does not add up. For 90, 70 the first step
        // is 15, 12 and the last exactly 90, 70.
        moveTo(from + by * i / kSteps);
    }
    // Runs with the frame at its full offset and the button still down. The check is needed
    // because calling an empty std::function throws.
    if (whileHeld) {
        whileHeld();
    }
    step({"mouseup", "1"});
}

void RealProgram::askManagerToMove(const Window& window, QPoint to) const {
    // `-i` makes wmctrl read the window as an id instead of a title, and the two -1 values leave
    // width and height alone.
    runTool(QStringLiteral("wmctrl"),
            {"-i", "-r", window.id, "-e", QStringLiteral("0,%1,%2,-1,-1").arg(to.x()).arg(to.y())});
    desktop_.x().catchUpWithManager(kManagerAnswerMs);
}

bool RealProgram::keyboardMove(const Window& window, QPoint steps) const {
    XDisplay& x = desktop_.x();
    // The order matters: the manager takes the keyboard while handling the request, so looking for
    // the grab before it has caught up could miss it.
    if (!x.askForKeyboardMove(window) || !x.catchUpWithManager(kManagerAnswerMs) ||
        !x.keyboardGrabbed()) {
        return false;
    }
    // Each key handled by the manager before the next comes, as a hand's are: on a busy
    // machine mutter was seen to move by only some of the keys sent 20 ms apart.
    QStringList keys;
    // Steps of 6, 4 become six Right, four Down and the closing Return, eleven keys in all. A zero
    // adds no key for that axis. How far one key moves the window is up to the manager.
    for (int i = 0; i < std::abs(steps.x()); ++i) {
        keys << (steps.x() > 0 ? "Right" : "Left");
    }
    for (int i = 0; i < std::abs(steps.y()); ++i) {
        keys << (steps.y() > 0 ? "Down" : "Up");
    }
    for (const QString& key : keys << "Return") {
        xdotool({"key", key});
        if (!x.catchUpWithManager(kManagerAnswerMs)) {
            return false;
        }
    }
    return true;
}

QImage RealProgram::screen() const {
    return desktop_.x().image(QRect(QPoint(0, 0), desktop_.x().screenSize()));
}

// Cuts the rectangle held in the record, so a window that has moved since is not followed.
QImage RealProgram::shot(const Window& window) const {
    return desktop_.x().image(window.geometry);
}

// When the time runs out, the shot returned has not passed `ready`, so the caller has to test it
// again.
QImage RealProgram::waitForShot(const Window& window,
                                const std::function<bool(const QImage&)>& ready,
                                int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    QImage last = shot(window);
    while (!ready(last) && clock.elapsed() < timeoutMs) {
        pause(40);
        last = shot(window);
    }
    return last;
}

// Needs a start() that got as far as creating the process, since `program_` is used unchecked. The
// wait is skipped for a program that has already ended, and the state is read again afterwards to
// tell a timeout from an end.
std::optional<int> RealProgram::waitForExit(int timeoutMs) {
    if (program_->state() != QProcess::NotRunning) {
        program_->waitForFinished(timeoutMs);
    }
    if (program_->state() != QProcess::NotRunning ||
        program_->exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return program_->exitCode();
}

// A process still starting does not count as running.
bool RealProgram::running() const {
    return program_ && program_->state() == QProcess::Running;
}

// ---- Reading shots ----

QColor pixelAt(const QImage& shot, QPointF twips) {
    // A point outside the shot gives an invalid QColor, which callers can tell by isValid().
    const QPoint p(pixelOf(twips.x()), pixelOf(twips.y()));
    return shot.rect().contains(p) ? shot.pixelColor(p) : QColor();
}

// The left and top edges belong to the box, the right and bottom ones do not, so boxes side by
// side share no pixel. From 20 to 50 twips, pixels 2 and 3 count: they start at 30 and 45, while
// pixel 4 starts at 60. Pixels beyond the shot are skipped.
int countPixels(const QImage& shot, QRectF twips, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = firstPixelFrom(twips.top()); y * kTwipsPerPixel < twips.bottom(); ++y) {
        for (int x = firstPixelFrom(twips.left()); x * kTwipsPerPixel < twips.right(); ++x) {
            if (shot.rect().contains(x, y) && test(shot.pixelColor(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

bool sameBox(const QImage& a, const QImage& b, QRectF twips) {
    // A QRect built from two points includes the second, hence the -1. From 20 to 50 twips this
    // gives pixels 2 to 3, the same as countPixels() visits.
    const QRect box(QPoint(firstPixelFrom(twips.left()), firstPixelFrom(twips.top())),
                    QPoint(firstPixelFrom(twips.right()) - 1, firstPixelFrom(twips.bottom()) - 1));
    return a.copy(box) == b.copy(box);
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        // One more than a full mismatch could give, so it cannot be confused with a real count:
        // 101 for a first shot of 10 x 10.
        return a.width() * a.height() + 1;
    }
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return n;
}

bool isRedGlow(QColor c) {
    return c.red() >= 230 && c.green() <= 50 && c.blue() <= 50;
}

bool isBackground(QColor c) {
    // An exact match with no tolerance, unlike the colour tests on either side.
    return c == QColor(128, 255, 255);
}

bool isDark(QColor c) {
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

// ---- The fixture ----

void RealProgramTest::SetUp() {
    // The logs go to this folder as well as the shots, so it has to exist before the program
    // starts.
    QDir().mkpath(QStringLiteral(VARNELO_SHOTS_DIR));
    QString error;
    const RealProgram::Options chosen = options();
    const bool started = program.start(logFiles(), &error, chosen);
    // Recorded before the assertion, so the manager's start time is kept even when a later part of
    // the start fails.
    if (chosen.windowManager != WindowManager::none && program.desktop().managerStartMs() > 0) {
        RecordProperty("manager_start_ms", int(program.desktop().managerStartMs()));
    }
    // A fatal failure here makes GoogleTest skip the test body but still call TearDown(), which
    // ends whatever did start.
    ASSERT_TRUE(started) << error.toStdString();
}

LogFiles RealProgramTest::logFiles() {
    return {shotPath(QStringLiteral("program"), QStringLiteral("log")),
            shotPath(QStringLiteral("xvfb"), QStringLiteral("log")),
            shotPath(QStringLiteral("bus"), QStringLiteral("log")),
            shotPath(QStringLiteral("manager"), QStringLiteral("log"))};
}

// Can be read while the program runs. A file that cannot be opened gives an empty string, the same
// as a program that printed nothing.
QString RealProgramTest::log() {
    QFile file(logFiles().program);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RealProgramTest::TearDown() {
    // Stopped first, so that the logs are complete when their last lines are printed.
    program.stop();
    if (HasFailure()) {
        std::printf("%s", logTails(logFiles(), 30).toUtf8().constData());
    }
}

// The credits and the main window share a caption, so it is their sizes that tell them apart.
std::optional<Window> RealProgramTest::skipCredits(bool byCloseBox) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    if (!credits) {
        ADD_FAILURE() << "no opening credits window of 485 x 367: "
                      << program.report().toStdString();
        return std::nullopt;
    }
    if (byCloseBox) {
        EXPECT_TRUE(program.closeBox(*credits));
    } else {
        program.click(*credits, {150, 150});  // the surface, clear of the credit lines
    }
    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    if (!main) {
        ADD_FAILURE() << "no main window of 694 x 452 after the opening credits: "
                      << program.report().toStdString();
    }
    return main;
}

QString RealProgramTest::shotPath(const QString& stage, const QString& suffix) {
    // There is a current test just while one is running, so this must not be called outside a
    // test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name());
    // Names of parameterized tests contain slashes, which would be read as folders:
    // Desktops/OnEveryDesktop becomes Desktops_OnEveryDesktop.
    name.replace('/', '_');
    return QStringLiteral("%1/%2_%3.%4")
        .arg(QStringLiteral(VARNELO_SHOTS_DIR), name, stage, suffix);
}

void RealProgramTest::keep(const QImage& shot, const QString& stage) {
    // The counter goes up before use and is padded to two digits, so a test's shots sort in the
    // order taken: 01, 02 and so on. GoogleTest builds a new fixture for each test, which starts
    // the count again.
    shot.save(shotPath(QStringLiteral("%1_%2").arg(++kept_, 2, 10, QChar('0')).arg(stage),
                       QStringLiteral("png")));
}

}  // namespace real_window
