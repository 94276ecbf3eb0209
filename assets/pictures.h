#pragma once

#include <QIcon>
#include <QImage>

// The built-in pictures, decoded from the program's resources.
namespace assets {

// The pen pictures by their holder number, 3 to 10 (Image3 ... Image10):
// 3 tip lower left, dark (the resting picture); 4 lower left, glowing;
// 5 upper right, dark; 6 upper right, glowing; 7 upper left, dark; 8 upper left, glowing;
// 9 lower right, dark; 10 lower right, glowing.
QImage penPicture(int holder);

QImage breakMarker();      // 33 × 31
QImage shortMarker();      // 31 × 33
QImage closingCartoon();   // 75 × 100, one transparent colour
QIcon programIcon();       // 32 × 32 and 16 × 16
QImage iconImage(int size);  // the icon's image of that size, 32 or 16

// Resource paths, for the tests that check the stored files themselves.
QString penPicturePath(int holder);
inline constexpr const char* kBreakMarkerPath = ":/assets/break_marker.bmp";
inline constexpr const char* kShortMarkerPath = ":/assets/short_marker.bmp";
inline constexpr const char* kIconPath = ":/assets/varnelo.ico";
inline constexpr const char* kClosingCartoonPath = ":/assets/closing_cartoon.gif";

}  // namespace assets
