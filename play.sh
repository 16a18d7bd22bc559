#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (try --help). Where no window can be shown
# (no display, or one that cannot be opened), it says so and plays one level offscreen with the
# autopilot instead, writes a screenshot and prints the run's report.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orbel
orbel=./build/release/app/orbel
# orbel's exit code when it was asked for a window and no display could show one.
no_display=3

# One level by the autopilot, offscreen, in a data folder of its own so that the player's saved
# progress is left alone; at most ten minutes of game time, should the autopilot never finish.
play_offscreen() {
  local out=build/offscreen-run reason=$1
  shift
  mkdir -p "$out"
  echo "play.sh: $reason; playing one level offscreen with the autopilot instead (see $out/)" >&2
  local status=0
  "$orbel" --headless --autoplay --levels 1 --fixed-dt --frames 36000 --data-dir "$out/data" \
    --screenshot "$out/screenshot.png" --report "$out/report.json" --log-level warning "$@" ||
    status=$?
  [ -f "$out/report.json" ] && cat "$out/report.json"
  [ -f "$out/screenshot.png" ] && echo "play.sh: the last frame is in $out/screenshot.png" >&2
  return "$status"
}

# Runs that show no window need no display.
for argument in "$@"; do
  case "$argument" in
    --headless | --no-render | --help | -h | --version) exec "$orbel" "$@" ;;
  esac
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  play_offscreen "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" "$@"
  exit
fi
status=0
"$orbel" "$@" || status=$?
if [ "$status" -eq "$no_display" ]; then
  play_offscreen "the display ${DISPLAY:-${WAYLAND_DISPLAY}} cannot show the game's window" "$@"
  exit
fi
exit "$status"
