// The loupe's off-screen drawing: the capture surface that receives the screen, the two
// 32-bit pixel buffers the enlarged view is composed in, the frame regions and brushes, and
// the steps that compose the two views. The loupe window owns one; the frame benchmark
// builds one with no window at all.
#pragma once

#include "framework/handles.h"
#include "loupe/colour_readout.h"
#include "loupe/geometry.h"
#include "loupe/pixel_grid.h"
#include "pixels/overlay.h"
#include "pixels/pixel_marks.h"
#include "pixels/smoothing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The heart outline as a polygon region (WINDING).
fw::Region HeartRegion(const HeartOutline& outline);

// What pixel mode adds to the enlarged view: the grid (no lines below its zoom), the frame
// around the enlarged pixel under the pointer, and the readout of that pixel's colour, with
// the size measured from the mark below it. The measuring mark's frame shows in the enlarged
// view whether pixel mode is on or not: without it, the marks hold that frame alone.
struct PixelMarks {
    PixelGrid Grid;
    std::optional<Rect> CentrePixel;
    std::optional<Rect> MarkPixel;     // the measuring mark's enlarged pixel, where it shows
    std::optional<ReadoutBox> Readout; // nothing where no row of the shape holds it
    std::u16string ReadoutText;        // all of it, or its hexadecimal part, as Readout says
    std::u16string ReadoutSize;        // the second line, where Readout has two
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
    void MakeCaptureBitmap(const LoupeGeometry& g);
    // Each bitmap goes back out of its context before the context and the bitmap go.
    void ReleaseSurfaces();

    // Receives the screen capture; the plain view is composed here.
    HDC Capture() const { return CaptureSurface.Get(); }

    // The widest the readout's texts can be in the font the capture surface draws text in.
    ReadoutWidths MeasureReadout();
    // The width of a readout line with each of its digits the widest: it changes only when a
    // number gains or loses a digit, so the readout's place does not move with every step.
    int32_t WidthLike(const std::u16string& line) const;

    // Plain view: the two-pixel black mark around the source area.
    void DrawPlainMark(const LoupeGeometry& g, int32_t loupeForm);

    // The enlarged view: every step below in order, on 32-bit pixels, then onto paintDc by one
    // copy, or blended at a partial opacity over the capture copied there first. boxRadius
    // picks the smoothing (smoothing::BoxRadius). Inverted, its colours are inverted after the
    // smoothing, under the frames and the label. With marks (pixel mode), the grid and the
    // centre pixel's frame go on the finished picture, and the readout beside the label.
    void PaintEnlarged(HDC paintDc, const LoupeGeometry& g, int32_t loupeForm, int boxRadius,
                       bool inverted, const std::u16string& label, const PixelMarks* marks,
                       const BLENDFUNCTION& blend);

