// A tool tells the test that it is ready by creating a file the test waits for.
#pragma once

#include <windows.h>

inline bool CreateReadyFile(const char* path) {
    HANDLE file =
        ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && ::CloseHandle(file);
}
