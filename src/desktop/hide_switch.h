// The switch that starts the program hidden, as the restart after an update asks for it.
#pragma once

// True when this process's command line holds the hide switch.
bool StartedWithHideSwitch();
