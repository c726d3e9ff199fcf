#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into a build folder of its
# own and runs the whole test suite there. A sanitizer report ends the process that made it with
# a stack trace, so the test that ran it fails.
#   scripts/sanitize.sh [CTEST_OPTION...]    (e.g. -R qmv_ for one area)
#   scripts/sanitize.sh --core [CTEST_OPTION...]
#                             only the widget-free layers (model, link, config, device, lang,
#                             series, sim, cli) and their tests, into build-sanitize-core: what
#                             the test command runs after the suite, in a fraction of the time
# VANTIRO_SANITIZE_BUILD_DIR names the build folder (default build-sanitize). To run the sanitized
# programmer by hand, give it the leak suppressions too:
#   LSAN_OPTIONS=suppressions=scripts/lsan.supp build-sanitize/bin/vantiro-programmer
#
# The suite includes fuzz_parsers: its targets build with clang and their own sanitizers whatever
# this build uses, so here it repeats the ordinary run, but under the stricter options below; it
# costs about a minute and leaves no test out.
set -euo pipefail
cd "$(dirname "$0")/.."
core=
if [ "${1:-}" = --core ]; then
    core=1
    shift
fi
build_dir=${VANTIRO_SANITIZE_BUILD_DIR:-build-sanitize${core:+-core}}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

started=$SECONDS
VANTIRO_BUILD_DIR=$build_dir VANTIRO_BUILD_TARGET=${core:+core_tests} scripts/setup.sh \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"

# Child processes (qmv-sim, the programmer in the demo check) inherit these.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" ${core:+-L core} "$@" || status=$?
# A child process's report need not fail its test (a simulator that leaks as it quits), so look
# through the output of every test.
if grep -nE '^(==[0-9]+==ERROR: |SUMMARY: [A-Za-z]+Sanitizer)|: runtime error: ' "$build_dir/Testing/Temporary/LastTest.log"; then
    echo "sanitize: the reports above are in $build_dir/Testing/Temporary/LastTest.log"
    status=1
fi
echo "sanitize: $( ((status)) && echo FAILED || echo passed ) in $((SECONDS - started)) s (build and tests, $build_dir)"
exit "$status"
