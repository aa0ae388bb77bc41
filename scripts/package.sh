#!/usr/bin/env bash
# Builds the release and the Debian package dist/vrk740-customizer_<version>_<arch>.deb.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"
build "$ROOT/build-package" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
make_package "$ROOT/build-package" "$ROOT/dist"
ls "$ROOT"/dist/vrk740-customizer_*.deb
