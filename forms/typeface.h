#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace forms {

// What the typeface that the toolkit chose for a font tells of itself. A Song face draws its
// small sizes from hand-tuned bitmap strikes, its characters fill its em box, and it has no
// bold design of its own; the face's tables say how far each holds for the face at hand.
class Typeface {
  public:
    // The face that draws `font`, read from its tables at its first use.
    static const Typeface& of(const QFont& font);

    // True when the face has a bitmap strike of this pixel size that pictures characters of
    // `text`. The text is then drawn in one colour: from the strike, and the few characters
    // that it lacks as unsmoothed outlines that match them. A text of which the strike pictures
    // nothing is better drawn as antialiased outlines.
    bool hasStrike(int pixels, const QString& text) const;

    // How many of a line's pixels lie above its baseline when the line is only as tall as the
    // pixel size: a strike's own ascent, which its pictures were drawn to, or else the face's
    // em box above the baseline, rounded up to whole pixels as the rasteriser rounds the tops
    // of the characters.
    int ascent(int pixels) const;

    // Whether the toolkit makes bold text of this face by thickening its strokes.
    bool thickenedWhenBold(int pixels) const;

  private:
    explicit Typeface(const QRawFont& raw);
    void readStrikes(const QByteArray& table);

    struct Strike {
        int ascent = 0;
        std::vector<std::pair<unsigned, unsigned>> glyphs;  // first and last of each range
    };
    QRawFont raw_;
    std::map<int, Strike> strikes_;  // by pixels per em
    double ascentShare_ = 0.8;
    bool thickenedWhenBold_ = false;
};

}  // namespace forms
