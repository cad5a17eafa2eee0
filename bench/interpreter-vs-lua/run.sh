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
ours_ns=
lua_ns=
for _ in 1 2 3 4 5; do
  ns=$(cpu_ns "$tmp/ours" "$build/bench/interpreter-vs-lua/interp_bench" "$here/work.prg")
  if [[ -z $ours_ns || $ns -lt $ours_ns ]]; then ours_ns=$ns; fi
  ns=$(cpu_ns "$tmp/lua" lua5.4 "$here/work.lua")
  if [[ -z $lua_ns || $ns -lt $lua_ns ]]; then lua_ns=$ns; fi
done
ours_out=$(cat "$tmp/ours")
lua_out=$(cat "$tmp/lua")

# Both must have computed the same numbers (compared as numbers: the robot
# language writes three exponent digits).
ours_values=$(grep -E '^ *[0-9]+: ' <<<"$ours_out" | sed -E 's/^ *[0-9]+: //' | awk '{printf "%.6g\n", $1}')
lua_out=$(awk '{printf "%.6g\n", $1}' <<<"$lua_out")
if [[ "$ours_values" != "$lua_out" ]]; then
  echo "results differ: interpreter [$ours_values] lua [$lua_out]" >&2
  exit 1
fi
grep '^turns' <<<"$ours_out"
echo "interpreter $(awk "BEGIN{printf \"%.3f\", $ours_ns/1e9}") s, lua5.4 $(awk "BEGIN{printf \"%.3f\", $lua_ns/1e9}") s (processor time)"
echo "speed-vs-lua5.4 $(awk "BEGIN{printf \"%.2f\", $lua_ns/$ours_ns}")"
