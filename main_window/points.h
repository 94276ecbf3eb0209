#pragma once

#include <array>
#include <cstdint>

// Where the two tools can be dropped: the 22 fault points and the 12 test points of the main
// window, in twips of its client area. A drop selects a point only strictly inside its hit
// rectangle; no edge counts.
namespace points {

constexpr int kFaultPoints = 22;
constexpr int kTestPoints = 12;

struct FaultPoint {
    std::int16_t hitLeft, hitRight, hitTop, hitBottom;  // the hit rectangle
    std::int16_t markX, markY;                          // where the marker's centre goes
};

// Fault point n at index n - 1: 1 incoming live line ... 22 the socket short circuit.
extern const std::array<FaultPoint, kFaultPoints> kFaultPointTable;

struct TestPoint {
    float xFrom, xTo, yFrom, yTo;  // the hit rectangle
    // The pen's Left is left + leftW × W and its Top top + topH × H, where W and H are the
    // pen's size. When the fault in force is k, kLeft + kLeftW × W replaces the Left, so that
    // the pen's tip still touches the point from the side the fault leaves open.
    float left;
    int leftW;  // 0 or -1
    float top;
    int topH;        // 0 or -1
    std::int16_t k;  // 0: no fault moves the pen here
    float kLeft;
    int kLeftW;
};

// Test point n at index n - 1.
extern const std::array<TestPoint, kTestPoints> kTestPointTable;

// The test point whose rectangle holds (x, y) strictly inside, or 0.
int testPointAt(float x, float y);

struct Place {
    float left, top;
};

// Where the pen goes on test point n (1..12) with the fault faultNo in force.
Place penPlace(int n, int faultNo, float penWidth, float penHeight);

}  // namespace points
