#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"
# Without a display the program's toolkit draws offscreen by itself.
exec build/release/bin/gearapp
