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
# Only the findings are shown: not each command, nor the counts of what
# was suppressed in the system's headers.
set +e
run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "$pattern" 2>&1 |
  grep -v -E $'^(\e\\[[0-9;]*m)*(clang-tidy-14 .*-quiet |[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\\.$)'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] && echo "tools/tidy.sh: no findings in $build's files under ${folders[*]}"
exit "$status"
