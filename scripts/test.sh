#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests headless.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}" "${SYSTEM_TEST_PACKAGES[@]}" "${DRIVER_PACKAGES[@]}"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export UBSAN_OPTIONS=print_stacktrace=1
cd "$ROOT/build-test"
# First what fails in seconds (formatting, layering), then the fast suite, then the long system tests. The
# tests mostly wait on the simulated printer, so three run at once on two cores; the driver rig
# (drivers/vm) runs alone: it is marked to run serially.
ctest --output-on-failure -L source
ctest --output-on-failure --parallel 3 -LE 'system|source'
ctest --output-on-failure --parallel 3 -L system

# The package of this build, unpacked into a scratch root: its files are there and its command-line tool runs.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
make_package "$ROOT/build-test" "$SCRATCH/out"
dpkg-deb -x "$SCRATCH"/out/vrk740-customizer_*.deb "$SCRATCH/root"
for f in bin/vrk740-customizer bin/vrk740ctl bin/vrk740-sim bin/vrk740-customizer-start \
         share/applications/example.c_seed_e18443d3.vrk740_customizer.desktop \
         share/metainfo/example.c_seed_e18443d3.vrk740_customizer.metainfo.xml \
         share/icons/hicolor/scalable/apps/vrk740-customizer.svg \
         share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/vrk740-customizer.png \
         share/man/man1/{vrk740-customizer,vrk740-customizer-start,vrk740ctl,vrk740-sim}.1.gz \
         share/doc/vrk740-customizer/copyright share/doc/vrk740-customizer/changelog.gz \
         lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/vrk740-customizer/vrk740-parallel-sim.so \
         lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/vrk740-customizer/vrk740ctl-nvb; do
    [ -e "$SCRATCH/root/usr/$f" ] || { echo "Package check: /usr/$f is missing" >&2; exit 1; }
done
# Captured first: grep -q would leave early and the tool would die of SIGPIPE under pipefail.
HELP=$("$SCRATCH/root/usr/bin/vrk740ctl" --help)
grep -q '^Usage: vrk740ctl' <<<"$HELP" || { echo "Package check: vrk740ctl --help has no usage line" >&2; exit 1; }
# The installed tool finds the simulated parallel printer's module where the package puts it.
mkdir -p "$SCRATCH/work/NVBI" "$SCRATCH/work/CmdData"
touch "$SCRATCH/work/NVBI/Dummy" "$SCRATCH/work/CmdData/Dummy"
TRIAL=$(XDG_STATE_HOME="$SCRATCH/state" "$SCRATCH/root/usr/bin/vrk740ctl" -w "$SCRATCH/work" --simulate-parallel \
        register 2>&1) || { echo "Package check: vrk740ctl --simulate-parallel failed: $TRIAL" >&2; exit 1; }
grep -q '^printer: END$' <<<"$TRIAL" || { echo "Package check: no registration reached the simulated printer" >&2; exit 1; }
# nvb runs as the picture program where the package puts it.
LIST=$(XDG_STATE_HOME="$SCRATCH/state" "$SCRATCH/root/usr/bin/vrk740ctl" -w "$SCRATCH/work" nvb list 2>&1) ||
    { echo "Package check: vrk740ctl nvb list failed: $LIST" >&2; exit 1; }
echo "Package check passed: $(basename "$SCRATCH"/out/*.deb)"
