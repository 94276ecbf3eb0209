#include "real_window/desktop.h"

#include <sys/prctl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <utility>

namespace real_window {

namespace {

// How each manager is started as its desktop starts it, alone on the display, without a
// session manager and without compositing (the shots read the screen as the server has it).
struct ManagerRun {
    WindowManager manager;
    const char* name;
    QString program;
    QStringList arguments;
    QStringList settings;
    // Files the manager finds in its home folder: what a desktop would have set up.
    std::vector<std::pair<QString, QByteArray>> files = {};
    // The manager puts up a panel of its own (a task bar), which the work area leaves out
    // once it stands: the desktop is ready only then, as a learner's is when a program starts.
    bool panel = false;
};

const std::vector<ManagerRun>& managerRuns() {
    static const std::vector<ManagerRun> runs = {
        {WindowManager::none, "none", {}, {}, {}},
        {WindowManager::kwin, "kwin", "kwin_x11", {"--replace"}, {"KWIN_COMPOSE=N"}},
        {WindowManager::mutter,
         "mutter",
         "mutter",
         {"--x11", "--replace", "--sm-disable"},
         {"GSETTINGS_BACKEND=memory"}},
        {WindowManager::metacity,
         "metacity",
         "metacity",
         {"--sm-disable", "--no-composite"},
         {"GSETTINGS_BACKEND=memory"}},
        {WindowManager::xfwm4, "xfwm4", "xfwm4", {"--compositor=off"}, {}},
        {WindowManager::openbox, "openbox", "openbox", {}, {}},
        // fluxbox's Debian style has a wallpaper set by a helper that, failing, puts up a
        // message window in the middle of the screen.
        {WindowManager::fluxbox,
         "fluxbox",
         "fluxbox",
         {},
         {},
         {{".fluxbox/overlay", "background: none\n"}},
         true},
        {WindowManager::icewm, "icewm", "icewm", {}, {}, {}, true},
    };
    return runs;
}

const ManagerRun& runOf(WindowManager manager) {
    const auto& runs = managerRuns();
    return *std::find_if(runs.begin(), runs.end(),
                         [&](const ManagerRun& run) { return run.manager == manager; });
}

// A managed display comes up within seconds; kwin on a busy machine takes the longest.
constexpr int kManagerStartMs = 30000;

void end(std::unique_ptr<QProcess>& process) {
    if (process && process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

// The first line that a starting process writes to its standard output, within the time.
std::optional<QByteArray> firstLine(QProcess& process, int timeoutMs) {
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains('\n') && clock.elapsed() < timeoutMs &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        said += process.readAllStandardOutput();
    }
    if (!said.contains('\n')) {
        return std::nullopt;
    }
    return said.left(said.indexOf('\n')).trimmed();
}

}  // namespace

const char* nameOf(WindowManager manager) {
    return runOf(manager).name;
}

void PrintTo(WindowManager manager, std::ostream* out) {
    *out << nameOf(manager);
}

std::unique_ptr<QProcess> childProcess() {
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return process;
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

QString logTails(const LogFiles& logs, int lines) {
    QString said;
    const std::pair<const char*, QString> files[] = {{"the program", logs.program},
                                                     {"the X server", logs.server},
                                                     {"the session bus", logs.bus},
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

Desktop::~Desktop() {
    stop();
}

bool Desktop::start(const QString& home, QSize screen, WindowManager manager, const LogFiles& logs,
                    QString* error) {
    home_ = home;
    // What an earlier run of the same test left is not this run's.
    for (const QString& path : {logs.program, logs.server, logs.bus, logs.manager}) {
        QFile::remove(path);
    }
    environment_ = minimalEnvironment(home);
    const QDir in(home);
    for (const auto& [name, folder] :
         {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_DATA_HOME", "data"}}) {
        if (!in.mkpath(QString::fromLatin1(folder))) {
            *error = QStringLiteral("cannot make ") + in.filePath(QString::fromLatin1(folder));
            return false;
        }
        environment_.insert(QString::fromLatin1(name), in.filePath(QString::fromLatin1(folder)));
    }
    return startServer(screen, logs.server, error) && startBus(logs.bus, error) &&
           startManager(manager, logs.manager, error);
}

bool Desktop::startServer(QSize screen, const QString& log, QString* error) {
    // Xvfb picks a free display number itself and writes it to our pipe once it listens.
    // -noreset: without it the server starts afresh whenever its last client leaves, and a
    // program that connects just then is turned away ("the display does not answer"); a
    // tool that looks at the display before the program has connected is such a last client.
    server_ = childProcess();
    server_->setProcessEnvironment(environment_);
    server_->setStandardErrorFile(log);
    server_->start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server_->waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb does not start: ") + server_->errorString();
        return false;
    }
    const std::optional<QByteArray> number = firstLine(*server_, 10000);
    bool ok = false;
    display_ = number ? number->toInt(&ok) : -1;
    if (!ok) {
        *error = QStringLiteral("Xvfb gave no display number");
        return false;
    }
    environment_.insert(QStringLiteral("DISPLAY"), displayName());
    x_ = std::make_unique<XDisplay>(displayName());
    if (!x_->connected()) {
        *error = QStringLiteral("the display %1 takes no connection").arg(displayName());
        return false;
    }
    return true;
}

bool Desktop::startBus(const QString& log, QString* error) {
    // The bus of a desktop session, its socket in the run's runtime folder.
    bus_ = childProcess();
    bus_->setProcessEnvironment(environment_);
    bus_->setStandardErrorFile(log);
    bus_->start(QStringLiteral("dbus-daemon"),
                {"--session", "--nofork", "--nopidfile", "--print-address=1",
                 QStringLiteral("--address=unix:dir=") + home_ + QStringLiteral("/runtime")});
    if (!bus_->waitForStarted(5000)) {
        *error = QStringLiteral("dbus-daemon does not start: ") + bus_->errorString();
        return false;
    }
    const std::optional<QByteArray> address = firstLine(*bus_, 10000);
    if (!address || address->isEmpty()) {
        *error = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(*address));
    return true;
}

bool Desktop::startManager(WindowManager manager, const QString& log, QString* error) {
    if (manager == WindowManager::none) {
        return true;
    }
    const ManagerRun& run = runOf(manager);
    QProcessEnvironment env = environment_;
    addSettings(env, run.settings);
    manager_ = childProcess();
    manager_->setProcessEnvironment(env);
    manager_->setProcessChannelMode(QProcess::MergedChannels);
    manager_->setStandardOutputFile(log);
    const QDir home(env.value(QStringLiteral("HOME")));
    manager_->setWorkingDirectory(home.path());
    for (const auto& [path, content] : run.files) {
        QFile file(home.filePath(path));
        if (!home.mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(content) != content.size()) {
            *error = QStringLiteral("cannot write ") + file.fileName();
            return false;
        }
    }
    QElapsedTimer clock;
    clock.start();
    manager_->start(run.program, run.arguments);
    if (!manager_->waitForStarted(5000)) {
        *error = run.program + QStringLiteral(" does not start: ") + manager_->errorString();
        return false;
    }
    const QRect screen(QPoint(0, 0), x_->screenSize());
    for (;;) {
        const std::optional<QString> name = x_->managerName();
        const std::optional<QRect> area = name && run.panel ? x_->workArea() : std::nullopt;
        if (name && (!run.panel || (area && *area != screen))) {
            managerStartMs_ = clock.elapsed();
            managerName_ = *name;
            return true;
        }
        if (manager_->state() == QProcess::NotRunning) {
            *error = run.program + QStringLiteral(" ended before it managed the display");
            return false;
        }
        if (clock.elapsed() > kManagerStartMs) {
            *error = run.program + QStringLiteral(" does not manage the display within %1 s")
                                       .arg(kManagerStartMs / 1000);
            return false;
        }
        QThread::msleep(10);
    }
}

void Desktop::stop() {
    end(manager_);
    end(bus_);
    // This process's connection goes before the server does.
    x_.reset();
    end(server_);
}

}  // namespace real_window
