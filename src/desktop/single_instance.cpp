#include "desktop/single_instance.h"

#include "desktop/instance_claim.h"
#include "framework/message_filter.h"

namespace {

// Local: one per logon session, so users switched to in turn each run their own.
constexpr wchar_t MutexName[] = L"Local\\Oculane.SingleInstance";
constexpr wchar_t LoupeMark[] = L"Oculane.Loupe";
constexpr DWORD WaitForRunningMs = 3000;
constexpr DWORD RetryMs = 50;

BOOL CALLBACK MarkedWindow(HWND window, LPARAM found) {
    if (::GetPropW(window, LoupeMark)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

SingleInstance::SingleInstance() {
    const DWORD start = ::GetTickCount();
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        fw::KernelObject mutex(::CreateMutexW(nullptr, FALSE, MutexName));
        switch (ClaimOfMark(static_cast<bool>(mutex), ::GetLastError())) {
        case InstanceClaim::Ours:
            Mutex = std::move(mutex);
            First = true;
            return;
        case InstanceClaim::Unavailable:
            First = true;
            return;
        case InstanceClaim::Taken:
            break;
        }
        // Let go of the name before waiting: starts waiting side by side would otherwise
        // keep it alive for each other once the program holding it has gone.
        mutex.Reset();
        RunningLoupe = FindRunningLoupe();
        if (RunningLoupe || ::GetTickCount() - start >= WaitForRunningMs) {
            return;
        }
        ::Sleep(RetryMs);
    }
}

void SingleInstance::AskToShowLoupe() const {
    if (!RunningLoupe) {
        return;
    }
    // This start is the user's latest action, so it may hand the foreground on.
    DWORD process = 0;
    ::GetWindowThreadProcessId(RunningLoupe, &process);
    ::AllowSetForegroundWindow(process);
    ::PostMessageW(RunningLoupe, ShowLoupeRequest(), 0, 0);
}

UINT ShowLoupeRequest() {
    static const UINT message = ::RegisterWindowMessageW(L"Oculane.ShowLoupe");
    return message;
}

void MarkLoupeWindow(HWND window) {
    ::SetPropW(window, LoupeMark, reinterpret_cast<HANDLE>(1));
    fw::AllowMessageFromLowerIntegrity(window, ShowLoupeRequest());
}

void UnmarkLoupeWindow(HWND window) {
    ::RemovePropW(window, LoupeMark);
}

HWND FindRunningLoupe() {
    HWND found = nullptr;
    ::EnumWindows(MarkedWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
