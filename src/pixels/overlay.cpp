#include "pixels/overlay.h"

#include <algorithm>
#include <cstring>

Overlay Overlay::FromDrawings(const uint32_t* overBlack, const uint32_t* overWhite, size_t count) {
    Overlay layer;
    constexpr uint32_t Colour = 0xFFFFFF;
    size_t i = 0;
    while (i < count) {
        if (((overBlack[i] ^ overWhite[i]) & Colour) != 0) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < count && ((overBlack[i] ^ overWhite[i]) & Colour) == 0) {
            layer.Drawn.push_back(overBlack[i]);
            ++i;
        }
        layer.Runs.push_back({first, i - first});
    }
    return layer;
}

void Overlay::Apply(uint32_t* bits) const {
    const uint32_t* from = Drawn.data();
    for (const Run& run : Runs) {
        std::memcpy(bits + run.At, from, run.Length * sizeof(uint32_t));
        from += run.Length;
    }
}

void Overlay::Save(const uint32_t* bits, std::vector<uint32_t>& saved) const {
    saved.resize(Drawn.size());
    uint32_t* to = saved.data();
    for (const Run& run : Runs) {
        std::memcpy(to, bits + run.At, run.Length * sizeof(uint32_t));
        to += run.Length;
    }
}

void Overlay::Restore(uint32_t* bits, const std::vector<uint32_t>& saved) const {
    const uint32_t* from = saved.data();
    const size_t available = std::min(saved.size(), Drawn.size());
    size_t done = 0;
    for (const Run& run : Runs) {
        if (done + run.Length > available) {
            break;
        }
        std::memcpy(bits + run.At, from, run.Length * sizeof(uint32_t));
        from += run.Length;
        done += run.Length;
    }
}
