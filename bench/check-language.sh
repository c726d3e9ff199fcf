#!/usr/bin/env bash
# What vantiro-cli check-language costs as a language file grows: the shipped English file with
# KEYS extra keys in a section of their own (each one a problem to report), checked against the
# shipped English file, as text and as JSON. Prints wall time, CPU time (user and system) and peak
# resident memory.
#   bench/check-language.sh [KEYS...] [--build BUILD_DIR]      default: 10000 30000 100000 300000
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
sizes=()
while (($#)); do
    case $1 in
        --build) build=$2; shift 2 ;;
        *) sizes+=("$1"); shift ;;
    esac
done
((${#sizes[@]})) || sizes=(10000 30000 100000 300000)
tool=$build/bin/vantiro-cli
[[ -x $tool ]] || { echo "no $tool: build it first (cmake --build $build --target vantiro-cli)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (scripts/setup.sh installs the package time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf '%8s %9s | %8s %8s %8s | %8s %8s %8s\n' "" "" text "" "" JSON "" ""
printf '%8s %9s | %8s %8s %8s | %8s %8s %8s\n' keys "file" wall CPU peak wall CPU peak
for keys in "${sizes[@]}"; do
    file=$scratch/Extra-$keys.lang
    { cat data/English-1033.lang; printf '\n[EXTRA]\n'; awk -v n="$keys" 'BEGIN { for (i = 1; i <= n; i++) printf "EXTRA-KEY_%d=An extra text number %d\n", i, i }'; } >"$file"
    row=()
    for json in '' --json; do
        # Wall, user and system seconds, peak resident set in KiB; exit status 1: problems found.
        /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$tool" check-language "$file" $json >/dev/null || (($? == 1))
        read -r wall user system kib < <(tail -n 1 "$scratch/time")  # after "Command exited with non-zero status 1"
        row+=("$wall s" "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') s" "$((kib / 1024)) MiB")
    done
    printf '%8s %6s KB | %8s %8s %8s | %8s %8s %8s\n' "$keys" "$(($(stat -c %s "$file") / 1024))" "${row[@]}"
done
