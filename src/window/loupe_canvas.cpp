#include "window/loupe_canvas.h"

#include "base/geometry_types.h"
#include "framework/geometry.h"
#include "framework/wide.h"
#include "loupe/behaviour.h"
#include "pixels/colour_inversion.h"
#include "pixels/pixel_marks.h"

#include <string_view>
#include <utility>

namespace {

const POINT* ToPoints(const HeartOutline& outline) {
    static_assert(sizeof(Point) == sizeof(POINT) && alignof(Point) == alignof(POINT));
    return reinterpret_cast<const POINT*>(outline.data());
}

} // namespace

fw::Region HeartRegion(const HeartOutline& outline) {
    return fw::Region(::CreatePolygonRgn(ToPoints(outline), HeartPointCount, WINDING));
}

void LoupeCanvas::CreatePixelSurfaces() {
    StretchSurface.Create(nullptr);
    SmoothSurface.Create(nullptr);
}

void LoupeCanvas::CreateCaptureSurface(HDC reference) {
    CaptureSurface.Create(reference);
}

ReadoutWidths LoupeCanvas::MeasureReadout() const {
    HDC dc = CaptureSurface.Get();
    const auto width = [dc](const std::u16string& text) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, fw::Wide(text.c_str()), static_cast<int>(text.size()), &size);
        return static_cast<int32_t>(size.cx);
    };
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
    return {width(WidestReadoutText(hex, decimal)), width(WidestHexColourText(hex))};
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

// Two 32-bit top-down buffers of the loupe's size. When they cannot be made (or are not
// worth making) the enlarged view goes without them.
void LoupeCanvas::MakePixelBuffers(const LoupeGeometry& g) {
    DibInfo = fw::TopDownDib(g.LoupeCx, g.LoupeCy, 32);

    auto make = [this, &g](fw::MemorySurface& surface, uint32_t*& bits) {
        void* pixels = nullptr;
        fw::Bitmap dib;
        if (surface.Get() && SurfacesFit(g.LoupeCx, g.LoupeCy)) {
            dib.Reset(
                ::CreateDIBSection(surface.Get(), &DibInfo, DIB_RGB_COLORS, &pixels, nullptr, 0));
        }
        bits = dib ? static_cast<uint32_t*>(pixels) : nullptr;
        surface.Replace(std::move(dib));
    };
    make(StretchSurface, StretchBits);
    make(SmoothSurface, SmoothBits);
    if (!StretchBits || !SmoothBits) {
        StretchBits = SmoothBits = nullptr;
    }
}

void LoupeCanvas::MakeCaptureBitmap(HDC reference, const LoupeGeometry& g) {
    fw::Bitmap bitmap;
    if (SurfacesFit(g.LoupeCx + 1, g.LoupeCy + 1)) {
        bitmap.Reset(::CreateCompatibleBitmap(reference, g.LoupeCx + 1, g.LoupeCy + 1));
    }
    CaptureSurface.Replace(std::move(bitmap));
}

void LoupeCanvas::ReleaseSurfaces() {
    StretchSurface.Destroy();
    SmoothSurface.Destroy();
    StretchBits = SmoothBits = nullptr;
    CaptureSurface.Destroy();
}

// The screen as it is, with a two-pixel black mark around the area that would be enlarged.
void LoupeCanvas::DrawPlainMark(const LoupeGeometry& g, int32_t loupeForm) {
    DrawFrames(loupeForm, g.SourceRect, g.SourceInnerRect, SourceEllipseRgn.Get(),
               SourceInnerEllipseRgn.Get(), PlainInnerBrush.Get(), g.SourceHeartPoints, 2);
}

// Two one-pixel lines, black outside and innerBrush inside, along a rectangle or an ellipse
// by the loupe's shape; the heart gets a single black line of heartWidth pixels.
void LoupeCanvas::DrawFrames(int32_t loupeForm, const Rect& outer, const Rect& inner,
                             HRGN outerEllipse, HRGN innerEllipse, HBRUSH innerBrush,
                             const HeartOutline& heart, int heartWidth) {
    HDC capture = CaptureSurface.Get();
    switch (loupeForm) {
    case 1:
        ::FrameRgn(capture, outerEllipse, EdgeBrush.Get(), 1, 1);
        ::FrameRgn(capture, innerEllipse, innerBrush, 1, 1);
        break;
    case 2: {
        const fw::Region outline = HeartRegion(heart);
        ::FrameRgn(capture, outline.Get(), EdgeBrush.Get(), heartWidth, heartWidth);
        break;
    }
    default: {
        const RECT outerRect = fw::ToRECT(outer);
        const RECT innerRect = fw::ToRECT(inner);
        ::FrameRect(capture, &outerRect, EdgeBrush.Get());
        ::FrameRect(capture, &innerRect, innerBrush);
        break;
    }
    }
}

