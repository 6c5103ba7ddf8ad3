#include "desktop/screen_copy.h"

#include "desktop/monitors.h"

#include "framework/handles.h"
#include "loupe/behaviour.h"

#include <cstring>
#include <new>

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

// Empties the clipboard and hands it block as format; the clipboard owns the block from then
// on. False, with the block still ours, when the clipboard stays busy or refuses it.
bool PutOnClipboard(HWND owner, UINT format, GlobalBlock& block) {
    const OpenClipboardScope clipboard(owner);
    if (!clipboard || !::EmptyClipboard()) {
        return false;
    }
    if (!::SetClipboardData(format, block.Get())) {
        return false;
    }
    block.Release(); // the clipboard owns the block from now on
    return true;
}

} // namespace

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

namespace {

void DrawWindowOver(HDC target, HWND shown, const Rect& area) {
    RECT place{};
    if (!::IsWindowVisible(shown) || !::GetWindowRect(shown, &place)) {
        return;
    }
    const int x = place.left - area.Left, y = place.top - area.Top;
    const fw::WindowDc source(shown, ::GetWindowDC(shown));
    fw::Region shape(::CreateRectRgn(0, 0, 0, 0));
    const bool shaped = shape && ::GetWindowRgn(shown, shape.Get()) != ERROR;
    if (shaped) {
        ::OffsetRgn(shape.Get(), x, y);
        ::SelectClipRgn(target, shape.Get());
    }
    ::BitBlt(target, x, y, place.right - place.left, place.bottom - place.top, source.Get(), 0, 0,
             SRCCOPY);
    if (shaped) {
        ::SelectClipRgn(target, nullptr);
    }
}

} // namespace

std::optional<ScreenPicture> CaptureScreenPicture(const Rect& area, HWND shown) {
    const int cx = area.Width(), cy = area.Height();
    if (!SurfacesFit(cx, cy)) { // also keeps the picture's size within 32 bits
        return std::nullopt;
    }
    const fw::WindowDc screen(nullptr, ::GetDC(nullptr));
    if (!screen) {
        return std::nullopt;
    }
    const fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), cx, cy));
    const fw::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
    if (!bitmap || !dc) {
        return std::nullopt;
    }
    {
        // GetDIBits below wants the bitmap out of every device context again.
        const fw::ScopedSelect select(dc.Get(), bitmap.Get());
        CopyScreenArea(dc.Get(), screen.Get(), area);
        if (shown) {
            DrawWindowOver(dc.Get(), shown, area);
        }
    }

    ScreenPicture picture;
    BITMAPINFOHEADER& header = picture.Header;
    header.biSize = sizeof header;
    header.biWidth = cx;
    header.biHeight = cy; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(picture.Stride() * static_cast<size_t>(cy));
    try {
        picture.Bits.resize(header.biSizeImage);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // called from a window procedure: nothing may unwind out
    }
    // GetDIBits fills in the header it is given; the picture keeps its own.
    BITMAPINFOHEADER filled = header;
    const int rows =
        ::GetDIBits(screen.Get(), bitmap.Get(), 0, static_cast<UINT>(cy), picture.Bits.data(),
                    reinterpret_cast<BITMAPINFO*>(&filled), DIB_RGB_COLORS);
    if (rows != cy) {
        return std::nullopt;
    }
    return picture;
}

bool CopyScreenToClipboard(HWND owner, const Rect& area, HWND shown) {
    const std::optional<ScreenPicture> picture = CaptureScreenPicture(area, shown);
    if (!picture) {
        return false;
    }
    const BITMAPINFOHEADER& header = picture->Header;
    GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE, sizeof header + picture->Bits.size()));
    if (!block) {
        return false;
    }
    auto* dib = static_cast<BYTE*>(::GlobalLock(block.Get()));
    if (!dib) {
        return false;
    }
    std::memcpy(dib, &header, sizeof header);
    std::memcpy(dib + sizeof header, picture->Bits.data(), picture->Bits.size());
    ::GlobalUnlock(block.Get());
    return PutOnClipboard(owner, CF_DIB, block);
}

bool CopyTextToClipboard(HWND owner, std::u16string_view text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t); // with its terminating zero
    GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) {
        return false;
    }
    auto* chars = static_cast<char16_t*>(::GlobalLock(block.Get()));
    if (!chars) {
        return false;
    }
    std::memcpy(chars, text.data(), text.size() * sizeof(char16_t));
    chars[text.size()] = u'\0';
    ::GlobalUnlock(block.Get());
    return PutOnClipboard(owner, CF_UNICODETEXT, block);
}
