#!/usr/bin/env bash
# Runs vrk740ctl on real Linux drivers in a virtual machine on Debian's own kernel (QEMU, no KVM
# needed), one boot for all devices: a 16550 UART (8250), a USB-serial adapter (ftdi_sio), the
# CDC-ACM and USB printer-class gadgets of dummy_hcd (cdc_acm, usblp) and a PC parallel port
# (parport_pc + ppdev). Each device's exit statuses, output, log lines, transcript and NV images
# must equal those of the same operations over a pseudo-terminal on the host.
# rig.sh CTL SIM NVB CACHE-DIR    (NVB: the tool's picture program; the kernel package is kept in CACHE-DIR, the
# rest is removed at the end)
# VRK_DRIVERS_KEEP=1 keeps the job folder (results, console, transcripts) for a look afterwards.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ctl=$1
sim=$2
nvb=$3
cache=$4
# Bounds the guest whatever happens inside it; a loaded 2-core machine needs about a quarter of it.
vm_seconds=${VRK_DRIVERS_VM_SECONDS:-1500}
modules=(virtio_pci 9pnet_virtio 9p parport_pc ppdev xhci_pci ftdi_sio usblp cdc_acm configfs libcomposite
         dummy_hcd usb_f_printer usb_f_acm)

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
job=$(mktemp -d "$cache/job.XXXXXX")
started=()
cleanup() {
    local pid
    # The simulators started by the reference runs in subshells are listed in the job folder.
    for pid in "${started[@]}" $(cat "$job/pids" 2>/dev/null); do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -n "${VRK_DRIVERS_KEEP:-}" ] && echo "drivers: kept $job" || rm -rf "$job"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

say() { echo "drivers: $*"; }

# Debian's kernel of the day, unpacked (never installed) with its module index.
kernel_tree() {
    local pkg
    pkg=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')
    if [ -z "$pkg" ]; then
        apt-get update -qq
        pkg=$(apt-cache depends linux-image-amd64 | awk '/Depends: linux-image-[0-9]/ {print $2; exit}')
    fi
    version=${pkg#linux-image-}
    tree=$cache/$pkg
    if [ ! -e "$tree/ready" ]; then
        rm -rf "$tree" "$cache"/*.deb
        (cd "$cache" && apt-get download -q "$pkg" >/dev/null 2>&1)
        dpkg -x "$cache/${pkg}"_*.deb "$tree"
        rm -f "$cache"/*.deb
        depmod -b "$tree" "$version"
        touch "$tree/ready"
    fi
}

# busybox, the driver modules with what they need, in load order, and the init.
make_initramfs() {
    local root=$job/initramfs module
    mkdir -p "$root"/{bin,modules,proc,sys,dev,host}
    cp /bin/busybox "$root/bin/"
    cp "$here/init" "$root/init"
    for module in "${modules[@]}"; do
        modprobe -d "$tree" -S "$version" --show-depends "$module"
    done | awk '$1 == "insmod" && !seen[$2]++ {print $2}' | while read -r path; do
        cp "$path" "$root/modules/"
        # Two gadget controllers, so each gadget can be unplugged alone.
        case $path in */dummy_hcd.ko) echo "dummy_hcd.ko num=2" ;; *) basename "$path" ;; esac
    done >"$root/modules.list"
    (cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$job/initramfs.gz"
}

# make_nvb FILE SEED XB YB: an NV bit image of XB × YB units of 8 dots in the NVB format, a pattern of
# its own per seed.
make_nvb() {
    awk -v seed="$2" -v xb="$3" -v yb="$4" 'BEGIN {
        printf "VRK740TL  Dec.16.2026  01:00\r\n%02X%02X\r\n", xb, yb
        for (x = 0; x < xb * 8; x++) {
            for (y = 0; y < yb; y++)
                printf "%02X", (x * 7 + y * 13 + seed * 29 + int(x / (seed + 3)) * y) % 256
            printf "\r\n"
        }
    }' >"$1"
}

make_workdir() {
    local w=$job/work/template i
    mkdir -p "$w/NVBI" "$w/CmdData"
    touch "$w/NVBI/Dummy" "$w/CmdData/Dummy"
    for i in $(seq 10); do
        make_nvb "$w/NVBI/IMG$i.NVB" "$i" 50 60
        make_nvb "$w/NVBI/SMALL$i.NVB" "$i" 10 8
    done
    printf '7=1\n9=2\n16=3\n20=2\n24=65501\n25=12\n' >"$job/items"
}

