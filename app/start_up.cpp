#include "app/start_up.h"

#include <langinfo.h>
#include <strings.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

bool charactersAreUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// Takes the locale that the environment names; false when it is not installed (everything
// then stays "C") or its characters are not UTF-8.
bool environmentLocaleIsUtf8() {
    return std::setlocale(LC_ALL, "") != nullptr && charactersAreUtf8();
}

// The value of a variable; an empty one counts as unset, as the toolkit counts it.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isSet(const char* name) {
    return !environment(name).empty();
}

}  // namespace

void useUtf8Characters() {
    if (environmentLocaleIsUtf8()) {
        return;
    }
    // Only the character set changes where it can: numbers, dates and messages stay as the
    // user set them. The toolkit reads the environment again when it starts.
    if (!isSet("LC_ALL")) {
        setenv("LC_CTYPE", "C.UTF-8", 1);
        if (environmentLocaleIsUtf8()) {
            return;
        }
    }
    // LC_ALL overrides every category, or the named locale is not installed at all.
    setenv("LC_ALL", "C.UTF-8", 1);
    environmentLocaleIsUtf8();
}

namespace {

// ---- The window system the program starts on ----

std::string triedPlatform, triedDisplay;

// The value of a toolkit option on the command line ("-display :1"), or empty.
std::string option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == std::string("-") + name ||
            std::string(argv[i]) == std::string("--") + name) {
            return argv[i + 1];
        }
    }
    return "";
}

bool waylandSession() {
    return isSet("WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == "wayland";
}

// The X11 platform alone, with or without options of its own ("xcb:nograb"); a list with a
// fallback after it ("xcb;wayland") may still start elsewhere.
bool onlyX11(const std::string& platform) {
    return platform.find(';') == std::string::npos &&
           platform.substr(0, platform.find(':')) == "xcb";
}

// The connection that tried the display stays open until the toolkit has its own: an X
// server resets when its last client leaves (Xvfb does by default), and refuses the toolkit
// while it does.
xcb_connection_t* tried = nullptr;

bool displayAnswers(const std::string& name) {
    tried = xcb_connect(name.c_str(), nullptr);
    return xcb_connection_has_error(tried) == 0;
}

[[noreturn]] void endWith(const std::string& message) {
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// On X11 nothing can start without a display that answers: said plainly, before the toolkit
// would abort with its advice to reinstall the program.
void checkX11Display() {
    if (triedDisplay.empty()) {
        endWith(
            "Varnelo 无法启动：没有显示器（DISPLAY 未设置）。请在图形桌面上运行本程序。\n"
            "Varnelo cannot start: no display is set (DISPLAY is empty). Run it on a graphical "
            "desktop.\n");
    }
    if (!displayAnswers(triedDisplay)) {
        endWith("Varnelo 无法启动：连接不上显示器“" + triedDisplay +
                "”。请在图形桌面上运行本程序，或把 DISPLAY 设为一个正在运行的显示器。\n"
                "Varnelo cannot start: the display \"" +
                triedDisplay +
                "\" does not answer. Run it on a graphical desktop, or set DISPLAY to a display "
                "that is running.\n");
    }
}

// The first line of a start that failed with a display at hand; the toolkit's own messages
// follow it and tell why.
std::string failedStartHeadline() {
    if (!triedPlatform.empty() && !onlyX11(triedPlatform)) {
        return "Varnelo 无法启动：窗口系统“" + triedPlatform +
               "”无法使用。\n"
               "Varnelo cannot start: the window system \"" +
               triedPlatform + "\" cannot be used.\n";
    }
    return "Varnelo 无法启动：窗口系统启动失败，原因见下面 Qt 的消息。\n"
           "Varnelo cannot start: the window system could not start; Qt's messages below say "
           "why.\n";
}

// ---- The messages of the start ----

// The toolkit's messages while the application is being made are held until the start is
// known to have worked, then passed on as they came. On a failed start they, and the loader's
// word on each library that it could not load (a damaged plugin), are the only account of why.
struct HeldMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};

constexpr char kLibraryLoader[] = "qt.core.library";

std::mutex heldLock;
std::vector<HeldMessage> heldMessages;
QtMessageHandler toolkitHandler = nullptr;
QLoggingCategory::CategoryFilter userFilter = nullptr;
bool userWantsLibraryLines = false;
// The toolkit aborts after a warning (or a critical message) when the user asked for it; such
// a message cannot wait, nor can those that came before it.
bool fatalWarnings = false, fatalCriticals = false;

// The user's own logging rules decide every category; the library loader also speaks for the
// length of the start, and whether the user wanted to hear it is kept.
void alsoHearTheLibraryLoader(QLoggingCategory* category) {
    // While this filter is being installed the user's is not known yet: the categories keep
    // what it gave them.
    if (userFilter != nullptr) {
        userFilter(category);
    }
    if (std::strcmp(category->categoryName(), kLibraryLoader) == 0) {
        userWantsLibraryLines = category->isDebugEnabled();
        category->setEnabled(QtDebugMsg, true);
    }
}

bool wanted(const HeldMessage& m, bool startFailed) {
    return startFailed || userWantsLibraryLines || m.category != kLibraryLoader;
}

// Passes the held messages on to the toolkit's own handler, which writes them as always.
// Called with heldLock taken.
void passOnHeld(bool startFailed) {
    for (const HeldMessage& m : std::exchange(heldMessages, {})) {
        if (wanted(m, startFailed)) {
            const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                             m.category.c_str());
            toolkitHandler(m.type, context, m.text);
        }
    }
}

