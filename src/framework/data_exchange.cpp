/*
 * Moves values between a dialog's controls and its members, refusing bad input. The calls of one
 * pass share a DataExchange: each returns at once if the pass has failed, otherwise writes its
 * control, or reads and checks it and assigns the member last. A refused value thus leaves its
 * member as it was, while members stored earlier in the pass keep their new values. The order of
 * the calls decides which error the user sees.
 */
#include "framework/data_exchange.h"

#include "framework/application.h"

namespace fw {

void DataExchange::Fail(int controlId, const wchar_t* message) {
    if (Failed) {
        return;
    }
    // Set before the box opens, because its modal loop dispatches messages while this call waits.
    Failed = true;
    fw::ShowMessage(message);
    HWND control = ::GetDlgItem(Dialog, controlId);
    if (control) {
        ::SetFocus(control);
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

} // namespace fw

#include "base/number_text.h"
#include "framework/wide.h"

#include <string>

namespace fw {
namespace {

// Widening char by char is right for ASCII only; the callers here pass formatted numbers.
std::u16string Utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

void ShowFailure(DataExchange& dx, int id, const std::u16string& message) {
    dx.Fail(id, Wide(message.c_str()));
}

} // namespace

std::wstring ControlText(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    // The reported length leaves out the terminating null, hence the 1: "abc" needs 4 places, and
    // the resize to the 3 characters copied drops the null again.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void ExchangeText(DataExchange& dx, int id, std::wstring& value, int maxChars) {
    if (!dx.Succeeded()) {
        return;
    }
    HWND dialog = dx.DialogWindow();
    if (!dx.IsSaving()) {
        ::SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        ::SetDlgItemTextW(dialog, id, value.c_str());
        return;
    }
    const std::wstring text = ControlText(dialog, id);
    // EM_LIMITTEXT restricts only what the user enters, not text set by a program, so the length
    // is checked here too.
    if (text.size() > static_cast<size_t>(maxChars)) {
        ShowFailure(dx, id,
                    FillPattern(u"Please enter no more than %1 characters.",
                                Utf16(std::to_string(maxChars))));
        return;
    }
    value = text;
}

void ExchangeNumber(DataExchange& dx, int id, float& value, double minimum, double maximum) {
    if (!dx.Succeeded()) {
        return;
    }
    HWND dialog = dx.DialogWindow();
    if (!dx.IsSaving()) {
        ::SetDlgItemTextW(dialog, id, Wide(Utf16(FormatNumber(value)).c_str()));
        return;
    }
    const auto number = ReadNumber(Utf16(ControlText(dialog, id)));
    if (!number) {
        ShowFailure(dx, id, u"Please enter a number.");
        return;
    }
    const auto stored = static_cast<float>(*number);
    // The range is tested on the narrowed float, the value that will be kept. The negated form
    // also refuses a NaN, for which both comparisons are false.
    if (!(stored >= minimum && stored <= maximum)) {
        ShowFailure(dx, id,
                    FillPattern(u"Please enter a number between %1 and %2.",
                                Utf16(FormatNumber(minimum)), Utf16(FormatNumber(maximum))));
        return;
    }
    value = stored;
}

void ExchangeInteger(DataExchange& dx, int id, int16_t& value, int16_t minimum, int16_t maximum) {
    if (!dx.Succeeded()) {
        return;
    }
    HWND dialog = dx.DialogWindow();
    if (!dx.IsSaving()) {
        ::SetDlgItemTextW(dialog, id, std::to_wstring(value).c_str());
        return;
    }
    const auto number = ReadInteger(Utf16(ControlText(dialog, id)));
    if (!number) {
        ShowFailure(dx, id, u"Please enter an integer.");
        return;
    }
    // Both bounds are 16-bit, so a number that passes fits the cast below; cast first, 70000 would
    // wrap to 4464.
    if (*number < minimum || *number > maximum) {
        ShowFailure(dx, id,
                    FillPattern(u"Please enter an integer between %1 and %2.",
                                Utf16(std::to_string(minimum)), Utf16(std::to_string(maximum))));
        return;
    }
    value = static_cast<int16_t>(*number);
}

} // namespace fw
