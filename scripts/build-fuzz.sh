#!/usr/bin/env bash
# Configures and builds the libFuzzer targets (LUMIVANE_FUZZ) with clang in a
# build folder of their own: coverage and sanitizer instrumentation cover the
# whole build there, so it cannot share the normal one.
# Usage: scripts/build-fuzz.sh [build folder, default build-fuzz]
#        scripts/build-fuzz.sh --check   (true when clang and its fuzzer
#                                         runtime, libclang-rt, are installed)
# Environment: FUZZ_BUILD_JOBS (compile jobs, default every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --check ]; then
  command -v clang >/dev/null && command -v clang++ >/dev/null &&
    compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
  exit
fi

build=${1:-$here/build-fuzz}
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVANE_FUZZ=ON -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
