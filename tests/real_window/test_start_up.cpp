// Starting the program wherever a learner or a teacher starts it: in any locale, on a machine
// without the Song typeface, and with no display to open.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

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

// The faces that a machine without fonts-arphic-uming has: DejaVu's alone, as a fresh system
// has them, and maybe a Chinese face of another kind beside it (WenQuanYi Micro Hei, a sans).
struct Faces {
    const char* name;
    const char* chineseFace;  // the file of a Chinese face that is not Song, or empty
    QStringList said;         // what the warning must say of the Chinese text
    QStringList notSaid;
};

void PrintTo(const Faces& faces, std::ostream* out) {
    *out << faces.name;
}

class WithoutASongTypeface : public RealProgramTest, public ::testing::WithParamInterface<Faces> {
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
        // The Chinese face alone in a folder of its own, whatever else its package folder holds.
        const QString chineseFace = QString::fromUtf8(GetParam().chineseFace);
        const QString chinese =
            chineseFace.isEmpty() ? QString() : fontFolder->filePath(QStringLiteral("chinese"));
        if (!chinese.isEmpty() &&
            (!QDir().mkpath(chinese) ||
             !QFile::link(chineseFace, chinese + '/' + QFileInfo(chineseFace).fileName()))) {
            ADD_FAILURE() << "cannot link " << chineseFace.toStdString();
            return {};
        }
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig>\n"
                                  "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                                  "%1"
                                  "  <cachedir>%2/cache</cachedir>\n"
                                  "</fontconfig>\n")
                       .arg(chinese.isEmpty() ? QString()
                                              : QStringLiteral("  <dir>%1</dir>\n").arg(chinese),
                            fontFolder->path())
                       .toUtf8());
        RealProgram::Options options;
        options.environment << QStringLiteral("FONTCONFIG_FILE=") + config;
        return options;
    }

    std::unique_ptr<QTemporaryDir> fontFolder;
};

