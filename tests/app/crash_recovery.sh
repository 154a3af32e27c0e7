#!/usr/bin/env bash
# Kills the real program with SIGKILL at seeded random moments while a tape is typed, pasted and
# corrected, on a private X server with a window manager, and checks what the next start offers:
# the tape as it was shown at the last change at least 1.5 s before the kill. A change made
# later than that may be lost or kept. A normal close leaves nothing, and the next start asks
# nothing. Typed steadily, a key every 0.45 s and never a pause, the tape is journaled all the
# same: killed, all but about the last second of it comes back.
#   crash_recovery.sh PROGRAM
# SEED (default 1) chooses the keys, pastes, corrections and moments; KILLS (default 20) how
# many times the program is killed. Exits 77 (skipped) only where a tool it needs is missing.
set -uo pipefail

here=$(dirname "$(readlink -f "$0")")
# shellcheck source=x_session.sh
. "$here/x_session.sh"

seed=${SEED:-1}
kills=${KILLS:-20}
start_x_session "$1"
journals=$XDG_STATE_HOME/quorvane/recovery
# The program's windows here: the main window ("Quorvane", or a tape's name before
# " – Quorvane", as "Recovered* – Quorvane") and any question over it ("Quorvane").
titled() {
    xdotool search --onlyvisible --name '(^Quorvane$| – Quorvane$)' 2>/dev/null | sort -n
}

# The seeded choices. Bash gives each subshell a RANDOM of its own, so the state is kept in a
# file that every $(pick n) reads and advances in turn.
echo "$seed" >"$work/random"
pick() { # n: a number from 0 to n-1
    local state
    state=$((($(<"$work/random") * 1103515245 + 12345) % 2147483648))
    echo "$state" >"$work/random"
    echo $((state / 65536 % $1))
}
stop_killed() {
    kill -KILL "$app"
    wait "$app" 2>/dev/null
    app=""
}

# Waits for the main window and answers the recovery question with Enter (Recover is its
# default button); or, when none is expected, checks that none comes.
arrive() { # expected: question|none
    # The question may come with the main window.
    if ! wait_titled 1 15 -ge; then
        fail "the main window did not appear"
        return 1
    fi
    if [ "$1" = question ]; then
        if ! wait_titled 2 10; then
            fail "the recovery question did not appear"
            return 1
        fi
        sleep 0.3
        keys Return
        if ! wait_titled 1 10; then
            fail "the recovery question did not go away after Enter"
            return 1
        fi
    else
        sleep 3
        if [ "$(count_titled)" -ne 1 ]; then
            fail "a question appeared at a start that had nothing to recover"
            keys Escape
            wait_titled 1 5
            return 1
        fi
    fi
    main=$(titled | head -n 1)
    xdotool windowactivate --sync "$main" 2>/dev/null
    return 0
}

number() { # a number as typed, its first digit not 0, below 1,000
    local n=$((1 + $(pick 999)))
    if [ "$(pick 4)" -eq 0 ]; then
        echo "$n.$((1 + $(pick 9)))"
    else
        echo "$n"
    fi
}
type_number() {
    local text
    text=$(number)
    # xdotool names: digits are themselves, the point is "period".
    keys $(echo "$text" | sed 's/./& /g; s/\./period/g')
}
# One change made with the keyboard or a paste; `expect` says whether a number or a sign comes
# next, so that no message box is asked for (no digits, division by zero).
expect=number
act() {
    local choice
    choice=$(pick 10)
    if [ "$expect" = number ]; then
        case $choice in
        0 | 1)
            # A number pasted, written as the tape shows it.
            local x y
            x=$((1 + $(pick 50)))
            y=$((x + 1 + $(pick 50)))
            case $(pick 3) in
            0) printf '%s' "$x" ;;
            1) printf 'Between %s and %s' "$x" "$y" ;;
            2) printf 'Approximately %s (+-10%%)' "$x" ;;
            esac | clip_in
            keys ctrl+v
            ;;
        2 | 3)
            local x y
            x=$((1 + $(pick 50)))
            y=$((x + 1 + $(pick 50)))
            keys b $(echo "$x" | sed 's/./& /g') n $(echo "$y" | sed 's/./& /g')
            ;;
        *) type_number ;;
        esac
        expect=sign
    else
        case $choice in
        0) keys Return ;;
        1 | 2 | 3) keys plus ;;
        4 | 5) keys minus ;;
        6) keys asterisk ;;
        7) keys plus d ;;
        8) keys minus p ;;
        9)
            # A whole tape copied before, pasted back in place of this one.
            if [ -s "$work/earlier" ]; then
                clip_in <"$work/earlier"
                keys ctrl+v
            else
                keys plus
            fi
            ;;
        esac
        [ "$choice" -eq 0 ] || expect=number
    fi
}

