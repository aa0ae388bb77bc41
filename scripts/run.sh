#!/usr/bin/env bash
# Builds the tool and starts it in a ready working folder (run/), with the simulated printer on COM1.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" fonts-ipafont-mincho
build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

WORK="$ROOT/run"
mkdir -p "$WORK/NVBI" "$WORK/CmdData"
touch "$WORK/NVBI/Dummy" "$WORK/CmdData/Dummy"

# The simulated printer stands in for a real one; COM1 is bound to its line the first time.
"$ROOT/build/sim/vrk740-sim" --link "$WORK/com1" --transcript "$WORK/printer-transcript.txt" >/dev/null &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$WORK/com1" ] && break; sleep 0.1; done
if [ ! -f "$WORK/VRK740TL.ini" ]; then
    printf 'VRK740TL\r\n<Interface>\r\nInterface=Serial\r\nCOM1Device=%s\r\n' "$WORK/com1" >"$WORK/VRK740TL.ini"
fi

cd "$WORK"
"$ROOT/build/src/vrk740-customizer" "$@"
