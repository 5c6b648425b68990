# SPDX-License-Identifier: GPL-3.0-or-later
# A check whose tool is not installed fails, naming the tool and its package,
# instead of leaving the check out. Called with -DTOOL=<program> -DPACKAGE=<package>.
message(FATAL_ERROR "${TOOL} was not found when the build was configured; install the "
    "Debian package ${PACKAGE} (bash scripts/install-deps.sh) and configure again.")
