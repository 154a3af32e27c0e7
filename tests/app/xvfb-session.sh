# Sourced by the scripts that run the real program on an X server of its own: the server, a
# private home, and the program alone in a folder beside its settings.

# start_xvfb WORK: a free display of its own (Xvfb writes its number once it is ready). Sets
# xvfb (its process) and display (":N"); fails, saying why, when it does not start.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$1/display" \
        >"$1/xvfb.log" 2>&1 &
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
# says it has run before, so no welcome comes.
private_program() {
    mkdir -p "$1/bin"
    cp "$2" "$1/bin/quorvane"
    head -c 104 /dev/zero >"$1/bin/Quorvane Settings"
}
