// The settings file, kel.ini, in the program's own folder.
#include "framework/application.h"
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

// Writes the whole text to a new file and flushes it to the disk.
bool WriteNewFile(const std::wstring& path, const std::string& text) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && ::FlushFileBuffers(file);
    return ::CloseHandle(file) && ok;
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
    const std::wstring temporary = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const bool saved = WriteNewFile(temporary, FormatSettings(Settings)) &&
                       ::MoveFileExW(temporary.c_str(), path.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!saved) {
        ::DeleteFileW(temporary.c_str());
        fw::ShowMessage((L"Cannot save the settings to " + path + L".").c_str());
    }
}
