#!/usr/bin/env bash
# Builds everything and runs the whole test suite, each test case in its own process.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
jobs=$(nproc)
# Warnings fail the build here, as they do in CI.
cmake --preset release -DORBEL_WERROR=ON >/dev/null
cmake --build --preset release -j "$jobs"
# Rendering tests draw offscreen through Mesa's EGL; no display is needed.
export SDL_VIDEODRIVER=offscreen
ctest --preset release -j "$jobs"
