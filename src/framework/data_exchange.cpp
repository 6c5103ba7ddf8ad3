#include "framework/data_exchange.h"

#include "framework/application.h"

namespace fw {

void DataExchange::Fail(int controlId, const wchar_t* message) {
    if (Failed) {
        return;
    }
    Failed = true;
    fw::MessageBox(message);
    HWND control = ::GetDlgItem(Dialog, controlId);
    if (control) {
        ::SetFocus(control);
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

} // namespace fw
