#!/bin/bash
# Installs Pocopoco into a temporary prefix and starts the installed `pocopoco` command as a
# learner would, with a fresh home folder each time: the program must keep its files in the
# chosen start directory and write nothing anywhere else.
# Usage: InstallTest.sh <build-dir> <source-dir> <bindir> <libexecdir> <datadir>
set -euo pipefail
build=$1
source=$2
bindir=$3
libexecdir=$4
datadir=$5

tmp=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -KILL -- "-$pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

passed=0
failed=0
context=
fail() {
    failed=$((failed + 1))
    echo "FAIL [$context]: $*" >&2
}
pass() { passed=$((passed + 1)); }
expect_eq() { # what expected actual
    if [ "$2" == "$3" ]; then pass; else fail "$1: expected '$2', got '$3'"; fi
}
expect_same_file() { # what expected-file actual-file
    if cmp -s "$2" "$3"; then pass; else fail "$1: $3 differs from $2"; fi
}

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log"
shipped="$prefix/$datadir/pocopoco"

# ---- The installed tree -------------------------------------------------------------------
context=tree
expected_tree=$(
    {
        echo "$bindir/pocopoco"
        echo "$libexecdir/pocopoco/pocopoco"
        echo "$datadir/applications/pocopoco.desktop"
        echo "$datadir/metainfo/org.example.Pocopoco.metainfo.xml"
        echo "$datadir/pocopoco/Readme.txt"
        echo "$datadir/pocopoco/Sample.txt"
        echo "$datadir/pocopoco/Utf8Sample.txt"
        echo "$datadir/doc/pocopoco/changelog.gz"
        echo "$datadir/doc/pocopoco/copyright"
        echo "$datadir/man/man1/pocopoco.1.gz"
        echo "$datadir/icons/hicolor/scalable/apps/pocopoco.svg"
        for size in 16 32 48 64 128 256; do
            echo "$datadir/icons/hicolor/${size}x${size}/apps/pocopoco.png"
        done
    } | LC_ALL=C sort
)
expect_eq "installed files" "$expected_tree" "$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
for f in "$bindir/pocopoco" "$libexecdir/pocopoco/pocopoco"; do
    if [ -x "$prefix/$f" ]; then pass; else fail "$f is not executable"; fi
done
expect_same_file "shipped manual" "$source/resources/Readme.txt" "$shipped/Readme.txt"
expect_same_file "shipped sample" "$source/resources/Sample.txt" "$shipped/Sample.txt"
expect_same_file "shipped UTF-8 sample" "$source/resources/Utf8Sample.txt" "$shipped/Utf8Sample.txt"
for size in 16 32 48 64 128 256; do
    # Width and height of a PNG are big-endian words at bytes 16 and 20 of its header.
    png="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/pocopoco.png"
    expect_eq "icon size in ${size}x${size}" "$size $size" "$(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')"
done

# ---- Runs of the installed command --------------------------------------------------------

# Every directory and file under the given folders, with a checksum per file, so that a changed
# file shows up as a removed line and an added one.
snapshot() {
    {
        find "$@" -type d -printf 'dir %p\n'
        find "$@" ! -type d ! -type f -printf 'other %p\n'
        find "$@" -type f -exec md5sum {} +
    } | LC_ALL=C sort
}

