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

// Folds a decimal number of any length, fed one character at a time, into a short text that
// strtod and strtof read to the same correctly rounded value as the whole text: leading zeros
// are counted, not kept; beyond MaxDigits significant digits only whether any of them is
// non-zero matters, and the exponent is adjusted for every digit dropped.
class DecimalFolder {
public:
    // More than the significant digits of any double that lies halfway between two others.
    static constexpr size_t MaxDigits = 800;

    void Negative() { Minus = true; }
    void IntegerDigit(char digit);
    void FractionDigit(char digit);
    void ExponentDigit(char digit);
    void NegativeExponent() { ExponentMinus = true; }

    // "[-]0.<digits>e<exponent>", or "[-]0" for a zero.
    std::string Text() const;

private:
    void Keep(char digit);

    bool Minus = false;
    std::string Digits;  // significant digits, the first non-zero
    bool Sticky = false; // a non-zero digit was dropped beyond Digits
    int64_t Point = 0;   // the value is 0.Digits x 10^(Point + Exponent)
    int64_t Exponent = 0;
    bool ExponentMinus = false;
};

// A whole number in decimal digits, "0" for zero.
std::u16string DecimalText(uint64_t value);

// A message pattern with %1 and %2 replaced.
std::u16string FillPattern(std::u16string_view pattern, std::u16string_view first,
                           std::u16string_view second = {});
