#!/usr/bin/env bash
# The window under Wine and Xvfb, started from the deployed folder in a working folder of its own: a
# screenshot in English and one in Japanese (SCREENSHOTS/en.png, ja.png), then Exit (Ctrl+X), which writes the
# settings file as on Linux.
# wine_window.sh DEPLOYED_FOLDER WINEPREFIX SCRATCH SCREENSHOTS
set -euo pipefail
DEPLOYED=$1 SCRATCH=$3 SHOTS=$4
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec 9>"$WINEPREFIX.lock"
flock 9
[ -e "$WINEPREFIX/system.reg" ] || { wine wineboot -i >/dev/null 2>&1; wineserver -w; }
# A Japanese font for the Japanese interface, as a Japanese Windows has one.
FONT=$(fc-match -f '%{file}' 'IPAMincho:lang=ja' 2>/dev/null || true)
[ -n "$FONT" ] && cp -f "$FONT" "$WINEPREFIX/drive_c/windows/Fonts/"
flock -u 9

WORK=$(mktemp -d "$SCRATCH/window-XXXXXX")
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/NVBI" "$WORK/CmdData" "$SHOTS"
: >"$WORK/NVBI/Dummy"
: >"$WORK/CmdData/Dummy"
exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
XVFB=$!
read -r -u 8 NUMBER
export DISPLAY=":$NUMBER"

shot() {
    local language=$1
    (cd "$WORK" && exec wine "$DEPLOYED/vrk740-customizer.exe") &
    local tool=$!
    local window=""
    for _ in $(seq 1 120); do
        window=$(xdotool search --name 'Customization for VR-K740 +Version 1\.02' 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 1
    done
    [ -n "$window" ] || { echo "FAIL: no main window ($language)"; exit 1; }
    sleep 3 # the first paint
    import -window root "$SHOTS/$language.png"
    xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+x 2>/dev/null || xdotool key ctrl+x
    wait "$tool" || { echo "FAIL: the window did not end cleanly ($language)"; exit 1; }
    [ -s "$SHOTS/$language.png" ] || { echo "FAIL: no screenshot ($language)"; exit 1; }
    echo "$language: $SHOTS/$language.png"
}

shot en
grep -q '^VRK740TL' "$WORK/VRK740TL.ini" || { echo "FAIL: Exit wrote no settings file"; exit 1; }
printf 'VRK740TL    18.Dec.2026  12:00:00\r\n<Setting Info.>\r\nLanguage=Japanese\r\n\r\n<Interface>\r\nInterface=Serial\r\n' \
    >"$WORK/VRK740TL.ini"
shot ja
grep -q '^Language=Japanese' "$WORK/VRK740TL.ini" || { echo "FAIL: the window did not come up in Japanese"; exit 1; }
