#!/usr/bin/env bash
# Builds Qt Base for Windows (MinGW-w64) from Debian's own source package, once per machine, into a cache
# outside the clone keyed by the version: ${VRK_WINDOWS_QT_CACHE:-~/.cache/vrk740-customizer}/qt-<version>-mingw64.
# Debian's host tools of the same version (moc, rcc, uic) serve the cross build. Prints the install folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
VERSION=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev | sed 's/+.*//')
CACHE=${VRK_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vrk740-customizer}
PREFIX="$CACHE/qt-$VERSION-mingw64"
if [ -e "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

WORK="$CACHE/qt-$VERSION-work"
mkdir -p "$WORK"
cd "$WORK"
if ! ls -d qt6-base-*/ >/dev/null 2>&1; then
    echo "Windows Qt: fetching Debian's source of Qt Base $VERSION" >&2
    if ! apt-get source --download-only qt6-base >/dev/null 2>&1; then
        # The archive's source entries, only for this download (the system's own lists stay as they are).
        mkdir -p apt/parts apt/lists/partial apt/archives/partial
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >apt/parts/debian-src.sources
        APT=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$WORK/apt/parts"
             -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache::Archives=$WORK/apt/archives")
        apt-get "${APT[@]}" update -qq >&2
        apt-get "${APT[@]}" source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2
    fi
    dpkg-source --no-check -x qt6-base_*.dsc >/dev/null
fi
SRC=$(ls -d "$WORK"/qt6-base-*/ | head -1)

echo "Windows Qt: configuring (about a minute) and building Core, Gui, Widgets, Network and the Windows platform" \
     "plugin (about 30 minutes on 2 cores, once per machine)" >&2
# A build cut short (a session or CI run that ended) goes on where it stopped.
[ -e build/build.ninja ] ||
cmake -S "$SRC" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF >build.log 2>&1 ||
    { tail -30 build.log >&2; exit 1; }
cmake --build build --parallel >>build.log 2>&1 || { tail -30 build.log >&2; exit 1; }
cmake --install build >>build.log 2>&1 || { tail -30 build.log >&2; exit 1; }
touch "$PREFIX/.complete"
echo "$PREFIX"
