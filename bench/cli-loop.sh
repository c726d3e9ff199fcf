#!/usr/bin/env bash
# What vantiro-cli show and diff cost a file when a script runs them over many files: the whole
# process each time (start, shipped English texts, file, output), as a loop in a shell does.
#   bench/cli-loop.sh [FILES] [BUILD_DIR]      default: 1000 files, build/
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}
build=${2:-build}
tool=$build/bin/vantiro-cli
[[ -x $tool ]] || { echo "no $tool: build it first (cmake --build $build --target vantiro-cli)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
reference=data/Default_VANTIRO.vantiro
# Files that differ from the default in a parameter and in a byte no parameter covers.
for ((i = 0; i < count; i++)); do
    cp "$reference" "$scratch/$i.vantiro"
    printf "\\x$(printf %02x $((i % 256)))" | dd of="$scratch/$i.vantiro" bs=1 seek=$((0x33)) conv=notrunc status=none
    printf "\\x$(printf %02x $((i / 256 % 256)))" | dd of="$scratch/$i.vantiro" bs=1 seek=5 conv=notrunc status=none
done

# Milliseconds per file for "vantiro-cli $1 [the default] FILE" over every file.
per_file()
{
    local started ended status
    started=$(date +%s%N)
    for ((i = 0; i < count; i++)); do
        if [[ $1 == diff ]]; then
            "$tool" diff "$reference" "$scratch/$i.vantiro" >/dev/null || status=$?
            [[ ${status:-1} -le 1 ]] || { echo "vantiro-cli diff failed" >&2; exit 1; }
        else
            "$tool" show "$scratch/$i.vantiro" >/dev/null
        fi
    done
    ended=$(date +%s%N)
    awk -v ns=$((ended - started)) -v n="$count" 'BEGIN { printf "%.1f", ns / n / 1e6 }'
}

show=$(per_file show)
diff=$(per_file diff)
echo "vantiro-cli over $count files, whole process each (load average $(cut -d' ' -f1 /proc/loadavg)):"
echo "  show  $show ms a file"
echo "  diff  $diff ms a file"
