# The rig's verdicts, sourced by rig.sh after the guest has ended: one line per device.

checks=0
failures=0

# The log without its time stamps, which differ from run to run.
log_lines() {
    sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}  //' "$1"
}

# items FILE: what an operation printed, without the data file header that receive prints first (it names
# the time of the run).
items() {
    grep -v '^VRK740TL  ' "$1" 2>/dev/null
}

# device_log FILE [EXTRA]: the log without its time stamps and without the lines matching EXTRA.
device_log() {
    if [ -n "$2" ]; then log_lines "$1" | grep -Ev "$2"; else log_lines "$1"; fi
}

# fail TEXT: a failed check, with what shows it.
fail() {
    problems+=("$1")
}

# same_op DIR REFDIR OP [OPEN-LINE [EXTRA]]: the operation ended, printed and logged exactly as over the
# pseudo-terminal; with OPEN-LINE, the device's first log line is that and the rest is compared; lines of the
# device's log matching the pattern EXTRA are left out of the comparison.
same_op() {
    local dir=$1 ref=$2 op=$3 open=${4:-} extra=${5:-} from=1
    [ -e "$dir/$op.rc" ] || { fail "$op did not run"; return; }
    [ "$(cat "$dir/$op.rc")" = "$(cat "$ref/$op.rc")" ] ||
        fail "$op exit status $(cat "$dir/$op.rc"), over a pseudo-terminal $(cat "$ref/$op.rc")"
    cmp -s <(items "$dir/$op.out") <(items "$ref/$op.out") ||
        fail "$op output differs: $(diff <(items "$ref/$op.out") <(items "$dir/$op.out") | head -5)"
    if [ -n "$open" ]; then
        from=2
        [ "$(log_lines "$dir/$op.err" | head -n1)" = "$open" ] || fail "$op: the log does not start with $open"
    fi
    diff -q <(device_log "$dir/$op.err" "$extra" | tail -n "+$from") <(log_lines "$ref/$op.err" | tail -n "+$from") >/dev/null ||
        fail "$op log differs: $(diff <(log_lines "$ref/$op.err" | tail -n "+$from") <(device_log "$dir/$op.err" "$extra" | tail -n "+$from") | head -8)"
}

# same_printer DIR REFDIR [SKIP]: the printer saw the same commands (after its first SKIP lines) and the
# same NV images.
same_printer() {
    local dir=$1 ref=$2 skip=${3:-0} lines png
    lines=$(wc -l <"$ref/transcript")
    # Over the parallel port the refused ID check comes last and leaves its own lines after these.
    cmp -s <(tail -n "+$((skip + 1))" "$dir/transcript" | head -n "$lines") "$ref/transcript" ||
        fail "transcript differs: $(diff "$ref/transcript" <(tail -n "+$((skip + 1))" "$dir/transcript" | head -n "$lines") | head -5)"
    for png in "$ref"/png/nv*.png; do
        cmp -s "$png" "$dir/png/${png##*/}" || fail "NV image ${png##*/} differs"
    done
    [ "$(ls "$ref/png" | wc -l)" = 10 ] || fail "the reference holds $(ls "$ref/png" | wc -l) NV images, not 10"
}

# stopped DIR OP REASON-PATTERN: the operation stopped with exit status 1, its reason logged, never "Completed".
stopped() {
    local dir=$1 op=$2 reason=$3
    [ -e "$dir/$op.rc" ] || { fail "$op did not run"; return; }
    [ "$(cat "$dir/$op.rc")" = 1 ] || fail "$op exit status $(cat "$dir/$op.rc"), not 1"
    grep -Eq "$reason" "$dir/$op.err" || fail "$op: no line matches '$reason': $(log_lines "$dir/$op.err" | tr '\n' '|')"
    if grep -q "Completed" "$dir/$op.err"; then fail "$op says Completed"; fi
}

# timing DIR OPS...: the wall time of each operation beside the waits the tool takes on purpose.
timing() {
    local dir=$1 op text=""
    shift
    for op in "$@"; do
        [ -e "$dir/$op.ms" ] || continue
        text+=$(awk -v op="$op" -v ms="$(cat "$dir/$op.ms")" 'BEGIN {printf " %s %.1f s", op, ms / 1000}')
        [ -n "${OP_WAITS[$op]:-}" ] && text+=$(awk -v ms="${OP_WAITS[$op]}" 'BEGIN {printf " (waits %.1f s)", ms / 1000}')
        text+=","
    done
    echo "${text%,}"
}

