// Times the paint of the enlarged view, stage by stage and whole, with the loupe's own drawing
// code on off-screen surfaces, beside a plain 1:1 BitBlt of the same size; and the plain
// view's paint. Windows program; run under Wine by scripts/bench.sh.
#include "bench_support.h"

#include "loupe/behaviour.h"
#include "loupe/pixel_grid.h"
#include "settings/settings.h"
#include "window/loupe_canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
    int Side;
    float Zoom;
    int AntiAlias;
};

// The whole paint's variants: inverted colours and pixel mode, off and on.
constexpr int Variants = 4;
const char* const VariantNames[Variants] = {"plain", "inverted", "pixel mode",
                                            "inverted, pixel mode"};

struct Row {
    Case With;
    // Medians in microseconds.
    double Unit, Enlarge, Smooth, Invert, Marks, Frames, Readout, Show, Show254;
    double Total[Variants];    // at Opacity 255
    double Total254[Variants]; // at 254, what the options dialog stores for 100 percent
    double FramesMade;         // drawing the frames and the label once, for a new geometry or zoom
    double ReadoutMade;        // drawing the readout for a new colour
    double PlainPaint;         // the plain view: its mark and the copy onto the window
};

Row Measure(const Case& c, HDC screen, double minSeconds) {
    const LoupeGeometry g = ComputeGeometry({c.Side, c.Side}, c.Side, c.Side, c.Zoom);
    LoupeCanvas canvas;
    canvas.CreatePixelSurfaces();
    canvas.CreateCaptureSurface(screen);
    canvas.CreateBrushes();
    canvas.MakeFrameRegions(g);
    canvas.MakePixelBuffers(g);
    canvas.MakeCaptureBitmap(g);

    // Stands in for the screen beneath the loupe and for the window's paint DC.
    fw::MemorySurface picture(screen), window(screen);
    picture.Replace(fw::Bitmap(::CreateCompatibleBitmap(screen, c.Side, c.Side)));
    window.Replace(fw::Bitmap(::CreateCompatibleBitmap(screen, c.Side, c.Side)));
    DrawPicture(picture.Get(), c.Side);

    const int smooth = smoothing::BoxRadius(c.AntiAlias);
    const std::u16string label = ZoomLabel(c.Zoom);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(SettingsRecord{}.Opacity), 0};
    const BLENDFUNCTION blend254{AC_SRC_OVER, 0, 254, 0};
    // Pixel mode's marks with the readout, whose text changes with the centre's colour.
    PixelMarks marks;
    marks.Grid = GridFor(g, c.Zoom);
    marks.CentrePixel = CentrePixelSpan(g);
    const ReadoutWidths widths = canvas.MeasureReadout();
    ReadoutPlacer placer;
    marks.Readout = placer.For(0, g, widths);
    marks.ReadoutText = marks.Readout ? ReadoutText({0x1A, 0x2B, 0x3C}) : u"";
    PixelMarks otherColour = marks;
    otherColour.ReadoutText = marks.Readout ? ReadoutText({0x3C, 0x2B, 0x1A}) : u"";
    HDC capture = canvas.Capture();
    const int side = c.Side;
    using Picture = LoupeCanvas::Picture;

    Samples unit, enlarge, smoothed, inverted, marked, frames, readout, show, show254, plainPaint;
    Samples framesMade, readoutMade;
    Samples total[Variants], total254[Variants];
    auto capturePicture = [&] {
        ::BitBlt(capture, 0, 0, side, side, picture.Get(), 0, 0, SRCCOPY);
    };
    auto paint = [&](int variant, const BLENDFUNCTION& b) {
        canvas.PaintEnlarged(window.Get(), g, 0, smooth, variant == 1 || variant == 3, label,
                             variant >= 2 ? &marks : nullptr, b);
    };
    const double start = Seconds();
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame >= 30 && Seconds() - start > minSeconds) {
            break;
        }
        unit.Time(capturePicture); // the unit: the loupe's own capture copy, 1:1
        // The stages with inverted colours and pixel mode on: with smoothing, the inversion
        // and the grid are drawn by the smoothing's pass, which is timed with them.
        Picture finished = Picture::Enlarged;
        enlarge.Time([&] { canvas.Enlarge(g, smooth); });
        smoothed.Time([&] { finished = canvas.Smooth(g, smooth, true, &marks); });
        inverted.Time([&] { canvas.Invert(g, finished); });
        marked.Time([&] {
            canvas.DrawGrid(g, marks, finished);
            canvas.FramePixels(g, marks, finished);
        });
        frames.Time([&] { canvas.DrawEnlargedFrames(g, 0, label, finished); });
        readout.Time([&] { canvas.DrawReadout(g, marks, finished); });
        show.Time([&] { canvas.Show(window.Get(), g, blend, finished); });
        show254.Time([&] {
            ::BitBlt(window.Get(), 0, 0, side, side, capture, 0, 0, SRCCOPY);
            canvas.Show(window.Get(), g, blend254, finished);
        });
        for (int variant = 0; variant < Variants; ++variant) {
            capturePicture();
            ::GdiFlush();
            total[variant].Time([&] { paint(variant, blend); });
            capturePicture();
            ::GdiFlush();
            total254[variant].Time([&] { paint(variant, blend254); });
        }
        capturePicture();
        ::GdiFlush();
        plainPaint.Time([&] {
            canvas.DrawPlainMark(g, 0);
            ::BitBlt(window.Get(), 0, 0, side, side, capture, 0, 0, SRCCOPY);
        });
    }
    // Apart, as they come seldom and pass megabytes of fresh surfaces through the caches,
    // which would slow the stages after them: the frames and the label drawn afresh (a new
    // label, then the one shown), and the readout of a colour other than the last paint's.
    const double again = Seconds();
    for (int frame = 0; frame < 200; ++frame) {
        if (frame >= 10 && Seconds() - again > minSeconds / 4) {
            break;
        }
        canvas.DrawEnlargedFrames(g, 0, u"x0.0", Picture::Enlarged);
        framesMade.Time([&] { canvas.DrawEnlargedFrames(g, 0, label, Picture::Enlarged); });
        readoutMade.Time([&] { canvas.DrawReadout(g, otherColour, Picture::Enlarged); });
        canvas.DrawReadout(g, marks, Picture::Enlarged);
    }
    Row row{c,
            unit.Median(),
            enlarge.Median(),
            smoothed.Median(),
            inverted.Median(),
            marked.Median(),
            frames.Median(),
            readout.Median(),
            show.Median(),
            show254.Median(),
            {},
            {},
            framesMade.Median(),
            readoutMade.Median(),
            plainPaint.Median()};
    for (int variant = 0; variant < Variants; ++variant) {
        row.Total[variant] = total[variant].Median();
        row.Total254[variant] = total254[variant].Median();
    }
    return row;
}

