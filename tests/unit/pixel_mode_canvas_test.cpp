// The enlarged view against the system's own drawing: the loupe's canvas enlarges a picture
// whose every pixel names its place, and the view it composes must show each source pixel
// where the platform-free mapping says, with pixel mode's grid on the first column and row of
// each and the frame around the centre's; its frames, label and readout, kept from paint to
// paint as layers of pixels, must be what the system draws for them.
#include "framework/wide.h"
#include "loupe/behaviour.h"
#include "loupe/colour_readout.h"
#include "loupe/pixel_grid.h"
#include "pixels/colour_inversion.h"
#include "pixels/pixel_marks.h"
#include "pixels/smoothing.h"
#include "window/loupe_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

BITMAPINFO TopDown32(int32_t cx, int32_t cy) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

// A memory surface holding a 32-bit picture, and its pixels, 0x00RRGGBB.
struct Surface {
    Surface(int32_t cx, int32_t cy) : Cx(cx), Cy(cy), Info(TopDown32(cx, cy)) {
        Dc.Create(nullptr);
        void* bits = nullptr;
        Dc.Replace(
            fw::Bitmap(::CreateDIBSection(Dc.Get(), &Info, DIB_RGB_COLORS, &bits, nullptr, 0)));
        Pixels = static_cast<uint32_t*>(bits);
    }
    uint32_t At(int32_t x, int32_t y) const {
        ::GdiFlush();
        return Pixels[static_cast<size_t>(y) * Cx + x];
    }

    int32_t Cx, Cy;
    BITMAPINFO Info;
    fw::MemorySurface Dc;
    uint32_t* Pixels = nullptr;
};

// The capture's pixel (x, y) as red x and green y, blue a constant: every pixel names itself.
uint32_t Named(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x5A;
}

// The enlarged view of a rectangular loupe over the named picture into window, unsmoothed,
// at full opacity, with marks or without; on the given canvas, prepared for g at its first
// paint, or on one of its own.
void Paint(Surface& window, const LoupeGeometry& g, const PixelMarks* marks, bool inverted,
           int boxRadius = 0, LoupeCanvas* kept = nullptr) {
    // Surfaces made like the screen's: compatible with a 32-bit DIB section, so the test
    // needs no display.
    static const Surface reference(1, 1);
    const int32_t cx = g.LoupeCx, cy = g.LoupeCy;
    LoupeCanvas own;
    LoupeCanvas& canvas = kept ? *kept : own;
    if (!canvas.HasPixelBuffers()) {
        canvas.CreatePixelSurfaces();
        canvas.CreateCaptureSurface(reference.Dc.Get());
        canvas.CreateBrushes();
        canvas.MakeFrameRegions(g);
        canvas.MakePixelBuffers(g);
        canvas.MakeCaptureBitmap(g);
    }
    ASSERT_TRUE(canvas.HasPixelBuffers());

    std::vector<uint32_t> named(static_cast<size_t>(cx) * cy);
    for (int32_t y = 0; y < cy; ++y) {
        for (int32_t x = 0; x < cx; ++x) {
            named[static_cast<size_t>(y) * cx + x] = Named(x, y);
        }
    }
    const BITMAPINFO info = TopDown32(cx, cy);
    ::SetDIBitsToDevice(canvas.Capture(), 0, 0, cx, cy, 0, 0, 0, cy, named.data(), &info,
                        DIB_RGB_COLORS);
    const BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, 0};
    canvas.PaintEnlarged(window.Dc.Get(), g, 0, boxRadius, inverted, u"x4.0", marks, opaque);
}

// Rows and columns clear of the frames and the label.
bool Clear(const LoupeGeometry& g, int32_t x, int32_t y) {
    return x >= 2 && y >= 2 && x < g.LoupeCx - 2 && y < g.LoupeCy - 2 && !(x < 41 && y < 21);
}

const float Zooms[] = {4.0f, 5.5f, 8.0f, 2.5f, 3.0f};
const int32_t Sizes[][2] = {{200, 200}, {201, 199}, {50, 53}, {250, 120}};

} // namespace

