#include "app/start_up.h"

#include <langinfo.h>
#include <strings.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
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

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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

struct HeldMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};

QtMessageHandler toolkitHandler = nullptr;
bool windowSystemStarting = false;
std::vector<HeldMessage> heldMessages;
std::string triedPlatform, triedDisplay;

// The value of a toolkit option on the command line ("-display :1"), else the environment's.
std::string optionOrEnvironment(int argc, char** argv, const char* option, const char* variable) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == std::string("-") + option ||
            std::string(argv[i]) == std::string("--") + option) {
            return argv[i + 1];
        }
    }
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

std::string noDisplayMessage() {
    const bool x11 = triedPlatform.empty() || triedPlatform.rfind("xcb", 0) == 0;
    if (!x11) {
        return "Varnelo 无法启动：窗口系统“" + triedPlatform +
               "”无法使用。\n"
               "Varnelo cannot start: the window system \"" +
               triedPlatform + "\" cannot be used.\n";
    }
    if (triedDisplay.empty()) {
        return "Varnelo 无法启动：没有显示器（DISPLAY 未设置）。请在图形桌面上运行本程序。\n"
               "Varnelo cannot start: no display is set (DISPLAY is empty). Run it on a "
               "graphical desktop.\n";
    }
    return "Varnelo 无法启动：连接不上显示器“" + triedDisplay +
           "”。请在图形桌面上运行本程序，或把 DISPLAY 设为一个正在运行的显示器。\n"
           "Varnelo cannot start: the display \"" +
           triedDisplay +
           "\" does not answer. Run it on a graphical desktop, or set DISPLAY to a display "
           "that is running.\n";
}

void duringStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!windowSystemStarting) {
        toolkitHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        // The toolkit found no window system to start on; its own advice (reinstall the
        // program) would mislead, and so would the warnings that led up to it.
        const std::string message = noDisplayMessage();
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Held until the start is known to have worked, then passed on as they came.
    heldMessages.push_back({type, context.category ? context.category : "",
                            context.file ? context.file : "",
                            context.function ? context.function : "", context.line, text});
}

}  // namespace

void beginWindowSystemStart(int argc, char** argv) {
    triedPlatform = optionOrEnvironment(argc, argv, "platform", "QT_QPA_PLATFORM");
    triedDisplay = optionOrEnvironment(argc, argv, "display", "DISPLAY");
    windowSystemStarting = true;
    toolkitHandler = qInstallMessageHandler(duringStart);
}

void endWindowSystemStart() {
    windowSystemStarting = false;
    qInstallMessageHandler(toolkitHandler);
    for (const HeldMessage& m : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        toolkitHandler(m.type, context, m.text);
    }
}
