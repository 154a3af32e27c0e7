#!/usr/bin/env bash
# Sets Quorvane up on a Debian 12 machine and runs it or its tests.
#   ./quorvane.sh run    install what is missing, build the program alone, start the calculator
#   ./quorvane.sh test   install what is missing, build everything, run every test (offscreen,
#                        on Wayland, under sanitizers) and check the desktop files and package
#   ./quorvane.sh long   the long randomized run of the key driver (not part of "test")
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in run|test|long) ;; *) echo "usage: $0 run|test|long" >&2; exit 2 ;; esac

# What building and running the program needs; the tests need the rest.
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland libgl-dev
              fontconfig fonts-dejavu-core)
test_packages=(qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
               locales xvfb xauth weston desktop-file-utils appstream lintian dpkg-dev file
               binutils orca speech-dispatcher speech-dispatcher-audio-plugins at-spi2-core
               dbus-daemon xdotool poppler-utils shared-mime-info xdg-utils openbox xclip
               x11-utils)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)

# Time-outs, in seconds. ctest gives each of its tests one of its own (120 s unless a test sets
# another); this is the default for any test that sets none, and the limit of each test binary
# run outside ctest.
test_limit=300
long_limit=1800 # the long randomized run takes well under a minute on two cores

# A compiler cache, where the machine has one, makes a build after a small change quick.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

build() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null &&
        cmake --build "$dir" -j "$jobs"
}

# The tests of the code that runs on threads of its own (the crash journal, the breakdown's
# settling), built with ThreadSanitizer and run; any report fails them. Qt and GLib are not
# built with it, so tests/tsan.supp says which of their frames to leave alone, and why.
tsan_targets=(document_test ui_recovery_test recovery_journal_child ui_breakdown_test)
thread_sanitizer_build() {
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_THREAD_SANITIZE=ON \
        -DQUORVANE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null &&
        cmake --build build-tsan -j "$jobs" --target "${tsan_targets[@]}"
}
thread_sanitizer_tests() {
    local status=0 test
    for test in tests/document/document_test tests/ui/ui_recovery_test tests/ui/ui_breakdown_test; do
        TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$PWD/tests/tsan.supp" \
            timed "$test_limit" "build-tsan/$test" --gtest_brief=1 || status=1
    done
    return $status
}

# Runs a test binary under a time-out and says so when it ran out. The binaries run here start
# no process of their own, so timeout stays in the foreground and Ctrl-C reaches them.
timed() { # seconds, command...
    local limit=$1 rc=0
    shift
    timeout --foreground --kill-after=10 "$limit" "$@" || rc=$?
    if [ $rc -eq 124 ]; then
        echo "TIMED OUT after ${limit} s: $*" >&2
    elif [ $rc -eq 137 ]; then
        echo "TIMED OUT and KILLED (still running 10 s past ${limit} s, or out of memory): $*" >&2
    fi
    return $rc
}

ctest_run() { # build-dir
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$test_limit"
}

# The headless compositor of the Wayland run. It is stopped on every way out of the script,
# an interruption or a failure included.
weston_pid=""
weston_runtime=""
stop_weston() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=""
    fi
    if [ -n "$weston_runtime" ]; then
        rm -rf "$weston_runtime"
        weston_runtime=""
    fi
}
trap stop_weston EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The window and start-up tests once more on Wayland, under a headless compositor of their own.
# Returns non-zero when weston did not start or a test failed; it checks each step itself, as
# it runs where set -e does not hold.
wayland_tests() {
    local status=0 rc socket
    weston_runtime=$(mktemp -d) || return 1
    chmod 700 "$weston_runtime"
    socket="$weston_runtime/quorvane-test"
    XDG_RUNTIME_DIR="$weston_runtime" weston --backend=headless-backend.so --socket=quorvane-test \
        --width=1280 --height=1024 --no-config >"$weston_runtime/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$socket" ] && break
        kill -0 "$weston_pid" 2>/dev/null || break # it ended: no socket is coming
        sleep 0.1
    done
    if [ ! -S "$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "FAILED: weston did not start, so no test ran on Wayland. Its log:" >&2
        cat "$weston_runtime/weston.log" >&2
        stop_weston
        return 1
    fi
    # Every test labelled "window" (each one with a QApplication), one at a time: they share the
    # compositor. Qt 6.4's Wayland text input fails on a seat without a keyboard, as the
    # headless compositor's is; no input method is needed here.
    rc=0
    env XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY=quorvane-test \
        QUORVANE_TEST_PLATFORM=wayland QT_IM_MODULE=none \
        ctest --test-dir build -L window --no-tests=error --output-on-failure \
            --timeout "$test_limit" || rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAILED on Wayland (status $rc)" >&2
        status=1
    fi
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "FAILED: weston ended during the Wayland run" >&2
        status=1
    fi
    [ $status -eq 0 ] || cat "$weston_runtime/weston.log"
    stop_weston
    return $status
}

# The desktop entry, the AppStream metadata and the Debian package against their conventions.
# A chain, not set -e: it runs where set -e does not hold.
package_checks() {
    desktop-file-validate app/example.quorvane.Quorvane.desktop &&
        appstreamcli validate --no-net build/app/example.quorvane.Quorvane.metainfo.xml &&
        rm -f build/quorvane_*.deb &&
        (cd build && cpack -G DEB >/dev/null) &&
        lintian --fail-on error build/quorvane_*.deb &&
        echo "desktop entry, metadata and package: checked"
}

# Runs one part of the test run and notes whether it failed; every part runs and reports,
# whatever an earlier one did, and the script fails at the end if any did.
failed=()
part_passed=no
part() { # name, command...
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        part_passed=yes
        echo "=== $name: passed"
    else
        part_passed=no
        echo "=== $name: FAILED" >&2
        failed+=("$name")
    fi
}

case "$mode" in
run)
    install_missing "${run_packages[@]}"
    # The program and what it needs at run time (its help), no test and no benchmark.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF \
        -DQUORVANE_BUILD_BENCH=OFF >/dev/null
    cmake --build build -j "$jobs" --target quorvane
    exec ./build/app/quorvane
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # The locale tests run the calculator in a German and a French session.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$' || ! locale -a | grep -qi '^fr_FR.utf8$'; then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/; s/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        $sudo locale-gen >/dev/null
    fi
    export QT_QPA_PLATFORM=offscreen
    build build -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON
    # Test results first, so that a packaging failure never hides them.
    part "tests (offscreen)" ctest_run build
    part "window and start-up tests on Wayland" wayland_tests
    part "desktop entry, metadata and package" package_checks
    # The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    part "sanitizer build" build build-asan -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug
    if [ "$part_passed" = yes ]; then
        part "tests under sanitizers" ctest_run build-asan
    fi
    part "ThreadSanitizer build" thread_sanitizer_build
    if [ "$part_passed" = yes ]; then
        part "thread tests under ThreadSanitizer" thread_sanitizer_tests
    fi
    if [ ${#failed[@]} -gt 0 ]; then
        echo "FAILED:" >&2
        printf '  %s\n' "${failed[@]}" >&2
        exit 1
    fi
    echo "All tests and checks passed."
    ;;
long)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON
    timed "$long_limit" ./build/tests/engine/random_keys --keys 10000000 --seed "${SEED:-20261212}"
    ;;
esac
