#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"
if [ -x build/release/bin/gearapp ]; then
  exec build/release/bin/gearapp
fi
echo "Built build/release/bin/libOrvaskLib_u.so (the desktop program is not part of this build yet)."
