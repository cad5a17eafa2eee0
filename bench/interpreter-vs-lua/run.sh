#!/usr/bin/env bash
# Times the same CPU-bound work in the robot interpreter and in Lua 5.4, one
# workload of each shape in workloads/ (NAME.prg and NAME.lua compute the same
# numbers; the Lua side is written as a Lua programmer writes it, with
# locals). Prints one line per workload ending in its R = Lua's time / our
# time (1.0 means as fast as Lua), and last `speed-vs-lua5.4 R` with R the
# geometric mean of the workloads' R.
# Usage: bench/interpreter-vs-lua/run.sh [BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
command -v lua5.4 >/dev/null || { echo "lua5.4 is missing (apt-get install lua5.4)" >&2; exit 1; }
cmake --build "$build" --target interp_bench >/dev/null

# Processor time (user and system), not wall time, and the least of several
# runs taken in turns: other processes competing for the cores then disturb
# both sides alike and the figure stays steady.
cpu_ns() {  # OUT COMMAND...: processor time of one run in nanoseconds, output to OUT
  local out=$1
  shift
  local times
  times=$( { TIMEFORMAT='%3U %3S'; time "$@" >"$out" 2>/dev/null; } 2>&1 )
  awk '{printf "%d", ($1 + $2) * 1e9}' <<<"$times"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
log_sum=0
shapes=0
for prg in "$here"/workloads/*.prg; do
  name=$(basename "$prg" .prg)
  ours_ns=
  lua_ns=
  for _ in 1 2 3 4 5; do
    ns=$(cpu_ns "$tmp/ours" "$build/bench/interpreter-vs-lua/interp_bench" "$prg")
    if [[ -z $ours_ns || $ns -lt $ours_ns ]]; then ours_ns=$ns; fi
    ns=$(cpu_ns "$tmp/lua" lua5.4 "$here/workloads/$name.lua")
    if [[ -z $lua_ns || $ns -lt $lua_ns ]]; then lua_ns=$ns; fi
  done
  ours_out=$(cat "$tmp/ours")

  # Both must have computed the same numbers (compared as numbers: the robot
  # language writes three exponent digits).
  ours_values=$(grep -E '^ *[0-9]+: ' <<<"$ours_out" | sed -E 's/^ *[0-9]+: //' | awk '{printf "%.6g\n", $1}')
  lua_values=$(awk '{printf "%.6g\n", $1}' "$tmp/lua")
  if [[ -z "$ours_values" || "$ours_values" != "$lua_values" ]]; then
    echo "$name: results differ: interpreter [$ours_values] lua [$lua_values]" >&2
    grep -v -E '^ *[0-9]+: ' <<<"$ours_out" >&2 || true
    exit 1
  fi
  # A floor of one millisecond keeps a run too short to time from dividing by 0.
  ours_ns=$((ours_ns > 1000000 ? ours_ns : 1000000))
  lua_ns=$((lua_ns > 1000000 ? lua_ns : 1000000))
  r=$(awk "BEGIN{printf \"%.2f\", $lua_ns/$ours_ns}")
  echo "$name: interpreter $(awk "BEGIN{printf \"%.3f\", $ours_ns/1e9}") s, lua5.4 $(awk "BEGIN{printf \"%.3f\", $lua_ns/1e9}") s (processor time), $(grep -o "instructions [0-9]*" <<<"$ours_out"), R $r"
  log_sum=$(awk "BEGIN{print $log_sum + log($lua_ns/$ours_ns)}")
  shapes=$((shapes + 1))
done
echo "speed-vs-lua5.4 $(awk "BEGIN{printf \"%.2f\", exp($log_sum/$shapes)}")"
