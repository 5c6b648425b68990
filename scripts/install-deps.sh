#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build and the tests need.
set -euo pipefail

# qt6-base-dev brings Qt Test, the GL headers Qt's CMake files look for, and the
# platform plugins (xcb for the desktop, offscreen for the tests); Qt's CMake
# files need pkg-config. qt6-charts-dev draws the editors' curve plots and
# qt6-svg-dev writes them out as SVG (both under the GPL-3.0 as this program
# uses them); Qt Charts' CMake files want Qt OpenGL's, which qt6-charts-dev
# does not pull in: libqt6opengl6-dev. libgmock-dev brings libgtest-dev and the GoogleTest sources;
# clang-format serves the style test; clang-14 builds the sanitizer preset,
# so every test run compiles with GCC 12 and Clang 14, and
# libclang-rt-14-dev holds its sanitizer run-time libraries (only recommended
# by the clang-14 packages, so not installed with them here). locales
# provides a German locale (decimal comma) for the test that the number rules
# ignore the host locale. Nothing here needs a display: the tests run on the
# offscreen platform. help2man makes the manual pages from the programs'
# --help; lintian, appstream (appstreamcli) and desktop-file-utils check the
# Debian package, its metadata and its desktop entry (scripts/package.sh and
# the package test), and bash-completion serves the test of vantrel-cli's
# completion. dpkg-dev (dpkg-shlibdeps, for the package's dependencies) comes
# with build-essential; git copies the checkout for the install test.
# libxcb1-dev lets the start-up benchmark watch the X server for the windows
# to appear, and xvfb (with xauth) gives bench/ratios.sh that server.
#
# With --check nothing is installed: the exit status is 1 when something is
# missing (the tests that run the scripts skip then, outside CI).
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-format
    locales
    help2man lintian appstream desktop-file-utils bash-completion
    git
    libxcb1-dev xvfb xauth
)
# The locale with a decimal comma that the number rules must ignore.
test_locale=de_DE.UTF-8

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

have_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'
}

if [ ${#missing[@]} -eq 0 ] && have_locale; then
    exit 0
fi
if [ "${1:-}" = "--check" ]; then
    echo "Missing packages: ${missing[*]:-none}; ${test_locale} generated: $(have_locale && echo yes || echo no)" >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
else
    echo "Missing packages: ${missing[*]:-none}; ${test_locale} generated: $(have_locale && echo yes || echo no)" >&2
    echo "Install them and generate the locale as root (apt-get install ..., locale-gen), or install sudo, then run this again." >&2
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # env passes the setting through sudo, which would otherwise drop it.
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! have_locale; then
    echo "Generating the locale ${test_locale}"
    "${SUDO[@]}" sed -i "s/^# *\(${test_locale} UTF-8\)/\1/" /etc/locale.gen
    if ! grep -qx "${test_locale} UTF-8" /etc/locale.gen; then
        echo "${test_locale} UTF-8" | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${SUDO[@]}" locale-gen
fi
