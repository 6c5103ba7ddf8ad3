// The MSI package's custom action, run at the end of a real uninstall with the installed
// program's full path as its last argument. The program writes its autostart value itself, so
// Windows Installer does not know it; it goes here only when it names the program being
// removed, since one that names another copy (a portable one, say) belongs to that copy.
//
// A program for the Windows GUI subsystem that opens no window: started by Windows Installer,
// nothing shows, as a console window would for a command-line tool such as reg.exe. It always
// ends with 0: nothing in it may fail the uninstall.
#include "framework/dll_search.h"
#include "framework/handles.h"
#include "settings/autostart_command.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t ValueName[] = L"Oculane";

struct CloseRegistryKey {
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using RegistryKey = fw::Owned<HKEY, CloseRegistryKey>;

// The text of a string value, of any length; false when it is missing or not a string.
bool ReadString(HKEY key, const wchar_t* name, std::wstring& text) {
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return false;
    }
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                           &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return false;
    }
    buffer.resize(bytes / sizeof(wchar_t));
    while (!buffer.empty() && buffer.back() == L'\0') {
        buffer.pop_back();
    }
    text = std::move(buffer);
    return true;
}

struct FreeLocal {
    void operator()(wchar_t** p) const { ::LocalFree(p); }
};

void RemoveAutostartOf(std::wstring_view program) {
    HKEY opened = nullptr;
    if (program.empty() ||
        ::RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &opened) !=
            ERROR_SUCCESS) {
        return;
    }
    const RegistryKey run(opened);
    std::wstring command;
    if (ReadString(run.Get(), ValueName, command) && AutoStartNames(command, program)) {
        ::RegDeleteValueW(run.Get(), ValueName);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Windows Installer runs this program from its temporary folder, where others may leave
    // DLLs as well.
    fw::LoadDllsFromSystemFolderOnly();
    // The path comes last: whatever runs the action may put arguments of its own before it.
    int count = 0;
    const fw::Owned<wchar_t**, FreeLocal> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (arguments && count >= 2) {
        RemoveAutostartOf(arguments.Get()[count - 1]);
    }
    return 0;
}
