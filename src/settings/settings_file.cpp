// The settings file, kel.ini, in the program's own folder.
#include "framework/application.h"
#include "framework/whole_file.h"
#include "settings/program_folder.h"
#include "settings/settings.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Found from the executable's own path, so neither an unquoted command line nor a
// backslash in an argument can move it.
std::wstring SettingsPath() {
    return BesideProgram<wchar_t>(fw::Application::Current().ProgramPath(), L"kel.ini");
}

} // namespace

void LoadSettings() {
    std::FILE* file = ::_wfopen(SettingsPath().c_str(), L"rb");
    if (!file) {
        return;
    }
    FileSource source(file);
    ParseSettings(Settings, source);
    CheckSettings(Settings);
    std::fclose(file);
}

// The old file is replaced only by a complete new one, so a folder the user may not write,
// a read-only file or a full disk never cost the settings that were there.
void SaveSettings() {
    const std::wstring path = SettingsPath();
    if (!fw::WriteWholeFile(path, FormatSettings(Settings))) {
        fw::ShowMessage((L"Cannot save the settings to " + path + L".").c_str());
    }
}
