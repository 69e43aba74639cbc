#!/usr/bin/env bash
# Runs one command on a private virtual X display and stops the display afterwards, so the
# windowed game can be run (and screenshots taken) on a machine without a screen.
#
#   tests/xvfb_screenshot.sh [--size WxH] -- COMMAND [ARGS...]
#
# The display is 1080x1920x24 unless --size says otherwise. The command's exit code is
# returned; Xvfb is stopped whatever happens.
set -euo pipefail

size="1080x1920"
if [ "${1:-}" = "--size" ]; then
  size="$2"
  shift 2
fi
if [ "${1:-}" = "--" ]; then
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--size WxH] -- COMMAND [ARGS...]" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed (run scripts/setup)" >&2; exit 2; }

# Xvfb picks a free display itself and writes its number to the file, so runs started at the
# same moment never share (and then stop) one display.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT

# Wait (up to 10 s) for the display to be ready.
display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$number_file")
  [ -n "$display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "$0: Xvfb failed to start" >&2
    exit 1
  fi
  sleep 0.1
done
[ -n "$display" ] || { echo "$0: Xvfb gave no display in 10 s" >&2; exit 1; }

status=0
DISPLAY=":${display}" SDL_VIDEODRIVER=x11 "$@" || status=$?
exit "$status"
