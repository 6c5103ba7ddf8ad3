// Dialog data exchange: one pass that either fills the controls from the members (a
// refresh) or reads, parses and checks the controls into the members (a collection).
#pragma once

#include <windows.h>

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

} // namespace fw
