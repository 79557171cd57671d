#!/bin/sh
# Builds Tavrelin in Release, installs the plug-in into ~/.vst3 and renders a demo through it.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tavrelin.vst3"
cp -r build/Tavrelin_artefacts/Release/VST3/Tavrelin.vst3 "$HOME/.vst3/"

build/tools/tavrelin-render --plugin "$HOME/.vst3/Tavrelin.vst3" --out tavrelin-demo.wav
echo "Installed $HOME/.vst3/Tavrelin.vst3 and rendered tavrelin-demo.wav"
