// A stand-in for a DLL that a download left beside the program. Once loaded, it leaves an empty
// file "<its own path>.loaded" beside itself, and does nothing else. The release test links it
// under the name of each DLL it plants, exporting the names the program imports from that DLL
// (all of them this one stub), so that a load that would resolve the program's imports gets as
// far as this entry point.
#include <windows.h>

extern "C" int MarkerStub() {
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH + 8];
        const DWORD length = ::GetModuleFileNameW(self, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            ::lstrcpyW(path + length, L".loaded");
            const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                ::CloseHandle(file);
            }
        }
    }
    return TRUE;
}
