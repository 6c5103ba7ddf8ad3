#pragma once

class DlgLoupe;

// Sets the loupe's StartHidden when the command line holds the hide switch.
void CheckHideSwitch(DlgLoupe& dialog);
