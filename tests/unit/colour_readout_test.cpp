#include "loupe/colour_readout.h"
#include "loupe/pixel_grid.h"
#include "unit/heart_reference.h"
#include "unit/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(ColourReadout, TheColourAsText) {
    struct Case {
        Colour C;
        const char* Hex;
        const char* Readout;
    };
    const Case cases[] = {
        {{0x1A, 0x2B, 0x3C}, "#1A2B3C", "#1A2B3C  26, 43, 60"},
        {{0, 0, 0}, "#000000", "#000000  0, 0, 0"},
        {{255, 255, 255}, "#FFFFFF", "#FFFFFF  255, 255, 255"},
        {{255, 0, 128}, "#FF0080", "#FF0080  255, 0, 128"},
        {{9, 10, 99}, "#090A63", "#090A63  9, 10, 99"},
        {{0xAB, 0xCD, 0xEF}, "#ABCDEF", "#ABCDEF  171, 205, 239"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(HexColourText(c.C)), c.Hex);
        EXPECT_EQ(Narrow(ReadoutText(c.C)), c.Readout);
    }
    EXPECT_EQ(Narrow(WidestHexColourText(u'D')), "#DDDDDD");
    EXPECT_EQ(Narrow(WidestReadoutText(u'D', u'8')), "#DDDDDD  888, 888, 888");
}

// In a font whose widths add up, the widest texts are at least as wide as any colour's: the
// same count of characters of each kind, or fewer, each at most as wide.
TEST(ColourReadout, TheWidestTextsHoldEveryColoursText) {
    const auto width = [](const std::u16string& text) {
        int w = 0;
        for (const char16_t c : text) {
            w += c == u'W' ? 9 : c == u'7' ? 8 : c >= u'0' && c <= u'9' ? 6 : 5;
        }
        return w;
    };
    const int widestFull = width(WidestReadoutText(u'W', u'7'));
    const int widestHex = width(WidestHexColourText(u'W'));
    for (int v = 0; v < 256; v += 17) {
        const Colour c{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), 100};
        EXPECT_LE(width(ReadoutText(c)), widestFull) << v;
        EXPECT_LE(width(HexColourText(c)), widestHex) << v;
    }
}

