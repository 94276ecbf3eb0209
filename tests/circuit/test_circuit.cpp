// The circuit evaluation against two models of its own: the lamp and pen tables written out row
// by row, and the drawn wiring as a network of conductors. In every state all three agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "main_window/circuit.h"

namespace {

using circuit::Outcome;
using circuit::State;

constexpr int kUnchanged = 0;  // the pen keeps the picture it has
constexpr int kSocketShort = 22;

bool closed(std::int16_t value) {
    return value != 0;
}

bool contains(const std::vector<int>& set, int value) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// ---------------------------------------------------------------------------------------------
// Model 1: the tables. Pictures are holder numbers (Image3 ... Image10), 0 for unchanged.

const std::array<std::vector<int>, 3> kLampDarkSets = {{
    {1, 2, 3, 7, 8, 9, 10, 17, 18, 19, 22},                // lamp 1
    {1, 2, 3, 4, 7, 8, 9, 11, 12, 17, 18, 20, 22},         // lamp 2
    {1, 2, 3, 4, 5, 7, 8, 9, 11, 13, 14, 17, 18, 21, 22},  // lamp 3
}};

const std::vector<int> kAnyOther{};  // in a row's fault column: every fault point not named above

// The fuse-blown case and the no-supply case: the neon stays dark.
struct DarkRow {
    std::vector<int> testPoints;
    std::vector<int> faults;
    int fuseBlown;
    int noSupply;
};

// clang-format off
const std::vector<DarkRow> kDarkTable = {
    // test points     fault       fuse blown  no supply
    {{0},              kAnyOther,  3,          kUnchanged},
    {{1},              {4},        9,          9},
    {{1},              kAnyOther,  3,          3},
    {{2},              {5},        9,          9},
    {{2},              kAnyOther,  3,          3},
    {{3},              {6},        9,          9},
    {{3},              kAnyOther,  3,          3},
    {{4},              kAnyOther,  3,          3},
    {{5, 7, 9, 11},    kAnyOther,  5,          5},
    {{6, 8, 10, 12},   kAnyOther,  7,          7},
};
// clang-format on

// The supplied case: a picture, or a glowing picture when some lamp switches are closed.
enum class If { kAlways, kAnyLampSwitch, kSwitch1, kSwitch2, kSwitch3, kSwitch2Or3 };

struct Picture {
    int image;
    If when = If::kAlways;
    int otherwise = 0;
};

bool holds(If when, const State& s) {
    switch (when) {
        case If::kAlways:
            return true;
        case If::kAnyLampSwitch:
            return closed(s.switch1) || closed(s.switch2) || closed(s.switch3);
        case If::kSwitch1:
            return closed(s.switch1);
        case If::kSwitch2:
            return closed(s.switch2);
        case If::kSwitch3:
            return closed(s.switch3);
        case If::kSwitch2Or3:
            return closed(s.switch2) || closed(s.switch3);
    }
    return false;
}

struct SuppliedRow {
    int testPoint;
    std::vector<int> faults;
    Picture picture;
};

// clang-format off
const std::vector<SuppliedRow> kSuppliedTable = {
    // test point  fault            picture
    {0,  kAnyOther,       {kUnchanged}},
    {1,  {4},             {10}},
    {1,  kAnyOther,       {4}},
    {2,  {4},             {3}},
    {2,  {5},             {10}},
    {2,  kAnyOther,       {4}},
    {3,  {4, 5},          {3}},
    {3,  {6},             {10}},
    {3,  kAnyOther,       {4}},
    {4,  {4, 5, 6},       {3}},
    {4,  kAnyOther,       {4}},
    {5,  {7, 8, 9, 17},   {6, If::kAnyLampSwitch, 5}},
    {5,  {10},            {6, If::kSwitch1, 5}},
    {5,  kAnyOther,       {5}},
    {6,  {7, 8, 9, 17},   {8, If::kAnyLampSwitch, 7}},
    {6,  kAnyOther,       {8, If::kSwitch1, 7}},
    {7,  {7, 8, 9, 17},   {6, If::kAnyLampSwitch, 5}},
    {7,  {11},            {6, If::kSwitch2Or3, 5}},
    {7,  {12},            {6, If::kSwitch2, 5}},
    {7,  kAnyOther,       {5}},
    {8,  {7, 8, 9, 17},   {8, If::kAnyLampSwitch, 7}},
    {8,  {11},            {8, If::kSwitch2Or3, 7}},
    {8,  {4},             {7}},
    {8,  kAnyOther,       {8, If::kSwitch2, 7}},
    {9,  {7, 8, 9, 17},   {6, If::kAnyLampSwitch, 5}},
    {9,  {11},            {6, If::kSwitch2Or3, 5}},
    {9,  {13, 14},        {6, If::kSwitch3, 5}},
    {9,  kAnyOther,       {5}},
    {10, {7, 8, 9, 17},   {8, If::kAnyLampSwitch, 7}},
    {10, {11},            {8, If::kSwitch2Or3, 7}},
    {10, {4, 5},          {7}},
    {10, kAnyOther,       {8, If::kSwitch3, 7}},
    {11, {7, 8, 9, 17},   {6, If::kAnyLampSwitch, 5}},
    {11, {11},            {6, If::kSwitch2Or3, 5}},
    {11, {13},            {6, If::kSwitch3, 5}},
    {11, kAnyOther,       {5}},
    {12, {4, 5, 6},       {7}},
    {12, kAnyOther,       {8}},
};
// clang-format on

bool rowHolds(const std::vector<int>& faults, int fault) {
    return faults.empty() || contains(faults, fault);
}

int darkPicture(const State& s, bool fuseBlownCase) {
    for (const DarkRow& row : kDarkTable) {
        if (contains(row.testPoints, s.penNo) && rowHolds(row.faults, s.faultNo)) {
            return fuseBlownCase ? row.fuseBlown : row.noSupply;
        }
    }
    return -1;  // no row: shows as a mismatch
}

int suppliedPicture(const State& s) {
    for (const SuppliedRow& row : kSuppliedTable) {
        if (row.testPoint == s.penNo && rowHolds(row.faults, s.faultNo)) {
            return holds(row.picture.when, s) ? row.picture.image : row.picture.otherwise;
        }
    }
    return -1;
}

Outcome byTables(const State& s) {
    const std::array<std::int16_t, 3> lampSwitch = {s.switch1, s.switch2, s.switch3};
    Outcome out;
    for (int lamp = 0; lamp < 3; ++lamp) {
        out.lampLit[lamp] = closed(s.mainSwitch) && closed(lampSwitch[lamp]) && !s.fuseBlown &&
                            !contains(kLampDarkSets[lamp], s.faultNo);
    }
    out.fuseStep = s.fuseBlown || (s.faultNo == kSocketShort && closed(s.mainSwitch));
    out.blows = out.fuseStep && !s.fuseBlown;
    int picture;
    if (out.fuseStep) {
        picture = darkPicture(s, true);
    } else if (!closed(s.mainSwitch) || contains({1, 2, 3, 18}, s.faultNo)) {
        picture = darkPicture(s, false);
    } else {
        picture = suppliedPicture(s);
    }
    out.penPicture = static_cast<std::uint8_t>(picture);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Model 2: the drawn wiring. The numbers on conductors are the fault points that cut them;
// kTestPointNode below names the node that each test point touches.
//
//  LiveIn --1-- MeterLiveIn ==meter== MeterLiveOut --2-- MainLiveContact
//                                                             | main switch, live pole
//                                                        MainLiveHinge
//                                                             | live fuse, 18 (or blown)
//                                                        LiveFuseOut --riser-- LiveBusStart
//
//  LiveBusStart -----3---- LiveJ1 ---4--- LiveJ2 ---5--- LiveJ3 ---6--- LiveJ4
//                          |              |              |              |
//                          Switch1Hinge   Switch2Hinge   Switch3Hinge   |
//                          | switch1      | switch2      | switch3      |
//                          Switch1Contact Switch2Contact Switch3Contact |
//                          |              |              |              |
//                          Lamp1Live      Lamp2Live      Lamp3Live      SocketLive
//                          (19)           (20)           (21)           <22>
//                          Lamp1Neutral   Lamp2Neutral   Lamp3Neutral   SocketNeutral
//                          | 10           | 12           | 14           | 16
//  NeutralBusStart ---9--- NeutralJ1 -11- NeutralJ2 -13- NeutralJ3 -15- NeutralJ4
//
//  NeutralIn --7-- MeterNeutralIn ==meter== MeterNeutralOut --8-- MainNeutralContact
//                                                                      | main switch, neutral pole
//                                                                 MainNeutralHinge
//                                                                      | neutral fuse, 17
//                                                   NeutralFuseOut --riser-- NeutralBusStart
//
//  ( n ): a lamp filament, cut by fault point n; a link, no conductor.
//  <22>: the socket short circuit, a conductor only while fault point 22 is set.

enum Node {
    kLiveIn,
    kMeterLiveIn,
    kMeterLiveOut,
    kMainLiveContact,
    kMainLiveHinge,
    kLiveFuseOut,
    kLiveBusStart,
    kLiveJ1,
    kLiveJ2,
    kLiveJ3,
    kLiveJ4,
    kSwitch1Hinge,
    kSwitch1Contact,
    kSwitch2Hinge,
    kSwitch2Contact,
    kSwitch3Hinge,
    kSwitch3Contact,
    kLamp1Live,
    kLamp2Live,
    kLamp3Live,
    kSocketLive,
    kNeutralIn,
    kMeterNeutralIn,
    kMeterNeutralOut,
    kMainNeutralContact,
    kMainNeutralHinge,
    kNeutralFuseOut,
    kNeutralBusStart,
    kNeutralJ1,
    kNeutralJ2,
    kNeutralJ3,
    kNeutralJ4,
    kLamp1Neutral,
    kLamp2Neutral,
    kLamp3Neutral,
    kSocketNeutral,
    kNodeCount
};

enum class Gate { kWire, kMainSwitch, kSwitch1, kSwitch2, kSwitch3, kLiveFuse, kShort };

struct Conductor {
    Node a, b;
    int cutBy;  // the fault point lying on it; 0 none
    Gate gate = Gate::kWire;
};

// clang-format off
const Conductor kConductors[] = {
    {kLiveIn,          kMeterLiveIn,     1},                    // incoming live line
    {kMeterLiveIn,     kMeterLiveOut,    0},                    // meter, live path
    {kMeterLiveOut,    kMainLiveContact, 2},                    // live feed
    {kMainLiveContact, kMainLiveHinge,   0, Gate::kMainSwitch}, // main switch, live pole
    {kMainLiveHinge,   kLiveFuseOut,     18, Gate::kLiveFuse},  // live fuse
    {kLiveFuseOut,     kLiveBusStart,    0},                    // live riser
    {kLiveBusStart,    kLiveJ1,          3},                    // live bus, four segments
    {kLiveJ1,          kLiveJ2,          4},
    {kLiveJ2,          kLiveJ3,          5},
    {kLiveJ3,          kLiveJ4,          6},
    {kLiveJ1,          kSwitch1Hinge,    0},                    // lamp live drops
    {kLiveJ2,          kSwitch2Hinge,    0},
    {kLiveJ3,          kSwitch3Hinge,    0},
    {kSwitch1Hinge,    kSwitch1Contact,  0, Gate::kSwitch1},    // lamp switches
    {kSwitch2Hinge,    kSwitch2Contact,  0, Gate::kSwitch2},
    {kSwitch3Hinge,    kSwitch3Contact,  0, Gate::kSwitch3},
    {kSwitch1Contact,  kLamp1Live,       0},                    // switched lives
    {kSwitch2Contact,  kLamp2Live,       0},
    {kSwitch3Contact,  kLamp3Live,       0},
    {kLiveJ4,          kSocketLive,      0},                    // socket live drop

    {kNeutralIn,          kMeterNeutralIn,     7},                     // incoming neutral line
    {kMeterNeutralIn,     kMeterNeutralOut,    0},                     // meter, neutral path
    {kMeterNeutralOut,    kMainNeutralContact, 8},                     // neutral feed
    {kMainNeutralContact, kMainNeutralHinge,   0, Gate::kMainSwitch},  // main switch, neutral pole
    {kMainNeutralHinge,   kNeutralFuseOut,     17},                    // neutral fuse
    {kNeutralFuseOut,     kNeutralBusStart,    0},                     // neutral riser
    {kNeutralBusStart,    kNeutralJ1,          9},                     // neutral bus, four segments
    {kNeutralJ1,          kNeutralJ2,          11},
    {kNeutralJ2,          kNeutralJ3,          13},
    {kNeutralJ3,          kNeutralJ4,          15},
    {kNeutralJ1,          kLamp1Neutral,       10},                    // neutral drops
    {kNeutralJ2,          kLamp2Neutral,       12},
    {kNeutralJ3,          kLamp3Neutral,       14},
    {kNeutralJ4,          kSocketNeutral,      16},

    {kSocketNeutral,      kSocketLive,         0, Gate::kShort},       // socket short circuit
};
// clang-format on

struct Filament {
    Node live, neutral;
    int cutBy;
};

const std::array<Filament, 3> kFilaments = {{
    {kLamp1Live, kLamp1Neutral, 19},
    {kLamp2Live, kLamp2Neutral, 20},
    {kLamp3Live, kLamp3Neutral, 21},
}};

const std::array<Node, 13> kTestPointNode = {
    kLiveIn,  // test point 0: the pen at rest touches nothing; not looked up
    kLiveJ1,       kLiveJ2,    kLiveJ3,       kLiveJ4,    kLamp1Neutral,  kLamp1Live,
    kLamp2Neutral, kLamp2Live, kLamp3Neutral, kLamp3Live, kSocketNeutral, kSocketLive,
};

// Groups of nodes joined by conductors.
class Network {
  public:
    Network(const State& s, bool fuseBlown) {
        for (int n = 0; n < kNodeCount; ++n) {
            parent_[n] = n;
        }
        for (const Conductor& c : kConductors) {
            const bool cut = c.cutBy != 0 && c.cutBy == s.faultNo;
            if (!cut && conducts(c.gate, s, fuseBlown)) {
                parent_[group(c.a)] = group(c.b);
            }
        }
    }

    int group(int node) {
        while (parent_[node] != node) {
            node = parent_[node];
        }
        return node;
    }

    bool joined(int a, int b) { return group(a) == group(b); }

    // Joined to the incoming live line, or a group joined to neither line that is reached from
    // the live line's group through intact filaments and such groups only.
    bool atLivePotential(int node, int faultNo) {
        const int live = group(kLiveIn);
        const int neutral = group(kNeutralIn);
        std::array<bool, kNodeCount> reached{};
        reached[live] = true;
        std::vector<int> frontier = {live};
        while (!frontier.empty()) {
            const int from = frontier.back();
            frontier.pop_back();
            for (const Filament& f : kFilaments) {
                if (f.cutBy == faultNo) {
                    continue;
                }
                const int a = group(f.live);
                const int b = group(f.neutral);
                if (a != from && b != from) {
                    continue;
                }
                const int to = a == from ? b : a;
                if (to != live && to != neutral && !reached[to]) {
                    reached[to] = true;
                    frontier.push_back(to);
                }
            }
        }
        return reached[group(node)];
    }

  private:
    static bool conducts(Gate gate, const State& s, bool fuseBlown) {
        switch (gate) {
            case Gate::kWire:
                return true;
            case Gate::kMainSwitch:
                return closed(s.mainSwitch);
            case Gate::kSwitch1:
                return closed(s.switch1);
            case Gate::kSwitch2:
                return closed(s.switch2);
            case Gate::kSwitch3:
                return closed(s.switch3);
            case Gate::kLiveFuse:
                return !fuseBlown;
            case Gate::kShort:
                return s.faultNo == kSocketShort;
        }
        return false;
    }

    std::array<int, kNodeCount> parent_{};
};

// The corner of the picture where the tip lies, as the pen was placed on the test point.
struct Corner {
    int dark, glow;
};
constexpr Corner kLowerLeft{3, 4}, kUpperRight{5, 6}, kUpperLeft{7, 8}, kLowerRight{9, 10};

Corner tipCorner(int testPoint, int faultNo) {
    constexpr std::array<int, 4> kBusSegmentRightOf = {0, 4, 5, 6};  // test points 1 to 3
    if (testPoint <= 4) {
        return testPoint <= 3 && faultNo == kBusSegmentRightOf[testPoint] ? kLowerRight
                                                                          : kLowerLeft;
    }
    return testPoint % 2 == 1 ? kUpperRight : kUpperLeft;  // neutral side odd, live side even
}

Outcome byWiring(const State& s) {
    Outcome out;
    Network now(s, s.fuseBlown);
    const bool shorted = now.joined(kLiveIn, kNeutralIn);
    for (int lamp = 0; lamp < 3; ++lamp) {
        const Filament& f = kFilaments[lamp];
        out.lampLit[lamp] = f.cutBy != s.faultNo && now.joined(f.live, kLiveIn) &&
                            now.joined(f.neutral, kNeutralIn) && !shorted;
    }
    // A short between the incoming lines runs through the live fuse and blows it.
    out.fuseStep = s.fuseBlown || shorted;
    out.blows = out.fuseStep && !s.fuseBlown;

    if (s.penNo == 0) {
        out.penPicture = out.fuseStep ? 3 : kUnchanged;
        return out;
    }
    Network after(s, out.fuseStep);
    const Corner corner = tipCorner(s.penNo, s.faultNo);
    out.penPicture =
        after.atLivePotential(kTestPointNode[s.penNo], s.faultNo) ? corner.glow : corner.dark;
    return out;
}

// ---------------------------------------------------------------------------------------------

std::string describe(const State& s) {
    std::ostringstream text;
    text << "main " << s.mainSwitch << ", switches " << s.switch1 << ' ' << s.switch2 << ' '
         << s.switch3 << ", fault " << s.faultNo << ", test point " << s.penNo << ", fuse "
         << (s.fuseBlown ? "blown" : "whole");
    return text.str();
}

std::string describe(const Outcome& o) {
    std::ostringstream text;
    text << "lamps " << o.lampLit[0] << o.lampLit[1] << o.lampLit[2] << ", fuse step " << o.fuseStep
         << ", blows " << o.blows << ", picture " << int{o.penPicture};
    return text.str();
}

// Every state: 16 switch settings, fault points 0 to 22, test points 0 to 12, fuse whole or
// blown. A closed switch takes varied non-zero values, since any of them counts as closed.
TEST(CircuitEveryState, EvaluationMatchesTablesAndWiring) {
    constexpr std::array<std::int16_t, 4> kClosedValues = {1, -1, 2, 32767};
    int disagreements = 0;
    for (int switches = 0; switches < 16; ++switches) {
        for (std::int16_t fault = 0; fault <= 22; ++fault) {
            for (std::int16_t pen = 0; pen <= 12; ++pen) {
                for (const bool fuseBlown : {false, true}) {
                    const std::int16_t on = kClosedValues[(fault + pen) % kClosedValues.size()];
                    auto bit = [&](int n) {
                        return static_cast<std::int16_t>((switches >> n) & 1 ? on : 0);
                    };
                    const State s{bit(0), bit(1), bit(2), bit(3), fault, pen, fuseBlown};
                    const Outcome code = circuit::evaluate(s);
                    const Outcome tables = byTables(s);
                    const Outcome wiring = byWiring(s);
                    if (code == tables && code == wiring) {
                        continue;
                    }
                    if (++disagreements <= 20) {
                        ADD_FAILURE() << describe(s) << "\n  evaluate: " << describe(code)
                                      << "\n  tables:   " << describe(tables)
                                      << "\n  wiring:   " << describe(wiring);
                    }
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0) << "states where evaluate, the tables and the wiring disagree";
}

// ---------------------------------------------------------------------------------------------
// Cases a teacher would try first, each with the pictures on the test points that it names.

struct EdgeCase {
    const char* what;
    State state;  // its penNo is replaced by each test point probed
    std::array<bool, 3> lit;
    bool fuseStep;
    bool blows;
    std::vector<std::pair<std::int16_t, std::uint8_t>> pictures;  // test point, picture
};

constexpr bool O = false, X = true;  // dark, lit; no, yes

// clang-format off
const std::vector<EdgeCase> kEdgeCases = {
    {"main switch alone closed, pen at rest",
     {.mainSwitch = 1},
     {O, O, O}, O, O, {{0, kUnchanged}}},
    {"main switch and switch1, no fault",
     {.mainSwitch = 1, .switch1 = 1},
     {X, O, O}, O, O, {{6, 8}, {5, 5}}},
    {"marker dropped on the socket with every switch closed: the fuse blows, pen at rest",
     {.mainSwitch = 1, .switch1 = 1, .switch2 = 1, .switch3 = 1, .faultNo = 22},
     {O, O, O}, X, X, {{0, 3}}},
    {"socket short with the main switch open: nothing blows, the socket stays dark",
     {.switch1 = 1, .switch2 = 1, .switch3 = 1, .faultNo = 22},
     {O, O, O}, O, O, {{0, kUnchanged}, {11, 5}, {12, 7}}},
    {"then the main switch closed on the socket short: that click blows the fuse",
     {.mainSwitch = 1, .faultNo = 22},
     {O, O, O}, X, X, {{0, 3}}},
    {"fuse blown, switches changed: stays blown, no new spark, socket dark",
     {.mainSwitch = 1, .switch2 = 1, .faultNo = 22, .fuseBlown = true},
     {O, O, O}, X, O, {{0, 3}, {11, 5}, {12, 7}}},
    {"fuse blown, main switch opened",
     {.switch1 = 1, .faultNo = 22, .fuseBlown = true},
     {O, O, O}, X, O, {{0, 3}}},
    {"fuse blown, marker moved to live-bus segment 2",
     {.mainSwitch = 1, .switch1 = 1, .switch2 = 1, .switch3 = 1, .faultNo = 4, .fuseBlown = true},
     {O, O, O}, X, O, {{1, 9}, {12, 7}}},
    {"tools back after a blow: fuse whole, no fault",
     {.mainSwitch = 1, .switch1 = 1, .switch3 = 1},
     {X, O, X}, O, O, {{0, kUnchanged}}},
    {"lamp 1's filament broken, every switch closed",
     {.mainSwitch = 1, .switch1 = 1, .switch2 = 1, .switch3 = 1, .faultNo = 19},
     {O, X, X}, O, O, {{6, 8}, {5, 5}}},
    {"lamp 1's neutral drop broken, switch1 closed",
     {.mainSwitch = 1, .switch1 = 1, .faultNo = 10},
     {O, O, O}, O, O, {{5, 6}}},
    {"lamp 1's neutral drop broken, switch1 open",
     {.mainSwitch = 1, .faultNo = 10},
     {O, O, O}, O, O, {{5, 5}}},
    {"incoming neutral broken, switch2 alone closed: live on every test point",
     {.mainSwitch = 1, .switch2 = 1, .faultNo = 7},
     {O, O, O}, O, O, {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 6}, {6, 8},
                       {7, 6}, {8, 8}, {9, 6}, {10, 8}, {11, 6}, {12, 8}}},
    {"live-bus segment 3 broken, every switch closed",
     {.mainSwitch = 1, .switch1 = 1, .switch2 = 1, .switch3 = 1, .faultNo = 5},
     {X, X, O}, O, O, {{2, 10}, {3, 3}, {4, 3}, {10, 7}, {12, 7}}},
    {"every switch open",
     {},
     {O, O, O}, O, O, {{1, 3}, {6, 7}}},
};
// clang-format on

TEST(CircuitEdgeCases, LampsFuseAndPen) {
    for (const EdgeCase& c : kEdgeCases) {
        for (const auto& [testPoint, picture] : c.pictures) {
            State s = c.state;
            s.penNo = testPoint;
            const Outcome got = circuit::evaluate(s);
            const Outcome want{c.lit, c.fuseStep, c.blows, picture};
            EXPECT_EQ(got, want) << c.what << ", test point " << testPoint
                                 << "\n  got:  " << describe(got) << "\n  want: " << describe(want);
        }
    }
}

// Values no handler stores: a fault point outside 0..22 acts as no fault, a test point outside
// 0..12 as the pen at rest, and nothing is read outside the tables.
TEST(CircuitEdgeCases, OutOfRangePointsActAsNone) {
    for (const bool fuseBlown : {false, true}) {
        const State base{.mainSwitch = 1, .switch1 = 1, .penNo = 6, .fuseBlown = fuseBlown};
        for (const std::int16_t fault : {-1, 23, 1000, -32768}) {
            State s = base;
            s.faultNo = fault;
            EXPECT_EQ(circuit::evaluate(s), circuit::evaluate(base)) << "fault " << fault;
        }
        State atRest = base;
        atRest.penNo = 0;
        for (const std::int16_t pen : {-1, 13, 32767}) {
            State s = base;
            s.penNo = pen;
            EXPECT_EQ(circuit::evaluate(s), circuit::evaluate(atRest)) << "test point " << pen;
        }
    }
}

}  // namespace