# A double-click on the first line of a short, fresh tape opens the correction of its first
# number: made exactly a new number, which the tape must then show.
corrections=0
correct_first() {
    local value geometry
    value=$((1 + $(pick 999)))
    # The tape box begins 8 px into the window, under the menu bar; its first line is here.
    xdotool mousemove --window "$main" 40 40 click --repeat 2 --delay 80 1
    local deadline=$((SECONDS + 5)) dialog=""
    while [ $SECONDS -lt "$deadline" ]; do
        dialog=$(xdotool search --onlyvisible --name '^Correct Entry$' 2>/dev/null | head -n 1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    if [ -z "$dialog" ]; then
        fail "a double-click on the first line opened no correction"
        return 1
    fi
    sleep 0.2
    keys alt+e alt+x ctrl+a $(echo "$value" | sed 's/./& /g') Return
    deadline=$((SECONDS + 5))
    while [ $SECONDS -lt "$deadline" ]; do
        [ -z "$(xdotool search --onlyvisible --name '^Correct Entry$' 2>/dev/null)" ] && break
        sleep 0.1
    done
    if [ -n "$(xdotool search --onlyvisible --name '^Correct Entry$' 2>/dev/null)" ]; then
        fail "the correction did not close with Enter"
        keys Escape
        return 1
    fi
    read_tape "$work/corrected" || return 1
    if [ "$(head -n 1 "$work/corrected" | tr -d '\r')" != "$value" ]; then
        fail "the first entry was corrected to $value, but the tape shows:"
        show "$work/corrected"
        return 1
    fi
    corrections=$((corrections + 1))
}

# What a fresh start shows: nothing worth a journal.
start
arrive none || exit 1
read_tape "$work/initial" || exit 1

# Where the normal closes come, at least one.
close_at=$((2 + $(pick $((kills - 2)))))
late_changes=0
kept_late=0
closes=0
expected=none
started_at=$SECONDS
for round in $(seq "$kills"); do
    # The program is running and shows $work/before (or the tape after its late change).
    if [ "$round" -gt 1 ]; then
        start
        arrive "$expected" || break
        read_tape "$work/recovered" || break
        if [ "$expected" = question ]; then
            if cmp -s "$work/recovered" "$work/before"; then
                :
            elif [ -s "$work/after" ] && cmp -s "$work/recovered" "$work/after"; then
                kept_late=$((kept_late + 1))
            else
                fail "the recovered tape is not the one shown 1.5 s before the kill"
                echo "  shown 1.5 s before the kill:"
                show "$work/before"
                [ -s "$work/after" ] && { echo "  or after the late change:"; show "$work/after"; }
                echo "  recovered:"
                show "$work/recovered"
                break
            fi
            cp "$work/recovered" "$work/earlier"
        fi
    fi
    # A sign typed where a number is due only replaces the sign before it, and digits typed
    # after a solution join it: either way no message box.
    expect=sign

    # Now and then a fresh tape, with its first number corrected.
    if [ "$round" -eq 1 ] || [ "$(pick 3)" -eq 0 ]; then
        keys ctrl+n
        expect=number
        type_number
        keys plus
        type_number
        expect=sign
        correct_first || break
    fi
    for _ in $(seq $((2 + $(pick 7)))); do
        act
    done

    if [ "$(count_titled)" -ne 1 ]; then
        fail "a window other than the main one opened"
        break
    fi

    if [ "$round" -eq "$close_at" ]; then
        # A normal close: no question, no journal left, and the next start asks nothing.
        keys ctrl+q
        for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$app" 2>/dev/null; then
            fail "Ctrl+Q did not close the program"
            break
        fi
        wait "$app" 2>/dev/null
        app=""
        closes=$((closes + 1))
        left=$(find "$journals" -name '*.journal' 2>/dev/null)
        [ -z "$left" ] || fail "a normal close left a journal: $left"
        start
        arrive none || break
        # The keys reach the tape of the new start.
        keys ctrl+n 7 plus 8
        read_tape "$work/typed" || break
        [ "$(tr -d '\r\n' <"$work/typed")" = "7+8" ] ||
            { fail "typed 7 + 8 after a normal close, the tape shows:"; show "$work/typed"; }
        expect=sign
        for _ in $(seq $((1 + $(pick 4)))); do act; done
        echo "round $round: closed with Ctrl+Q; the next start asked nothing"
    fi

    read_tape "$work/before" || break
    # The tape as shown now must come back, whatever happens later than 1.5 s from here.
    sleep 1.5
    rm -f "$work/after"
    if [ "$(pick 3)" -eq 0 ] && ! cmp -s "$work/before" "$work/initial"; then
        # A late change, killed before or after the journal has taken it.
        act
        read_tape "$work/after" || break
        late_changes=$((late_changes + 1))
        sleep "0.$(pick 10)$(pick 10)"
    else
        sleep "0.$(pick 10)"
    fi
    if cmp -s "$work/before" "$work/initial"; then
        expected=none
    else
        expected=question
    fi
    stop_killed
    if [ "$expected" = question ] && [ "$(stat -c %a "$journals")" != 700 ]; then
        fail "the journal folder's mode is $(stat -c %a "$journals"), not 700"
    fi
    echo "round $round: killed; $(tr -d '\r' <"$work/before" | grep -c .) lines shown" \
        "$([ -s "$work/after" ] && echo "and a late change")"
done
# The last kill's recovery.
if [ $failures -eq 0 ]; then
    start
    if arrive "$expected" && read_tape "$work/recovered" && [ "$expected" = question ] &&
        ! cmp -s "$work/recovered" "$work/before" &&
        ! { [ -s "$work/after" ] && cmp -s "$work/recovered" "$work/after"; }; then
        fail "after the last kill, the recovered tape is not the one shown before it"
        show "$work/recovered"
    fi
fi

# Steady typing, one key every 0.45 s for 10 s, never pausing for a second: killed then, the
# next start must offer all of it but about the last second.
steady_missing=""
if [ $failures -eq 0 ]; then
    round=steady
    keys ctrl+n
    typed=""
    for i in $(seq 22); do
        if [ $((i % 2)) -eq 1 ]; then
            digit=$((1 + $(pick 9)))
            xdotool key "$digit"
            typed="$typed$digit"
        else
            xdotool key plus
            typed="$typed+"
        fi
        sleep 0.45
    done
    stop_killed
    start
    if arrive question && read_tape "$work/recovered"; then
        got=$(tr -d '\r\n' <"$work/recovered")
        steady_missing=$((${#typed} - ${#got}))
        # A journal at most about a second behind the first change it has not taken: three
        # keys at this pace, one more for the write itself.
        if [ "${typed#"$got"}" = "$typed" ] && [ -n "$got" ] || [ "$steady_missing" -gt 4 ] ||
            [ "$steady_missing" -lt 0 ]; then
            fail "typed steadily '$typed', killed, and the next start offered '$got'"
        fi
    fi
fi

if [ $failures -gt 0 ]; then
    echo "SEED=$seed: $failures check(s) failed. The program wrote:"
    sed 's/^/  /' "$work/quorvane.out" | tail -n 20
    exit 1
fi
echo "SEED=$seed: killed $kills times in $((SECONDS - started_at)) s ($late_changes late" \
    "changes, $kept_late of them kept), $corrections corrections, $closes normal close(s):" \
    "every tape came back as shown, and the normal close left nothing to ask about;" \
    "typed steadily for 10 s and killed, the next start missed $steady_missing key(s)."
