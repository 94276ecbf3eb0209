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

QProcessEnvironment minimalEnvironment(const QString& home) {
    const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    env.insert(
        QStringLiteral("PATH"),
        caller.value(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin")));
    env.insert(QStringLiteral("HOME"), caller.value(QStringLiteral("HOME"), home));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    for (const QString& name : caller.keys()) {
        if (name.startsWith(QStringLiteral("ASAN_")) || name.startsWith(QStringLiteral("UBSAN_")) ||
            name.startsWith(QStringLiteral("LSAN_"))) {
            env.insert(name, caller.value(name));
        }
    }
    return env;
}

void addSettings(QProcessEnvironment& env, const QStringList& settings) {
    for (const QString& setting : settings) {
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    }
}

std::unique_ptr<QTemporaryDir> runFolder(const QString& kind) {
    QDir().mkpath(QStringLiteral(VARNELO_RUN_DIR));
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral(VARNELO_RUN_DIR "/") + kind +
                                                  QStringLiteral("-XXXXXX"));
    const QDir in(folder->path());
    if (!folder->isValid() || !in.mkpath(QStringLiteral("runtime")) ||
        !in.mkpath(QStringLiteral("tmp")) ||
        !QFile::setPermissions(in.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner)) {
        return nullptr;
    }
    return folder;
}

QString logTails(const LogFiles& logs, int lines) {
    QString said;
    const std::pair<const char*, QString> files[] = {{"the program", logs.program},
                                                     {"the X server", logs.server},
                                                     {"the window manager", logs.manager}};
    for (const auto& [who, path] : files) {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            continue;  // that program was not started in this run
        }
        if (file.size() == 0) {
            said += QStringLiteral("---- %1 printed nothing (%2)\n")
                        .arg(QString::fromLatin1(who), path);
            continue;
        }
        QStringList all = QString::fromUtf8(file.readAll()).split('\n');
        if (all.last().isEmpty()) {
            all.removeLast();
        }
        const qsizetype from = std::max<qsizetype>(0, all.size() - lines);
        said += QStringLiteral("---- The last %1 of %2 lines that %3 printed (%4):\n")
                    .arg(all.size() - from)
                    .arg(all.size())
                    .arg(QString::fromLatin1(who), path);
        said += all.mid(from).join('\n') + '\n';
    }
    return said;
}

bool RealProgram::start(const LogFiles& logs, QString* error, const Options& options) {
    // What an earlier run of the same test left is not this run's.
    for (const QString& path : {logs.program, logs.server, logs.manager}) {
        QFile::remove(path);
    }
    home_ = runFolder(QStringLiteral("run"));
    if (!home_) {
        *error = QStringLiteral("no folder for the run under " VARNELO_RUN_DIR);
        return false;
    }

    // The display: Xvfb picks a free number itself and writes it to our pipe once it listens.
    // -noreset: without it the server starts afresh whenever its last client leaves, and a
    // program that connects just then is turned away ("the display does not answer"); the
    // tools that look for the program's windows are such last clients until it connects.
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(minimalEnvironment(home_->path()));
    server_->setStandardErrorFile(logs.server);
    server_->start(
        QStringLiteral("Xvfb"),
        {"-displayfd", "1", "-noreset", "-screen", "0",
         QStringLiteral("%1x%2x24").arg(options.screen.width()).arg(options.screen.height()),
         "-nolisten", "tcp"});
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

    if (options.windowManager) {
        // openbox with its own default settings, its files in this run's folder.
        QProcessEnvironment wm = toolEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            wm.insert(QString::fromLatin1(name), home_->path());
        }
        manager_ = std::make_unique<QProcess>();
        manager_->setProcessEnvironment(wm);
        manager_->setProcessChannelMode(QProcess::MergedChannels);
        manager_->setStandardOutputFile(logs.manager);
        manager_->start(QStringLiteral("openbox"), {});
        int code = -1;
        if (!manager_->waitForStarted(5000)) {
            *error = QStringLiteral("openbox does not start: ") + manager_->errorString();
            return false;
        }
        runTool(QStringLiteral(VARNELO_X_WINDOWS), {displayName(), "--wait-for-manager", "10000"},
                &code);
        if (code != 0) {
            *error = QStringLiteral("openbox does not manage the display within 10 s");
            return false;
        }
    }

    QProcessEnvironment env = toolEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    addSettings(env, options.environment);
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->setStandardOutputFile(logs.program);
    program_->start(QStringLiteral(VARNELO_PROGRAM), {});
    if (!program_->waitForStarted(5000)) {
        *error = QStringLiteral("the program does not start: ") + program_->errorString();
        return false;
    }
    return true;
}

QProcessEnvironment RealProgram::toolEnvironment() const {
    QProcessEnvironment env = minimalEnvironment(home_->path());
    env.insert(QStringLiteral("DISPLAY"), displayName());
    return env;
}

void RealProgram::stop() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished(5000);
    }
    if (manager_ && manager_->state() != QProcess::NotRunning) {
        manager_->terminate();
        if (!manager_->waitForFinished(3000)) {
            manager_->kill();
            manager_->waitForFinished(3000);
        }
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
    process.setProcessEnvironment(toolEnvironment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, args);
    const bool done = process.waitForStarted(5000) && process.waitForFinished(10000);
    if (exitCode != nullptr) {
        *exitCode = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<Window> RealProgram::allWindows() const {
    std::vector<Window> found;
    if (!running()) {
        return found;
    }
    const QString out = runTool(QStringLiteral(VARNELO_X_WINDOWS),
                                {displayName(), QString::number(program_->processId())});
    const auto text = [](const QString& hex) {
        return hex == "-" ? QString() : QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
    };
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        if (f.size() != 12) {
            continue;
        }
        Window w;
        w.id = f[0];
        w.viewable = f[1] == "1";
        w.geometry = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        w.frame = QRect(f[6].toInt(), f[7].toInt(), f[8].toInt(), f[9].toInt());
        w.title = text(f[10]);
        w.legacyTitle = text(f[11]);
        found.push_back(w);
    }
    return found;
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
        const std::vector<Window> all = allWindows();
        // A destroyed window, or one that is no longer mapped, is gone from the screen.
        if (std::none_of(all.begin(), all.end(),
                         [&](const Window& w) { return w.id == window.id && w.viewable; })) {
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

QString RealProgram::property(const Window& window, const QString& name) const {
    return runTool(QStringLiteral("xprop"), {"-display", displayName(), "-id", window.id, name});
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
    process.setProcessEnvironment(toolEnvironment());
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
    ASSERT_TRUE(program.start(logFiles(), &error, options())) << error.toStdString();
}

LogFiles RealProgramTest::logFiles() {
    return {shotPath(QStringLiteral("program"), QStringLiteral("log")),
            shotPath(QStringLiteral("xvfb"), QStringLiteral("log")),
            shotPath(QStringLiteral("manager"), QStringLiteral("log"))};
}

QString RealProgramTest::log() {
    QFile file(logFiles().program);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RealProgramTest::TearDown() {
    program.stop();
    if (HasFailure()) {
        std::printf("%s", logTails(logFiles(), 30).toUtf8().constData());
    }
}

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
