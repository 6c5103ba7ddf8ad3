// The loupe's off-screen drawing: the capture surface that receives the screen and the
// whole composition, the two pixel buffers of the smoothing, the frame regions and brushes,
// and the steps that compose the two views. The loupe window owns one; the frame benchmark
// builds one with no window at all.
#pragma once

#include "framework/handles.h"
#include "loupe/geometry.h"
#include "pixels/smoothing.h"

#include <cstdint>
#include <string>

// The heart outline as a polygon region (WINDING).
fw::Region HeartRegion(const HeartOutline& outline);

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

    // Plain view: the two-pixel black mark around the source area.
    void DrawPlainMark(const LoupeGeometry& g, int32_t loupeForm);

    // The enlarged view: every step below in order, into the capture surface, then blended
    // onto paintDc. Inverted, its colours are inverted after the smoothing, under the frames
    // and the label.
    void PaintEnlarged(HDC paintDc, const LoupeGeometry& g, int32_t loupeForm,
                       smoothing::SmoothRoutine smooth, bool inverted, const std::u16string& label,
                       const BLENDFUNCTION& blend);

    // The steps of the enlarged view one by one, for the benchmark. The first four run only
    // when the pixel buffers exist.
    bool HasPixelBuffers() const { return StretchBits && SmoothBits; }
    void StretchSource(const LoupeGeometry& g);
    void Smooth(const LoupeGeometry& g, smoothing::SmoothRoutine smooth);
    // The smoothed picture with inverted colours, into the stretch buffer, which the
    // smoothing has done with. Not in place: the smoothed buffer keeps the border the box
    // filters never write, which would flip from paint to paint.
    void InvertSmoothed(const LoupeGeometry& g);
    // The finished picture into the capture surface: the smoothed one, or its inversion.
    void CopyBack(const LoupeGeometry& g, bool inverted);
    void DrawEnlargedFrames(const LoupeGeometry& g, int32_t loupeForm, const std::u16string& label);
    void Blend(HDC paintDc, const LoupeGeometry& g, const BLENDFUNCTION& blend);

private:
    void DrawFrames(int32_t loupeForm, const Rect& outer, const Rect& inner, HRGN outerEllipse,
                    HRGN innerEllipse, HBRUSH innerBrush, const HeartOutline& heart,
                    int heartWidth);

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
    uint8_t* StretchBits = nullptr;
    uint8_t* SmoothBits = nullptr;
    smoothing::Scratch SmoothScratch;
};
