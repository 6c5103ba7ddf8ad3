// The colour of the screen pixel under the pointer, as text: what Ctrl + Shift + C copies and
// what pixel mode's readout shows at the bottom of the enlarged view, and where that readout
// goes in each of the loupe's shapes. Free of Windows.
#pragma once

#include "base/geometry_types.h"
#include "loupe/geometry.h"

#include <cstdint>
#include <optional>
#include <string>

struct Colour {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;

    friend bool operator==(Colour a, Colour b) {
        return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
    }
};

// "#1A2B3C": red, green and blue in two uppercase hexadecimal digits each.
std::u16string HexColourText(Colour c);

// "#1A2B3C  26, 43, 60": the hexadecimal text, two spaces, and the three decimal values.
std::u16string ReadoutText(Colour c);

// The two texts at their widest, to measure once in the font they are drawn in: every digit
// the widest one of its kind, every value three digits long. In a font whose widths simply
// add up along a line (GDI's, without kerning) no colour's text is wider.
std::u16string WidestHexColourText(char16_t widestHexDigit);
std::u16string WidestReadoutText(char16_t widestHexDigit, char16_t widestDecimalDigit);

// The widths of the widest texts, in pixels, as the font draws them. Measure is the second
// line's, the measured size while a mark is set; 0 when there is no mark and no second line.
// LinePitch is how far the second line's text starts below the first's: the font's cell
// height, so that neither line covers the other where the screen's DPI makes the font larger.
struct ReadoutWidths {
    int32_t Full = 0;
    int32_t HexOnly = 0;
    int32_t Measure = 0;
    int32_t LinePitch = 0; // at least ReadoutLinePitch

    friend bool operator==(ReadoutWidths a, ReadoutWidths b) {
        return a.Full == b.Full && a.HexOnly == b.HexOnly && a.Measure == b.Measure &&
               a.LinePitch == b.LinePitch;
    }
};

struct ReadoutBox {
    Rect Box;     // the rounded box behind the text, as the zoom label's
    Point Origin; // top-left of the text's first line
    bool HexOnly = false;
    bool TwoLines = false; // the whole text and, LinePitch below it, the measured size
    int32_t LinePitch = 0; // with two lines

    friend bool operator==(const ReadoutBox& a, const ReadoutBox& b) {
        return a.Box == b.Box && a.Origin == b.Origin && a.HexOnly == b.HexOnly &&
               a.TwoLines == b.TwoLines && a.LinePitch == b.LinePitch;
    }
};

// The readout's box is drawn as the zoom label's: 14 pixels high, the text from 5 pixels in
// and one above its top, whose cell reaches a pixel beyond the box above and below.
constexpr int32_t ReadoutBoxHeight = 14;
constexpr int32_t ReadoutTextInset = 5;
// A second line's text starts at least this far below the first's, the system font's cell
// height at 96 DPI, and the box grows by as much.
constexpr int32_t ReadoutLinePitch = 16;
// The least room kept clear around the box: of the shape's frame, the centre pixel's frame
// and the zoom label.
constexpr int32_t ReadoutMargin = 2;
// Where the search starts: the box's bottom this far above the loupe's.
constexpr int32_t ReadoutBottomGap = 5;

// Where the readout goes in the loupe of loupeForm (its window shape as WindowShapeFor says)
// with geometry g: centred across, as low as it fits. From 5 pixels above the bottom it goes
// up a row at a time to the lowest row at which the box, grown by the margin, lies wholly
// inside the shape within its frame (the rectangle's two-pixel frame; the ellipse inset by
// its frame, the grown box's corners tested; every pixel of the grown box in both the
// heart's window region and its frame's outline); it never goes so high that the grown box
// reaches the centre pixel's frame or the zoom label's box. With a second line
// (widths.Measure above 0) the box first takes both lines, as wide as the wider, by the same
// rules; where they have no row, the whole text alone. Where the whole text has no row, its
// hexadecimal part alone (widths.HexOnly) by the same rules; else nothing.
std::optional<ReadoutBox> PlaceReadout(int32_t loupeForm, const LoupeGeometry& g,
                                       ReadoutWidths widths);

// PlaceReadout for the loupe as it stands, worked out again only when something it depends
// on has changed: the heart's search takes a moment, and a paint comes many times a second
// while the centre stays where it is in the loupe.
class ReadoutPlacer {
public:
    const std::optional<ReadoutBox>& For(int32_t loupeForm, const LoupeGeometry& g,
                                         ReadoutWidths widths);

private:
    struct Key {
        int32_t LoupeForm = 0;
        int32_t LoupeCx = 0;
        int32_t LoupeCy = 0;
        int32_t SourceCx = 0;
        int32_t SourceCy = 0;
        Point Centre; // in the capture
        ReadoutWidths Widths;

        friend bool operator==(const Key& a, const Key& b) {
            return a.LoupeForm == b.LoupeForm && a.LoupeCx == b.LoupeCx && a.LoupeCy == b.LoupeCy &&
                   a.SourceCx == b.SourceCx && a.SourceCy == b.SourceCy && a.Centre == b.Centre &&
                   a.Widths == b.Widths;
        }
    };
    std::optional<Key> Last;
    std::optional<ReadoutBox> Placed;
};
