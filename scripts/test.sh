#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test headless,
# first in the normal build (GCC), then in the AddressSanitizer + UBSan build
# (Clang 14). Warnings are errors in both. In CI (CI=true, as root) a test
# that skips itself fails the run, so every rule is checked there; on a
# developer's machine (the real-tmpfs tests need root) a skip is only reported.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
# The install and package tests build a copy of the checkout: run them here.
export VANTREL_PACKAGING_TESTS=1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for preset in default sanitize; do
    echo "=== ${preset} ==="
    cmake --preset "${preset}"
    cmake --build --preset "${preset}"
    ctest --preset "${preset}" | tee "$log"
    if grep -q "tests did not run" "$log"; then
        echo "Some tests were skipped in the ${preset} build." >&2
        if [ "${CI:-}" = "true" ]; then
            exit 1
        fi
    fi
done
