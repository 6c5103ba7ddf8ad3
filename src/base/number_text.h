// Numbers as dialog boxes show and read them, and message patterns, free of Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Up to six significant digits: 2.3 shows as "2.3", 1 as "1".
std::string FormatNumber(double value);

// Numbers as a box is read: leading blanks skipped, reading stops at the first character
// that cannot continue the number ("50%" reads as 50). Nothing when no number starts there.
std::optional<double> ReadNumber(std::u16string_view text);
std::optional<int64_t> ReadInteger(std::u16string_view text);

// A message pattern with %1 and %2 replaced.
std::u16string FillPattern(std::u16string_view pattern, std::u16string_view first,
                           std::u16string_view second = {});
