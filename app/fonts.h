#pragma once

#include <QString>
#include <QStringList>

// Linux ships no "宋体": map the name to a Song (Ming) typeface that is installed. Call before
// the first window is made.
void installFontSubstitutions();

// The Song faces that "宋体" stands for, in the order they are tried.
QStringList songFaces();

// The face that the toolkit draws the windows' Chinese characters in, after the
// substitutions; empty when no installed face has them and they are drawn as boxes.
QString faceDrawingChinese();

// Without any of the Song faces the Chinese text is drawn in another face with Chinese
// characters, `chineseFace`, or as boxes when there is none (empty). The warning to give on
// standard error when none of `installed` (the families the font database knows) is a Song
// face, or an empty text.
QString missingSongTypefaceWarning(const QStringList& installed, const QString& chineseFace);

// Writes that warning when the font database has none of the Song faces; the run goes on.
void warnIfNoSongTypeface();
