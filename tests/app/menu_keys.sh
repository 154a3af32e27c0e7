#!/usr/bin/env bash
# Every menu and dialog, reached with Alt and its access letters on the real program under a
# window manager, does what it says and then gives typing back to the calculator: after each
# row of the table below, typed keys must land on the tape, read back through Copy.
#   menu_keys.sh PROGRAM
# The windows without a control box are checked for the hints they give the window manager.
# Exits 77 (skipped) only where a tool it needs is missing.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=x_session.sh
. "$here/x_session.sh"
start_x_session "$1"
command -v xprop >/dev/null || skip "xprop is not installed"

start
wait_titled 1 20 -ge || { fail "the main window did not appear"; exit 1; }
sleep 1
main=$(titled | head -n 1)
xdotool windowactivate --sync "$main" 2>/dev/null

# Steps of a row, in xdotool's key names, and these words:
#   dialog        wait for a window other than the calculator to take the keyboard
#   back          wait until the calculator has the keyboard again (a window manager's return)
#   return        bring the calculator back, as a click on it does, once help has opened
#   type:TEXT     type TEXT into the window that has the keyboard
run_steps() {
    local step deadline
    for step in "$@"; do
        case $step in
        dialog)
            deadline=$((SECONDS + 10))
            while [ $SECONDS -lt $deadline ]; do
                [ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ] && break
                sleep 0.1
            done
            [ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ] || fail "no window opened"
            sleep 0.4
            ;;
        back)
            deadline=$((SECONDS + 10))
            while [ $SECONDS -lt $deadline ]; do
                [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
                sleep 0.1
            done
            sleep 0.2
            ;;
        return)
            xdotool windowactivate --sync "$main" 2>/dev/null
            sleep 0.3
            ;;
        type:*)
            xdotool type --delay 20 "${step#type:}"
            sleep 0.2
            ;;
        *)
            keys "$step"
            sleep 0.15
            ;;
        esac
    done
}

