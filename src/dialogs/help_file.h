#pragma once

// Opens kel.chm from the program's folder in the help viewer, at the start page of the
// interface language. Nothing is reported when the file cannot be opened.
void OpenHelpFile();
