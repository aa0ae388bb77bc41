#!/usr/bin/env bash
# The installer under Wine: a silent per-user install puts the programs, the Start-menu entry and the working
# folder in place; a silent uninstall takes all of it away again, leaving no file behind.
# wine_installer.sh SETUP.EXE WINEPREFIX
set -euo pipefail
export LC_ALL=C
SETUP=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
exec 9>"$WINEPREFIX.lock"
flock 9
[ -e "$WINEPREFIX/system.reg" ] || { wine wineboot -i >/dev/null 2>&1; wineserver -w; }

USERDIR=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
LOCAL="$USERDIR/AppData/Local"
INSTALLED="$LOCAL/Programs/vrk740-customizer"
WORK="$LOCAL/vrk740-customizer"
ENTRY="$USERDIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Customization for VR-K740.lnk"
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort); }

before=$(snapshot)
wine "$SETUP" /S
wineserver -w
for f in "$INSTALLED/vrk740-customizer.exe" "$INSTALLED/vrk740ctl.exe" "$INSTALLED/Qt6Widgets.dll" \
         "$INSTALLED/platforms/qwindows.dll" "$INSTALLED/uninstall.exe" "$ENTRY" "$WORK/NVBI/Dummy" "$WORK/CmdData/Dummy"; do
    [ -e "$f" ] || { echo "FAIL: not installed: ${f#"$WINEPREFIX"/}"; exit 1; }
done
# The installed tool runs from its folder and finds its working folder's layout.
HELP=$(cd "$WORK" && wine "$INSTALLED/vrk740ctl.exe" --help)
grep -q '^Usage: vrk740ctl' <<<"$HELP" || { echo "FAIL: the installed vrk740ctl.exe --help has no usage line"; exit 1; }
echo "installed: $(cd "$INSTALLED" && find . -type f | wc -l) files"

wine "$INSTALLED/uninstall.exe" /S
wineserver -w
# The uninstaller runs as a copy of itself in the temporary folder and removes the installation after it.
for _ in $(seq 1 60); do [ -e "$INSTALLED" ] || break; sleep 1; done
left=$(comm -13 <(echo "$before") <(snapshot))
if [ -n "$left" ]; then
    echo "FAIL: the uninstall left these behind:"
    echo "$left"
    exit 1
fi
echo "uninstalled: nothing left"
