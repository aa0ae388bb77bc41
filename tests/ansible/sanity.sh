#!/usr/bin/env bash
# Ansible's own checks of the collection: every ansible-test sanity test that runs without the network,
# with Debian's packages (offline_sanity.py), passes; and the built collection carries its licence.
# Usage: sanity.sh SOURCE_DIR
set -euo pipefail
SRC=$(realpath "$1")
COLLECTION=$SRC/contrib/ansible/ansible_collections/vrk740/printer
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x /usr/bin/ansible-test ] || fail "ansible-core is not installed (./scripts/test.sh installs it)"
for module in pylint yamllint voluptuous pycodestyle; do
    /usr/bin/python3 -c "import $module" 2>/dev/null ||
        fail "python module $module is missing (./scripts/test.sh installs Debian's packages for it)"
done
cmp -s "$SRC/LICENSE" "$COLLECTION/LICENSE" || fail "the collection's LICENSE is not the project's"

# ansible-test runs in a copy: it writes its results into the collection's tests/output.
mkdir -p "$T/ansible_collections/vrk740"
cp -r "$COLLECTION" "$T/ansible_collections/vrk740/printer"
export HOME=$T/home ANSIBLE_NOCOLOR=1
cd "$T/ansible_collections/vrk740/printer"
# The interpreter is Debian's, whatever else stands first on PATH.
PYTHON=$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')
/usr/bin/python3 "$SRC/tests/ansible/offline_sanity.py" "$T/venv" sanity --python "$PYTHON" \
    --python-interpreter /usr/bin/python3 --color no 2>&1 | tee "$T/sanity.log" ||
    fail "ansible-test sanity"
# A test the machine cannot run (a tool missing) is skipped with a warning: here that is a failure.
grep -q 'Running sanity test "validate-modules"' "$T/sanity.log" || fail "validate-modules did not run"
! grep -q 'Skipping sanity test' "$T/sanity.log" || fail "a sanity test was skipped"

/usr/bin/ansible-galaxy collection build --output-path "$T/built" . >/dev/null || fail "ansible-galaxy collection build"
# Captured first: grep -q would leave early and tar would die of SIGPIPE under pipefail.
CONTENTS=$(tar -tzf "$T"/built/vrk740-printer-*.tar.gz)
grep -qx LICENSE <<<"$CONTENTS" || fail "the built collection lacks LICENSE"
! grep -q '^tests/output' <<<"$CONTENTS" || fail "the built collection holds ansible-test's results"
echo "ansible-test sanity passed; the built collection holds its LICENSE."
