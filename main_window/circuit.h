#pragma once

#include <array>
#include <cstdint>

// The circuit of the main window: from the switches, the fault point, the test point and the
// live fuse to what the diagram shows. Plain C++: it knows nothing of windows or controls.
namespace circuit {

struct State {
    std::int16_t mainSwitch = 0;  // 0 open, anything else closed
    std::int16_t switch1 = 0;     // lamp 1's switch
    std::int16_t switch2 = 0;
    std::int16_t switch3 = 0;
    std::int16_t faultNo = 0;  // 0 no fault; 1..21 open circuits; 22 the socket short circuit
    std::int16_t penNo = 0;    // 0 the pen at rest; 1..12 the test point under its tip
    bool fuseBlown = false;    // the live fuse as drawn when the evaluation starts
};

// The pen pictures by holder number (Image3 ... Image10); 0 leaves the pen's picture as it is.
enum PenPicture : std::uint8_t {
    kPenUnchanged = 0,
    kPenLowerLeftDark = 3,
    kPenLowerLeftGlow = 4,
    kPenUpperRightDark = 5,
    kPenUpperRightGlow = 6,
    kPenUpperLeftDark = 7,
    kPenUpperLeftGlow = 8,
    kPenLowerRightDark = 9,
    kPenLowerRightGlow = 10,
};

struct Outcome {
    std::array<bool, 3> lampLit{};  // lamps 1, 2, 3
    bool fuseStep = false;          // the fuse is blown after this evaluation: draw it broken
    bool blows = false;             // this evaluation blows a whole fuse: the spark starts
    std::uint8_t penPicture = kPenUnchanged;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The whole evaluation, from the state alone; it keeps nothing between calls. A faultNo outside
// 0..22 counts as no fault and a penNo outside 0..12 as the pen at rest.
Outcome evaluate(const State& state);

}  // namespace circuit
