#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those that are missing) and builds it.
# Safe to run again: a second run only rebuilds what changed.
#   scripts/setup.sh [CMAKE_OPTION...]    (options for the configure step, e.g. -DCMAKE_CXX_FLAGS=...)
# VANTIRO_BUILD_DIR names the build folder (default build), VANTIRO_BUILD_TARGET what is built
# (default all).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++                       # build
    qt6-base-dev qt6-base-dev-tools libgl-dev   # Qt Core, Gui, Widgets, PrintSupport, Test and their tools
    qt6-serialport-dev                          # QSerialPort for the QMV
    qt6-qpa-plugins                             # offscreen platform for tests
    qt6-translations-l10n                       # Qt's own words (file dialogs) in the program's language
    at-spi2-core python3-pyatspi dbus           # the accessibility tree as a screen reader reads it (test)
    xvfb xauth xdotool                          # real windows without a screen, typed keys (demo check, screenshots)
    tmux                                        # an interactive bash driven by typed keys (the completion test)
    poppler-utils                               # the papers' PDFs read back (tests) and rendered (screenshots)
    dpkg-dev fakeroot file                      # the DEB package and its checks
    time                                        # peak memory of a command (bench/check-language.sh)
    lintian                                     # Debian's own check of the package
    appstream desktop-file-utils                # the package's software-centre and desktop entries, checked by their own tools
    shared-mime-info xdg-utils                  # its file type and default program, as a desktop finds them
    libfile-mimeinfo-perl                       # xdg-mime's file-type look-up outside a desktop session
    clang libclang-rt-14-dev                    # fuzz targets (libFuzzer, sanitizers)
)

scripts/install-packages.sh "${packages[@]}"

build_dir=${VANTIRO_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${VANTIRO_BUILD_TARGET:-all}"
