#pragma once

// What the program sees to before its first window: the character set of its locale and the
// display it opens.

// Titles go to the window manager in the character set of the locale (the legacy WM_NAME
// property), so a locale that is not UTF-8 garbles every Chinese title. When the locale of
// the environment is not UTF-8, or names one that is not installed, the program takes
// C.UTF-8 for its characters. Call before the QApplication is made.
void useUtf8Characters();

// Without a display the window system cannot start. Between these two calls (around the
// making of the QApplication) such a failure ends the program with status 1 and a message in
// Chinese and English that names the display it tried, in place of the toolkit's abort.
void beginWindowSystemStart(int argc, char** argv);
void endWindowSystemStart();
