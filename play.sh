#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target orbel
exec ./build/release/app/orbel "$@"
