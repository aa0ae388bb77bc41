#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests headless.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export UBSAN_OPTIONS=print_stacktrace=1
cd "$ROOT/build-test"
ctest --output-on-failure --parallel 2
