#!/usr/bin/env bash
# Starts the real program on the offscreen platform and closes it the way a
# terminal or the session does (SIGTERM), checking what it logs and how it
# ends. Cases:
#   start-close N    start and close N times: status 0, no sanitizer report,
#                    no program thread left at the end
#   no-plugins       an empty plug-ins folder: it starts, logs all eleven
#                    missing services and closes with status 0
#   small-screen     a 1024x768 screen: the message is logged and the program
#                    ends with a non-zero status
# The program's LED network server must not reach a real network: this runs
# only where loopback is the sole interface (a fresh network namespace).
set -uo pipefail

program=$1
case_name=$2
count=${3:-1}

# A network namespace of its own, or nothing but loopback.
own=$(readlink /proc/self/ns/net 2>/dev/null)
first=$(readlink /proc/1/ns/net 2>/dev/null)
interfaces=$(ip -o link show 2>/dev/null | awk -F': ' '{print $2}' | tr '\n' ' ')
if [ -z "$own" ] || [ -z "$first" ] || [ "$own" = "$first" ]; then
  if [ "$interfaces" != "lo " ]; then
    echo "refusing to start the program outside a network namespace of its own (interfaces: $interfaces);"
    echo "run the tests inside 'unshare -n' (scripts/test.sh does)"
    exit 77
  fi
fi

work=$(mktemp -d /tmp/lumivane-program-XXXXXX)
output=/dev/null
trap 'rm -rf "$work"' EXIT

screen() {  # width height
  printf '{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }\n' "$1" "$2" > "$work/screen.json"
}

fail() {
  echo "FAILED: $*"
  echo "---- output"
  tail -n 80 "$output"
  if [ -n "${log:-}" ] && [ -f "$log" ]; then
    echo "---- log"
    tail -n 40 "$log"
  fi
  exit 1
}

# Runs the program once in a fresh home; sets status, log (the log file) and
# output (standard output and error).
run_once() {  # program
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home"
  log="$home/.local/state/Zandrel/Lumivane/log.txt"
  output="$work/output.txt"
  HOME="$home" XDG_RUNTIME_DIR="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
    QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$1" > "$output" 2>&1 &
  local pid=$!
  # Up when the start-up lines are in the log; at most 60 s.
  local waited=0
  until grep -q "version: Zandrel Lumivane 1.2" "$log" 2>/dev/null || [ $waited -ge 600 ]; do
    if ! kill -0 $pid 2>/dev/null; then break; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep 1
  kill -TERM $pid 2>/dev/null
  # Closed within 60 s, or killed and failed.
  waited=0
  while kill -0 $pid 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  killed=0
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    killed=1
  fi
  wait $pid
  status=$?
  [ $killed -eq 0 ] || fail "the program did not close within 60 s of SIGTERM"
}

check_clean_end() {  # run number
  [ $status -eq 0 ] || fail "run $1 ended with status $status"
  if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer" "$output"; then
    fail "run $1: sanitizer report"
  fi
  grep -q "Closing on signal 15" "$log" || fail "run $1 did not close through its window"
  if grep -q "program threads are still running" "$log"; then
    fail "run $1 left threads behind: $(grep 'threads are still running' "$log")"
  fi
}

case $case_name in
start-close)
  screen 1920 1080
  for run in $(seq 1 "$count"); do
    run_once "$program"
    check_clean_end "$run"
  done
  echo "started and closed $count times"
  ;;
no-plugins)
  screen 1920 1080
  mkdir -p "$work/tree/bin" "$work/tree/lib/lumivane/plugins"
  cp "$program" "$work/tree/bin/"
  run_once "$work/tree/bin/$(basename "$program")"
  check_clean_end 1
  missing=$(grep -c " ERR .*service failed to load\." "$log")
  [ "$missing" -eq 11 ] || fail "$missing missing services logged, not 11"
  for line in "Machine model: " "---------------------------------------------------" \
              "Application with git revision: " "build date: " "version: Zandrel Lumivane 1.2"; do
    grep -qF -- "$line" "$log" || fail "start-up line '$line' missing"
  done
  # The start-up lines come after the services were bound.
  last_missing=$(grep -n "service failed to load\." "$log" | tail -n 1 | cut -d: -f1)
  model_line=$(grep -n "Machine model: " "$log" | cut -d: -f1)
  [ "$model_line" -gt "$last_missing" ] || fail "start-up lines logged before the services were bound"
  echo "started without plug-ins"
  ;;
small-screen)
  screen 1024 768
  run_once "$program"
  grep -q "Application failed to start because the screen resolution is less then the required 1280x768." "$log" \
    || fail "no screen message"
  [ $status -eq 1 ] || fail "a screen too small ended with status $status, not 1"
  grep -q "Closing on signal 15" "$log" || fail "the message did not give way to SIGTERM"
  if grep -qE "AddressSanitizer|runtime error:" "$output"; then fail "sanitizer report"; fi
  echo "refused the small screen with status $status"
  ;;
*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
