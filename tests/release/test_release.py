#!/usr/bin/env python3
"""The release: scripts/release.sh makes the zips, the MSI packages, the programs' symbols
and their checksums, and each is used as a Windows user would use it, under Wine: the zip
unpacked and its program started, also beside DLLs a download left there, the MSI package
installed, started, and uninstalled again. The programs and the packages' tables are read
back as well: size, sections, imports, file versions, custom actions."""

import hashlib
import re
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402
from harness import loupe_rect, windows_path  # noqa: E402

REPO = harness.REPO
OUT = REPO / "out" / "release"
CENTRE = (512, 400)
PROGRAM_FILES = ["Oculane.exe", "kel.chm", "LICENSE.txt", "README.txt"]
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
# About a tenth above the larger program: a debug section or a runtime left in adds far more.
MAX_PROGRAM_SIZE = 640 * 1024
# The DLLs Windows always takes from the system folder: nothing else may be imported.
KNOWN_DLLS = {line.strip().lower() for line in
              (REPO / "tests" / "known_dlls.txt").read_text().splitlines()
              if line.strip() and not line.startswith("#")}
MARKER_SOURCE = Path(__file__).with_name("marker_dll.cpp")


def project_version():
    """The version as CMake's project() sets it, the one place it is written."""
    text = (REPO / "CMakeLists.txt").read_text()
    return re.search(r"project\(Oculane\s+VERSION\s+(\d+\.\d+\.\d+)", text).group(1)


_release = None


def release():
    """Runs scripts/release.sh once for the whole file and returns the artifacts by kind."""
    global _release
    if _release is None:
        done = subprocess.run([str(REPO / "scripts" / "release.sh")], cwd=REPO, timeout=1800,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if done.returncode != 0:
            _release = AssertionError(f"scripts/release.sh failed:\n{done.stdout}{done.stderr}")
        else:
            v = project_version()
            _release = {f"{arch}.{kind}": OUT / f"Oculane-{v}-{arch}.{kind}"
                        for arch in ("win64", "win32") for kind in ("zip", "msi", "debug")}
    if isinstance(_release, AssertionError):
        raise _release
    return _release


# ---------------------------------------------------------------------------------------
# Reading Windows programs


def pe_format(path):
    """objdump's name for the program's format: pei-i386 or pei-x86-64."""
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-f", str(path)], capture_output=True,
                         text=True, check=True).stdout
    return re.search(r"file format (\S+)", out).group(1)


def objdump(*args):
    return subprocess.run(["x86_64-w64-mingw32-objdump", *map(str, args)], capture_output=True,
                          text=True, check=True).stdout


def imports(path):
    """The DLLs a program imports (lower case), each with the names it takes from it; an
    import by ordinal only is given as "#<ordinal>"."""
    found, current = {}, None
    for line in objdump("-p", path).splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            current = found.setdefault(named.group(1).lower(), [])
        elif current is not None and not line.startswith((" ", "\t")) and line.strip():
            current = None  # the next part of objdump's report
        elif current is not None:
            entry = re.match(r"\s+[0-9a-f]+\s+(\d+)(?:\s+(\S+))?\s*$", line)
            if entry:
                current.append(entry.group(2) or f"#{entry.group(1)}")
    return found


def section_names(path):
    return re.findall(r"^\s*\d+\s+(\S+)\s+[0-9a-f]{8}", objdump("-h", path), re.M)


def debug_link(path, work):
    """The file name and CRC-32 that a program's .gnu_debuglink section names, or None."""
    if ".gnu_debuglink" not in section_names(path):
        return None
    dump = work / f"{Path(path).name}.debuglink"
    subprocess.run(["x86_64-w64-mingw32-objcopy", f"--dump-section=.gnu_debuglink={dump}",
                    str(path), str(work / "scratch.exe")], check=True, capture_output=True)
    # The name, a zero, padding to four bytes, the CRC-32; PE may pad the section further.
    data = dump.read_bytes()
    name = data.split(b"\0", 1)[0]
    return name.decode(), struct.unpack_from("<I", data, (len(name) + 1 + 3) & ~3)[0]


