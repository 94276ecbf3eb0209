#pragma once

#include <QString>
#include <QStringList>

// Linux ships no "宋体": map the name to a Song (Ming) typeface that is installed. Call before
// the first window is made.
void installFontSubstitutions();

// The Song faces that "宋体" stands for, in the order they are tried.
QStringList songFaces();

// Without any of them every Chinese character is drawn as a box. The warning to give on
// standard error when none of `installed` (the families the font database knows) is a Song
// face, or an empty text.
QString missingSongTypefaceWarning(const QStringList& installed);

// Writes that warning when the font database has none of the faces; the run goes on.
void warnIfNoSongTypeface();
