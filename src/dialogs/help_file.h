#pragma once

// Opens kel.chm from the program's folder in the system's help viewer, at the start page of
// the interface language. The viewer's windows are owned by the loupe; on Windows they run
// on the viewer's own thread, as it keeps them unless told otherwise (under Wine, on the
// thread that asked). Nothing is reported when the file cannot be opened.
void OpenHelpFile();

// Closes every help window the program opened, and waits a little for them to be gone, so
// that they close while the loupe, their owner, stands. Called on the thread that opened
// them, before the loupe ends.
void CloseHelpFiles();
