#!/bin/sh
# Builds Tavrelin with its tests in Release and runs the whole suite.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

# The tests that put a window on the desktop (the LFO's call-out) need a display; without one
# they skip, so a machine without a desktop gets a virtual one for the run.
run=""
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    run="xvfb-run -a"
fi

$run ctest --test-dir build --output-on-failure --parallel "$(nproc)"
