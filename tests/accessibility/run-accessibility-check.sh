#!/usr/bin/env bash
# Runs check-accessible-names.py against the showcase on an X server and a session bus of their
# own, so that the accessibility bus is started for this run alone.
#   run-accessibility-check.sh SHOWCASE
set -euo pipefail
here=$(dirname "$0")
for tool in xvfb-run dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "accessibility: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "accessibility: python3-pyatspi is missing (scripts/setup.sh installs it)" >&2; exit 1; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# A display number of its own: several runs of xvfb-run -a at once would all try :99 first.
exec xvfb-run -a -n $((100 + RANDOM % 500)) -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 "$here/check-accessible-names.py" "$1"
