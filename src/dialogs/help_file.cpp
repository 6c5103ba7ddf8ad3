#include "dialogs/help_file.h"

#include "settings/program_folder.h"
#include "framework/application.h"

#include <windows.h>
#include <shellapi.h>

void OpenHelpFile() {
    // The same rule as the settings file: the folder of the executable itself.
    const std::wstring path =
        BesideProgram<wchar_t>(fw::Application::Current().ProgramPath(), L"kel.chm");
    ::ShellExecuteW(nullptr, L"open", path.c_str(), L"", L"", SW_SHOWNORMAL);
}
