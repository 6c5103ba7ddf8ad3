// The Windows error codes that pure decisions name, with the values of winerror.h, which the
// platform-free code cannot include.
#pragma once

#include <cstdint>

namespace system_error {

constexpr uint32_t FileNotFound = 2;      // ERROR_FILE_NOT_FOUND
constexpr uint32_t PathNotFound = 3;      // ERROR_PATH_NOT_FOUND
constexpr uint32_t AccessDenied = 5;      // ERROR_ACCESS_DENIED
constexpr uint32_t InvalidDrive = 15;     // ERROR_INVALID_DRIVE
constexpr uint32_t SharingViolation = 32; // ERROR_SHARING_VIOLATION
constexpr uint32_t FileExists = 80;       // ERROR_FILE_EXISTS
constexpr uint32_t InvalidName = 123;     // ERROR_INVALID_NAME
constexpr uint32_t BadPathName = 161;     // ERROR_BAD_PATHNAME
constexpr uint32_t AlreadyExists = 183;   // ERROR_ALREADY_EXISTS
constexpr uint32_t FileNameTooLong = 206; // ERROR_FILENAME_EXCED_RANGE
constexpr uint32_t NotADirectory = 267;   // ERROR_DIRECTORY

} // namespace system_error
