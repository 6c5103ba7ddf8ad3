// Commands of the tray menu, carried out by the loupe window.
#pragma once

constexpr unsigned short ID_MENU_EXIT = 105;
constexpr unsigned short ID_MENU_SHOW = 106;
constexpr unsigned short ID_MENU_OPTIONS = 107;
constexpr unsigned short ID_MENU_HELP = 108;
constexpr unsigned short ID_MENU_ABOUT = 109;
constexpr unsigned short ID_MENU_SEPARATOR = 123; // owner-drawn separator; does nothing
