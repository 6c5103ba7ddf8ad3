#include "window/loupe_canvas.h"

#include "base/geometry_types.h"
#include "framework/geometry.h"
#include "framework/wide.h"
#include "loupe/behaviour.h"
#include "loupe/measure.h"
#include "pixels/colour_inversion.h"
#include "pixels/enlarge.h"
#include "pixels/pixel_marks.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The readout's second line, where its box has room for one.
const std::u16string& SecondLineOf(const PixelMarks& marks) {
    static const std::u16string none;
    return marks.Readout && marks.Readout->TwoLines ? marks.ReadoutSize : none;
}

const POINT* ToPoints(const HeartOutline& outline) {
    static_assert(sizeof(Point) == sizeof(POINT) && alignof(Point) == alignof(POINT));
    return reinterpret_cast<const POINT*>(outline.data());
}

} // namespace

fw::Region HeartRegion(const HeartOutline& outline) {
    return fw::Region(::CreatePolygonRgn(ToPoints(outline), HeartPointCount, WINDING));
}

void LoupeCanvas::CreatePixelSurfaces() {
    EnlargedSurface.Create(nullptr);
    SmoothSurface.Create(nullptr);
}

void LoupeCanvas::CreateCaptureSurface(HDC reference) {
    CaptureSurface.Create(reference);
}

namespace {

// The cell a line of text takes in dc's font.
SIZE TextCell(HDC dc, const std::u16string& text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, fw::Wide(text.c_str()), static_cast<int>(text.size()), &size);
    return size;
}

int32_t TextWidth(HDC dc, const std::u16string& text) {
    return static_cast<int32_t>(TextCell(dc, text).cx);
}

} // namespace

int32_t LoupeCanvas::WidthLike(const std::u16string& line) const {
    return TextWidth(CaptureSurface.Get(), WidestDigitsLike(line, WidestDecimalDigit));
}

ReadoutWidths LoupeCanvas::MeasureReadout() {
    HDC dc = CaptureSurface.Get();
    const auto width = [dc](const std::u16string& text) { return TextWidth(dc, text); };
    // The widest digit of each kind; of equally wide ones the first.
    const auto widest = [&width](std::u16string_view digits) {
        char16_t best = digits.front();
        for (const char16_t d : digits) {
            if (width(std::u16string(1, d)) > width(std::u16string(1, best))) {
                best = d;
            }
        }
        return best;
    };
    const char16_t hex = widest(u"0123456789ABCDEF");
    const char16_t decimal = widest(u"0123456789");
    WidestDecimalDigit = decimal;
    const SIZE cell = TextCell(dc, WidestReadoutText(hex, decimal));
    return {static_cast<int32_t>(cell.cx), width(WidestHexColourText(hex)), 0,
            static_cast<int32_t>(cell.cy)};
}

void LoupeCanvas::CreateBrushes() {
    EdgeBrush.Reset(::CreateSolidBrush(RGB(0, 0, 0)));
    PlainInnerBrush.Reset(::CreateSolidBrush(RGB(0, 0, 0)));
    EnlargedInnerBrush.Reset(::CreateSolidBrush(RGB(255, 255, 255)));
}

void LoupeCanvas::MakeFrameRegions(const LoupeGeometry& g) {
    auto ellipse = [](const Rect& r) {
        return fw::Region(::CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom));
    };
    OuterEllipseRgn = ellipse(g.OuterRect);
    InnerEllipseRgn = ellipse(g.InnerRect);
    SourceEllipseRgn = ellipse(g.SourceRect);
    SourceInnerEllipseRgn = ellipse(g.SourceInnerRect);
}

