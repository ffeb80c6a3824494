#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, one after
# another, inside a network namespace of its own (only loopback).
# Usage: scripts/fuzz.sh [seconds per target, default 60] [name filter regex]
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_JOBS
# (targets run at the same time, default 1), FUZZ_RSS_MB (memory limit, 2048).
# New inputs found go to build-fuzz/fuzz-corpus/<target>/, crashes to
# build-fuzz/fuzz-artifacts/; the seed corpora in fuzz/ are not touched. To
# add a long run's finds to them, keeping them small (only inputs that reach
# new edges): build-fuzz/fuzz-bin/<target> -merge=1 -use_counters=0
#   fuzz/<area>/corpus/<target> build-fuzz/fuzz-corpus/<target>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
filter=${2:-.}
build=${FUZZ_BUILD:-$here/build-fuzz}
jobs=${FUZZ_JOBS:-1}
rss=${FUZZ_RSS_MB:-2048}

# clang with the fuzzer and sanitizer runtimes, and the rest of the build's packages.
bash "$here/scripts/setup.sh"

FUZZ_BUILD_JOBS=${FUZZ_BUILD_JOBS:-4} bash "$here/scripts/build-fuzz.sh" "$build"

mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts" "$build/fuzz-logs"
targets=()
for t in "$build"/fuzz-bin/*_fuzzer; do
  name=$(basename "$t")
  [[ $name =~ $filter ]] && targets+=("$name")
done

in_namespace() { unshare -n -- bash -c 'ip link set lo up 2>/dev/null; exec "$@"' fuzz "$@"; }

# One target for $seconds in all. libFuzzer stops at the first input over the
# timeout, and on a busy machine that can be a stall of the machine (a page
# fault, a folder made) rather than of the code: such an input is tried again
# at once, and when it now runs in time it is put aside as stall-* and fuzzing
# goes on for the time left. Anything else ends the run.
run_one() {
  local name=$1 area seeds dict=() log part unit left status=FAILED
  seeds=$(find "$here/fuzz" -type d -path "*/corpus/$name" | head -n1)
  area=$(dirname "$(dirname "$seeds")")
  [ -f "$area/$name.dict" ] && dict=(-dict="$area/$name.dict")
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  log="$build/fuzz-logs/$name.log"
  : >"$log"
  local deadline=$((SECONDS + seconds))
  while left=$((deadline - SECONDS)); [ "$left" -gt 0 ]; do
    part="$build/fuzz-logs/$name.part"
    # New finds go to the first folder; the seeds are read only.
    if in_namespace "$build/fuzz-bin/$name" "$build/fuzz-corpus/$name" "$seeds" "${dict[@]}" \
      -max_total_time="$left" -timeout=1 -rss_limit_mb="$rss" -malloc_limit_mb="$rss" \
      -print_final_stats=1 -close_fd_mask=1 \
      -artifact_prefix="$build/fuzz-artifacts/$name/" >"$part" 2>&1; then
      status=ok
    fi
    cat "$part" >>"$log"
    unit=$(grep -oE "Test unit written to .*/timeout-[0-9a-f]+$" "$part" | sed 's/^Test unit written to //' || true)
    rm -f "$part"
    [ "$status" = FAILED ] && [ -n "$unit" ] || break
    in_namespace "$build/fuzz-bin/$name" -timeout=1 "$unit" >/dev/null 2>&1 || break
    mv "$unit" "$(dirname "$unit")/stall-$(basename "$unit")"
    echo "fuzz: $(basename "$unit") ran in time when tried again: a stall of the machine, going on" >>"$log"
  done
  echo "$status" >"$build/fuzz-logs/$name.status"
}

running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

# A run that ended on time says "Done"; anything else (crash, sanitizer
# report, timeout, memory limit) left an artefact and its report in the log.
# Executions per second are over the whole time, stalls included.
failed=0
for name in "${targets[@]}"; do
  log="$build/fuzz-logs/$name.log"
  status=$(cat "$build/fuzz-logs/$name.status" 2>/dev/null || echo FAILED)
  [ "$status" = ok ] || failed=1
  edges=$(grep -oE "cov: [0-9]+" "$log" | tail -n1 || true)
  runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" | awk '{ s += $1 } END { print s + 0 }' || true)
  peak=$(grep -oE "stat::peak_rss_mb: *[0-9]+" "$log" | grep -oE "[0-9]+$" | sort -n | tail -n1 || true)
  stalls=$(grep -c "a stall of the machine" "$log" || true)
  printf '%-36s %-6s %-10s exec/s: %-8s peak %5s MB  stalls %s\n' "$name" "$status" "$edges" \
    "$(( ${runs:-0} / seconds ))" "${peak:-?}" "$stalls"
done
[ $failed -eq 0 ] || echo "fuzz: failures; see $build/fuzz-logs/ and $build/fuzz-artifacts/"
exit $failed
