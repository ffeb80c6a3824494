#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
# The tests run inside a fresh network namespace that has only loopback: the LED
# network server must never reach a real network. Tests that need a network make
# their own namespaces inside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build=${LUMIVANE_TEST_BUILD:-$here/build}
bash "$here/scripts/build.sh" "$build"
exec unshare -n -- bash -c '
  ip link set lo up
  ctest --test-dir "$1" -j "$(nproc)" --output-on-failure --timeout 600
' _ "$build"
