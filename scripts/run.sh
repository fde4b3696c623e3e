#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program. On a machine
# without a display it says so and shows the program's main job on a virtual
# X server instead (scripts/headless-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"

has_display() {
  if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
  [ -n "${WAYLAND_DISPLAY:-}" ]
}

# The program saves the assembly in the folder it is started from: a folder
# of the build, so that a run leaves nothing in the checkout.
if has_display; then
  mkdir -p build/run
  cd build/run
  exec ../release/bin/gearapp
fi
echo "No usable display here: running the program on a virtual X server (Xvfb) instead."
exec bash scripts/headless-demo.sh build/release/bin/gearapp build/demo
