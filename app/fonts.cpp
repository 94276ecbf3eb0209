#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cstdio>

#include "forms/label.h"

QStringList songFaces() {
    // "AR PL UMing CN" has the metrics the layouts were measured in: at 12 px every Chinese
    // character is 12 px wide, a Latin one 6 px, a line 12 px high.
    return {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")};
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaces());
}

QString faceDrawingChinese() {
    // Characters of the windows' own texts, laid out as a label lays them out: the toolkit
    // takes the first face that fontconfig offers for them. Glyph 0 is the empty box that
    // stands for a character no face has.
    QTextLayout layout(QStringLiteral("电能表测电笔故障点工具回位帮助退出"),
                       forms::toQFont(forms::defaultFont()));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString face;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().contains(0)) {
            return {};
        }
        if (face.isEmpty()) {
            face = run.rawFont().familyName();
        }
    }
    return face;
}

QString missingSongTypefaceWarning(const QStringList& installed, const QString& chineseFace) {
    for (const QString& face : songFaces()) {
        for (const QString& family : installed) {
            // The database writes a family that several foundries make as "Family [Foundry]".
            if (family.compare(face, Qt::CaseInsensitive) == 0 ||
                family.startsWith(face + QStringLiteral(" ["), Qt::CaseInsensitive)) {
                return {};
            }
        }
    }
    const QString shownZh =
        chineseFace.isEmpty()
            ? QStringLiteral("中文会显示成方框")
            : QStringLiteral("中文改用 %1 显示，字形和宽度与设计的不同").arg(chineseFace);
    const QString shownEn =
        chineseFace.isEmpty()
            ? QStringLiteral("Chinese text shows as boxes")
            : QStringLiteral(
                  "Chinese text shows in %1, whose characters differ in shape and "
                  "width from the design")
                  .arg(chineseFace);
    const QString faces = songFaces().join(QStringLiteral(", "));
    return QStringLiteral(
               "Varnelo：没有安装宋体字体（%1 都没有），%2。"
               "请安装 fonts-arphic-uming，它提供 AR PL UMing CN。\n"
               "Varnelo: no Song typeface for \"宋体\" is installed (none of %1), so %3. "
               "Install fonts-arphic-uming, which provides AR PL UMing CN.\n")
        .arg(faces, shownZh, shownEn);
}

void warnIfNoSongTypeface() {
    const QString warning =
        missingSongTypefaceWarning(QFontDatabase::families(), faceDrawingChinese());
    if (!warning.isEmpty()) {
        std::fputs(warning.toUtf8().constData(), stderr);
        std::fflush(stderr);
    }
}
