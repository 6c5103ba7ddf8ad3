/*
 * Carries the command line's hide switch into the dialog's flag, which is never cleared here.
 */
#include "loupe/hide_switch.h"

#include "loupe/dlg_loupe.h"
#include "settings/command_line.h"

void CheckHideSwitch(DlgLoupe& dialog) {
    if (HasHideSwitch(::GetCommandLineA())) {
        dialog.StartHidden = true;
    }
}
