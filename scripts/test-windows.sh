#!/usr/bin/env bash
# The Windows part of the test command: the Windows programs and their package (scripts/windows.sh, which
# builds the cross Qt first on a machine that lacks it), then the windows/... tests under Wine from the Linux
# build folder given, which runs the Linux programs beside them.
# test-windows.sh LINUX_BUILD
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

LINUX_BUILD=$1
install_packages "${WINDOWS_PACKAGES[@]}"
VRK_HOST_BUILD="$LINUX_BUILD" "$ROOT/scripts/windows.sh" "$ROOT/build-windows" >/dev/null
cmake "$LINUX_BUILD" -DVRK_WINDOWS_BUILD="$ROOT/build-windows" >/dev/null
cd "$LINUX_BUILD"
ctest --output-on-failure --parallel 2 -L windows
