#!/usr/bin/env bash
# Fails unless assets/audio holds exactly what tools/make_sounds.py writes, byte for byte: every
# sound of the game comes from the synthesiser, and re-running it changes nothing. Names each
# file that differs, is missing or comes from elsewhere.
set -euo pipefail
cd "$(dirname "$0")/../.."
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
python3 tools/make_sounds.py "$fresh"
status=0
for made in "$fresh"/audio/*; do
  name="$(basename "$made")"
  if ! cmp -s "$made" "assets/audio/$name"; then
    echo "assets/audio/$name differs from what tools/make_sounds.py writes" >&2
    status=1
  fi
done
for shipped in assets/audio/*; do
  name="$(basename "$shipped")"
  if [ ! -e "$fresh/audio/$name" ]; then
    echo "$shipped is not made by tools/make_sounds.py" >&2
    status=1
  fi
done
exit $status