namespace {

// The widths of the widest texts in the system font as Wine 8 draws it.
constexpr ReadoutWidths SystemFont{142, 55};

Rect Grown(const Rect& r, int32_t by) {
    return {r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Whether box lies inside the shape within its frame, worked out on its own, pixel by
// pixel: the rectangle's two frame lines; for the ellipse, every corner of every pixel
// inside the ellipse two pixels in from the window's; for the heart, every pixel in the
// window region and in the outline of its frame.
bool InsideShape(int32_t form, const LoupeGeometry& g, const Rect& box) {
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        for (int32_t x = box.Left; x < box.Right; ++x) {
            if (x < 2 || y < 2 || x >= g.LoupeCx - 2 || y >= g.LoupeCy - 2) {
                return false;
            }
            if (form == 1) {
                const double a = g.LoupeCx / 2.0 - 2, b = g.LoupeCy / 2.0 - 2;
                for (const int32_t cx : {x, x + 1}) {
                    for (const int32_t cy : {y, y + 1}) {
                        const double u = (cx - g.LoupeCx / 2.0) / a, v = (cy - g.LoupeCy / 2.0) / b;
                        if (u * u + v * v > 1) {
                            return false;
                        }
                    }
                }
            }
            if (form == 2 &&
                (!InHeartRegion(g.HeartPoints, x, y) || !InHeartRegion(g.HeartFramePoints, x, y))) {
                return false;
            }
        }
    }
    return true;
}

// What a placement must be: the box of the text's width, centred, 14 high (30 for two
// lines), the text 5 in and one above; with its margin inside the shape and clear of the
// centre pixel's frame and the zoom label; and at the lowest such row, from 5 pixels above
// the bottom.
void CheckPlacement(int32_t form, const LoupeGeometry& g, const ReadoutBox& r, int32_t textWidth,
                    int32_t height = 14) {
    EXPECT_EQ(r.Box.Width(), textWidth + 10);
    EXPECT_EQ(r.Box.Height(), height);
    EXPECT_EQ(r.Box.Left, (g.LoupeCx - r.Box.Width()) / 2);
    EXPECT_EQ(r.Origin, (Point{r.Box.Left + 5, r.Box.Top - 1}));
    EXPECT_LE(r.Box.Bottom, g.LoupeCy - 5);
    const Rect kept = Grown(r.Box, 2);
    EXPECT_TRUE(InsideShape(form, g, kept)) << r.Box;
    EXPECT_FALSE(Overlap(kept, CentreFrameRect(*CentrePixelSpan(g)))) << r.Box;
    if (const auto label = LabelBoxFor(form, g)) {
        EXPECT_FALSE(Overlap(kept, label->Box)) << r.Box;
    }
    if (r.Box.Bottom < g.LoupeCy - 5) {
        EXPECT_FALSE(InsideShape(
            form, g, Grown({r.Box.Left, r.Box.Top + 1, r.Box.Right, r.Box.Bottom + 1}, 2)))
            << "a row lower fits: " << r.Box;
    }
}

// That no box of textWidth (and height) has a row between the bottom and the centre pixel's
// frame.
void CheckNoRow(int32_t form, const LoupeGeometry& g, int32_t textWidth, int32_t height = 14) {
    const int32_t width = textWidth + 10;
    const int32_t left = (g.LoupeCx - width) / 2;
    const Rect frame = CentreFrameRect(*CentrePixelSpan(g));
    for (int32_t top = g.LoupeCy - 5 - height; top >= 2; --top) {
        const Rect kept = Grown({left, top, left + width, top + height}, 2);
        if (Overlap(kept, frame)) {
            return;
        }
        EXPECT_FALSE(InsideShape(form, g, kept)) << "fits at row " << top;
    }
}

} // namespace

TEST(ColourReadout, TheReadoutGoesAsLowAsTheShapeHoldsIt) {
    struct Case {
        int32_t Form;
        int32_t Cx, Cy;
        float Zoom;
        const char* Shows; // "all", "hex" or "none"
        Rect Box;
    };
    const Case cases[] = {
        // The rectangle holds it at the bottom wherever it is wide enough.
        {0, 200, 200, 2.0f, "all", {24, 181, 176, 195}},
        {0, 500, 500, 8.0f, "all", {174, 481, 326, 495}},
        {0, 500, 100, 4.0f, "all", {174, 81, 326, 95}},
        {0, 100, 500, 2.0f, "hex", {17, 481, 82, 495}},
        {0, 50, 50, 2.0f, "none", {}},
        // The ellipse narrows towards the bottom: the box goes up to where it is wide enough.
        {1, 200, 200, 2.0f, "all", {24, 143, 176, 157}},
        {1, 500, 500, 8.0f, "all", {174, 469, 326, 483}},
        {1, 500, 100, 4.0f, "all", {174, 79, 326, 93}},
        {1, 100, 500, 2.0f, "hex", {17, 403, 82, 417}},
        {1, 50, 50, 2.0f, "none", {}},
        // The heart ends in a point: higher, where its V is wide enough; at 200 x 200 the V
        // holds only the hexadecimal part below the centre.
        {2, 200, 200, 2.0f, "hex", {67, 140, 132, 154}},
        {2, 500, 500, 8.0f, "all", {174, 382, 326, 396}},
        {2, 500, 100, 4.0f, "all", {174, 65, 326, 79}},
        {2, 100, 500, 2.0f, "hex", {17, 258, 82, 272}},
        {2, 50, 50, 2.0f, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.Form << ", " << c.Cx << " x " << c.Cy
                                        << " at zoom " << c.Zoom);
        const LoupeGeometry g = ComputeGeometry({700, 600}, c.Cx, c.Cy, c.Zoom);
        const auto placed = PlaceReadout(c.Form, g, SystemFont);
        const std::string shows = !placed ? "none" : placed->HexOnly ? "hex" : "all";
        EXPECT_EQ(shows, c.Shows);
        if (placed) {
            EXPECT_EQ(placed->Box, c.Box);
            CheckPlacement(c.Form, g, *placed,
                           placed->HexOnly ? SystemFont.HexOnly : SystemFont.Full);
        }
        if (shows != "all") {
            CheckNoRow(c.Form, g, SystemFont.Full);
        }
        if (shows == "none") {
            CheckNoRow(c.Form, g, SystemFont.HexOnly);
        }
    }
}

// Every size the options dialog sets, in steps, for the three shapes: wherever the readout
// goes, it goes where it should; where it does not, no row would have held it.
TEST(ColourReadout, EverySizeFromTheDialogPlacesItWithinTheRules) {
    for (int32_t form = 0; form <= 2; ++form) {
        for (int32_t cx = 50; cx <= 500; cx += 45) {
            for (int32_t cy = 50; cy <= 500; cy += 75) {
                for (const float zoom : {1.0f, 4.0f, 8.0f}) {
                    SCOPED_TRACE(testing::Message() << "form " << form << ", " << cx << " x " << cy
                                                    << " at zoom " << zoom);
                    const LoupeGeometry g = ComputeGeometry({700, 600}, cx, cy, zoom);
                    const auto placed = PlaceReadout(form, g, SystemFont);
                    if (placed) {
                        CheckPlacement(form, g, *placed,
                                       placed->HexOnly ? SystemFont.HexOnly : SystemFont.Full);
                    }
                    if (!placed || placed->HexOnly) {
                        CheckNoRow(form, g, SystemFont.Full);
                    }
                    if (!placed) {
                        CheckNoRow(form, g, SystemFont.HexOnly);
                    }
                }
            }
        }
    }
}

// A low centre pixel's frame (a short loupe at a high zoom) stops the box below it, though
// the rectangle would have room above.
TEST(ColourReadout, NeverAsHighAsTheCentreFrame) {
    const LoupeGeometry g = ComputeGeometry({700, 600}, 300, 60, 8.0f);
    EXPECT_FALSE(PlaceReadout(0, g, SystemFont));
    EXPECT_FALSE(PlaceReadout(1, g, SystemFont));
    EXPECT_TRUE(PlaceReadout(0, ComputeGeometry({700, 600}, 300, 60, 1.0f), SystemFont));
}

TEST(ColourReadout, WildSizesPlaceNothingOrAFittingBox) {
    for (const int32_t size : {0, -31, 10, 32767}) {
        for (int32_t form = 0; form <= 3; ++form) {
            const LoupeGeometry g = ComputeGeometry({0, 0}, size, size, 1.0f);
            const auto placed = PlaceReadout(form, g, SystemFont);
            if (placed) {
                EXPECT_GE(placed->Box.Top, 2) << size << ", form " << form;
                EXPECT_LE(placed->Box.Bottom, size - 5) << size << ", form " << form;
            }
        }
    }
}

// The placement is worked out again when the loupe's size, shape, zoom, the centre's place
// in it or the widths change, and only then.
TEST(ColourReadout, ThePlacerFollowsWhatThePlacementDependsOn) {
    ReadoutPlacer placer;
    LoupeGeometry g = ComputeGeometry({700, 600}, 200, 200, 2.0f);
    EXPECT_EQ(placer.For(1, g, SystemFont), PlaceReadout(1, g, SystemFont));
    MoveLoupeTo(g, {10, 10}); // the centre keeps its place in the loupe
    EXPECT_EQ(placer.For(1, g, SystemFont), PlaceReadout(1, g, SystemFont));
    const auto check = [&placer](int32_t form, const LoupeGeometry& now, ReadoutWidths w) {
        EXPECT_EQ(placer.For(form, now, w), PlaceReadout(form, now, w));
    };
    check(2, g, SystemFont);
    check(2, ComputeGeometry({700, 600}, 300, 200, 2.0f), SystemFont);
    check(2, ComputeGeometry({700, 600}, 300, 60, 8.0f), SystemFont);
    check(0, ComputeGeometry({700, 600}, 300, 60, 8.0f), {20, 10});
    LoupeGeometry low = ComputeGeometry({700, 600}, 300, 60, 8.0f);
    check(0, low, {20, 10});
    low.Centre.Y -= 8; // a pixel up, after an arrow: the frame no longer stops the box
    check(0, low, {20, 10});
}

namespace {

// Widths of the second line about as the system font gives them: a short size, narrower than
// the colour's line, and a long one with its scale, wider.
constexpr int32_t ShortMeasure = 48; // "88 × 88"
constexpr int32_t LongMeasure = 196; // "888 × 888 (888.8 × 888.8 at 888 %)"

ReadoutWidths WithMeasure(int32_t measure) {
    ReadoutWidths widths = SystemFont;
    widths.Measure = measure;
    return widths;
}

std::string Shows(const std::optional<ReadoutBox>& placed) {
    return !placed ? "none" : placed->TwoLines ? "two" : placed->HexOnly ? "hex" : "all";
}

// Whatever is placed with a second line is placed by the rules; where it is not two lines,
// no row holds two, and what is placed is what the loupe places without a mark.
void CheckTwoLinePlacement(int32_t form, const LoupeGeometry& g, ReadoutWidths widths,
                           const std::optional<ReadoutBox>& placed) {
    const int32_t twoWidth = std::max(widths.Full, widths.Measure);
    if (placed && placed->TwoLines) {
        EXPECT_FALSE(placed->HexOnly);
        CheckPlacement(form, g, *placed, twoWidth, 30);
        return;
    }
    CheckNoRow(form, g, twoWidth, 30);
    EXPECT_EQ(placed, PlaceReadout(form, g, SystemFont));
    if (placed) {
        CheckPlacement(form, g, *placed, placed->HexOnly ? widths.HexOnly : widths.Full);
    }
    if (!placed || placed->HexOnly) {
        CheckNoRow(form, g, widths.Full);
    }
    if (!placed) {
        CheckNoRow(form, g, widths.HexOnly);
    }
}

} // namespace

TEST(ColourReadout, WithAMarkTheReadoutTakesTwoLinesWhereTheyFit) {
    struct Case {
        int32_t Form;
        int32_t Cx, Cy;
        float Zoom;
        int32_t Measure;
        const char* Shows; // "two", "all", "hex" or "none"
        Rect Box;
    };
    const Case cases[] = {
        // The rectangle holds both lines at the bottom wherever it is wide and high enough,
        // as wide as the colour's line or the wider size with its scale.
        {0, 200, 200, 2.0f, ShortMeasure, "two", {24, 165, 176, 195}},
        {0, 500, 500, 2.0f, ShortMeasure, "two", {174, 465, 326, 495}},
        {0, 500, 200, 2.0f, ShortMeasure, "two", {174, 165, 326, 195}},
        {0, 200, 500, 2.0f, ShortMeasure, "two", {24, 465, 176, 495}},
        {0, 500, 500, 2.0f, LongMeasure, "two", {147, 465, 353, 495}},
        {0, 500, 200, 8.0f, LongMeasure, "two", {147, 165, 353, 195}},
        // Too narrow for the long line: the colour's line alone, at the bottom.
        {0, 200, 200, 2.0f, LongMeasure, "all", {24, 181, 176, 195}},
        {0, 200, 500, 2.0f, LongMeasure, "all", {24, 481, 176, 495}},
        // Too low: two lines would reach the centre pixel's frame.
        {0, 300, 60, 2.0f, ShortMeasure, "all", {74, 41, 226, 55}},
        {0, 150, 150, 2.0f, ShortMeasure, "hex", {42, 131, 107, 145}},
        {0, 50, 50, 2.0f, ShortMeasure, "none", {}},
        {0, 500, 50, 2.0f, ShortMeasure, "none", {}},
        // The ellipse: both lines go up to where it is wide enough for the box's corners.
        {1, 200, 200, 2.0f, ShortMeasure, "two", {24, 127, 176, 157}},
        {1, 500, 500, 2.0f, ShortMeasure, "two", {174, 453, 326, 483}},
        {1, 500, 200, 2.0f, ShortMeasure, "two", {174, 161, 326, 191}},
        {1, 200, 500, 2.0f, ShortMeasure, "two", {24, 368, 176, 398}},
        {1, 500, 500, 8.0f, LongMeasure, "two", {147, 442, 353, 472}},
        {1, 500, 200, 2.0f, LongMeasure, "two", {147, 156, 353, 186}},
        {1, 200, 200, 2.0f, LongMeasure, "all", {24, 143, 176, 157}},
        {1, 200, 500, 2.0f, LongMeasure, "all", {24, 384, 176, 398}},
        {1, 300, 100, 8.0f, ShortMeasure, "all", {74, 74, 226, 88}},
        {1, 100, 500, 2.0f, ShortMeasure, "hex", {17, 403, 82, 417}},
        {1, 50, 50, 2.0f, ShortMeasure, "none", {}},
        {1, 500, 50, 2.0f, ShortMeasure, "none", {}},
        // The heart's V: two lines only in a wide heart, higher than one line goes.
        {2, 500, 500, 2.0f, ShortMeasure, "two", {174, 366, 326, 396}},
        {2, 500, 200, 2.0f, ShortMeasure, "two", {174, 128, 326, 158}},
        {2, 500, 500, 8.0f, LongMeasure, "two", {147, 332, 353, 362}},
        {2, 500, 200, 2.0f, LongMeasure, "two", {147, 114, 353, 144}},
        {2, 500, 200, 8.0f, LongMeasure, "all", {174, 144, 326, 158}},
        {2, 250, 250, 2.0f, ShortMeasure, "all", {49, 133, 201, 147}},
        {2, 200, 200, 2.0f, ShortMeasure, "hex", {67, 140, 132, 154}},
        {2, 200, 500, 2.0f, ShortMeasure, "hex", {67, 372, 132, 386}},
        {2, 50, 50, 2.0f, ShortMeasure, "none", {}},
        {2, 500, 50, 2.0f, ShortMeasure, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.Form << ", " << c.Cx << " x " << c.Cy
                                        << " at zoom " << c.Zoom << ", second line " << c.Measure);
        const LoupeGeometry g = ComputeGeometry({700, 600}, c.Cx, c.Cy, c.Zoom);
        const ReadoutWidths widths = WithMeasure(c.Measure);
        const auto placed = PlaceReadout(c.Form, g, widths);
        EXPECT_EQ(Shows(placed), c.Shows);
        if (placed) {
            EXPECT_EQ(placed->Box, c.Box);
        }
        CheckTwoLinePlacement(c.Form, g, widths, placed);
    }
}

// Every size the options dialog sets, with either second line: two lines where the rules
// find them a row, else exactly the readout without a mark.
TEST(ColourReadout, EverySizeFromTheDialogPlacesTwoLinesWithinTheRules) {
    for (int32_t form = 0; form <= 2; ++form) {
        for (int32_t cx = 50; cx <= 500; cx += 45) {
            for (int32_t cy = 50; cy <= 500; cy += 75) {
                for (const float zoom : {1.0f, 4.0f, 8.0f}) {
                    for (const int32_t measure : {ShortMeasure, LongMeasure}) {
                        SCOPED_TRACE(testing::Message()
                                     << "form " << form << ", " << cx << " x " << cy << " at zoom "
                                     << zoom << ", second line " << measure);
                        const LoupeGeometry g = ComputeGeometry({700, 600}, cx, cy, zoom);
                        const ReadoutWidths widths = WithMeasure(measure);
                        CheckTwoLinePlacement(form, g, widths, PlaceReadout(form, g, widths));
                    }
                }
            }
        }
    }
}

// Setting or clearing the mark changes the widths, and with them the placement.
TEST(ColourReadout, ThePlacerFollowsTheSecondLine) {
    ReadoutPlacer placer;
    const LoupeGeometry g = ComputeGeometry({700, 600}, 500, 500, 2.0f);
    for (const int32_t measure : {0, ShortMeasure, LongMeasure, 0}) {
        const ReadoutWidths widths = WithMeasure(measure);
        const auto& placed = placer.For(1, g, widths);
        EXPECT_EQ(placed, PlaceReadout(1, g, widths)) << measure;
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->TwoLines, measure > 0) << measure;
    }
}

// Where the screen's DPI makes the font's cell taller than 16 pixels, the second line starts a
// cell lower and the box grows by as much, so that neither line covers the other; a smaller
// cell keeps the pitch of 16.
TEST(ColourReadout, TheSecondLineStartsACellBelowTheFirst) {
    const LoupeGeometry g = ComputeGeometry({700, 600}, 500, 500, 2.0f);
    for (const auto& [cell, pitch] : {std::pair{0, 16}, {12, 16}, {16, 16}, {23, 23}}) {
        ReadoutWidths widths = WithMeasure(ShortMeasure);
        widths.LinePitch = cell;
        const auto placed = PlaceReadout(0, g, widths);
        ASSERT_TRUE(placed && placed->TwoLines) << cell;
        EXPECT_EQ(placed->LinePitch, pitch) << cell;
        EXPECT_EQ(placed->Box.Height(), ReadoutBoxHeight + pitch) << cell;
        EXPECT_EQ(placed->Box.Bottom, 495) << cell;
        CheckPlacement(0, g, *placed, ShortMeasure > widths.Full ? ShortMeasure : widths.Full,
                       ReadoutBoxHeight + pitch);
    }
}