# name | steps before (a tape to work on) | the steps under test | typed after | the tape
# Typed keys are xdotool names; the tape's lines are joined by " / ".
possibly='5 plus p 3'
tab=$'\t'
possibly_tape='5 / Possibly + / 3'
rows=(
    "File menu left with Escape|-|alt+f Escape|$possibly|$possibly_tape"
    "Edit menu left with Escape|-|alt+e Escape|$possibly|$possibly_tape"
    "View menu left with Escape|-|alt+v Escape|$possibly|$possibly_tape"
    "Help menu left with Escape|-|alt+h Escape|$possibly|$possibly_tape"
    "File menu, then Edit by the arrow, left with Escape|-|alt+f Right Escape|$possibly|$possibly_tape"
    "Alt alone, then Escape|-|alt Escape|$possibly|$possibly_tape"
    "File menu left by Escape twice|-|alt+f Escape Escape|$possibly|$possibly_tape"
    "Save As left with Escape|-|alt+f a dialog Escape back|$possibly|$possibly_tape"
    "Save As left with Escape, then a range|-|alt+f a dialog Escape back|b 4 n 6 e|4"
    "Save of an untitled tape asks for a name; Escape|-|alt+f s dialog Escape back|$possibly|$possibly_tape"
    "Open left with Escape|-|alt+f o dialog Escape back|$possibly|$possibly_tape"
    "Export as PDF left with Escape|-|alt+f e dialog Escape back|$possibly|$possibly_tape"
    "Export as Spreadsheet left with Escape|-|alt+f c dialog Escape back|$possibly|$possibly_tape"
    "Include the Range Breakdown by its letter|5 asterisk b 4 n 6 Return|alt+f i|plus p 3|5 / * / Between 4 and 6 / = / Between 20 and 30 / Possibly + / 3"
    "Print left with Escape|-|alt+f p dialog Escape back|$possibly|$possibly_tape"
    "New|7 plus 2|alt+f n|$possibly|$possibly_tape"
    "Undo|5 plus 3|alt+e u|plus p 2|5 / Possibly + / 2"
    "Undo, then Redo|5 plus 3|alt+e u alt+e r|plus p 2|5 / + / 3 / Possibly + / 2"
    "Correct Entry of the last line|5 plus 3|alt+e c dialog ctrl+a 4 Return back|plus p 2|5 / + / 4 / Possibly + / 2"
    "Correct Entry left with Escape|5 plus 3|alt+e c dialog Escape back|plus p 2|5 / + / 3 / Possibly + / 2"
    "Name Entry left with Escape|5 plus 3|alt+e n dialog Escape back|plus p 2|5 / + / 3 / Possibly + / 2"
    "Name Entry by F3, a name typed|5 plus 3|F3 dialog type:walls Return back|plus p 2|5 / + / 3${tab}walls / Possibly + / 2"
    "Line Numbers on and off|5 plus|alt+v l alt+v l|p 3|$possibly_tape"
    "Range Breakdown keeps the keyboard here|-|alt+v b|$possibly|$possibly_tape"
    "Help Topics, then back to the calculator|-|alt+h t dialog return|$possibly|$possibly_tape"
    "Getting Started, then back to the calculator|-|alt+h g dialog return|$possibly|$possibly_tape"
    "About by its access letter, closed by Space|-|alt+h b dialog space back|$possibly|$possibly_tape"
    "About by its first letter, closed by Space|-|alt+h a dialog space back|$possibly|$possibly_tape"
    "Copy from the menu bar|5 plus|alt+c|p 3|$possibly_tape"
    "Paste from the menu bar|-|alt+p|plus p 3|12 / Possibly + / 3"
    "A letter no item of the open menu has|-|alt+h x Escape|$possibly|$possibly_tape"
    "Saved, changed, then New answered Discard with Alt+D|2 plus 2|alt+f a dialog type:$work/gone.quorvane Return back plus 1 ctrl+n dialog alt+d back|$possibly|$possibly_tape"
    "Saved, changed, then New answered Cancel with Alt+C|2 plus 2|alt+f a dialog type:$work/kept.quorvane Return back plus 1 ctrl+n dialog alt+c back|plus p 3|2 / + / 2 / + / 1 / Possibly + / 3"
)

# The windows that have no control box ask the window manager for none: the margin dialog a
# title and a border with moving alone (Motif hints 0x3, 0x4, 0xa), About no decoration at all
# (0x2, 0x1, 0x0).
round=controls
for check in "a|0x3, 0x4, 0xa|Return" "alt+h b|0x2, 0x1, 0x0|space"; do
    IFS='|' read -r open expected close <<<"$check"
    # shellcheck disable=SC2086
    run_steps $open dialog
    hints=$(xprop -id "$(xdotool getactivewindow)" _MOTIF_WM_HINTS 2>/dev/null | sed 's/.*= //')
    if [ "${hints#"$expected"}" = "$hints" ]; then
        fail "after '$open' the window asks for Motif hints '$hints', not '$expected...'"
    else
        echo "ok: no control box after '$open'"
    fi
    run_steps "$close" back
done

round=0
for row in "${rows[@]}"; do
    round=$((round + 1))
    IFS='|' read -r name before steps typed expected <<<"$row"
    xdotool windowactivate --sync "$main" 2>/dev/null
    keys ctrl+n
    printf '12' | clip_in || continue
    # shellcheck disable=SC2086
    [ "$before" = - ] || keys $before
    # shellcheck disable=SC2086
    run_steps $steps
    # shellcheck disable=SC2086
    keys $typed
    sleep 0.2
    if [ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ]; then
        fail "$name: the calculator does not have the keyboard"
        keys Escape Escape
        continue
    fi
    read_tape "$work/tape" || continue
    got=$(tr -d '\r' <"$work/tape" | paste -s -d '/' | sed 's|/| / |g')
    if [ "$got" != "$expected" ]; then
        fail "$name: after '$steps' and '$typed' the tape is '$got', not '$expected'"
    else
        echo "ok: $name"
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed over ${#rows[@]} rows"
    exit 1
fi
echo "all ${#rows[@]} rows passed"
