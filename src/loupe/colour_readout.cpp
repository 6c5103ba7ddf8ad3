/*
 * Formats a colour as text and finds where the readout box fits in the loupe. PlaceReadout gathers
 * the marks to keep clear of, then tries the two-line box, the full text and the hexadecimal part
 * in turn; PlaceText moves each upward from the bottom until Inside accepts it for the window
 * shape. ReadoutPlacer keeps the last answer together with the key it was worked out for. Box
 * coordinates count from the loupe's top-left corner.
 */
#include "loupe/colour_readout.h"

#include "base/number_text.h"
#include "loupe/pixel_grid.h"

#include <algorithm>

namespace {

const char16_t* const HexDigits = u"0123456789ABCDEF";
const char16_t* const ValueGap = u"  ";
const char16_t* const ValueSeparator = u", ";

void AppendHex(std::u16string& text, uint8_t v) {
    text += HexDigits[v >> 4];
    text += HexDigits[v & 0xF];
}

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: a box ending at
// 40 may stand against a frame starting at 40.
bool Overlap(const Rect& a, const Rect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

Rect Grown(const Rect& r, int32_t by) {
    return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

// Both frames of the rectangle and of the ellipse are one pixel each.
constexpr int32_t ShapeFrameWidth = 2;

bool InsideRectangle(const LoupeGeometry& g, const Rect& r) {
    return r.Left >= ShapeFrameWidth && r.Top >= ShapeFrameWidth &&
           r.Right <= g.LoupeCx - ShapeFrameWidth && r.Bottom <= g.LoupeCy - ShapeFrameWidth;
}

// The ellipse inset by its frame, against the rectangle's corners; the ellipse is convex, so
// with its corners the whole rectangle lies inside.
bool InsideEllipse(const LoupeGeometry& g, const Rect& r) {
    // This also keeps the divisors below positive: a box with some width, two pixels clear on both
    // sides, needs a loupe wider than 4, so a is above 0, and b likewise by height.
    if (!InsideRectangle(g, r)) {
        return false;
    }
    const double cx = g.LoupeCx * 0.5, cy = g.LoupeCy * 0.5;
    const double a = cx - ShapeFrameWidth, b = cy - ShapeFrameWidth;
    const auto inside = [&](int32_t x, int32_t y) {
        const double u = (x - cx) / a, v = (y - cy) / b;
        return u * u + v * v <= 1.0;
    };
    return inside(r.Left, r.Top) && inside(r.Right, r.Top) && inside(r.Left, r.Bottom) &&
           inside(r.Right, r.Bottom);
}

// Every pixel inside the window region and inside the outline its frame is drawn along, so
// that the box covers neither the edge nor the frame.
bool InsideHeart(const LoupeGeometry& g, const Rect& r) {
    if (r.Left < 0 || r.Top < 0 || r.Right > g.LoupeCx || r.Bottom > g.LoupeCy) {
        return false;
    }
    // A heart is notched, so its corners alone would not prove the box inside; each row is tested
    // over its full width against both outlines.
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        if (!RowInsideOutline(g.HeartPoints, y, r.Left, r.Right) ||
            !RowInsideOutline(g.HeartFramePoints, y, r.Left, r.Right)) {
            return false;
        }
    }
    return true;
}

bool Inside(WindowShape shape, const LoupeGeometry& g, const Rect& r) {
    switch (shape) {
    case WindowShape::Ellipse:
        return InsideEllipse(g, r);
    case WindowShape::Heart:
        return InsideHeart(g, r);
    case WindowShape::Rectangle:
        break;
    }
    // Rectangle leaves the switch to arrive here, as would a value outside the enumeration.
    return InsideRectangle(g, r);
}

// What the box holds: its text's width, its height, and the flags it is drawn by.
struct ReadoutKind {
    int32_t TextWidth = 0;
    int32_t Height = ReadoutBoxHeight;
    bool HexOnly = false;
    int32_t LinePitch = 0; // of two lines
};

std::optional<ReadoutBox> PlaceText(WindowShape shape, const LoupeGeometry& g, ReadoutKind kind,
                                    const std::optional<Rect>& centreFrame,
                                    const std::optional<Rect>& label) {
    // Summed in 64 bits, so a huge text width cannot overflow. A text of 100 makes a box of 110
    // and, with margin and frame on both sides, needs a loupe at least 118 wide.
    const int64_t width = int64_t{kind.TextWidth} + 2 * ReadoutTextInset;
    if (width + 2 * (ReadoutMargin + ShapeFrameWidth) > g.LoupeCx) {
        return std::nullopt; // no row of any shape is that wide
    }
    // In a loupe 200 wide, a box of 110 runs from 45 to 155; an odd remainder leaves its extra
    // pixel on the right.
    const int32_t left = static_cast<int32_t>((g.LoupeCx - width) / 2);
    const int32_t right = static_cast<int32_t>(left + width);
    // For a loupe 150 high and one line, top starts at 131 and the grown box ends at 147, within
    // the rectangle's limit of 148. A loupe too low for the box never enters the loop.
    for (int32_t top = g.LoupeCy - ReadoutBottomGap - kind.Height; top >= ReadoutMargin; --top) {
        const Rect box{left, top, right, top + kind.Height};
        const Rect kept = Grown(box, ReadoutMargin);
        if ((centreFrame && Overlap(kept, *centreFrame)) || (label && Overlap(kept, *label))) {
            return std::nullopt; // any higher would cover the marks above it
        }
        if (Inside(shape, g, kept)) {
            return ReadoutBox{box,
                              {left + ReadoutTextInset, top - 1},
                              kind.HexOnly,
                              kind.LinePitch > 0,
                              kind.LinePitch};
        }
    }
    return std::nullopt;
}

} // namespace

std::u16string HexColourText(Colour c) {
    std::u16string text = u"#";
    AppendHex(text, c.Red);
    AppendHex(text, c.Green);
    AppendHex(text, c.Blue);
    return text;
}

std::u16string ReadoutText(Colour c) {
    std::u16string text = HexColourText(c);
    const uint8_t values[] = {c.Red, c.Green, c.Blue};
    for (size_t i = 0; i < 3; ++i) {
        text += i == 0 ? ValueGap : ValueSeparator;
        text += DecimalText(values[i]);
    }
    return text;
}

std::u16string WidestHexColourText(char16_t widestHexDigit) {
    std::u16string text = u"#";
    // Two digits for each of the three components.
    text.append(6, widestHexDigit);
    return text;
}

std::u16string WidestReadoutText(char16_t widestHexDigit, char16_t widestDecimalDigit) {
    std::u16string text = WidestHexColourText(widestHexDigit);
    for (size_t i = 0; i < 3; ++i) {
        text += i == 0 ? ValueGap : ValueSeparator;
        text.append(3, widestDecimalDigit);
    }
    return text;
}

std::optional<ReadoutBox> PlaceReadout(int32_t loupeForm, const LoupeGeometry& g,
                                       ReadoutWidths widths) {
    if (g.LoupeCx <= 0 || g.LoupeCy <= 0) {
        return std::nullopt;
    }
    const WindowShape shape = WindowShapeFor(loupeForm);
    std::optional<Rect> centreFrame;
    if (const auto span = CentrePixelSpan(g)) {
        centreFrame = CentreFrameRect(*span);
    }
    std::optional<Rect> label;
    if (const auto zoomLabel = LabelBoxFor(loupeForm, g)) {
        label = zoomLabel->Box;
    }
    // The pitch is raised to at least 16 before it enlarges the box: a font pitch of 20 gives a
    // height of 34, one of 12 gives 30. If this box finds no row, the measured size is dropped and
    // the colour text tried alone.
    if (widths.Measure > 0) {
        const int32_t pitch = std::max(widths.LinePitch, ReadoutLinePitch);
        const ReadoutKind both{std::max(widths.Full, widths.Measure), ReadoutBoxHeight + pitch,
                               false, pitch};
        if (auto placed = PlaceText(shape, g, both, centreFrame, label)) {
            return placed;
        }
    }
    // Only the width is given; the defaults supply one line's height, the full text and a pitch of
    // 0, which PlaceText reports as a single line.
    if (auto full = PlaceText(shape, g, {widths.Full}, centreFrame, label)) {
        return full;
    }
    return PlaceText(shape, g, {widths.HexOnly, ReadoutBoxHeight, true}, centreFrame, label);
}

const std::optional<ReadoutBox>& ReadoutPlacer::For(int32_t loupeForm, const LoupeGeometry& g,
                                                    ReadoutWidths widths) {
    // The centre belongs to the key because it can move within a loupe of unchanged size, taking
    // the centre pixel's frame with it.
    const Key key{loupeForm,  g.LoupeCx,          g.LoupeCy, g.SourceCx,
                  g.SourceCy, CentreInCapture(g), widths};
    // Last, not Placed, tells whether an answer exists, since an empty Placed is a valid result
    // and is kept too. The returned reference is to the member, so a later call with another key
    // changes what it refers to.
    if (!Last || !(*Last == key)) {
        Placed = PlaceReadout(loupeForm, g, widths);
        Last = key;
    }
    return Placed;
}
