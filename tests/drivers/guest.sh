# The job inside the guest (run by its init, chrooted onto the host's root): makes the USB gadgets,
# then runs the operations on every device at once, each device's results in out/<device>/.
# guest.sh JOB: JOB holds bin/ (the tool and the simulator; the picture program where private says), work/
# (a working folder per device), out/.
set -u
job=$1
. "$job/ops.sh"
# Run from the guest's own memory: a printer that has to fetch its code or write its transcript over
# 9p on the way to a reply can miss the tool's reply time-out on a loaded host.
mkdir -p /tmp/bin /tmp/printer
cp "$job/bin/vrk740ctl" "$job/bin/vrk740-sim" /tmp/bin/
ctl=/tmp/bin/vrk740ctl
# The picture program that runs nvb, where the tool looks for it.
nvb=/tmp/bin/$(cat "$job/private")/vrk740ctl-nvb
mkdir -p "$(dirname "$nvb")"
cp "$job/bin/$(cat "$job/private")/vrk740ctl-nvb" "$nvb"
sim=/tmp/bin/vrk740-sim
gadgets=/sys/kernel/config/usb_gadget
export LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
# The host's root is read-only here: the tool's log file goes to the guest's memory, as on the host it goes
# to a folder of the rig's, so the compared logs hold the operations' lines alone.
export XDG_STATE_HOME=/tmp/state
# Every library the tool and the simulator load, read once into the guest's page cache, and each started
# once: a first exchange that waits for code fetched over 9p can miss the reply time-out.
ldd "$ctl" "$nvb" "$sim" | awk '$2 == "=>" && $3 ~ /^\// {print $3}' | sort -u | xargs cat >/dev/null
"$ctl" --help >/dev/null 2>&1
"$nvb" --help >/dev/null 2>&1
"$sim" --help >/dev/null 2>&1

# make_gadget NAME FUNCTION UDC: one gadget with one function, bound to its own dummy controller.
make_gadget() {
    local g=$gadgets/$1
    mkdir -p "$g/strings/0x409" "$g/configs/c.1" "$g/functions/$2"
    echo 0x1d6b >"$g/idVendor"
    echo 0x0104 >"$g/idProduct"
    echo rig >"$g/strings/0x409/manufacturer"
    echo "$1" >"$g/strings/0x409/product"
    ln -s "$g/functions/$2" "$g/configs/c.1/"
    echo "$3" >"$g/UDC"
}

# wait_for PATH: until the device node is there (the host driver binds after enumeration), at most 60 s.
wait_for() {
    local i
    for i in $(seq 600); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    echo "guest: $1 did not appear" >&2
    return 1
}

# start_sim OUTDIR DEVICE [OPTIONS...]: the simulated printer on a gadget's end; its pid in $sim_pid.
start_sim() {
    local dir=$1 device=$2
    shift 2
    mkdir -p "$dir"
    # A printer answers within the tool's 100 ms reply window; on an emulated machine shared with four
    # other devices' runs, only a real-time priority keeps the simulated one that prompt.
    chrt -f 10 "$sim" --device "$device" "$@" >"$dir/sim.out" 2>>"$dir/sim.err" &
    sim_pid=$!
    local i
    for i in $(seq 600); do
        [ -s "$dir/sim.out" ] && return 0
        kill -0 "$sim_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "guest: the simulator on $device did not start" >&2
    return 1
}

stop_sim() {
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
}

# bytes_read PID: what the process has read so far.
bytes_read() {
    awk '$1 == "rchar:" {print $2}' "/proc/$1/io" 2>/dev/null || echo 0
}

# wait_reading PID COUNT: until the process has read COUNT more bytes than it had at the call, at most 300 s.
wait_reading() {
    local base i
    base=$(bytes_read "$1")
    for i in $(seq 3000); do
        [ "$(bytes_read "$1")" -ge $((base + $2)) ] && return 0
        sleep 0.1
    done
    return 1
}

# gone_test NAME DEVICE-END NODE OPTIONS...: the printer goes away mid-transfer (the gadget unbound from
# its controller), then is plugged in again. Run while the gadget's queue holds nothing from before, so
# the simulator's byte count tells when the image data has filled it.
gone_test() {
    local name=$1 end=$2 node=$3 out=$job/out/$1 work=$job/work/$1 udc
    shift 3
    udc=$(cat "$gadgets/$name/UDC")
    start_sim "$out/gone-sim" "$end" --busy-after 4000 --busy-seconds 600
    # shellcheck disable=SC2086
    run_op "$out" gone "$ctl" --workdir "$work" "$@" --busy-timeout 120 nvb register $NV_LARGE &
    local op=$!
    wait_reading "$sim_pid" 4000 || echo "guest: $name never stalled" >&2
    echo "" >"$gadgets/$name/UDC"
    wait "$op"
    stop_sim
    echo "$udc" >"$gadgets/$name/UDC"
    wait_for "$node"
}

