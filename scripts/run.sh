#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it under Wine. On a display, the loupe
# runs there until it is closed. Without one, a virtual display shows a sample picture, the
# loupe shows it in its plain and its enlarged view, and both are saved as screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh >/dev/null

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
program=build/win64/src/Oculane.exe

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$program" "$@"
fi

out=$PWD/out/screenshots
mkdir -p "$out"
work=$(mktemp -d /tmp/oculane-run.XXXXXX)
export WINEPREFIX=$work/prefix
display_number=$(for n in $(seq 90 130); do [ -e "/tmp/.X$n-lock" ] || { echo "$n"; break; }; done)
export DISPLAY=:$display_number
pids=()
# Polls until the command succeeds, for at most 30 seconds.
wait_for() {
  local deadline=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { echo "Timed out waiting for: $*" >&2; exit 1; }
    sleep 0.2
  done
}
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1024x768x24 +bs -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
wait_for xdpyinfo

wineboot -i </dev/null >/dev/null 2>&1 || true
# No window manager here: Wine must not wait for one.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1

convert -size 1024x768 -seed 7 plasma:fractal "$work/picture.png"
display -geometry +0+0 "$work/picture.png" &
pids+=($!)
wait_for sh -c "xwininfo -root -tree | grep -q ImageMagick"

cp "$program" build/win64/src/kel.chm "$work/" 2>/dev/null || cp "$program" "$work/"
xdotool mousemove 512 384
(cd "$work" && wine Oculane.exe </dev/null >/dev/null 2>&1 &)
wait_for sh -c "xwininfo -root -tree | grep -q '\"oculane.exe\".*200x200'"
sleep 1
import -window root "$out/plain-view.png"
xdotool mousedown 1
sleep 1
import -window root "$out/enlarged-view.png"
xdotool mouseup 1
echo "Plain view:    $out/plain-view.png"
echo "Enlarged view: $out/enlarged-view.png"
