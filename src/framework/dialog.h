// Modal dialogs made from resource templates. Window messages reach the derived class
// through HandleMessage and OnCommand, which read as a table of named handlers.
#pragma once

#include <windows.h>

namespace fw {

class DataExchange;

class Dialog {
public:
    // With no owner, the application's main window owns the dialog.
    explicit Dialog(int templateId, HWND owner = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog; its window shows when its message queue first goes idle.
    INT_PTR DoModal();
    HWND Hwnd() const { return Window; }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange&) {}

    // Runs the data exchange: false when a check failed (its message was shown and the
    // focus put on the offending control).
    bool UpdateData(bool saveAndValidate);
    void EndDialog(INT_PTR result);

    // True when handled, with the message's result in result; false for default processing.
    virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // True when handled; IDOK and IDCANCEL fall back to OnOK and OnCancel.
    virtual bool OnCommand(WORD id, WORD code, HWND control);
    virtual bool OnNotify(const NMHDR& header, LRESULT& result);

    HWND Item(int id) const { return ::GetDlgItem(Window, id); }

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    int TemplateId;
    HWND Owner;
    HWND Window = nullptr;
};

} // namespace fw
