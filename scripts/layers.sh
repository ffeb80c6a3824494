#!/usr/bin/env bash
# Counts the includes between the engine's folders and marks every one that
# points up the layers (core, model, services, persistence, playback,
# controllers, app from the bottom). Exits 1 when one points up.
set -euo pipefail
engine=$(cd "$(dirname "$0")/../engine" && pwd)
layers=(core model services persistence playback controllers app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

declare -A count=()
for from in "${layers[@]}"; do
  [ -d "$engine/$from" ] || continue
  while IFS= read -r to; do
    count["$from $to"]=$(( ${count["$from $to"]:-0} + 1 ))
  done < <(grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$engine/$from" --include='*.h' --include='*.cpp' |
           sed -E 's/.*"([a-z]+)\/.*/\1/')
done

up=0
printf '%-12s    %-12s %6s\n' from to includes
for key in $(printf '%s\n' "${!count[@]}" | tr ' ' ':' | sort); do
  from=${key%%:*}; to=${key##*:}
  rf=$(rank "$from"); rt=$(rank "$to")
  mark=""
  if [ "$rt" -lt 0 ]; then
    mark="  (not an engine folder)"
  elif [ "$rt" -gt "$rf" ]; then
    mark="  UP"; up=1
  fi
  printf '%-12s -> %-12s %6d%s\n' "$from" "$to" "${count["$from $to"]}" "$mark"
done
if [ "$up" -ne 0 ]; then
  echo "includes point up the layers"
  exit 1
fi
echo "no include points up the layers"
