#!/usr/bin/env bash
# Installs what is needed, builds and starts Lumivane from the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build"
program="$here/build/bin/Lumivane"
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Built. There is no program to start yet; the build tree holds:"
echo "  plug-ins:   $(ls "$here/build/lib/lumivane/plugins" 2>/dev/null | tr '\n' ' ')"
echo "  tests:      bash scripts/test.sh (runs them inside a fresh network namespace)"
echo "  benchmarks: $(find "$here/build/bench" -maxdepth 1 -type f -executable -printf '%f ' 2>/dev/null)"
echo "  run a benchmark only inside a network namespace of its own, for example:"
echo "    unshare -n -- bash -c 'ip link set lo up; $here/build/bench/bench_live'"