TEST_P(WithoutASongTypeface, SaysWhichFaceIsMissingWhatTheTextShowsInAndWhereToGetOneThenGoesOn) {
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
    for (const QString& words : GetParam().said) {
        EXPECT_TRUE(said.contains(words)) << words.toStdString() << " is not said:\n"
                                          << said.toStdString();
    }
    for (const QString& words : GetParam().notSaid) {
        EXPECT_FALSE(said.contains(words)) << words.toStdString() << " is said:\n"
                                           << said.toStdString();
    }
    EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(Varnelo, WithoutASongTypeface,
                         ::testing::Values(Faces{"OnlyDejaVu", "", {"方框", "boxes"}, {}},
                                           Faces{"DejaVuAndWenQuanYiMicroHei",
                                                 "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                                 {"WenQuanYi Micro Hei"},
                                                 {"方框", "boxes"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SongTypeface, WarnedOfOnlyWhenNoneOfItsFacesIsInstalledAndSaysWhatTheTextShowsIn) {
    const struct {
        QStringList installed;
        QString chineseFace;  // the face that draws the Chinese text, or none: boxes
        bool warned;
    } cases[] = {
        {{}, "", true},
        {{"DejaVu Sans", "DejaVu Serif"}, "", true},
        {{"AR PL UMing", "Noto Sans CJK SC"}, "Noto Sans CJK SC", true},  // neither is Song
        {{"DejaVu Sans", "WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei", true},
        {{"DejaVu Sans", "AR PL UMing CN"}, "AR PL UMing CN", false},
        {{"ar pl sungtil gb"}, "AR PL SungtiL GB", false},
        {{"Noto Serif CJK SC [GOOG]"}, "Noto Serif CJK SC", false},  // a family of two foundries
        {{"SimSun"}, "SimSun", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(", ").toStdString());
        const QString warning = missingSongTypefaceWarning(c.installed, c.chineseFace);
        EXPECT_EQ(!warning.isEmpty(), c.warned);
        if (!c.warned) {
            continue;
        }
        // In Chinese, then in English: boxes, or the face that draws the text in their place.
        const QStringList lines = warning.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << warning.toStdString();
        const bool boxes = c.chineseFace.isEmpty();
        EXPECT_EQ(lines[0].contains(QStringLiteral("方框")), boxes) << warning.toStdString();
        EXPECT_EQ(lines[1].contains(QStringLiteral("boxes")), boxes) << warning.toStdString();
        if (!boxes) {
            EXPECT_TRUE(lines[0].contains(c.chineseFace)) << warning.toStdString();
            EXPECT_TRUE(lines[1].contains(c.chineseFace)) << warning.toStdString();
        }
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

// ---- A display that answers, and a start that fails all the same ----

// One library that the X11 platform plugin links is damaged: an empty file of its name,
// found first on the library path.
class WithADamagedPlatformLibrary : public RealProgramTest {
  protected:
    RealProgram::Options options() override {
        libraries = runFolder(QStringLiteral("damaged"));
        QFile empty(libraries ? libraries->filePath(QStringLiteral("libxcb-icccm.so.4"))
                              : QString());
        if (!libraries || !empty.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot make an empty libxcb-icccm.so.4 under " VARNELO_RUN_DIR;
            return {};
        }
        RealProgram::Options options;
        options.environment << QStringLiteral("LD_LIBRARY_PATH=") + libraries->path();
        return options;
    }

    std::unique_ptr<QTemporaryDir> libraries;
};

TEST_F(WithADamagedPlatformLibrary, EndsWithStatusOneAndTheToolkitsOwnWordsOnPluginAndLibrary) {
    EXPECT_EQ(program.waitForExit(20000), std::optional<int>(1)) << program.report().toStdString();
    const QString said = log();
    EXPECT_TRUE(said.contains(QStringLiteral("无法启动"))) << said.toStdString();
    const qsizetype headline = said.indexOf(QStringLiteral("the window system could not start"));
    EXPECT_GE(headline, 0) << said.toStdString();
    // Then the toolkit, word for word: the plugin it could not load, and why.
    for (const QString& words :
         {QStringLiteral("qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" "
                         "even though it was found."),
          libraries->path() + QStringLiteral("/libxcb-icccm.so.4: file too short")}) {
        EXPECT_GT(said.indexOf(words), headline) << words.toStdString() << "\nin:\n"
                                                 << said.toStdString();
    }
    EXPECT_FALSE(said.contains(QStringLiteral("does not answer"))) << said.toStdString();
}

// ---- The toolkit's warnings during the start ----

struct Warned {
    const char* name;
    QStringList settings;
    bool aborts;           // the user asked the toolkit to abort at a warning
    bool openRuntime;      // a runtime folder that others may read: one more warning
    QStringList warnings;  // the toolkit's own words; "%1" stands for the runtime folder
};

void PrintTo(const Warned& warned, std::ostream* out) {
    *out << warned.name;
}

class WarningsDuringTheStart : public RealProgramTest,
                               public ::testing::WithParamInterface<Warned> {
  protected:
    RealProgram::Options options() override {
        RealProgram::Options options;
        options.environment = GetParam().settings;
        if (GetParam().openRuntime) {
            runtime = runFolder(QStringLiteral("open-runtime"));
            if (!runtime ||
                !QFile::setPermissions(runtime->path(),
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther)) {
                ADD_FAILURE() << "no runtime folder under " VARNELO_RUN_DIR;
                return {};
            }
            options.environment << QStringLiteral("XDG_RUNTIME_DIR=") + runtime->path();
        }
        return options;
    }

    std::unique_ptr<QTemporaryDir> runtime;
};

TEST_P(WarningsDuringTheStart, ArePrintedOnceWhetherTheRunGoesOnOrTheToolkitAborts) {
    if (GetParam().aborts) {
        // The abort that the user asked for stays: no normal end, no status of the program's.
        EXPECT_EQ(program.waitForExit(20000), std::nullopt) << program.report().toStdString();
        EXPECT_FALSE(program.running()) << "still running after 20 s";
    } else {
        EXPECT_TRUE(program.waitForWindow(kTitle, kCreditsSize, 10000))
            << "no opening credits window of 485 x 367: " << program.report().toStdString();
    }
    const QString said = log();
    for (QString warning : GetParam().warnings) {
        if (runtime) {
            warning = warning.arg(runtime->path());
        }
        EXPECT_EQ(said.count(warning), 1) << warning.toStdString() << "\nin:\n"
                                          << said.toStdString();
    }
}

const QString kRoundingWarning = QStringLiteral(
    "Unknown scale factor rounding policy: bogus. Supported values are: Round, Ceil, Floor, "
    "RoundPreferFloor, PassThrough.");
const QString kRuntimeWarning = QStringLiteral(
    "QStandardPaths: wrong permissions on runtime directory %1, 0755 instead of 0700");

INSTANTIATE_TEST_SUITE_P(
    Varnelo, WarningsDuringTheStart,
    ::testing::Values(
        Warned{"PassedOnOnceStarted",
               {"QT_SCALE_FACTOR_ROUNDING_POLICY=bogus"},
               false,
               false,
               {kRoundingWarning}},
        Warned{"FatalAtTheFirst",
               {"QT_FATAL_WARNINGS=1", "QT_SCALE_FACTOR_ROUNDING_POLICY=bogus"},
               true,
               false,
               {kRoundingWarning}},
        // The toolkit counts down to the second warning: the first has come before it.
        Warned{"FatalAtTheSecond",
               {"QT_FATAL_WARNINGS=2", "QT_SCALE_FACTOR_ROUNDING_POLICY=bogus"},
               true,
               true,
               {kRoundingWarning, kRuntimeWarning}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- On a Wayland desktop ----

// A Wayland desktop that offers an X display beside it, as GNOME and Plasma do: weston on no
// real screen (its headless backend), with the Xwayland that it starts for the first X
// client, its files in a folder of its own.
class WaylandDesktop {
  public:
    WaylandDesktop() = default;
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;
    ~WaylandDesktop() {
        for (QProcess* p : {&program_, &weston_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) {
                    p->kill();
                    p->waitForFinished(3000);
                }
            }
        }
    }

    bool start(QString* error) {
        home_ = runFolder(QStringLiteral("wayland"));
        if (!home_) {
            *error = QStringLiteral("no folder for the desktop under " VARNELO_RUN_DIR);
            return false;
        }
        weston_.setProcessEnvironment(minimalEnvironment(home_->path()));
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(home_->filePath(QStringLiteral("weston.out")));
        weston_.start(
            QStringLiteral("weston"),
            {"--backend=headless-backend.so", "--xwayland", "--no-config", "--socket=" + kSocket,
             "--width=1280", "--height=1024", "--log=" + logPath()});
        if (!weston_.waitForStarted(5000)) {
            *error = QStringLiteral("weston does not start: ") + weston_.errorString();
            return false;
        }
        // weston names the X display once it listens there; its Wayland socket comes first.
        static const QRegularExpression listening(
            QStringLiteral("xserver listening on display (:\\d+)"));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && weston_.state() == QProcess::Running) {
            const QRegularExpressionMatch match = listening.match(log());
            if (match.hasMatch() &&
                QFile::exists(home_->filePath(QStringLiteral("runtime/") + kSocket))) {
                xDisplay_ = match.captured(1);
                return true;
            }
            weston_.waitForFinished(30);
        }
        *error = QStringLiteral("weston offers no X display within 10 s:\n") + log();
        return false;
    }

    // The program as the desktop starts it, with these settings of the user's.
    bool startProgram(const QStringList& settings, const QStringList& args) {
        QProcessEnvironment env = minimalEnvironment(home_->path());
        addSettings(
            env, {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=" + kSocket, "DISPLAY=" + xDisplay_,
                  "QT_SCALE_FACTOR=1", "DBUS_SESSION_BUS_ADDRESS=disabled:"});
        addSettings(env, settings);
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(QStringLiteral(VARNELO_PROGRAM), args);
        return program_.waitForStarted(5000);
    }
    // QProcess learns of the program's end only while it waits for it.
    bool programRuns() {
        return !program_.waitForFinished(0) && program_.state() == QProcess::Running;
    }

    // The program's windows that the X display shows, as "TITLE WIDTHxHEIGHT".
    QStringList shownOnX() const {
        XDisplay x(xDisplay_);
        QStringList shown;
        for (const Window& w : x.windowsOf(program_.processId())) {
            if (w.viewable) {
                shown << QStringLiteral("%1 %2x%3")
                             .arg(w.title)
                             .arg(w.geometry.width())
                             .arg(w.geometry.height());
            }
        }
        return shown;
    }

    QString log() const {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // What the program printed, and how it ended if it has.
    QString programSaid() {
        QString said = QString::fromUtf8(program_.readAll());
        if (program_.state() == QProcess::NotRunning) {
            said += program_.exitStatus() == QProcess::NormalExit
                        ? QStringLiteral("(ended with status %1)").arg(program_.exitCode())
                        : QStringLiteral("(crashed: %1)").arg(program_.errorString());
        }
        return said;
    }

  private:
    QString logPath() const { return home_->filePath(QStringLiteral("weston.log")); }

    const QString kSocket = QStringLiteral("varnelo-wayland");
    std::unique_ptr<QTemporaryDir> home_;
    QProcess weston_;
    QProcess program_;
    QString xDisplay_;
};

struct WaylandChoice {
    const char* name;
    QStringList settings;  // "%dead" stands for a display that does not answer
    QStringList args;
    bool onX;  // the program's windows show on the X display
};

void PrintTo(const WaylandChoice& choice, std::ostream* out) {
    *out << choice.name;
}

class OnAWaylandDesktop : public ::testing::TestWithParam<WaylandChoice> {};

// A Wayland client can neither place its windows nor forbid a move: unless the user chose a
// platform, the program takes the X display that the desktop offers.
TEST_P(OnAWaylandDesktop, TheProgramTakesTheXDisplayUnlessTheUserChoseAPlatform) {
    WaylandDesktop desktop;
    QString error;
    ASSERT_TRUE(desktop.start(&error)) << error.toStdString();
    QStringList settings = GetParam().settings;
    settings.replaceInStrings(QStringLiteral("%dead"), unusedDisplay());
    ASSERT_TRUE(desktop.startProgram(settings, GetParam().args));
    const QString credits = QStringLiteral("Varnelo 485x367");
    // The credits stay three seconds: on the X display they show within that time or never.
    QElapsedTimer clock;
    clock.start();
    QStringList shown;  // every window seen there
    while (clock.elapsed() < 3000 && desktop.programRuns() && !shown.contains(credits)) {
        for (const QString& window : desktop.shownOnX()) {
            if (!shown.contains(window)) {
                shown << window;
            }
        }
        QThread::msleep(30);
    }
    if (GetParam().onX) {
        EXPECT_TRUE(shown.contains(credits))
            << "shown on the X display: " << shown.join(", ").toStdString();
    } else {
        EXPECT_TRUE(shown.isEmpty())
            << "shown on the X display: " << shown.join(", ").toStdString();
    }
    EXPECT_TRUE(desktop.programRuns());
    if (HasFailure()) {
        std::printf("The program printed:\n%s\nweston's log:\n%s\n",
                    desktop.programSaid().toUtf8().constData(), desktop.log().toUtf8().constData());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Varnelo, OnAWaylandDesktop,
    ::testing::Values(WaylandChoice{"NoPlatformChosen", {}, {}, true},
                      // No X display that answers: the program keeps to Wayland.
                      WaylandChoice{"NoPlatformChosenBesideADeadX", {"DISPLAY=%dead"}, {}, false},
                      WaylandChoice{
                          "WaylandChosenBySetting", {"QT_QPA_PLATFORM=wayland"}, {}, false},
                      // The X display that the session names is not used, so it need not answer.
                      WaylandChoice{"WaylandChosenByOptionBesideADeadX",
                                    {"DISPLAY=%dead"},
                                    {"-platform", "wayland"},
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace real_window
