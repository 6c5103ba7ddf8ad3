// One program per user session. The first start holds a named mutex for its whole run and
// marks its loupe window; a later start finds that window, passes its request on and ends
// without making a window, an icon or a hook of its own.
#pragma once

#include "framework/handles.h"

#include <windows.h>

class SingleInstance {
public:
    // Takes the session's mutex, or finds the program that holds it. While that program is
    // still starting (its loupe not made yet) or ending (its loupe gone, the mutex not yet),
    // it waits a moment for either. A mutex this start may not open (a copy run as
    // administrator holds it) is held all the same.
    SingleInstance();

    // True when this is the session's only program and goes on to run.
    bool IsFirst() const { return First; }

    // From a later start: asks the running program to show its loupe at the mouse.
    void AskToShowLoupe() const;

private:
    fw::KernelObject Mutex;
    bool First = false;
    HWND RunningLoupe = nullptr;
};

// The message a later start posts to the running loupe: show yourself at the mouse.
UINT ShowLoupeRequest();

// Marks window as the session's loupe, where later starts find it, and lets their request
// through; the mark goes when the window does.
void MarkLoupeWindow(HWND window);
void UnmarkLoupeWindow(HWND window);

// The marked loupe window of this session's running program, or null.
HWND FindRunningLoupe();