bool madeFatal(QtMsgType type) {
    return (type == QtWarningMsg && fatalWarnings) ||
           (type == QtCriticalMsg && (fatalWarnings || fatalCriticals));
}

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> hold(heldLock);
    if (type == QtFatalMsg) {
        // Any display there is has answered: the toolkit's own words say what failed.
        std::fputs(failedStartHeadline().c_str(), stderr);
        passOnHeld(true);
        toolkitHandler(type, context, text);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "",
                            context.file ? context.file : "",
                            context.function ? context.function : "", context.line, text});
    if (madeFatal(type)) {
        passOnHeld(false);
    }
}

}  // namespace

void beginWindowSystemStart(int argc, char** argv) {
    const std::string platformOption = option(argc, argv, "platform");
    triedDisplay = option(argc, argv, "display");
    if (triedDisplay.empty()) {
        triedDisplay = environment("DISPLAY");
    }
    triedPlatform = platformOption.empty() ? environment("QT_QPA_PLATFORM") : platformOption;
    if (triedPlatform.empty() && waylandSession()) {
        // A Wayland client can neither place its windows nor keep the main window where it
        // is: on a Wayland desktop that offers an X display beside it (XWayland) the program
        // takes the X display, unless the user named a platform. Without one that answers,
        // the toolkit starts on Wayland.
        if (!triedDisplay.empty() && displayAnswers(triedDisplay)) {
            triedPlatform = "xcb";
            setenv("QT_QPA_PLATFORM", triedPlatform.c_str(), 1);
        }
    } else if (triedPlatform.empty() || onlyX11(triedPlatform)) {
        checkX11Display();
    }

    // As the toolkit reads them: any value but an empty one may make the first such message
    // fatal (a number counts down to a later one), and none is held then.
    fatalWarnings = isSet("QT_FATAL_WARNINGS");
    fatalCriticals = isSet("QT_FATAL_CRITICALS");
    toolkitHandler = qInstallMessageHandler(duringStart);
    userFilter = QLoggingCategory::installFilter(alsoHearTheLibraryLoader);
}

void endWindowSystemStart() {
    if (tried != nullptr) {
        xcb_disconnect(std::exchange(tried, nullptr));
    }
    QLoggingCategory::installFilter(userFilter);
    qInstallMessageHandler(toolkitHandler);
    const std::lock_guard<std::mutex> hold(heldLock);
    passOnHeld(false);
}
