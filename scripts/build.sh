#!/bin/sh
# Builds Tavrelin in Release, installs the plug-in into ~/.vst3, renders a demo through it and
# draws its editor into a PNG.
set -eu
cd "$(dirname "$0")/.."

./scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Tavrelin.vst3"
cp -r build/Tavrelin_artefacts/Release/VST3/Tavrelin.vst3 "$HOME/.vst3/"

build/tools/tavrelin-render --plugin "$HOME/.vst3/Tavrelin.vst3" --out tavrelin-demo.wav
build/tools/tavrelin-editor-png tavrelin-editor.png
echo "Installed $HOME/.vst3/Tavrelin.vst3 and rendered tavrelin-demo.wav"
