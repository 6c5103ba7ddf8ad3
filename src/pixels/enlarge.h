// The enlarged view's picture: each source pixel repeated over the columns and rows that show
// it, by a mapping worked out beforehand, over top-down 32-bit pixels (B, G, R and a fourth
// byte, copied as it is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Destination pixel (x, y) of the cx x cy picture dst becomes source pixel
// (columns[x], rows[y]) of src, whose rows lie srcStride pixels apart; dst's rows are exactly
// cx pixels. columns holds cx entries and rows cy, each a pixel of src. A row whose source row
// is the one above's is a copy of that row. Nothing is written for an empty size.
void Enlarge(const uint32_t* src, size_t srcStride, uint32_t* dst, int32_t cx, int32_t cy,
             const std::vector<int32_t>& columns, const std::vector<int32_t>& rows);
