#include "dialogs/help_file.h"

#include "dialogs/help_topic.h"
#include "framework/application.h"
#include "framework/wide.h"
#include "settings/program_folder.h"
#include "settings/settings.h"

#include <windows.h>
#include <shellapi.h>

void OpenHelpFile() {
    // The same rule as the settings file: the folder of the executable itself.
    const std::wstring helpFile =
        BesideProgram<wchar_t>(fw::Application::Current().ProgramPath(), L"kel.chm");
    // Opening the file itself would always show its default page, the English one; the
    // viewer is told the page. It is named by its full path in the Windows folder, so that a
    // program of that name beside ours, where a download may have left one, is never run.
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    const std::wstring viewer = std::wstring(windows, length) + L"\\hh.exe";
    const std::u16string argument = HelpViewerArgument(fw::Utf16(helpFile), Settings.Language_id);
    ::ShellExecuteW(nullptr, L"open", viewer.c_str(), fw::Wide(argument.c_str()), L"",
                    SW_SHOWNORMAL);
}
