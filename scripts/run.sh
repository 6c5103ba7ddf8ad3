#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it under Wine. On a display, the loupe
# runs there until it is closed. Without one, a virtual display shows a page of small print
# and fine lines, the loupe shows it in its plain and its enlarged view, and both are saved
# as screenshots. With --docs (display or not) it also crops both around the loupe into
# docs/, where the README shows them, with the pointer drawn in and the plain view's edge
# outlined, and adds a picture of the options dialog opened from the tray icon's menu.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=""
if [ "${1:-}" = "--docs" ]; then
  docs=1
  shift
fi
scripts/setup.sh
scripts/build.sh >/dev/null

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
program=build/win64/src/Oculane.exe

if [ -n "${DISPLAY:-}" ] && [ -z "$docs" ]; then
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

# The sample picture: a page of print too small to read, and in the middle, where the loupe
# will stand, hairlines one pixel apart and five-pixel letters. The enlarged view reads them.
draw_picture() {
  local fonts=/usr/share/fonts/truetype/liberation
  local text="The loupe shows what lies under the mouse. Hold the left button inside it and the \
middle is enlarged, smoothed and framed, so that small print and fine lines can be read."
  local page="" lines="" rings="" y i r
  for y in $(seq 10 7 764); do page+="text 6,$y '$text $text $text' "; done
  for i in $(seq 0 2 22); do lines+="line $((490 + i)),342 $((490 + i)),360 "; done
  for r in 2 4 6 8; do rings+="circle 530,351 $((530 + r)),351 "; done
  convert -size 1024x768 xc:'#fbfbf7' \
    -font "$fonts/LiberationSans-Regular.ttf" -pointsize 5 -fill '#707070' -draw "$page" \
    -fill '#fbfbf7' -draw "rectangle 460,334 564,434" \
    -fill none -stroke '#1c4f9c' -strokewidth 1 -draw "$lines" \
    -stroke '#b02020' -draw "$rings" -stroke none \
    -font "$fonts/LiberationSans-Bold.ttf" -pointsize 7 -fill '#1c4f9c' \
    -draw "text 474,372 'Small print, 5 pixels'" \
    -font "$fonts/LiberationSans-Regular.ttf" -pointsize 5 -fill '#202020' \
    -draw "text 474,380 'A loupe reads what the eye'" \
    -draw "text 474,386 'cannot: letters five pixels'" \
    -draw "text 474,392 'high, lines one pixel apart.'" \
    -fill '#207030' -draw "text 476,401 '0123456789 ABCDEFGH'" \
    -fill '#b02020' -draw "text 472,409 'abcdefghijklmnopqrstuvwxyz'" \
    -fill '#1c4f9c' -draw "text 479,418 'ALT+M shows, ALT+H hides'" \
    "$1"
}
draw_picture "$work/picture.png"
display -geometry +0+0 "$work/picture.png" &
pids+=($!)
wait_for sh -c "xwininfo -root -tree | grep -q ImageMagick"

cp "$program" build/win64/src/kel.chm "$work/" 2>/dev/null || cp "$program" "$work/"
# A larger loupe than the default, three times enlarging, with the light 3 x 3 smoothing:
# the five-pixel letters come out fifteen pixels high and still sharp.
printf '%s\r\n' "Language_id: 0" "Length: 300" "Width: 300" "Loupe_Form: 1" \
  "Loupe_Zoom: 3.000000" "AutoStart: 0" "HideKey: 72" "ShowKey: 77" "Opacity: 255" \
  "AntiAlias: 1" >"$work/kel.ini"
# A screenshot leaves the pointer out: for the pictures in docs/, keep it and where it stands.
save_pointer() {
  [ -z "$docs" ] || python3 scripts/lib/pointer_image.py "$work/$1-pointer.png" >"$work/$1-pointer.at"
}
xdotool mousemove 512 384
(cd "$work" && wine Oculane.exe </dev/null >/dev/null 2>&1 &)
wait_for sh -c "xwininfo -root -tree | grep -q '\"oculane.exe\".*300x300'"
sleep 1
import -window root "$out/plain-view.png"
save_pointer plain-view
xdotool mousedown 1
sleep 1
import -window root "$out/enlarged-view.png"
save_pointer enlarged-view
xdotool mouseup 1
echo "Plain view:    $out/plain-view.png"
echo "Enlarged view: $out/enlarged-view.png"

if [ -n "$docs" ]; then
  # The loupe's window, "300x300+362+234", with a margin of the page around it.
  geometry=$(xwininfo -root -tree | sed -n 's/.*"oculane.exe".* \(300x300+[0-9]*+[0-9]*\).*/\1/p' | head -1)
  IFS='x+' read -r width height left top <<<"$geometry"
  margin=20
  mkdir -p docs
  crop=$((width + 2 * margin))x$((height + 2 * margin))+$((left - margin))+$((top - margin))
  # The plain view shows the page unchanged and has no edge of its own: a ring just outside
  # the round loupe shows where it stands.
  ring="ellipse $((left + width / 2 - 1)).5,$((top + height / 2 - 1)).5 $((width / 2 + 1)),$((height / 2 + 1)) 0,360"
  for view in plain-view enlarged-view; do
    outline=()
    [ "$view" = enlarged-view ] || outline=(-fill none -stroke '#e8590c' -strokewidth 2 -draw "$ring")
    read -r pointer_x pointer_y <"$work/$view-pointer.at"
    convert "$out/$view.png" "${outline[@]}" \
      "$work/$view-pointer.png" -geometry "+$pointer_x+$pointer_y" -composite \
      -crop "$crop" +repage -strip "docs/$view.png"
    echo "Cropped:       docs/$view.png"
  done

  # The options dialog, opened as a user opens it: a right-button press on the tray icon,
  # which stands at the left of the bottom strip of Wine's tray window, then a click on
  # Options, the menu's second row of 40 pixels.
  tray=$(xwininfo -root -children | sed -n 's/.*"Wine System Tray".* \([0-9]*x[0-9]*+[0-9-]*+[0-9-]*\).*/\1/p' | head -1)
  [ -n "$tray" ] || { echo "No notification area on the display" >&2; exit 1; }
  IFS='x+' read -r _ tray_height tray_left tray_top <<<"$tray"
  frame=0
  [ "$tray_height" -le 24 ] || frame=3
  xdotool mousemove $((tray_left + frame + 10)) $((tray_top + tray_height - frame - 10))
  xdotool mousedown 3
  # The menu: a window of the program about 220 pixels high, beside the 300 x 300 loupe.
  menu_at() {
    xwininfo -root -children | grep '"oculane.exe"' |
      sed -n 's/.* \([0-9]*x2[0-9][0-9]+[0-9-]*+[0-9-]*\) .*/\1/p' | head -1 | grep .
  }
  wait_for menu_at
  xdotool mouseup 3
  IFS='x+' read -r menu_width _ menu_left menu_top <<<"$(menu_at)"
  xdotool mousemove $((menu_left + menu_width / 2)) $((menu_top + 3 + 40 + 20)) click 1
  wait_for sh -c "xwininfo -root -children | grep -q '\"Options\": (\"oculane.exe\"'"
  dialog=$(xwininfo -root -children | sed -n 's/.*"Options": ("oculane.exe".* \([0-9]*x[0-9]*+[0-9-]*+[0-9-]*\).*/\1/p' | head -1)
  xdotool mousemove 1000 740 # the pointer away from the dialog
  sleep 1
  import -window root "$out/options.png"
  convert "$out/options.png" -crop "$dialog" +repage -strip docs/options.png
  echo "Options:       docs/options.png"
fi
