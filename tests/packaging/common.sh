# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the packaging tests (sourced). A missing tool skips a test (exit
# status 77) on a developer's machine and fails it in CI (CI=true), where
# scripts/install-deps.sh has installed everything.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

missing() {
    if [ "${CI:-}" = "true" ]; then
        fail "$* (in CI every tool must be there: bash scripts/install-deps.sh)"
    fi
    echo "SKIP: $*" >&2
    exit 77
}

# The install and package tests build the whole program once more in a copy
# of the checkout, which takes minutes: they run when VANTREL_PACKAGING_TESTS=1
# (scripts/test.sh sets it, so CI and the README's test command run them) and
# skip otherwise, so a plain `ctest` during development stays quick. In CI
# (CI=true) they always run.
want_full_build() {
    if [ "${VANTREL_PACKAGING_TESTS:-}" != 1 ] && [ "${CI:-}" != "true" ]; then
        echo "SKIP: set VANTREL_PACKAGING_TESTS=1 to build and package a copy of the checkout" >&2
        exit 77
    fi
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing "$tool is not installed"
    done
}

# Copies the checkout at $1 into the empty folder $2 as a fresh clone would
# hold it: the files git tracks and the new ones it does not ignore (no build
# folders). Without git, everything but the build folders.
copy_checkout() {
    local src=$1 dest=$2
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$src" ls-files -z --cached --others --exclude-standard |
            (cd "$src" && while IFS= read -r -d '' f; do
                [ -e "$f" ] && printf '%s\0' "$f"
            done) |
            tar -C "$src" --null -T - -cf - | tar -C "$dest" -xf -
    else
        tar -C "$src" --exclude='./build*' --exclude=./out -cf - . | tar -C "$dest" -xf -
    fi
}

# The files an install holds, relative to its prefix, sorted: the list in
# installed-files.txt and one template file per template of data/templates.
expected_install() {
    local src=$1 t
    {
        grep -v '^#' "$src/tests/packaging/installed-files.txt"
        for t in "$src"/data/templates/Temp*; do
            echo "share/vantrel/${t##*/}"
        done
    } | sort
}

# The project's version, as CMakeLists.txt gives it.
project_version() {
    sed -n 's/^project(Vantrel VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"
}
