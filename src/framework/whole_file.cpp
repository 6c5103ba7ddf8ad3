#include "framework/whole_file.h"

#include "framework/whole_file_rules.h"
#include "framework/wide.h"

#include <windows.h>

#include <algorithm>

namespace fw {
namespace {

// The path made absolute and cleaned up as Windows does it (a relative path, "..", "/"), of
// any length; the path as it is when Windows cannot, for CreateFile to say why.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return path;
    }
    full.resize(length);
    return full;
}

// Writes the bytes to a new file and flushes it to the disk.
bool WriteNewFile(const wchar_t* path, std::string_view bytes) {
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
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
    const WholeFilePaths paths = PathsForWholeFile(Utf16(FullPath(path)), ::GetCurrentProcessId());
    const wchar_t* target = Wide(paths.Target.c_str());
    const wchar_t* temporary = Wide(paths.Temporary.c_str());
    const bool written =
        WriteNewFile(temporary, bytes) &&
        ::MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        ::DeleteFileW(temporary);
    }
    return written;
}

} // namespace fw
