#!/usr/bin/env bash
# Runs the command-line tool on real Linux drivers in a virtual machine (tests/drivers/rig.sh): the one
# test that ./scripts/test.sh runs with the label "system", here alone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" "${DRIVER_PACKAGES[@]}"
cmake -S "$ROOT" -B "$ROOT/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build-test" --target vrk740ctl vrk740-sim
cd "$ROOT/build-test"
ctest -R '^drivers/vm$' --output-on-failure
