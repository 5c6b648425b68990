#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's first steps on a fresh checkout: `bash scripts/run.sh` builds
# and starts the program (here with --version, which needs no display), then
# `cmake --install build/default --prefix DIR` installs both programs and
# everything beside them, and the installed programs run.
#
# Usage: install_after_run.sh SOURCE_DIR WORK_DIR
# The copy of the checkout and its build stay in WORK_DIR/checkout, where the
# package test makes the Debian package from the same build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
want_full_build
src=$(cd "$1" && pwd)
work=$2

need_tools cmake ninja git tar
bash "$src/scripts/install-deps.sh" --check ||
    missing "packages of scripts/install-deps.sh are not installed"

rm -rf "$work"
mkdir -p "$work/checkout"
copy_checkout "$src" "$work/checkout"
cd "$work/checkout"

version=$(project_version "$src")
out=$(bash scripts/run.sh --version) || fail "scripts/run.sh --version failed"
printf '%s\n' "$out"
expected_version=$(printf 'A.%02d.%02d' "${version%%.*}" "${version#*.}")
[[ $(tail -n 1 <<<"$out") == "vantrel $expected_version" ]] ||
    fail "run.sh did not end with the program's version line 'vantrel $expected_version'"

prefix=$work/prefix
cmake --install build/default --prefix "$prefix" ||
    fail "cmake --install build/default failed after scripts/run.sh"

diff -u <(expected_install "$src") <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the install holds other files than expected (- expected, + installed)"

"$prefix/bin/vantrel-cli" --help | grep -q '^Commands:' || fail "the installed vantrel-cli --help"
[[ $("$prefix/bin/vantrel" --version) == "vantrel $expected_version" ]] ||
    fail "the installed vantrel --version"
for page in vantrel vantrel-cli; do
    gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -qiE "^\.TH \"?$page\"? \"?1\"? " ||
        fail "$page.1.gz is no manual page of section 1"
done
# vantrel-cli's page tells of every command its --help lists.
page=$(gzip -dc "$prefix/share/man/man1/vantrel-cli.1.gz")
grep -q '^\.SH COMMANDS' <<<"$page" || fail "vantrel-cli.1 has no COMMANDS part"
for command in $("$prefix/bin/vantrel-cli" --help |
    awk '/^Commands:/ { c = 1; next } c && NF && /^[^ ]/ { c = 0 } c && /^  [a-z]/ { print $1 }'); do
    grep -q "^\.B $command\( \|\$\)" <<<"$page" || fail "vantrel-cli.1 does not tell of $command"
done
# The templates as they are in the source.
cmp -s "$src/data/templates/TempPW20A" "$prefix/share/vantrel/TempPW20A" ||
    fail "the installed templates differ from data/templates"
echo "install after run.sh: OK"
