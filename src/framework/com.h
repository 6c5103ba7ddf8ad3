// COM on the user-interface thread for one scope, and move-only owners of COM interfaces and
// of the memory COM hands out.
#pragma once

#include <objbase.h>

#include <utility>

namespace fw {

// The thread in COM's single-threaded apartment, as the shell's dialogs want it, for one
// scope. A thread that some code already put into the other kind of apartment stays there:
// in-process objects work in both.
class ComApartment {
public:
    ComApartment()
        : Result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(Result)) {
            ::CoUninitialize(); // once for every successful call, S_FALSE included
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether COM objects can be made on this thread now.
    explicit operator bool() const { return SUCCEEDED(Result) || Result == RPC_E_CHANGED_MODE; }
    // Why they cannot, or S_OK.
    HRESULT Error() const { return *this ? S_OK : Result; }

private:
    HRESULT Result;
};

// One reference to a COM interface, released once.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : Value(std::exchange(other.Value, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            Value = std::exchange(other.Value, nullptr);
        }
        return *this;
    }

    Interface* Get() const { return Value; }
    Interface* operator->() const { return Value; }
    explicit operator bool() const { return Value != nullptr; }

    // Where a function that hands out a new reference puts it; the old one goes first.
    Interface** Put() {
        Reset();
        return &Value;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    void Reset() {
        if (Value) {
            std::exchange(Value, nullptr)->Release();
        }
    }

private:
    Interface* Value = nullptr;
};

// Memory that a COM function allocated for its caller, such as a path it returns.
struct FreeCoTaskMemory {
    void operator()(void* memory) const { ::CoTaskMemFree(memory); }
};

} // namespace fw
