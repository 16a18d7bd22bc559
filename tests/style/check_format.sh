#!/usr/bin/env bash
# Fails when a tracked C++ source differs from the project's .clang-format; names each file.
# Run clang-format -i on the files it lists to mend them.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
