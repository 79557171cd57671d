#!/bin/sh
# Builds Tavrelin with its tests in Release and runs the whole suite.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