// Microseconds, and in brackets multiples of the unit.
std::string Cell(double us, double unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f (%.1f)", us, us / unit);
    return text;
}

// The goal of the paint at full opacity, in multiples of the 1:1 BitBlt.
double Goal(int side) {
    return side >= 500 ? 5.0 : 8.0;
}

} // namespace

int main(int argc, char** argv) {
    // Seconds of frames per case; more gives steadier medians on a busy machine.
    const double minSeconds = argc > 1 ? std::max(0.05, std::atof(argv[1])) : 0.5;
    HDC screen = ::GetDC(nullptr);
    std::vector<Row> rows;
    for (int side : {200, 500}) {
        for (float zoom : {2.0f, 4.0f, 8.0f}) {
            for (int antiAlias : {0, 1, 2}) {
                rows.push_back(Measure({side, zoom, antiAlias}, screen, minSeconds));
            }
        }
    }
    ::ReleaseDC(nullptr, screen);

    std::printf("Medians in microseconds; in brackets, multiples of the 1:1 BitBlt of the same "
                "size (rectangle).\n\n");
    std::printf("The stages, with inverted colours and pixel mode on: the enlargement, the "
                "smoothing (which draws the inversion and the grid), the inversion and pixel "
                "mode's grid and centre frame (their own passes without smoothing), the frames "
                "and the label and the readout (copied from their layers), the picture onto the "
                "window at Opacity 255 and at 254 (with the "
                "capture copied under it); then, for a new geometry or zoom, the frames' and "
                "the label's layer drawn afresh, and the readout's for a new colour.\n\n");
    std::printf(
        "| size | zoom | AntiAlias | BitBlt | enlarge | smoothing | inversion | grid and "
        "frame | frames and label | readout | show | (at 254) | layer drawn | readout drawn |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        auto cell = [&r](double us) { return Cell(us, r.Unit); };
        std::printf("| %d x %d | %.0f | %d | %.0f | %s | %s | %s | %s | %s | %s | %s | %s | %s | "
                    "%s |\n",
                    r.With.Side, r.With.Side, r.With.Zoom, r.With.AntiAlias, r.Unit,
                    cell(r.Enlarge).c_str(), cell(r.Smooth).c_str(), cell(r.Invert).c_str(),
                    cell(r.Marks).c_str(), cell(r.Frames).c_str(), cell(r.Readout).c_str(),
                    cell(r.Show).c_str(), cell(r.Show254).c_str(), cell(r.FramesMade).c_str(),
                    cell(r.ReadoutMade).c_str());
    }

    std::printf("\nThe whole enlarged paint (PaintEnlarged) at Opacity 255, and the goal: at most "
                "5 BitBlts at 500 x 500, 8 at 200 x 200.\n\n");
    std::printf("| size | zoom | AntiAlias | BitBlt |");
    for (const char* name : VariantNames) {
        std::printf(" %s |", name);
    }
    std::printf(" goal met |\n|---|---|---|---|---|---|---|---|---|\n");
    int missed = 0;
    for (const Row& r : rows) {
        std::printf("| %d x %d | %.0f | %d | %.0f |", r.With.Side, r.With.Side, r.With.Zoom,
                    r.With.AntiAlias, r.Unit);
        bool met = true;
        for (const double t : r.Total) {
            std::printf(" %s |", Cell(t, r.Unit).c_str());
            met = met && t / r.Unit <= Goal(r.With.Side);
        }
        std::printf(" %s |\n", met ? "yes" : "no");
        missed += met ? 0 : 1;
    }
    std::printf("\n%s\n", missed == 0 ? "The goal is met in every case."
                                      : "The goal is missed in some cases (\"no\" above).");

    std::printf("\nThe same at Opacity 254, where the paint blends over the capture.\n\n");
    std::printf("| size | zoom | AntiAlias | BitBlt |");
    for (const char* name : VariantNames) {
        std::printf(" %s |", name);
    }
    std::printf("\n|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        std::printf("| %d x %d | %.0f | %d | %.0f |", r.With.Side, r.With.Side, r.With.Zoom,
                    r.With.AntiAlias, r.Unit);
        for (const double t : r.Total254) {
            std::printf(" %s |", Cell(t, r.Unit).c_str());
        }
        std::printf("\n");
    }

    std::printf("\nThe plain view's paint: its mark drawn on the capture and the capture copied "
                "onto the window.\n\n| size | BitBlt | plain paint |\n|---|---|---|\n");
    for (const Row& r : rows) {
        if (r.With.Zoom == 2.0f && r.With.AntiAlias == 0) {
            std::printf("| %d x %d | %.0f | %s |\n", r.With.Side, r.With.Side, r.Unit,
                        Cell(r.PlainPaint, r.Unit).c_str());
        }
    }
    return 0;
}
