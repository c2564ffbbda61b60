#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for KELPO and then builds it.
#
#   bash setup.sh run [switches]   build, lay out the program folder, run KELPO.EXE from it
#   bash setup.sh test             build, then pass every test (also under the sanitizers)
#
# Installs what is missing with apt-get: directly as root, otherwise via sudo.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
[ $# -gt 0 ] && shift

build_packages=(build-essential cmake pkg-config libpng-dev libsdl2-dev libx11-dev zlib1g-dev libgif-dev console-setup-linux)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xauth xdotool x11-utils clang libclang-rt-14-dev
  dpkg-dev file lintian xscreensaver util-linux libxfixes-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

case "$mode" in
  run)
    install_missing "${build_packages[@]}" "${test_packages[@]:0:3}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELPO_BENCH=OFF >/dev/null
    cmake --build build -j "$jobs" --target KELPO.EXE kelpo_data
    cd build/KELPO
    exec ./KELPO.EXE "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    (cd build && ctest --output-on-failure -j "$jobs")
    # The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELPO_SANITIZE=ON -DKELPO_BENCH=OFF >/dev/null
    cmake --build build-sanitize -j "$jobs"
    (cd build-sanitize && ctest --output-on-failure -j "$jobs")
    # The fuzz targets, built with clang: each replays its kept inputs, then
    # fuzzes for 30 s, all in parallel.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPO_SANITIZE=ON \
      -DKELPO_BENCH=OFF -DKELPO_WINDOW=OFF -DKELPO_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target kelpo_fuzz_targets
    (cd build-fuzz && ctest --output-on-failure -j "$(( jobs > 12 ? jobs : 12 ))" -L fuzz)
    ;;
  *)
    echo "usage: bash setup.sh run [switches] | bash setup.sh test" >&2
    exit 2
    ;;
esac
