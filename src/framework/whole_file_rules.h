// The rules of writing a file whole, free of Windows: the paths the write goes through, and
// how long it waits out a moment's refusal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The \\?\ form of a full path, which Windows takes past MAX_PATH (260) characters:
// C:\dir\file becomes \\?\C:\dir\file and \\server\share\file \\?\UNC\server\share\file.
// Windows takes a path of that form as it stands, without the clean-up it gives others, so
// only a path that the clean-up would leave as it is gets the prefix: fully qualified,
// backslashes only, and no part empty, "." or "..", or ending in a dot or a space. Any
// other path, one in that form already among them, comes back unchanged.
std::u16string ExtendedLengthPath(std::u16string_view path);

// The longest name of a file (one part of a path) that NTFS and most other file systems take.
constexpr size_t LongestFileName = 255;

// The paths a whole-file write of the file at fullPath goes through: the file itself, and the
// temporary file beside it that is written first and then renamed over it, both in the form
// above where the path takes it, since the temporary path is longer than the file's. The
// temporary name is the file's with the process id, which keeps two copies of the program
// apart, attempt (0 first), which picks another name when a file that is not this write's
// stands in the way, and ".tmp" after it; the file's name is cut short where the temporary
// one would be longer than LongestFileName.
struct WholeFilePaths {
    std::u16string Target;
    std::u16string Temporary;
};
WholeFilePaths PathsForWholeFile(std::u16string_view fullPath, uint32_t processId,
                                 unsigned attempt);

// How many temporary names a write tries before it gives up.
constexpr unsigned TemporaryNameAttempts = 8;

// The milliseconds to wait before a rename or a delete that failed with error is tried again,
// waited milliseconds after its first try; nothing when it is not worth another. A scanner or
// a sync client that holds a new file open for a moment refuses it with a sharing violation
// (or access denied, for a file it holds that another replaces); it gets about 100 ms in all.
std::optional<unsigned> RetryWait(uint32_t error, unsigned waited);

} // namespace fw
