#include "main_window/circuit.h"

// The lamps, the live fuse and the test pen's picture, looked up from tables: a dark set per
// lamp, and per case (fuse blown, no supply, supplied) a picture per test point and fault point.

#include <initializer_list>

namespace circuit {
namespace {

constexpr int kLastFault = 22;
constexpr unsigned kSocketShort = 22;  // the one short circuit: the socket's two sides joined
constexpr int kLastTestPoint = 12;

// A set of fault points: bit n stands for fault point n.
using FaultSet = std::uint32_t;

constexpr FaultSet faults(std::initializer_list<int> points) {
    FaultSet set = 0;
    for (int point : points) {
        set |= FaultSet{1} << point;
    }
    return set;
}

constexpr FaultSet kAnyOther = ~FaultSet{0};

constexpr bool holds(FaultSet set, unsigned point) {
    return ((set >> point) & 1u) != 0;
}

// The fault points at which each lamp stays dark: those on its own circuit.
constexpr std::array<FaultSet, 3> kLampDark = {
    faults({1, 2, 3, 7, 8, 9, 10, 17, 18, 19, 22}),
    faults({1, 2, 3, 4, 7, 8, 9, 11, 12, 17, 18, 20, 22}),
    faults({1, 2, 3, 4, 5, 7, 8, 9, 11, 13, 14, 17, 18, 21, 22}),
};

// Incoming live line, live feed, live-bus segment 1, live fuse: no live reaches any test point.
constexpr FaultSet kNoLiveSupply = faults({1, 2, 3, 18});

// Which closed lamp switches make the neon glow, as switch bits: bit 0 switch1, bit 1 switch2,
// bit 2 switch3.
enum When : std::uint8_t {
    kNever = 0,
    kSwitch1 = 1,
    kSwitch2 = 2,
    kSwitch3 = 4,
    kSwitch2Or3 = kSwitch2 | kSwitch3,
    kAnyLampSwitch = kSwitch1 | kSwitch2 | kSwitch3,
};

// The picture for one test point and fault point: glow when a switch of `when` is closed,
// else dark.
struct Pick {
    std::uint8_t glow = kPenUnchanged;
    std::uint8_t dark = kPenUnchanged;
    std::uint8_t when = kNever;
};

constexpr Pick is(PenPicture picture) {
    return {picture, picture, kNever};
}
constexpr Pick glowIf(When when, PenPicture glow, PenPicture dark) {
    return {glow, dark, when};
}

struct Row {
    int testPoint;
    FaultSet faults;
    Pick pick;
};

// The neon stays dark: the fuse-blown case and the no-supply case, test points 1 to 12. Within a
// test point the first row that holds the fault point applies.
// clang-format off
constexpr Row kDarkRows[] = {
    {1,  faults({4}), is(kPenLowerRightDark)},
    {1,  kAnyOther,   is(kPenLowerLeftDark)},
    {2,  faults({5}), is(kPenLowerRightDark)},
    {2,  kAnyOther,   is(kPenLowerLeftDark)},
    {3,  faults({6}), is(kPenLowerRightDark)},
    {3,  kAnyOther,   is(kPenLowerLeftDark)},
    {4,  kAnyOther,   is(kPenLowerLeftDark)},
    {5,  kAnyOther,   is(kPenUpperRightDark)},
    {6,  kAnyOther,   is(kPenUpperLeftDark)},
    {7,  kAnyOther,   is(kPenUpperRightDark)},
    {8,  kAnyOther,   is(kPenUpperLeftDark)},
    {9,  kAnyOther,   is(kPenUpperRightDark)},
    {10, kAnyOther,   is(kPenUpperLeftDark)},
    {11, kAnyOther,   is(kPenUpperRightDark)},
    {12, kAnyOther,   is(kPenUpperLeftDark)},
};
// clang-format on

// Incoming neutral line, neutral feed, neutral-bus segment 1, neutral fuse: the neutral is cut
// before the branches.
constexpr FaultSet kNeutralFeedBroken = faults({7, 8, 9, 17});

// Main switch closed, live fuse whole, fault point 0, 4 to 17 or 19 to 21. Within a test point
// the first row that holds the fault point applies.

// clang-format off
constexpr Row kSuppliedRows[] = {
    {1,  faults({4}),        is(kPenLowerRightGlow)},
    {1,  kAnyOther,          is(kPenLowerLeftGlow)},
    {2,  faults({4}),        is(kPenLowerLeftDark)},
    {2,  faults({5}),        is(kPenLowerRightGlow)},
    {2,  kAnyOther,          is(kPenLowerLeftGlow)},
    {3,  faults({4, 5}),     is(kPenLowerLeftDark)},
    {3,  faults({6}),        is(kPenLowerRightGlow)},
    {3,  kAnyOther,          is(kPenLowerLeftGlow)},
    {4,  faults({4, 5, 6}),  is(kPenLowerLeftDark)},
    {4,  kAnyOther,          is(kPenLowerLeftGlow)},
    {5,  kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperRightGlow, kPenUpperRightDark)},
    {5,  faults({10}),       glowIf(kSwitch1,       kPenUpperRightGlow, kPenUpperRightDark)},
    {5,  kAnyOther,          is(kPenUpperRightDark)},
    {6,  kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {6,  kAnyOther,          glowIf(kSwitch1,       kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {7,  kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperRightGlow, kPenUpperRightDark)},
    {7,  faults({11}),       glowIf(kSwitch2Or3,    kPenUpperRightGlow, kPenUpperRightDark)},
    {7,  faults({12}),       glowIf(kSwitch2,       kPenUpperRightGlow, kPenUpperRightDark)},
    {7,  kAnyOther,          is(kPenUpperRightDark)},
    {8,  kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {8,  faults({11}),       glowIf(kSwitch2Or3,    kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {8,  faults({4}),        is(kPenUpperLeftDark)},
    {8,  kAnyOther,          glowIf(kSwitch2,       kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {9,  kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperRightGlow, kPenUpperRightDark)},
    {9,  faults({11}),       glowIf(kSwitch2Or3,    kPenUpperRightGlow, kPenUpperRightDark)},
    {9,  faults({13, 14}),   glowIf(kSwitch3,       kPenUpperRightGlow, kPenUpperRightDark)},
    {9,  kAnyOther,          is(kPenUpperRightDark)},
    {10, kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {10, faults({11}),       glowIf(kSwitch2Or3,    kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {10, faults({4, 5}),     is(kPenUpperLeftDark)},
    {10, kAnyOther,          glowIf(kSwitch3,       kPenUpperLeftGlow,  kPenUpperLeftDark)},
    {11, kNeutralFeedBroken, glowIf(kAnyLampSwitch, kPenUpperRightGlow, kPenUpperRightDark)},
    {11, faults({11}),       glowIf(kSwitch2Or3,    kPenUpperRightGlow, kPenUpperRightDark)},
    {11, faults({13}),       glowIf(kSwitch3,       kPenUpperRightGlow, kPenUpperRightDark)},
    {11, kAnyOther,          is(kPenUpperRightDark)},
    {12, faults({4, 5, 6}),  is(kPenUpperLeftDark)},
    {12, kAnyOther,          is(kPenUpperLeftGlow)},
};
// clang-format on

// The rows laid out by test point and fault point, for one lookup per evaluation.
using PenTable = std::array<std::array<Pick, kLastFault + 1>, kLastTestPoint + 1>;

template <std::size_t N>
constexpr PenTable layOut(const Row (&rows)[N], Pick atRest) {
    PenTable table{};
    table[0].fill(atRest);
    for (int point = 1; point <= kLastTestPoint; ++point) {
        for (unsigned fault = 0; fault <= kLastFault; ++fault) {
            const Row* found = nullptr;
            for (const Row& row : rows) {
                if (row.testPoint == point && holds(row.faults, fault)) {
                    found = &row;
                    break;
                }
            }
            if (found == nullptr) {
                throw "a test point and fault point without a row";  // fails the compile
            }
            table[point][fault] = found->pick;
        }
    }
    return table;
}

// The three cases of the pen picture, each a table by test point and fault point.
enum PenCase { kFuseBlownCase, kNoSupplyCase, kSuppliedCase };

constexpr std::array<PenTable, 3> kPenTables = {
    layOut(kDarkRows, is(kPenLowerLeftDark)),  // fuse-blown case: the resting picture again
    layOut(kDarkRows, is(kPenUnchanged)),      // no-supply case
    layOut(kSuppliedRows, is(kPenUnchanged)),  // supplied case
};

// Per fault point, the lamps that it keeps dark: bit 0 lamp 1, bit 1 lamp 2, bit 2 lamp 3.
constexpr std::array<std::uint8_t, kLastFault + 1> kDarkLampsAt = [] {
    std::array<std::uint8_t, kLastFault + 1> dark{};
    for (unsigned fault = 0; fault <= kLastFault; ++fault) {
        for (unsigned lamp = 0; lamp < 3; ++lamp) {
            dark[fault] |= holds(kLampDark[lamp], fault) ? 1u << lamp : 0u;
        }
    }
    return dark;
}();

}  // namespace

Outcome evaluate(const State& state) {
    const unsigned fault = static_cast<unsigned>(state.faultNo) <= kLastFault
                               ? static_cast<unsigned>(state.faultNo)
                               : 0;
    const unsigned pen = static_cast<unsigned>(state.penNo) <= kLastTestPoint
                             ? static_cast<unsigned>(state.penNo)
                             : 0;
    const bool mainClosed = state.mainSwitch != 0;
    // The closed lamp switches as bits: bit 0 switch1, bit 1 switch2, bit 2 switch3.
    const unsigned lampSwitches = static_cast<unsigned>(state.switch1 != 0) |
                                  static_cast<unsigned>(state.switch2 != 0) << 1 |
                                  static_cast<unsigned>(state.switch3 != 0) << 2;

    // A lamp is lit when the main switch and its own switch are closed, the live fuse is whole
    // (as it is at the call) and the fault point lies off the lamp's circuit.
    const unsigned powered = mainClosed && !state.fuseBlown ? 7u : 0u;
    const unsigned lit = lampSwitches & powered & ~unsigned{kDarkLampsAt[fault]};

    Outcome out;
    out.lampLit = {(lit & 1u) != 0, (lit & 2u) != 0, (lit & 4u) != 0};
    out.fuseStep = state.fuseBlown || (fault == kSocketShort && mainClosed);
    out.blows = out.fuseStep && !state.fuseBlown;

    const bool supplied = mainClosed && !holds(kNoLiveSupply, fault);
    const PenCase penCase = out.fuseStep ? kFuseBlownCase
                            : supplied   ? kSuppliedCase
                                         : kNoSupplyCase;
    const Pick pick = kPenTables[penCase][pen][fault];
    out.penPicture = (lampSwitches & pick.when) != 0 ? pick.glow : pick.dark;
    return out;
}

}  // namespace circuit
