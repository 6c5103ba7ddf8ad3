#include "dialogs/dlg_options.h"

#include "settings/autostart.h"
#include "settings/settings.h"
#include "dialogs/help_file.h"
#include "dialogs/options_mapping.h"
#include "framework/application.h"
#include "framework/data_exchange.h"
#include "framework/wide.h"
#include "res/resource.h"
#include "text/string_tables.h"

#include <commctrl.h>

namespace {

// Each control's text and the record of the current table it comes from.
constexpr struct {
    int Control;
    int Record;
} Labels[] = {
    {IDOK, 11},
    {IDC_LABEL_LANGUAGE, 12},
    {IDC_LABEL_LENGTH, 13},
    {IDC_LABEL_WIDTH, 14},
    {IDC_LABEL_SHAPE, 15},
    {IDC_LABEL_ZOOM, 18},
    {IDC_AUTOSTART, 19},
    {IDCANCEL, 20},
    {IDC_HELP_BUTTON, 21},
    {IDC_LABEL_SHOW, 22},
    {IDC_LABEL_HIDE, 23},
    {IDC_LABEL_OPACITY, 25},
    {IDC_GROUP_HOTKEYS, 26},
    {IDC_GROUP_ANTIALIAS, 27},
    {IDC_ANTIALIAS_NONE, 28},
    {IDC_ANTIALIAS_SIMPLE, 29},
    {IDC_ANTIALIAS_COMPLEX, 30},
};

constexpr int ShapeRecords[] = {16, 17, 31}; // rectangle, circle, heart

// The key's name on the keyboard, from its scan code; empty when it has none.
std::u16string KeyName(UINT code) {
    const UINT scan = ::MapVirtualKeyW(code, MAPVK_VK_TO_VSC_EX);
    if (scan == 0) {
        return {};
    }
    // GetKeyNameTextW takes the scan code as a key message's lParam carries it.
    LONG keyData = static_cast<LONG>((scan & 0xFF) << 16);
    if ((scan & 0xFF00) == 0xE000) {
        keyData |= 1 << 24; // an extended key: the arrows rather than the number pad's
    }
    wchar_t name[64] = {};
    const int length = ::GetKeyNameTextW(keyData, name, static_cast<int>(std::size(name)));
    return fw::Utf16(std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0));
}

// What the key types in the current layout, lower-cased, or else its name.
std::wstring KeyBoxShows(int16_t key) {
    const auto code = static_cast<UINT>(key & 0xFF);
    UINT typed = code ? ::MapVirtualKeyW(code, MAPVK_VK_TO_CHAR) : 0;
    wchar_t character = static_cast<wchar_t>(typed & 0xFFFF);
    ::CharLowerBuffW(&character, 1);
    typed = (typed & 0xFFFF0000u) | character;
    const std::u16string text = KeyBoxText(key, typed, KeyName(code));
    return std::wstring(fw::Wide(text.c_str()), text.size());
}

int16_t ScanKey(char16_t character) {
    return static_cast<int16_t>(::VkKeyScanW(static_cast<wchar_t>(character)));
}

// A key box holds one character; only the key's name it opened with ("F2") may be longer.
void ExchangeKeyText(fw::DataExchange& dx, int id, std::wstring& text, const std::wstring& shown) {
    if (dx.IsSaving() && dx.Succeeded() && fw::ControlText(dx.DialogWindow(), id) == shown) {
        text = shown;
        return;
    }
    fw::ExchangeText(dx, id, text, 1);
}

// Checks a key box on OK and gives the code it stores.
void ExchangeKey(fw::DataExchange& dx, int id, const std::wstring& text, const std::wstring& shown,
                 int16_t stored, const wchar_t* message, int16_t& code) {
    if (!dx.IsSaving() || !dx.Succeeded()) {
        return;
    }
    const auto key = KeyCodeFromBox(fw::Utf16(text), fw::Utf16(shown), stored, ScanKey);
    if (!key) {
        dx.Fail(id, message);
        return;
    }
    code = *key;
}

void SetupSlider(HWND slider, int minimum, int maximum, int position, int tick) {
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
    ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
    ::SendMessageW(slider, TBM_SETTICFREQ, static_cast<WPARAM>(tick), 0);
}

} // namespace

