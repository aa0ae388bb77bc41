# The operations the rig runs on each device, sourced both by the guest's job and by the host's
# reference runs over a pseudo-terminal, so both sides run exactly the same commands.

# run_op OUTDIR NAME COMMAND...: the command's exit status, output, log and wall time in milliseconds.
run_op() {
    local dir=$1 name=$2
    shift 2
    local start status
    start=$(date +%s%N)
    "$@" >"$dir/$name.out" 2>"$dir/$name.err" && status=0 || status=$?
    echo "$status" >"$dir/$name.rc"
    echo $((($(date +%s%N) - start) / 1000000)) >"$dir/$name.ms"
}

# Ten NV bit images of the largest size (400 × 480 dots, 240 KB in all). A serial line sends one byte per
# busy test, which under emulation costs milliseconds per byte: there ten images of 80 × 64 dots.
NV_LARGE="IMG1 IMG2 IMG3 IMG4 IMG5 IMG6 IMG7 IMG8 IMG9 IMG10"
NV_SMALL="SMALL1 SMALL2 SMALL3 SMALL4 SMALL5 SMALL6 SMALL7 SMALL8 SMALL9 SMALL10"
NV_IMAGES=$NV_LARGE

# The waits the tool itself takes in each operation, in milliseconds (open, reply, settle and end waits).
declare -A OP_WAITS=([register]=4700 [receive]=8000 [test-print]=500 [nvb]=12500 [register-noid]=4500 [register-id]=2000)

# ops_full OUTDIR CTL WORKDIR DEVICE-OPTIONS...: register with the ID check, receive, a test print and
# ten NV bit images, on a device with a reply channel.
ops_full() {
    local dir=$1 ctl=$2 work=$3
    shift 3
    mkdir -p "$dir"
    run_op "$dir" register "$ctl" --workdir "$work" "$@" --check-id register "$work/CmdData/RIG.K74"
    run_op "$dir" receive "$ctl" --workdir "$work" "$@" --check-id receive
    run_op "$dir" test-print "$ctl" --workdir "$work" "$@" test-print self
    # shellcheck disable=SC2086 # the image names are words
    run_op "$dir" nvb "$ctl" --workdir "$work" "$@" nvb register $NV_IMAGES
}

# ops_send OUTDIR CTL WORKDIR DEVICE-OPTIONS...: the same without anything that needs a reply.
ops_send() {
    local dir=$1 ctl=$2 work=$3
    shift 3
    mkdir -p "$dir"
    run_op "$dir" register-noid "$ctl" --workdir "$work" "$@" --no-check-id register "$work/CmdData/RIG.K74"
    run_op "$dir" test-print "$ctl" --workdir "$work" "$@" test-print self
    # shellcheck disable=SC2086
    run_op "$dir" nvb "$ctl" --workdir "$work" "$@" nvb register $NV_IMAGES
}
