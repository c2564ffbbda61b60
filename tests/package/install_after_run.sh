#!/usr/bin/env bash
# The README's way in, from a fresh tree: bash setup.sh run builds the
# program (here into a folder of the test's own) and runs it, and then
# cmake --install from the tree it left puts every file in place. Running
# needs no test library, so run's configure never looks for GoogleTest.
#
#   install_after_run.sh SOURCE_DIR
set -uo pipefail

source_dir=$(realpath "${1:?usage: install_after_run.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# The help, with no terminal and no display, ends at the end of its input.
if ! KELPO_BUILD_DIR="$work/build" CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-6}" \
     setsid -w env -u DISPLAY -u WAYLAND_DISPLAY bash "$source_dir/setup.sh" run -? </dev/null >"$work/run.log" 2>&1; then
  tail -30 "$work/run.log"
  echo "FAIL: bash setup.sh run -?"
  exit 1
fi
grep -qF "More? No, Yes" "$work/run.log" || fail "setup.sh run did not show the help"
grep -qE '^(GTest_DIR|GTEST_INCLUDE_DIR)[:=]' "$work/build/CMakeCache.txt" &&
  fail "setup.sh run's configure looked for GoogleTest"

if ! cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install after setup.sh run"
fi
for file in bin/kelpo lib/kelpo/KELPO.EXE lib/kelpo/KELPO.DAT lib/kelpo/KELPO.ADV share/man/man6/kelpo.6.gz \
  share/applications/kelpo.desktop share/icons/hicolor/32x32/apps/kelpo.png \
  share/icons/hicolor/256x256/apps/kelpo.png share/doc/kelpo/copyright share/doc/kelpo/changelog.gz; do
  [ -s "$work/prefix/$file" ] || fail "the install lacks $file"
done
# The installed launcher finds the program it was installed with.
[ "$(XDG_DATA_HOME=$work/data "$work/prefix/bin/kelpo" --folder 2>&1)" = "$work/data/kelpo" ] ||
  fail "the installed launcher does not run"

[ "$failures" -eq 0 ] && echo "ok: installed from the tree setup.sh run left"
[ "$failures" -eq 0 ]
