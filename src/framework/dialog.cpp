/*
 * Runs a modal dialog as a C++ object. DoModal hands the object's address to Windows, Procedure
 * stores it in the window at WM_INITDIALOG, and from then on Dispatch turns messages into virtual
 * calls. Opening fills the controls through DoDataExchange, and OK collects them through the same
 * function. Window is valid only from WM_INITDIALOG to WM_NCDESTROY, so UpdateData and EndDialog
 * belong between the two.
 */
#include "framework/dialog.h"

#include "framework/application.h"
#include "framework/data_exchange.h"
#include "framework/owner_draw.h"

namespace fw {
namespace {

// Messages whose dialog-procedure result is returned directly instead of through
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

} // namespace

Dialog::Dialog(int templateId, HWND owner) : TemplateId(templateId), Owner(owner) {}

Dialog::~Dialog() = default;

// Returns once the dialog has closed, with the value given to EndDialog, so the object must live
// until then.
INT_PTR Dialog::DoModal() {
    const Application& app = Application::Current();
    HWND owner = Owner ? Owner : app.MainWindow();
    return ::DialogBoxParamW(app.Instance(), MAKEINTRESOURCEW(TemplateId), owner, Procedure,
                             reinterpret_cast<LPARAM>(this));
}

// TRUE lets the system set the initial focus; an override that has set it itself returns FALSE.
BOOL Dialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

// A failed check leaves the dialog open, with the focus already on the refused control.
void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(Window, saveAndValidate);
    DoDataExchange(exchange);
    return exchange.Succeeded();
}

void Dialog::EndDialog(INT_PTR result) {
    ::EndDialog(Window, result);
}

bool Dialog::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

// Esc and the title bar's close button also arrive as IDCANCEL, so an override should pass on the
// ids it does not handle.
bool Dialog::OnCommand(WORD id, WORD, HWND) {
    switch (id) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return false;
    }
}

bool Dialog::OnNotify(const NMHDR&, LRESULT&) {
    return false;
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object arrives once, with WM_INITDIALOG; what comes before gets default handling.
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<Dialog*>(lParam);
        if (!dialog) {
            return FALSE;
        }
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        // Must precede the dispatch below, as OnInitDialog already reaches the controls through
        // Window.
        dialog->Window = window;
    }
    auto* dialog = reinterpret_cast<Dialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!dialog) {
        return FALSE;
    }
    const INT_PTR result = dialog->Dispatch(message, wParam, lParam);
    // The last message a window gets; the link is cut after its dispatch, so a handler can still
    // use Window.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->Window = nullptr;
    }
    return result;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool handled = false;
    switch (message) {
    case WM_INITDIALOG:
        // Returned as it is, because this value answers the question of focus, not whether the
        // message was handled.
        return OnInitDialog();
    case WM_COMMAND:
        handled = OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_NOTIFY:
        handled = OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
        break;
    case WM_MEASUREITEM:
        handled = RouteMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        result = handled;
        break;
    case WM_DRAWITEM:
        handled = RouteDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = handled;
        break;
    default:
        handled = HandleMessage(message, wParam, lParam, result);
        break;
    }
    if (!handled) {
        return FALSE;
    }
    // For these messages the system takes the answer, such as a background brush, from the return
    // value itself. For the others TRUE only means handled, and the answer goes into the window,
    // written last because a nested message could overwrite it.
    if (ReturnsDirectly(message)) {
        return static_cast<INT_PTR>(result);
    }
    ::SetWindowLongPtrW(Window, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace fw
