// Move-only owners for GDI, USER, kernel and registry handles. Each deletes its handle exactly
// once; copies are deleted because a copied owner would delete twice.
#pragma once

#include <windows.h>

#include <utility>

namespace fw {

template <class Handle, class Deleter>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle h) : Value(h) {}
    ~Owned() { Reset(); }

    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : Value(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    Handle Get() const { return Value; }
    explicit operator bool() const { return Value != nullptr; }

    // Gives the handle up without deleting it, for handles Windows takes over.
    Handle Release() { return std::exchange(Value, nullptr); }

    void Reset(Handle h = nullptr) {
        if (Value) {
            Deleter{}(Value);
        }
        Value = h;
    }

private:
    Handle Value = nullptr;
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ h) const { ::DeleteObject(h); }
};
struct DeleteDc {
    void operator()(HDC h) const { ::DeleteDC(h); }
};
struct DestroyIconHandle {
    void operator()(HICON h) const { ::DestroyIcon(h); }
};
struct DestroyMenuHandle {
    void operator()(HMENU h) const { ::DestroyMenu(h); }
};
struct UnhookHook {
    void operator()(HHOOK h) const { ::UnhookWindowsHookEx(h); }
};
struct CloseKernelHandle {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
struct FreeLibraryHandle {
    void operator()(HMODULE h) const { ::FreeLibrary(h); }
};
struct CloseRegistryKey {
    void operator()(HKEY h) const { ::RegCloseKey(h); }
};

using Brush = Owned<HBRUSH, DeleteGdiObject>;
using Pen = Owned<HPEN, DeleteGdiObject>;
using Region = Owned<HRGN, DeleteGdiObject>;
using Bitmap = Owned<HBITMAP, DeleteGdiObject>;
using MemoryDc = Owned<HDC, DeleteDc>;
using Icon = Owned<HICON, DestroyIconHandle>;
using Menu = Owned<HMENU, DestroyMenuHandle>;
using Hook = Owned<HHOOK, UnhookHook>;
using KernelObject = Owned<HANDLE, CloseKernelHandle>; // a mutex, event or the like
using RegistryKey = Owned<HKEY, CloseRegistryKey>;
using Library = Owned<HMODULE, FreeLibraryHandle>;

// A device context of a window, given back to that same window.
class WindowDc {
public:
    WindowDc() = default;
    WindowDc(HWND window, HDC dc) : Window(window), Dc(dc) {}
    ~WindowDc() { Reset(); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    WindowDc(WindowDc&& other) noexcept
        : Window(other.Window), Dc(std::exchange(other.Dc, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            Reset();
            Window = other.Window;
            Dc = std::exchange(other.Dc, nullptr);
        }
        return *this;
    }

    HDC Get() const { return Dc; }
    explicit operator bool() const { return Dc != nullptr; }
    void Reset() {
        if (Dc) {
            ::ReleaseDC(Window, std::exchange(Dc, nullptr));
        }
    }

private:
    HWND Window = nullptr;
    HDC Dc = nullptr;
};

// An object selected into a device context for one scope; the previous one goes back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : Dc(dc), Previous(::SelectObject(dc, object)) {}
    ~ScopedSelect() { ::SelectObject(Dc, Previous); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC Dc;
    HGDIOBJ Previous;
};

// A memory device context holding one bitmap at a time. The bitmap the context held at
// first is kept and selected back before the context and its bitmap are deleted.
class MemorySurface {
public:
    MemorySurface() = default;
    explicit MemorySurface(HDC reference) : Dc(::CreateCompatibleDC(reference)) {}
    ~MemorySurface() { Destroy(); }

    void Create(HDC reference) {
        Destroy();
        Dc.Reset(::CreateCompatibleDC(reference));
    }
    void Destroy() {
        if (Dc && Original) {
            ::SelectObject(Dc.Get(), Original);
        }
        Original = nullptr;
        Dc.Reset();
        Current.Reset();
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC Get() const { return Dc.Get(); }
    HBITMAP Bitmap() const { return Current.Get(); }

    // Selects the new bitmap, which takes the old one out, and only then deletes the old one.
    void Replace(fw::Bitmap bitmap) {
        if (!Dc || !bitmap) {
            if (Dc && Original) {
                ::SelectObject(Dc.Get(), Original);
            }
            Current = std::move(bitmap);
            return;
        }
        HGDIOBJ previous = ::SelectObject(Dc.Get(), bitmap.Get());
        if (!Original) {
            Original = previous;
        }
        Current = std::move(bitmap);
    }

private:
    MemoryDc Dc;
    HGDIOBJ Original = nullptr;
    fw::Bitmap Current;
};

} // namespace fw