# busy_test NAME DEVICE-END OPTIONS...: the printer stops reading; the busy question ends the transfer.
busy_test() {
    local name=$1 end=$2 out=$job/out/$1 work=$job/work/$1
    shift 2
    start_sim "$out/busy-sim" "$end" --busy-after 4000 --busy-seconds 600
    # shellcheck disable=SC2086
    run_op "$out" busy "$ctl" --workdir "$work" "$@" --busy-timeout 3 nvb register $NV_LARGE
    stop_sim
}

# warm_up NAME TRANSCRIPT OPTIONS...: one registration through the printer that then serves the compared
# operations, its result not checked: the first exchanges through a gadget and with a printer just started
# are slow under emulation, and would otherwise fall on the first operation compared. The transcript lines
# it leaves are counted, and not compared.
warm_up() {
    local name=$1 transcript=$2 out=$job/out/$1/warm-up work=/tmp/warm-$1
    shift 2
    mkdir -p "$out"
    cp -r "$job/work/$name" "$work"
    run_op "$out" register "$ctl" --workdir "$work" "$@" --check-id register "$work/CmdData/RIG.K74"
    # The printer may still be writing down the last command.
    sleep 1
    wc -l <"$transcript" >"$out/transcript-lines"
}

# find_printer NAME DEVICE...: the search, after the operations compared, so its one request comes after
# theirs in the printer's transcript. Its printer answers at every line setting: the first one tried is found.
# The time per setting is generous, as a reply through the emulated machine may come late.
find_printer() {
    local name=$1
    shift
    run_op "$job/out/$name" find "$ctl" --workdir "$job/work/$name" find --reply-timeout 2000 "$@"
}

run_8250() {
    local NV_IMAGES=$NV_SMALL
    ops_full "$job/out/8250" "$ctl" "$job/work/8250" --interface serial --device /dev/ttyS1
    # The console's UART beside it: named, and still never opened.
    find_printer 8250 /dev/ttyS0 /dev/ttyS1
}

run_ftdi() {
    local NV_IMAGES=$NV_SMALL
    ops_full "$job/out/ftdi" "$ctl" "$job/work/ftdi" --interface serial --device /dev/ttyUSB0
    find_printer ftdi /dev/ttyUSB0
}

run_acm() {
    local out=$job/out/acm
    wait_for /dev/ttyACM0 || return
    mkdir -p "$out"
    local NV_IMAGES=$NV_SMALL
    # Nobody holds the gadget's end open, so DSR is low: a busy printer under DTR/DSR flow control.
    # Traced: the tool asks before every byte, so not one may be written while DSR is low.
    run_op "$out" dsr strace -f -qq -y -e trace=write,writev -e signal=none -o "$out/dsr.strace" \
        "$ctl" --workdir "$job/work/acm" --interface serial --device /dev/ttyACM0 --busy-timeout 3 \
        register "$job/work/acm/CmdData/RIG.K74"
    mkdir -p /tmp/printer/acm/png
    start_sim "$out" /dev/ttyGS0 --transcript /tmp/printer/acm/transcript --nv-png-dir /tmp/printer/acm/png
    warm_up acm /tmp/printer/acm/transcript --interface serial --device /dev/ttyACM0
    ops_full "$out" "$ctl" "$job/work/acm" --interface serial --device /dev/ttyACM0
    find_printer acm /dev/ttyACM0
    stop_sim
    cp -r /tmp/printer/acm/. "$out/"
    gone_test acm /dev/ttyGS0 /dev/ttyACM0 --interface serial --device /dev/ttyACM0
}

run_usblp() {
    local out=$job/out/usblp
    wait_for /dev/usb/lp0 || return
    mkdir -p "$out" /tmp/printer/usblp/png
    start_sim "$out" /dev/g_printer0 --transcript /tmp/printer/usblp/transcript --nv-png-dir /tmp/printer/usblp/png
    warm_up usblp /tmp/printer/usblp/transcript --interface usb --device /dev/usb/lp0
    ops_full "$out" "$ctl" "$job/work/usblp" --interface usb --device /dev/usb/lp0
    find_printer usblp /dev/usb/lp0
    stop_sim
    cp -r /tmp/printer/usblp/. "$out/"
    gone_test usblp /dev/g_printer0 /dev/usb/lp0 --interface usb --device /dev/usb/lp0 &&
        busy_test usblp /dev/g_printer0 --interface usb --device /dev/usb/lp0
}

run_parport() {
    local out=$job/out/parport
    ops_send "$out" "$ctl" "$job/work/parport" --interface parallel --lpt 1
    # Last: whatever the refused negotiation leaves on the line comes after the commands compared.
    run_op "$out" register-id "$ctl" --workdir "$job/work/parport" --interface parallel --lpt 1 --check-id \
        register "$job/work/parport/CmdData/RIG.K74"
}

make_gadget usblp printer.usb0 dummy_udc.0
make_gadget acm acm.usb0 dummy_udc.1
mkdir -p "$job/out/acm/png"
# The gadgets' printers answer from inside the guest: one at a time and before the rest, so each has the
# processors to itself.
run_acm >"$job/out/acm.log" 2>&1
run_usblp >"$job/out/usblp.log" 2>&1
for device in 8250 ftdi parport; do
    "run_$device" >"$job/out/$device.log" 2>&1 &
done
wait
echo "guest: done"
