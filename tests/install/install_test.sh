#!/usr/bin/env bash
# Installs the build into a temporary prefix and into a portable folder, checks the desktop
# entry and the icon theme's pictures, and starts each installed program on a virtual X
# display with its own home folder: it must show a window that carries the application
# icon, and keep its files where its layout says.
#   install_test.sh <build folder>
set -euo pipefail

build=$1
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The programs are built with the sanitizers; their leaks are the other tests' business.
export ASAN_OPTIONS=detect_leaks=0
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/Pinvault bin/pvtool; do
  [ -x "$prefix/$f" ] || fail "$f is not installed"
done
entry=$prefix/share/applications/Pinvault.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry is refused"
grep -qx 'Icon=pinvault' "$entry" || fail "the entry names another icon"
grep -qx 'Exec=Pinvault' "$entry" || fail "the entry starts another program"
[ -f "$prefix/share/icons/hicolor/scalable/apps/pinvault.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/pinvault.png
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a ${size}x${size} PNG"
done

portable=$work/usb/Pinvault
cmake --install "$build" --component portable --prefix "$portable" >/dev/null
[ -x "$portable/Pinvault" ] && [ -x "$portable/pvtool" ] || fail "the portable folder lacks a program"
[ ! -e "$portable/share" ] || fail "the portable folder got the desktop files"

# Starts `program` on the display and waits until its main window carries an icon; the
# window may appear a moment before its properties are written.
show_window() {
  local program=$1
  "$program" &
  pid=$!
  local window="" icon=""
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "$program ended at start"
    # The main window, by its class; the program's helper windows have none.
    window=$(xwininfo -root -tree | awk '/\("Pinvault" "Pinvault"\)/ { print $1; exit }')
    if [ -n "$window" ] && xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; then
      icon=yes
      break
    fi
    sleep 0.2
  done
  [ -n "$window" ] || fail "$program showed no window"
  [ -n "$icon" ] || fail "the window of $program has no icon"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

show_window "$prefix/bin/Pinvault"
# An installed copy writes into the user's data folder, never beside itself.
[ -d "$XDG_DATA_HOME/Pinvault/BACKUP" ] || fail "the installed program did not use the user's data folder"
[ ! -e "$prefix/bin/BACKUP" ] || fail "the installed program wrote beside itself"

show_window "$portable/Pinvault"
[ -d "$portable/BACKUP" ] || fail "the portable program did not keep its files beside itself"
echo "installed, validated and started"
