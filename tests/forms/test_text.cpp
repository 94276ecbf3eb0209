// How labels write their texts in the Song face: the small sizes from the face's hand-tuned
// bitmap strikes, every pixel in the text's colour, the larger ones as antialiased outlines;
// an auto-sized label exactly as large as its text, which gives the layouts' stored sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "companion_windows/form2.h"
#include "companion_windows/form3.h"
#include "companion_windows/form4.h"
#include "forms/label.h"
#include "forms/layout.h"
#include "main_window/form1.h"
#include "support/windows.h"
#include "tests/forms/text_pixels.h"

namespace {

using testing_support::textPixels;

QImage shot(forms::Form& form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const forms::Label* labelOf(const forms::Form& form, const std::string& name) {
    return dynamic_cast<const forms::Label*>(form.control(name));
}

// ---- Strike sizes in one colour, larger sizes antialiased ----

// The Song face has strikes at 11 to 16 px: the 12 px captions, the 14 px date line, the 16 px
// meter caption and count. The buttons (19 and 21 px) and the titles (24 and 29 px) are outlines.
enum Look { Solid, Antialiased };

struct TextLook {
    std::string label;
    Look look;
};

void expectLooks(forms::Form& form, const std::vector<TextLook>& looks) {
    const QImage image = shot(form);
    for (const TextLook& row : looks) {
        const forms::Label* found = labelOf(form, row.label);
        ASSERT_NE(found, nullptr) << row.label;
        const forms::Label& label = *found;
        const testing_support::TextPixels pixels = textPixels(image, label);
        SCOPED_TRACE(testing::Message() << form.name() << "." << row.label << " \""
                                        << label.Caption().toStdString() << "\"");
        if (row.look == Solid) {
            EXPECT_GT(pixels.solid, 0) << "no pixel in the text's colour";
            EXPECT_EQ(pixels.shades, 0) << "shades between the text's colour and the background";
        } else {
            // An antialiased outline's edges are shades, and they outnumber its solid pixels.
            EXPECT_GT(pixels.shades, pixels.solid) << "drawn as a bitmap";
        }
    }
}

// The 34 point labels of the help window.
std::vector<std::string> helpPointLabels() {
    std::vector<std::string> names;
    for (int n : {7, 8, 9, 10, 12, 13}) {
        names.push_back("Label" + std::to_string(n));
    }
    for (int n = 15; n <= 42; ++n) {
        names.push_back("Label" + std::to_string(n));
    }
    return names;
}

TEST(StrikeText, MainWindowCaptionsCounterAndMeterAreSolidButtonsAndTitleAntialiased) {
    auto w = testing_support::startMainWindow();
    expectLooks(*w, {{"Label3", Solid},
                     {"Label4", Solid},
                     {"Label5", Solid},
                     {"Label6", Solid},
                     {"Label15", Solid},  // 故障点, transparent
                     {"Label16", Solid},  // 测电笔, a fixed box
                     {"Label11", Solid},  // the counter, 16 px
                     {"Label1", Solid},   // 电能表, 16 px bold
                     {"Label17", Antialiased},
                     {"Label13", Antialiased},
                     {"Label14", Antialiased},
                     {"Label2", Antialiased}});
}

TEST(StrikeText, HelpWindowPointLabelsNoteAndCaptionsAreSolidButtonAndTitleAntialiased) {
    Form2 help;
    std::vector<TextLook> looks;
    for (const std::string& name : helpPointLabels()) {
        looks.push_back({name, Solid});
    }
    ASSERT_EQ(looks.size(), 34u);
    looks.insert(looks.end(), {{"Label43", Solid},
                               {"Label3", Solid},
                               {"Label4", Solid},
                               {"Label5", Solid},
                               {"Label6", Solid},
                               {"Label14", Antialiased},
                               {"Label2", Antialiased}});
    expectLooks(help, looks);
}

TEST(StrikeText, CreditsDateLineIsSolidBoldTheLargerLinesAntialiased) {
    Form3 credits;
    expectLooks(credits, {{"Label4", Solid},
                          {"Label1", Antialiased},
                          {"Label2", Antialiased},
                          {"Label3", Antialiased}});
    Form4 closing;
    expectLooks(closing, {{"Label2", Antialiased}});
}

// One auto-sized label, black on white, on a window of the background colour.
struct LoneLabel {
    LoneLabel(const char* text, double points, bool bold, unsigned style = 0) {
        w.setBackColor(QColor(128, 255, 255));
        w.setClientSize(6000, 1200);
        forms::layOut(label, {text, 300, 300, 0, 0, points, bold, Qt::black, Qt::white,
                              forms::kOpaque | forms::kAutoSize | style});
        w.setStackingOrder({"label"});
    }
    forms::Form w{"Text"};
    forms::Label label{w, "label"};
};

// The bounds of the strikes: the face has them at 11 to 16 px, and a strike serves a text of
// which it pictures characters. The date line's 〇 has no picture in the strikes: drawn
// without smoothing it matches the others, while alone it is better antialiased.
TEST(StrikeText, StrikesServeTheirSizesOnly) {
    struct Case {
        const char* text;
        double points;  // × 4 / 3 = pixels
        Look look;
    };
    const Case cases[] = {
        {"火线", 7.5, Antialiased},    // 10 px
        {"火线", 8.25, Solid},         // 11 px
        {"火线", 9.75, Solid},         // 13 px
        {"火线", 12, Solid},           // 16 px
        {"火线", 12.75, Antialiased},  // 17 px
        {"二〇二六年", 9, Solid},     {"〇", 9, Antialiased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.points << " pt");
        LoneLabel regular(c.text, c.points, false), bold(c.text, c.points, true);
        const testing_support::TextPixels thin = textPixels(shot(regular.w), regular.label);
        const testing_support::TextPixels thick = textPixels(shot(bold.w), bold.label);
        if (c.look == Solid) {
            EXPECT_GT(thin.solid, 0);
            EXPECT_EQ(thin.shades, 0);
            EXPECT_EQ(thick.shades, 0) << "bold";
            // Thickened by a pixel, upright strokes are twice as wide, level ones a pixel
            // longer: well over a quarter more ink even in 二〇二六年.
            EXPECT_GT(thick.solid, thin.solid * 5 / 4) << "bold looks regular";
        } else {
            EXPECT_GT(thin.shades, thin.solid);
            EXPECT_GT(thick.shades, thick.solid) << "bold";
        }
    }
}

// The strikes are the face's, not the sizes': a face without strikes is antialiased at 12 and
// 16 px as well.
TEST(StrikeText, AFaceWithoutStrikesIsAntialiasedAtTheSameSizes) {
    for (const double points : {9.0, 12.0}) {
        SCOPED_TRACE(testing::Message() << points << " pt");
        LoneLabel one("Label12", points, false);
        one.label.setFont({QStringLiteral("DejaVu Sans"), points, false});
        const testing_support::TextPixels pixels = textPixels(shot(one.w), one.label);
        EXPECT_GT(pixels.shades, pixels.solid);
    }
}

// ---- Where the text sits in its box ----

bool isInk(QColor c) {
    return qGray(c.rgb()) < 128;
}

// The texts of the layouts at each of their sizes: a text as tall as its pixel size, its
// baseline where the face puts it, so that nothing of it reaches out of its box (inside a
// border, out of the border's padding) and full-width characters fill the box from top to
// bottom, to a pixel or two.
TEST(TextPlacement, AutoSizedTextFillsItsBoxAndStaysInsideIt) {
    struct Case {
        const char* text;
        double points;
        bool bold;
        unsigned style;
        bool fullWidth;
    };
    const Case cases[] = {
        {"火线", 9, false, 0, true},
        {"故障点", 9, false, forms::kCentred, true},
        {"电能表", 12, true, 0, true},
        {"123456", 12, false, 0, false},
        {"二〇二六年", 10.5, true, forms::kCentred, true},
        {"帮助", 14.25, false, forms::kBorder, true},
        {"工具回位", 14.25, false, forms::kBorder, true},
        {"退出", 15.75, false, forms::kBorder | forms::kCentred, true},
        {"家庭电路安装演示", 15.75, true, forms::kCentred, true},
        {"电工基础", 18, true, forms::kCentred, true},
        {"欢迎使用", 21.75, false, 0, true},
        {"Varnelo", 21.75, false, 0, false},
        {"V a r n e l o", 21.75, true, forms::kCentred, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoneLabel one(c.text, c.points, c.bold, c.style);
        const QImage image = shot(one.w);
        const QRect box = forms::pixelRect(one.label.bounds()).toRect();
        // A bordered text keeps 2 px from the box's edges: the border's line and 1 px more.
        const bool border = (c.style & forms::kBorder) != 0;
        const QRect inBorder = border ? box.adjusted(1, 1, -1, -1) : box;
        const QRect textBox = border ? box.adjusted(2, 2, -2, -2) : box;
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool ink = isInk(image.pixelColor(x, y));
                if (!box.contains(x, y)) {
                    ASSERT_FALSE(ink) << "text out of the box at " << x << "," << y;
                } else if (inBorder.contains(x, y) && !textBox.contains(x, y)) {
                    ASSERT_FALSE(ink) << "text in the border's padding at " << x << "," << y;
                } else if (ink && textBox.contains(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GE(bottom, top) << "no text";
        if (c.fullWidth) {
            EXPECT_LE(top - textBox.top(), 2) << "the text sits low";
            EXPECT_LE(textBox.bottom() - bottom, 2) << "the text sits high";
        }
    }
}

// ---- Auto-sized labels at their stored sizes ----

// A label of the layouts, auto-sized, with the size that the layout stores for it (twips).
struct Stored {
    std::string label;
    float width, height;
};

// A label whose stored width is not that of the text it shows, so that its width is the Song
// face's width of that text: every full-width character as wide as the pixel size, every other
// one half as wide. A face thickened for bold takes a pixel more per character and one more for
// the text, as the meter caption's stored 780 (3 × 17 + 1 at 16 px) shows.
struct OwnWidth {
    std::string label;
    float height;
    double points;
    bool bold;
};

double songWidthTwips(const QString& text, double points, bool bold) {
    const double pixels = std::round(points * 4 / 3);
    double width = bold ? 1 : 0;
    for (const QChar c : text) {
        const bool fullWidth = c.unicode() >= 0x2E80;
        width += (fullWidth ? pixels : pixels / 2) + (bold ? 1 : 0);
    }
    return forms::toTwips(width);
}

constexpr float kOnePixel = 15;

void expectStoredSizes(const forms::Form& form, const std::vector<Stored>& stored,
                       const std::vector<OwnWidth>& ownWidth = {}) {
    for (const Stored& row : stored) {
        const forms::Label* label = labelOf(form, row.label);
        SCOPED_TRACE(form.name() + "." + row.label);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->AutoSize());
        EXPECT_NEAR(label->Width(), row.width, kOnePixel);
        EXPECT_NEAR(label->Height(), row.height, kOnePixel);
    }
    for (const OwnWidth& row : ownWidth) {
        const forms::Label* label = labelOf(form, row.label);
        SCOPED_TRACE(form.name() + "." + row.label);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->AutoSize());
        EXPECT_NEAR(label->Width(), songWidthTwips(label->Caption(), row.points, row.bold),
                    kOnePixel);
        EXPECT_NEAR(label->Height(), row.height, kOnePixel);
    }
}

TEST(AutoSize, MainWindowLabelsHaveTheirStoredSizes) {
    Form1 w;
    expectStoredSizes(w,
                      {
                          {"Label1", 780, 240},  // 电能表, 16 px bold
                          {"Label11", 720, 240},
                          {"Label3", 360, 180},
                          {"Label4", 360, 180},
                          {"Label5", 360, 180},
                          {"Label6", 360, 180},
                          {"Label17", 630, 345},  // the buttons: 19 and 21 px in a border
                          {"Label13", 1200, 345},
                          {"Label14", 705, 375},
                          {"Label15", 540, 180},
                          {"Label12", 645, 180},
                      },
                      {{"Label2", 435, 21.75, false}});  // the title
}

TEST(AutoSize, HelpWindowLabelsHaveTheirStoredSizes) {
    Form2 help;
    std::vector<Stored> stored = {
        {"Label1", 780, 240}, {"Label11", 720, 240}, {"Label3", 360, 180},  {"Label4", 360, 180},
        {"Label5", 360, 180}, {"Label6", 360, 180},  {"Label14", 705, 375},
    };
    // The point labels, by fault point 1 to 22, then by test point 1 to 12.
    stored.insert(stored.end(),
                  {
                      {"Label7", 630, 180},   {"Label8", 630, 180},   {"Label9", 630, 180},
                      {"Label10", 630, 180},  {"Label12", 630, 180},  {"Label13", 630, 180},
                      {"Label15", 630, 180},  {"Label16", 630, 180},  {"Label17", 630, 180},
                      {"Label18", 720, 180},  {"Label19", 720, 180},  {"Label20", 720, 180},
                      {"Label21", 720, 180},  {"Label22", 720, 180},  {"Label23", 720, 180},
                      {"Label24", 720, 180},  {"Label25", 720, 180},  {"Label26", 720, 180},
                      {"Label27", 720, 180},  {"Label28", 720, 180},  {"Label29", 720, 180},
                      {"Label42", 720, 180},  {"Label30", 990, 180},  {"Label31", 990, 180},
                      {"Label32", 990, 180},  {"Label33", 990, 180},  {"Label34", 990, 180},
                      {"Label35", 990, 180},  {"Label36", 990, 180},  {"Label37", 990, 180},
                      {"Label38", 990, 180},  {"Label39", 1080, 180}, {"Label40", 1080, 180},
                      {"Label41", 1080, 180},
                  });
    ASSERT_EQ(stored.size(), 7u + 34u);
    expectStoredSizes(help, stored, {{"Label2", 435, 21.75, false}});
}

TEST(AutoSize, CreditsHaveTheirStoredHeightsAndTheWidthsOfTheirTexts) {
    Form3 credits;
    expectStoredSizes(credits, {},
                      {{"Label1", 435, 21.75, true},
                       {"Label2", 360, 18, true},
                       {"Label3", 315, 15.75, true},
                       {"Label4", 210, 10.5, true}});
}

}  // namespace