namespace {

// A 32-bit top-down DIB section selected into surface; its pixels, or null when it cannot be
// made (or is not worth making).
uint32_t* MakeDib(fw::MemorySurface& surface, int32_t cx, int32_t cy) {
    const BITMAPINFO info = fw::TopDownDib(cx, cy, 32);
    void* pixels = nullptr;
    fw::Bitmap dib;
    if (surface.Get() && SurfacesFit(cx, cy)) {
        dib.Reset(::CreateDIBSection(surface.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    }
    uint32_t* const bits = dib ? static_cast<uint32_t*>(pixels) : nullptr;
    surface.Replace(std::move(dib));
    return bits;
}

} // namespace

// Two buffers of the loupe's size, made afresh at each show. When they cannot be made the
// enlarged view goes without them.
void LoupeCanvas::MakePixelBuffers(const LoupeGeometry& g) {
    EnlargedBits = MakeDib(EnlargedSurface, g.LoupeCx, g.LoupeCy);
    SmoothBits = MakeDib(SmoothSurface, g.LoupeCx, g.LoupeCy);
    if (!EnlargedBits || !SmoothBits) {
        EnlargedBits = SmoothBits = nullptr;
    }
    FramesMade = false;
}

void LoupeCanvas::MakeCaptureBitmap(const LoupeGeometry& g) {
    CaptureBits = MakeDib(CaptureSurface, g.LoupeCx + 1, g.LoupeCy + 1);
    CaptureStride = CaptureBits ? static_cast<size_t>(g.LoupeCx) + 1 : 0;
}

void LoupeCanvas::ReleaseSurfaces() {
    EnlargedSurface.Destroy();
    SmoothSurface.Destroy();
    EnlargedBits = SmoothBits = nullptr;
    CaptureSurface.Destroy();
    CaptureBits = nullptr;
    FramesMade = false;
}

// The screen as it is, with a two-pixel black mark around the area that would be enlarged.
void LoupeCanvas::DrawPlainMark(const LoupeGeometry& g, int32_t loupeForm) {
    DrawFrames(CaptureSurface.Get(), loupeForm, g.SourceRect, g.SourceInnerRect,
               SourceEllipseRgn.Get(), SourceInnerEllipseRgn.Get(), PlainInnerBrush.Get(),
               g.SourceHeartPoints, 2);
}

// Two one-pixel lines, black outside and innerBrush inside, along a rectangle or an ellipse
// by the loupe's shape; the heart gets a single black line of heartWidth pixels.
void LoupeCanvas::DrawFrames(HDC target, int32_t loupeForm, const Rect& outer, const Rect& inner,
                             HRGN outerEllipse, HRGN innerEllipse, HBRUSH innerBrush,
                             const HeartOutline& heart, int heartWidth) {
    switch (loupeForm) {
    case 1:
        ::FrameRgn(target, outerEllipse, EdgeBrush.Get(), 1, 1);
        ::FrameRgn(target, innerEllipse, innerBrush, 1, 1);
        break;
    case 2: {
        const fw::Region outline = HeartRegion(heart);
        ::FrameRgn(target, outline.Get(), EdgeBrush.Get(), heartWidth, heartWidth);
        break;
    }
    default: {
        const RECT outerRect = fw::ToRECT(outer);
        const RECT innerRect = fw::ToRECT(inner);
        ::FrameRect(target, &outerRect, EdgeBrush.Get());
        ::FrameRect(target, &innerRect, innerBrush);
        break;
    }
    }
}

// The centre enlarged over the whole loupe, smoothed, inverted when asked, marked in pixel
// mode, framed, labelled and shown.
void LoupeCanvas::PaintEnlarged(HDC paintDc, const LoupeGeometry& g, int32_t loupeForm,
                                int boxRadius, bool inverted, const std::u16string& label,
                                const PixelMarks* marks, const BLENDFUNCTION& blend) {
    const bool opaque = blend.SourceConstantAlpha == 255 && blend.AlphaFormat == 0;
    if (!opaque) {
        // The blend mixes the enlarged picture with what the window holds: the screen
        // beneath, so a partial opacity lets the screen show through. Fully opaque, the
        // picture covers all of it.
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), 0, 0, SRCCOPY);
    }
    if (!HasPixelBuffers()) {
        // Too large for the buffers: the capture itself, framed and labelled.
        DrawEnlargedFrames(CaptureSurface.Get(), g, loupeForm, label, marks);
        if (opaque) {
            ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), 0, 0, SRCCOPY);
        } else {
            ::GdiAlphaBlend(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), 0, 0,
                            g.LoupeCx, g.LoupeCy, blend);
        }
        return;
    }
    Enlarge(g, boxRadius);
    const Picture finished = Smooth(g, boxRadius, inverted, marks);
    if (inverted) {
        Invert(g, finished);
    }
    if (marks) {
        DrawGrid(g, *marks, finished);
        FramePixels(g, *marks, finished);
    }
    DrawEnlargedFrames(g, loupeForm, label, finished);
    if (marks) {
        DrawReadout(g, *marks, finished);
    }
    Show(paintDc, g, blend, finished);
}

