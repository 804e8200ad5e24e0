#!/usr/bin/env bash
# Runs the game (or any program) in a window on a virtual X display, for looking at the window mode on a
# machine without a screen:
#
#   scripts/run-under-xvfb.sh build/debug/pellimor --demo --frames 120 --screenshot /tmp/demo.png
#   scripts/run-under-xvfb.sh build/debug/pellimor --level levels/test-level --frames 60 --screenshot /tmp/level.png
#
# SIZE (default 1280x720) sets the virtual screen. Xvfb and xauth come from scripts/setup.sh.
#
# Without a desktop session there is no D-Bus session bus; SDL still asks for one (to keep the screen
# saver off) and libdbus then leaks a buffer while trying to start one, which the sanitizer build
# reports at exit. Telling libdbus there is no bus avoids both the attempt and the report.
set -euo pipefail

if [ $# -eq 0 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "run-under-xvfb: xvfb-run is not installed (run scripts/setup.sh)" >&2
  exit 1
fi
SIZE="${SIZE:-1280x720}"
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
exec xvfb-run -a -s "-screen 0 ${SIZE}x24" "$@"