def msi_table(path, table):
    """The rows of an MSI package's table as dicts, read back with msiinfo."""
    out = subprocess.run(["msiinfo", "export", str(path), table], capture_output=True,
                         text=True, check=True).stdout.splitlines()
    columns = out[0].split("\t")
    # After the names: the column types, then the table's name and its key.
    return [dict(zip(columns, line.split("\t"))) for line in out[3:]]


def msi_stream(path, name):
    """A stream of an MSI package, such as a row's data in the Binary table."""
    return subprocess.run(["msiinfo", "extract", str(path), name], capture_output=True,
                          check=True).stdout


def pe_subsystem(program):
    """The subsystem a Windows program's header names: 2 the GUI, 3 the console."""
    header = struct.unpack_from("<I", program, 0x3C)[0]
    assert program[header:header + 4] == b"PE\0\0", "not a Windows program"
    # The optional header follows the 4-byte signature and the 20-byte file header; its
    # Subsystem field lies at the same offset in both formats.
    return struct.unpack_from("<H", program, header + 24 + 68)[0]


def version_resource(path):
    """The program's VERSIONINFO as read back with wrestool: (file version, product version)
    from the fixed part, and the strings of its first string table."""
    blob = subprocess.run(["wrestool", "-x", "--raw", "--type=16", str(path)],
                          capture_output=True, check=True).stdout
    assert blob, f"{path.name} has no version resource"

    def node(offset):
        # Each block: length, value length, type (1: text), a UTF-16 key, then the value
        # and the child blocks, each on a 32-bit boundary.
        length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
        end, p = offset + length, offset + 6
        key_end = p
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = blob[p:key_end].decode("utf-16-le")
        p = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        value = blob[p:p + size]
        if kind == 1:
            value = value.decode("utf-16-le").rstrip("\0")
        p = (p + size + 3) & ~3
        children = []
        while p < end:
            child, p = node(p)
            children.append(child)
            p = (p + 3) & ~3
        return (key, value, children), end

    (key, fixed, children), _ = node(0)
    assert key == "VS_VERSION_INFO"
    fields = struct.unpack_from("<13I", fixed)
    assert fields[0] == 0xFEEF04BD, "no fixed file information"
    quad = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            strings = {k: v for k, v, _ in tables[0][2]}
    return quad(fields[2], fields[3]), quad(fields[4], fields[5]), strings


def check_version_resource(path, version):
    file_version, product_version, strings = version_resource(path)
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    assert file_version == numbers and product_version == numbers, \
        f"{path}: versions {file_version} and {product_version}, expected {numbers}"
    expected = {
        "CompanyName": "The Oculane developers",
        "FileDescription": "Oculane screen loupe",
        "FileVersion": version,
        "ProductName": "Oculane",
        "ProductVersion": version,
        "OriginalFilename": "Oculane.exe",
    }
    for key, value in expected.items():
        assert strings.get(key) == value, f"{path}: {key} is {strings.get(key)!r}, expected {value!r}"
    assert "The Oculane developers" in strings.get("LegalCopyright", ""), strings


# ---------------------------------------------------------------------------------------
# Wine


def user_folder(s, variable, *parts):
    """A folder of the Windows user, such as %LOCALAPPDATA%, with parts appended: its Windows
    path, and the path of the same folder on this machine."""
    output = s.prefix.run(["wine", "cmd", "/c", f"echo %{variable}%"]).strip().splitlines()
    assert output and "%" not in output[-1], f"{variable} is not set in the Wine prefix: {output}"
    windows = "\\".join([output[-1].strip(), *parts])
    # The drive's link in the prefix, rather than another Wine program (winepath) to ask:
    # one more process start is one more chance for a loaded machine to print nothing.
    drive, rest = windows.split(":", 1)
    unix = (Path(s.prefix.path) / "dosdevices" / f"{drive.lower()}:").resolve()
    return windows, unix.joinpath(*[p for p in rest.split("\\") if p])


