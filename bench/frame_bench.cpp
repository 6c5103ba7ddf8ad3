// Times the paint of the enlarged view, stage by stage, with the loupe's own drawing code on
// off-screen surfaces, beside a plain 1:1 BitBlt of the same size. Windows program; run
// under Wine by scripts/bench.sh.
#include "bench_support.h"

#include "settings/settings.h"
#include "loupe/behaviour.h"
#include "loupe/pixel_grid.h"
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

struct Row {
    Case With;
    double Unit, Stretch, Smooth, SmoothSse2, Copy, Frames, Blend, Blend254, Total;
    double Invert, TotalInverted; // inverted colours: the stage, and one whole paint
    // Pixel mode: its stage (grid and centre frame) copying from the smoothed buffer, the
    // same in place on the inverted one, and one whole paint with it.
    double Marks, MarksInverted, TotalMarked;
};

Row Measure(const Case& c, HDC screen, double minSeconds) {
    const LoupeGeometry g = ComputeGeometry({c.Side, c.Side}, c.Side, c.Side, c.Zoom);
    LoupeCanvas canvas;
    canvas.CreatePixelSurfaces();
    canvas.CreateCaptureSurface(screen);
    canvas.CreateBrushes();
    canvas.MakeFrameRegions(g);
    canvas.MakePixelBuffers(g);
    canvas.MakeCaptureBitmap(screen, g);

    // Stands in for the screen beneath the loupe and for the window's paint DC.
    fw::MemorySurface picture(screen), window(screen);
    picture.Replace(fw::Bitmap(::CreateCompatibleBitmap(screen, c.Side, c.Side)));
    window.Replace(fw::Bitmap(::CreateCompatibleBitmap(screen, c.Side, c.Side)));
    DrawPicture(picture.Get(), c.Side);

    const smoothing::SmoothRoutine smooth = smoothing::ChooseSmoothing(c.AntiAlias);
    const smoothing::SmoothRoutine smoothSse2 =
        c.AntiAlias == 1 || c.AntiAlias == 2 ? smoothing::BoxOn(smoothing::Path::Sse2, c.AntiAlias)
                                             : smooth;
    const std::u16string label = ZoomLabel(c.Zoom);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(SettingsRecord{}.Opacity), 0};
    // 254 is what the options dialog stores for 100 percent: the real blend.
    const BLENDFUNCTION blend254{AC_SRC_OVER, 0, 254, 0};
    // Pixel mode's marks without the readout, whose text costs what the label's does.
    PixelMarks marks;
    marks.Grid = GridFor(g, c.Zoom);
    marks.CentrePixel = CentrePixelSpan(g);
    HDC capture = canvas.Capture();
    const int side = c.Side;

    Samples unit, stretch, smoothed, smoothedSse2, copy, frames, blended, blended254, total;
    Samples inverted, totalInverted, marked, markedInverted, totalMarked;
    auto capturePicture = [&] {
        ::BitBlt(capture, 0, 0, side, side, picture.Get(), 0, 0, SRCCOPY);
    };
    const double start = Seconds();
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame >= 30 && Seconds() - start > minSeconds) {
            break;
        }
        unit.Time(capturePicture); // the unit: the loupe's own capture copy, 1:1
        stretch.Time([&] { canvas.StretchSource(g); });
        smoothedSse2.Time([&] { canvas.Smooth(g, smoothSse2); });
        smoothed.Time([&] { canvas.Smooth(g, smooth); });
        inverted.Time([&] { canvas.InvertSmoothed(g); });
        markedInverted.Time([&] { canvas.MarkPixels(g, marks, true); });
        marked.Time([&] { canvas.MarkPixels(g, marks, false); });
        copy.Time([&] { canvas.CopyBack(g, false); });
        frames.Time([&] { canvas.DrawEnlargedFrames(g, 0, label); });
        blended.Time([&] { canvas.Blend(window.Get(), g, blend); });
        blended254.Time([&] { canvas.Blend(window.Get(), g, blend254); });

        capturePicture();
        ::GdiFlush();
        total.Time([&] {
            canvas.PaintEnlarged(window.Get(), g, 0, smooth, false, label, nullptr, blend);
        });
        capturePicture();
        ::GdiFlush();
        totalInverted.Time(
            [&] { canvas.PaintEnlarged(window.Get(), g, 0, smooth, true, label, nullptr, blend); });
        capturePicture();
        ::GdiFlush();
        totalMarked.Time(
            [&] { canvas.PaintEnlarged(window.Get(), g, 0, smooth, false, label, &marks, blend); });
    }
    return {c,
            unit.Median(),
            stretch.Median(),
            smoothed.Median(),
            smoothedSse2.Median(),
            copy.Median(),
            frames.Median(),
            blended.Median(),
            blended254.Median(),
            total.Median(),
            inverted.Median(),
            totalInverted.Median(),
            marked.Median(),
            markedInverted.Median(),
            totalMarked.Median()};
}

// Microseconds, and in brackets multiples of the unit.
std::string Cell(double us, double unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f (%.1f)", us, us / unit);
    return text;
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
                "size (rectangle, Opacity %d).\n\n",
                SettingsRecord{}.Opacity);
    std::printf(
        "| size | zoom | AntiAlias | BitBlt | stretch | smoothing | (SSE2 path) | copy back "
        "| frames and label | blend | (at 254) | total | sum |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        auto cell = [&r](double us) { return Cell(us, r.Unit); };
        const double sum = r.Stretch + r.Smooth + r.Copy + r.Frames + r.Blend;
        std::printf("| %d x %d | %.0f | %d | %.0f | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                    r.With.Side, r.With.Side, r.With.Zoom, r.With.AntiAlias, r.Unit,
                    cell(r.Stretch).c_str(), cell(r.Smooth).c_str(), cell(r.SmoothSse2).c_str(),
                    cell(r.Copy).c_str(), cell(r.Frames).c_str(), cell(r.Blend).c_str(),
                    cell(r.Blend254).c_str(), cell(r.Total).c_str(), cell(sum).c_str());
    }

    std::printf("\nInverted colours: the stage, and one whole paint with it.\n\n");
    std::printf("| size | zoom | AntiAlias | BitBlt | inversion | total | total inverted |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        auto cell = [&r](double us) { return Cell(us, r.Unit); };
        std::printf("| %d x %d | %.0f | %d | %.0f | %s | %s | %s |\n", r.With.Side, r.With.Side,
                    r.With.Zoom, r.With.AntiAlias, r.Unit, cell(r.Invert).c_str(),
                    cell(r.Total).c_str(), cell(r.TotalInverted).c_str());
    }

    std::printf("\nPixel mode (below zoom 4 the centre frame alone): its stage on the smoothed and "
                "on the inverted picture, and one whole paint with it.\n\n");
    std::printf("| size | zoom | AntiAlias | BitBlt | grid and frame | (inverted) | total | "
                "total in pixel mode |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        auto cell = [&r](double us) { return Cell(us, r.Unit); };
        std::printf("| %d x %d | %.0f | %d | %.0f | %s | %s | %s | %s |\n", r.With.Side,
                    r.With.Side, r.With.Zoom, r.With.AntiAlias, r.Unit, cell(r.Marks).c_str(),
                    cell(r.MarksInverted).c_str(), cell(r.Total).c_str(),
                    cell(r.TotalMarked).c_str());
    }
    return 0;
}