const std::vector<int32_t>& LoupeCanvas::MappingFor(Mapping& m, int32_t extent,
                                                    int32_t sourceExtent) {
    if (m.Extent != extent || m.SourceExtent != sourceExtent) {
        m.From = StretchedIndices(extent, sourceExtent);
        m.Extent = extent;
        m.SourceExtent = sourceExtent;
    }
    return m.From;
}

LoupeCanvas::Picture LoupeCanvas::Enlarge(const LoupeGeometry& g, int boxRadius) {
    ::GdiFlush(); // the capture's copy is done before its pixels are read
    const Point origin = StretchOrigin(g);
    const uint32_t* area =
        CaptureBits + static_cast<size_t>(origin.Y) * CaptureStride + static_cast<size_t>(origin.X);
    AreaCx = static_cast<int32_t>(CaptureStride) - origin.X;
    const std::vector<int32_t>& columns = MappingFor(Columns, g.LoupeCx, g.SourceCx);
    const std::vector<int32_t>& rows = MappingFor(Rows, g.LoupeCy, g.SourceCy);
    if (boxRadius > 0) {
        // The box enlarges each source row as it reads it: only the table of which row each
        // line shows.
        SourceRows.resize(rows.size());
        for (size_t y = 0; y < rows.size(); ++y) {
            SourceRows[y] = area + static_cast<size_t>(rows[y]) * CaptureStride;
        }
    } else {
        ::Enlarge(area, CaptureStride, AreaCx, EnlargedBits, g.LoupeCx, g.LoupeCy, columns, rows);
    }
    return Picture::Enlarged;
}

const uint32_t* const* LoupeCanvas::FlipsFor(const LoupeGeometry& g, bool inverted,
                                             const PixelMarks* marks) {
    const uint32_t colours = inverted ? 0x00FFFFFFu : 0;
    const size_t width = smoothing::FlipRowPixels(g.LoupeCx);
    FlipsAcross.assign(width, colours ^ GridFlipPixel);
    FlipsAlong.assign(width, colours);
    bool along = inverted;
    if (marks) {
        for (const int32_t x : marks->Grid.Columns) {
            if (x >= 0 && x < g.LoupeCx) {
                FlipsAlong[static_cast<size_t>(x)] = colours ^ GridFlipPixel;
                along = true;
            }
        }
    }
    RowFlips.assign(static_cast<size_t>(g.LoupeCy), along ? FlipsAlong.data() : nullptr);
    bool any = along;
    if (marks) {
        for (const int32_t y : marks->Grid.Rows) {
            if (y >= 0 && y < g.LoupeCy) {
                RowFlips[static_cast<size_t>(y)] = FlipsAcross.data();
                any = true;
            }
        }
    }
    return any ? RowFlips.data() : nullptr;
}

LoupeCanvas::Picture LoupeCanvas::Smooth(const LoupeGeometry& g, int boxRadius, bool inverted,
                                         const PixelMarks* marks) {
    const smoothing::RowsRoutine box = smoothing::BoxRowsFor(boxRadius);
    if (!box) {
        return Picture::Enlarged;
    }
    const uint32_t* const* flips = FlipsFor(g, inverted, marks);
    box({SourceRows.data(), nullptr, flips, MappingFor(Columns, g.LoupeCx, g.SourceCx).data(),
         AreaCx},
        SmoothBits, g.LoupeCx, g.LoupeCy, SmoothScratch);
    smoothing::FillBorder(SmoothBits, g.LoupeCx, g.LoupeCy, boxRadius, flips);
    return Picture::Smoothed;
}

