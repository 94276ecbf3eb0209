#pragma once

// The windows as a learner sees them. The wiring diagram is written out here once more, line by
// line and shape by shape, apart from the program's own tables; the checks look for each line,
// shape and label on a grabbed window (one pixel is 15 twips).
//
// Where another control may paint over a pixel that a check looks at, the check passes that
// pixel by: a Scene knows, from the same written-out rows, which pixels each control may paint.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace drawn {

inline const QColor kLive(192, 0, 0);
inline const QColor kNeutral(0, 0, 192);
inline const QColor kBlack(0, 0, 0);
inline const QColor kSpark(255, 0, 0);
inline const QColor kCyan(128, 255, 255);
inline const QColor kMeterGrey(192, 192, 192);
inline const QColor kButtonGrey(224, 224, 224);
inline const QColor kWhite(255, 255, 255);

// A straight stroke between two points in twips, `width` pixels wide.
struct Wire {
    std::string name;
    double x1, y1, x2, y2;
    QColor colour;
    int width;
    bool shownAtStart;
};

// A rectangle filling its box, or a circle as wide as the box's smaller side, centred in it;
// a black border `border` pixels wide inside the figure; filled or see-through.
struct Figure {
    std::string name;
    double left, top, width, height;  // twips
    bool circle;
    int border;
    std::optional<QColor> fill;
};

// The main window's 66 lines (the help window draws Line1 to Line59 of them, moved) and 22 shapes,
// in their starting state.
extern const std::vector<Wire> kMainWires;
extern const std::vector<Figure> kMainFigures;

struct LabelRow;

// What stands on a window, as far as telling which pixels each control may paint, and which of
// two controls lies in front.
class Scene {
  public:
    struct Patch {
        std::string name;
        QRectF twips;
    };

    std::vector<Wire> wires;      // the lines in sight
    std::vector<Figure> figures;  // the shapes
    std::vector<Patch> patches;   // labels and tools: whatever they paint lies in their box

    // The labels that paint (opaque, or with a text) and are in sight, each in its box; an
    // auto-sized one a pixel wider and four taller than given, as its text may make it.
    void addLabels(const std::vector<LabelRow>& rows);
    // The stacking order, front to back, of every control of the scene.
    void setStackingOrder(const std::vector<std::string>& frontToBack);

    // Whether a control in front of `self` (other than `also`) may paint over this pixel in
    // another colour than `unless`.
    bool hidden(int x, int y, const std::string& self, std::optional<QColor> unless = std::nullopt,
                const std::string& also = {}) const;
    // Whether a control other than `self` and `also` may paint this pixel: in any colour, or in
    // the colour given.
    bool paintedByOther(int x, int y, const std::string& self,
                        std::optional<QColor> colour = std::nullopt,
                        const std::string& also = {}) const;

  private:
    int depth(const std::string& name) const;
    std::map<std::string, int> depth_;  // 0 in front
};

// The line's colour along its whole length and at its two ends, within a pixel. Returns how
// many pixels along it were in sight to be checked.
int expectWireShows(const QImage& shot, const Scene& scene, const Wire& wire);
// Nowhere along the line its colour, but where another control of the scene paints.
void expectWireAbsent(const QImage& shot, const Scene& scene, const Wire& wire);
// The figure's border exactly on its four outer edges, and its inside filled or see-through.
// Returns how many of its edges were in sight to be checked.
int expectFigure(const QImage& shot, const Scene& scene, const Figure& figure,
                 QColor seenThrough = kCyan);

// A label as a layout gives it.
enum LabelStyle : unsigned {
    kOpaque = 1,
    kBorder = 2,
    kAutoSize = 4,
    kCentred = 8,
    kHidden = 16,
};

// What lies around a label: the window's background, the meter box it stands on, or the meter
// box that stands in front of it and hides it.
enum class Ground { Window, OnMeter, BehindMeter };

struct LabelRow {
    std::string name;
    QString text;
    double left, top, width, height;  // twips; for an auto-sized label the width of its text
    QColor fore, back;
    unsigned style;  // LabelStyle flags
    Ground ground = Ground::Window;
};

// The label's place, size and caption on the control, and on the grabbed window: its ink inside
// its box, left-aligned or centred, in the colour of its text; a filled box whose colour stands
// out from what lies around, with its edges exactly where the box is. The height of an auto-sized
// label is not looked at. `groundColour` is the colour of what lies around the label.
void expectLabel(const forms::Form& form, const QImage& shot, const Scene& scene,
                 const LabelRow& row, QColor groundColour);

// A grabbed window in one pixel format.
QImage grabbed(forms::Form& form);

}  // namespace drawn
