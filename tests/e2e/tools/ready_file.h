// A tool tells the test that it is ready by creating a file the test waits for, and the test
// lets it go on by creating another.
#pragma once

#include <windows.h>

inline bool CreateReadyFile(const char* path) {
    HANDLE file =
        ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && ::CloseHandle(file);
}

// Waits for the test's release file, at most limitMs; the thread's messages are dispatched
// meanwhile, so that a window of the tool still answers. False when none came in time.
inline bool WaitForReleaseFile(const char* path, DWORD limitMs = 60000) {
    const DWORD start = ::GetTickCount();
    while (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        if (::GetTickCount() - start >= limitMs) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&message);
        }
    }
    return true;
}
