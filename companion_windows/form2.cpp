// The help window as it is created: the wiring diagram moved up and to the left, its captions,
// the number of every fault point and test point, and the exit button.
#include "companion_windows/form2.h"

#include "forms/layout.h"

namespace {

using palette::kBlack;
using palette::kButton;
using palette::kRed;
using palette::kWhite;
const QColor kGrey = palette::kMeter;
const QColor kCyan = palette::kBackground;

using forms::kAutoSize;
using forms::kBorder;
using forms::kCentred;
using forms::kOpaque;

// Every label of the help window is opaque: its box is filled with its back colour.
struct LabelRow {
    forms::Label Form2::*label;
    forms::LabelLayout layout;
};

// clang-format off
const LabelRow kLabels[] = {
    // The meter caption and counter, both wholly inside the meter box, which hides them.
    {&Form2::Label1,  {"电能表",  1080, 1620, 780, 240,   12,    true,  kBlack, kGrey,   kOpaque | kAutoSize}},
    {&Form2::Label11, {"123456",  1110, 1380, 720, 240,   12,    false, kBlack, kWhite,  kOpaque | kAutoSize}},
    // The captions of the incoming lines and of the buses.
    {&Form2::Label3,  {"火线",    30, 1950, 360, 180,     0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form2::Label4,  {"零线",    60, 2910, 360, 180,     0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form2::Label5,  {"火线",    9840, 810, 360, 180,    0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form2::Label6,  {"零线",    9840, 1560, 360, 180,   0,     false, kBlack, kCyan,   kOpaque | kAutoSize}},
    // The note line under the diagram, the title under it, and the exit button.
    {&Form2::Label43, {"注：故障点1-22为断线，故障点22为短路，电笔测试点1-12为电笔测试位置。",
                                 1860, 4560, 6495, 255,  0,     false, kBlack, kCyan,   kOpaque | kCentred}},
    {&Form2::Label2,  {"Varnelo", 3480, 5940, 2610, 435,  21.75, false, kBlack, kCyan,   kOpaque | kAutoSize}},
    {&Form2::Label14, {"退出",    9150, 5460, 705, 375,   15.75, false, kRed,   kButton, kOpaque | kBorder | kAutoSize | kCentred}},
};

// The point labels: the window's default font, black on the background, as large as their
// text, no border. Each stands at its point; the label names do not follow the numbers.
struct PointLabelRow {
    forms::Label Form2::*label;
    const char* text;
    float left, top, width, height;
};

const PointLabelRow kPointLabels[] = {
    // Fault points 1 to 22.
    {&Form2::Label7,  "故障点1",      330, 2310,  630, 180},   // incoming live line
    {&Form2::Label8,  "故障点2",      2250, 1140, 630, 180},   // top run of the live feed
    {&Form2::Label9,  "故障点3",      3930, 1140, 630, 180},   // live bus, riser to lamp 1
    {&Form2::Label10, "故障点4",      5250, 1140, 630, 180},   // live bus, lamp 1 to lamp 2
    {&Form2::Label12, "故障点5",      6480, 1140, 630, 180},   // live bus, lamp 2 to lamp 3
    {&Form2::Label13, "故障点6",      7860, 1140, 630, 180},   // live bus, lamp 3 to socket
    {&Form2::Label15, "故障点7",      540, 3180,  630, 180},   // incoming neutral line
    {&Form2::Label16, "故障点8",      1800, 3150, 630, 180},   // bottom run of the neutral feed
    {&Form2::Label17, "故障点9",      3750, 1890, 630, 180},   // neutral bus, riser to lamp 1
    {&Form2::Label18, "故障点10",     3990, 2280, 720, 180},   // neutral drop of lamp 1
    {&Form2::Label19, "故障点11",     5010, 1860, 720, 180},   // neutral bus, lamp 1 to lamp 2
    {&Form2::Label20, "故障点12",     5220, 2280, 720, 180},   // neutral drop of lamp 2
    {&Form2::Label21, "故障点13",     6240, 1860, 720, 180},   // neutral bus, lamp 2 to lamp 3
    {&Form2::Label22, "故障点14",     6480, 2310, 720, 180},   // neutral drop of lamp 3
    {&Form2::Label23, "故障点15",     7410, 1860, 720, 180},   // neutral bus, lamp 3 to socket
    {&Form2::Label24, "故障点16",     7740, 2310, 720, 180},   // neutral drop of the socket
    {&Form2::Label25, "故障点17",     2430, 2700, 720, 180},   // just above the neutral fuse
    {&Form2::Label26, "故障点18",     2850, 2940, 720, 180},   // over the live fuse
    {&Form2::Label27, "故障点19",     4350, 3750, 720, 180},   // below lamp 1
    {&Form2::Label28, "故障点20",     5700, 3780, 720, 180},   // below lamp 2
    {&Form2::Label29, "故障点21",     6930, 3780, 720, 180},   // below lamp 3
    {&Form2::Label42, "故障点22",     8040, 3780, 720, 180},   // below the socket
    // Test points 1 to 12.
    {&Form2::Label30, "电笔测试点1",  4530, 750,  990, 180},   // live bus at lamp 1
    {&Form2::Label31, "电笔测试点2",  5760, 780,  990, 180},   // live bus at lamp 2
    {&Form2::Label32, "电笔测试点3",  6960, 780,  990, 180},   // live bus at lamp 3
    {&Form2::Label33, "电笔测试点4",  8130, 780,  990, 180},   // live bus at the socket
    {&Form2::Label34, "电笔测试点5",  3780, 3000, 990, 180},   // lamp 1, neutral side
    {&Form2::Label35, "电笔测试点6",  4710, 3210, 990, 180},   // lamp 1, live side
    {&Form2::Label36, "电笔测试点7",  5220, 2940, 990, 180},   // lamp 2, neutral side
    {&Form2::Label37, "电笔测试点8",  5850, 3180, 990, 180},   // lamp 2, live side
    {&Form2::Label38, "电笔测试点9",  6390, 2970, 990, 180},   // lamp 3, neutral side
    {&Form2::Label39, "电笔测试点10", 7020, 3210, 1080, 180},  // lamp 3, live side
    {&Form2::Label40, "电笔测试点11", 7560, 3000, 1080, 180},  // socket, neutral side
    {&Form2::Label41, "电笔测试点12", 8280, 3210, 1080, 180},  // socket, live side
};
// clang-format on

}  // namespace

Form2::Form2() : WiringDiagram("Form2", -150, -180) {
    layOut();
    Label14.Click = [this] { Label14_Click(); };
}

void Form2::Label14_Click() {
    unload();
}

void Form2::layOut() {
    setCaption(QStringLiteral("Varnelo帮助"));
    setBorder(FixedSingle);
    setMoveable(true);
    setClientSize(10500, 6705);

    // Where the help diagram is not simply the main window's moved: the neutral feed's rising
    // run stands 30 twips higher, the live riser's 30 twips lower, and the meter box is filled
    // with the background colour, so that it hides the meter caption and counter.
    Line14.set(2400, 3270, 2400, 1950, Line14.BorderColor(), Line14.BorderWidth());
    Line23.set(3480, 3300, 3480, 1260, Line23.BorderColor(), Line23.BorderWidth());
    Shape1.setFillColor(palette::kBackground);
    Shape1.setFillStyle(forms::Shape::Solid);

    for (const LabelRow& row : kLabels) {
        forms::layOut(this->*row.label, row.layout);
    }
    for (const PointLabelRow& row : kPointLabels) {
        forms::layOut(this->*row.label, {row.text, row.left, row.top, row.width, row.height, 0,
                                         false, kBlack, kCyan, kOpaque | kAutoSize});
    }

    // The note line and the point labels lie in front of the whole diagram, so that a wire
    // runs interrupted under each; the meter box lies in front of its caption and counter.
    // clang-format off
    setStackingOrder({
        // The note line and the point labels.
        "Label43", "Label42", "Label41", "Label40", "Label39", "Label38", "Label37", "Label36",
        "Label35", "Label34", "Label33", "Label32", "Label31", "Label30", "Label29", "Label28",
        "Label27", "Label26", "Label25", "Label24", "Label23", "Label22", "Label21", "Label20",
        "Label19", "Label18", "Label17", "Label16", "Label15", "Label13", "Label12", "Label10",
        "Label9",  "Label8",  "Label7",
        // The diagram with its captions, the title and the exit button.
        "Line1",   "Line2",   "Line3",   "Line4",   "Shape1",  "Line5",   "Line6",   "Line7",
        "Line8",   "Line9",   "Line10",  "Line11",  "Line12",  "Line13",  "Line14",  "Line15",
        "Line16",  "Line17",  "Line18",  "Line19",  "Line20",  "Line21",  "Shape2",  "Shape3",
        "Line22",  "Line23",  "Line24",  "Line25",  "Line26",  "Line27",  "Line28",  "Line29",
        "Line30",  "Line31",  "Line32",  "Line33",  "Line34",  "Line35",  "Line36",  "Line37",
        "Shape4",  "Line38",  "Line39",  "Line44",  "Line45",  "Shape5",  "Line40",  "Line41",
        "Line42",  "Line43",  "Shape6",  "Line46",  "Line47",  "Line48",  "Line49",  "Label1",
        "Label2",  "Shape7",  "Shape8",  "Shape9",  "Shape10", "Shape11", "Shape12", "Shape13",
        "Shape14", "Shape15", "Shape16", "Shape17", "Label3",  "Label4",  "Label5",  "Label6",
        "Line50",  "Line51",  "Line52",  "Line53",  "Line54",  "Line55",  "Line56",  "Line57",
        "Shape18", "Line58",  "Line59",  "Shape19", "Shape20", "Shape21", "Shape22", "Label11",
        "Label14",
    });
    // clang-format on
}
