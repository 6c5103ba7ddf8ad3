// What the Windows benchmarks share: their clock, their medians and the picture they draw.
// No Google Benchmark built for MinGW is at hand, so they keep their own clock:
// QueryPerformanceCounter around each stage, medians over many frames.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

inline double Seconds() {
    static const double frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

// One column of a table: the time of each frame, in microseconds.
class Samples {
public:
    template <class Step>
    void Time(Step&& step) {
        const double start = Seconds();
        step();
        ::GdiFlush(); // queued drawing counts for the step that queued it
        Add((Seconds() - start) * 1e6);
    }
    void Add(double us) { Values.push_back(us); }
    double Median() {
        if (Values.empty()) {
            return 0;
        }
        auto middle = Values.begin() + Values.size() / 2;
        std::nth_element(Values.begin(), middle, Values.end());
        return *middle;
    }

private:
    std::vector<double> Values;
};

// A screen-like picture: gradients with some noise, so no stage meets a uniform fast case.
inline void DrawPicture(HDC dc, int side, int left = 0) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
    uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise = noise * 1103515245u + 12345u;
            const uint32_t r = (x * 255 / side) ^ ((noise >> 16) & 0x1F);
            const uint32_t g = (y * 255 / side) ^ ((noise >> 21) & 0x1F);
            const uint32_t b = ((x + y) * 127 / side) & 0xFF;
            pixels[static_cast<size_t>(y) * side + x] = (r << 16) | (g << 8) | b;
        }
    }
    ::SetDIBitsToDevice(dc, left, 0, side, side, 0, 0, 0, side, pixels.data(), &info,
                        DIB_RGB_COLORS);
}
