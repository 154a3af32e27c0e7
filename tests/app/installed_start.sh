#!/usr/bin/env bash
# Installs Quorvane into a temporary prefix and starts the installed program under Xvfb: it
# must map its splash and then its main window, and find its help in the installed data folder.
#   installed_start.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/quorvane"
test -f "$prefix/share/quorvane/Quorvane Help/getting-started.html"
test -f "$prefix/share/applications/quorvane.desktop"
test -f "$prefix/share/icons/hicolor/64x64/apps/quorvane.png"
# Not a first run, so the two windows are the splash and the main window.
head -c 104 /dev/zero > "$prefix/bin/Quorvane Settings"
# A real X server this time, whatever platform the other tests use.
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$prefix/config" XDG_RUNTIME_DIR="$prefix/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
out=$(xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/map_watch" 2 200 "$prefix/bin/quorvane" || true)
echo "$out"
grep -q 'windows=2' <<<"$out"
