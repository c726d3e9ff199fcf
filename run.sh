#!/usr/bin/env bash
# Sets everything up, builds, and starts the programmer: with a simulated QMV unless a real one is
# attached, and with its data in a demo home unless --real-folders is given (scripts/demo.sh).
set -euo pipefail
here=$(dirname "$0")
"$here/scripts/setup.sh"
exec "$here/scripts/demo.sh" "$@"
