#!/usr/bin/env bash
# Makes the release in out/release: for the 64-bit and the 32-bit program each a portable
# zip and a per-user MSI package, the program's symbols for crash analysis, and SHA256SUMS of
# all six. The programs in the zips and packages are stripped; each names its symbols file
# (Oculane-<version>-<arch>.debug), which gdb finds when it is put beside the program. Uses
# the Windows build trees of scripts/build.sh, building them first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

[ -f build/win64/src/Oculane.exe ] && [ -f build/win32/src/Oculane.exe ] || scripts/build.sh
# Up to date with the sources, whatever built the trees last.
for tree in build/win64 build/win32; do
  cmake --build "$tree" --target oculane help_file oculane_remove_autostart -j2 >/dev/null
done

# The version CMake wrote into the program's resources.
version_of() { sed -n 's/^#define OCULANE_VERSION_TEXT "\(.*\)"$/\1/p' "$1/src/version.h"; }
version=$(version_of build/win64)
[ -n "$version" ] && [ "$version" = "$(version_of build/win32)" ] || {
  echo "The two build trees disagree on the version: run scripts/build.sh" >&2
  exit 1
}

# The MSI packages replace any installed version up to this one, given to wixl as "below
# the next patch version".
IFS=. read -r major minor patch <<<"$version"
next_version=$major.$minor.$((patch + 1))

out=$root/out/release
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d /tmp/oculane-release.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Windows text files: CR LF, and UTF-8 with a byte-order mark so that Notepad shows the
# Russian half right.
windows_text() { printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"; }

for arch in win64 win32; do
  case $arch in
    win64) wixl_arch=x64 objcopy=x86_64-w64-mingw32-objcopy ;;
    win32) wixl_arch=x86 objcopy=i686-w64-mingw32-objcopy ;;
  esac
  stage=$work/$arch
  mkdir -p "$stage"
  name=Oculane-$version-$arch

  # The debug sections (mostly the static runtime's) more than double the program's size.
  # They go into the symbols file; the shipped program keeps only its name and checksum.
  "$objcopy" --only-keep-debug "build/$arch/src/Oculane.exe" "$out/$name.debug"
  "$objcopy" --strip-all --add-gnu-debuglink="$out/$name.debug" \
    "build/$arch/src/Oculane.exe" "$stage/Oculane.exe"
  "$objcopy" --strip-all "build/$arch/packaging/remove_autostart.exe" "$stage/remove_autostart.exe"
  cp "build/$arch/src/kel.chm" "$stage/"
  sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
  windows_text packaging/README.txt >"$stage/README.txt"
  cp src/res/icons/loupe.ico "$stage/"

  (cd "$stage" && zip -q -X "$out/$name.zip" Oculane.exe kel.chm LICENSE.txt README.txt)

  # wixl finds the files in its working folder. It notes the Start-menu shortcut, which is
  # not advertised, as "unimplemented" although it builds it; but it also ends with success
  # after a failed check of its own (GLib's CRITICAL) or an attribute it ignores (WARNING).
  if ! (cd "$stage" && wixl -a "$wixl_arch" -D "Version=$version" \
    -D "NextVersion=$next_version" -D "Arch=$wixl_arch" -o "$out/$name.msi" \
    "$root/packaging/oculane.wxs") >"$work/wixl.log" 2>&1 ||
    grep -qE 'CRITICAL|WARNING|ERROR' "$work/wixl.log"; then
    cat "$work/wixl.log" >&2
    exit 1
  fi

  # What wixl 0.101 cannot write. The program's File.Version and Language, which it leaves
  # empty so that Windows Installer would take the program for an unversioned file: they
  # come from its version resource, and a versioned file has no hash row. And the custom
  # action that runs remove_autostart.exe from the Binary table (type 2, +64: its exit code
  # is ignored), with the installed program's path as its argument.
  read -r file_version file_language < <(python3 scripts/lib/file_version.py "$stage/Oculane.exe")
  msibuild "$out/$name.msi" -q "UPDATE \`File\` SET \`Version\` = '$file_version', \
\`Language\` = '$file_language' WHERE \`File\` = 'OculaneExe'" \
    -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'OculaneExe'" \
    -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) \
VALUES ('RemoveOwnAutostart', 66, 'RemoveAutostart', '\"[INSTALLDIR]Oculane.exe\"')"
done

(cd "$out" && sha256sum -- *.zip *.msi *.debug >SHA256SUMS)
echo "Release $version in $out:"
ls -1 "$out"