TEST(PixelModeCanvas, TheStretchShowsEachSourcePixelWhereTheMappingSays) {
    for (const auto& size : Sizes) {
        for (const float zoom : Zooms) {
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << " at " << zoom);
            const LoupeGeometry g = ComputeGeometry({500, 400}, size[0], size[1], zoom);
            Surface window(size[0], size[1]);
            Paint(window, g, nullptr, false);
            const Point origin = StretchOrigin(g);
            for (int32_t y = 0; y < g.LoupeCy; ++y) {
                for (int32_t x = 0; x < g.LoupeCx; ++x) {
                    if (Clear(g, x, y)) {
                        ASSERT_EQ(window.At(x, y),
                                  Named(origin.X + StretchedFrom(x, g.LoupeCx, g.SourceCx),
                                        origin.Y + StretchedFrom(y, g.LoupeCy, g.SourceCy)))
                            << x << ", " << y;
                    }
                }
            }
        }
    }
}

// Smoothed, the inversion and the grid go on each row as the box writes it: the view must be
// what the box over the whole enlarged picture gives, then the inversion, the grid and the
// centre's frame each as a pass of its own.
TEST(PixelModeCanvas, SmoothedViewsAreTheBoxThenEachPassInTurn) {
    for (const auto& size : Sizes) {
        for (const float zoom : Zooms) {
            const LoupeGeometry g = ComputeGeometry({500, 400}, size[0], size[1], zoom);
            const int32_t cx = g.LoupeCx, cy = g.LoupeCy;
            const Point origin = StretchOrigin(g);
            std::vector<uint32_t> enlarged(static_cast<size_t>(cx) * cy);
            for (int32_t y = 0; y < cy; ++y) {
                for (int32_t x = 0; x < cx; ++x) {
                    enlarged[static_cast<size_t>(y) * cx + x] =
                        Named(origin.X + StretchedFrom(x, cx, g.SourceCx),
                              origin.Y + StretchedFrom(y, cy, g.SourceCy));
                }
            }
            PixelMarks marks;
            marks.Grid = GridFor(g, zoom);
            marks.CentrePixel = CentrePixelSpan(g);
            for (const int radius : {1, 2}) {
                for (const bool inverted : {false, true}) {
                    for (const bool pixelMode : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << cx << " x " << cy << " at " << zoom << ", radius " << radius
                                     << (inverted ? ", inverted" : "")
                                     << (pixelMode ? ", pixel mode" : ""));
                        std::vector<uint32_t> expected(enlarged.size(), 0);
                        smoothing::Scratch scratch;
                        (radius == 1 ? smoothing::SmoothSimple : smoothing::SmoothComplex)(
                            enlarged.data(), expected.data(), cx, cy, scratch);
                        if (inverted) {
                            InvertColours(expected.data(), expected.data(), cx, cy);
                        }
                        if (pixelMode) {
                            GridScratch flips;
                            DrawGrid(expected.data(), expected.data(), cx, cy, marks.Grid.Columns,
                                     marks.Grid.Rows, flips);
                            FrameSpan(expected.data(), cx, cy, *marks.CentrePixel);
                        }
                        Surface shown(cx, cy);
                        Paint(shown, g, pixelMode ? &marks : nullptr, inverted, radius);
                        for (int32_t y = 0; y < cy; ++y) {
                            for (int32_t x = 0; x < cx; ++x) {
                                if (Clear(g, x, y)) {
                                    ASSERT_EQ(shown.At(x, y) & 0xFFFFFF,
                                              expected[static_cast<size_t>(y) * cx + x] & 0xFFFFFF)
                                        << x << ", " << y;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// With the marks, inverted and not: the lines flip each channel by 128 on the first column and
// row of every enlarged pixel, two rings frame the centre's pixel, which itself shows the
// capture's pixel at the loupe's centre.
TEST(PixelModeCanvas, TheMarksLieOnTheEnlargedPixels) {
    for (const auto& size : Sizes) {
        for (const float zoom : Zooms) {
            for (const bool inverted : {false, true}) {
                SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << " at " << zoom
                                                << (inverted ? ", inverted" : ""));
                const LoupeGeometry g = ComputeGeometry({500, 400}, size[0], size[1], zoom);
                PixelMarks marks;
                marks.Grid = GridFor(g, zoom);
                marks.CentrePixel = CentrePixelSpan(g);
                ASSERT_TRUE(marks.CentrePixel);
                Surface plain(size[0], size[1]), marked(size[0], size[1]);
                Paint(plain, g, nullptr, inverted);
                Paint(marked, g, &marks, inverted);
                const Rect span = *marks.CentrePixel;
                const auto within = [](const Rect& r, int32_t x, int32_t y) {
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                };
                const Rect inner{span.Left - 1, span.Top - 1, span.Right + 1, span.Bottom + 1};
                const Rect outer = CentreFrameRect(span);
                const auto has = [](const std::vector<int32_t>& v, int32_t i) {
                    return std::find(v.begin(), v.end(), i) != v.end();
                };
                for (int32_t y = 0; y < g.LoupeCy; ++y) {
                    for (int32_t x = 0; x < g.LoupeCx; ++x) {
                        if (!Clear(g, x, y)) {
                            continue;
                        }
                        uint32_t expected = plain.At(x, y);
                        if (has(marks.Grid.Columns, x) || has(marks.Grid.Rows, y)) {
                            expected ^= 0x808080;
                        }
                        if (within(outer, x, y) && !within(inner, x, y)) {
                            expected = 0xFFFFFF;
                        } else if (within(inner, x, y) && !within(span, x, y)) {
                            expected = 0x000000;
                        }
                        ASSERT_EQ(marked.At(x, y), expected) << x << ", " << y;
                    }
                }
                // The framed pixel is the capture's pixel at the centre, where no line runs.
                const Point centre = CentreInCapture(g);
                const uint32_t shown =
                    inverted ? Named(centre.X, centre.Y) ^ 0xFFFFFF : Named(centre.X, centre.Y);
                EXPECT_EQ(marked.At(span.Right - 1, span.Bottom - 1), shown);
            }
        }
    }
}

// The readout, kept from paint to paint as a layer of pixels, shows exactly what the system
// draws for it: its box and its text's whole cell, which reaches a row beyond the box, over
// the picture as it stands, smoothed and inverted or not, and a second paint with another
// colour's text draws that one.
TEST(PixelModeCanvas, TheReadoutIsWhatTheSystemDrawsForIt) {
    const LoupeGeometry g = ComputeGeometry({500, 400}, 200, 200, 4.0f);
    LoupeCanvas measuring;
    measuring.CreateCaptureSurface(nullptr);
    ReadoutPlacer placer;
    const auto readout = placer.For(0, g, measuring.MeasureReadout());
    ASSERT_TRUE(readout);
    for (const bool inverted : {false, true}) {
        for (const int smooth : {0, 2}) {
            SCOPED_TRACE(testing::Message()
                         << (inverted ? "inverted" : "") << (smooth == 0 ? "" : ", 5 x 5"));
            LoupeCanvas kept; // the one that keeps the last readout
            PixelMarks bare;
            bare.Grid = GridFor(g, 4.0f);
            bare.CentrePixel = CentrePixelSpan(g);
            bare.Readout = readout;
            for (const Colour colour : {Colour{0x1A, 0x2B, 0x3C}, Colour{0xFE, 0x01, 0x80}}) {
                PixelMarks marks = bare;
                marks.ReadoutText = ReadoutText(colour);
                Surface shown(200, 200), expected(200, 200);
                Paint(shown, g, &marks, inverted, smooth, &kept);
                Paint(expected, g, &bare, inverted, smooth);
                const Rect& box = readout->Box;
                ::RoundRect(expected.Dc.Get(), box.Left, box.Top, box.Right, box.Bottom, 4, 4);
                ::TextOutW(expected.Dc.Get(), readout->Origin.X, readout->Origin.Y,
                           fw::Wide(marks.ReadoutText.c_str()),
                           static_cast<int>(marks.ReadoutText.size()));
                for (int32_t y = 0; y < 200; ++y) {
                    for (int32_t x = 0; x < 200; ++x) {
                        ASSERT_EQ(shown.At(x, y) & 0xFFFFFF, expected.At(x, y) & 0xFFFFFF)
                            << x << ", " << y;
                    }
                }
            }
        }
    }
}

// The frames and the label, drawn once into a layer and copied onto each paint, against the
// system drawing them onto the same picture, for each shape, unsmoothed and smoothed (where
// the layer covers part of the border the box cannot fill, which must show black again at the
// next paint), at two zooms in a row with their labels: every pixel alike, at every paint.
TEST(PixelModeCanvas, TheFramesAndTheLabelAreWhatTheSystemDrawsForThem) {
    const Surface reference(1, 1);
    for (const int32_t form : {0, 1, 2}) {
        for (const int smooth : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "shape " << form << (smooth == 0 ? "" : ", 5 x 5"));
            LoupeCanvas canvas;
            canvas.CreatePixelSurfaces();
            canvas.CreateCaptureSurface(reference.Dc.Get());
            canvas.CreateBrushes();
            for (const float zoom : {4.0f, 4.0f, 2.5f, 2.5f}) {
                const LoupeGeometry g = ComputeGeometry({500, 400}, 201, 199, zoom);
                const std::u16string label = ZoomLabel(zoom);
                if (!canvas.HasPixelBuffers()) {
                    canvas.MakeFrameRegions(g);
                    canvas.MakePixelBuffers(g);
                    canvas.MakeCaptureBitmap(g);
                }
                canvas.MakeFrameRegions(g); // as a new zoom makes them
                std::vector<uint32_t> named(static_cast<size_t>(g.LoupeCx) * g.LoupeCy);
                for (int32_t y = 0; y < g.LoupeCy; ++y) {
                    for (int32_t x = 0; x < g.LoupeCx; ++x) {
                        named[static_cast<size_t>(y) * g.LoupeCx + x] = Named(x, y);
                    }
                }
                const BITMAPINFO info = TopDown32(g.LoupeCx, g.LoupeCy);
                ::SetDIBitsToDevice(canvas.Capture(), 0, 0, g.LoupeCx, g.LoupeCy, 0, 0, 0,
                                    g.LoupeCy, named.data(), &info, DIB_RGB_COLORS);
                const BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, 0};

                // The picture alone, then the system's frames and label on it.
                Surface expected(g.LoupeCx, g.LoupeCy), shown(g.LoupeCx, g.LoupeCy);
                canvas.Enlarge(g, smooth);
                canvas.Show(expected.Dc.Get(), g, opaque, canvas.Smooth(g, smooth, false, nullptr));
                ::GdiFlush();
                if (smooth == 2) {
                    // The border the 5 x 5 box never writes stays black from paint to paint,
                    // wherever the last paint's layer lay.
                    for (int32_t y = 0; y < g.LoupeCy; ++y) {
                        for (int32_t x = 0; x < g.LoupeCx; ++x) {
                            if (x < 2 || y < 2 || x >= g.LoupeCx - 2 || y >= g.LoupeCy - 2) {
                                ASSERT_EQ(expected.At(x, y) & 0xFFFFFF, 0u)
                                    << "zoom " << zoom << ": " << x << ", " << y;
                            }
                        }
                    }
                }
                HDC dc = expected.Dc.Get();
                const fw::Brush black(::CreateSolidBrush(RGB(0, 0, 0)));
                const fw::Brush white(::CreateSolidBrush(RGB(255, 255, 255)));
                if (form == 1) {
                    const fw::Region outer(::CreateEllipticRgn(
                        g.OuterRect.Left, g.OuterRect.Top, g.OuterRect.Right, g.OuterRect.Bottom));
                    const fw::Region inner(::CreateEllipticRgn(
                        g.InnerRect.Left, g.InnerRect.Top, g.InnerRect.Right, g.InnerRect.Bottom));
                    ::FrameRgn(dc, outer.Get(), black.Get(), 1, 1);
                    ::FrameRgn(dc, inner.Get(), white.Get(), 1, 1);
                } else if (form == 2) {
                    const fw::Region heart = HeartRegion(g.HeartFramePoints);
                    ::FrameRgn(dc, heart.Get(), black.Get(), 1, 1);
                } else {
                    const RECT outer{g.OuterRect.Left, g.OuterRect.Top, g.OuterRect.Right,
                                     g.OuterRect.Bottom};
                    const RECT inner{g.InnerRect.Left, g.InnerRect.Top, g.InnerRect.Right,
                                     g.InnerRect.Bottom};
                    ::FrameRect(dc, &outer, black.Get());
                    ::FrameRect(dc, &inner, white.Get());
                }
                if (const auto box = LabelBoxFor(form, g)) {
                    ::RoundRect(dc, box->Box.Left, box->Box.Top, box->Box.Right, box->Box.Bottom, 4,
                                4);
                    ::TextOutW(dc, box->Origin.X, box->Origin.Y, fw::Wide(label.c_str()),
                               static_cast<int>(label.size()));
                }

                canvas.PaintEnlarged(shown.Dc.Get(), g, form, smooth, false, label, nullptr,
                                     opaque);
                ::GdiFlush();
                for (int32_t y = 0; y < g.LoupeCy; ++y) {
                    for (int32_t x = 0; x < g.LoupeCx; ++x) {
                        ASSERT_EQ(shown.At(x, y) & 0xFFFFFF, expected.At(x, y) & 0xFFFFFF)
                            << "zoom " << zoom << ": " << x << ", " << y;
                    }
                }
            }
        }
    }
}
