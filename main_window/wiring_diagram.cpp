#include "main_window/wiring_diagram.h"


namespace {

using D = WiringDiagram;
using palette::kBackground;
using palette::kBlack;
using palette::kLive;
using palette::kMeter;
using palette::kNeutral;
using palette::kRed;

struct LineRow {
    forms::Line D::*line;
    float x1, y1, x2, y2;
    QColor color;
    int width;
    bool visible;
};

// clang-format off
const LineRow kLines[] = {
    // Wires, 2 wide. The live side:
    {&D::Line1,  390, 2610, 1230, 2610, kLive, 2, true},   // incoming live line (fault point 1)
    {&D::Line3,  1230, 2610, 1230, 2130, kLive, 2, true},  // rise into the meter, live in
    {&D::Line5,  1470, 2130, 1470, 2610, kLive, 2, true},  // drop from the meter, live out
    {&D::Line7,  1470, 2610, 2310, 2610, kLive, 2, true},  // live feed: run to the right
    {&D::Line13, 2310, 2610, 2310, 1410, kLive, 2, true},  // live feed: rise
    {&D::Line15, 2310, 1410, 3150, 1410, kLive, 2, true},  // live feed: top run (fault point 2)
    {&D::Line18, 3150, 1410, 3150, 2490, kLive, 2, true},  // drop to the live pole's contact
    {&D::Line20, 3150, 2850, 3150, 3450, kLive, 2, true},  // through the live fuse
    {&D::Line22, 3150, 3450, 3630, 3450, kLive, 2, true},  // live riser: bottom run
    {&D::Line23, 3630, 3450, 3630, 1410, kLive, 2, true},  // live riser: rise to the bus
    {&D::Line11, 3630, 1410, 10020, 1410, kLive, 2, true}, // live bus (fault points 3 to 6)
    {&D::Line24, 5070, 1410, 5070, 2730, kLive, 2, true},  // lamp 1 live drop to its switch
    {&D::Line26, 6390, 1410, 6390, 2730, kLive, 2, true},  // lamp 2 live drop
    {&D::Line28, 7590, 1410, 7590, 2730, kLive, 2, true},  // lamp 3 live drop
    {&D::Line57, 8790, 1410, 8790, 3690, kLive, 2, true},  // socket live drop, unswitched
    {&D::Line32, 5070, 2970, 5070, 3690, kLive, 2, true},  // lamp 1 switched live
    {&D::Line33, 6390, 2970, 6390, 3690, kLive, 2, true},  // lamp 2 switched live
    {&D::Line34, 7590, 2970, 7590, 3690, kLive, 2, true},  // lamp 3 switched live
    {&D::Line39, 4950, 3690, 5070, 3690, kLive, 2, true},  // lamp 1 live-side lead
    {&D::Line41, 6270, 3690, 6390, 3690, kLive, 2, true},  // lamp 2 live-side lead
    {&D::Line47, 7470, 3690, 7590, 3690, kLive, 2, true},  // lamp 3 live-side lead
    {&D::Line59, 8670, 3690, 8790, 3690, kLive, 2, true},  // socket live-side lead
    // The neutral side:
    {&D::Line2,  390, 3450, 1710, 3450, kNeutral, 2, true},  // incoming neutral (fault point 7)
    {&D::Line4,  1710, 3450, 1710, 2130, kNeutral, 2, true}, // rise into the meter, neutral in
    {&D::Line6,  1950, 2130, 1950, 3450, kNeutral, 2, true}, // drop from the meter, neutral out
    {&D::Line8,  1950, 3450, 2550, 3450, kNeutral, 2, true}, // neutral feed: bottom run (8)
    {&D::Line14, 2550, 3480, 2550, 2160, kNeutral, 2, true}, // neutral feed: rise
    {&D::Line16, 2550, 2130, 2910, 2130, kNeutral, 2, true}, // neutral feed: top run
    {&D::Line17, 2910, 2130, 2910, 2490, kNeutral, 2, true}, // drop to the neutral pole's contact
    {&D::Line19, 2910, 2850, 2910, 3690, kNeutral, 2, true}, // through the neutral fuse
    {&D::Line21, 2910, 3690, 3870, 3690, kNeutral, 2, true}, // neutral riser: bottom run
    {&D::Line10, 3870, 3690, 3870, 2130, kNeutral, 2, true}, // neutral riser: rise to the bus
    {&D::Line12, 3870, 2130, 9990, 2130, kNeutral, 2, true}, // neutral bus (9, 11, 13, 15)
    {&D::Line9,  4590, 3690, 4590, 2130, kNeutral, 2, true}, // lamp 1 neutral drop (10)
    {&D::Line25, 5910, 2130, 5910, 3690, kNeutral, 2, true}, // lamp 2 neutral drop (12)
    {&D::Line27, 7110, 2130, 7110, 3690, kNeutral, 2, true}, // lamp 3 neutral drop (14)
    {&D::Line56, 8310, 2130, 8310, 3690, kNeutral, 2, true}, // socket neutral drop (16)
    {&D::Line38, 4590, 3690, 4710, 3690, kNeutral, 2, true}, // lamp 1 neutral-side lead
    {&D::Line40, 5910, 3690, 6030, 3690, kNeutral, 2, true}, // lamp 2 neutral-side lead
    {&D::Line46, 7110, 3690, 7230, 3690, kNeutral, 2, true}, // lamp 3 neutral-side lead
    {&D::Line58, 8310, 3690, 8430, 3690, kNeutral, 2, true}, // socket neutral-side lead
    // Switch blades and crossbars, 2 wide: the open set shown, the closed set hidden.
    {&D::Line29, 2910, 2850, 3210, 2550, kBlack, 2, true},   // main switch, neutral blade open
    {&D::Line30, 3150, 2850, 3450, 2550, kBlack, 2, true},   // main switch, live blade open
    {&D::Line31, 3060, 2700, 3300, 2700, kBlack, 2, true},   // main switch, open crossbar
    {&D::Line50, 2910, 2820, 2910, 2400, kBlack, 2, false},  // main switch, neutral blade closed
    {&D::Line51, 3150, 2820, 3150, 2430, kBlack, 2, false},  // main switch, live blade closed
    {&D::Line52, 2940, 2610, 3150, 2610, kBlack, 2, false},  // main switch, closed crossbar
    {&D::Line35, 5070, 2730, 5310, 3090, kBlack, 2, true},   // lamp switch 1 open
    {&D::Line36, 6390, 2730, 6630, 3090, kBlack, 2, true},   // lamp switch 2 open
    {&D::Line37, 7590, 2730, 7830, 3090, kBlack, 2, true},   // lamp switch 3 open
    {&D::Line53, 5070, 2760, 5070, 3090, kBlack, 2, false},  // lamp switch 1 closed
    {&D::Line54, 6390, 2820, 6390, 3090, kBlack, 2, false},  // lamp switch 2 closed
    {&D::Line55, 7590, 2790, 7590, 3060, kBlack, 2, false},  // lamp switch 3 closed
    // Lamp crosses, 1 wide, each pair a cross inside its lamp's circle.
    {&D::Line44, 4740, 3600, 4920, 3780, kBlack, 1, true},  // lamp 1
    {&D::Line45, 4740, 3780, 4920, 3600, kBlack, 1, true},
    {&D::Line42, 6060, 3600, 6240, 3780, kBlack, 1, true},  // lamp 2
    {&D::Line43, 6060, 3780, 6240, 3600, kBlack, 1, true},
    {&D::Line48, 7260, 3600, 7440, 3780, kBlack, 1, true},  // lamp 3
    {&D::Line49, 7260, 3780, 7440, 3600, kBlack, 1, true},
};

struct ShapeRow {
    forms::Shape D::*shape;
    float left, top, width, height;
    forms::Shape::Kind kind;
    int borderWidth;
    int fillStyle;
    QColor fillColor;
};

constexpr auto kBox = forms::Shape::Rectangle;
constexpr auto kRound = forms::Shape::Circle;
constexpr int kSolid = forms::Shape::Solid;
constexpr int kClear = forms::Shape::Transparent;

// Every border is black; the junction dots and socket holes are filled black.
const ShapeRow kShapes[] = {
    {&D::Shape1,  1110, 1410, 975, 735, kBox,   2, kSolid, kMeter},     // the meter box
    {&D::Shape2,  2850, 2970, 135, 375, kBox,   1, kClear, kBlack},    // neutral fuse (17)
    {&D::Shape3,  3090, 2970, 135, 375, kBox,   1, kClear, kBlack},    // live fuse (18)
    {&D::Shape4,  4710, 3570, 255, 255, kRound, 1, kClear, kRed},  // lamp 1 (19)
    {&D::Shape5,  6030, 3570, 255, 255, kRound, 1, kClear, kRed},  // lamp 2 (20)
    {&D::Shape6,  7230, 3570, 255, 255, kRound, 1, kClear, kRed},  // lamp 3 (21)
    {&D::Shape10, 5010, 1380, 165, 105, kRound, 1, kSolid, kBlack},    // live junction, lamp 1
    {&D::Shape11, 6300, 1380, 165, 105, kRound, 1, kSolid, kBlack},    // live junction, lamp 2
    {&D::Shape12, 7530, 1380, 165, 105, kRound, 1, kSolid, kBlack},    // live junction, lamp 3
    {&D::Shape20, 8700, 1350, 165, 105, kRound, 1, kSolid, kBlack},    // live junction, socket
    {&D::Shape7,  4530, 2100, 165, 105, kRound, 1, kSolid, kBlack},    // neutral junction, lamp 1
    {&D::Shape8,  5850, 2100, 165, 105, kRound, 1, kSolid, kBlack},    // neutral junction, lamp 2
    {&D::Shape9,  7050, 2100, 165, 105, kRound, 1, kSolid, kBlack},    // neutral junction, lamp 3
    {&D::Shape19, 8220, 2070, 165, 105, kRound, 1, kSolid, kBlack},    // neutral junction, socket
    {&D::Shape16, 2850, 2790, 165, 105, kRound, 1, kClear, kBlack},    // main switch neutral hinge
    {&D::Shape17, 3090, 2790, 165, 105, kRound, 1, kClear, kBlack},    // main switch live hinge
    {&D::Shape13, 5010, 2700, 165, 105, kRound, 1, kClear, kBlack},    // lamp switch 1 hinge
    {&D::Shape14, 6330, 2730, 165, 105, kRound, 1, kClear, kBlack},    // lamp switch 2 hinge
    {&D::Shape15, 7530, 2700, 165, 105, kRound, 1, kClear, kBlack},    // lamp switch 3 hinge
    {&D::Shape18, 8430, 3570, 255, 255, kRound, 1, kClear, kBlack},    // socket face (22)
    {&D::Shape21, 8490, 3630, 45, 135,  kBox,   1, kSolid, kBlack},    // socket hole, neutral side
    {&D::Shape22, 8580, 3630, 45, 135,  kBox,   1, kSolid, kBlack},    // socket hole, live side
};
// clang-format on

}  // namespace

WiringDiagram::WiringDiagram(std::string name, float dx, float dy) : forms::Form(std::move(name)) {
    setBackColor(kBackground);
    for (const LineRow& row : kLines) {
        forms::Line& line = this->*row.line;
        line.set(row.x1 + dx, row.y1 + dy, row.x2 + dx, row.y2 + dy, row.color, row.width);
        line.setVisible(row.visible);
    }
    for (const ShapeRow& row : kShapes) {
        forms::Shape& shape = this->*row.shape;
        shape.setBox(row.left + dx, row.top + dy, row.width, row.height);
        shape.setKind(row.kind);
        shape.setBorder(kBlack, row.borderWidth);
        shape.setFillStyle(row.fillStyle);
        shape.setFillColor(row.fillColor);
    }
}
