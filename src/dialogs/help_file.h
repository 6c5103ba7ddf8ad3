#pragma once

// Asks the shell to open kel.chm from the program's folder. Nothing is reported when the
// file cannot be opened.
void OpenHelpFile();
