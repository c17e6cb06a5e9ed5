#!/bin/bash
# Builds the Debian package from a release build and checks what it holds: its fields and
# files, lintian (any error or warning fails; information tags are shown), and the desktop
# entry and AppStream metadata as packaged.
# Usage: scripts/package.sh   (the package lands in build-release/pocopoco_<version>_<arch>.deb)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"

"$root/scripts/deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/pocopoco_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pocopoco_*.deb)
echo "$deb"

info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
echo "$info"
echo "$contents"

failed=0
expect_field() { # field pattern
    if ! grep -Eq "^ $1: .*$2" <<<"$info"; then
        echo "FAIL: control field $1 lacks $2" >&2
        failed=1
    fi
}
expect_file() {
    if ! grep -qx "./$1" <<<"$contents"; then
        echo "FAIL: the package lacks $1" >&2
        failed=1
    fi
}
expect_field Package pocopoco
expect_field Depends "qt6-qpa-plugins"
expect_field Depends "libqt6widgets6"
# Loaded only when speech is first needed, so the shared library dependencies do not see them.
expect_field Depends "libespeak-ng1"
expect_field Depends "libpcaudio0"
# Every text is Japanese: without a face for it every label shows boxes.
expect_field Depends "fonts-ipafont-gothic \| fonts-noto-cjk"
expect_field Recommends "fcitx5-frontend-qt6"
expect_field Recommends "espeak-ng-data"
for f in usr/bin/pocopoco usr/libexec/pocopoco/pocopoco usr/share/pocopoco/Readme.txt \
    usr/share/pocopoco/Sample.txt usr/share/pocopoco/Utf8Sample.txt usr/share/applications/pocopoco.desktop \
    usr/share/metainfo/org.example.Pocopoco.metainfo.xml usr/share/man/man1/pocopoco.1.gz \
    usr/share/doc/pocopoco/changelog.gz usr/share/doc/pocopoco/copyright; do
    expect_file "$f"
done

# The desktop entry and the metadata as the package installs them.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
for f in "$tmp"/usr/share/applications/*.desktop; do
    # desktop-file-validate exits 0 on hints; any output at all is a finding.
    out=$(desktop-file-validate "$f" 2>&1) || true
    if [ -n "$out" ]; then
        echo "FAIL: desktop-file-validate $(basename "$f"):" >&2
        echo "$out" >&2
        failed=1
    fi
done
for f in "$tmp"/usr/share/metainfo/*.metainfo.xml; do
    if ! appstreamcli validate --no-net "$f"; then
        echo "FAIL: appstreamcli validate $(basename "$f")" >&2
        failed=1
    fi
done

lintian_options=(--display-info --fail-on error,warning)
[ "$(id -u)" -eq 0 ] && lintian_options+=(--allow-root)
if ! lintian "${lintian_options[@]}" "$deb"; then
    echo "FAIL: lintian reports an error or a warning" >&2
    failed=1
fi
exit "$failed"
