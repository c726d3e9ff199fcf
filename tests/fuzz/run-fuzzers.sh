#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 15) from its
# committed corpus. Fails on any crash, sanitizer report, broken invariant, hang or memory blow-up.
# Usage: run-fuzzers.sh <tests/fuzz folder> <build folder>
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
seconds=${FUZZ_SECONDS:-15}
targets=(fuzz_listini fuzz_textformat fuzz_progdata fuzz_qmvframe)

fail() { echo "FAIL: $*" >&2; exit 1; }

command -v clang++ >/dev/null || fail "clang++ is missing; install it with scripts/setup.sh (packages clang, libclang-rt-14-dev)"
runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
[ -f "$runtime" ] || fail "the libFuzzer runtime (libclang_rt.fuzzer-x86_64.a) is missing; install libclang-rt-14-dev with scripts/setup.sh"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2

for target in "${targets[@]}"; do
    work=$build/work/$target
    rm -rf "$work"
    mkdir -p "$work/corpus"
    options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -print_final_stats=1
             -artifact_prefix="$work/")
    [ -f "$src/$target.dict" ] && options+=(-dict="$src/$target.dict")
    echo "== $target ($seconds s)"
    # New inputs land in the first folder, so the committed corpus stays as it is.
    if ! "$build/$target" "${options[@]}" "$work/corpus" "$src/corpus/$target" >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        fail "$target found a problem; the input is in $work/ (replay: $build/$target <file>)"
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)' "$work/log" || true
done
echo "All fuzz targets ran clean."
