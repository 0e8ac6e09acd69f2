#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer build, runs every test of both;
# then the thread-sanitizer build with every test and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

echo "== normal build"
configure build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== the sources for 64-bit ARM (syntax only)"
./tools/check-aarch64.sh

echo "== address and undefined-behaviour sanitizer build"
configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPLAYER_SANITIZE=ON -DPLAYER_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600

echo "== thread sanitizer build (every test)"
configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DPLAYER_TSAN=ON -DPLAYER_BENCH=OFF
cmake --build build-tsan -j "$jobs"
# The runs of the real player (label e2e) keep to real-time limits; under the thread sanitizer
# they go after the rest, a few at a time, so the machine's load does not run them past them.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 900 -LE e2e
ctest --test-dir build-tsan --output-on-failure -j 4 --timeout 900 -L e2e
unset TSAN_OPTIONS

if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets (short bounded runs)"
  CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=Debug -DPLAYER_FUZZ=ON -DPLAYER_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzz_all
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
fi
