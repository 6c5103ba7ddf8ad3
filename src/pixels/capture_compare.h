// Whether the live view has anything new to paint: a capture of the screen beneath the loupe
// against the one its last paint was drawn from.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the two buffers differ in any of their first bytes bytes: every byte of a 32-bit
// capture counts, the fourth of each pixel too, so a difference is never passed over. Two
// empty captures do not differ.
bool CapturesDiffer(const uint8_t* a, const uint8_t* b, size_t bytes);
