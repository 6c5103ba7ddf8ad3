#include "framework/whole_file.h"

#include <windows.h>

#include <algorithm>

namespace fw {
namespace {

// Writes the bytes to a new file and flushes it to the disk.
bool WriteNewFile(const std::wstring& path, std::string_view bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        // WriteFile takes at most 4 GiB less one byte at a time.
        const auto part = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        ok = ::WriteFile(file, bytes.data() + done, part, &written, nullptr) && written == part;
        done += written;
    }
    ok = ok && ::FlushFileBuffers(file);
    return ::CloseHandle(file) && ok;
}

} // namespace

bool WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    // The process id keeps two copies of the program saving at once apart.
    const std::wstring temporary = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const bool written = WriteNewFile(temporary, bytes) &&
                         ::MoveFileExW(temporary.c_str(), path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        ::DeleteFileW(temporary.c_str());
    }
    return written;
}

} // namespace fw
