#!/usr/bin/env bash
# Installs what is needed, builds and starts Lumivane from the build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# The second half, inside the network namespace made below: loopback up, a
# virtual display when there is none, then the program with its arguments.
if [ "${1:-}" = "--isolated" ]; then
  shift
  ip link set lo up
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Like xvfb-run -a, but the display runs in a session of its own: Ctrl-C
    # reaches the program, which closes its window and shuts down cleanly,
    # and not the display under it.
    screen=$(mktemp -d /tmp/lumivane-display-XXXXXX)
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$screen/number" 2>"$screen/log" &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$screen"' EXIT
    for _ in $(seq 100); do
      [ -s "$screen/number" ] && break
      sleep 0.1
    done
    if [ ! -s "$screen/number" ]; then
      echo "run.sh: the virtual display did not start:" >&2
      cat "$screen/log" >&2
      exit 1
    fi
    export DISPLAY=":$(head -n 1 "$screen/number")"
  fi
  status=0
  "$@" || status=$?
  exit $status
fi

bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build"
program="$here/build/bin/Lumivane"
if [ -x "$program" ]; then
  # The LED network server broadcasts on the machine's private networks: here
  # the program gets a network namespace of its own with loopback only.
  if ! unshare -n true 2>/dev/null; then
    echo "run.sh: cannot create a network namespace (unshare -n); run it as root" >&2
    exit 1
  fi
  exec unshare -n -- bash "$here/scripts/run.sh" --isolated "$program" "$@"
fi
echo "Built. There is no program to start yet; the build tree holds:"
echo "  plug-ins:   $(ls "$here/build/lib/lumivane/plugins" 2>/dev/null | tr '\n' ' ')"
echo "  tests:      bash scripts/test.sh (runs them inside a fresh network namespace)"
echo "  benchmarks: $(find "$here/build/bench" -maxdepth 1 -type f -executable -printf '%f ' 2>/dev/null)"
echo "  run a benchmark only inside a network namespace of its own, for example:"
echo "    unshare -n -- bash -c 'ip link set lo up; $here/build/bench/bench_live'"
