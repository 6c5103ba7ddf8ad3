// Times the live view's loop, tick by tick, with the loupe's own capture, comparison and
// drawing code: what one timer tick costs while the picture beneath stands still and while
// it changes at every tick, and what share of a core that makes at the rate the timer
// allows. Windows program; run under Wine by scripts/bench.sh.
//
// The picture beneath is a window of its own on the real screen, so each capture is a real
// read of the screen, as the loupe's is. It holds two pictures side by side that differ in
// their last row only: capturing the same one at each tick stands for a picture that stands
// still, capturing them in turn for one that changes at every tick, and the comparison reads
// all but the last row before it finds the difference, the most it can read. A small window
// elsewhere takes the probe pixel each tick paints and removes, as the loupe window does.
// What a window alone would add is left out: the paint goes to an off-screen surface, as in
// the frame benchmark.
#include "bench_support.h"

#include "desktop/screen_copy.h"
#include "loupe/behaviour.h"
#include "loupe/capture_probe.h"
#include "loupe/live_view.h"
#include "loupe/pixel_grid.h"
#include "settings/settings.h"
#include "window/live_feed.h"
#include "window/loupe_canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float Zoom = 4.0f;
constexpr int AntiAlias = 2; // the 5 x 5 smoothing

// What the scene window shows: the two pictures side by side.
HDC SceneDc = nullptr;

LRESULT CALLBACK SceneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window, &paint);
        const RECT& r = paint.rcPaint;
        ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, SceneDc, r.left, r.top,
                 SRCCOPY);
        ::EndPaint(window, &paint);
        return 0;
    }
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeWindow(const wchar_t* className, const Rect& place) {
    HWND window =
        ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"",
                          WS_POPUP, place.Left, place.Top, place.Width(), place.Height(), nullptr,
                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window) {
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        ::UpdateWindow(window);
    }
    return window;
}

void PumpMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// As the loupe hands its drawing and its requests to the window system: Wine puts a window's
// pixels on the screen when the thread next waits.
void HandOver() {
    ::GdiFlush();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

// The window that takes the probe: one pixel of a colour new at each tick, painted, handed
// over and removed again, as the loupe paints its own.
class ProbeWindow {
public:
    explicit ProbeWindow(HWND window) : Window(window) {}

    COLORREF Paint() {
        RECT shown{};
        ::GetWindowRect(Window, &shown);
        const uint32_t rgb = ProbeColour(++Painted);
        const fw::WindowDc dc(Window, ::GetWindowDC(Window));
        Under = ::GetPixel(dc.Get(), Spot.X, Spot.Y);
        const COLORREF painted =
            ::SetPixel(dc.Get(), Spot.X, Spot.Y, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        HandOver();
        return painted;
    }
    void Remove() const {
        const fw::WindowDc dc(Window, ::GetWindowDC(Window));
        ::SetPixel(dc.Get(), Spot.X, Spot.Y, Under);
    }

private:
    HWND Window;
    Point Spot{8, 8};
    COLORREF Under = CLR_INVALID;
    uint32_t Painted = 0;
};

struct Case {
    int Side;
    bool Enlarged;
    bool Changing;
};

struct Row {
    Case With;
    // Medians in microseconds; the paint over the ticks that painted.
    double Probe, Capture, Check, Compare, Copy, Paint, Tick;
    double CpuPerTick; // the process's own CPU time, a mean over the run
    int Ticks;
    int Wrong; // ticks whose comparison did not find what the case sets up
};

double ProcessCpuSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

Row Measure(const Case& c, HDC screen, HDC reference, ProbeWindow& probeWindow, double minSeconds) {
    const int side = c.Side;
    const LoupeGeometry g = ComputeGeometry({side, side}, side, side, Zoom);
    LoupeCanvas canvas;
    canvas.CreatePixelSurfaces();
    canvas.CreateCaptureSurface(reference);
    canvas.CreateBrushes();
    canvas.MakeFrameRegions(g);
    canvas.MakePixelBuffers(g);
    canvas.MakeCaptureBitmap(g);
    LiveFeed feed;
    feed.Make(g);
    // Stands in for the window's paint DC.
    fw::MemorySurface window(reference);
    window.Replace(fw::Bitmap(::CreateCompatibleBitmap(reference, side, side)));

    const int smooth = smoothing::BoxRadius(AntiAlias);
    const std::u16string label = ZoomLabel(Zoom);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(SettingsRecord{}.Opacity), 0};
    const Rect areas[2] = {{0, 0, side, side}, {side, 0, 2 * side, side}};
    const Point centre = CentreInCapture(g);

    // The show's capture, kept as the one the picture was drawn from.
    CopyScreenArea(canvas.Capture(), screen, areas[0]);
    feed.KeepAsLast(canvas.Capture(), g);

    Samples probe, capture, check, compare, copy, paint, tick;
    int ticks = 0, wrong = 0;
    const double cpuBefore = ProcessCpuSeconds();
    const double start = Seconds();
    for (; ticks < 20000; ++ticks) {
        if (ticks >= 30 && Seconds() - start > minSeconds) {
            break;
        }
        PumpMessages(); // between ticks, as the message loop runs between timer messages
        const Rect& area = areas[c.Changing ? (ticks + 1) % 2 : 0];
        const double t0 = Seconds();
        const COLORREF colour = probeWindow.Paint();
        HandOver();
        const double t1 = Seconds();
        CopyScreenArea(feed.Fresh(), screen, area);
        const double t2 = Seconds();
        probeWindow.Remove();
        const bool holds = ::GetPixel(feed.Fresh(), centre.X, centre.Y) == colour ||
                           ::GetPixel(feed.Fresh(), centre.X + 1, centre.Y) == colour;
        const double t3 = Seconds();
        const bool differs = feed.FreshDiffers();
        const double t4 = Seconds();
        double copied = t4;
        if (differs) {
            feed.TakeFresh();
            HDC source = canvas.Capture();
            ::BitBlt(source, 0, 0, side, side, feed.Last(), 0, 0, SRCCOPY);
            ::GetPixel(source, centre.X, centre.Y); // the readout's colour
            copied = Seconds();
            if (c.Enlarged) {
                canvas.PaintEnlarged(window.Get(), g, 0, smooth, false, label, nullptr, blend);
            } else {
                canvas.DrawPlainMark(g, 0);
                ::BitBlt(window.Get(), 0, 0, side, side, source, 0, 0, SRCCOPY);
            }
            ::GdiFlush(); // the next tick's hand-over would flush it
        }
        const double t5 = Seconds();
        probe.Add((t1 - t0) * 1e6);
        capture.Add((t2 - t1) * 1e6);
        check.Add((t3 - t2) * 1e6);
        compare.Add((t4 - t3) * 1e6);
        if (differs) {
            copy.Add((copied - t4) * 1e6);
            paint.Add((t5 - copied) * 1e6);
        }
        tick.Add((t5 - t0) * 1e6);
        wrong += holds || differs != c.Changing;
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    return {c,
            probe.Median(),
            capture.Median(),
            check.Median(),
            compare.Median(),
            copy.Median(),
            paint.Median(),
            tick.Median(),
            ticks ? cpu * 1e6 / ticks : 0,
            ticks,
            wrong};
}

// Shows the scene for pictures of side x side, and waits until the screen shows it: each
// capture of it is a capture of a picture that stands still, and the two pictures differ.
bool ShowScene(HWND scene, fw::MemorySurface& pictures, HDC screen, HDC reference, int side) {
    pictures.Replace(fw::Bitmap(::CreateCompatibleBitmap(reference, 2 * side, side)));
    SceneDc = pictures.Get();
    DrawPicture(SceneDc, side, 0);
    DrawPicture(SceneDc, side, side);
    ::PatBlt(SceneDc, side, side - 1, side, 1, DSTINVERT); // the one row that differs
    ::SetWindowPos(scene, HWND_TOPMOST, 0, 0, 2 * side, side, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(scene, nullptr, FALSE);

    const LoupeGeometry g = ComputeGeometry({side, side}, side, side, Zoom);
    LiveFeed feed;
    feed.Make(g);
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (::GetTickCount64() < deadline) {
        PumpMessages();
        ::GdiFlush();
        bool shown = feed.Ready();
        for (const Point at : {Point{0, 0}, Point{side / 2, side / 3}, Point{side - 1, side - 1},
                               Point{2 * side - 1, side - 1}}) {
            shown = shown && ::GetPixel(screen, at.X, at.Y) == ::GetPixel(SceneDc, at.X, at.Y);
        }
        if (shown) {
            CopyScreenArea(feed.Fresh(), screen, {0, 0, side, side});
            feed.TakeFresh();
            CopyScreenArea(feed.Fresh(), screen, {side, 0, 2 * side, side});
            if (feed.FreshDiffers()) {
                return true;
            }
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Seconds of ticks per case; more gives steadier medians on a busy machine.
    const double minSeconds = argc > 1 ? std::max(0.05, std::atof(argv[1])) : 0.5;
    HWND desktop = ::GetDesktopWindow();
    // The loupe's own two DCs of the screen: one to capture from, one its surfaces match.
    const fw::WindowDc screen(desktop, ::GetWindowDC(desktop));
    const fw::WindowDc reference(desktop, ::GetDC(desktop));
    const int screenCx = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenCy = ::GetSystemMetrics(SM_CYSCREEN);
    // Room for the two largest pictures side by side, and for the probe's window below them.
    if (screenCx < 1000 || screenCy < 500 + 32) {
        std::fprintf(stderr, "The screen must be at least 1000 x 532 pixels.\n");
        return 1;
    }

    WNDCLASSW type{};
    type.lpfnWndProc = SceneProc;
    type.hInstance = ::GetModuleHandleW(nullptr);
    type.lpszClassName = L"LiveBenchScene";
    ::RegisterClassW(&type);
    HWND scene = MakeWindow(type.lpszClassName, {0, 0, 400, 200});
    HWND probeWindow =
        MakeWindow(type.lpszClassName, {screenCx - 32, screenCy - 32, screenCx, screenCy});
    if (!scene || !probeWindow) {
        std::fprintf(stderr, "The benchmark's windows could not be made.\n");
        return 1;
    }
    ProbeWindow probe(probeWindow);
    fw::MemorySurface pictures(reference.Get());

    std::vector<Row> rows;
    for (int side : {200, 500}) {
        if (!ShowScene(scene, pictures, screen.Get(), reference.Get(), side)) {
            std::fprintf(stderr, "The screen did not show the benchmark's pictures.\n");
            return 1;
        }
        for (bool enlarged : {true, false}) {
            for (bool changing : {false, true}) {
                rows.push_back(Measure({side, enlarged, changing}, screen.Get(), reference.Get(),
                                       probe, minSeconds));
            }
        }
    }
    ::DestroyWindow(probeWindow);
    ::DestroyWindow(scene);

    std::printf("Live loop, zoom %.0f, AntiAlias %d: medians in microseconds per tick, ticks "
                "back to back; the share of one core at the rate the timer allows for the "
                "tick's median.\n\n",
                Zoom, AntiAlias);
    std::printf("| size | view | beneath | probe | capture | probe check | comparison | copy | "
                "paint | tick | process CPU per tick | interval ms | ticks a second | share of "
                "a core |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int wrong = 0;
    for (const Row& r : rows) {
        const uint32_t interval = LiveIntervalMs(r.With.Enlarged, r.Tick / 1000);
        const double perSecond = 1000.0 / interval;
        // Only the ticks that found a change copy and paint.
        char copy[32] = "-", paint[32] = "-";
        if (r.With.Changing) {
            std::snprintf(copy, sizeof copy, "%.0f", r.Copy);
            std::snprintf(paint, sizeof paint, "%.0f", r.Paint);
        }
        std::printf("| %d x %d | %s | %s | %.0f | %.0f | %.0f | %.0f | %s | %s | %.0f | %.0f | "
                    "%u | %.1f | %.2f %% |\n",
                    r.With.Side, r.With.Side, r.With.Enlarged ? "enlarged" : "plain",
                    r.With.Changing ? "changing" : "unchanged", r.Probe, r.Capture, r.Check,
                    r.Compare, copy, paint, r.Tick, r.CpuPerTick, interval, perSecond,
                    r.Tick / 1000 * perSecond / 10);
        wrong += r.Wrong;
    }
    if (wrong > 0) {
        // Not a measurement of the loop: the captures did not see what the case set up.
        std::printf("\n%d ticks saw the probe, or a change where none was or none where one "
                    "was.\n",
                    wrong);
        return 1;
    }
    return 0;
}
