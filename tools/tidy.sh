#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every project file a build compiles,
# as its compile_commands.json says, several files at once. Fails on any
# finding.
#
#   tools/tidy.sh [BUILD_DIR [JOBS]]   defaults: build, one per processor
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${2:-$(nproc)}
[ -e "$build/compile_commands.json" ] || { echo "tools/tidy.sh: no $build/compile_commands.json; configure the build first" >&2; exit 2; }
exec run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "^$PWD/(src|tools|tests|bench|fuzz|packaging)/"
