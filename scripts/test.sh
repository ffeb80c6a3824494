#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
# The tests run inside a fresh network namespace that has only loopback: the LED
# network server must never reach a real network. Tests that need a network make
# their own namespaces inside it.
# When clang and its fuzzer runtime are installed (setup.sh installs them), the
# fuzz targets are built too, in a folder of their own, and each replays its
# corpus once (a quick regression, CTest label "fuzz").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build=${LUMIVANE_TEST_BUILD:-$here/build}
bash "$here/scripts/build.sh" "$build"
fuzz_build=
if bash "$here/scripts/build-fuzz.sh" --check; then
  fuzz_build=${LUMIVANE_FUZZ_TEST_BUILD:-$here/build-fuzz}
  bash "$here/scripts/build-fuzz.sh" "$fuzz_build"
else
  echo "test: no clang fuzzer runtime, the fuzz corpora are not replayed"
fi
exec unshare -n -- bash -c '
  ip link set lo up
  status=0
  ctest --test-dir "$1" -j "$(nproc)" --output-on-failure --timeout 600 || status=1
  if [ -n "$2" ]; then
    ctest --test-dir "$2" -L fuzz -j "$(nproc)" --output-on-failure --timeout 600 || status=1
  fi
  exit $status
' _ "$build" "$fuzz_build"
