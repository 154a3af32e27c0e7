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
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev
              fontconfig fonts-dejavu-core)
test_packages=(qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev
               locales xvfb xauth weston desktop-file-utils appstream lintian dpkg-dev file
               binutils)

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

build() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The window and start-up tests once more on Wayland, under a headless compositor of their own.
wayland_tests() {
    local runtime status=0 pid
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=quorvane-test \
        --width=1280 --height=1024 --no-config >"$runtime/weston.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do [ -S "$runtime/quorvane-test" ] && break; sleep 0.1; done
    for t in build/tests/ui/ui_window_test build/tests/app/app_shell_test; do
        echo "On Wayland: $t"
        # Qt 6.4's Wayland text input fails on a seat without a keyboard, as the headless
        # compositor's is; no input method is needed here.
        XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=quorvane-test QT_QPA_PLATFORM=wayland \
            QT_IM_MODULE=none "$t" --gtest_brief=1 || status=1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ $status -eq 0 ] || cat "$runtime/weston.log"
    rm -rf "$runtime"
    return $status
}

# The desktop entry, the AppStream metadata and the Debian package against their conventions.
package_checks() {
    desktop-file-validate app/example.quorvane.Quorvane.desktop
    appstreamcli validate --no-net build/app/example.quorvane.Quorvane.metainfo.xml
    rm -f build/quorvane_*.deb
    (cd build && cpack -G DEB >/dev/null)
    lintian --fail-on error build/quorvane_*.deb
    echo "desktop entry, metadata and package: checked"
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
    wayland_tests
    package_checks
    (cd build && ctest --output-on-failure -j "$jobs")
    # The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-asan -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ctest --output-on-failure -j "$jobs")
    ;;
long)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    build build -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON
    ./build/tests/engine/random_keys --keys 10000000 --seed "${SEED:-20261212}"
    ;;
esac
