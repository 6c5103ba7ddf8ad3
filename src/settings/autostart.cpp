#include "settings/autostart.h"

#include "framework/application.h"
#include "framework/handles.h"
#include "settings/autostart_command.h"

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t ValueName[] = L"Oculane";

// Setting a value is the only right asked for: a standard user has it on his own key.
bool WriteUserValue(const std::wstring& command) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const fw::RegistryKey run(key);
    return ::RegSetValueExW(
               run.Get(), ValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
               static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// The value in one view of a Run key, and whose it is. A value that cannot be read, or is
// not a string, may well be another program's: it counts as one.
AutoStartOwner OwnerOfValue(HKEY root, REGSAM view, const std::wstring& program) {
    HKEY key = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(root, RunKey, 0, KEY_QUERY_VALUE | view, &key);
    if (opened == ERROR_FILE_NOT_FOUND) {
        return AutoStartOwner::Nobody; // no key, no value
    }
    if (opened != ERROR_SUCCESS) {
        return AutoStartOwner::Another;
    }
    const fw::RegistryKey run(key);
    for (;;) {
        DWORD type = 0, size = 0;
        LSTATUS status = ::RegQueryValueExW(run.Get(), ValueName, nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            return AutoStartOwner::Nobody;
        }
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            return AutoStartOwner::Another;
        }
        // One character more than asked for, so that the text ends in a zero however it
        // was stored.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        DWORD read = size;
        status = ::RegQueryValueExW(run.Get(), ValueName, nullptr, &type,
                                    reinterpret_cast<BYTE*>(text.data()), &read);
        if (status == ERROR_MORE_DATA) {
            continue; // it grew in between
        }
        if (status != ERROR_SUCCESS || type != REG_SZ) {
            return AutoStartOwner::Another;
        }
        text.resize(read / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        return AutoStartNames(text, program) ? AutoStartOwner::ThisProgram
                                             : AutoStartOwner::Another;
    }
}

bool ValueExists(HKEY root, REGSAM view) {
    HKEY key = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(root, RunKey, 0, KEY_QUERY_VALUE | view, &key);
    if (opened != ERROR_SUCCESS) {
        return opened !=
               ERROR_FILE_NOT_FOUND; // no key, no value; a key we cannot read may hold one
    }
    const fw::RegistryKey run(key);
    return ::RegQueryValueExW(run.Get(), ValueName, nullptr, nullptr, nullptr, nullptr) !=
           ERROR_FILE_NOT_FOUND;
}

// True when no value is left in this view of the key: deleted, or never there.
bool DeleteValue(HKEY root, REGSAM view) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, RunKey, 0, KEY_SET_VALUE | view, &key) == ERROR_SUCCESS) {
        const fw::RegistryKey run(key);
        const LSTATUS status = ::RegDeleteValueW(run.Get(), ValueName);
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
            return true;
        }
    }
    // Opening for writing fails for a standard user under the machine-wide key, which is
    // fine as long as there is nothing to delete.
    return !ValueExists(root, view);
}

} // namespace

AutoStartOwner UserAutoStartOwner() {
    return OwnerOfValue(HKEY_CURRENT_USER, 0, fw::Application::Current().ProgramPath());
}

void SetAutoStart(bool ticked, bool changedInDialog) {
    const std::wstring& program = fw::Application::Current().ProgramPath();
    bool done = true;
    switch (DecideAutoStart(ticked, changedInDialog, OwnerOfValue(HKEY_CURRENT_USER, 0, program))) {
    case AutoStartAction::Write:
        done = WriteUserValue(AutoStartCommand(program));
        break;
    case AutoStartAction::Delete:
        done = DeleteValue(HKEY_CURRENT_USER, 0);
        break;
    case AutoStartAction::Leave:
        break;
    }
    if (!ticked) {
        // An earlier version wrote machine-wide, where a 32-bit and a 64-bit build see
        // different views of the key. Only ever deleted: nothing is written there.
        for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
            if (DecideAutoStart(false, changedInDialog,
                                OwnerOfValue(HKEY_LOCAL_MACHINE, view, program)) ==
                AutoStartAction::Delete) {
                done = DeleteValue(HKEY_LOCAL_MACHINE, view) && done;
            }
        }
    }
    if (!done) {
        fw::ShowMessage(L"Error Create Registry Key for AutoStart!");
    }
}