    // The steps of the enlarged view one by one, for the benchmark; each names the buffer that
    // holds the picture so far. They run only when the pixel buffers exist.
    enum class Picture { Enlarged, Smoothed };
    bool HasPixelBuffers() const { return CaptureBits && EnlargedBits && SmoothBits; }
    // The source area of the capture, each pixel repeated over the columns and rows that show
    // it: into the enlarged buffer without smoothing; for a box, which enlarges as it reads,
    // only the table of the capture's row each line shows.
    Picture Enlarge(const LoupeGeometry& g, int boxRadius);
    // Into the smoothed buffer, with the inversion and pixel mode's grid on each row as it is
    // written, and the border the box cannot fill as black with the same on it: every pixel is
    // written afresh, so nothing a paint draws on it stays for the next. No smoothing leaves
    // the enlarged picture where it is.
    Picture Smooth(const LoupeGeometry& g, int boxRadius, bool inverted, const PixelMarks* marks);
    // Without smoothing: the enlarged picture with inverted colours, and pixel mode's grid on
    // it; each a pass over the picture. On the smoothed picture Smooth has drawn both.
    void Invert(const LoupeGeometry& g, Picture finished);
    void DrawGrid(const LoupeGeometry& g, const PixelMarks& marks, Picture finished);
    // Pixel mode's centre frame and the measuring mark's frame on the finished picture; the
    // mark's over the centre's, so Ctrl + M on the centre pixel shows at once.
    void FramePixels(const LoupeGeometry& g, const PixelMarks& marks, Picture finished);
    // The frames and the label, drawn once for this geometry, shape and label, onto the
    // picture.
    void DrawEnlargedFrames(const LoupeGeometry& g, int32_t loupeForm, const std::u16string& label,
                            Picture finished);
    // Pixel mode's readout, whose text follows the centre's colour: drawn again only when its
    // text or its place changed since the last paint.
    void DrawReadout(const LoupeGeometry& g, const PixelMarks& marks, Picture finished);
    // The finished picture onto paintDc, which holds the capture when the blend is partial.
    void Show(HDC paintDc, const LoupeGeometry& g, const BLENDFUNCTION& blend, Picture finished);

private:
    void DrawFrames(HDC target, int32_t loupeForm, const Rect& outer, const Rect& inner,
                    HRGN outerEllipse, HRGN innerEllipse, HBRUSH innerBrush,
                    const HeartOutline& heart, int heartWidth);
    void DrawEnlargedFrames(HDC target, const LoupeGeometry& g, int32_t loupeForm,
                            const std::u16string& label, const PixelMarks* marks);
    // secondLine, where not empty, pitch pixels below the first line.
    void DrawTextBox(HDC target, const Rect& box, Point origin, const std::u16string& text,
                     const std::u16string& secondLine = {}, int32_t pitch = 0);
    // The frames and the label as an overlay, drawn afresh only when what they depend on
    // changed since the last paint.
    const Overlay& FramesFor(const LoupeGeometry& g, int32_t loupeForm,
                             const std::u16string& label);
    // Each row's flips for the smoothing, or null where no row flips.
    const uint32_t* const* FlipsFor(const LoupeGeometry& g, bool inverted, const PixelMarks* marks);
    uint32_t* Bits(Picture p) const { return p == Picture::Enlarged ? EnlargedBits : SmoothBits; }
    HDC Surface(Picture p) const {
        return p == Picture::Enlarged ? EnlargedSurface.Get() : SmoothSurface.Get();
    }

    fw::Region OuterEllipseRgn;
    fw::Region InnerEllipseRgn;
    fw::Region SourceEllipseRgn;
    fw::Region SourceInnerEllipseRgn;

    char16_t WidestDecimalDigit = u'0'; // in the readout's font, once measured

    fw::Brush EdgeBrush;
    fw::Brush PlainInnerBrush;
    fw::Brush EnlargedInnerBrush;

    // Receives the capture: a 32-bit top-down DIB a column and a row larger than the loupe.
    fw::MemorySurface CaptureSurface;
    uint32_t* CaptureBits = nullptr;
    size_t CaptureStride = 0; // pixels

    fw::MemorySurface EnlargedSurface; // the enlarged picture, or its rows for the smoothing
    fw::MemorySurface SmoothSurface;   // the smoothed picture
    uint32_t* EnlargedBits = nullptr;
    uint32_t* SmoothBits = nullptr;
    smoothing::Scratch SmoothScratch;
    GridScratch GridFlips;
    std::vector<const uint32_t*> SourceRows; // the box's row table, of the capture's rows
    int32_t AreaCx = 0; // what a row of the capture may be read for from the source area
    // What the smoothed rows are XORed with: a row for the grid's line rows, one for the others,
    // and each row's choice of them (none where nothing flips).
    std::vector<uint32_t> FlipsAcross, FlipsAlong;
    std::vector<const uint32_t*> RowFlips;

    // The enlargement's columns and rows, for the extents they were worked out for.
    struct Mapping {
        int32_t Extent = 0, SourceExtent = 0;
        std::vector<int32_t> From;
    };
    static const std::vector<int32_t>& MappingFor(Mapping& m, int32_t extent, int32_t sourceExtent);
    Mapping Columns, Rows;

    // The frames and the label as last drawn, and what they were drawn for.
    struct FramesKey {
        int32_t LoupeCx = 0, LoupeCy = 0, SourceCx = 0, SourceCy = 0, Form = -1;
        std::u16string Label;
        bool operator==(const FramesKey& other) const {
            return LoupeCx == other.LoupeCx && LoupeCy == other.LoupeCy &&
                   SourceCx == other.SourceCx && SourceCy == other.SourceCy && Form == other.Form &&
                   Label == other.Label;
        }
    };
    FramesKey FramesMadeFor;
    bool FramesMade = false;
    Overlay Frames;

    // The readout as last drawn, and the text and the place it was drawn for.
    struct ReadoutKey {
        Rect Box;
        Point Origin;
        std::u16string Text, SecondLine;
        int32_t LoupeCx = 0, LoupeCy = 0;
    };
    std::optional<ReadoutKey> ReadoutMadeFor;
    Overlay ReadoutLayer;
};
