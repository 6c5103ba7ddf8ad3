// The loupe's commands that reach beyond its view: the tray icon's menu and its items, the
// copies Ctrl + C and Ctrl + S make of what the loupe shows, the colour Ctrl + Shift + C
// copies and the size Ctrl + Shift + M copies.
#include "window/dlg_loupe.h"

#include "desktop/picture_save.h"
#include "dialogs/dlg_about.h"
#include "dialogs/dlg_options.h"
#include "dialogs/help_file.h"
#include "loupe/colour_readout.h"
#include "settings/settings.h"
#include "tray/menu_commands.h"
#include "tray/tray_menu.h"

bool DlgLoupe::OnCommand(WORD id, WORD code, HWND control) {
    if (View.Ending()) {
        return true; // nothing new opens once the run is ending
    }
    switch (id) {
    case ID_MENU_EXIT:
        OnMenuExit();
        return true;
    case ID_MENU_SHOW:
        OnMenuShow();
        return true;
    case ID_MENU_OPTIONS:
        OnMenuOptions();
        return true;
    case ID_MENU_HELP:
        OnMenuHelp();
        return true;
    case ID_MENU_ABOUT:
        OnMenuAbout();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

// What the loupe shows at this moment, cut to its rectangle, onto the clipboard. Its window
// is drawn over the screen's copy, which may leave it out (a live loupe) or show it late:
// the window system may still show the loupe's old picture, moved with it.
void DlgLoupe::Copy() {
    if (!ShowsItsPicture()) {
        CopyDue = DueCopy::Clipboard; // a late hide: taken once the loupe stands at its place
        return;
    }
    if (!CopyScreenToClipboard(Hwnd(), ScreenRect(Surface.Geometry()), Hwnd())) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was copied
    }
}

// The screen's own colour at the loupe's centre, from the capture of the paint just done, onto
// the clipboard as text.
void DlgLoupe::CopyColour() {
    const std::optional<Colour> colour = Surface.CentreColour();
    if (!colour || !CopyTextToClipboard(Hwnd(), HexColourText(*colour))) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was copied
    }
}

// The size from the measuring mark to the centre pixel, in the screen's pixels, onto the
// clipboard as text; without a mark the clipboard keeps what it holds.
void DlgLoupe::CopySize() {
    const std::optional<MeasuredSize> size = Surface.Measured();
    if (!size || !CopyTextToClipboard(Hwnd(), SizeText(*size))) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was copied
    }
}

// Ctrl + S: what Ctrl + C would copy, taken at once, before the dialog covers any of it.
void DlgLoupe::TakePicture() {
    if (!ShowsItsPicture()) {
        CopyDue = DueCopy::Picture;
        return;
    }
    Picture = CaptureScreenPicture(ScreenRect(Surface.Geometry()), Hwnd());
    if (!Picture) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was taken
        return;
    }
    Handle(ViewEvent::Of(ViewEventKind::PictureTaken));
}

void DlgLoupe::AskWhereToSave() {
    if (Picture) {
        SavePictureAs(Hwnd(), *Picture);
        Picture.reset();
    }
}

void DlgLoupe::OnTrayNotify(WPARAM id, LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONDOWN && id == TRAY_ICON_ID && !View.Ending()) {
        ShowLoupeMenu(Hwnd());
    }
}

void DlgLoupe::OnMenuExit() {
    ::PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

void DlgLoupe::OnMenuShow() {
    Handle(ViewEvent::Of(ViewEventKind::Show));
}

void DlgLoupe::OnMenuOptions() {
    DlgOptions options;
    options.DoModal();
    HotKeys.SetKeys(Settings.ShowKey, Settings.HideKey);
}

void DlgLoupe::OnMenuAbout() {
    DlgAbout about;
    about.DoModal();
}

void DlgLoupe::OnMenuHelp() {
    OpenHelpFile();
}
