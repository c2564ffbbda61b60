#!/usr/bin/env bash
# Runs the checks of .clang-tidy over the project's files that a build
# compiles, as its compile_commands.json says, several files at once. Fails
# on any finding.
#
#   tools/tidy.sh [-j JOBS] [BUILD_DIR [FOLDER...]]
#
# Defaults: one job per processor, build/, and every folder of sources
# (src tools tests bench packaging fuzz); a folder the build does not
# compile is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
if [ "${1:-}" = -j ]; then
  jobs=$2
  shift 2
fi
build=${1:-build}
[ $# -gt 0 ] && shift
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src tools tests bench packaging fuzz)
if [ ! -e "$build/compile_commands.json" ]; then
  echo "tools/tidy.sh: no $build/compile_commands.json; configure that build first" >&2
  exit 2
fi
pattern="^$PWD/($(IFS='|'; echo "${folders[*]}"))/"
exec run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "$pattern"
