#!/usr/bin/env bash
# Runs the real program with the real screen reader, Orca, on a private X server and a private
# session and accessibility bus, and checks what Orca says: every spoken string is a line
# "SPEECH OUTPUT: '...'" of Orca's debug file. Speech goes to speech-dispatcher's silent module.
#   orca_speech.sh PROGRAM
# Exits 77 (skipped) only where Orca cannot start at all.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
. "$here/x_session.sh"

skip() {
    echo "SKIPPED: $*"
    exit 77
}

if [ "${1:-}" != --inside ]; then
    program=$(readlink -f "$1")
    for tool in orca Xvfb dbus-run-session xdotool; do
        command -v "$tool" >/dev/null || skip "Orca cannot start here: $tool is not installed"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] ||
        skip "Orca cannot start here: at-spi-bus-launcher (at-spi2-core) is not installed"

    work=$(mktemp -d)
    xvfb=""
    session=""
    cleanup() {
        [ -n "$session" ] && kill "$session" 2>/dev/null
        [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
        wait 2>/dev/null
        rm -rf "$work"
    }
    trap cleanup EXIT
    trap 'exit 1' INT TERM

    start_xvfb "$work" || exit 1
    private_program "$work" "$program"

    DISPLAY=$display dbus-run-session -- "$0" --inside "$work" &
    session=$!
    wait "$session"
    status=$?
    session=""
    exit $status
fi

# Inside the private session bus.
work=$2
log=$work/orca.log
pids=()
stop_all() {
    # Everything started here, by its id; speech-dispatcher was spawned by Orca's client.
    local speechd
    speechd=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    for pid in "${pids[@]}" $speechd; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap stop_all EXIT

private_home "$work"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
# The silent module; it still opens an audio device, so it gets ALSA's null device.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
DefaultModule dummy
AddModule "dummy" "sd_dummy" ""
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
# Orca's debug file is read while Orca writes it; sitecustomize makes it line-buffered.
PYTHONPATH=$here/orca QUORVANE_ORCA_LOG=$log \
    orca --replace --disable braille --debug-file="$log" >"$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)

seen=0 # lines of the debug file already matched
spoken_since() { # line number: the speech after it
    tail -n "+$(($1 + 1))" "$log" 2>/dev/null | grep -a -o "SPEECH OUTPUT: '.*'" | sed "s/^SPEECH OUTPUT: //"
}
# Waits until Orca says exactly `text` after the last match; prints what it said instead when
# it does not within the limit.
expect() { # text, [seconds]
    local text=$1 limit=${2:-20} deadline line
    deadline=$((SECONDS + limit))
    while [ $SECONDS -lt "$deadline" ]; do
        line=$(grep -a -n -F "SPEECH OUTPUT: '$text'" "$log" 2>/dev/null |
            awk -F: -v seen="$seen" '$1 > seen { print $1; exit }')
        if [ -n "$line" ]; then
            seen=$line
            echo "heard: '$text'"
            return 0
        fi
        kill -0 "$orca" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAILED: Orca did not say '$text'. It said:"
    spoken_since "$seen" | sed 's/^/  /'
    failures=$((failures + 1))
    return 1
}
# How often Orca said `text` after line `from`.
expect_part() { # a part of what is said, [seconds]
    local part=$1 limit=${2:-20} deadline line
    deadline=$((SECONDS + limit))
    while [ $SECONDS -lt "$deadline" ]; do
        line=$(grep -a -n -F "SPEECH OUTPUT: '" "$log" 2>/dev/null | grep -a -F -- "$part" |
            awk -F: -v seen="$seen" '$1 > seen { print $1; exit }')
        if [ -n "$line" ]; then
            seen=$line
            echo "heard a sentence with '$part'"
            return 0
        fi
        sleep 0.1
    done
    echo "FAILED: Orca said nothing with '$part'. It said:"
    spoken_since "$seen" | tail -n 8 | sed 's/^/  /'
    failures=$((failures + 1))
    return 1
}
times_said() { # text, from
    tail -n "+$(($2 + 1))" "$log" | grep -a -c -F "SPEECH OUTPUT: '$1'"
}
keys() {
    xdotool key --delay 80 "$@"
}
failures=0

if ! expect "Screen reader on." 60 >/dev/null; then
    cat "$work/orca.out"
    skip "Orca cannot start here (it never said 'Screen reader on.')"
fi
failures=0

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$work/bin/quorvane" \
    >"$work/quorvane.out" 2>&1 &
pids+=($!)
expect "Quorvane frame." 30 || { cat "$work/quorvane.out"; exit 1; }

# An exact solution after "=": its number, once; the typed digits and sign are Orca's own echo.
from=$seen
keys 1 2 plus 5 Return
expect "17."
sleep 0.5
said=$(times_said 17. "$from")
[ "$said" -le 1 ] || { echo "FAILED: '17.' was said $said times"; failures=$((failures + 1)); }

# A range solution: its five lines in one sentence.
keys asterisk b 2 n 3 Return
expect "LOW: 34, LOW-AVG: 38.25, AVG: 42.5, HI-AVG: 46.75, HI: 51."

# The Range Breakdown: opening it is announced with its widest item, Ctrl+B again puts the
# keyboard in its table, where the row it lands on is read at once; Escape goes back to the
# calculator.
keys ctrl+b
expect_part "Range Breakdown: 1 item; widest"
keys ctrl+b
expect_part "table with 1 row"
expect_part "Between 2 and 3"
keys Escape
sleep 0.5

# The current entry after Back, and after Ctrl+Z, which brings the tape back as it was shown:
# the solution in its five lines.
keys BackSpace
expect "Between 34 and 5."
keys ctrl+z
expect "LOW: 34, LOW-AVG: 38.25, AVG: 42.5, HI-AVG: 46.75, HI: 51."

# The status line on request: Orca+KP_Enter twice reads the status bar.
keys Insert+KP_Enter Insert+KP_Enter
expect "Click any number, sign or modifier to continue from the solution. statusbar."

# The tape comes after the 29 keys in the Tab order, and the arrow keys read it line by line.
# One Tab at a time, each waited for until Orca names what it reached, so that a loaded
# machine cannot run the presses together.
reached=no
for _ in $(seq 40); do
    lines=$(wc -l <"$log")
    keys Tab
    focus=""
    for _ in $(seq 100); do
        focus=$(tail -n "+$((lines + 1))" "$log" | grep -a -o -F \
            -e "push button." -e "SPEECH OUTPUT: 'Tape read only text.'" | head -n 1)
        [ -n "$focus" ] && break
        sleep 0.05
    done
    if [ "$focus" = "SPEECH OUTPUT: 'Tape read only text.'" ]; then
        reached=yes
        break
    fi
done
if [ $reached = yes ]; then
    expect "Tape read only text."
else
    echo "FAILED: Tab never reached the tape"
    failures=$((failures + 1))
fi
keys Up
expect "HI-AVG: 46.75"
keys Up
expect "AVG: 42.5"

# Typed keys still work at the tape; a division by zero is spoken as its message.
keys slash 0 Return
expect "A number cannot be divided by zero."
keys Return

# A named entry is heard with its name first. There is no window manager here: each window is
# given the keyboard by hand once it shows.
focus_window() { # title
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null
    sleep 0.5
}
focus_window '^Quorvane$'
keys ctrl+n 7 F3
focus_window '^Name Entry$'
expect_part "Name line 1: 7"
xdotool type --delay 80 "tiles"
keys Return
focus_window '^Quorvane$'
keys plus Up
expect "tiles: 7"

if [ $failures -gt 0 ]; then
    echo "$failures of the checks failed; Orca's speech was:"
    spoken_since 0 | sed 's/^/  /'
    exit 1
fi
echo "Orca said every result, entry, status line, tape line and message it was asked for."
