#!/usr/bin/env bash
# Sets up the machine, builds into BUILD_DIR (default build/release) and runs
# every test. Extra arguments go to the CMake configure step. TEST_LABEL, when
# set, runs only the tests of that ctest label.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build/release}"
shift || true

bash scripts/setup.sh
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
LABEL_ARGS=()
if [ -n "${TEST_LABEL:-}" ]; then LABEL_ARGS=(-L "$TEST_LABEL"); fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "${LABEL_ARGS[@]}"
