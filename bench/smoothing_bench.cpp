// Times the smoothing routines beside the literal definitions and a plain copy of the
// buffer, and the stages after them: inverted colours and pixel mode's grid. scripts/bench.sh
// runs it and prints the ratios.
#include "loupe/pixel_grid.h"
#include "pixels/colour_inversion.h"
#include "pixels/pixel_marks.h"
#include "pixels/smoothing.h"
#include "unit/smoothing_reference.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace smoothing;

struct Buffers {
    std::vector<uint32_t> Src, Dst;
    Scratch Work;

    explicit Buffers(int side) : Src(static_cast<size_t>(side) * side), Dst(Src.size()) {
        std::mt19937 rng(7);
        for (auto& pixel : Src) {
            pixel = static_cast<uint32_t>(rng());
        }
    }
};

void Time(benchmark::State& state, SmoothRoutine routine) {
    const int side = static_cast<int>(state.range(0));
    Buffers b(side);
    for (auto _ : state) {
        routine(b.Src.data(), b.Dst.data(), side, side, b.Work);
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

template <SmoothRoutine Routine>
void Fast(benchmark::State& state) {
    Time(state, Routine);
}

template <void (*Routine)(const uint32_t*, uint32_t*, int, int)>
void Reference(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Buffers b(side);
    for (auto _ : state) {
        Routine(b.Src.data(), b.Dst.data(), side, side);
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

// The boxes as the enlarged view's paint calls them: the source's rows, which the box enlarges
// by the zoom (state.range(1)) as it reads them, named by a row table, and each smoothed row
// XORed with inverted colours on its way out (state.range(2) is the radius).
void RowTable(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    const RowsRoutine box = BoxRowsFor(static_cast<int>(state.range(2)));
    Buffers b(side);
    std::vector<const uint32_t*> rows(static_cast<size_t>(side));
    std::vector<int32_t> columns(static_cast<size_t>(side));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = b.Src.data() + y / static_cast<size_t>(zoom) * static_cast<size_t>(side);
        columns[y] = static_cast<int32_t>(y) / zoom;
    }
    const std::vector<uint32_t> inverted(FlipRowPixels(side), 0x00FFFFFF);
    const std::vector<const uint32_t*> flips(rows.size(), inverted.data());
    for (auto _ : state) {
        box({rows.data(), nullptr, flips.data(), columns.data(), side}, b.Dst.data(), side, side,
            b.Work);
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

// The unit of every ratio: a plain copy of the buffer the routines write, cx * cy * 4 bytes.
void Copy(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Buffers b(side);
    for (auto _ : state) {
        std::memcpy(b.Dst.data(), b.Src.data(), b.Src.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

void Invert(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Buffers b(side);
    for (auto _ : state) {
        InvertColours(b.Src.data(), b.Dst.data(), side, side);
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

// Pixel mode's stage as the loupe's canvas runs it: the grid of the zoom (state.range(1)
// tenths) from the smoothed buffer into the other, then the centre pixel's frame.
void Grid(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const float zoom = static_cast<float>(state.range(1)) / 10;
    const LoupeGeometry g = ComputeGeometry({side, side}, side, side, zoom);
    const PixelGrid grid = GridFor(g, zoom);
    const Rect centre = *CentrePixelSpan(g);
    Buffers b(side);
    GridScratch scratch;
    for (auto _ : state) {
        DrawGrid(b.Src.data(), b.Dst.data(), side, side, grid.Columns, grid.Rows, scratch);
        FrameSpan(b.Dst.data(), side, side, centre);
        benchmark::DoNotOptimize(b.Dst.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(Invert)->Name("Invert")->Arg(200)->Arg(500);
BENCHMARK(Grid)
    ->Name("Grid")
    ->Args({200, 20})
    ->Args({200, 40})
    ->Args({200, 80})
    ->Args({500, 20})
    ->Args({500, 40})
    ->Args({500, 80});
BENCHMARK(Copy)->Name("Copy")->Arg(200)->Arg(500);
BENCHMARK(RowTable)->Name("RowTable")->ArgsProduct({{200, 500}, {1, 2, 4, 8}, {1, 2}});
BENCHMARK(Fast<SmoothSimple>)->Name("SmoothSimple")->Arg(200)->Arg(500);
BENCHMARK(Fast<SmoothComplex>)->Name("SmoothComplex")->Arg(200)->Arg(500);
BENCHMARK(Reference<SmoothSimpleReference>)->Name("SimpleReference")->Arg(200)->Arg(500);
BENCHMARK(Reference<SmoothComplexReference>)->Name("ComplexReference")->Arg(200)->Arg(500);

int main(int argc, char** argv) {
    const struct {
        const char* Name;
        Path On;
    } paths[] = {{"Sse2", Path::Sse2}, {"Avx2", Path::Avx2}};
    // Each instruction-set path on its own, where this processor has it.
    for (const auto& path : paths) {
        if (!PathAvailable(path.On)) {
            continue;
        }
        for (int radius : {1, 2}) {
            const std::string name = std::string(radius == 1 ? "Simple" : "Complex") + path.Name;
            benchmark::RegisterBenchmark(name.c_str(), Time, BoxOn(path.On, radius))
                ->Arg(200)
                ->Arg(500);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
