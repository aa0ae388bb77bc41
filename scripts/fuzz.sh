#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for
# a bounded time: ./scripts/fuzz.sh [seconds per target, default 60]. Crashes land in build-fuzz/crashes.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SECONDS_EACH=${1:-60}
install_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRK_SANITIZE=ON -DVRK_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$ROOT/build-fuzz" --target fuzz_picture fuzz_nvb fuzz_settings

export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.gui.imageio*=false'
mkdir -p "$ROOT/build-fuzz/crashes"
for target in picture nvb settings; do
    corpus="$ROOT/build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$ROOT/fuzz/seeds/$target/"* "$corpus/"
    echo "fuzz_$target for $SECONDS_EACH s"
    # A picture never takes 512 MB (its decoding is bounded well below that), nor one input 10 s. Inputs go up
    # to the full size of a seed (a 400 x 480 logo) at once, not by slowly growing lengths.
    "$ROOT/build-fuzz/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=512 \
        -max_len=65536 -len_control=0 -print_final_stats=1 -artifact_prefix="$ROOT/build-fuzz/crashes/$target-" \
        "$corpus"
done
