#!/usr/bin/env bash
# check-aarch64.sh: compiles every source of the player for 64-bit ARM Linux (clang's --target,
# syntax only), so that code for one processor family alone (cpuid, SIMD intrinsics) keeps its
# portable fallback. The host's headers stand in for an ARM sysroot, with the two word-size
# headers that would otherwise pick the 32-bit x86 layout.
set -euo pipefail
cd "$(dirname "$0")/.."
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
mkdir -p "$shim/gnu" "$shim/bits"
: >"$shim/gnu/stubs-32.h"
printf '#define __WORDSIZE 64\n#define __WORDSIZE_TIME64_COMPAT32 1\n#define __SYSCALL_WORDSIZE 64\n' >"$shim/bits/wordsize.h"
gcc_version=$(gcc -dumpversion | cut -d. -f1)
host=$(gcc -dumpmachine)
flags=(--target=aarch64-linux-gnu -std=c++20 -fsyntax-only -I. -DSDL_DISABLE_IMMINTRIN_H
       -isystem "$shim" -isystem "/usr/include/c++/$gcc_version" -isystem "/usr/include/$host/c++/$gcc_version"
       -isystem "/usr/include/$host" -isystem /usr/include)
read -r -a libraries <<<"$(pkg-config --cflags sdl2 freetype2 fontconfig fluidsynth vorbisfile vorbisenc)"
failed=0
for source in $(git ls-files 'platform/*.cpp' 'base/*.cpp' 'media/*.cpp' 'data/*.cpp' 'game/*.cpp' 'shell/*.cpp' 'tools/*.cpp'); do
  if ! clang++ "${flags[@]}" "${libraries[@]}" "$source" 2>"$shim/errors"; then
    echo "check-aarch64: $source"
    grep -m 5 "error" "$shim/errors" || true
    failed=1
  fi
done
exit $failed
