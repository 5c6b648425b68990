#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Vantrel from this checkout and leaves it, the
# only .deb there, in build/package/ (VANTREL_PACKAGE_DIR names another build
# folder). A build of its own (the programs, without tests and benchmarks,
# optimized with debug information that CPack strips), packaged by CPack and
# checked by lintian, which must report no error. VANTREL_PACKAGE_MAINTAINER
# sets the package's Maintainer field ("Name <address>").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${VANTREL_PACKAGE_DIR:-build/package}

options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF)
if [ -n "${VANTREL_PACKAGE_MAINTAINER:-}" ]; then
    options+=("-DVANTREL_PACKAGE_MAINTAINER=${VANTREL_PACKAGE_MAINTAINER}")
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}"
cmake --build "$dir" --target installables

rm -rf "$dir"/vantrel_*.deb "$dir/_CPack_Packages"
(cd "$dir" && cpack -G DEB)
rm -rf "$dir/_CPack_Packages"
debs=("$dir"/vantrel_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package.sh: expected one package in $dir, found: ${debs[*]}" >&2
    exit 1
fi
lintian --fail-on error --info "${debs[0]}"
echo "The package: ${debs[0]}"
