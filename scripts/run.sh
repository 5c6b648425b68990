#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the programs and what their install needs
# (the target installables: both programs, the templates, the manual pages;
# not the tests), and starts the program. `cmake --install build/default`
# works after it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target installables
exec ./build/default/vantrel "$@"
