/*
 * Keeps two equal-sized pixel buffers that swap roles between fresh capture and last one drawn, so
 * that comparing their bytes shows whether the picture changed.
 */
#include "window/live_feed.h"

#include "framework/geometry.h"
#include "loupe/behaviour.h"
#include "pixels/capture_compare.h"

#include <utility>

void LiveFeed::Make(const LoupeGeometry& g) {
    // Stays zero unless both sections get made, so Ready() is false after a failure.
    Bytes = 0;
    const BITMAPINFO info = fw::TopDownDib(g.LoupeCx, g.LoupeCy, 32);
    bool made = SurfacesFit(g.LoupeCx, g.LoupeCy);
    for (Dib* dib : {&First, &Second}) {
        if (!dib->Dc.Get()) {
            dib->Dc.Create(nullptr);
        }
        void* pixels = nullptr;
        fw::Bitmap bitmap;
        if (made && dib->Dc.Get()) {
            bitmap.Reset(
                ::CreateDIBSection(dib->Dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
        }
        // Tested here because the move below empties bitmap.
        dib->Bits = bitmap ? static_cast<uint8_t*>(pixels) : nullptr;
        made = made && dib->Bits;
        dib->Dc.Replace(std::move(bitmap));
    }
    if (made) {
        // Rows of 32-bit pixels need no padding: 300 by 200 gives 240000 bytes.
        Bytes = size_t{4} * static_cast<size_t>(g.LoupeCx) * static_cast<size_t>(g.LoupeCy);
    }
}

bool LiveFeed::FreshDiffers() const {
    if (!Ready()) {
        // With no pair to compare, the capture counts as changed.
        return true;
    }
    ::GdiFlush(); // the captures' blits are done before their bytes are read
    return CapturesDiffer(Surface(FreshIsFirst).Bits, Surface(!FreshIsFirst).Bits, Bytes);
}

void LiveFeed::KeepAsLast(HDC from, const LoupeGeometry& g) {
    if (Ready()) {
        ::BitBlt(Last(), 0, 0, g.LoupeCx, g.LoupeCy, from, 0, 0, SRCCOPY);
    }
}
