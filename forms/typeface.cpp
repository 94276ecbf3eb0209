#include "forms/typeface.h"

#include <QByteArray>
#include <QRawFont>
#include <cmath>
#include <memory>

namespace forms {

namespace {

// Big-endian reads from a font table; 0 past its end, so that a short table reads as empty.
unsigned u8(const QByteArray& t, qsizetype at) {
    return at < t.size() ? static_cast<unsigned char>(t[at]) : 0;
}
unsigned u16(const QByteArray& t, qsizetype at) {
    return (u8(t, at) << 8) | u8(t, at + 1);
}
unsigned u32(const QByteArray& t, qsizetype at) {
    return (u16(t, at) << 16) | u16(t, at + 2);
}
int s16(const QByteArray& t, qsizetype at) {
    return static_cast<int16_t>(u16(t, at));
}
int s8(const QByteArray& t, qsizetype at) {
    return static_cast<int8_t>(u8(t, at));
}

}  // namespace

// The strikes of an EBLC table (CBLC and Apple's bloc have the same header): per strike its
// pixels per em, its ascent and the glyph ranges of its index subtables.
void Typeface::readStrikes(const QByteArray& t) {
    constexpr qsizetype kHeader = 8, kSizeRecord = 48, kSubtableEntry = 8;
    const unsigned count = t.size() >= kHeader ? u32(t, 4) : 0;
    for (unsigned i = 0; i < count; ++i) {
        const qsizetype record = kHeader + i * kSizeRecord;
        if (record + kSizeRecord > t.size()) {
            return;
        }
        const qsizetype subtables = u32(t, record);
        const unsigned subtableCount = u32(t, record + 8);
        Strike& strike = strikes_[static_cast<int>(u8(t, record + 45))];  // by the em's height
        strike.ascent = s8(t, record + 16);  // of the horizontal line metrics
        for (unsigned s = 0; s < subtableCount; ++s) {
            const qsizetype entry = subtables + s * kSubtableEntry;
            if (entry + kSubtableEntry > t.size()) {
                break;
            }
            strike.glyphs.emplace_back(u16(t, entry), u16(t, entry + 2));
        }
    }
}

Typeface::Typeface(const QRawFont& raw) : raw_(raw) {
    for (const char* table : {"EBLC", "CBLC", "bloc"}) {
        readStrikes(raw.fontTable(table));
    }

    // A CJK face gives its ideographic em box as its typographic ascender and descender, which
    // then add up to the em; other faces share the em as their ascent and descent do.
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray hhea = raw.fontTable("hhea");
    const int typoAscender = s16(os2, 68), typoDescender = s16(os2, 70);
    const int ascender = s16(hhea, 4), descender = s16(hhea, 6);
    if (os2.size() >= 72 && typoAscender > 0 && typoAscender - typoDescender == raw.unitsPerEm()) {
        ascentShare_ = typoAscender / raw.unitsPerEm();
    } else if (hhea.size() >= 8 && ascender > 0 && ascender > descender) {
        ascentShare_ = static_cast<double>(ascender) / (ascender - descender);
    } else if (raw.ascent() + raw.descent() > 0) {
        ascentShare_ = raw.ascent() / (raw.ascent() + raw.descent());
    }

    // The toolkit thickens a face that is not bold by design: its weight class is below bold,
    // its style bits do not say bold, and it is not a fixed-pitch face.
    const bool boldBit =
        os2.size() >= 64 ? (u16(os2, 62) & 0x20) != 0 : (u16(raw.fontTable("head"), 44) & 1) != 0;
    const bool fixedPitch = u32(raw.fontTable("post"), 12) != 0;
    thickenedWhenBold_ = os2.size() >= 6 && u16(os2, 4) < 700 && !boldBit && !fixedPitch;
}

const Typeface& Typeface::of(const QFont& font) {
    // Looked up per font, read once per face: every size and weight of a face shares its tables.
    // Kept for the whole run and never destroyed, so that no face is let go after the
    // application that loaded it.
    static auto* byFont = new std::map<QString, const Typeface*>;
    static auto* byFace = new std::map<QString, std::unique_ptr<const Typeface>>;
    const Typeface*& known = (*byFont)[font.key()];
    if (known == nullptr) {
        const QRawFont raw = QRawFont::fromFont(font);
        std::unique_ptr<const Typeface>& face =
            (*byFace)[raw.familyName() + QLatin1Char('\n') + raw.styleName()];
        if (!face) {
            face.reset(new Typeface(raw));
        }
        known = face.get();
    }
    return *known;
}

bool Typeface::hasStrike(int pixels, const QString& text) const {
    const auto strike = strikes_.find(pixels);
    if (strike == strikes_.end()) {
        return false;
    }
    for (const quint32 glyph : raw_.glyphIndexesForString(text)) {
        // Glyph 0 is a character that the face lacks, drawn from another face.
        for (const auto& [first, last] : strike->second.glyphs) {
            if (glyph != 0 && glyph >= first && glyph <= last) {
                return true;
            }
        }
    }
    return false;
}

int Typeface::ascent(int pixels) const {
    const auto strike = strikes_.find(pixels);
    if (strike != strikes_.end() && strike->second.ascent > 0) {
        return strike->second.ascent;
    }
    return static_cast<int>(std::ceil(pixels * ascentShare_ - 1e-9));
}

bool Typeface::thickenedWhenBold(int pixels) const {
    // The toolkit thickens only below 64 pixels; larger text of the face stays as drawn.
    return thickenedWhenBold_ && pixels < 64;
}

}  // namespace forms
