// Plays a copy of the program that runs as administrator, for the end-to-end tests: a start
// with normal rights may not open its single-instance mark. Under Wine every program runs
// as administrator, so the mark is made here with an empty access list, which refuses every
// request to open it as the elevated copy's mark refuses the start's.
// "hold_elevated <ready file> <release file> [<asked file>]" takes the mark, with the third
// argument also a hidden loupe window marked as the program marks its own, which creates
// the asked file when a start asks it to show itself; it creates the ready file, and ends
// once the release file exists. Exit code 0 when done, 1 for bad arguments, 2 when the mark
// could not be made as asked, 3 when the ready file could not be made, 4 when no release
// came within 60 s, 5 when the window could not be made.
#include "desktop/single_instance.h"
#include "framework/handles.h"

#include "ready_file.h"

#include <windows.h>

#include <cstdio>

namespace {

// The program's mark, as it asks Windows for it (desktop/single_instance.cpp).
constexpr wchar_t MutexName[] = L"Local\\Oculane.SingleInstance";

const char* AskedFile = nullptr;

LRESULT CALLBACK LoupeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ShowLoupeRequest() && AskedFile) {
        CreateReadyFile(AskedFile);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeMarkedWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = LoupeProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HoldElevatedLoupe";
    if (!::RegisterClassW(&wc)) {
        return nullptr;
    }
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"elevated loupe", WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, wc.hInstance, nullptr);
    if (window) {
        MarkLoupeWindow(window);
    }
    return window;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: hold_elevated <ready file> <release file> [<asked file>]\n");
        return 1;
    }
    SECURITY_DESCRIPTOR refuseAll{};
    ::InitializeSecurityDescriptor(&refuseAll, SECURITY_DESCRIPTOR_REVISION);
    ACL empty{};
    ::InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    ::SetSecurityDescriptorDacl(&refuseAll, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &refuseAll, FALSE};
    ::SetLastError(ERROR_SUCCESS);
    const fw::KernelObject mark(::CreateMutexW(&attributes, FALSE, MutexName));
    if (!mark || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        return 2;
    }
    // Asked for before the ready file, as hold_instance does, so that the start under test
    // does not wait for the desktop process.
    ::GetDesktopWindow();
    HWND window = nullptr;
    if (argc == 4) {
        AskedFile = argv[3];
        window = MakeMarkedWindow();
        if (!window) {
            return 5;
        }
    }
    if (!CreateReadyFile(argv[1])) {
        return 3;
    }
    if (!WaitForReleaseFile(argv[2])) {
        return 4;
    }
    if (window) {
        ::DestroyWindow(window);
    }
    return 0; // the mark goes with this scope
}
