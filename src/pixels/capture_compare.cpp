#include "pixels/capture_compare.h"

#include <cstring>

bool CapturesDiffer(const uint8_t* a, const uint8_t* b, size_t bytes) {
    // The library's comparison reads many bytes a step and stops at the first difference:
    // a picture that stands still costs one pass.
    return bytes != 0 && std::memcmp(a, b, bytes) != 0;
}
