#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the DESCRIPTION and COMMANDS parts of vantrel-cli's manual page, a
# help2man include file, from the program itself: the description of
# `vantrel-cli --help` without its list of commands, then each command with
# its line of that list and the text of `vantrel-cli help COMMAND`, so the
# page tells what each command does without a copy of those texts to keep.
#
# Usage: cli-commands-h2m.sh PROGRAM OUTPUT
set -euo pipefail
program=$1
output=$2
help=$(LC_ALL=C "$program" --help)

# Text as roff: backslashes and hyphens escaped, no line taken for a request.
roff() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"
}

{
    echo "[=DESCRIPTION]"
    awk '/^Usage:/ { d = 1; next } /^Options:/ { exit }
        /^Commands:/ { c = 1; next } c && NF && /^[^ ]/ { c = 0 } c { next }
        d { lines[++n] = $0 }
        END { while (n > 0 && lines[n] == "") n--
              for (i = 1; i <= n; i++) if (lines[i] != "" || i > 1 && lines[i - 1] != "") print lines[i] }' \
        <<<"$help" | awk 'NF || started { started = 1; print }' | roff |
        sed 's/^$/.PP/'
    echo ".PP"
    echo "The commands are told of under COMMANDS below."
    echo
    echo "[COMMANDS]"
    awk '/^Commands:/ { c = 1; next } c && NF && /^[^ ]/ { c = 0 } c && /^  [a-z]/' <<<"$help" |
        while IFS= read -r line; do
            name=$(awk '{ print $1 }' <<<"$line")
            echo ".TP"
            echo ".B $(sed 's/^ *//' <<<"$line" | roff)"
            # The text between the usage line and the options, a blank line
            # between paragraphs.
            LC_ALL=C "$program" help "$name" | awk '
                NR == 1 { next }
                /^Options:/ { exit }
                { lines[++n] = $0 }
                END {
                    while (n > 0 && lines[n] == "") n--
                    start = 1
                    while (start <= n && lines[start] == "") start++
                    for (i = start; i <= n; i++) print (lines[i] == "" ? ".IP" : lines[i])
                }' | roff | sed 's/^\\\.IP$/.IP/'
        done
} >"$output"
