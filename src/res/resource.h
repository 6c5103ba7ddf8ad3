// Resource ids, shared by the resource script and the code.
#pragma once

#define IDD_ABOUT 101
#define IDD_LOUPE 104
#define IDD_OPTIONS 114

#define IDC_CURSOR_PRESS 111
#define IDC_CURSOR_IDLE 112

#define IDI_WRENCH 115
#define IDI_APP 116
#define IDI_TRAY 117
#define IDI_EXIT 126
#define IDI_HELP 127
#define IDI_ABOUT 128

// About box
#define IDC_ABOUT_TEXT 1000
#define IDC_ABOUT_CREDITS 1001
#define IDC_ABOUT_UNUSED 1025
