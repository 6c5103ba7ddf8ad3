#include "dialogs/help_file.h"

#include "dialogs/help_topic.h"
#include "framework/application.h"
#include "framework/system_library.h"
#include "framework/wide.h"
#include "settings/program_folder.h"
#include "settings/settings.h"

#include <windows.h>
#include <htmlhelp.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The viewer program would take the file's path from an ANSI command line, which loses a
// folder name the system's code page cannot spell; its library takes it in UTF-16. The
// library comes by its full path from the system folder: it is not one of the DLLs Windows
// always takes from there, so it is not imported either. Loaded at the first Help and kept
// for the run: the help windows live in this process, and the library must outlive them.
// HH_INITIALIZE is never called, so the library keeps its windows on a thread of its own and
// needs no HH_PRETRANSLATEMESSAGE in this program's loops, most of which are the system's
// own (dialogs, message boxes, menus).
HtmlHelpFunction HtmlHelp() {
    static const HtmlHelpFunction function = [] {
        fw::Library library = fw::LoadSystemLibrary(L"hhctrl.ocx");
        const auto found = fw::LibraryFunction<HtmlHelpFunction>(library, "HtmlHelpW");
        library.Release(); // kept for the run
        return found;
    }();
    return function;
}

bool Asked = false;        // the viewer has been asked for a window: there may be some to close
std::vector<HWND> Windows; // the windows it answered with, which may have closed since

bool AnyStanding() {
    return std::any_of(Windows.begin(), Windows.end(), [](HWND window) {
        DWORD process = 0;
        // A closed window's handle may come back as another's: only ours count.
        return ::IsWindow(window) && ::GetWindowThreadProcessId(window, &process) &&
               process == ::GetCurrentProcessId();
    });
}

// The viewer's thread closes its windows itself, and may meanwhile send this thread's
// windows messages (the loupe owns them): those are handled while waiting, as a thread with
// windows must. Posted messages wait for the loupe's run.
void WaitForHelpWindowsToClose() {
    constexpr DWORD Longest = 2000; // a viewer that hangs does not keep the program from ending
    const DWORD start = ::GetTickCount();
    while (AnyStanding()) {
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= Longest) {
            return;
        }
        const DWORD step = std::min<DWORD>(Longest - waited, 50);
        ::MsgWaitForMultipleObjectsEx(0, nullptr, step, QS_SENDMESSAGE, 0);
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

} // namespace

void OpenHelpFile() {
    const HtmlHelpFunction htmlHelp = HtmlHelp();
    if (!htmlHelp) {
        return;
    }
    // The same rule as the settings file: the folder of the executable itself. Opening the
    // file alone would always show its default page, the English one; the viewer is told the
    // page.
    const std::wstring helpFile =
        BesideProgram<wchar_t>(fw::Application::Current().ProgramPath(), L"kel.chm");
    const std::u16string topic = HelpTopicPath(fw::Utf16(helpFile), Settings.Language_id);
    // Owned by the loupe, whichever window asked: never behind the loupe or its dialogs when
    // they stand topmost, and open until the program ends, not only while the options
    // dialog is.
    Asked = true;
    HWND window = htmlHelp(fw::Application::Current().MainWindow(), fw::Wide(topic.c_str()),
                           HH_DISPLAY_TOPIC, 0);
    if (window && std::find(Windows.begin(), Windows.end(), window) == Windows.end()) {
        Windows.push_back(window);
    }
}

void CloseHelpFiles() {
    if (Asked) {
        HtmlHelp()(nullptr, nullptr, HH_CLOSE_ALL, 0);
        WaitForHelpWindowsToClose();
    }
}
