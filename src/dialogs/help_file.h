#pragma once

// Opens kel.chm from the program's folder in the system's help viewer, at the start page of
// the interface language. The viewer's window belongs to this program's thread, owned by the
// loupe. Nothing is reported when the file cannot be opened.
void OpenHelpFile();

// Closes every help window the program opened, before it ends.
void CloseHelpFiles();
