/*
 * Fills the About box's text, credits, button and title from numbered string records as the dialog
 * opens.
 */
#include "dialogs/dlg_about.h"

#include "framework/wide.h"
#include "res/resource.h"
#include "text/string_tables.h"

DlgAbout::DlgAbout() : Dialog(IDD_ABOUT) {}

BOOL DlgAbout::OnInitDialog() {
    Dialog::OnInitDialog();

    ::SetDlgItemTextW(Hwnd(), IDC_ABOUT_TEXT, fw::Wide(GetWideText(6)));
    ::SetDlgItemTextW(Hwnd(), IDC_ABOUT_CREDITS, fw::Wide(GetWideText(7)));
    ::SetDlgItemTextW(Hwnd(), IDOK, fw::Wide(GetWideText(8)));
    ::SetWindowTextW(Hwnd(), fw::Wide(GetWideText(9)));
    // TRUE leaves the initial focus to Windows.
    return TRUE;
}