DlgOptions::DlgOptions() : Dialog(IDD_OPTIONS), AntiAliasChoice(Settings.AntiAlias) {}

void DlgOptions::DoDataExchange(fw::DataExchange& dx) {
    fw::ExchangeNumber(dx, IDC_ZOOM_VALUE, ZoomValue, 1, 10);
    ExchangeKeyText(dx, IDC_HIDE_KEY, HideKeyText, HideKeyShown);
    ExchangeKey(dx, IDC_HIDE_KEY, HideKeyText, HideKeyShown, Settings.HideKey,
                L"Please enter a keyboard character for the Hide key.", HideKeyCode);
    ExchangeKeyText(dx, IDC_SHOW_KEY, ShowKeyText, ShowKeyShown);
    ExchangeKey(dx, IDC_SHOW_KEY, ShowKeyText, ShowKeyShown, Settings.ShowKey,
                L"Please enter a keyboard character for the Show key.", ShowKeyCode);
    fw::ExchangeInteger(dx, IDC_OPACITY, OpacityPercent, 0, 100);
}

BOOL DlgOptions::OnInitDialog() {
    Dialog::OnInitDialog();

    ApplyLanguage(Settings.Loupe_Form);
    if (Settings.Language_id < 0 || Settings.Language_id > 2) {
        Settings.Language_id = 0;
    }
    SavedLanguage = CurrentLanguage = Settings.Language_id;
    ::SendDlgItemMessageW(Hwnd(), IDC_LANGUAGE, CB_SETCURSEL,
                          static_cast<WPARAM>(Settings.Language_id), 0);

    SetupSlider(Item(IDC_LENGTH), 50, 500, Settings.Length, 50);
    SetupSlider(Item(IDC_WIDTH), 50, 500, Settings.Width, 50);
    SetupSlider(Item(IDC_ZOOM), 10, 80, ZoomSliderPosition(Settings.Loupe_Zoom), 10);

    HideKeyShown = HideKeyText = KeyBoxShows(Settings.HideKey);
    ShowKeyShown = ShowKeyText = KeyBoxShows(Settings.ShowKey);
    OpacityPercent = ::OpacityPercent(Settings.Opacity);
    ZoomValue = ZoomFromPosition(SliderPosition(IDC_ZOOM));
    UpdateData(false); // once: later redraws of the zoom slider refresh the zoom box alone

    // The box shows whether this copy starts with Windows: the value, where there is one,
    // tells the truth; the settings file only what was asked for while there was none.
    AutoStartShown = AutoStartBoxTicked(UserAutoStartOwner(), Settings.AutoStart);
    ::CheckDlgButton(Hwnd(), IDC_AUTOSTART, AutoStartShown ? BST_CHECKED : BST_UNCHECKED);
    if (Settings.AntiAlias >= 0 && Settings.AntiAlias <= 2) {
        ::CheckRadioButton(Hwnd(), IDC_ANTIALIAS_NONE, IDC_ANTIALIAS_COMPLEX,
                           IDC_ANTIALIAS_NONE + Settings.AntiAlias);
    }
    return TRUE;
}

