#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite; then builds the widget-free layers
# once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
ctest --test-dir "${VANTIRO_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
scripts/sanitize.sh --core
