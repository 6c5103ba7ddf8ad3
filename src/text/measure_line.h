// The second line of pixel mode's readout while a mark is set, free of Windows.
#pragma once

#include "loupe/measure.h"

#include <cstdint>
#include <string>

// The size, and where the monitor's effective DPI is not 96 the size in its scale too, in
// the language's words and decimal sign: "13 × 6 (8.7 × 4 at 150 %)". A dpi of 96 or 0
// gives the size alone, "13 × 6".
std::u16string MeasureLineText(MeasuredSize s, uint32_t dpi, int32_t language);
