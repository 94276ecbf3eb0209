// The main window as it is created: its own lines, labels and images beside the wiring
// diagram, and the stacking order of all of them.

#include "assets/pictures.h"
#include "forms/layout.h"
#include "main_window/form1.h"

namespace {

using palette::kBlack;
using palette::kButton;
using palette::kLive;
using palette::kNeutral;
using palette::kRed;
using palette::kWhite;
const QColor kGrey = palette::kMeter;
const QColor kCyan = palette::kBackground;

struct LineRow {
    forms::Line Form1::*line;
    float x1, y1, x2, y2;
    QColor color;
};

// clang-format off
// Hidden at start, 2 wide.
const LineRow kHiddenLines[] = {
    {&Form1::Line62, 3150, 2880, 3150, 3180, kLive},              // blown live fuse, upper
    {&Form1::Line63, 3150, 3270, 3150, 3450, kLive},              // blown live fuse, lower
    {&Form1::Line64, 3300, 3240, 3390, 3390, kRed},                     // spark ray, down right
    {&Form1::Line65, 3300, 3150, 3480, 3150, kRed},                     // spark ray, level
    {&Form1::Line66, 3300, 3060, 3420, 2880, kRed},                     // spark ray, up right
    {&Form1::Line60, 2910, 2880, 2910, 3180, kNeutral},           // broken neutral fuse
    {&Form1::Line61, 2910, 3300, 2910, 3660, kNeutral},           //   (never shown)
};

using forms::kAutoSize;
using forms::kBorder;
using forms::kCentred;
using forms::kHidden;
using forms::kOpaque;

struct LabelRow {
    forms::Label Form1::*label;
    forms::LabelLayout layout;
};

const LabelRow kLabels[] = {
    {&Form1::Label1,  {"电能表",   1230, 1800, 780, 240,  12,    true,  kBlack, kGrey,   kOpaque | kAutoSize}},
    {&Form1::Label11, {"123456",   1260, 1560, 720, 240,  12,    false, kBlack, kWhite,  kOpaque | kAutoSize}},
    {&Form1::Label2,  {"Varnelo",  3630, 5730, 2610, 435, 21.75, false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form1::Label3,  {"火线",     180, 2130, 360, 180,   0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form1::Label4,  {"零线",     210, 3090, 360, 180,   0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form1::Label5,  {"火线",     9990, 990, 360, 180,   0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form1::Label6,  {"零线",     9990, 1740, 360, 180,  0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    // Click areas over the four switches: no text, no border, see-through.
    {&Form1::Label7,  {"",         2670, 2370, 795, 585,  0,     false, kBlack, kCyan,   0}},
    {&Form1::Label8,  {"",         4950, 2640, 555, 585,  0,     false, kBlack, kCyan,   0}},
    {&Form1::Label9,  {"",         6300, 2670, 555, 585,  0,     false, kBlack, kCyan,   0}},
    {&Form1::Label10, {"",         7440, 2640, 555, 585,  0,     false, kBlack, kCyan,   0}},
    // The buttons: grey with red text and a thin border.
    {&Form1::Label17, {"帮助",     9300, 5010, 630, 345,  14.25, false, kRed,   kButton, kOpaque | kBorder | kAutoSize}},
    {&Form1::Label13, {"工具回位", 7860, 5640, 1200, 345, 14.25, false, kRed,   kButton, kOpaque | kBorder | kAutoSize}},
    {&Form1::Label14, {"退出",     9240, 5640, 705, 375,  15.75, false, kRed,   kButton, kOpaque | kBorder | kAutoSize | kCentred}},
    // The captions of the tools' resting places.
    {&Form1::Label15, {"故障点",   120, 5460, 540, 180,   0,     false, kBlack, kCyan,   kAutoSize | kCentred}},
    {&Form1::Label16, {"测电笔",   870, 5460, 765, 315,   0,     false, kBlack, kCyan,   kCentred}},
    // The pointer readout, never shown.
    {&Form1::Label12, {"Label12",  480, 5790, 645, 180,   0,     false, kBlack, kCyan,   kAutoSize | kCentred | kHidden}},
};

struct ImageRow {
    forms::Image Form1::*image;
    int picture;  // pen holder 3..10; 1 the break marker, 2 the short-circuit marker; 0 none
    float left, top, width, height;
    bool visible, draggable, border;
};

const ImageRow kImages[] = {
    {&Form1::Image1,  1,  150, 4800, 405, 375,   true,  true,  true},   // the fault marker
    {&Form1::Image2,  0,  5070, 420, 795, 1005,  true,  true,  true},   // the test pen
    // Holders of the pictures that the tools take; never shown.
    {&Form1::Image3,  3,  720, 3990, 1335, 1365, false, false, false},
    {&Form1::Image4,  4,  2400, 3930, 1335, 1335, false, false, false},
    {&Form1::Image5,  5,  4200, 4020, 1335, 1365, false, false, false},
    {&Form1::Image6,  6,  5880, 4050, 1335, 1365, false, false, false},
    {&Form1::Image7,  7,  7380, 4050, 1335, 1365, false, false, false},
    {&Form1::Image8,  8,  8880, 4020, 1335, 1365, false, false, false},
    {&Form1::Image9,  9,  2160, 5340, 1335, 1365, false, false, false},
    {&Form1::Image10, 10, 6300, 5370, 1335, 1365, false, false, false},
    {&Form1::Image11, 1,  0, 0, 405, 375,         false, true,  true},
    {&Form1::Image12, 2,  480, 0, 405, 375,       false, true,  true},
};
// clang-format on

QImage decode(int picture) {
    switch (picture) {
        case 0: return {};
        case 1: return assets::breakMarker();
        case 2: return assets::shortMarker();
        default: return assets::penPicture(picture);
    }
}

}  // namespace

void Form1::layOut() {
    setCaption(QStringLiteral("Varnelo"));
    setBorder(FixedSingle);
    setMoveable(false);
    setClientSize(10410, 6780);
    setIcon(assets::iconImage(32), assets::iconImage(16));

    for (const LineRow& row : kHiddenLines) {
        forms::Line& line = this->*row.line;
        line.set(row.x1, row.y1, row.x2, row.y2, row.color, 2);
        line.setVisible(false);
    }
    for (const LabelRow& row : kLabels) {
        forms::layOut(this->*row.label, row.layout);
    }
    for (const ImageRow& row : kImages) {
        forms::Image& image = this->*row.image;
        image.setBox(row.left, row.top, row.width, row.height);
        image.setStretch(true);
        // Pictures are decoded at their first use, after the opening credits have come up. The
        // fault marker shows the very picture of the break marker's holder, decoded once.
        if (row.picture == 1 && row.image != &Form1::Image11) {
            image.setPicture([this] { return Image11.Picture(); });
        } else if (row.picture != 0) {
            image.setPicture([n = row.picture] { return decode(n); });
        }
        image.setDragMode(row.draggable ? 1 : 0);
        image.setBorderStyle(row.border ? 1 : 0);
        image.setVisible(row.visible);
    }

    setStackingOrder({
        "Line66",  "Line65",  "Line64",  "Image12", "Image11", "Line63",  "Line62",  "Line61",
        "Line60",  "Label17", "Image10", "Image9",  "Label16", "Label15", "Label14", "Label13",
        "Image8",  "Image7",  "Image6",  "Image5",  "Image4",  "Image3",  "Image2",  "Image1",
        "Label12", "Label11", "Shape22", "Shape21", "Shape20", "Shape19", "Line59",  "Line58",
        "Shape18", "Line57",  "Line56",  "Line55",  "Line54",  "Line53",  "Line52",  "Line51",
        "Line50",  "Label10", "Label9",  "Label8",  "Label7",  "Label6",  "Label5",  "Label4",
        "Label3",  "Shape17", "Shape16", "Shape15", "Shape14", "Shape13", "Shape12", "Shape11",
        "Shape10", "Shape9",  "Shape8",  "Shape7",  "Label2",  "Label1",  "Line49",  "Line48",
        "Line47",  "Line46",  "Shape6",  "Line43",  "Line42",  "Line41",  "Line40",  "Shape5",
        "Line45",  "Line44",  "Line39",  "Line38",  "Shape4",  "Line37",  "Line36",  "Line35",
        "Line34",  "Line33",  "Line32",  "Line31",  "Line30",  "Line29",  "Line28",  "Line27",
        "Line26",  "Line25",  "Line24",  "Line23",  "Line22",  "Shape3",  "Shape2",  "Line21",  "Line20",  "Line19",
        "Line18",  "Line17",  "Line16",  "Line15",  "Line14",  "Line13",  "Line12",  "Line11",
        "Line10",  "Line9",   "Line8",   "Line7",   "Line6",   "Line5",   "Shape1",  "Line4",
        "Line3",   "Line2",   "Line1",
    });
}
