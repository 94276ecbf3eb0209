// Starting the program wherever a learner or a teacher starts it: in any locale, on a machine
// without the Song typeface, and with no display to open.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/fonts.h"
#include "real_window/real_program.h"

namespace real_window {
namespace {

const QPointF kHelp(9300 + 315, 5010 + 172);

// ---- Titles ----

struct Locale {
    const char* name;
    const char* setting;  // "NAME=value", or empty: no locale at all
};

void PrintTo(const Locale& locale, std::ostream* out) {
    *out << locale.name;
}

class TitlesInEveryLocale : public RealProgramTest, public ::testing::WithParamInterface<Locale> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        if (*GetParam().setting) {
            options.environment << QString::fromUtf8(GetParam().setting);
        }
        return options;
    }
};

// A window manager, a task bar or xdotool may read the legacy WM_NAME rather than
// _NET_WM_NAME: both must carry the Chinese title, whatever locale the program was given.
TEST_P(TitlesInEveryLocale, BothTitlePropertiesOfTheHelpWindowReadItsChineseTitle) {
    const std::optional<Window> main = skipCredits();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->legacyTitle, kTitle);
    program.click(*main, kHelp);
    const std::optional<Window> help = program.waitForWindow(kHelpTitle, kHelpSize, 3000);
    ASSERT_TRUE(help) << "no help window \"Varnelo帮助\" of 700 x 447 after a click on 帮助: "
                      << program.report().toStdString();
    EXPECT_EQ(help->title.toStdString(), kHelpTitle.toStdString()) << "_NET_WM_NAME";
    EXPECT_EQ(help->legacyTitle.toStdString(), kHelpTitle.toStdString()) << "WM_NAME";
}

INSTANTIATE_TEST_SUITE_P(Varnelo, TitlesInEveryLocale,
                         ::testing::Values(Locale{"NoLocale", ""}, Locale{"LangC", "LANG=C"},
                                           Locale{"AllPosix", "LC_ALL=POSIX"},
                                           Locale{"LangChineseUtf8",
                                                  "LANG=zh_CN.UTF-8"},  // generated here or not
                                           Locale{"LangChineseGb2312", "LANG=zh_CN.GB2312"},
                                           Locale{"LangNotALocale", "LANG=xx_YY.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Without a Song typeface ----

// The program on a machine whose only fonts are DejaVu's, as a fresh system without
// fonts-arphic-uming has them.
class WithoutASongTypeface : public RealProgramTest {
  protected:
    RealProgram::Options options() override {
        fontFolder = runFolder(QStringLiteral("fonts"));
        if (!fontFolder) {
            ADD_FAILURE() << "no folder for the fonts under " VARNELO_RUN_DIR;
            return {};
        }
        const QString config = fontFolder->filePath(QStringLiteral("fonts.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write " << config.toStdString();
            return {};
        }
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig>\n"
                                  "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                  "  <cachedir>%1/cache</cachedir>\n"
                                  "</fontconfig>\n")
                       .arg(fontFolder->path())
                       .toUtf8());
        RealProgram::Options options;
        options.environment << QStringLiteral("FONTCONFIG_FILE=") + config;
        return options;
    }

    std::unique_ptr<QTemporaryDir> fontFolder;
};

TEST_F(WithoutASongTypeface, SaysWhichFaceIsMissingAndWhereToGetOneThenGoesOn) {
    const std::optional<Window> credits = program.waitForWindow(kTitle, kCreditsSize, 10000);
    ASSERT_TRUE(credits) << "no opening credits window of 485 x 367: "
                         << program.report().toStdString();
    // The warning comes before the first window.
    const QString said = log();
    for (const QString& face : songFaces()) {
        EXPECT_TRUE(said.contains(face)) << face.toStdString() << " is not named";
    }
    EXPECT_TRUE(said.contains(QStringLiteral("fonts-arphic-uming")));
    EXPECT_TRUE(said.contains(QStringLiteral("宋体")));
    EXPECT_TRUE(program.running());
}

TEST(SongTypeface, WarnedOfOnlyWhenNoneOfItsFacesIsInstalled) {
    const struct {
        QStringList installed;
        bool warned;
    } cases[] = {
        {{}, true},
        {{"DejaVu Sans", "DejaVu Serif"}, true},
        {{"AR PL UMing", "Noto Sans CJK SC"}, true},  // neither is one of the Song faces
        {{"DejaVu Sans", "AR PL UMing CN"}, false},
        {{"ar pl sungtil gb"}, false},
        {{"Noto Serif CJK SC [GOOG]"}, false},  // a family that two foundries make
        {{"SimSun"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(", ").toStdString());
        EXPECT_EQ(!missingSongTypefaceWarning(c.installed).isEmpty(), c.warned);
    }
}

// ---- Without a display ----

// The program started with nothing but these settings; its status once it has ended and
// what it wrote on standard error.
struct Ended {
    bool normally = false;
    int status = -1;
    QString said;
};

Ended runWithout(const QStringList& settings) {
    Ended ended;
    const std::unique_ptr<QTemporaryDir> home = runFolder(QStringLiteral("nodisplay"));
    if (!home) {
        return ended;
    }
    QProcessEnvironment env = minimalEnvironment(home->path());
    addSettings(env, settings);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VARNELO_PROGRAM), {});
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished(5000);
        return ended;
    }
    ended.normally = program.exitStatus() == QProcess::NormalExit;
    ended.status = program.exitCode();
    ended.said = QString::fromUtf8(program.readAllStandardError());
    return ended;
}

// A display number with no server behind it on this machine.
QString unusedDisplay() {
    int n = 4711;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
        ++n;
    }
    return QStringLiteral(":%1").arg(n);
}

TEST(NoDisplay, EndsWithStatusOneAndSaysSoInChineseAndEnglish) {
    const QString silent = unusedDisplay();
    const struct {
        const char* what;
        QStringList settings;
        QString named;  // what the message must name
    } cases[] = {
        {"DISPLAY unset", {}, QStringLiteral("DISPLAY")},
        {"DISPLAY empty", {QStringLiteral("DISPLAY=")}, QStringLiteral("DISPLAY")},
        {"a display that does not answer",
         {QStringLiteral("DISPLAY=") + silent},
         QStringLiteral("\"") + silent + QStringLiteral("\"")},
        {"no display, xcb asked for by name",
         {QStringLiteral("QT_QPA_PLATFORM=xcb")},
         QStringLiteral("DISPLAY")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = runWithout(c.settings);
        ASSERT_TRUE(ended.normally) << "aborted or still running; it said:\n"
                                    << ended.said.toStdString();
        EXPECT_EQ(ended.status, 1);
        EXPECT_TRUE(ended.said.contains(QStringLiteral("无法启动"))) << ended.said.toStdString();
        EXPECT_TRUE(ended.said.contains(QStringLiteral("cannot start")))
            << ended.said.toStdString();
        EXPECT_TRUE(ended.said.contains(c.named)) << ended.said.toStdString();
        EXPECT_FALSE(ended.said.contains(QStringLiteral("Reinstalling")))
            << ended.said.toStdString();
    }
}

}  // namespace
}  // namespace real_window
