#include "framework/whole_file.h"

#include "base/system_errors.h"
#include "framework/whole_file_rules.h"
#include "framework/wide.h"

#include <windows.h>

#include <algorithm>
#include <optional>

static_assert(system_error::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(system_error::SharingViolation == ERROR_SHARING_VIOLATION);
static_assert(system_error::FileExists == ERROR_FILE_EXISTS);
static_assert(system_error::AlreadyExists == ERROR_ALREADY_EXISTS);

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

// Runs a rename or a delete again while a scanner or the like refuses it for a moment.
template <class Operation>
bool WithRetries(Operation operation) {
    for (unsigned waited = 0;;) {
        if (operation()) {
            return true;
        }
        const std::optional<unsigned> wait = RetryWait(::GetLastError(), waited);
        if (!wait) {
            return false;
        }
        ::Sleep(*wait);
        waited += *wait;
    }
}

// Writes the bytes to a new file and flushes it to the disk. The file is created here or not
// at all: one of that name already there is somebody else's. created tells whether this
// write made a file at path, which is then the caller's to delete.
bool WriteNewFile(const wchar_t* path, std::string_view bytes, bool& created) {
    HANDLE file =
        ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    created = file != INVALID_HANDLE_VALUE;
    if (!created) {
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
    const std::u16string full = Utf16(FullPath(path));
    for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const WholeFilePaths paths = PathsForWholeFile(full, ::GetCurrentProcessId(), attempt);
        const wchar_t* target = Wide(paths.Target.c_str());
        const wchar_t* temporary = Wide(paths.Temporary.c_str());
        bool created = false;
        const bool written =
            WriteNewFile(temporary, bytes, created) && WithRetries([&] {
                return ::MoveFileExW(temporary, target,
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            });
        if (written) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (created) {
            WithRetries([&] { return ::DeleteFileW(temporary); });
            return false;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return false;
        }
        // A file this write did not make has the name: another one, and that file stays.
    }
    return false;
}

} // namespace fw