void LoupeCanvas::Invert(const LoupeGeometry& g, Picture finished) {
    if (finished == Picture::Enlarged) {
        InvertColours(EnlargedBits, EnlargedBits, g.LoupeCx, g.LoupeCy);
    }
}

void LoupeCanvas::DrawGrid(const LoupeGeometry& g, const PixelMarks& marks, Picture finished) {
    if (finished == Picture::Enlarged) {
        ::DrawGrid(EnlargedBits, EnlargedBits, g.LoupeCx, g.LoupeCy, marks.Grid.Columns,
                   marks.Grid.Rows, GridFlips);
    }
}

void LoupeCanvas::FramePixels(const LoupeGeometry& g, const PixelMarks& marks, Picture finished) {
    if (marks.CentrePixel) {
        FrameSpan(Bits(finished), g.LoupeCx, g.LoupeCy, *marks.CentrePixel);
    }
    if (marks.MarkPixel) {
        FrameSpan(Bits(finished), g.LoupeCx, g.LoupeCy, *marks.MarkPixel, FrameWhite, FrameBlack);
    }
}

const Overlay& LoupeCanvas::FramesFor(const LoupeGeometry& g, int32_t loupeForm,
                                      const std::u16string& label) {
    const FramesKey key{g.LoupeCx, g.LoupeCy, g.SourceCx, g.SourceCy, loupeForm, label};
    if (FramesMade && FramesMadeFor == key) {
        return Frames;
    }
    // Drawn by the system as before, in the capture surface's font, once over black and once
    // over white: what the drawing painted is what both show alike.
    Frames = Overlay();
    fw::MemorySurface black(CaptureSurface.Get()), white(CaptureSurface.Get());
    uint32_t* const overBlack = MakeDib(black, g.LoupeCx, g.LoupeCy);
    uint32_t* const overWhite = MakeDib(white, g.LoupeCx, g.LoupeCy);
    if (overBlack && overWhite) {
        const size_t count = static_cast<size_t>(g.LoupeCx) * static_cast<size_t>(g.LoupeCy);
        std::fill(overWhite, overWhite + count, 0x00FFFFFFu);
        for (HDC dc : {black.Get(), white.Get()}) {
            DrawEnlargedFrames(dc, g, loupeForm, label, nullptr);
        }
        ::GdiFlush();
        Frames = Overlay::FromDrawings(overBlack, overWhite, count);
    }
    FramesMadeFor = key;
    FramesMade = true;
    return Frames;
}

void LoupeCanvas::DrawEnlargedFrames(const LoupeGeometry& g, int32_t loupeForm,
                                     const std::u16string& label, Picture finished) {
    FramesFor(g, loupeForm, label).Apply(Bits(finished));
}

void LoupeCanvas::DrawEnlargedFrames(HDC target, const LoupeGeometry& g, int32_t loupeForm,
                                     const std::u16string& label, const PixelMarks* marks) {
    DrawFrames(target, loupeForm, g.OuterRect, g.InnerRect, OuterEllipseRgn.Get(),
               InnerEllipseRgn.Get(), EnlargedInnerBrush.Get(), g.HeartFramePoints, 1);
    if (const auto box = LabelBoxFor(loupeForm, g)) {
        DrawTextBox(target, box->Box, box->Origin, label);
    }
    if (marks && marks->Readout && !marks->ReadoutText.empty()) {
        DrawTextBox(target, marks->Readout->Box, marks->Readout->Origin, marks->ReadoutText,
                    SecondLineOf(*marks), marks->Readout->LinePitch);
    }
}

