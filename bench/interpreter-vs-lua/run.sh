#!/usr/bin/env bash
# Times the same CPU-bound work in the robot interpreter and in Lua 5.4 and
# prints, last, `speed-vs-lua5.4 R` with R = Lua's time / our time (1.0 means
# as fast as Lua). Usage: bench/interpreter-vs-lua/run.sh [BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
command -v lua5.4 >/dev/null || { echo "lua5.4 is missing (apt-get install lua5.4)" >&2; exit 1; }
cmake --build "$build" --target interp_bench >/dev/null

best() {  # best wall time of three runs of "$@", in seconds
  local best_ns=
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/tmp/tarnwick-bench-out.$$
    t1=$(date +%s%N)
    local ns=$((t1 - t0))
    if [[ -z $best_ns || $ns -lt $best_ns ]]; then best_ns=$ns; fi
  done
  echo "$best_ns"
}

ours_ns=$(best "$build/bench/interpreter-vs-lua/interp_bench" "$here/work.prg")
ours_out=$(cat /tmp/tarnwick-bench-out.$$)
lua_ns=$(best lua5.4 "$here/work.lua")
lua_out=$(cat /tmp/tarnwick-bench-out.$$)
rm -f /tmp/tarnwick-bench-out.$$

# Both must have computed the same numbers.
# Both must have computed the same numbers (compared as numbers: the robot
# language writes three exponent digits).
ours_values=$(grep -E '^ *[0-9]+: ' <<<"$ours_out" | sed -E 's/^ *[0-9]+: //' | awk '{printf "%.6g\n", $1}')
lua_out=$(awk '{printf "%.6g\n", $1}' <<<"$lua_out")
if [[ "$ours_values" != "$lua_out" ]]; then
  echo "results differ: interpreter [$ours_values] lua [$lua_out]" >&2
  exit 1
fi
grep '^turns' <<<"$ours_out"
echo "interpreter $(awk "BEGIN{printf \"%.3f\", $ours_ns/1e9}") s, lua5.4 $(awk "BEGIN{printf \"%.3f\", $lua_ns/1e9}") s"
echo "speed-vs-lua5.4 $(awk "BEGIN{printf \"%.2f\", $lua_ns/$ours_ns}")"
