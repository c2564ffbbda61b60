#!/usr/bin/env bash
# Builds the Debian package from a build tree (cpack -G DEB) and checks it:
# the files a user gets, dependencies found from the shared libraries, a
# fresh usage record in the packaged KELPO.EXE, and no errors from lintian.
#
#   debian_package.sh BUILD_DIR
set -uo pipefail

build_dir=$(realpath "${1:?usage: debian_package.sh BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
}
deb=$(ls "$work"/out/kelpo_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no kelpo_*.deb"; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{ print $1, $6 }')
for entry in \
  "-rwxr-xr-x ./usr/bin/kelpo" \
  "-rwxr-xr-x ./usr/lib/kelpo/KELPO.EXE" \
  "-rw-r--r-- ./usr/lib/kelpo/KELPO.DAT" \
  "-rw-r--r-- ./usr/lib/kelpo/KELPO.ADV" \
  "-rw-r--r-- ./usr/share/man/man6/kelpo.6.gz" \
  "-rw-r--r-- ./usr/share/applications/kelpo.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/kelpo.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/kelpo.png" \
  "-rw-r--r-- ./usr/share/doc/kelpo/copyright"; do
  grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ -n "$(dpkg-deb --field "$deb" Description)" ] || fail "no Description"

# The packaged program starts from a count of none.
mkdir -p "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
record=$(dd if="$work/tree/usr/lib/kelpo/KELPO.EXE" bs=1 skip=119990 count=10 status=none | od -An -tx1 | tr -d ' \n')
[ "$record" = 00000000000000000000 ] || fail "the packaged KELPO.EXE holds a used count: $record"
# The launcher finds the program it was packaged with.
[ "$(XDG_DATA_HOME=$work/data "$work/tree/usr/bin/kelpo" --folder)" = "$work/data/kelpo" ] ||
  fail "the packaged launcher does not run"

lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors:"
  grep '^E: ' "$work/lintian.log"
fi
grep '^W: ' "$work/lintian.log"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the package holds what a user needs, and lintian finds no error"
