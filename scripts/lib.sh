# Shared by the scripts: installs what a fresh Debian 12 machine lacks and builds the project.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# qt6-l10n-tools and qt6-tools-dev build the translations, qt6-translations-l10n has Qt's own (message-box buttons).
BUILD_PACKAGES=(cmake ninja-build g++ lld clang-format pkg-config qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
                qt6-l10n-tools qt6-tools-dev qt6-translations-l10n fonts-liberation fonts-dejavu-core)
# The driver rig (tests/drivers): the emulator, busybox for the guest, the module and archive tools
# that unpack Debian's kernel into it, and strace, which shows what the tool writes to a port.
DRIVER_PACKAGES=(qemu-system-x86 busybox-static kmod cpio strace)
# CPack's Debian generator finds the library dependencies with these.
PACKAGING_PACKAGES=(dpkg-dev file)
# The tests labelled system: the Ansible collection's playbook runs with Debian's ansible-core, and its
# sanity tests with Debian's pylint, yamllint, voluptuous and pycodestyle; the package is checked by lintian,
# desktop-file-validate and appstreamcli.
SYSTEM_TEST_PACKAGES=(ansible-core pylint yamllint python3-voluptuous python3-pycodestyle python3-venv
                      lintian desktop-file-utils appstream)

# build <dir> [cmake options...]
build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel
}

# make_package <build dir> <output dir>: the .deb of that build, by CPack.
make_package() {
    cpack --config "$1/CPackConfig.cmake" -B "$2" >/dev/null
}
# The Windows build: MinGW-w64's compilers, Wine to run the programs, NSIS for the installer, zip for the
# portable folder; Qt Base's own build dependencies are bundled in its source. Xvfb, xdotool and ImageMagick's
# import take the window's screenshots under Wine, with IPA Mincho as its Japanese font.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 nsis zip dpkg-dev xvfb xauth xdotool imagemagick
                  fonts-ipafont-mincho)
