#!/usr/bin/env bash
# A real estimate named with the keyboard on the real program, under a window manager: three
# entries named with F3 (one name not ASCII, one on "="), then the tape must come back byte for
# byte, names included, through Copy and Paste, through Save and Open, and through a kill and
# the recovery question.
#   named_entries.sh PROGRAM
# Exits 77 (skipped) only where a tool it needs is missing.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=x_session.sh
. "$here/x_session.sh"
start_x_session "$1"
# The main window is "Quorvane" or "NAME – Quorvane"; its questions are "Quorvane" too, and the
# name and file dialogs have titles of their own.
titled() {
    xdotool search --onlyvisible --name '(^Quorvane$| – Quorvane$)' 2>/dev/null | sort -n
}

arrive() {
    wait_titled 1 20 -ge || {
        fail "the main window did not appear"
        exit 1
    }
    sleep 1
    main=$(titled | head -n 1)
    xdotool windowactivate --sync "$main" 2>/dev/null
}
# Until a window other than the calculator has the keyboard, or the calculator has it again.
wait_dialog() {
    local deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ] && sleep 0.4 && return 0
        sleep 0.1
    done
    fail "no dialog took the keyboard"
    return 1
}
wait_back() {
    local deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && sleep 0.3 && return 0
        sleep 0.1
    done
    fail "the calculator did not get the keyboard back"
    return 1
}
# name_line MOVES NAME: moves the tape's current line with MOVES, then F3, NAME and Enter. A
# name with letters beyond ASCII is pasted into the dialog: xdotool types such a letter by
# mapping a spare key for a moment, and on a loaded machine the program can read the key after
# the mapping is gone and lose the letter.
name_line() {
    # shellcheck disable=SC2086
    keys $1
    if LC_ALL=C grep -q '[^ -~]' <<<"$2"; then
        printf '%s' "$2" | clip_in || return 1
    fi
    keys F3
    wait_dialog || return 1
    keys ctrl+a
    if LC_ALL=C grep -q '[^ -~]' <<<"$2"; then
        keys ctrl+v
    else
        xdotool type --delay 30 "$2"
    fi
    keys Return
    wait_back
}
same() { # what, file
    if cmp -s "$work/named" "$2"; then
        echo "ok: $1 gives the named tape byte for byte"
    else
        fail "$1 gives another tape:"
        show "$2"
    fi
}

start
arrive
# 1,500 + Between 300 and 500 + 250 = , a range solution in five lines.
keys 1 5 0 0 plus b 3 0 0 n 5 0 0 plus 2 5 0 Return
sleep 0.3
name_line ctrl+Home "cabinets"
name_line "Down Down" "tuiles étagère"
name_line "Down Down Down" "total"
read_tape "$work/named" || exit 1
printf '1,500\tcabinets\r\n+\r\nBetween 300 and 500\ttuiles \xc3\xa9tag\xc3\xa8re\r\n+\r\n250\r\n=\ttotal\r\nLOW: 2,050\r\nLOW-AVG: 2,100\r\nAVG: 2,150\r\nHI-AVG: 2,200\r\nHI: 2,250' \
    >"$work/expected"
if cmp -s "$work/named" "$work/expected"; then
    echo "ok: three entries named with F3"
else
    fail "the named tape is not the one expected:"
    show "$work/named"
    exit 1
fi

# Copy, then Paste into a new tape (an untitled tape goes without a question).
keys ctrl+n
sleep 0.5
clip_in <"$work/named" || exit 1
keys ctrl+v
sleep 0.3
read_tape "$work/pasted" && same "Copy and Paste" "$work/pasted"

# Save As, New, Open.
keys ctrl+shift+s
wait_dialog && xdotool type --delay 20 "$work/estimate.quorvane" && keys Return && wait_back
keys ctrl+n
sleep 0.5
keys ctrl+o
wait_dialog && xdotool type --delay 20 "$work/estimate.quorvane" && keys Return && wait_back
read_tape "$work/opened" && same "Save and Open" "$work/opened"

# A new untitled tape pasted, journaled, then the program killed and started again.
keys ctrl+n
sleep 0.5
clip_in <"$work/named" || exit 1
keys ctrl+v
sleep 3
kill -KILL "$app"
wait "$app" 2>/dev/null
app=""
start
wait_titled 2 20 -ge || fail "the recovery question did not appear"
sleep 0.5
keys Return
sleep 0.5
arrive
read_tape "$work/recovered" && same "a kill and Recover" "$work/recovered"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "named entries came back every way"
