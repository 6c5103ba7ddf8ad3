// Pixel mode's marks on the enlarged view: the grid between the enlarged pixels and the frame
// around the one under the pointer. Stages after the smoothing and the inversion, over the
// same 32-bit top-down pixel buffers: blue, green, red and an unused fourth byte a pixel,
// rows of exactly cx pixels. The fourth byte takes no part: what it holds afterwards is
// unspecified.
#pragma once

#include "base/geometry_types.h"

#include <cstdint>
#include <vector>

// What a grid line does to each channel of its pixels: every value moves by exactly 128, so a
// line shows on any picture, grey included, and one operation draws it.
constexpr uint8_t GridFlip = 0x80;
// The same for a whole pixel: each of the three colour channels, in one XOR.
constexpr uint32_t GridFlipPixel = 0x010101u * GridFlip;

// Working memory the grid keeps between calls: the flips of one row, a pixel each, so a
// paint allocates nothing once the loupe has been painted at its current size.
using GridScratch = std::vector<uint32_t>;

// Copies the picture from src to dst with the grid on it: each pixel on one of the columns or
// rows (ascending; any outside the picture are passed over) has each colour channel XOR GridFlip,
// once, also where a column and a row cross. src and dst may be the same buffer; a paint's
// source stays as it was when they are not. Nothing is written for an empty or negative size.
void DrawGrid(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy,
              const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
              GridScratch& scratch);

// Frames span (its pixels right and bottom exclusive) with two one-pixel rings just outside
// it, black inside and white outside, so the frame shows on any picture; what falls beyond
// the picture is left out. The span's own pixels stay as they are. The measuring mark's
// frame swaps the colours, so it tells itself from the centre's.
constexpr uint32_t FrameBlack = 0x000000u, FrameWhite = 0xFFFFFFu;
void FrameSpan(uint32_t* bits, int32_t cx, int32_t cy, const Rect& span,
               uint32_t inner = FrameBlack, uint32_t outer = FrameWhite);
