#include "text/failure_reason.h"

#include "base/number_text.h"
#include "text/string_tables.h"

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool EndsASentence(char16_t c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026'; // the last an ellipsis
}

} // namespace

std::u16string ErrorCodeText(uint32_t code) {
    std::u16string text;
    if (code & 0x80000000u) {
        text = u"0x";
        for (int shift = 28; shift >= 0; shift -= 4) {
            text += u"0123456789ABCDEF"[(code >> shift) & 0xF];
        }
        return text;
    }
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + code % 10));
        code /= 10;
    } while (code != 0);
    return text;
}

uint32_t SystemErrorOf(uint32_t code) {
    // FACILITY_WIN32 (7) with the failure bit: HRESULT_FROM_WIN32.
    return (code & 0xFFFF0000u) == 0x80070000u ? code & 0xFFFFu : code;
}

std::u16string FailureReason(std::u16string_view systemText, uint32_t code,
                             std::u16string_view codePattern) {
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