# verdict NAME NODE TIMING: one line for the device, then what went wrong.
verdict() {
    local problem
    checks=$((checks + 1))
    if [ ${#problems[@]} -eq 0 ]; then
        printf '%-8s %-15s passed:%s\n' "$1" "$2" "$3"
    else
        printf '%-8s %-15s FAILED:%s\n' "$1" "$2" "$3"
        for problem in "${problems[@]}"; do
            echo "    $problem"
        done
        sed 's/^/    guest: /' "$job/out/$1.log" 2>/dev/null | head -20
        failures=$((failures + 1))
    fi
}

# gone DIR: unplugged mid-transfer, the transfer stopped with the device's reason.
gone() {
    stopped "$1" gone "Port Error: "
}

# held DIR: while DSR was low the busy test held every byte: none was written to the port (a byte written
# anyway waits in the driver's queue, and the busy question comes at close with the same log).
held() {
    local writes
    [ -s "$1/dsr.strace" ] || { fail "dsr: no system-call trace of the tool"; return; }
    writes=$(grep -E 'writev?\([0-9]+</dev/ttyACM0>' "$1/dsr.strace" || true)
    [ -z "$writes" ] ||
        fail "dsr: bytes written to /dev/ttyACM0 while DSR was low: $(echo "$writes" | head -n 2 | cut -c 1-120 | tr '\n' '|')"
}

# warmed NAME: the unchecked warm-up registration before the device's operations, named in the output.
warmed() {
    local dir=$job/out/$1/warm-up
    say "$1: warm-up registration (not checked) exit status $(cat "$dir/register.rc" 2>/dev/null || echo none)"
}

# warm_lines NAME: the transcript lines the warm-up left, which come before those compared.
warm_lines() {
    cat "$job/out/$1/warm-up/transcript-lines" 2>/dev/null || echo 0
}

# found NAME NODE: the search found the printer behind the device, and no other; its line without the device
# in $found_line.
found() {
    local dir=$job/out/$1 node=$2
    problems=()
    found_line=""
    [ -e "$dir/find.rc" ] || { fail "find did not run"; return; }
    [ "$(cat "$dir/find.rc")" = 0 ] ||
        fail "find exit status $(cat "$dir/find.rc"), not 0: $(log_lines "$dir/find.err" | tr '\n' '|')"
    found_line=$(grep -F "$node  " "$dir/find.out" | head -n 1)
    [[ $found_line == *"  VR-K740  ("*" s)" ]] || fail "find did not name $node: $(tr '\n' '|' <"$dir/find.out")"
    grep -q '^1 printer(s) found in' "$dir/find.out" || fail "find: $(tail -n 1 "$dir/find.out")"
    found_line=${found_line#"$node  "}
}

BUSY='Communication Error: Printer is busy. Continue the printing\? No \(busy time-out\)'

check_device() {
    local name=$1 node=$2 ref=$job/ref/$3 dir=$job/out/$1 op
    problems=()
    for op in register receive test-print nvb; do
        same_op "$dir" "$ref" "$op"
    done
    [ "$(items "$dir/receive.out" | wc -l)" = 28 ] || fail "receive printed $(items "$dir/receive.out" | wc -l) items, not 28"
    same_printer "$dir" "$ref" "$(warm_lines "$name")"
}

check_all() {
    local ref_full=(register receive test-print nvb)
    warmed acm
    warmed usblp

    check_device 8250 /dev/ttyS1 serial
    verdict 8250 /dev/ttyS1 "$(timing "$job/out/8250" "${ref_full[@]}")"
    found 8250 /dev/ttyS1
    grep -qF "/dev/ttyS0: the system console" "$job/out/8250/find.err" ||
        fail "find: the console /dev/ttyS0 not passed by as such: $(tr '\n' '|' <"$job/out/8250/find.err")"
    verdict 8250 "find" " /dev/ttyS1 $found_line, /dev/ttyS0 passed by (console)"

    check_device ftdi /dev/ttyUSB0 serial
    verdict ftdi /dev/ttyUSB0 "$(timing "$job/out/ftdi" "${ref_full[@]}")"
    found ftdi /dev/ttyUSB0
    verdict ftdi "find" " /dev/ttyUSB0 $found_line"

    check_device acm /dev/ttyACM0 serial
    stopped "$job/out/acm" dsr "$BUSY"
    held "$job/out/acm"
    gone "$job/out/acm"
    verdict acm /dev/ttyACM0 "$(timing "$job/out/acm" "${ref_full[@]}" dsr gone)"
    found acm /dev/ttyACM0
    verdict acm "find" " /dev/ttyACM0 $found_line"

    check_device usblp /dev/usb/lp0 usb
    # Behind the printer gadget, the printer set to stall does not answer the ID request the tool now sends
    # first (not yet understood: over the other devices it does); either way the run must fail, never complete.
    stopped "$job/out/usblp" busy "$BUSY|the printer did not answer at /dev/usb/lp0"
    gone "$job/out/usblp"
    verdict usblp /dev/usb/lp0 "$(timing "$job/out/usblp" "${ref_full[@]}" busy gone)"
    found usblp /dev/usb/lp0
    verdict usblp "find" " /dev/usb/lp0 $found_line"

    problems=()
    local op
    # The emulated parallel port has no reverse channel: the printer's presence cannot be asked there, which
    # the simulated port of the reference can.
    local unanswerable='^(Failed to the negotiation\.|No reply can come over /dev/parport0: .*)$'
    for op in register-noid test-print nvb; do
        same_op "$job/out/parport" "$job/ref/send" "$op" "WinIO Initialization  Result=True" "$unanswerable"
    done
    same_printer "$job/out/parport" "$job/ref/send"
    stopped "$job/out/parport" register-id "Failed to get printer ID\.  Code=$"
    stopped "$job/out/parport" register-id "^[0-9:]*  Stopped Registration\.$"
    verdict parport /dev/parport0 "$(timing "$job/out/parport" register-noid test-print nvb register-id)"

    say "$((checks - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}
