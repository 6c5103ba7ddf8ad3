/*
 * Turns a failure code and the system's own text for it into words a message can show.
 * SystemErrorOf and InterfaceLanguageId settle which text to ask for. FailureReason then tidies
 * what came back, and falls back on ErrorCodeText when nothing but blanks is left.
 */
#include "text/failure_reason.h"

#include "base/number_text.h"
#include "text/string_tables.h"

#include <iterator>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool EndsASentence(char16_t c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026'; // the last an ellipsis
}

} // namespace

std::u16string ErrorCodeText(uint32_t code) {
    if (!(code & 0x80000000u)) {
        return DecimalText(code);
    }
    char16_t text[10] = {u'0', u'x'};
    // The highest four bits come first, shifted by 28, and the lowest last, by 0. The array has no
    // terminating NUL, so its length is passed on below.
    for (int digit = 0; digit < 8; ++digit) {
        text[2 + digit] = u"0123456789ABCDEF"[(code >> (28 - 4 * digit)) & 0xF];
    }
    return std::u16string(text, std::size(text));
}

uint32_t SystemErrorOf(uint32_t code) {
    // FACILITY_WIN32 (7) with the failure bit: HRESULT_FROM_WIN32.
    return (code & 0xFFFF0000u) == 0x80070000u ? code & 0xFFFFu : code;
}

std::u16string FailureReason(std::u16string_view systemText, uint32_t code,
                             std::u16string_view codePattern) {
    // Only the view shrinks; the emptiness test comes first because front() needs a character.
    while (!systemText.empty() && IsBlank(systemText.front())) {
        systemText.remove_prefix(1);
    }
    while (!systemText.empty() && IsBlank(systemText.back())) {
        systemText.remove_suffix(1);
    }
    if (systemText.empty()) {
        return FillPattern(codePattern, ErrorCodeText(code));
    }
    std::u16string reason(systemText);
    if (!EndsASentence(reason.back())) {
        reason += u'.';
    }
    return reason;
}

uint16_t InterfaceLanguageId() {
    // MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT) and MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US).
    return &CurrentTable() == &RussianTable ? 0x0419 : 0x0409;
}
