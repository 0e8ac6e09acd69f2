#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo game folder and plays it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target player make-demo-game
demo=build/demo-game
build/tools/make-demo-game "$demo"
exec build/player "$demo"
