#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for KELPO and then builds it.
#
#   bash setup.sh run [switches]   build, lay out the program folder, run KELPO.EXE from it
#   bash setup.sh test             build, then pass every test (also under the sanitizers)
#   bash setup.sh web              build the web page into build-web/site/
#   bash setup.sh serve [PORT]     serve build-web/site/ on 127.0.0.1 (building it first if need be)
#   bash setup.sh windows          build the Windows tree into build-windows/
#
# Installs what is missing with apt-get: directly as root, otherwise via sudo.
# run builds in build/, or in the folder KELPO_BUILD_DIR names; the test
# command builds its trees with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
[ $# -gt 0 ] && shift

build_packages=(build-essential cmake pkg-config libpng-dev libsdl2-dev libx11-dev libxext-dev libx11-xcb-dev libxcb-shm0-dev libwayland-dev zlib1g-dev libgif-dev console-setup-linux
  libncurses-dev ncurses-term libsixel-dev)
# The web page: clang's WebAssembly target with the WASI C and C++ libraries,
# and binaryen, whose asyncify pass lets the run pause at each frame.
web_packages=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
  libclang-rt-14-dev-wasm32 binaryen python3)
# Its tests: the module under node, the page in chromium driven through the
# DevTools protocol.
web_test_packages=(nodejs chromium python3-websocket python3-pil)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev tmux screen xvfb xauth xdotool x11-utils clang libclang-rt-14-dev
  dpkg-dev file lintian xscreensaver util-linux time libxfixes-dev weston openbox wmctrl
  acl attr libcap2-bin libsixel-bin xterm kitty libgl1-mesa-dri chafa cmatrix
  mate-screensaver dbus-daemon libglib2.0-bin python3
  clang-format-14 clang-tidy-14)

# Windows: Debian's mingw-w64 cross compilers, googletest's source to build
# for Windows, and wine to run the tests under.
windows_packages=(cmake make mingw-w64 googletest wine wine64)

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

# As many build jobs as processors, or as CMAKE_BUILD_PARALLEL_LEVEL says.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The site: kelpo.wasm with the page, the data files and the VGA font, which
# the native build makes (build/), into build-web/site/. Arguments go to the
# web tree's configure.
build_site() {
  # The native tree as run or test left it, or one just for these files.
  [ -e build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELPO_BENCH=OFF >/dev/null
  cmake --build build -j "$jobs" --target kelpo_data kelpo-vga-font
  cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DKELPO_NATIVE_TREE="$PWD/build" "$@" >/dev/null
  cmake --build build-web -j "$jobs"
}

# The Windows tree (cmake/x86_64-w64-mingw32.cmake): the libraries and
# their unit tests, into build-windows/.
build_windows() {
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-windows -j "$jobs"
}

case "$mode" in
  run)
    install_missing "${build_packages[@]}"
    build=${KELPO_BUILD_DIR:-build}
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELPO_BENCH=OFF >/dev/null
    # All the default build makes, so that cmake --install finds every file.
    cmake --build "$build" -j "$jobs"
    cd "$build/KELPO"
    exec ./KELPO.EXE "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}" \
      "${windows_packages[@]}"
    # The C++ as .clang-format lays it out (tools/format.sh fixes it).
    tools/format.sh --check
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPO_TESTS=ON -DKELPO_WERROR=ON \
      -DKELPO_WEB_SITE="$PWD/build-web/site" >/dev/null
    cmake --build build -j "$jobs"
    # No finding of .clang-tidy's checks in what the build compiles.
    tools/tidy.sh -j "$jobs" build src tools tests bench packaging
    # The web page, which the tests in tests/web load.
    build_site -DKELPO_WERROR=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    # The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELPO_SANITIZE=ON -DKELPO_BENCH=OFF \
      -DKELPO_TESTS=ON -DKELPO_WERROR=ON >/dev/null
    cmake --build build-sanitize -j "$jobs"
    (cd build-sanitize && ctest --output-on-failure -j "$jobs")
    # The fuzz targets, built with clang: each replays its kept inputs, then
    # fuzzes for 30 s, all in parallel.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPO_SANITIZE=ON \
      -DKELPO_BENCH=OFF -DKELPO_WINDOW=OFF -DKELPO_FUZZ=ON -DKELPO_WERROR=ON >/dev/null
    tools/tidy.sh -j "$jobs" build-fuzz fuzz
    cmake --build build-fuzz -j "$jobs" --target kelpo_fuzz_targets
    (cd build-fuzz && ctest --output-on-failure -j "$(( jobs > 12 ? jobs : 12 ))" -L fuzz)
    # The libraries built for Windows, their unit tests run under wine.
    build_windows
    (cd build-windows && ctest --output-on-failure -j "$jobs")
    ;;
  windows)
    install_missing "${windows_packages[@]}"
    build_windows
    echo "The Windows tree is in build-windows/; its tests run with: ctest --test-dir build-windows"
    ;;
  web)
    install_missing "${build_packages[@]}" "${web_packages[@]}"
    build_site
    echo "The page is in build-web/site/; bash setup.sh serve serves it."
    ;;
  serve)
    port=${1:-8000}
    if [ ! -e build-web/site/kelpo.wasm ]; then
      install_missing "${build_packages[@]}" "${web_packages[@]}"
      build_site
    fi
    echo "KELPO is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
    ;;
  *)
    echo "usage: bash setup.sh run [switches] | test | web | serve [PORT] | windows" >&2
    exit 2
    ;;
esac
