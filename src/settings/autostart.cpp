#include "settings/autostart.h"

#include "framework/application.h"
#include "settings/autostart_command.h"

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t ValueName[] = L"Oculane";

// Setting a value is the only right asked for: a standard user has it on his own key.
bool WriteUserValue(const std::wstring& command) {
    HKEY run = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &run,
                          nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status =
        ::RegSetValueExW(run, ValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(run);
    return status == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, REGSAM view) {
    HKEY run = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(root, RunKey, 0, KEY_QUERY_VALUE | view, &run);
    if (opened != ERROR_SUCCESS) {
        return opened !=
               ERROR_FILE_NOT_FOUND; // no key, no value; a key we cannot read may hold one
    }
    const LSTATUS status = ::RegQueryValueExW(run, ValueName, nullptr, nullptr, nullptr, nullptr);
    ::RegCloseKey(run);
    return status != ERROR_FILE_NOT_FOUND;
}

// True when no value is left in this view of the key: deleted, or never there.
bool DeleteValue(HKEY root, REGSAM view) {
    HKEY run = nullptr;
    if (::RegOpenKeyExW(root, RunKey, 0, KEY_SET_VALUE | view, &run) == ERROR_SUCCESS) {
        const LSTATUS status = ::RegDeleteValueW(run, ValueName);
        ::RegCloseKey(run);
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
            return true;
        }
    }
    // Opening for writing fails for a standard user under the machine-wide key, which is
    // fine as long as there is nothing to delete.
    return !ValueExists(root, view);
}

} // namespace

void SetAutoStart(int16_t flag) {
    bool done = false;
    if (flag == 1) {
        done = WriteUserValue(AutoStartCommand(fw::Application::Current().ProgramPath()));
    } else {
        // Both views of the machine-wide key: a 32-bit and a 64-bit build see different ones.
        done = DeleteValue(HKEY_CURRENT_USER, 0);
        done = DeleteValue(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY) && done;
        done = DeleteValue(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY) && done;
    }
    if (!done) {
        fw::ShowMessage(L"Error Create Registry Key for AutoStart!");
    }
}
