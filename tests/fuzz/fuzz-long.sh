#!/usr/bin/env bash
# Runs each fuzz target named (default all) for SECONDS, one process each, one after another,
# from its committed corpus plus what earlier long runs found, and keeps what it finds outside
# the committed corpus: <build>/fuzz-findings/<target>/ (corpus/ holds the new inputs, crash-* and
# the like the failing ones). Copy an input into tests/fuzz/corpus/<target>/ only with the fix
# it shows. <build> is VANTIRO_BUILD_DIR, default build.
#   tests/fuzz/fuzz-long.sh SECONDS [TARGET...]      (e.g. 900 fuzz_listini)
set -euo pipefail
seconds=${1:?usage: fuzz-long.sh SECONDS [TARGET...]}
shift
cd "$(dirname "$0")/../.."
build_dir=${VANTIRO_BUILD_DIR:-build}
FUZZ_SECONDS=$seconds FUZZ_TARGETS="$*" exec tests/fuzz/run-fuzzers.sh tests/fuzz "$build_dir/fuzz-clang" "$build_dir/fuzz-findings"