void LoupeCanvas::DrawReadout(const LoupeGeometry& g, const PixelMarks& marks, Picture finished) {
    if (!marks.Readout || marks.ReadoutText.empty()) {
        return;
    }
    const Rect& box = marks.Readout->Box;
    const std::u16string& second = SecondLineOf(marks);
    const bool same = ReadoutMadeFor && ReadoutMadeFor->Box == box &&
                      ReadoutMadeFor->Origin == marks.Readout->Origin &&
                      ReadoutMadeFor->Text == marks.ReadoutText &&
                      ReadoutMadeFor->SecondLine == second &&
                      ReadoutMadeFor->LoupeCx == g.LoupeCx && ReadoutMadeFor->LoupeCy == g.LoupeCy;
    if (!same) {
        ReadoutKey key{box, marks.Readout->Origin, marks.ReadoutText, second, g.LoupeCx, g.LoupeCy};
        // Drawn as the label is, over black and over white, in a surface that holds the box
        // and the text's cells, which reach beyond the box, with a margin.
        ReadoutLayer = Overlay();
        fw::MemorySurface black(CaptureSurface.Get()), white(CaptureSurface.Get());
        const SIZE first = TextCell(CaptureSurface.Get(), key.Text);
        const SIZE next = TextCell(CaptureSurface.Get(), key.SecondLine);
        const int32_t cellsRight = key.Origin.X + static_cast<int32_t>(std::max(first.cx, next.cx));
        const int32_t cellsBottom =
            key.SecondLine.empty()
                ? key.Origin.Y + static_cast<int32_t>(first.cy)
                : key.Origin.Y + marks.Readout->LinePitch + static_cast<int32_t>(next.cy);
        constexpr int32_t Margin = 2;
        const Rect area{
            std::min(box.Left, key.Origin.X) - Margin, std::min(box.Top, key.Origin.Y) - Margin,
            std::max(box.Right, cellsRight) + Margin, std::max(box.Bottom, cellsBottom) + Margin};
        uint32_t* const overBlack = MakeDib(black, area.Width(), area.Height());
        uint32_t* const overWhite = MakeDib(white, area.Width(), area.Height());
        if (overBlack && overWhite) {
            const size_t count =
                static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height());
            std::fill(overWhite, overWhite + count, 0x00FFFFFFu);
            const Rect at{box.Left - area.Left, box.Top - area.Top, box.Right - area.Left,
                          box.Bottom - area.Top};
            const Point origin{key.Origin.X - area.Left, key.Origin.Y - area.Top};
            for (HDC dc : {black.Get(), white.Get()}) {
                DrawTextBox(dc, at, origin, key.Text, key.SecondLine, marks.Readout->LinePitch);
            }
            ::GdiFlush();
            ReadoutLayer = Overlay::FromDrawings(overBlack, overWhite, area.Width(), area.Height(),
                                                 area.Left, area.Top, g.LoupeCx, g.LoupeCy);
        }
        ReadoutMadeFor = std::move(key);
    }
    ReadoutLayer.Apply(Bits(finished));
}

// The label and the readout use the memory DC's defaults: black pen, white brush, system font.
void LoupeCanvas::DrawTextBox(HDC target, const Rect& box, Point origin, const std::u16string& text,
                              const std::u16string& secondLine, int32_t pitch) {
    ::RoundRect(target, box.Left, box.Top, box.Right, box.Bottom, 4, 4);
    ::TextOutW(target, origin.X, origin.Y, fw::Wide(text.c_str()), static_cast<int>(text.size()));
    if (!secondLine.empty()) {
        ::TextOutW(target, origin.X, origin.Y + pitch, fw::Wide(secondLine.c_str()),
                   static_cast<int>(secondLine.size()));
    }
}

void LoupeCanvas::Show(HDC paintDc, const LoupeGeometry& g, const BLENDFUNCTION& blend,
                       Picture finished) {
    HDC picture = Surface(finished);
    // At full opacity, with no per-pixel alpha, the blend gives the picture exactly: a plain
    // copy does the same many times faster.
    if (blend.SourceConstantAlpha == 255 && blend.AlphaFormat == 0) {
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, picture, 0, 0, SRCCOPY);
    } else {
        // gdi32's own export of the blend: msimg32's AlphaBlend only forwards to it, and
        // msimg32 is not a DLL Windows always takes from the system folder, so importing it
        // would let a copy beside the program run instead.
        ::GdiAlphaBlend(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, picture, 0, 0, g.LoupeCx, g.LoupeCy,
                        blend);
    }
}
