#!/bin/sh
# Installs, on Debian 12, the packages that building and testing Tavrelin need; only the
# missing ones are fetched.
set -eu

packages="build-essential cmake pkg-config juce-modules-source juce-tools libgtest-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxcomposite-dev libxext-dev libpng-dev libjpeg-dev zlib1g-dev
    fonts-liberation xvfb xauth"

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi
