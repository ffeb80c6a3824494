#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, one after
# another, inside a network namespace of its own (only loopback).
# Usage: scripts/fuzz.sh [seconds per target, default 60] [name filter regex]
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_JOBS
# (targets run at the same time, default 1), FUZZ_RSS_MB (memory limit, 2048).
# New inputs found go to build-fuzz/fuzz-corpus/<target>/, crashes to
# build-fuzz/fuzz-artifacts/; the seed corpora in fuzz/ are not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
filter=${2:-.}
build=${FUZZ_BUILD:-$here/build-fuzz}
jobs=${FUZZ_JOBS:-1}
rss=${FUZZ_RSS_MB:-2048}

# clang with the fuzzer and sanitizer runtimes (libclang-rt).
need=()
bash "$here/scripts/build-fuzz.sh" --check || need+=(clang libclang-rt-dev)
command -v unshare >/dev/null || need+=(util-linux)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=$([ "$(id -u)" -eq 0 ] || echo sudo)
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

FUZZ_BUILD_JOBS=${FUZZ_BUILD_JOBS:-4} bash "$here/scripts/build-fuzz.sh" "$build"

mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts" "$build/fuzz-logs"
targets=()
for t in "$build"/fuzz-bin/*_fuzzer; do
  name=$(basename "$t")
  [[ $name =~ $filter ]] && targets+=("$name")
done

run_one() {
  local name=$1 area seeds dict=()
  seeds=$(find "$here/fuzz" -type d -path "*/corpus/$name" | head -n1)
  area=$(dirname "$(dirname "$seeds")")
  [ -f "$area/$name.dict" ] && dict=(-dict="$area/$name.dict")
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  # New finds go to the first folder; the seeds are read only.
  unshare -n -- bash -c 'ip link set lo up 2>/dev/null; exec "$@"' fuzz \
    "$build/fuzz-bin/$name" "$build/fuzz-corpus/$name" "$seeds" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=1 -rss_limit_mb="$rss" -malloc_limit_mb="$rss" \
    -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name/" >"$build/fuzz-logs/$name.log" 2>&1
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
failed=0
for name in "${targets[@]}"; do
  log="$build/fuzz-logs/$name.log"
  if grep -q "^Done [0-9]* runs" "$log"; then status=ok; else status=FAILED; failed=1; fi
  edges=$(grep -oE "cov: [0-9]+" "$log" | tail -n1 || true)
  execs=$(grep -oE "exec/s: [0-9]+" "$log" | tail -n1 || true)
  peak=$(grep -oE "stat::peak_rss_mb: *[0-9]+" "$log" | grep -oE "[0-9]+$" || true)
  printf '%-40s %-6s %-10s %-14s peak %s MB\n' "$name" "$status" "$edges" "$execs" "${peak:-?}"
done
[ $failed -eq 0 ] || echo "fuzz: failures; see $build/fuzz-logs/ and $build/fuzz-artifacts/"
exit $failed
