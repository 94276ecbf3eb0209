#include "app/fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions() {
    // "AR PL UMing CN" has the metrics the layouts were measured in: at 12 px every Chinese
    // character is 12 px wide, a Latin one 6 px, a line 12 px high.
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
}
