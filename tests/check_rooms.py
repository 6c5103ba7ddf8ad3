"""The rooms of src/ and which way they depend: a room includes only rooms below it, and the
pure rooms include nothing of Windows, so they build and are tested natively.

Usage: check_rooms.py SRC_FOLDER
"""
import re
import sys
from pathlib import Path

# From the bottom up. res holds only the resource ids and the resource script.
ORDER = ["res", "base", "pixels", "loupe", "framework", "settings", "text", "desktop",
         "dialogs", "tray", "window", "app"]
PURE = {"base", "pixels", "loupe"}
WINDOWS_HEADER = re.compile(r'#include\s+<(windows|windowsx|shellapi|shlobj|commctrl|'
                            r'commdlg|wincodec|dwmapi|objbase)\.h>', re.IGNORECASE)
OWN_HEADER = re.compile(r'#include\s+"([a-z_]+)/')


def main():
    src = Path(sys.argv[1])
    faults = []
    rooms = sorted(p.name for p in src.iterdir() if p.is_dir())
    unknown = [r for r in rooms if r not in ORDER]
    if unknown:
        faults.append(f"rooms missing from the order: {unknown}")
    for path in sorted(src.glob("*/*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        room = path.parent.name
        text = path.read_text(encoding="utf-8")
        if room in PURE and WINDOWS_HEADER.search(text):
            faults.append(f"{path.relative_to(src)}: a pure room includes a Windows header")
        for target in OWN_HEADER.findall(text):
            if target == room or target not in ORDER or room not in ORDER:
                continue
            if ORDER.index(target) > ORDER.index(room):
                faults.append(f"{path.relative_to(src)}: {room} reaches up into {target}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults in the rooms of {src}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
