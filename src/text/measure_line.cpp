#include "text/measure_line.h"

#include "base/number_text.h"
#include "text/string_tables.h"

std::u16string MeasureLineText(MeasuredSize s, uint32_t dpi, int32_t language) {
    std::u16string line = SizeText(s);
    if (dpi == 0 || dpi == 96) {
        return line;
    }
    // The decimal sign goes with the words, chosen as TableOf chooses them.
    const char16_t decimalSeparator = &TableOf(language) == &RussianTable ? u',' : u'.';
    line += u' ';
    line += FillPattern(WideText(language, NamedText::SizeInScale),
                        ScaledSizeText(s, dpi, decimalSeparator), DecimalText(ScalePercent(dpi)));
    return line;
}
