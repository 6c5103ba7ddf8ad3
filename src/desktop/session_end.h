// Windows ending the program: at logoff, and when an installer's Restart Manager needs the
// program's files, it asks with WM_QUERYENDSESSION and tells with WM_ENDSESSION.
#pragma once

#include <windows.h>

// Asks Windows to start the program again, hidden, when it ended it to update it or to
// restart the system; never after a crash or a hang.
void RegisterRestartHidden();

// Ends the modal runs nested in the loupe's own, on this thread: the tray menu, the
// options dialog, the About box, the Save As dialog, a message box. The loupe's run, which
// they hold up, can then end as well.
void EndNestedRuns(HWND loupe);

// True once EndNestedRuns has ended them: a dialog ended so may answer as if confirmed (the
// Save As dialog with its suggested name), and nothing is to be saved any more.
bool NestedRunsEnded();