void DlgOptions::ApplyLanguage(LRESULT selectedShape) {
    HWND languages = Item(IDC_LANGUAGE);
    HWND shapes = Item(IDC_SHAPE);
    ::SendMessageW(languages, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(shapes, CB_RESETCONTENT, 0, 0);

    const StringTable& table = CurrentTable();
    ::SetWindowTextW(Hwnd(), fw::Wide(WideText(table, 10)));
    for (const auto& label : Labels) {
        ::SetDlgItemTextW(Hwnd(), label.Control, fw::Wide(WideText(table, label.Record)));
    }
    // Inserted at their own index, so the sorted style keeps this order.
    for (int language = 0; language < 2; ++language) {
        if (::SendMessageW(languages, CB_INSERTSTRING, static_cast<WPARAM>(language),
                           reinterpret_cast<LPARAM>(fw::Wide(WideLanguageName(language)))) < 0) {
            fw::ShowMessage(L"Cannot add string to combobox!");
        }
    }
    for (int shape = 0; shape < 3; ++shape) {
        ::SendMessageW(shapes, CB_INSERTSTRING, static_cast<WPARAM>(shape),
                       reinterpret_cast<LPARAM>(fw::Wide(WideText(table, ShapeRecords[shape]))));
    }
    ::SendMessageW(languages, CB_SETCURSEL, static_cast<WPARAM>(Settings.Language_id), 0);
    ::SendMessageW(shapes, CB_SETCURSEL, static_cast<WPARAM>(selectedShape), 0);
}

bool DlgOptions::OnCommand(WORD id, WORD code, HWND control) {
    switch (id) {
    case IDOK:
        OnOkButton();
        return true;
    case IDCANCEL:
        OnCancelButton();
        return true;
    case IDC_HELP_BUTTON:
        OnHelpButton();
        return true;
    case IDC_LANGUAGE:
        if (code == CBN_SELCHANGE) {
            OnLanguageChanged();
        }
        return true;
    case IDC_ANTIALIAS_NONE:
        OnAntiAliasNone();
        return true;
    case IDC_ANTIALIAS_SIMPLE:
        OnAntiAliasSimple();
        return true;
    case IDC_ANTIALIAS_COMPLEX:
        OnAntiAliasComplex();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

bool DlgOptions::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.idFrom == IDC_ZOOM && header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        OnZoomSliderDraw(result);
        return true;
    }
    return false;
}

// Mirrors the slider into the zoom box; every other box keeps what the user typed.
void DlgOptions::OnZoomSliderDraw(LRESULT& result) {
    result = CDRF_DODEFAULT;
    ZoomValue = ZoomFromPosition(SliderPosition(IDC_ZOOM));
    fw::DataExchange refresh(Hwnd(), false);
    fw::ExchangeNumber(refresh, IDC_ZOOM_VALUE, ZoomValue, 1, 10);
}

void DlgOptions::OnLanguageChanged() {
    const auto selected = ::SendDlgItemMessageW(Hwnd(), IDC_LANGUAGE, CB_GETCURSEL, 0, 0);
    CurrentLanguage = Settings.Language_id = static_cast<int16_t>(selected);
    // The shape picked so far, not yet confirmed, survives the refill of the list.
    ApplyLanguage(::SendDlgItemMessageW(Hwnd(), IDC_SHAPE, CB_GETCURSEL, 0, 0));
}

void DlgOptions::OnCancel() {
    Settings.Language_id = SavedLanguage;
    Dialog::OnCancel();
}

void DlgOptions::OnCancelButton() {
    OnCancel();
}

void DlgOptions::OnOkButton() {
    if (!UpdateData(true)) {
        return; // the failed check has shown its message; nothing is applied
    }
    Settings.Language_id = CurrentLanguage;
    Settings.Length = static_cast<int16_t>(SliderPosition(IDC_LENGTH));
    Settings.Width = static_cast<int16_t>(SliderPosition(IDC_WIDTH));
    Settings.Loupe_Form =
        static_cast<int16_t>(::SendDlgItemMessageW(Hwnd(), IDC_SHAPE, CB_GETCURSEL, 0, 0));
    const bool autoStart = ::IsDlgButtonChecked(Hwnd(), IDC_AUTOSTART) == BST_CHECKED;
    Settings.AutoStart = autoStart ? 1 : 0;
    Settings.Loupe_Zoom = ZoomValue;
    Settings.Opacity = OpacityFromPercent(OpacityPercent);
    Settings.AntiAlias = AntiAliasChoice;
    Settings.HideKey = HideKeyCode;
    Settings.ShowKey = ShowKeyCode;
    SetAutoStart(autoStart, autoStart != AutoStartShown);
    SaveSettings();
    EndDialog(IDOK);
}

// The help file beside the program, as the tray's Help opens it: the current folder may be
// the system folder (a start from the Run key) or one where a download left another file.
void DlgOptions::OnHelpButton() {
    OpenHelpFile();
}

int32_t DlgOptions::SliderPosition(int id) const {
    return static_cast<int32_t>(::SendMessageW(Item(id), TBM_GETPOS, 0, 0));
}
