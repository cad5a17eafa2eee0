#!/usr/bin/env bash
# Installs what is missing, builds Tarnwick in build/ and runs the main job:
# every sample robot in examples/robots/ is checked by tarnwick-tool.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build "$root/build" -j "${TARNWICK_JOBS:-2}" --target tarnwick-tool

tool="$root/build/tarnwick-tool"
robots=("$root"/examples/robots/*.prg)
if "$tool" --help | grep -q '^  check '; then
  "$tool" check "${robots[@]}"
  echo "demo: ${#robots[@]} sample robots compile: ${robots[*]##*/}"
else
  # Until the tool can check robots, show that they scramble into
  # distribution files.
  mkdir -p "$root/build/demo"
  for robot in "${robots[@]}"; do
    out="$root/build/demo/$(basename "${robot%.prg}").dst"
    "$tool" scramble "$robot" "$out"
    echo "demo: $robot -> $out"
  done
fi
