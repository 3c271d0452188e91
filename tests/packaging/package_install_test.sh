#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
# Builds the Debian package from BUILD_FOLDER, checks that apt can install it here, installs it
# (on this machine when running as root and no copy is installed yet, otherwise into a temporary
# root), starts the installed program under a virtual X display and checks that its window
# appears and that its files go to the per-user folder, then removes it again.
#   package_install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?usage: package_install_test.sh BUILD_FOLDER}" && pwd)
# Test runs of other build folders on this machine take turns: one package install at a time.
# One lock for the machine, whatever TMPDIR says; opened for reading, so that a lock file made
# by root serves other users too.
lock=/tmp/lintravo-package-test.lock
[[ -e $lock ]] || (umask 0 && : >"$lock") 2>/dev/null || true
exec 9<"$lock"
flock 9
work=$(mktemp -d)
program=""
xvfb=""
system_install=false
cleanup() {
  set +e
  if [[ -n $program ]]; then
    kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
  fi
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  if $system_install; then
    apt_get purge -y -qq lintravo-pro >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# apt run by anyone else on the machine holds dpkg's lock for a while: wait for it.
apt_get() { apt-get -o DPkg::Lock::Timeout=120 "$@"; }

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/lintravo-pro_*.deb)

# Where it goes is decided first: on this machine only as root and when dpkg knows no copy at
# all (not even the settings a removed one left), so that the removal at the end takes nothing
# the test did not put there.
known=$(dpkg-query -W -f='${db:Status-Status}' lintravo-pro 2>/dev/null || true)
if [[ $(id -u) -eq 0 && ( -z $known || $known == not-installed ) ]]; then
  # Every dependency resolves against this machine's package lists.
  apt-get install -s "$deb" 2>&1 | grep -q '^Inst lintravo-pro ' || fail "apt cannot install $deb"
  system_install=true
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq "$deb" >/dev/null || fail "apt install failed"
  root=""
else
  echo "not root or a copy is known to dpkg already: installing into a temporary root instead"
  # The dependencies alone: a simulated install of the package itself says nothing when the
  # same version is installed.
  depends=$(dpkg-deb -f "$deb" Pre-Depends Depends | sed -E 's/^[A-Za-z-]+: //' | paste -sd, -)
  apt-get satisfy -s "$depends" >/dev/null 2>&1 || fail "apt cannot resolve the dependencies of $deb"
  root="$work/root"
  dpkg-deb -x "$deb" "$root"
fi
bin="$root/usr/bin"
[[ -x $bin/lintravo ]] || fail "no executable $bin/lintravo"
entry="$root/usr/share/applications/jp.vomra.LintravoPro.desktop"
grep -qx 'Exec=lintravo' "$entry" || fail "the menu entry does not start lintravo"
[[ -f $root/usr/share/icons/hicolor/scalable/apps/jp.vomra.LintravoPro.svg ]] || fail "no icon"
before=$(ls -A "$bin")

# A user of their own: home, settings and runtime folder in the test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

fd_file="$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [[ -s $fd_file ]] && break; sleep 0.1; done
[[ -s $fd_file ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$fd_file")" QT_QPA_PLATFORM=xcb

# Started as the menu entry does: by its name on the PATH.
PATH="$bin:$PATH" lintravo >"$work/program.log" 2>&1 &
program=$!
for _ in $(seq 200); do
  xdotool search --name '^Lintravo Pro$' >/dev/null 2>&1 && break
  kill -0 "$program" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
  sleep 0.1
done
xdotool search --name '^Lintravo Pro$' >/dev/null 2>&1 || fail "no window \"Lintravo Pro\""

per_user="$XDG_DATA_HOME/vomra/ltrvo"
[[ -d $per_user/data && -d $per_user/etc ]] || fail "no data/ and etc/ in $per_user"
[[ $(ls -A "$bin") == "$before" ]] || fail "the program wrote beside itself in $bin"

kill "$program"
wait "$program" 2>/dev/null || true
program=""
if $system_install; then
  apt_get purge -y -qq lintravo-pro >/dev/null || fail "apt could not remove the package"
  system_install=false
  [[ ! -e /usr/bin/lintravo ]] || fail "/usr/bin/lintravo is still there after removal"
fi
echo "package installed, started and removed"
