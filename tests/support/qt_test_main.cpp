// The main of the tests that need Qt: they run offscreen unless a display is asked for, at
// scale 1, with the program's font substitutions.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/fonts.h"
#include "app/start_up.h"

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 0);
    useUtf8Characters();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}