# Starts the installed command in folder $cwd with home folder $home and waits until it has
# created the count file in $start (which happens while its window is built), then ends it
# with SIGTERM. The command starts with SIGTERM ignored, so a signal sent before the program
# has installed its handler is lost instead of killing it; SIGTERM is sent again every two
# seconds until the program ends, which must be through the ordinary close with exit status 0.
run_installed() { # xdg-data-home-or-"-" [argument...]
    local xdg=$1
    shift
    local environment=(PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime")
    [ "$xdg" != - ] && environment+=(XDG_DATA_HOME="$xdg")
    (
        trap '' TERM
        cd "$cwd"
        # A session of its own, so that a timeout also ends a program the launcher left behind.
        exec setsid env -i "${environment[@]}" "$prefix/$bindir/pocopoco" "$@"
    ) >"$tmp/program.log" 2>&1 &
    pid=$!
    local tries=0 since_signal=-1
    while kill -0 "$pid" 2>/dev/null; do
        if [ -e "$start/Pocopoco.cnt" ] && { [ "$since_signal" -lt 0 ] || [ "$since_signal" -ge 20 ]; }; then
            kill -TERM "$pid" 2>/dev/null || true
            since_signal=0
        elif [ "$since_signal" -ge 0 ]; then
            since_signal=$((since_signal + 1))
        fi
        tries=$((tries + 1))
        if [ "$tries" -gt 600 ]; then
            kill -KILL -- "-$pid"
            fail "the program did not end within a minute"
            break
        fi
        sleep 0.1
    done
    local status=0
    wait "$pid" || status=$?
    pid=
    expect_eq "exit status" 0 "$status"
    [ "$status" -eq 0 ] || cat "$tmp/program.log" >&2
}

# A learner's own sample: other bytes than the shipped one, Shift-JIS, CR LF.
own_sample="$tmp/own-sample.txt"
printf 'own\tword \x82\xa0\r\n' >"$own_sample"

# name | XDG_DATA_HOME ("-": unset) | argument ("-": none) | start directory | own Sample.txt
cases=(
    "default|-|-|HOME/.local/share/pocopoco|no"
    "xdg data home|CASE/xdg|-|CASE/xdg/pocopoco|no"
    "relative xdg data home ignored|relative/data|-|HOME/.local/share/pocopoco|no"
    "folder on the command line|CASE/xdg|CASE/chosen folder/ポコ|CASE/chosen folder/ポコ|no"
    "learner's own sample kept|-|-|HOME/.local/share/pocopoco|yes"
    "start folder with a leading dash|CASE/xdg|-study|CASE/cwd/-study|no"
)

expand() {
    local s=${1//HOME/$home}
    echo "${s//CASE/$case_dir}"
}

n=0
for row in "${cases[@]}"; do
    n=$((n + 1))
    IFS='|' read -r context xdg argument start own <<<"$row"
    case_dir="$tmp/case$n"
    home="$case_dir/home"
    cwd="$case_dir/cwd"
    runtime="$tmp/runtime$n"
    mkdir -p "$home" "$cwd" "$runtime"
    chmod 700 "$runtime"
    xdg=$(expand "$xdg")
    argument=$(expand "$argument")
    start=$(expand "$start")
    if [ "$own" == yes ]; then
        mkdir -p "$start"
        cp "$own_sample" "$start/Sample.txt"
    fi

    before=$(snapshot "$case_dir" "$prefix")
    if [ "$argument" == - ]; then run_installed "$xdg"; else run_installed "$xdg" "$argument"; fi
    after=$(snapshot "$case_dir" "$prefix")

    # Nothing existing was changed or removed.
    expect_eq "changed or removed" "" "$(LC_ALL=C comm -23 <(echo "$before") <(echo "$after"))"
    # Everything new is the start directory, a folder above it, or a file in it.
    unexpected=
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        if [[ $line == "dir "* ]]; then
            path=${line#dir }
            [[ $start == "$path" || $start == "$path"/* ]] && continue
        elif [[ $line != "other "* ]]; then
            path=${line#*  }
            [ "$(dirname "$path")" == "$start" ] && continue
        fi
        unexpected+="$line"$'\n'
    done < <(LC_ALL=C comm -13 <(echo "$before") <(echo "$after"))
    expect_eq "written outside the start directory" "" "$unexpected"

    expect_eq "files in the start directory" "Pocopoco.cnt Pocopoco.dat Readme.txt Sample.txt Utf8Sample.txt" \
        "$(cd "$start" 2>/dev/null && LC_ALL=C ls -A | tr '\n' ' ' | sed 's/ $//')"
    expect_eq "settings file size" 1000 "$(stat -c %s "$start/Pocopoco.dat" 2>/dev/null)"
    expect_same_file "manual" "$shipped/Readme.txt" "$start/Readme.txt"
    expect_same_file "UTF-8 sample" "$shipped/Utf8Sample.txt" "$start/Utf8Sample.txt"
    if [ "$own" == yes ]; then
        expect_same_file "learner's sample" "$own_sample" "$start/Sample.txt"
    else
        expect_same_file "sample" "$shipped/Sample.txt" "$start/Sample.txt"
    fi
done

# ---- Starts that cannot work: the reason in a window, and a failure status ----------------

# The process showing the launcher's reason: the program started with "--launcher-error".
find_box() {
    local d
    for d in /proc/[0-9]*; do
        if tr '\0' '\n' <"$d/cmdline" 2>/dev/null | grep -qx -- '--launcher-error'; then
            echo "${d#/proc/}"
            return
        fi
    done
}

# name | HOME ("-": unset) | XDG_DATA_HOME ("-": unset) | words of the window | line on stderr
failures=(
    "home unset|-|-|HOME|HOME is not set"
    "xdg data home names a file|CASE/home|CASE/a-file|開始フォルダ|cannot make the start directory"
)
for row in "${failures[@]}"; do
    n=$((n + 1))
    IFS='|' read -r context home_dir xdg words line <<<"$row"
    case_dir="$tmp/case$n"
    runtime="$tmp/runtime$n"
    mkdir -p "$case_dir/home" "$runtime"
    chmod 700 "$runtime"
    touch "$case_dir/a-file"
    environment=(PATH="$PATH" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime")
    [ "$home_dir" != - ] && environment+=(HOME="${home_dir//CASE/$case_dir}")
    [ "$xdg" != - ] && environment+=(XDG_DATA_HOME="${xdg//CASE/$case_dir}")
    (cd "$case_dir" && exec setsid env -i "${environment[@]}" "$prefix/$bindir/pocopoco") >"$tmp/failure.log" 2>&1 &
    pid=$!
    box=
    for _ in $(seq 300); do
        box=$(find_box)
        [ -n "$box" ] && break
        sleep 0.1
    done
    if [ -n "$box" ]; then
        shown=$(tr '\0' '\n' <"/proc/$box/cmdline" | tail -n +3)
        if [[ $shown == *"Pocopoco を起動できませんでした"*"$words"* ]]; then pass; else fail "the window says: $shown"; fi
        kill -TERM "$box" 2>/dev/null || true
    else
        fail "no window says why"
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    expect_eq "exit status" 1 "$status"
    if grep -q -- "$line" "$tmp/failure.log"; then pass; else fail "stderr: $(cat "$tmp/failure.log")"; fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
