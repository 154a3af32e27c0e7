# The set-up shared by the scripts that drive the real program: a private X server with a window
# manager, a private session folder, the program alone in a folder that holds its settings, and
# the clipboard read and written with xclip. The Orca test takes the first three parts alone
# (start_xvfb, private_home, private_program). Sourced, not run:
#   . x_session.sh; start_x_session PROGRAM
# It sets `work` (a temporary folder removed at exit), DISPLAY and `program_copy`, and exits 77
# (skipped) only where a tool it needs is missing. `fail` counts into `failures`.

skip() {
    echo "SKIPPED: $*"
    exit 77
}

work=""
xvfb=""
wm=""
app=""
failures=0
x_session_cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    # xclip's own background processes, which hold a clipboard text, end with the X server.
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}

# start_xvfb WORK: a free display of its own (Xvfb writes its number once it is ready). Sets
# xvfb (its process) and display (":N"); fails, saying why, when it does not start. The server
# never resets: by default an X server starts over when its last client leaves and drops whoever
# connects meanwhile, so the window manager, starting while a short-lived xprop asks whether it
# is up yet, could be turned away.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    if [ ! -s "$1/display" ]; then
        echo "FAILED: Xvfb did not start"
        cat "$1/xvfb.log"
        return 1
    fi
    display=":$(cat "$1/display")"
}

# private_home WORK: a home and XDG folders of the script's own, so nothing of the user's (a
# crash journal, settings) is read or written.
private_home() {
    export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data
    export XDG_CACHE_HOME=$1/cache XDG_STATE_HOME=$1/state XDG_RUNTIME_DIR=$1/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# private_program WORK PROGRAM: the program alone in WORK/bin, beside a settings file that
# says it has run before, so no welcome comes, and its help where the build or the package
# put it.
private_program() {
    mkdir -p "$1/bin"
    cp "$2" "$1/bin/quorvane"
    if [ -d "$(dirname "$2")/Quorvane Help" ]; then
        cp -r "$(dirname "$2")/Quorvane Help" "$1/bin/"
    fi
    head -c 104 /dev/zero >"$1/bin/Quorvane Settings"
}

start_x_session() { # program
    local program tool
    program=$(readlink -f "$1")
    for tool in Xvfb openbox xdotool xclip xprop; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    work=$(mktemp -d)
    trap x_session_cleanup EXIT
    trap 'exit 1' INT TERM

    start_xvfb "$work" || exit 1
    export DISPLAY=$display
    # A private session: the journal goes to a state folder of its own.
    private_home "$work"
    unset DBUS_SESSION_BUS_ADDRESS
    private_program "$work" "$program"
    program_copy=$work/bin/quorvane

    # A window manager gives each new window, the questions included, the focus.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # Ready once it names itself on the root window; a loaded machine can take a while.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    sleep 1
    kill -0 "$wm" 2>/dev/null || {
        echo "FAILED: openbox did not start on $DISPLAY (Xvfb $(kill -0 "$xvfb" 2>/dev/null &&
            echo running || echo ended); a client $(xdotool getdisplaygeometry >/dev/null 2>&1 &&
            echo can || echo cannot) open the display)"
        cat "$work/openbox.log"
        exit 1
    }
}

fail() {
    echo "FAILED: ${round:+round $round: }$*"
    echo "  (windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null |
        paste -s -d '|'); focus: $(xdotool getactivewindow getwindowname 2>/dev/null))"
    # A picture of the screen, where one is asked for and ImageMagick is there to take it.
    if [ -n "${CRASH_TEST_SHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$CRASH_TEST_SHOTS/failure-$failures.png" 2>/dev/null
    fi
    failures=$((failures + 1))
}

keys() {
    xdotool key --delay 40 "$@"
}
# The visible windows titled exactly "Quorvane": the main window and any question over it.
titled() {
    xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | sort -n
}
count_titled() {
    titled | grep -c .
}
wait_titled() { # count, seconds, [-ge]: until exactly (or at least) that many are shown
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt "$deadline" ]; do
        [ "$(count_titled)" "${3:--eq}" "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Puts its input on the clipboard. xclip holds it from a process of its own, which may take
# the clipboard only after xclip has returned: the text is read back before anything goes on.
clip_in() {
    local deadline
    cat >"$work/clip"
    xclip -selection clipboard -i "$work/clip" >/dev/null 2>&1
    deadline=$((SECONDS + 5))
    while [ $SECONDS -lt "$deadline" ]; do
        xclip -selection clipboard -o >"$work/clip.now" 2>/dev/null &&
            cmp -s "$work/clip" "$work/clip.now" && return 0
        sleep 0.02
    done
    fail "xclip did not put a text on the clipboard"
    return 1
}

# Copies the tape with Ctrl+C and writes the clipboard to a file. A marker put on the clipboard
# first tells the program's copy from what was there before.
marker=0
read_tape() { # file
    marker=$((marker + 1))
    local mark="x-session-marker-$marker" deadline
    printf '%s' "$mark" | clip_in || return 1
    keys ctrl+c
    deadline=$((SECONDS + 5))
    while [ $SECONDS -lt "$deadline" ]; do
        if xclip -selection clipboard -o >"$1" 2>/dev/null && [ -s "$1" ] &&
            [ "$(cat "$1")" != "$mark" ]; then
            return 0
        fi
        sleep 0.05
    done
    fail "Ctrl+C put no tape on the clipboard (for $(basename "$1"); it holds:" \
        "$(xclip -selection clipboard -o 2>&1 | head -c 200 | tr '\r\n' '  '))"
    return 1
}
show() { # file: the tape, one line an entry
    tr -d '\r' <"$1" | sed 's/^/    | /'
}

start() {
    "$program_copy" -platform xcb >>"$work/quorvane.out" 2>&1 &
    app=$!
}
