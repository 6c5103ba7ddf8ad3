/*
 * Hands the whole command line, unsplit, to HasHideSwitch for the decision.
 */
#include "desktop/hide_switch.h"

#include "settings/command_line.h"

#include <windows.h>

bool StartedWithHideSwitch() {
    return HasHideSwitch(::GetCommandLineW());
}
