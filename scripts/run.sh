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
echo "  tests:      ctest --test-dir $here/build"
echo "  benchmarks: $(ls "$here/build/bench" 2>/dev/null | tr '\n' ' ')"
