#!/usr/bin/env bash
# Start-up against a bare Qt program: both started the same way under one Xvfb, interleaved,
# each timed until its first window is on screen and painted (Varnelo's is the opening credits
# window), and measured for its peak resident memory up to then (VmHWM).
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
varnelo="$build/varnelo"
bare="$build/bench/varnelo_bare_window"
first_paint="$build/bench/varnelo_first_paint"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"${TMPDIR:-/tmp}/startup-display.$$" \
    >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "${TMPDIR:-/tmp}/startup-display.$$"' EXIT
for _ in $(seq 100); do
    [ -s "${TMPDIR:-/tmp}/startup-display.$$" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "${TMPDIR:-/tmp}/startup-display.$$")"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 DBUS_SESSION_BUS_ADDRESS=disabled:

# Prints "milliseconds kilobytes" for one start of $1, whose window is named $2.
one_start() {
    local start end pid kb
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    "$first_paint" "$2"
    end=$(date +%s%N)
    kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $kb"
}

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

one_start "$bare" Bare >/dev/null  # warm the file cache for both
one_start "$varnelo" Varnelo >/dev/null
: >"${TMPDIR:-/tmp}/startup-bare.$$"
: >"${TMPDIR:-/tmp}/startup-varnelo.$$"
for _ in $(seq "$runs"); do
    one_start "$bare" Bare >>"${TMPDIR:-/tmp}/startup-bare.$$"
    one_start "$varnelo" Varnelo >>"${TMPDIR:-/tmp}/startup-varnelo.$$"
done
bare_ms=$(cut -d' ' -f1 "${TMPDIR:-/tmp}/startup-bare.$$" | median)
bare_kb=$(cut -d' ' -f2 "${TMPDIR:-/tmp}/startup-bare.$$" | median)
var_ms=$(cut -d' ' -f1 "${TMPDIR:-/tmp}/startup-varnelo.$$" | median)
var_kb=$(cut -d' ' -f2 "${TMPDIR:-/tmp}/startup-varnelo.$$" | median)
rm -f "${TMPDIR:-/tmp}/startup-bare.$$" "${TMPDIR:-/tmp}/startup-varnelo.$$"
echo "start-up to the first window painted, median of $runs interleaved runs:"
echo "  bare Qt window  ${bare_ms} ms  ${bare_kb} kB peak"
echo "  Varnelo         ${var_ms} ms  ${var_kb} kB peak"
awk -v a="$var_ms" -v b="$bare_ms" -v c="$var_kb" -v d="$bare_kb" \
    'BEGIN {printf "  ratio           %.2f x time  %.2f x memory\n", a / b, c / d}'
