/*
 * Builds the drawing as one form whose parts are public members, each given the form itself and
 * its own name as text. Coordinates, colours and visibility are not set here: the constructor
 * body, which runs once all the members exist, walks two tables in wiring_diagram.cpp that reach
 * the parts through pointers to members. A part added here therefore needs a table row too, or the
 * constructor leaves it unplaced.
 */
#pragma once

#include <QPointF>
#include <string>

#include "forms/form.h"
#include "forms/line.h"
#include "forms/shape.h"
#include "main_window/palette.h"

// The wiring diagram: the incoming live and neutral lines, the meter, the double-pole main
// switch, the two fuses, the live and neutral buses, three switched lamp branches and the
// socket, as 59 lines and 22 shapes in their starting state (switches open, lamps dark, fuses
// whole). The main window draws it where it stands; the help window draws it moved.
class WiringDiagram : public forms::Form {
  public:
    // The diagram moved by (dx, dy) twips.
    WiringDiagram(std::string name, float dx, float dy);

    // The offset moves both ends of a line: with dx = 100 and dy = -50, Line1 runs from (490,
    // 2560) to (1330, 2560) instead of (390, 2610) to (1230, 2610).
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};
    forms::Line Line3{*this, "Line3"};
    forms::Line Line4{*this, "Line4"};
    forms::Line Line5{*this, "Line5"};
    forms::Line Line6{*this, "Line6"};
    forms::Line Line7{*this, "Line7"};
    forms::Line Line8{*this, "Line8"};
    forms::Line Line9{*this, "Line9"};
    forms::Line Line10{*this, "Line10"};
    forms::Line Line11{*this, "Line11"};
    forms::Line Line12{*this, "Line12"};
    forms::Line Line13{*this, "Line13"};
    forms::Line Line14{*this, "Line14"};
    forms::Line Line15{*this, "Line15"};
    forms::Line Line16{*this, "Line16"};
    forms::Line Line17{*this, "Line17"};
    forms::Line Line18{*this, "Line18"};
    forms::Line Line19{*this, "Line19"};
    forms::Line Line20{*this, "Line20"};
    forms::Line Line21{*this, "Line21"};
    forms::Line Line22{*this, "Line22"};
    forms::Line Line23{*this, "Line23"};
    forms::Line Line24{*this, "Line24"};
    forms::Line Line25{*this, "Line25"};
    forms::Line Line26{*this, "Line26"};
    forms::Line Line27{*this, "Line27"};
    forms::Line Line28{*this, "Line28"};
    // Line29 to Line31 draw the main switch open, Line50 to Line52 closed; showing one set means
    // hiding the other, or both positions appear at once.
    forms::Line Line29{*this, "Line29"};
    forms::Line Line30{*this, "Line30"};
    forms::Line Line31{*this, "Line31"};
    forms::Line Line32{*this, "Line32"};
    forms::Line Line33{*this, "Line33"};
    forms::Line Line34{*this, "Line34"};
    forms::Line Line35{*this, "Line35"};
    forms::Line Line36{*this, "Line36"};
    forms::Line Line37{*this, "Line37"};
    forms::Line Line38{*this, "Line38"};
    forms::Line Line39{*this, "Line39"};
    forms::Line Line40{*this, "Line40"};
    forms::Line Line41{*this, "Line41"};
    // The crosses are not numbered in lamp order: Line42 and Line43 belong to lamp 2, Line44 and
    // Line45 to lamp 1, Line48 and Line49 to lamp 3.
    forms::Line Line42{*this, "Line42"};
    forms::Line Line43{*this, "Line43"};
    forms::Line Line44{*this, "Line44"};
    forms::Line Line45{*this, "Line45"};
    forms::Line Line46{*this, "Line46"};
    forms::Line Line47{*this, "Line47"};
    forms::Line Line48{*this, "Line48"};
    forms::Line Line49{*this, "Line49"};
    forms::Line Line50{*this, "Line50"};
    forms::Line Line51{*this, "Line51"};
    forms::Line Line52{*this, "Line52"};
    // Starts hidden; shown in place of Line35, it bridges the gap between Line24, ending at y
    // 2730, and Line32, starting at 2970.
    forms::Line Line53{*this, "Line53"};
    forms::Line Line54{*this, "Line54"};
    forms::Line Line55{*this, "Line55"};
    forms::Line Line56{*this, "Line56"};
    forms::Line Line57{*this, "Line57"};
    forms::Line Line58{*this, "Line58"};
    forms::Line Line59{*this, "Line59"};

    // For shapes the offset moves only left and top; width and height stay as in the table.
    forms::Shape Shape1{*this, "Shape1"};
    forms::Shape Shape2{*this, "Shape2"};
    forms::Shape Shape3{*this, "Shape3"};
    // Shape4 to Shape6 carry a red fill colour under a transparent style, so the red stays unseen
    // until the style becomes solid.
    forms::Shape Shape4{*this, "Shape4"};
    forms::Shape Shape5{*this, "Shape5"};
    forms::Shape Shape6{*this, "Shape6"};
    forms::Shape Shape7{*this, "Shape7"};
    forms::Shape Shape8{*this, "Shape8"};
    forms::Shape Shape9{*this, "Shape9"};
    forms::Shape Shape10{*this, "Shape10"};
    forms::Shape Shape11{*this, "Shape11"};
    forms::Shape Shape12{*this, "Shape12"};
    forms::Shape Shape13{*this, "Shape13"};
    forms::Shape Shape14{*this, "Shape14"};
    forms::Shape Shape15{*this, "Shape15"};
    forms::Shape Shape16{*this, "Shape16"};
    forms::Shape Shape17{*this, "Shape17"};
    forms::Shape Shape18{*this, "Shape18"};
    forms::Shape Shape19{*this, "Shape19"};
    forms::Shape Shape20{*this, "Shape20"};
    forms::Shape Shape21{*this, "Shape21"};
    forms::Shape Shape22{*this, "Shape22"};
};
