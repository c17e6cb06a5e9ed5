#!/bin/bash
# Start-up of Pocopoco against a bare Qt list window, side by side in one Xvfb session.
#
# Builds (Release) the program, the bare list window and the map-event waiter, writes a 30,000-line
# Shift-JIS dictionary (15,000 pairs) and the same lines as UTF-8, then starts in turn, RUNS times
# after one warm-up each: the bare window empty, the bare window listing the lines, Pocopoco with no
# dictionary, Pocopoco with the Shift-JIS dictionary and Pocopoco with the same lines as UTF-8.
# For each it reports the median time from process start to the map of the window with its title,
# the main thread's CPU time until it is idle, and the peak memory (VmHWM), with ratios to the
# bare windows.
#
# Usage: bench/startup.sh [runs]   (default 11; BUILD=<configured build folder> instead of
#        build-startup, a Release build made here; KEEP=<folder> keeps every run's figures;
#        OTHER=<another build of pocopoco> adds its three starts, to compare a change)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-11}"
build="${BUILD:-$root/build-startup}"

if [ -z "${POCOPOCO_STARTUP_INSIDE:-}" ]; then
    # A build folder given by BUILD is used as it is configured.
    if [ -z "${BUILD:-}" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOCOPOCO_BUILD_TESTS=OFF \
            -DPOCOPOCO_BUILD_BENCH=ON >/dev/null
    fi
    cmake --build "$build" -j"$(nproc)" --target pocopoco bare_list mapwait >/dev/null
    export POCOPOCO_STARTUP_INSIDE=1 BUILD="$build"
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$runs"
fi

work="$(mktemp -d /tmp/pocopoco-startup.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/nodict" "$work/dict" "$work/utf8"

# 30,000 lines in groups of four: a word line, an example sentence over two lines and a comment.
awk 'BEGIN {
    for (i = 0; i < 30000; i++) {
        k = i % 4
        if (k == 0) printf "word%d 単語の意味その%d\r\n", i, i
        else if (k == 1) printf "  This is example sentence number %d.\r\n", i
        else if (k == 2) printf "  これは例文です。その%d\r\n", i
        else printf "/ comment %d コメント\r\n", i
    }
}' >"$work/lines-utf8.txt"
iconv -f UTF-8 -t CP932 "$work/lines-utf8.txt" >"$work/dict/dict.txt"

cp "$work/lines-utf8.txt" "$work/utf8/dict.txt"

# The settings file naming the dictionary: 1000 zero bytes, the version (1.25 → 125) at offset
# 100, the dictionary's path at offset 104 (at most 100 bytes).
for folder in dict utf8; do
    dict="$work/$folder/dict.txt"
    [ ${#dict} -le 100 ] || { echo "dictionary path too long: $dict" >&2; exit 1; }
    head -c 1000 /dev/zero >"$work/$folder/Pocopoco.dat"
    printf '\x7d\x00\x00\x00' | dd of="$work/$folder/Pocopoco.dat" bs=1 seek=100 conv=notrunc status=none
    printf '%s' "$dict" | dd of="$work/$folder/Pocopoco.dat" bs=1 seek=104 conv=notrunc status=none
done

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
wait_map="$build/bench/mapwait"
title="Ｐｏｃｏｐｏｃｏ"
names=(bare-empty bare-list pocopoco-nodict pocopoco-dict pocopoco-utf8)
[ -n "${OTHER:-}" ] && names+=(other-nodict other-dict other-utf8)
run_one() {
    case $1 in
    bare-empty) "$wait_map" bare-empty "$build/bench/bare_list" bare-empty ;;
    bare-list) "$wait_map" bare-list "$build/bench/bare_list" bare-list "$work/lines-utf8.txt" ;;
    pocopoco-nodict) "$wait_map" -C "$work/nodict" "$title" "$build/pocopoco" ;;
    pocopoco-dict) "$wait_map" -C "$work/dict" "$title" "$build/pocopoco" ;;
    pocopoco-utf8) "$wait_map" -C "$work/utf8" "$title" "$build/pocopoco" ;;
    other-nodict) "$wait_map" -C "$work/nodict" "$title" "$OTHER" ;;
    other-dict) "$wait_map" -C "$work/dict" "$title" "$OTHER" ;;
    other-utf8) "$wait_map" -C "$work/utf8" "$title" "$OTHER" ;;
    esac
}

for name in "${names[@]}"; do run_one "$name" >/dev/null; done # warm-up (and first-start files)
for ((r = 0; r < runs; r++)); do
    for name in "${names[@]}"; do
        run_one "$name" >>"$work/$name.txt"
    done
done

# median FILE FIELD: the median of one field over the runs.
median() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | awk '{v[NR] = $1} END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "–" hi}'
}
declare -A map cpu hwm
for name in "${names[@]}"; do
    map[$name]=$(median "$work/$name.txt" map_ms)
    cpu[$name]=$(median "$work/$name.txt" cpu_ms)
    hwm[$name]=$(median "$work/$name.txt" hwm_kb)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "Start-up, $runs runs each after a warm-up, medians (range of the runs); $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| program | time to mapped window, ms | main-thread CPU, ms | VmHWM, MB | time ÷ bare empty | CPU ÷ bare empty | memory ÷ bare empty | time ÷ bare list | memory ÷ bare list |"
echo "|---|---|---|---|---|---|---|---|---|"
for name in "${names[@]}"; do
    printf '| %s | %s (%s) | %s (%s) | %.1f | %s | %s | %s | %s | %s |\n' "$name" \
        "${map[$name]}" "$(range "$work/$name.txt" map_ms)" "${cpu[$name]}" "$(range "$work/$name.txt" cpu_ms)" \
        "$(awk -v k="${hwm[$name]}" 'BEGIN {print k / 1024}')" \
        "$(ratio "${map[$name]}" "${map[bare-empty]}")" "$(ratio "${cpu[$name]}" "${cpu[bare-empty]}")" \
        "$(ratio "${hwm[$name]}" "${hwm[bare-empty]}")" \
        "$(ratio "${map[$name]}" "${map[bare-list]}")" "$(ratio "${hwm[$name]}" "${hwm[bare-list]}")"
done
if [ -n "${KEEP:-}" ]; then
    mkdir -p "$KEEP" && for name in "${names[@]}"; do cp "$work/$name.txt" "$KEEP"/; done
fi
