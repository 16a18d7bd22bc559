#!/usr/bin/env bash
# Builds everything and runs the whole test suite, each test case in its own process; then builds
# the engine, game and tests again under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the whole suite once more, a process per test suite (the sanitizer pass; benchmarks are left out
# of that build).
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

# Any sanitizer report stops its test (halt_on_error), so a green suite means no reports. Leak
# checking is off: Mesa's GL driver keeps allocations until the process ends.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
if ctest --preset asan -j "$jobs"; then
    echo "Sanitizer pass (ASan + UBSan, whole suite): passed, 0 reports"
else
    echo "Sanitizer pass (ASan + UBSan, whole suite): FAILED, see the reports above"
    exit 1
fi
