#include "pixels/enlarge.h"

#include "pixels/cpu_features.h"

#include <cstring>

namespace enlarge {

void RowPortable(const uint32_t* in, int32_t /*inCx*/, uint32_t* out, const int32_t* columns,
                 int32_t cx) {
    for (int32_t x = 0; x < cx; ++x) {
        out[x] = in[columns[x]];
    }
}

RowKernel Avx2Row() {
#if defined(OCULANE_AVX2_PATH)
    // Asked once: the answer cannot change while the program runs.
    static const RowKernel kernel = ProcessorHasAvx2() ? RowAvx2 : nullptr;
    return kernel;
#else
    return nullptr;
#endif
}

RowKernel ChosenRow() {
    const RowKernel avx2 = Avx2Row();
    return avx2 ? avx2 : RowPortable;
}

} // namespace enlarge

void Enlarge(const uint32_t* src, size_t srcStride, int32_t srcCx, uint32_t* dst, int32_t cx,
             int32_t cy, const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const enlarge::RowKernel row = enlarge::ChosenRow();
    const size_t width = static_cast<size_t>(cx);
    for (int32_t y = 0; y < cy; ++y) {
        uint32_t* out = dst + static_cast<size_t>(y) * width;
        if (y > 0 && rows[static_cast<size_t>(y)] == rows[static_cast<size_t>(y) - 1]) {
            // Most rows repeat the one above: one copy, which the library does at memory speed.
            std::memcpy(out, out - width, width * sizeof(uint32_t));
            continue;
        }
        row(src + static_cast<size_t>(rows[static_cast<size_t>(y)]) * srcStride, srcCx, out,
            columns.data(), cx);
    }
}
