// The loupe's off-screen drawing: the capture surface that receives the screen and the
// whole composition, the two pixel buffers of the smoothing, the frame regions and brushes,
// and the steps that compose the two views. The loupe window owns one; the frame benchmark
// builds one with no window at all.
#pragma once

#include "framework/handles.h"
#include "loupe/colour_readout.h"
#include "loupe/geometry.h"
#include "loupe/pixel_grid.h"
#include "pixels/pixel_marks.h"
#include "pixels/smoothing.h"

#include <cstdint>
#include <optional>
#include <string>

// The heart outline as a polygon region (WINDING).
fw::Region HeartRegion(const HeartOutline& outline);

// What pixel mode adds to the enlarged view: the grid (no lines below its zoom), the frame
// around the enlarged pixel under the pointer, and the readout of that pixel's colour.
struct PixelMarks {
    PixelGrid Grid;
    std::optional<Rect> CentrePixel;
    std::optional<ReadoutBox> Readout; // nothing where no row of the shape holds it
    std::u16string ReadoutText;        // all of it, or its hexadecimal part, as Readout says
};

class LoupeCanvas {
public:
    LoupeCanvas() = default;
    ~LoupeCanvas() { ReleaseSurfaces(); }
    LoupeCanvas(const LoupeCanvas&) = delete;
    LoupeCanvas& operator=(const LoupeCanvas&) = delete;

    // Made once, when the loupe window initialises.
    void CreatePixelSurfaces();
    void CreateCaptureSurface(HDC reference);
    void CreateBrushes();
    // Replaced at each show, for the geometry of that show.
    void MakeFrameRegions(const LoupeGeometry& g);
    void MakePixelBuffers(const LoupeGeometry& g);
    void MakeCaptureBitmap(HDC reference, const LoupeGeometry& g);
    // Each bitmap goes back out of its context before the context and the bitmap go.
    void ReleaseSurfaces();

    // Receives the screen capture; every view is composed here.
    HDC Capture() const { return CaptureSurface.Get(); }

    // The widest the readout's texts can be in the font the capture surface draws text in.
    ReadoutWidths MeasureReadout() const;

    // Plain view: the two-pixel black mark around the source area.
    void DrawPlainMark(const LoupeGeometry& g, int32_t loupeForm);

    // The enlarged view: every step below in order, into the capture surface, then blended
    // onto paintDc. Inverted, its colours are inverted after the smoothing, under the frames
    // and the label. With marks (pixel mode), the grid and the centre pixel's frame go on the
    // finished picture, and the readout beside the label.
    void PaintEnlarged(HDC paintDc, const LoupeGeometry& g, int32_t loupeForm,
                       smoothing::SmoothRoutine smooth, bool inverted, const std::u16string& label,
                       const PixelMarks* marks, const BLENDFUNCTION& blend);

    // The steps of the enlarged view one by one, for the benchmark. The first five run only
    // when the pixel buffers exist.
    bool HasPixelBuffers() const { return StretchBits && SmoothBits; }
    void StretchSource(const LoupeGeometry& g);
    void Smooth(const LoupeGeometry& g, smoothing::SmoothRoutine smooth);
    // The smoothed picture with inverted colours, into the stretch buffer, which the
    // smoothing has done with. Not in place: the smoothed buffer keeps the border the box
    // filters never write, which would flip from paint to paint.
    void InvertSmoothed(const LoupeGeometry& g);
    // Pixel mode's grid and centre frame on the finished picture (the smoothed one, or its
    // inversion), into the stretch buffer. Not on the smoothed buffer itself, for the same
    // reason as the inversion: its border would flip from paint to paint.
    void MarkPixels(const LoupeGeometry& g, const PixelMarks& marks, bool inverted);
    // The finished picture into the capture surface: the smoothed one, or what the inversion
    // or the marks made of it in the stretch buffer (fromStretch).
    void CopyBack(const LoupeGeometry& g, bool fromStretch);
    void DrawEnlargedFrames(const LoupeGeometry& g, int32_t loupeForm, const std::u16string& label,
                            const PixelMarks* marks = nullptr);
    void Blend(HDC paintDc, const LoupeGeometry& g, const BLENDFUNCTION& blend);

private:
    void DrawFrames(int32_t loupeForm, const Rect& outer, const Rect& inner, HRGN outerEllipse,
                    HRGN innerEllipse, HBRUSH innerBrush, const HeartOutline& heart,
                    int heartWidth);
    void DrawTextBox(const Rect& box, Point origin, const std::u16string& text);

    fw::Region OuterEllipseRgn;
    fw::Region InnerEllipseRgn;
    fw::Region SourceEllipseRgn;
    fw::Region SourceInnerEllipseRgn;

    fw::Brush EdgeBrush;
    fw::Brush PlainInnerBrush;
    fw::Brush EnlargedInnerBrush;

    fw::MemorySurface CaptureSurface; // receives the capture and the whole composition

    BITMAPINFO DibInfo{};
    fw::MemorySurface StretchSurface; // the stretched picture, input of the smoothing
    fw::MemorySurface SmoothSurface;  // the smoothed picture
    uint32_t* StretchBits = nullptr;
    uint32_t* SmoothBits = nullptr;
    smoothing::Scratch SmoothScratch;
    GridScratch GridFlips;
};
