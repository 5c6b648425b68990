#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of vantrel-cli, run as bash runs it (bash-completion
# loaded) against the built program and a calibration data folder of two
# models: the commands and options it reads from the program's --help, an
# option's values, the model folders and a model's serial numbers (one with
# a blank), from --cal-dir or the settings file.
#
# Usage: completion_test.sh VANTREL_CLI COMPLETION_SCRIPT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
cli=$1
script=$2
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || missing "bash-completion is not installed ($framework)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home/.config" "$work/cal/PW20A" "$work/cal/AT50H" "$work/cal/RS400A" "$work/stations"
ln -s "$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")" "$work/bin/vantrel-cli"
calfile() { # folder serial
    printf '#MODEL_NO : %s\r\n#SER_NO   : %s\r\n#CAL_DATE : 20260101\r\n#CAL_NO   : 1\r\n#DUE_DATE : 20270101\r\n#COMMENT  : \r\n' \
        "${1##*/}" "$2" >"$1/SN${2: -5}"
}
calfile "$work/cal/PW20A" "MY 12345"
calfile "$work/cal/PW20A" "US40011"
calfile "$work/cal/AT50H" "A0001"
# The settings file names the calibration folder on its line 8.
printf ';\r\n;  Vantrel    Ini file\r\n;\r\n[Vantrel]\r\nSysRevision=A.02.61\r\n\r\n[Calfactors]\r\nDir=%s\r\n\r\n[Stations]\r\nDir=%s\r\n' \
    "$work/cal" "$work/stations" >"$work/home/.config/vantrel.ini"

# Each case: how the result is compared ("=" the same words, ">" at least
# these words, because other commands and options may come, "!" none of
# these words), the words, and the command line up to the cursor (the last word is the one
# completed).
cases=(
    "> due list show check value history diff drift help|vantrel-cli "
    "> due list show check|vantrel-cli help "
    "= |vantrel-cli help due "
    "= diff drift due|vantrel-cli d"
    "> --help --version --cal-dir= --station-dir= --format= --within= --today=|vantrel-cli --"
    "= --cal-dir=|vantrel-cli --ca"
    "> --within= --format= --today= --cal-dir=|vantrel-cli due --"
    "> --cal-dir= --station-dir=|vantrel-cli list --"
    "> table csv json ics|vantrel-cli due --format "
    "> table csv json|vantrel-cli list --format "
    "! ics|vantrel-cli list --format "
    "= csv|vantrel-cli show --format=c"
    "= AT50H PW20A RS400A|vantrel-cli show "
    "= PW20A|vantrel-cli check p"
    "= MY\\ 12345 US40011|vantrel-cli show PW20A "
    "= MY\\ 12345|vantrel-cli show pw20a M"
    "= MY\\ 12345 US40011|vantrel-cli value --setting 10 PW20A "
    "= MY\\ 12345|vantrel-cli show PW20A MY\\ 1"
    "= |vantrel-cli show PW20A US40011 "
    "= A0001|vantrel-cli --format json show AT50H "
    "= A0001|vantrel-cli show --format csv AT50H "
    "= |vantrel-cli due "
    "> history diff drift|vantrel-cli "
    "= MY\\ 12345 US40011|vantrel-cli history PW20A "
    "= |vantrel-cli drift PW20A US40011 "
    "= LINE1 LINE2|vantrel-cli history --station "
    "= LINE2|vantrel-cli --station-dir=$work/stations history --station=LINE2"
    "= AT50H PW20A RS400A|vantrel-cli history --station LINE1 "
    "> table csv json|vantrel-cli diff --format "
    "! ics|vantrel-cli diff --format "
    "> --stations --cf-limit=|vantrel-cli check --"
    "= OTHER|vantrel-cli --cal-dir $work/other list "
    "= OTHER|vantrel-cli --cal-dir=$work/other list "
    "= $work/other|vantrel-cli --cal-dir $work/oth"
)
mkdir -p "$work/other/OTHER" "$work/stations/LINE1" "$work/stations/LINE2"

failures=0
for c in "${cases[@]}"; do
    how=${c%% *}
    rest=${c#* }
    expected=${rest%%|*}
    line=${rest#*|}
    got=$(
        HOME=$work/home XDG_CONFIG_HOME= PATH="$work/bin:$PATH" bash --norc --noprofile -c '
            source "$1"
            source "$2"
            # The words as bash splits the line (= and : are word breaks).
            COMP_LINE=$3
            COMP_POINT=${#COMP_LINE}
            COMP_WORDS=()
            word=
            rest=$COMP_LINE
            while [ -n "$rest" ]; do
                char=${rest:0:1}
                if [[ $char == "\\" ]]; then
                    word+=${rest:0:2}; rest=${rest:2}; continue
                fi
                rest=${rest:1}
                if [[ $char == " " ]]; then
                    [ -n "$word" ] && COMP_WORDS+=("$word"); word=
                elif [[ $char == "=" ]]; then
                    [ -n "$word" ] && COMP_WORDS+=("$word"); COMP_WORDS+=("="); word=
                else
                    word+=$char
                fi
            done
            COMP_WORDS+=("$word")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            _vantrel_cli
            printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
        ' bash "$framework" "$script" "$line"
    )
    got=${got% }
    ok=1
    if [ "$how" = "=" ]; then
        [ "$got" = "$expected" ] || ok=
    else
        for w in $expected; do
            if grep -qxF -- "$w" <<<"$(tr ' ' '\n' <<<"$got")"; then
                [ "$how" = "!" ] && ok=
            else
                [ "$how" = ">" ] && ok=
            fi
        done
    fi
    if [ -z "$ok" ]; then
        echo "FAIL: '$line' completes to '$got', expected ($how) '$expected'" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || fail "$failures of ${#cases[@]} completions"
echo "bash completion: ${#cases[@]} command lines OK"
