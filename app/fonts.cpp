#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <cstdio>

QStringList songFaces() {
    // "AR PL UMing CN" has the metrics the layouts were measured in: at 12 px every Chinese
    // character is 12 px wide, a Latin one 6 px, a line 12 px high.
    return {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")};
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaces());
}

QString missingSongTypefaceWarning(const QStringList& installed) {
    for (const QString& face : songFaces()) {
        for (const QString& family : installed) {
            // The database writes a family that several foundries make as "Family [Foundry]".
            if (family.compare(face, Qt::CaseInsensitive) == 0 ||
                family.startsWith(face + QStringLiteral(" ["), Qt::CaseInsensitive)) {
                return {};
            }
        }
    }
    const QString faces = songFaces().join(QStringLiteral(", "));
    return QStringLiteral(
               "Varnelo：没有安装宋体字体（%1 都没有），中文会显示成方框。"
               "请安装 fonts-arphic-uming，它提供 AR PL UMing CN。\n"
               "Varnelo: no Song typeface for \"宋体\" is installed (none of %1), so Chinese "
               "text shows as boxes. Install fonts-arphic-uming, which provides AR PL UMing "
               "CN.\n")
        .arg(faces);
}

void warnIfNoSongTypeface() {
    const QString warning = missingSongTypefaceWarning(QFontDatabase::families());
    if (!warning.isEmpty()) {
        std::fputs(warning.toUtf8().constData(), stderr);
        std::fflush(stderr);
    }
}