// The centre stretched over the whole loupe, smoothed, inverted when asked, marked in pixel
// mode, framed, labelled and blended.
void LoupeCanvas::PaintEnlarged(HDC paintDc, const LoupeGeometry& g, int32_t loupeForm,
                                smoothing::SmoothRoutine smooth, bool inverted,
                                const std::u16string& label, const PixelMarks* marks,
                                const BLENDFUNCTION& blend) {
    if (HasPixelBuffers()) {
        StretchSource(g);
        Smooth(g, smooth);
        if (inverted) {
            InvertSmoothed(g);
        }
        if (marks) {
            MarkPixels(g, *marks, inverted);
        }
        CopyBack(g, inverted || marks != nullptr);
    }
    DrawEnlargedFrames(g, loupeForm, label, marks);
    Blend(paintDc, g, blend);
}

void LoupeCanvas::StretchSource(const LoupeGeometry& g) {
    const Point origin = StretchOrigin(g);
    ::StretchBlt(StretchSurface.Get(), 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), origin.X,
                 origin.Y, g.SourceCx, g.SourceCy, SRCCOPY);
    ::GdiFlush(); // the smoothing reads the pixels directly
}

void LoupeCanvas::Smooth(const LoupeGeometry& g, smoothing::SmoothRoutine smooth) {
    smooth(StretchBits, SmoothBits, g.LoupeCx, g.LoupeCy, SmoothScratch);
}

void LoupeCanvas::InvertSmoothed(const LoupeGeometry& g) {
    InvertColours(SmoothBits, StretchBits, g.LoupeCx, g.LoupeCy);
}

void LoupeCanvas::MarkPixels(const LoupeGeometry& g, const PixelMarks& marks, bool inverted) {
    const uint32_t* finished = inverted ? StretchBits : SmoothBits;
    DrawGrid(finished, StretchBits, g.LoupeCx, g.LoupeCy, marks.Grid.Columns, marks.Grid.Rows,
             GridFlips);
    if (marks.CentrePixel) {
        FrameSpan(StretchBits, g.LoupeCx, g.LoupeCy, *marks.CentrePixel);
    }
}

void LoupeCanvas::CopyBack(const LoupeGeometry& g, bool fromStretch) {
    const HDC finished = fromStretch ? StretchSurface.Get() : SmoothSurface.Get();
    ::BitBlt(CaptureSurface.Get(), 0, 0, g.LoupeCx, g.LoupeCy, finished, 0, 0, SRCCOPY);
}

void LoupeCanvas::DrawEnlargedFrames(const LoupeGeometry& g, int32_t loupeForm,
                                     const std::u16string& label, const PixelMarks* marks) {
    DrawFrames(loupeForm, g.OuterRect, g.InnerRect, OuterEllipseRgn.Get(), InnerEllipseRgn.Get(),
               EnlargedInnerBrush.Get(), g.HeartFramePoints, 1);
    if (const auto box = LabelBoxFor(loupeForm, g)) {
        DrawTextBox(box->Box, box->Origin, label);
    }
    if (marks && marks->Readout && !marks->ReadoutText.empty()) {
        DrawTextBox(marks->Readout->Box, marks->Readout->Origin, marks->ReadoutText);
    }
}

// The label and the readout use the memory DC's defaults: black pen, white brush, system font.
void LoupeCanvas::DrawTextBox(const Rect& box, Point origin, const std::u16string& text) {
    HDC capture = CaptureSurface.Get();
    ::RoundRect(capture, box.Left, box.Top, box.Right, box.Bottom, 4, 4);
    ::TextOutW(capture, origin.X, origin.Y, fw::Wide(text.c_str()), static_cast<int>(text.size()));
}

void LoupeCanvas::Blend(HDC paintDc, const LoupeGeometry& g, const BLENDFUNCTION& blend) {
    // At full opacity, with no per-pixel alpha, the blend gives the composed picture exactly:
    // a plain copy does the same many times faster.
    if (blend.SourceConstantAlpha == 255 && blend.AlphaFormat == 0) {
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), 0, 0, SRCCOPY);
        return;
    }
    // gdi32's own export of the blend: msimg32's AlphaBlend only forwards to it, and msimg32 is
    // not a DLL Windows always takes from the system folder, so importing it would let a copy
    // beside the program run instead.
    ::GdiAlphaBlend(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, CaptureSurface.Get(), 0, 0, g.LoupeCx,
                    g.LoupeCy, blend);
}