def msiexec(s, *args, check=True):
    """Runs msiexec quietly. With check, it must succeed: a failed try is run again, twice at
    most, and then the failure quotes each try's exit code and output. On a loaded machine a
    Wine program now and then ends early having done nothing, and an install starts one more
    for the removal of the older version; a failed install is rolled back, so it can be run
    again. Without check (clean-up of what may not be installed), any result will do."""
    tries = []
    for _ in range(3 if check else 1):
        code, output = s.prefix.run_for_code(["wine", "msiexec", *args, "/qn"], timeout=180)
        if code == 0 or not check:
            return
        tries.append(f"exit code {code}: {output.strip()!r}")
    raise AssertionError(f"msiexec {' '.join(args)} failed each time:\n" + "\n".join(tries))


def installed_programs(s):
    """Display names in the installed-programs list."""
    return [line.split("|||")[-1].strip() for line in
            s.prefix.run(["wine", "uninstaller", "--list"]).splitlines() if "|||" in line]


def start_and_see(s, exe, env=None):
    """Starts a program (by Windows path) with the mouse at CENTRE and waits for the loupe
    there and for its tray icon; then ends it through the same command Exit sends."""
    s.desktop.show_picture(harness.standard_picture())
    s.desktop.mouse_move(*CENTRE)
    proc = s.start_program(exe, env=env)
    s.wait_loupe(loupe_rect(CENTRE, (200, 200)), timeout=30)
    s.wait_tray_icon()
    s.send_close()
    assert proc.wait_exit(15) == 0
    s.wait_no_tray_icon()


# ---------------------------------------------------------------------------------------
# Tests


