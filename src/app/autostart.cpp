/*
 * Turns the program's start at logon on or off through one value under the machine-wide Run key.
 * Opening that key for writing normally takes administrator rights; when it fails, a message is
 * shown and nothing changes.
 */
#include "app/autostart.h"

#include "framework/application.h"

#include <windows.h>

#include <string>

void SetAutoStart(int16_t flag) {
    // The command line of any length, as the system reports it, plus the hide switch.
    const std::wstring command = std::wstring(::GetCommandLineW()) + L" /H";

    HKEY run = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                        KEY_READ | KEY_WRITE, &run) != ERROR_SUCCESS) {
        fw::ShowMessage(L"Error Create Registry Key for AutoStart!");
        return;
    }
    // The byte count includes the terminating null, which REG_SZ data should carry.
    if (flag == 1) {
        ::RegSetValueExW(run, L"Oculane", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        ::RegDeleteValueW(run, L"Oculane");
    }
    ::RegCloseKey(run);
}
