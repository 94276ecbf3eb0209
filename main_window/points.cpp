#include "main_window/points.h"

namespace points {

// clang-format off
const std::array<FaultPoint, kFaultPoints> kFaultPointTable = {{
    // hitLeft hitRight hitTop hitBottom markX markY      lies on
    {  200, 1200, 2400, 2800,  780, 2600},  //  1 incoming live line
    { 2200, 3100, 1200, 1600, 2670, 1410},  //  2 live feed
    { 3800, 4800, 1200, 1600, 4330, 1410},  //  3 live-bus segment 1
    { 5100, 6100, 1200, 1600, 5700, 1410},  //  4 live-bus segment 2
    { 6500, 7500, 1200, 1600, 7000, 1410},  //  5 live-bus segment 3
    { 7700, 8700, 1200, 1600, 8200, 1410},  //  6 live-bus segment 4
    {  200, 1700, 3200, 3600, 1000, 3450},  //  7 incoming neutral line
    { 1900, 2600, 3200, 3600, 2220, 3450},  //  8 neutral feed
    { 3900, 4600, 1900, 2300, 4230, 2130},  //  9 neutral-bus segment 1
    { 4400, 4800, 2150, 3650, 4570, 2860},  // 10 lamp 1 neutral drop
    { 4700, 5800, 1900, 2300, 5500, 2130},  // 11 neutral-bus segment 2
    { 5700, 6100, 2150, 3650, 5900, 2860},  // 12 lamp 2 neutral drop
    { 6000, 7000, 1900, 2300, 6750, 2130},  // 13 neutral-bus segment 3
    { 6900, 7300, 2150, 3650, 7100, 2860},  // 14 lamp 3 neutral drop
    { 7200, 8200, 1900, 2300, 7980, 2130},  // 15 neutral-bus segment 4
    { 8100, 8500, 2150, 3650, 8310, 2860},  // 16 socket neutral drop
    { 2700, 3000, 3000, 3300, 2910, 3120},  // 17 neutral fuse
    { 3000, 3300, 3000, 3300, 3130, 3120},  // 18 live fuse
    { 4700, 5000, 3500, 3800, 4830, 3650},  // 19 lamp 1 filament
    { 6000, 6300, 3500, 3800, 6150, 3650},  // 20 lamp 2 filament
    { 7200, 7500, 3500, 3800, 7350, 3650},  // 21 lamp 3 filament
    { 8400, 8700, 3500, 3800, 8550, 3650},  // 22 socket short circuit
}};

// The pen hangs above the live bus (top row, tip at y 1400) or below the lamp row (bottom
// row, tip at y 3700), with the corner that carries the tip on the point.
const std::array<TestPoint, kTestPoints> kTestPointTable = {{
    // x from–to   y from–to    Left −W   Top  −H   k  Left when faultNo = k
    {4850, 5250, 1200, 1600, 5070,  0, 1400, -1,  4, 5070, -1},  //  1 live bus at lamp 1
    {6200, 6600, 1200, 1600, 6390,  0, 1400, -1,  5, 6390, -1},  //  2 live bus at lamp 2
    {7400, 7800, 1200, 1600, 7630,  0, 1400, -1,  6, 7630, -1},  //  3 live bus at lamp 3
    {8600, 9000, 1200, 1600, 8790,  0, 1400, -1,  0,    0,  0},  //  4 live bus at the socket
    {4400, 4800, 3450, 3850, 4710, -1, 3700,  0, 19, 4660, -1},  //  5 lamp 1, neutral side
    {4850, 5250, 3450, 3850, 4960,  0, 3700,  0, 19, 5040,  0},  //  6 lamp 1, live side
    {5700, 6100, 3450, 3850, 6010, -1, 3700,  0, 20, 5960, -1},  //  7 lamp 2, neutral side
    {6200, 6600, 3450, 3850, 6280,  0, 3700,  0, 20, 6360,  0},  //  8 lamp 2, live side
    {6900, 7400, 3450, 3850, 7230, -1, 3700,  0, 21, 7180, -1},  //  9 lamp 3, neutral side
    {7400, 7800, 3450, 3850, 7480,  0, 3700,  0, 21, 7560,  0},  // 10 lamp 3, live side
    {8100, 8500, 3450, 3850, 8420, -1, 3700,  0, 22, 8370, -1},  // 11 socket, neutral side
    {8600, 9000, 3450, 3850, 8680,  0, 3700,  0, 22, 8760,  0},  // 12 socket, live side
}};
// clang-format on

int testPointAt(float x, float y) {
    int selected = 0;
    // Every row is asked; the rectangles do not overlap, so at most one answers.
    for (int n = 1; n <= kTestPoints; ++n) {
        const TestPoint& p = kTestPointTable[n - 1];
        if (x > p.xFrom && x < p.xTo && y > p.yFrom && y < p.yTo) {
            selected = n;
        }
    }
    return selected;
}

Place penPlace(int n, int faultNo, float penWidth, float penHeight) {
    const TestPoint& p = kTestPointTable[n - 1];
    const bool shifted = p.k != 0 && faultNo == p.k;
    const float left = shifted ? p.kLeft + static_cast<float>(p.kLeftW) * penWidth
                               : p.left + static_cast<float>(p.leftW) * penWidth;
    const float top = p.top + static_cast<float>(p.topH) * penHeight;
    return {left, top};
}

}  // namespace points
