#pragma once

// What a desktop gives a program, made for one run in the run's own folder: an X server
// (Xvfb) on a free display number, a session bus of its own (dbus-daemon), and, if asked, one
// of the window managers that learners' desktops run. The manager, the bus and the program
// all keep their settings and caches in the run's folder, so that nothing of the user's is
// read or written.
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <memory>
#include <ostream>

#include "real_window/x_display.h"

namespace real_window {

enum class WindowManager { none, kwin, mutter, metacity, xfwm4, openbox, fluxbox, icewm };

// The managers of KDE Plasma, GNOME, GNOME Flashback and MATE's family, Xfce, LXDE, and two
// stand-alone ones; and the same with no manager first: tables for tests that run under each
// (::testing::ValuesIn(kWindowManagers)).
inline constexpr WindowManager kWindowManagers[] = {
    WindowManager::kwin,    WindowManager::mutter,  WindowManager::metacity, WindowManager::xfwm4,
    WindowManager::openbox, WindowManager::fluxbox, WindowManager::icewm};
inline constexpr WindowManager kEveryDesktop[] = {
    WindowManager::none,  WindowManager::kwin,    WindowManager::mutter,  WindowManager::metacity,
    WindowManager::xfwm4, WindowManager::openbox, WindowManager::fluxbox, WindowManager::icewm};

// "none", "kwin", …: a name for messages and for parameterised tests' names.
const char* nameOf(WindowManager manager);
void PrintTo(WindowManager manager, std::ostream* out);

// Where the programs of a run write what they print, each to a file of its own.
struct LogFiles {
    QString program, server, bus, manager;
};

// The last `lines` lines of each log of a run, each under a heading that names it.
QString logTails(const LogFiles& logs, int lines);

class Desktop {
  public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    // Starts the X server, the bus and the manager in the folder `home` (a run folder), each
    // awaited until it answers: the display until it takes a connection, the bus until it
    // says its address, the manager until its check window names it. False (with a message)
    // when one of them does not come up.
    bool start(const QString& home, QSize screen, WindowManager manager, const LogFiles& logs,
               QString* error);
    // Ends the manager, the bus and the server, whatever state they are in, and waits for them.
    void stop();

    QString displayName() const { return QStringLiteral(":%1").arg(display_); }
    // The environment of every program of the run: minimalEnvironment's, the display, the
    // bus, and the run's own folders for settings, caches and data.
    QProcessEnvironment environment() const { return environment_; }
    // This test process's connection to the display.
    XDisplay& x() const { return *x_; }
    // How long the manager took from its start until it managed the display.
    qint64 managerStartMs() const { return managerStartMs_; }
    // The manager's own name for itself, as its check window gives it.
    QString managerName() const { return managerName_; }

  private:
    bool startServer(QSize screen, const QString& log, QString* error);
    bool startBus(const QString& log, QString* error);
    bool startManager(WindowManager manager, const QString& log, QString* error);

    QString home_;
    QProcessEnvironment environment_;
    std::unique_ptr<QProcess> server_, bus_, manager_;
    std::unique_ptr<XDisplay> x_;
    int display_ = -1;
    qint64 managerStartMs_ = 0;
    QString managerName_;
};

// A process to start whose program is sent SIGTERM when this test process ends, however it
// ends (a crash, a time-out's kill), so that no server, bus, manager or program of a run
// outlives it.
std::unique_ptr<QProcess> childProcess();

// The environment that the fixture gives the programs it starts: PATH and HOME of the caller
// (a plain PATH when it has none), the folders of `home` for runtime and temporary files,
// the sanitizers' options, and nothing else.
QProcessEnvironment minimalEnvironment(const QString& home);
// Sets "NAME=value" each in the environment, over what it holds.
void addSettings(QProcessEnvironment& env, const QStringList& settings);

}  // namespace real_window
