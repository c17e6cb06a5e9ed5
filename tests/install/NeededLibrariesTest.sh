#!/bin/bash
# The program does not need the speech libraries to start: it loads espeak-ng and its audio
# library only when it first reads aloud, so that they and the sound libraries they pull in
# cost nothing in a run that never speaks.
# Usage: NeededLibrariesTest.sh <program>
set -euo pipefail
program=$1

needed=$(readelf -d "$program" | awk '/\(NEEDED\)/ { print $NF }' | tr -d '[]')
failed=0
# A program that needs nothing at all would mean the dynamic section was not read.
if ! grep -q '^libQt6Widgets\.so' <<<"$needed"; then
    echo "FAIL: $program does not list libQt6Widgets among its needed libraries:" >&2
    echo "$needed" >&2
    failed=1
fi
for library in libespeak-ng libpcaudio; do
    if grep -q "^$library\\.so" <<<"$needed"; then
        echo "FAIL: $program needs $library at start" >&2
        failed=1
    fi
done
exit "$failed"
