#!/usr/bin/env bash
# The Windows programs: the cross-built Qt (scripts/windows-qt.sh, cached per machine), the project cross-built
# with MinGW-w64, the programs with Qt's and MinGW's DLLs in one folder, then the per-user installer and the
# portable zip. Prints the output folder, which holds:
#   vrk740-customizer/                    the deployed programs (the installer's and the zip's content)
#   vrk740-customizer-<version>-setup.exe the installer
#   vrk740-customizer-<version>-portable.zip
# windows.sh [OUTPUT]; OUTPUT defaults to build-windows in the clone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

OUT=${1:-$ROOT/build-windows}
QT=$("$ROOT/scripts/windows-qt.sh")
MULTIARCH=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
BUILD="$OUT/build"
DEPLOY="$OUT/vrk740-customizer"
mkdir -p "$OUT"

# The program's icon, drawn by the Linux build's own picture code and packed as an .ico of PNG images. The
# Linux build folder VRK_HOST_BUILD (scripts/test.sh passes its own) draws it, else one is made for it.
ICONS="$OUT/icons"
if [ ! -e "$ICONS/vrk740-customizer.ico" ]; then
    HOST=${VRK_HOST_BUILD:-$OUT/host}
    if [ ! -x "$HOST/tools/vrk740-icons" ]; then
        cmake -S "$ROOT" -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$HOST" --target vrk740-icons >/dev/null
    fi
    QT_QPA_PLATFORM=offscreen "$HOST/tools/vrk740-icons" "$ICONS" 16 32 48 256
    python3 - "$ICONS" <<'PY'
import struct, sys, pathlib
folder = pathlib.Path(sys.argv[1])
sizes = [16, 32, 48, 256]
images = [(folder / f"{s}x{s}" / "vrk740-customizer.png").read_bytes() for s in sizes]
head = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
(folder / "vrk740-customizer.ico").write_bytes(head + entries + b"".join(images))
PY
fi

echo "Windows: cross-building the programs" >&2
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$QT" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$MULTIARCH/cmake" \
    -DVRK_WINDOWS_ICON="$ICONS/vrk740-customizer.ico" ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    >/dev/null
cmake --build "$BUILD" --parallel --target vrk740-customizer vrk740ctl vrk740ctl-nvb vrk740-parallel-sim

echo "Windows: deploying" >&2
rm -rf "$DEPLOY"
mkdir -p "$DEPLOY"/{platforms,imageformats,styles,translations,private}
cp "$BUILD"/src/vrk740-customizer.exe "$BUILD"/cli/vrk740ctl.exe "$DEPLOY/"
# The tool's private files, the picture program and the simulated parallel printer, in the folder "private"
# beside it, where it looks for them (VRK_MODULE_DIR).
cp "$BUILD"/cli/private/vrk740ctl-nvb.exe "$BUILD"/cli/private/vrk740-parallel-sim.dll "$DEPLOY/private/"
cp "$QT"/bin/Qt6{Core,Gui,Widgets,Network}.dll "$DEPLOY/"
cp "$QT"/plugins/platforms/qwindows.dll "$DEPLOY/platforms/"
cp "$QT"/plugins/imageformats/q{jpeg,ico,gif}.dll "$DEPLOY/imageformats/"
[ -e "$QT/plugins/styles/qwindowsvistastyle.dll" ] && cp "$QT/plugins/styles/qwindowsvistastyle.dll" "$DEPLOY/styles/"
# Qt's own translations (the message boxes' buttons), from Debian's, which are the same version.
cp /usr/share/qt6/translations/qtbase_ja.qm "$DEPLOY/translations/"
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$DEPLOY/qt.conf"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6,libgcc_s_seh-1}.dll \
   /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$DEPLOY/"
cp "$ICONS/vrk740-customizer.ico" "$DEPLOY/"
cp "$ROOT/LICENSE" "$DEPLOY/LICENSE.txt"
find "$DEPLOY" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
echo "Windows: the installer and the portable zip" >&2
makensis -V2 -DVERSION="$VERSION" -DSOURCE="$DEPLOY" -DOUTFILE="$OUT/vrk740-customizer-$VERSION-setup.exe" \
    "$ROOT/packaging/windows/installer.nsi" >/dev/null
# The portable folder keeps everything beside the program, its working folder included.
PORTABLE="$OUT/portable/vrk740-customizer-$VERSION"
rm -rf "$OUT/portable" "$OUT/vrk740-customizer-$VERSION-portable.zip"
mkdir -p "$PORTABLE"
cp -r "$DEPLOY"/. "$PORTABLE/"
mkdir -p "$PORTABLE/NVBI" "$PORTABLE/CmdData"
: >"$PORTABLE/NVBI/Dummy"
: >"$PORTABLE/CmdData/Dummy"
(cd "$OUT/portable" && zip -qr9 "$OUT/vrk740-customizer-$VERSION-portable.zip" "vrk740-customizer-$VERSION")
echo "$OUT"