def test_artifacts_carry_the_version_and_their_checksums(s):
    artifacts = release()
    version = project_version()
    # The symbols lie beside the zips and packages, in neither.
    assert sorted(p.name for p in OUT.iterdir()) == sorted(
        [p.name for p in artifacts.values()] + ["SHA256SUMS"])
    sums = {}
    for line in (OUT / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split(maxsplit=1)
        sums[name.lstrip("*")] = digest
    assert sums == {p.name: hashlib.sha256(p.read_bytes()).hexdigest()
                    for p in artifacts.values()}

    for arch, pe in (("win64", "pei-x86-64"), ("win32", "pei-i386")):
        unpacked = s.dir / arch
        with zipfile.ZipFile(artifacts[f"{arch}.zip"]) as z:
            assert sorted(z.namelist()) == sorted(PROGRAM_FILES)
            z.extractall(unpacked)
        assert pe_format(unpacked / "Oculane.exe") == pe
        check_version_resource(unpacked / "Oculane.exe", version)

        readme = (unpacked / "README.txt").read_bytes()
        assert readme.startswith(b"\xef\xbb\xbf"), "README.txt has no byte-order mark"
        assert readme.count(b"\n") == readme.count(b"\r\n") > 40, "README.txt is not CR LF"
        text = readme.decode("utf-8-sig")
        for needed in (f"Oculane {version}", "kel.ini", "Autostart with Windows",
                       "Старт вместе с системой", r"%LOCALAPPDATA%\Programs\Oculane"):
            assert needed in text, f"README.txt does not say {needed!r}"
        licence = (unpacked / "LICENSE.txt").read_bytes()
        assert b"The Oculane developers" in licence and b"MIT" in licence
        assert licence.count(b"\n") == licence.count(b"\r\n")


def test_programs_are_stripped_import_only_known_dlls_and_name_their_symbols(s):
    artifacts = release()
    version = project_version()
    for arch in ("win64", "win32"):
        with zipfile.ZipFile(artifacts[f"{arch}.zip"]) as z:
            z.extract("Oculane.exe", s.dir / arch)
        exe = s.dir / arch / "Oculane.exe"
        size = exe.stat().st_size
        assert size <= MAX_PROGRAM_SIZE, \
            f"{arch}: the program has {size // 1024} KiB, more than {MAX_PROGRAM_SIZE // 1024} KiB"
        sections = section_names(exe)
        debug = [n for n in sections if n.startswith((".debug", ".zdebug"))]
        assert not debug, f"{arch}: the program keeps its debug sections {debug}"
        unknown = sorted(set(imports(exe)) - KNOWN_DLLS)
        assert not unknown, f"{arch}: the program imports {unknown}, beside the known DLLs"

        # The symbols file the program names is the one beside the zip, by name and checksum,
        # and holds the debug sections.
        link = debug_link(exe, s.dir)
        symbols = artifacts[f"{arch}.debug"]
        assert link is not None, f"{arch}: the program names no symbols file"
        assert link[0] == symbols.name == f"Oculane-{version}-{arch}.debug", link
        assert link[1] == zlib.crc32(symbols.read_bytes()), \
            f"{arch}: {symbols.name} is not the program's symbols file (checksum)"
        assert ".debug_info" in section_names(symbols), f"{symbols.name} holds no .debug_info"


def test_msi_tables_carry_the_file_version_and_run_no_program(s):
    """The tables of both packages as Windows Installer reads them: the program a versioned
    file, the Start-menu folder removed when empty, and no custom action that starts a
    program (a console window would flash) or carries a flag only deferred actions may."""
    artifacts = release()
    for arch in ("win64", "win32"):
        package = artifacts[f"{arch}.msi"]
        with zipfile.ZipFile(artifacts[f"{arch}.zip"]) as z:
            z.extract("Oculane.exe", s.dir / arch)
        file_version, _, _ = version_resource(s.dir / arch / "Oculane.exe")

        files = {row["File"]: row for row in msi_table(package, "File")}
        assert sorted(row["FileName"] for row in files.values()) == sorted(PROGRAM_FILES), \
            f"{arch}: the package installs {sorted(files)}"
        program = files["OculaneExe"]
        assert program["Version"] == ".".join(map(str, file_version)), \
            f"{arch}: File.Version is {program['Version']!r}, the program's is {file_version}"
        assert program["Language"] == "1033", f"{arch}: File.Language is {program['Language']!r}"
        assert "OculaneExe" not in {row["File_"] for row in msi_table(package, "MsiFileHash")}, \
            f"{arch}: the versioned program has a hash row"

        removed = {row["DirProperty"] for row in msi_table(package, "RemoveFile")
                   if row["FileName"] == "" and row["InstallMode"] in ("2", "3")}
        assert {"INSTALLDIR", "ProgramMenuFolder"} <= removed, \
            f"{arch}: folders removed on uninstall: {sorted(removed)}"

        for action in msi_table(package, "CustomAction"):
            kind = int(action["Type"])
            # Types 2, 18, 34 and 50 start a program: from the Binary table, an installed
            # file, a folder or a path. Only one of the package's own is safe to judge, and
            # it must be a GUI program, which shows no window unless it opens one.
            if kind & 0x7 == 2:
                assert kind & 0x30 == 0, f"{arch}: {action['Action']} starts a program from " \
                    f"outside the Binary table, which may be a console one: {action}"
                subsystem = pe_subsystem(msi_stream(package, f"Binary.{action['Source']}"))
                assert subsystem == 2, f"{arch}: {action['Action']} starts a program of " \
                    f"subsystem {subsystem}, not the GUI one (2): a console window would show"
            # 0x400 marks an action that runs in the installation script, the only kind the
            # no-impersonate flag 0x800 is meant for.
            assert kind & 0x400 or not kind & 0x800, \
                f"{arch}: the immediate action {action['Action']} is marked no-impersonate"
        sequence = {row["Action"] for row in msi_table(package, "InstallExecuteSequence")}
        assert "RemoveOwnAutostart" in sequence, f"{arch}: the uninstall leaves autostart as it is"


def test_portable_zip_starts_from_a_fresh_folder(s):
    unpacked = s.dir / "Downloads" / "Oculane"
    with zipfile.ZipFile(release()["win64.zip"]) as z:
        z.extractall(unpacked)
    start_and_see(s, windows_path(unpacked / "Oculane.exe"))


def build_marker_dll(path, exports, work):
    """Links the marker DLL under the given file name, exporting the given names (all of
    them its one stub) so that whoever imports them from a DLL of that name gets it."""
    lines = [f"LIBRARY {path.name}", "EXPORTS"]
    for name in exports:
        lines.append(f"Ordinal{name[1:]}=MarkerStub @{name[1:]} NONAME" if name.startswith("#")
                     else f"{name}=MarkerStub")
    definition = work / f"{path.stem}.def"
    definition.write_text("\n".join(lines) + "\n")
    compiler = "x86_64-w64-mingw32-g++"
    code = work / "marker_dll.o"
    if not code.exists():
        subprocess.run([compiler, "-O2", "-c", "-o", str(code), str(MARKER_SOURCE)], check=True,
                       capture_output=True)
    subprocess.run([compiler, "-shared", "-static-libgcc", "-static-libstdc++", "-o", str(path),
                    str(code), str(definition)], check=True, capture_output=True)


def test_dlls_left_beside_the_unpacked_program_are_not_loaded(s):
    """A web page can leave DLLs in the Downloads folder, and Windows looks for a DLL that is
    not one of its known DLLs in the program's folder first. Marker DLLs stand in for them,
    under the name of every DLL the program imports beside the known ones, of msimg32 (whose
    AlphaBlend the program once took), and of the common controls and the theme library,
    which the common controls load as they start. Wine is told to prefer such a DLL to its
    own, as Windows does. None of them may load while the program starts and runs."""
    unpacked = s.dir / "Downloads" / "Oculane"
    with zipfile.ZipFile(release()["win64.zip"]) as z:
        z.extractall(unpacked)
    exe = unpacked / "Oculane.exe"
    imported = imports(exe)
    planted = sorted({dll for dll in imported if dll not in KNOWN_DLLS}
                     | {"msimg32.dll", "comctl32.dll", "uxtheme.dll"})
    work = s.dir / "markers"
    work.mkdir()
    for dll in planted:
        build_marker_dll(unpacked / dll, imported.get(dll, []), work)

    # The marker itself works: loaded on purpose, it leaves its file.
    check = work / "marker_check.dll"
    build_marker_dll(check, [], work)
    s.prefix.run(["wine", "rundll32", f"{windows_path(check)},MarkerStub"])
    assert Path(f"{check}.loaded").exists(), "the marker DLL left no file when loaded"

    overrides = ";".join(f"{Path(dll).stem}=n,b" for dll in planted)
    env = {"WINEDLLOVERRIDES": f"{s.prefix.env['WINEDLLOVERRIDES']};{overrides}"}
    start_and_see(s, windows_path(exe), env=env)
    loaded = sorted(p.name[:-len(".loaded")] for p in unpacked.glob("*.loaded"))
    assert not loaded, f"DLLs beside the program were loaded: {loaded} (planted: {planted})"


def test_msi_installs_for_the_user_and_uninstalls_cleanly(s):
    # With and without a settings file written while installed: the settings file stays
    # and keeps the folder; without it the folder goes as well. The autostart value goes when
    # it names the installed program, as Windows compares paths (case aside, without the
    # quotes and the hide switch), and stays when it names another copy, which owns it.
    other_copy = r'"C:\users\Public\Downloads\Oculane\Oculane.exe" /H'
    cases = [
        # (name, with settings, the value planted before the uninstall, is it removed)
        ("with kel.ini, the value the program writes", True, lambda exe: f'"{exe}" /H', True),
        ("without kel.ini, the value in upper case without quotes", False,
         lambda exe: f"{exe.upper()} /h", True),
        ("another copy's value", False, lambda exe: other_copy, False),
    ]

    def case(c):
        _, install = user_folder(s, "LOCALAPPDATA", "Programs", "Oculane")
        try:
            install_use_uninstall(*c[1:])
        except BaseException:
            # Nothing of a failed case stays installed for the next one.
            for arch in ("win64", "win32"):
                msiexec(s, "/x", windows_path(release()[f"{arch}.msi"]), check=False)
            shutil.rmtree(install, ignore_errors=True)
            raise
        finally:
            s.prefix.run(["wine", "reg", "delete", RUN_KEY, "/v", "Oculane", "/f"])

    def install_use_uninstall(with_settings, autostart_value, removed):
        package = release()["win64.msi"]
        install_windows, install = user_folder(s, "LOCALAPPDATA", "Programs", "Oculane")
        exe = install_windows + "\\Oculane.exe"
        _, shortcut = user_folder(s, "APPDATA", r"Microsoft\Windows\Start Menu\Programs\Oculane.lnk")
        msiexec(s, "/i", windows_path(package))
        for name in PROGRAM_FILES:
            assert (install / name).is_file(), f"{name} is not installed in {install}"
        assert pe_format(install / "Oculane.exe") == "pei-x86-64"
        assert shortcut.is_file(), "no Start-menu shortcut"
        link = shortcut.read_bytes().lower()
        assert exe.lower().encode() in link or exe.lower().encode("utf-16-le") in link, \
            f"the shortcut does not point to {exe}"
        assert "Oculane" in installed_programs(s)

        start_and_see(s, exe)

        settings = b"Language_id: 1\r\nLength: 300\r\n"
        if with_settings:
            (install / "kel.ini").write_bytes(settings)
        # An autostart value, as a program writes it when asked to start with Windows.
        value = autostart_value(exe)
        s.prefix.reg_add(RUN_KEY, "Oculane", "REG_SZ", value)
        assert s.prefix.reg_query(RUN_KEY, "Oculane") == value

        msiexec(s, "/x", windows_path(package))
        assert "Oculane" not in installed_programs(s), "still in the installed programs"
        assert not shortcut.exists(), "the shortcut is left"
        left = s.prefix.reg_query(RUN_KEY, "Oculane")
        if removed:
            assert left is None, f"the autostart value {left!r} of the installed program is left"
        else:
            assert left == value, f"another copy's autostart value {value!r} became {left!r}"
        if with_settings:
            assert sorted(p.name for p in install.iterdir()) == ["kel.ini"]
            assert (install / "kel.ini").read_bytes() == settings
            (install / "kel.ini").unlink()
            install.rmdir()
        else:
            assert not install.exists(), f"left behind: {list(install.iterdir())}"

    s.cases(cases, case, name=lambda c: c[0])


def test_uninstall_action_takes_the_path_after_any_other_arguments(s):
    """The custom action's program as the 64-bit package holds it, run with the installed
    program's path last, alone or after arguments that whatever runs it put before it: the
    autostart value goes when it names that program, and another copy's stays."""
    action = s.dir / "remove_autostart.exe"
    action.write_bytes(msi_stream(release()["win64.msi"], "Binary.RemoveAutostart"))
    program = r"C:\users\Public\Programs\Oculane\Oculane.exe"
    cases = [
        # (name, the arguments before the path, the value planted, is it removed)
        ("the path alone", [], f'"{program}" /H', True),
        ("two arguments before the path", ["/x", "{0C2B1F6E}"], f'"{program}" /H', True),
        ("an argument before the path, another copy's value", ["/x"],
         r'"C:\users\Public\Downloads\Oculane\Oculane.exe" /H', False),
    ]

    def case(c):
        _, before, value, removed = c
        s.prefix.reg_add(RUN_KEY, "Oculane", "REG_SZ", value)
        try:
            s.prefix.run(["wine", str(action), *before, program])
            left = s.prefix.reg_query(RUN_KEY, "Oculane")
            if removed:
                assert left is None, f"the value {left!r} of the program is left"
            else:
                assert left == value, f"another copy's value {value!r} became {left!r}"
        finally:
            s.prefix.run(["wine", "reg", "delete", RUN_KEY, "/v", "Oculane", "/f"])

    s.cases(cases, case, name=lambda c: c[0])


def test_32_bit_msi_installs_a_32_bit_program_and_the_64_bit_one_replaces_it(s):
    # The 32-bit program cannot run here; its package installs, and what it installs is it.
    # A user who then installs the 64-bit package of the same version gets that one only.
    packages = release()
    _, install = user_folder(s, "LOCALAPPDATA", "Programs", "Oculane")
    msiexec(s, "/i", windows_path(packages["win32.msi"]))
    try:
        assert pe_format(install / "Oculane.exe") == "pei-i386"
        check_version_resource(install / "Oculane.exe", project_version())
        msiexec(s, "/i", windows_path(packages["win64.msi"]))
        assert installed_programs(s).count("Oculane") == 1, installed_programs(s)
        assert pe_format(install / "Oculane.exe") == "pei-x86-64"
    finally:
        for arch in ("win64", "win32"):
            msiexec(s, "/x", windows_path(packages[f"{arch}.msi"]), check=False)
    assert "Oculane" not in installed_programs(s)
    assert not install.exists(), f"left behind: {list(install.iterdir())}"


if __name__ == "__main__":
    harness.main()
