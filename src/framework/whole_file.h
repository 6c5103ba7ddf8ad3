// Files that are written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// What a write came to: the system's error code of the step that failed, or none.
struct WriteResult {
    uint32_t Error = 0; // ERROR_SUCCESS
    explicit operator bool() const { return Error == 0; }
};

// Writes bytes to a temporary file beside path and renames it over path only once it is
// complete and flushed to the disk. A folder that cannot be written, a file that cannot be
// replaced or a full disk so leave whatever path held before, and no temporary file; a file
// that this write did not create is never touched. A rename or a delete that a scanner refuses
// for a moment is tried again for about 100 ms. Paths of any length. False, with the reason,
// when path was not written.
[[nodiscard]] WriteResult WriteWholeFile(const std::wstring& path, std::string_view bytes);

} // namespace fw
