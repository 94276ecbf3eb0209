#include "real_window/real_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace real_window {

namespace {

constexpr double kTwipsPerPixel = 15;

int pixelOf(double twips) {
    return static_cast<int>(std::floor(twips / kTwipsPerPixel));
}
// The first pixel whose top-left corner lies at or after `twips`.
int firstPixelFrom(double twips) {
    return static_cast<int>(std::ceil(twips / kTwipsPerPixel));
}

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

bool RealProgram::start(const QString& logFile, QString* error) {
    // The display: Xvfb picks a free number itself and writes it to our pipe once it listens.
    server_ = std::make_unique<QProcess>();
    server_->setStandardErrorFile(QProcess::nullDevice());
    server_->start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_->waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb does not start: ") + server_->errorString();
        return false;
    }
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains('\n') && clock.elapsed() < 10000 &&
           server_->state() == QProcess::Running) {
        server_->waitForReadyRead(200);
        said += server_->readAllStandardOutput();
    }
    bool ok = false;
    display_ = said.trimmed().toInt(&ok);
    if (!said.contains('\n') || !ok) {
        *error = QStringLiteral("Xvfb gave no display number");
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->setStandardOutputFile(logFile);
    program_->start(QStringLiteral(VARNELO_PROGRAM), {});
    if (!program_->waitForStarted(5000)) {
        *error = QStringLiteral("the program does not start: ") + program_->errorString();
        return false;
    }
    return true;
}

void RealProgram::stop() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished(5000);
    }
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(3000)) {
            server_->kill();
            server_->waitForFinished(3000);
        }
    }
}

QString RealProgram::runTool(const QString& tool, const QStringList& args, int* exitCode) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName());
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, args);
    const bool done = process.waitForStarted(5000) && process.waitForFinished(10000);
    if (exitCode != nullptr) {
        *exitCode = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<Window> RealProgram::windows(const QString& caption) const {
    // --onlyvisible: Qt keeps an unmapped helper window that carries the same caption.
    const QString out = runTool(QStringLiteral("xdotool"),
                                {"search", "--onlyvisible", "--name", "^" + caption + "$",
                                 "getwindowgeometry", "--shell", "%@"});
    std::vector<Window> found;
    Window w;
    int x = 0, y = 0;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QString key = line.section('=', 0, 0);
        const QString value = line.section('=', 1);
        if (key == "WINDOW") {
            w = Window{value, {}};
        } else if (key == "X") {
            x = value.toInt();
        } else if (key == "Y") {
            y = value.toInt();
        } else if (key == "WIDTH") {
            w.geometry.setRect(x, y, value.toInt(), w.geometry.height());
        } else if (key == "HEIGHT") {
            w.geometry.setHeight(value.toInt());
        } else if (key == "SCREEN") {
            found.push_back(w);
        }
    }
    return found;
}

std::optional<Window> RealProgram::waitForWindow(const QString& caption, QSize size,
                                                 int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Window& w : windows(caption)) {
            if (w.geometry.size() == size) {
                return w;
            }
        }
        pause(30);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool RealProgram::waitUntilGone(const Window& window, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        int code = 0;
        const QString out = runTool(QStringLiteral("xwininfo"),
                                    {"-display", displayName(), "-id", window.id}, &code);
        // A destroyed window, or one that is no longer mapped, is gone from the screen.
        if (code != 0 || !out.contains(QStringLiteral("IsViewable"))) {
            return true;
        }
        pause(30);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

QString RealProgram::sizeHints(const Window& window) const {
    return runTool(QStringLiteral("xprop"),
                   {"-display", displayName(), "-id", window.id, "WM_NORMAL_HINTS"});
}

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
        moveTo(fromTwips + (toTwips - fromTwips) * i / kSteps);
    }
    pause(40);
    runTool(QStringLiteral("xdotool"), {"mouseup", "1"});
    pause(40);
}

bool RealProgram::closeBox(const Window& window) const {
    int code = 0;
    runTool(QStringLiteral(VARNELO_CLOSE_WINDOW), {displayName(), window.id}, &code);
    return code == 0;
}

QImage RealProgram::screen() const {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("import"),
                  {"-display", displayName(), "-window", "root", "png:-"});
    process.waitForStarted(5000);
    process.waitForFinished(10000);
    QImage image;
    image.loadFromData(process.readAllStandardOutput(), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage RealProgram::shot(const Window& window) const {
    return screen().copy(window.geometry);
}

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

bool RealProgram::running() const {
    return program_ && program_->state() == QProcess::Running;
}

// ---- Reading shots ----

QColor pixelAt(const QImage& shot, QPointF twips) {
    const QPoint p(pixelOf(twips.x()), pixelOf(twips.y()));
    return shot.rect().contains(p) ? shot.pixelColor(p) : QColor();
}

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
    const QRect box(QPoint(firstPixelFrom(twips.left()), firstPixelFrom(twips.top())),
                    QPoint(firstPixelFrom(twips.right()) - 1, firstPixelFrom(twips.bottom()) - 1));
    return a.copy(box) == b.copy(box);
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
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
    return c == QColor(128, 255, 255);
}

bool isDark(QColor c) {
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

// ---- The fixture ----

void RealProgramTest::SetUp() {
    QDir().mkpath(QStringLiteral(VARNELO_SHOTS_DIR));
    QString error;
    ASSERT_TRUE(program.start(shotPath(QStringLiteral("program"), QStringLiteral("log")), &error))
        << error.toStdString();
}

void RealProgramTest::TearDown() {
    program.stop();
    if (HasFailure()) {
        QFile log(shotPath(QStringLiteral("program"), QStringLiteral("log")));
        if (log.open(QIODevice::ReadOnly)) {
            std::printf("The program printed:\n%s\n", log.readAll().constData());
        }
    }
}

std::optional<Window> RealProgramTest::skipCredits(bool byCloseBox) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    if (!credits) {
        ADD_FAILURE() << "no opening credits window";
        return std::nullopt;
    }
    if (byCloseBox) {
        EXPECT_TRUE(program.closeBox(*credits));
    } else {
        program.click(*credits, {150, 150});  // the surface, clear of the credit lines
    }
    const std::optional<Window> main = program.waitForWindow(kTitle, kMainSize, 5000);
    if (!main) {
        ADD_FAILURE() << "no main window after the opening credits";
    }
    return main;
}

QString RealProgramTest::shotPath(const QString& stage, const QString& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name());
    name.replace('/', '_');
    return QStringLiteral("%1/%2_%3.%4")
        .arg(QStringLiteral(VARNELO_SHOTS_DIR), name, stage, suffix);
}

void RealProgramTest::keep(const QImage& shot, const QString& stage) {
    shot.save(shotPath(QStringLiteral("%1_%2").arg(++kept_, 2, 10, QChar('0')).arg(stage),
                       QStringLiteral("png")));
}

}  // namespace real_window
