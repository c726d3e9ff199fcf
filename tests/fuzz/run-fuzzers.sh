#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 15) from its
# committed corpus; FUZZ_TARGETS names the targets to run (default all). Fails on any crash,
# sanitizer report, broken invariant, hang or memory blow-up.
# Usage: run-fuzzers.sh <tests/fuzz folder> <build folder> [<findings folder>]
# Without a findings folder every run starts afresh in <build folder>/work/<target>/. With one,
# each target keeps what it finds in <findings folder>/<target>/ (new inputs in corpus/, failing
# inputs as crash-*, leak-*, timeout-* or oom-*) and a later run goes on from there.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
findings=${3:-}
seconds=${FUZZ_SECONDS:-15}
read -ra targets <<<"${FUZZ_TARGETS:-fuzz_listini fuzz_textformat fuzz_progdata fuzz_qmvframe fuzz_sitelog}"

fail() { echo "FAIL: $*" >&2; exit 1; }

command -v clang++ >/dev/null || fail "clang++ is missing; install it with scripts/setup.sh (packages clang, libclang-rt-14-dev)"
runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
[ -f "$runtime" ] || fail "the libFuzzer runtime (libclang_rt.fuzzer-x86_64.a) is missing; install libclang-rt-14-dev with scripts/setup.sh"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2

failed=()
for target in "${targets[@]}"; do
    if [ -n "$findings" ]; then
        work=$findings/$target
    else
        work=$build/work/$target
        rm -rf "$work"
    fi
    mkdir -p "$work/corpus"
    work=$(cd "$work" && pwd)
    options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -print_final_stats=1
             -artifact_prefix="$work/")
    [ -f "$src/$target.dict" ] && options+=(-dict="$src/$target.dict")
    echo "== $target ($seconds s)"
    # New inputs land in the first folder, so the committed corpus stays as it is.
    if ! "$build/$target" "${options[@]}" "$work/corpus" "$src/corpus/$target" >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        echo "FAIL: $target found a problem; the input is in $work/ (replay: $build/$target <file>)" >&2
        failed+=("$target")
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)' "$work/log" || true
    [ -z "$findings" ] || echo "findings: $work/ ($(find "$work/corpus" -type f | wc -l) inputs in corpus/," \
        "$(find "$work" -maxdepth 1 -type f ! -name log | wc -l) failing inputs, output in log)"
done
((${#failed[@]} == 0)) || fail "problems found by: ${failed[*]}"
echo "All fuzz targets ran clean."
