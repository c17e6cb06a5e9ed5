#!/bin/bash
# The desktop entry and the AppStream metadata, as installed, pass their validators without a
# warning, and the metadata finds its desktop entry in the installed tree.
# Usage: ValidateMetadataTest.sh <build-dir>
set -euo pipefail
build=$1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log"

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@" >"$tmp/out.log" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what" >&2
        cat "$tmp/out.log" >&2
    fi
}

shopt -s nullglob
desktop=("$tmp"/root/usr/share/applications/*.desktop)
metainfo=("$tmp"/root/usr/share/metainfo/*.metainfo.xml)
check "one desktop entry is installed (found ${#desktop[@]})" test ${#desktop[@]} -eq 1
check "one metainfo file is installed (found ${#metainfo[@]})" test ${#metainfo[@]} -eq 1
for f in "${desktop[@]}"; do
    # desktop-file-validate exits 0 on hints; any output at all is a finding.
    check "desktop-file-validate $(basename "$f")" bash -c 'out=$(desktop-file-validate "$1" 2>&1); echo "$out"; [ -z "$out" ]' _ "$f"
done
check "appstreamcli validate-tree --strict" appstreamcli validate-tree --no-net --strict "$tmp/root"

# The menu entry starts an installed command and shows an installed icon.
for f in "${desktop[@]}"; do
    exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")
    icon=$(sed -n 's/^Icon=//p' "$f")
    check "Exec=$exec_command is an installed command" test -x "$tmp/root/usr/bin/$exec_command"
    check "Icon=$icon is a scalable hicolor icon" test -f "$tmp/root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
    check "Icon=$icon is a 48x48 hicolor icon" test -f "$tmp/root/usr/share/icons/hicolor/48x48/apps/$icon.png"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
