#pragma once

#include "settings/autostart_command.h"

// Applies the options dialog's autostart check box to the value that starts the program at
// logon, which belongs to the copy of the program it names (see DecideAutoStart). ticked is
// the box on OK; changedInDialog says that the user turned it from what the dialog showed.
// Ticked, the current user's value names this program, with the hide switch. Clear, the
// user's value goes, and so do the machine-wide ones an earlier version left. Reports a
// write that fails or a value that stays.
void SetAutoStart(bool ticked, bool changedInDialog);

// Whose the current user's autostart value is: this program's, another copy's, or none.
AutoStartOwner UserAutoStartOwner();
