// Plays a loupe whose window thread is busy for a long while (a save to a slow disk, say),
// for the end-to-end tests: "busy_loupe <ready file> <release file>" suspends the thread of
// the running loupe's window, creates the ready file, and resumes the thread once the
// release file exists, or after 60 s at the latest, so that no test leaves the loupe hung.
// Exit code 0 when done, 1 for bad arguments, 2 when no loupe runs, 3 when its thread could
// not be suspended, 4 when the ready file could not be made, 5 when no release came within
// 60 s, 6 when the loupe still answered a message after its thread was suspended (the thread
// is resumed in every case).
#include "running_loupe.h"

#include "framework/handles.h"
#include "ready_file.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT AnswerMs = 500;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: busy_loupe <ready file> <release file>\n");
        return 1;
    }
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    const DWORD threadId = ::GetWindowThreadProcessId(loupe, nullptr);
    const fw::KernelObject thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId));
    if (!thread || ::SuspendThread(thread.Get()) == static_cast<DWORD>(-1)) {
        std::fprintf(stderr, "cannot suspend thread %lu: error %lu\n",
                     static_cast<unsigned long>(threadId),
                     static_cast<unsigned long>(::GetLastError()));
        return 3;
    }
    // So that no test passes because the thread went on after all: a busy loupe answers
    // nothing. The message is answered once the thread goes on.
    DWORD_PTR answer = 0;
    int result = 0;
    if (::SendMessageTimeoutW(loupe, WM_NULL, 0, 0, SMTO_NORMAL, AnswerMs, &answer)) {
        result = 6;
    } else if (!CreateReadyFile(argv[1])) {
        result = 4;
    } else if (!WaitForReleaseFile(argv[2])) {
        result = 5;
    }
    ::ResumeThread(thread.Get());
    return result;
}
