#!/bin/sh
# Installed, Quorvane's file type names a saved tape, as a kind of plain text: what a file
# manager asks through xdg-mime. Usage: mime_type.sh BUILD_DIR
set -eu
build=$1
for tool in xdg-mime gio update-mime-database; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
update-mime-database "$tmp/usr/share/mime"
# A saved tape's bytes, as Copy writes them.
printf '12\r\n+\r\nBetween 1 and 2' >"$tmp/house.quorvane"
# gio reads the shared MIME database of XDG_DATA_DIRS, as desktops do.
type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$tmp/usr/share:/usr/share" \
    XDG_DATA_HOME="$tmp/home" xdg-mime query filetype "$tmp/house.quorvane")
echo "xdg-mime query filetype house.quorvane: $type"
[ "$type" = application/x-quorvane ] || { echo "expected application/x-quorvane"; exit 1; }
grep -qx 'application/x-quorvane text/plain' "$tmp/usr/share/mime/subclasses" ||
    { echo "not a subclass of text/plain"; exit 1; }
grep -q '^MimeType=.*application/x-quorvane;' \
    "$tmp/usr/share/applications/example.quorvane.Quorvane.desktop" ||
    { echo "the desktop entry does not name the type"; exit 1; }
grep -q '<mediatype>application/x-quorvane</mediatype>' \
    "$tmp/usr/share/metainfo/example.quorvane.Quorvane.metainfo.xml" ||
    { echo "the metadata does not provide the type"; exit 1; }
echo "file type: checked"
