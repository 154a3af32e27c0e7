#!/usr/bin/env bash
# Installs Quorvane into a temporary prefix and starts the installed program under Xvfb: it
# must map its splash and then its main window, find its help in the installed data folder, and
# open a file named on its command line.
#   installed_start.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/quorvane"
test -f "$prefix/share/quorvane/Quorvane Help/getting-started.html"
test -f "$prefix/share/applications/example.quorvane.Quorvane.desktop"
test -f "$prefix/share/metainfo/example.quorvane.Quorvane.metainfo.xml"
test -f "$prefix/share/man/man1/quorvane.1.gz"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    test -f "$prefix/share/icons/hicolor/$size/apps/example.quorvane.Quorvane.png"
done
test -f "$prefix/share/icons/hicolor/scalable/apps/example.quorvane.Quorvane.svg"
# Not a first run, so the two windows are the splash and the main window. An installed
# program keeps the user's settings in the user's configuration folder alone.
# Its state folder too: a crash journal of the user's own must not be offered here, nor one
# left here offered to the user.
export XDG_CONFIG_HOME="$prefix/config" XDG_RUNTIME_DIR="$prefix/runtime" XDG_STATE_HOME="$prefix/state"
mkdir -p "$XDG_CONFIG_HOME/Quorvane"
head -c 104 /dev/zero > "$XDG_CONFIG_HOME/Quorvane/Quorvane Settings"
# A real X server this time, whatever platform the other tests use; one that never starts over
# when a client leaves, so no connection made meanwhile is dropped.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The watcher's own verdict counts too: it fails when a window is missing or the program ended
# early, whatever it printed.
status=0
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$build/bench/map_watch" 2 200 "$prefix/bin/quorvane") ||
    status=$?
echo "$out"
if [ "$status" -ne 0 ]; then
    echo "map_watch failed with status $status" >&2
    exit 1
fi
grep -q 'windows=2' <<<"$out"
# Nothing was written into the program's folder.
test ! -e "$prefix/bin/Quorvane Settings"
# `quorvane FILE`: the installed program opens the file once its window shows, and the title
# names it, with no mark of unsaved changes.
printf '12\r\n+\r\nBetween 1 and 2' >"$prefix/house.quorvane"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    "$1" "$2" &
    program=$!
    status=0
    timeout 20 xdotool search --sync --name "^house\.quorvane .+ Quorvane$" >/dev/null || status=1
    kill "$program"
    wait "$program" || true
    exit "$status"' opener "$prefix/bin/quorvane" "$prefix/house.quorvane" ||
    { echo "quorvane FILE did not show the file's window" >&2; exit 1; }
echo "quorvane FILE: the window names house.quorvane"
