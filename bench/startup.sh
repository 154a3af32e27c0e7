#!/usr/bin/env bash
# Start-up of Quorvane against a bare Qt Widgets window of the same shape, measured side by
# side and alternating: the time from starting each program to its first window mapped (for
# Quorvane, the splash), and the resident memory once the main window shows.
#   bench/startup.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-15}
for t in map_watch reference_window; do
    [ -x "$build/bench/$t" ] || { echo "build $t first (cmake --build $build)"; exit 2; }
done

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# A program folder of its own, with the welcome already given, so nothing but the splash and
# the main window open.
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
cp "$build/app/quorvane" "$place/"
head -c 104 /dev/zero > "$place/Quorvane Settings"
# The state folder of its own: no crash journal of the user's is offered during the timing.
export XDG_CONFIG_HOME="$place/config" XDG_RUNTIME_DIR="$place/runtime" XDG_STATE_HOME="$place/state"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
q_map=(); q_rss=(); r_map=(); r_rss=()
for ((i = 0; i < rounds; i++)); do
    # Quorvane maps the splash, then the main window after 2 s; the reference maps one window.
    out=$("$build/bench/map_watch" 2 400 "$place/quorvane")
    q_map+=("$(sed -E 's/.*first_map_ms=([0-9.]+).*/\1/' <<<"$out")")
    q_rss+=("$(sed -E 's/.*rss_kib=([0-9]+).*/\1/' <<<"$out")")
    out=$("$build/bench/map_watch" 1 400 "$build/bench/reference_window")
    r_map+=("$(sed -E 's/.*first_map_ms=([0-9.]+).*/\1/' <<<"$out")")
    r_rss+=("$(sed -E 's/.*rss_kib=([0-9]+).*/\1/' <<<"$out")")
done
qm=$(printf '%s\n' "${q_map[@]}" | median); rm_=$(printf '%s\n' "${r_map[@]}" | median)
qr=$(printf '%s\n' "${q_rss[@]}" | median); rr=$(printf '%s\n' "${r_rss[@]}" | median)
echo "rounds: $rounds, machine: $(nproc) cores, $(uname -m), Qt platform xcb"
printf 'first window mapped   quorvane %7.1f ms   reference %7.1f ms   ratio %.2f (goal 1.15)\n' \
    "$qm" "$rm_" "$(awk -v a="$qm" -v b="$rm_" 'BEGIN {print a / b}')"
printf 'resident memory       quorvane %7.1f MiB  reference %7.1f MiB  ratio %.2f (goal 1.10)\n' \
    "$(awk -v a="$qr" 'BEGIN {print a / 1024}')" "$(awk -v a="$rr" 'BEGIN {print a / 1024}')" \
    "$(awk -v a="$qr" -v b="$rr" 'BEGIN {print a / b}')"
