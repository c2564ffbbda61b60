#!/usr/bin/env bash
# KELPO as MATE's screen saver: the real mate-screensaver on a virtual X
# display (Xvfb), under a D-Bus session of its own, with KELPO chosen as a
# user chooses it in its preferences (the theme of KELPO's entry, in the
# single-saver mode).
#   - mate-screensaver finds KELPO's entry and runs the program it names
#     (only one inside the folders it knows), with XSCREENSAVER_WINDOW
#     naming its window: --activate shows the banners on the screen
#   - --deactivate ends KELPO.EXE within a second, which printed nothing
#
# mate-screensaver runs only programs at their place under /usr, so the
# package's tree, installed for /usr into a folder of the test's own, is
# laid over the system's /usr in a mount namespace of the test: MATE's saver
# sees the package installed, and nothing outside the test does. Run as
# root, the namespace is root's and the desktop runs as nobody; as another
# user, a user namespace of its own makes the overlay.
#
#   mate_screensaver.sh BUILD_DIR X11_PROBE
set -uo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
build_dir=$(realpath "${1:?usage: mate_screensaver.sh BUILD_DIR X11_PROBE}")
probe=$(realpath "${2:?usage: mate_screensaver.sh BUILD_DIR X11_PROBE}")

if [ -z "${KELPO_MATE_NAMESPACE:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    namespace=(unshare --mount --propagation private)
  else
    namespace=(unshare --map-root-user --mount --propagation private)
  fi
  KELPO_MATE_NAMESPACE=1 exec "${namespace[@]}" bash "$0" "$@"
fi

source "$here/../e2e/virtual_display.sh"
source "$here/saver_screen.sh"

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

stage=$work/stage
DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
mount -t overlay overlay -o "lowerdir=$stage/usr:/usr" /usr || { echo "FAIL: the package's tree over /usr"; exit 1; }

if [ "$(id -u)" -eq 0 ] && [ -z "$(grep -v '^ *0 *0 ' /proc/self/uid_map)" ]; then
  user=nobody
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  user=$(id -un)
  as_user=()
fi
home=$work/home
mkdir -p "$home"
[ "$user" = nobody ] && chown nobody "$home"
folder=$home/.local/share/kelpo

start_virtual_display 1280x800x24 "$work/xvfb.log" || exit 1
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

# The desktop's session: KELPO chosen, no lock, the saver started and
# activated; what is seen is told on fd 3, one line a finding.
cat >"$work/session.sh" <<'SESSION'
set -u
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver themes "['screensavers-kelpo']"
gsettings set org.mate.screensaver lock-enabled false
mate-screensaver --no-daemon >"$HOME/mate-screensaver.log" 2>&1 &
saver=$!
for _ in $(seq 100); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
mate-screensaver-command --activate >/dev/null 2>&1 || echo "FAIL: mate-screensaver-command --activate"
# The show is up: the session waits for the test to have looked.
read -r _ <"$WORK/looked"
mate-screensaver-command --deactivate >/dev/null 2>&1 || echo "FAIL: mate-screensaver-command --deactivate"
read -r _ <"$WORK/ended"
kill "$saver"
wait "$saver"
SESSION
mkfifo "$work/looked" "$work/ended"
chmod 666 "$work/looked" "$work/ended"
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_CURRENT_DESKTOP=MATE WORK="$work" \
  dbus-run-session -- bash "$work/session.sh" >"$work/session.out" 2>"$work/session.err" &
session_pid=$!

# This test's KELPO.EXE: the one in the user's folder.
kelpo_pid() {
  for pid in $(pgrep -r R,S,D,T -u "$user" -x KELPO.EXE); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$folder" ] && echo "$pid"
  done
}
# The newest KELPO.EXE, should mate-screensaver start its job again as its
# window settles.
pid=
parent=
for _ in $(seq 300); do
  pid=$(kelpo_pid | tail -n 1)
  [ -n "$pid" ] && parent=$(ps -o args= -p "$(ps -o ppid= -p "$pid" | tr -d ' ')" 2>/dev/null) &&
    [ "${parent%% *}" = mate-screensaver ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  fail "mate-screensaver ran no KELPO.EXE"
else
  # The launcher in xscreensaver's folder, started by mate-screensaver
  # itself, became KELPO.EXE in the user's folder.
  [ "${parent%% *}" = mate-screensaver ] || fail "KELPO.EXE was started by '$parent', not mate-screensaver"
  tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
    fail "KELPO.EXE was given no XSCREENSAVER_WINDOW"
  wait_banners "$probe" "$root" || fail "the banners do not show in mate-screensaver's window"
  "$probe" grab "$root" "$work/screen.png" >/dev/null 2>&1
fi
echo >"$work/looked"
gone=
for _ in $(seq 10); do
  [ -z "$(kelpo_pid)" ] && { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || fail "KELPO.EXE still runs a second after --deactivate"
echo >"$work/ended"
wait "$session_pid"
grep FAIL "$work/session.out" && failures=$((failures + 1))

if [ "$failures" -gt 0 ]; then
  echo "--- mate-screensaver's log:"
  tail -n 20 "$home/mate-screensaver.log"
  echo "$failures failure(s)"
  exit 1
fi
echo "mate-screensaver runs KELPO in its window"
