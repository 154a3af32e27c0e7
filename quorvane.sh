#!/usr/bin/env bash
# Sets Quorvane up on a Debian 12 machine and runs it or its tests.
#   ./quorvane.sh run    install what is missing, build, start the calculator
#   ./quorvane.sh test   install what is missing, build, run every test (also under sanitizers)
#   ./quorvane.sh long   the long randomized run of the key driver (not part of "test")
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in run|test|long) ;; *) echo "usage: $0 run|test|long" >&2; exit 2 ;; esac

packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev libxcb1-dev fontconfig fonts-dejavu-core locales xvfb xauth)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() { # build-dir, extra cmake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
run)
    build build
    exec ./build/app/quorvane
    ;;
test)
    # The locale tests run the calculator in a German and a French session.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$' || ! locale -a | grep -qi '^fr_FR.utf8$'; then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/; s/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        $sudo locale-gen >/dev/null
    fi
    export QT_QPA_PLATFORM=offscreen
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    # The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-asan -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ctest --output-on-failure -j "$jobs")
    ;;
long)
    build build
    ./build/tests/engine/random_keys --keys 10000000 --seed "${SEED:-20261212}"
    ;;
esac
