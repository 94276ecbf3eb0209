#pragma once

#include <QColor>

// The colours of every window of the program.
namespace palette {

inline const QColor kLive(192, 0, 0);            // live wires, dark red
inline const QColor kNeutral(0, 0, 192);         // neutral wires, dark blue
inline const QColor kRed(255, 0, 0);             // spark rays, a lit lamp, button text
inline const QColor kBackground(128, 255, 255);  // light cyan, every window's background
inline const QColor kButton(224, 224, 224);      // the buttons' light grey
inline const QColor kMeter(192, 192, 192);       // the meter box and its caption
inline const QColor kWhite(255, 255, 255);       // under the meter counter
inline const QColor kBlack(0, 0, 0);             // blades, crosses, dots, borders, text

}  // namespace palette
