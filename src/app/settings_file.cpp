// The settings file, kel.ini, in the program's own folder.
#include "app/program_folder.h"
#include "app/settings.h"
#include "framework/application.h"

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

void SaveSettings() {
    std::FILE* file = ::_wfopen(SettingsPath().c_str(), L"wb");
    if (!file) {
        return;
    }
    const std::string text = FormatSettings(Settings);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
