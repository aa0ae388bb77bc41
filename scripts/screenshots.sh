#!/usr/bin/env bash
# Saves PNG pictures of the windows (English and Japanese) into shots/, without a display.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" fonts-ipafont-mincho
build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
QT_QPA_PLATFORM=offscreen "$ROOT/build/tools/vrk740-screenshots" "${1:-$ROOT/shots}"
