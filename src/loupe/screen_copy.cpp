#include "loupe/screen_copy.h"

#include "framework/handles.h"
#include "loupe/behaviour.h"

#include <cstring>

namespace {

// A moveable global block, freed unless the clipboard took it.
struct FreeGlobal {
    void operator()(HGLOBAL h) const { ::GlobalFree(h); }
};
using GlobalBlock = fw::Owned<HGLOBAL, FreeGlobal>;

// How long to wait for another program to let the clipboard go: clipboard managers and
// viewers open it for a moment whenever it changes.
constexpr ULONGLONG ClipboardWaitMs = 100;
constexpr DWORD ClipboardRetryMs = 10;

bool OpenClipboardPatiently(HWND owner) {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        if (::OpenClipboard(owner)) {
            return true;
        }
        if (::GetTickCount64() - start >= ClipboardWaitMs) {
            return false;
        }
        ::Sleep(ClipboardRetryMs);
    }
}

// The clipboard, open for one scope.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) : IsOpen(OpenClipboardPatiently(owner)) {}
    ~OpenClipboardScope() {
        if (IsOpen) {
            ::CloseClipboard();
        }
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return IsOpen; }

private:
    bool IsOpen;
};

} // namespace

Rect VirtualScreen() {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void CopyScreenArea(HDC target, HDC screen, const Rect& area) {
    const Rect part = ScreenPart(area, VirtualScreen());
    if (part != area) {
        ::PatBlt(target, 0, 0, area.Width(), area.Height(), BLACKNESS);
    }
    if (part.Width() > 0) {
        ::BitBlt(target, part.Left - area.Left, part.Top - area.Top, part.Width(), part.Height(),
                 screen, part.Left, part.Top, SRCCOPY);
    }
}

bool CopyScreenToClipboard(HWND owner, const Rect& area) {
    const int cx = area.Width(), cy = area.Height();
    if (!SurfacesFit(cx, cy)) { // also keeps the block's size within 32 bits
        return false;
    }
    const fw::WindowDc screen(nullptr, ::GetDC(nullptr));
    if (!screen) {
        return false;
    }
    const fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), cx, cy));
    const fw::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
    if (!bitmap || !dc) {
        return false;
    }
    {
        // GetDIBits below wants the bitmap out of every device context again.
        const fw::ScopedSelect select(dc.Get(), bitmap.Get());
        CopyScreenArea(dc.Get(), screen.Get(), area);
    }

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = cx;
    header.biHeight = cy; // bottom-up, as CF_DIB readers expect most
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const size_t stride = (static_cast<size_t>(cx) * 3 + 3) & ~size_t{3};
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(cy));

    GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage));
    if (!block) {
        return false;
    }
    auto* dib = static_cast<BYTE*>(::GlobalLock(block.Get()));
    if (!dib) {
        return false;
    }
    std::memcpy(dib, &header, sizeof header);
    const int rows =
        ::GetDIBits(screen.Get(), bitmap.Get(), 0, static_cast<UINT>(cy), dib + sizeof header,
                    reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
    ::GlobalUnlock(block.Get());
    if (rows != cy) {
        return false;
    }

    const OpenClipboardScope clipboard(owner);
    if (!clipboard || !::EmptyClipboard()) {
        return false;
    }
    if (!::SetClipboardData(CF_DIB, block.Get())) {
        return false;
    }
    block.Release(); // the clipboard owns the block from now on
    return true;
}
