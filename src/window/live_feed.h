// The two captures the live view compares: the one its picture was last drawn from and a
// fresh one, each a 32-bit top-down DIB of the loupe's size whose bytes can be compared.
#pragma once

#include "framework/handles.h"
#include "loupe/geometry.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

class LiveFeed {
public:
    LiveFeed() = default;
    LiveFeed(const LiveFeed&) = delete;
    LiveFeed& operator=(const LiveFeed&) = delete;

    // Made at each show, for its geometry; nothing where the surfaces cannot be made.
    void Make(const LoupeGeometry& g);
    bool Ready() const { return Bytes != 0; }

    // Where the next capture goes, and the one the picture was drawn from.
    HDC Fresh() const { return Surface(FreshIsFirst).Dc.Get(); }
    HDC Last() const { return Surface(!FreshIsFirst).Dc.Get(); }
    // Whether the fresh capture holds other pixels than the last.
    bool FreshDiffers() const;
    // The fresh capture becomes the last, and the last the place of the next.
    void TakeFresh() { FreshIsFirst = !FreshIsFirst; }
    // A capture taken elsewhere (the loupe's own capture surface) kept as the last.
    void KeepAsLast(HDC from, const LoupeGeometry& g);

private:
    struct Dib {
        fw::MemorySurface Dc;
        uint8_t* Bits = nullptr;
    };
    const Dib& Surface(bool first) const { return first ? First : Second; }

    Dib First;
    Dib Second;
    bool FreshIsFirst = true;
    size_t Bytes = 0;
};
