#!/usr/bin/env bash
# The README's playbook against five shops on the local connection, each with its own simulated printer:
# the first run changes all five, the second none; check mode sends no Set command and no logo, and
# its diff names the printer; a shop whose printer is off fails while the other four go on.
# Usage: playbook.sh SOURCE_DIR VRK740CTL VRK740_SIM
set -euo pipefail
SRC=$(realpath "$1") CTL=$(realpath "$2") SIM=$(realpath "$3")
PLAYBOOK=$SRC/contrib/ansible/shop.yml
T=$(mktemp -d)
SIMS=()
cleanup() {
    for pid in "${SIMS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x /usr/bin/ansible-playbook ] || fail "ansible-core is not installed (./scripts/test.sh installs it)"
/usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[1]).read() not in open(sys.argv[2]).read())' \
    "$PLAYBOOK" "$SRC/README.md" || fail "the README does not show contrib/ansible/shop.yml as it is"

export ANSIBLE_COLLECTIONS_PATH=$SRC/contrib/ansible HOME=$T/home ANSIBLE_LOCAL_TEMP=$T/ansible-local
export ANSIBLE_REMOTE_TEMP=$T/ansible-remote ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
export PATH=$(dirname "$CTL"):$PATH
mkdir -p "$HOME"
for module in settings logo facts; do
    /usr/bin/ansible-doc "vrk740.printer.$module" >"$T/doc.txt" 2>&1 || { cat "$T/doc.txt"; fail "ansible-doc $module"; }
done

start_printer() {
    local i=$1
    local line
    mkfifo "$T/sim$i.out"
    "$SIM" --link "$T/printer$i" --transcript "$T/printer$i.txt" >"$T/sim$i.out" &
    SIMS[$i]=$!
    # Its first line, the line's path, says it is ready.
    read -r -t 120 line <"$T/sim$i.out" || fail "simulated printer $i did not start"
}

{
    echo "[shops]"
    for i in 1 2 3 4 5; do
        echo "shop$i ansible_connection=local ansible_python_interpreter=/usr/bin/python3" \
             "printer_device=$T/printer$i vrk740_workdir=$T/shop$i"
    done
} >"$T/inventory"
for i in 1 2 3 4 5; do start_printer "$i"; done

# play NAME [ansible-playbook options]: runs the playbook, keeping its output in $T/NAME.log.
play() {
    local name=$1
    shift
    # Two shops at a time: each reply has 100 ms to arrive, and five runs at once on two cores can miss it.
    ANSIBLE_FORKS=2 /usr/bin/ansible-playbook -i "$T/inventory" "$PLAYBOOK" "$@" >"$T/$name.log" 2>&1 || true
    echo "--- $name"
    sed -n '/PLAY RECAP/,$p' "$T/$name.log"
}
# recap RUN HOST FIELD: a number from the host's line of the play recap.
recap() { sed -n "s/^$2 *:.* $3=\([0-9]*\).*/\1/p" "$T/$1.log"; }
sets() { cat "$T"/printer*.txt | grep -c '^SET ' || true; }

play first
for i in 1 2 3 4 5; do
    [ "$(recap first shop$i failed)" = 0 ] || { cat "$T/first.log"; fail "shop$i failed on the first run"; }
    [ "$(recap first shop$i changed)" -gt 0 ] || fail "shop$i reported no change on the first run"
    grep -q '^SET 0016,3$' "$T/printer$i.txt" || fail "printer $i did not get the code page"
    grep -q '^FSQ 1 ' "$T/printer$i.txt" || fail "printer $i did not get the logo"
done

play second
for i in 1 2 3 4 5; do
    [ "$(recap second shop$i failed)" = 0 ] || { cat "$T/second.log"; fail "shop$i failed on the second run"; }
    [ "$(recap second shop$i changed)" = 0 ] || { cat "$T/second.log"; fail "shop$i changed on the second run"; }
done

# Someone sets shop 1's printer back to the defaults, and shop 2's working folder forgets which logo it
# registered; check mode sees both and sends nothing.
"$CTL" --workdir "$T/shop1" --device "$T/printer1" register 2>/dev/null || fail "could not reset printer 1"
rm -r "$T/shop2/NVRegistered"
before=$(sets)
logos=$(cat "$T"/printer*.txt | grep -c '^FSQ ' || true)
play check --check --diff
for i in 1 2; do
    [ "$(recap check shop$i changed)" = 1 ] || { cat "$T/check.log"; fail "check mode did not see shop$i differ"; }
done
for i in 3 4 5; do [ "$(recap check shop$i changed)" = 0 ] || fail "check mode changed shop$i"; done
grep -q 'CodePage=0 (CP437)' "$T/check.log" || { cat "$T/check.log"; fail "diff mode did not show the code page"; }
# The diff names the printer and the data, not a scratch file.
grep -q "^--- before: printer $T/printer1\$" "$T/check.log" || { cat "$T/check.log"; fail "the diff does not name the printer"; }
grep -q "^+++ after: the task's items\$" "$T/check.log" || { cat "$T/check.log"; fail "the diff does not name the data"; }
[ "$(sets)" = "$before" ] || fail "check mode sent Set commands"
[ "$(cat "$T"/printer*.txt | grep -c '^FSQ ' || true)" = "$logos" ] || fail "check mode sent NV bit images"

# The facts of one printer.
/usr/bin/ansible shop2 -i "$T/inventory" -m vrk740.printer.facts -a "device=$T/printer2" >"$T/facts.log" 2>&1 ||
    { cat "$T/facts.log"; fail "facts failed"; }
grep -q '"CodePage": 3' "$T/facts.log" || { cat "$T/facts.log"; fail "the facts lack the code page"; }

# Shop 5's printer is off: it fails, the other four go on (shop 1 is set again).
kill "${SIMS[5]}"
wait "${SIMS[5]}" 2>/dev/null || true
play off
[ "$(recap off shop5 failed)" = 1 ] || { cat "$T/off.log"; fail "shop5 did not fail with its printer off"; }
grep -q 'Failed to open the port\|Port Error' "$T/off.log" || { cat "$T/off.log"; fail "shop5's failure gives no reason"; }
for i in 1 2 3 4; do [ "$(recap off shop$i failed)" = 0 ] || { cat "$T/off.log"; fail "shop$i failed"; }; done
[ "$(recap off shop1 changed)" = 1 ] || fail "shop1 was not set again"
echo "The playbook set up five shops, idempotently, and left the shop whose printer is off alone."
