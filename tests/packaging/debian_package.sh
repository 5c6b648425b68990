#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: scripts/package.sh run in the checkout copy that
# install_after_run.sh built (its build folder is reused, so nothing is built
# twice), then the package inspected: one .deb, its file list, owners and
# modes, its control fields, stripped programs, a valid desktop entry and
# AppStream metadata, and lintian without an error or a warning.
#
# Usage: debian_package.sh SOURCE_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
want_full_build
src=$(cd "$1" && pwd)
work=$2

need_tools cmake cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate readelf
[ -d "$work/checkout/build/default" ] || fail "no build of install_after_run.sh in $work/checkout"
cd "$work/checkout"

VANTREL_PACKAGE_DIR=build/default bash scripts/package.sh || fail "scripts/package.sh failed"
debs=(build/default/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(project_version "$src")
[[ ${deb##*/} == "vantrel_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "the package's file name ${deb##*/}"

# The files, each owned by root, programs 0755 and the rest 0644; the folders 0755.
listing=$(dpkg-deb -c "$deb")
diff -u <(expected_install "$src" | sed 's|^|usr/|') \
    <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort) ||
    fail "the package holds other files than expected (- expected, + packaged)"
awk '
    $2 != "root/root" { print "owner " $2 ": " $6; bad = 1 }
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $6; bad = 1 }
    $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6; bad = 1 }
    $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "mode " $1 ": " $6; bad = 1 }
    END { exit bad }' <<<"$listing" || fail "owners or modes in the package"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
for lib in libqt6widgets6 libqt6core6; do
    grep -q "$lib" <<<"$(field Depends)" || fail "Depends lacks $lib: $(field Depends)"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

root=$work/deb-root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
for program in vantrel vantrel-cli; do
    sections=$(readelf -S -W "$root/usr/bin/$program")
    if grep -qE '\.symtab|\.debug_' <<<"$sections"; then
        fail "usr/bin/$program is not stripped"
    fi
done
desktop-file-validate "$root/usr/share/applications/vantrel.desktop" || fail "desktop entry"
grep -q '^Keywords=.' "$root/usr/share/applications/vantrel.desktop" || fail "no Keywords= in the desktop entry"
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "appstreamcli validate"
cmp -s "$root/usr/share/doc/vantrel/copyright" "$src/packaging/copyright" || fail "the copyright file"
gzip -dc "$root/usr/share/doc/vantrel/changelog.gz" | head -n 1 | grep -q "^vantrel ($version) " ||
    fail "the changelog's first entry is not version $version"

# lintian: no error and no warning (pedantic and informational tags are
# reported, not failed).
lintian --fail-on error,warning --info "$deb" || fail "lintian reports an error or a warning"
echo "Debian package: OK"