# start_sim OUTDIR [OPTIONS...]: a simulated printer writing into OUTDIR; its first line in $sim_line.
start_sim() {
    local dir=$1 i
    shift
    mkdir -p "$dir/png"
    "${priority[@]}" "$sim" --transcript "$dir/transcript" --nv-png-dir "$dir/png" "$@" >"$dir/sim.out" 2>"$dir/sim.err" &
    started+=($!)
    sim_pid=$!
    echo "$sim_pid" >>"$job/pids"
    for i in $(seq 300); do
        [ -s "$dir/sim.out" ] && break
        sleep 0.1
    done
    sim_line=$(head -n1 "$dir/sim.out")
    [ -n "$sim_line" ] || { say "the simulator did not start: $(cat "$dir/sim.err")"; exit 1; }
}

stop_sim() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# reference NAME OPS DEVICE-OPTIONS...: the operations over a pseudo-terminal on the host.
reference() {
    local name=$1 ops=$2 dir=$job/ref/$1
    shift 2
    # The tool's side of the exchange needs the processor as promptly as the printer's (see priority).
    [ ${#priority[@]} -eq 0 ] || renice -n -10 -p "$BASHPID" >/dev/null
    start_sim "$dir"
    cp -r "$job/work/template" "$job/work/ref-$name"
    cp "$job/work/RIG.K74" "$job/work/ref-$name/CmdData/"
    "$ops" "$dir" "$ctl" "$job/work/ref-$name" "$@" --device "$sim_line"
    stop_sim "$sim_pid"
}

# The tool waits 100 ms for a reply; a guest or a printer that the host leaves without a processor for
# longer misses it. Root gives them precedence over the other work of the machine.
priority=()
[ "$(id -u)" -eq 0 ] && priority=(nice -n -10)

kernel_tree
make_initramfs
make_workdir
. "$here/ops.sh"

# The data file registered everywhere: the items of a printer set up otherwise than the factory.
start_sim "$job/ref/items" --items "$job/items"
"$ctl" --workdir "$job/work/template" --device "$sim_line" receive -o "$job/work/RIG.K74" >/dev/null 2>&1
stop_sim "$sim_pid"
for device in 8250 ftdi acm usblp parport; do
    cp -r "$job/work/template" "$job/work/$device"
    cp "$job/work/RIG.K74" "$job/work/$device/CmdData/"
done

# The same operations over pseudo-terminals on the host, before the guest boots: beside an emulated
# machine they could miss a reply.
NV_IMAGES=$NV_SMALL reference serial ops_full --interface serial &
ref_serial=$!
reference usb ops_full --interface usb &
ref_usb=$!
reference send ops_send --interface serial &
ref_send=$!
started+=($ref_serial $ref_usb $ref_send)
wait $ref_serial $ref_usb $ref_send

# The printers behind the emulated UART, FTDI adapter and parallel port listen on free loopback ports.
declare -A host_sim port
for device in 8250 ftdi parport; do
    start_sim "$job/out/$device" --tcp 127.0.0.1:0
    host_sim[$device]=$sim_pid
    port[$device]=${sim_line##*:}
done

mkdir -p "$job/bin"
cp "$ctl" "$sim" "$job/bin/"
# The tool runs nvb as its picture program, which it finds at the same place relative to itself as here.
realpath --relative-to="$(dirname "$ctl")" "$(dirname "$nvb")" >"$job/private"
mkdir -p "$job/bin/$(cat "$job/private")"
cp "$nvb" "$job/bin/$(cat "$job/private")/"
cp "$here/guest.sh" "$here/ops.sh" "$job/"

# no_timer_check: on a loaded host the emulated timer can miss the kernel's early check of it, which then
# panics ("IO-APIC + timer doesn't work") though the timer works.
say "booting the guest (kernel $version)"
vm_start=$(date +%s)
"${priority[@]}" timeout --kill-after=10 "$vm_seconds" qemu-system-x86_64 -accel tcg -m 1536 -smp 2 -nodefaults -no-user-config \
    -display none -vga none -no-reboot \
    -kernel "$tree/boot/vmlinuz-$version" -initrd "$job/initramfs.gz" \
    -append "console=ttyS0 quiet panic=-1 no_timer_check vrk_job=$job" \
    -serial "file:$job/console.log" -serial "tcp:127.0.0.1:${port[8250]}" \
    -device qemu-xhci -chardev "socket,id=ftdi,host=127.0.0.1,port=${port[ftdi]}" -device usb-serial,chardev=ftdi \
    -chardev "socket,id=lpt,host=127.0.0.1,port=${port[parport]}" -parallel chardev:lpt \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$job,mount_tag=job,security_model=none,multidevs=remap" >"$job/qemu.log" 2>&1 &
vm=$!
started+=($vm)

vm_status=0
wait $vm || vm_status=$?
say "guest ran $(($(date +%s) - vm_start)) s (status $vm_status)"
for device in 8250 ftdi parport; do
    stop_sim "${host_sim[$device]}"
done
grep -q "guest: done" "$job/console.log" || {
    say "the guest did not finish its job; its console:"
    tail -n 40 "$job/console.log"
    cat "$job/qemu.log"
    exit 1
}

. "$here/check.sh"
check_all
