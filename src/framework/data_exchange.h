// Dialog data exchange: one pass that either fills the controls from the members (a
// refresh) or reads, parses and checks the controls into the members (a collection).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace fw {

class DataExchange {
public:
    DataExchange(HWND dialog, bool saveAndValidate) : Dialog(dialog), Saving(saveAndValidate) {}

    HWND DialogWindow() const { return Dialog; }
    // True while reading the controls into the members.
    bool IsSaving() const { return Saving; }
    // False once a check has failed; the rest of the pass then changes nothing.
    bool Succeeded() const { return !Failed; }

    // Shows the message, puts the focus on the control and ends the collection.
    void Fail(int controlId, const wchar_t* message);

private:
    HWND Dialog;
    bool Saving;
    bool Failed = false;
};

// Each exchanges one control with one member: a refresh writes the member into the control,
// a collection reads, checks and stores it. After a failed check they do nothing.

// Text of at most maxChars characters ("Please enter no more than %1 characters.").
void ExchangeText(DataExchange& dx, int id, std::wstring& value, int maxChars);
// A number from minimum to maximum ("Please enter a number." / "... between %1 and %2.").
void ExchangeNumber(DataExchange& dx, int id, float& value, double minimum, double maximum);
// An integer from minimum to maximum ("Please enter an integer." / "... between %1 and %2.").
void ExchangeInteger(DataExchange& dx, int id, int16_t& value, int16_t minimum, int16_t maximum);

// The text of a control, of any length.
std::wstring ControlText(HWND dialog, int id);

} // namespace fw
