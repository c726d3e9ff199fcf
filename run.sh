#!/usr/bin/env bash
# Sets everything up, builds, and starts the programmer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec "${VANTIRO_BUILD_DIR:-build}/bin/vantiro-programmer" "$@"
