#pragma once

// What the program sees to before its first window: the character set of its locale and the
// display it opens.

// Titles go to the window manager in the character set of the locale (the legacy WM_NAME
// property), so a locale that is not UTF-8 garbles every Chinese title. When the locale of
// the environment is not UTF-8, or names one that is not installed, the program takes
// C.UTF-8 for its characters. Call before the QApplication is made.
void useUtf8Characters();

// The window system the program starts on, and what it says when that fails. Between these
// two calls (around the making of the QApplication):
// - on a Wayland desktop that offers an X display beside it, the program takes the X display
//   unless the user named a platform (QT_QPA_PLATFORM, -platform);
// - on X11 a display that is missing or does not answer ends the program with status 1 and a
//   message in Chinese and English that names it, before the toolkit tries it;
// - any other failure of the window system ends it with status 1, a line that says so and the
//   toolkit's own messages, among them the loader's word on a library it could not load;
// - the toolkit's messages are held until the start has worked, then passed on; where the
//   user asked the toolkit to abort at a warning (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS) they
//   are passed on at once, so that the abort leaves them on the screen.
void beginWindowSystemStart(int argc, char** argv);
void endWindowSystemStart();
