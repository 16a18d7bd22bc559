#!/usr/bin/env bash
# Measures a clean build of the whole tree (every target of a preset: release, or asan for the
# sanitizer pass) in a temporary build folder, with ccache out of the way, and prints the CPU
# time (user+sys, in minutes) and the wall time. CPU time is the figure that compares across
# machines; for the wall time on a small machine run it pinned, e.g.
# `taskset -c 0,1 tools/build-time.sh -j 2`.
#
# Usage: tools/build-time.sh [-j JOBS] [--preset NAME] [--keep]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
preset=release
keep=0
while (($#)); do
  case "$1" in
  -j)
    jobs="$2"
    shift 2
    ;;
  -j*)
    jobs="${1#-j}"
    shift
    ;;
  --preset)
    preset="$2"
    shift 2
    ;;
  --keep)
    keep=1
    shift
    ;;
  *)
    echo "build-time.sh: unknown argument '$1'" \
      "(usage: build-time.sh [-j JOBS] [--preset NAME] [--keep])" >&2
    exit 2
    ;;
  esac
done

build_dir=$(mktemp -d "${TMPDIR:-/tmp}/orbel-build-time.XXXXXX")
if ((keep)); then
  echo "build folder kept: $build_dir"
else
  trap 'rm -rf "$build_dir"' EXIT
fi

export CCACHE_DISABLE=1
cmake --preset "$preset" -B "$build_dir" >/dev/null

# bash's `time` counts the user and system time of every compiler the build starts.
TIMEFORMAT='%R %U %S'
timing=$({ time cmake --build "$build_dir" -j "$jobs" >"$build_dir/build.log" 2>&1; } 2>&1) || {
  echo "build-time.sh: the build failed; the last lines of its log:" >&2
  tail -n 30 "$build_dir/build.log" >&2
  exit 1
}

read -r wall user sys <<<"$timing"
awk -v wall="$wall" -v user="$user" -v sys="$sys" -v jobs="$jobs" -v preset="$preset" 'BEGIN {
  printf "preset:      %s\n", preset
  printf "jobs:        %d\n", jobs
  printf "CPU time:    %.1f CPU-minutes (user %.0f s + sys %.0f s)\n", (user + sys) / 60, user, sys
  printf "wall time:   %dm %02ds\n", int(wall / 60), int(wall) % 60
}'
