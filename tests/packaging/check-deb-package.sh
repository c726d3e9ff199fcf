#!/usr/bin/env bash
# Builds the Debian package from the build tree into a scratch folder and checks what it holds.
# Usage: check-deb-package.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build_dir=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb=("$scratch"/vantiro-programmer_"$version"_*.deb)
[ -f "${deb[0]}" ] || { echo "no package written:"; ls "$scratch"; exit 1; }

failed=0
fail() { echo "FAIL: $*"; failed=1; }

contents=$(dpkg-deb -c "${deb[0]}" | awk '{print $6}')
for path in \
    ./usr/bin/vantiro-programmer \
    ./usr/bin/vantiro-cli \
    ./usr/share/vantiro-programmer/English-1033.lang \
    ./usr/share/vantiro-programmer/Deutsch-1031.lang \
    ./usr/share/vantiro-programmer/Default_VANTIRO.vantiro \
    ./usr/share/applications/vantiro-programmer.desktop \
    ./usr/share/icons/hicolor/48x48/apps/vantiro-programmer.png \
    ./usr/share/icons/hicolor/scalable/apps/vantiro-programmer.svg \
    ./usr/share/mime/packages/vantiro-programmer.xml \
    ./usr/share/icons/hicolor/48x48/mimetypes/application-x-vantiro-configuration.png \
    ./usr/share/icons/hicolor/scalable/mimetypes/application-x-vantiro-configuration.svg \
    ./usr/share/metainfo/invalid.qelt.vantiro_programmer.metainfo.xml \
    ./usr/lib/udev/rules.d/60-vantiro-qmv.rules \
    ./usr/share/doc/vantiro-programmer/copyright \
    ./usr/share/doc/vantiro-programmer/changelog.gz \
    ./usr/share/man/man1/vantiro-programmer.1.gz \
    ./usr/share/man/man1/vantiro-cli.1.gz \
    ./usr/share/man/man1/qmv-sim.1.gz \
    ./usr/share/bash-completion/completions/vantiro-cli; do
    grep -qxF "$path" <<<"$contents" || fail "missing $path"
done

field() { dpkg-deb -f "${deb[0]}" "$1"; }
[ "$(field Package)" = vantiro-programmer ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "QELT Electronics <support@qelt.invalid>" ] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for package in qt6-qpa-plugins libqt6core6 libqt6widgets6; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "${deb[0]}" "$scratch/root"
share=$scratch/root/usr/share
desktop_entry=$share/applications/vantiro-programmer.desktop
desktop_check=$(desktop-file-validate "$desktop_entry" 2>&1) || fail "desktop entry: $desktop_check"
# A double-click hands the file to the program.
grep -qE '^Exec=vantiro-programmer .*%[fF]( |$)' "$desktop_entry" || fail "the desktop entry passes no file: $(grep ^Exec= "$desktop_entry")"
# The software-centre entry, with the desktop entry it launches. Warnings fail the validation; the
# informational hints that remain are shown.
metainfo_check=$(appstreamcli validate-tree --no-net "$scratch/root" 2>&1) || fail "metainfo: $metainfo_check"
grep -E '^\s*I:' <<<"$metainfo_check" || true

# What a desktop makes of the package once its triggers have run: a .vantiro file has the
# configuration type, with the type's icon, and opens in the programmer. Only the scratch tree's
# databases are used, never the host's or the user's.
mime_type=application/x-vantiro-configuration
desktop=(env -i PATH="$PATH" HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_DATA_DIRS="$share"
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CONFIG_DIRS="$scratch/home/.config")
"${desktop[@]}" update-mime-database "$share/mime"
"${desktop[@]}" update-desktop-database "$share/applications"
mkdir -p "$scratch/home"
cp "$share/vantiro-programmer/Default_VANTIRO.vantiro" "$scratch/home/sample.vantiro"
found_type=$("${desktop[@]}" xdg-mime query filetype "$scratch/home/sample.vantiro" 2>&1)
[ "$found_type" = "$mime_type" ] || fail "xdg-mime gives sample.vantiro the type $found_type"
handler=$("${desktop[@]}" xdg-mime query default "$mime_type" 2>&1)
[ "$handler" = vantiro-programmer.desktop ] || fail "xdg-mime opens $mime_type with $handler"
icon=$(sed -n "s|^$mime_type:||p" "$share/mime/icons")
[ -f "$share/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "no picture for the type's icon \"$icon\""

latest=$(zcat "$scratch/root/usr/share/doc/vantiro-programmer/changelog.gz" | head -n 1)
[[ $latest == "vantiro-programmer ($version) "* ]] || fail "the changelog's latest entry is not $version: $latest"
grep -q "<release version=\"$version\"" "$share"/metainfo/*.metainfo.xml || fail "the metainfo lists no release $version"
# The QMV differs from other adapters of its chip's maker only by its product string, which a
# modalias cannot name: one would offer the programmer for every such adapter.
! grep -q '<modalias>' "$share"/metainfo/*.metainfo.xml || fail "the metainfo offers the programmer for USB devices by a modalias"

# Debian's own check; the README's packaging section explains any warning it still gives.
lintian_report=$(lintian --fail-on error "${deb[0]}" 2>&1) || fail "lintian reports errors:"$'\n'"$lintian_report"
grep '^W:' <<<"$lintian_report" || true
# The command-line tool runs where no desktop is installed.
gui_libraries=$(objdump -p "$scratch/root/usr/bin/vantiro-cli" | awk '/NEEDED/ {print $2}' | grep -E 'libQt6(Gui|Widgets)' || true)
[ -z "$gui_libraries" ] || fail "vantiro-cli links $gui_libraries"
# ... and finds the packaged texts beside it.
shown=$("$scratch/root/usr/bin/vantiro-cli" show "$scratch/root/usr/share/vantiro-programmer/Default_VANTIRO.vantiro" 2>&1) ||
    fail "vantiro-cli show: $shown"
grep -q '^alarm_type_normal .*(Assistance call)$' <<<"$shown" || fail "vantiro-cli shows no list texts: $shown"
# ... and reads and writes a transmitter through the packaged simulator.
# A transmitter holding the packaged default configuration: one the editor would write.
"$scratch/root/usr/bin/qmv-sim" --transmitter "$scratch/root/usr/share/vantiro-programmer/Default_VANTIRO.vantiro:2B4C" \
    --auto-press 0 --link "$scratch/qmv" </dev/null >"$scratch/qmv-sim.log" 2>&1 &
simulator=$!
for _ in $(seq 100); do [ -e "$scratch/qmv" ] && break; sleep 0.1; done
device_command() {
    VANTIRO_APPDATA_DIR="$scratch/appdata" VANTIRO_DOCUMENTS_DIR="$scratch/documents" \
        timeout 60 "$scratch/root/usr/bin/vantiro-cli" "$@" --port "$scratch/qmv" --timeout 20 2>&1
}
read_back=$(device_command read --output "$scratch/read.vantiro") || fail "vantiro-cli read: $read_back"
written=$(device_command write "$scratch/read.vantiro") || fail "vantiro-cli write: $written"
kill "$simulator"

dpkg-deb -e "${deb[0]}" "$scratch/control"
for script in postinst postrm; do
    [ -x "$scratch/control/$script" ] || fail "no executable $script"
done

if ((failed)); then
    dpkg-deb -I "${deb[0]}"
    exit 1
fi
echo "package ${deb[0]##*/} is complete"
