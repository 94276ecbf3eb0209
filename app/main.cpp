#include <QApplication>

#include "app/fonts.h"
#include "app/start_up.h"
#include "forms/form.h"
#include "main_window/form1.h"

int main(int argc, char** argv) {
    useUtf8Characters();
    beginWindowSystemStart(argc, argv);
    QApplication app(argc, argv);
    endWindowSystemStart();
    QApplication::setApplicationName(QStringLiteral("Varnelo"));
    QApplication::setDesktopFileName(QStringLiteral("varnelo"));
    // The run ends when no window of the program is left, not when none is in sight: the main
    // window is out of sight while the help window replaces it.
    QApplication::setQuitOnLastWindowClosed(false);
    forms::Form::onLastFormUnloaded([] { QCoreApplication::quit(); });
    installFontSubstitutions();
    warnIfNoSongTypeface();

    Form1 main;
    main.show();  // loads it: the opening credits come first
    if (!main.isLoaded()) {
        return 0;
    }
    return QApplication::exec();
}
