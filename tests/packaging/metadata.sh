#!/usr/bin/env bash
# The package as Debian and a desktop see it: lintian finds nothing at pedantic level, the menu entry passes
# desktop-file-validate, and the software centre's metadata passes appstreamcli (offline) and matches the
# package: the programs it names are those installed, its screenshots are pictures in docs/, and its newest
# release is the project's version with the changelog's date. Usage: metadata.sh SOURCE_DIR BUILD_DIR VERSION APP_ID
set -euo pipefail
SRC=$(realpath "$1") BUILD=$(realpath "$2") VERSION=$3 ID=$4
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (./scripts/test.sh installs it)"
done
cpack --config "$BUILD/CPackConfig.cmake" -B "$T/out" >/dev/null || fail "cpack"
DEB=$(echo "$T"/out/vrk740-customizer_*.deb)
dpkg-deb -x "$DEB" "$T/root"

# Tags only: lintian also says on stderr that it runs as root.
lintian --pedantic --fail-on error,warning,pedantic "$DEB" >"$T/lintian.txt" 2>&1 || true
if grep -E '^[EWPX]: ' "$T/lintian.txt"; then fail "lintian --pedantic has findings"; fi

DESKTOP=$T/root/usr/share/applications/$ID.desktop
METAINFO=$T/root/usr/share/metainfo/$ID.metainfo.xml
[ -f "$DESKTOP" ] || fail "the menu entry is not /usr/share/applications/$ID.desktop"
[ -f "$METAINFO" ] || fail "the metadata is not /usr/share/metainfo/$ID.metainfo.xml"
SAID=$(desktop-file-validate "$DESKTOP" 2>&1) || fail "desktop-file-validate: $SAID"
[ -z "$SAID" ] || fail "desktop-file-validate: $SAID"
appstreamcli validate --no-net --pedantic "$METAINFO" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net --pedantic "$T/root" || fail "appstreamcli validate-tree"

/usr/bin/python3 - "$METAINFO" "$T/root" "$SRC" "$VERSION" <<'EOF' || fail "the metadata does not match the package"
import email.utils, gzip, os, re, sys
import xml.etree.ElementTree as ET
metainfo, root, src, version = sys.argv[1:]
component = ET.parse(metainfo).getroot()
problems = []
binaries = sorted(b.text for b in component.iter('binary'))
installed = sorted(os.listdir(os.path.join(root, 'usr/bin')))
if binaries != installed:
    problems.append('binaries %s, installed %s' % (binaries, installed))
for image in component.iter('image'):
    name = re.sub(r'.*/docs/', '', image.text)
    if '/docs/' not in image.text or not os.path.isfile(os.path.join(src, 'docs', name)):
        problems.append('screenshot %s is no picture in docs/' % image.text)
icon = component.find('icon').text
if not os.path.isfile(os.path.join(root, 'usr/share/icons/hicolor/scalable/apps', icon + '.svg')):
    problems.append('no icon %s' % icon)
release = component.find('releases/release')
with gzip.open(os.path.join(root, 'usr/share/doc/vrk740-customizer/changelog.gz'), 'rt') as changelog:
    text = changelog.read()
top = re.match(r'\S+ \((\S+)\)', text).group(1)
date = email.utils.parsedate_to_datetime(re.search(r'^ -- .*>  (.*)$', text, re.M).group(1)).date().isoformat()
if (release.get('version'), release.get('date')) != (version, date) or top != version:
    problems.append('newest release %s of %s; project %s, changelog %s of %s'
                    % (release.get('version'), release.get('date'), version, top, date))
for problem in problems:
    print(problem)
sys.exit(bool(problems))
EOF
echo "lintian, desktop-file-validate and appstreamcli pass; the metadata matches the package."
