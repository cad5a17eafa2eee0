#!/usr/bin/env bash
# Installs what is missing, builds Tarnwick optimised in build/ and runs the
# main job: a tournament of the sample robots (examples/tournament.ll) played
# unattended by `tarnwick /t`, then the score log it wrote. The run keeps its
# settings and logs in build/demo/, away from the user's own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$root/scripts/install-deps.sh"

# The optimised tree serves the demo and the benchmarks; the tests live in the
# checking build (scripts/test.sh).
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DTARNWICK_TESTS=OFF
cmake --build "$root/build" -j "$jobs" --target tarnwick tarnwick-tool

robots=("$root"/examples/robots/*.prg)
"$root/build/tarnwick-tool" check "${robots[@]}"
echo "demo: ${#robots[@]} sample robots compile: ${robots[*]##*/}"

demo="$root/build/demo"
mkdir -p "$demo"
list="$root/examples/tournament.ll"
echo "demo: tarnwick $list /t (score log $demo/scores.txt)"
XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data" \
  "$root/build/tarnwick" "$list" /t /lo 1 /lf "$demo/scores.txt" /slo 1 /slf "$demo/stats.txt"
cat "$demo/scores.txt"
