#include "framework/whole_file.h"

#include "base/system_errors.h"
#include "framework/whole_file_rules.h"
#include "framework/wide.h"

#include <windows.h>

#include <algorithm>
#include <optional>

// The codes the pure decisions name, as Windows has them.
static_assert(system_error::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(system_error::PathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(system_error::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(system_error::InvalidDrive == ERROR_INVALID_DRIVE);
static_assert(system_error::SharingViolation == ERROR_SHARING_VIOLATION);
static_assert(system_error::FileExists == ERROR_FILE_EXISTS);
static_assert(system_error::InvalidName == ERROR_INVALID_NAME);
static_assert(system_error::BadPathName == ERROR_BAD_PATHNAME);
static_assert(system_error::AlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(system_error::FileNameTooLong == ERROR_FILENAME_EXCED_RANGE);
static_assert(system_error::NotADirectory == ERROR_DIRECTORY);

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

// Runs a rename or a delete again while a scanner or the like refuses it for a moment. The
// error it ended with, or none.
template <class Operation>
DWORD WithRetries(Operation operation) {
    for (unsigned waited = 0;;) {
        if (operation()) {
            return ERROR_SUCCESS;
        }
        const DWORD error = ::GetLastError();
        const std::optional<unsigned> wait = RetryWait(error, waited);
        if (!wait) {
            return error;
        }
        ::Sleep(*wait);
        waited += *wait;
    }
}

// The error of the call that just failed; never none, so that a failure stays one.
DWORD LastError() {
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

// Writes the bytes to a new file and flushes it to the disk. The file is created here or not
// at all: one of that name already there is somebody else's. created tells whether this
// write made a file at path, which is then the caller's to delete.
DWORD WriteNewFile(const wchar_t* path, std::string_view bytes, bool& created) {
    HANDLE file =
        ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    created = file != INVALID_HANDLE_VALUE;
    if (!created) {
        return LastError();
    }
    DWORD error = ERROR_SUCCESS;
    for (size_t done = 0; error == ERROR_SUCCESS && done < bytes.size();) {
        // WriteFile takes at most 4 GiB less one byte at a time.
        const auto part = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, part, &written, nullptr)) {
            error = LastError();
        } else if (written != part) {
            error = ERROR_DISK_FULL; // what a short write means for a file on a disk
        }
        done += written;
    }
    if (error == ERROR_SUCCESS && !::FlushFileBuffers(file)) {
        error = LastError();
    }
    if (!::CloseHandle(file) && error == ERROR_SUCCESS) {
        error = LastError();
    }
    return error;
}

} // namespace

WriteResult WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    const std::u16string full = Utf16(FullPath(path));
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const WholeFilePaths paths = PathsForWholeFile(full, ::GetCurrentProcessId(), attempt);
        const wchar_t* target = Wide(paths.Target.c_str());
        const wchar_t* temporary = Wide(paths.Temporary.c_str());
        bool created = false;
        error = WriteNewFile(temporary, bytes, created);
        if (error == ERROR_SUCCESS) {
            error = WithRetries([&] {
                return ::MoveFileExW(temporary, target,
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            });
        }
        if (error == ERROR_SUCCESS) {
            return {};
        }
        if (created) {
            WithRetries([&] { return ::DeleteFileW(temporary); });
            return {error};
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return {error};
        }
        // A file this write did not make has the name: another one, and that file stays.
    }
    return {error};
}

} // namespace fw
