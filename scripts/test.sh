#!/usr/bin/env bash
# Builds and tests Tarnwick twice: an optimised build with debug information in
# build/ and an AddressSanitizer/UndefinedBehaviorSanitizer build in
# build-asan/. Exits non-zero when a build or a test fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${TARNWICK_JOBS:-2}

"$root/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  if [[ -n "${CI:-}" ]]; then
    # CI builds a fresh clone in a folder of its own: let ccache reuse objects
    # compiled elsewhere (debug information then names the other folder).
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  fi
fi

# build_and_test DIR CMAKE-OPTIONS...
build_and_test() {
  local dir=$1
  shift
  echo "=== configure $dir"
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
  echo "=== build $dir"
  cmake --build "$root/$dir" -j "$jobs"
  echo "=== test $dir"
  (cd "$root/$dir" && ctest --output-on-failure -j "$jobs" --no-tests=ignore)
}

build_and_test build
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  build_and_test build-asan -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF
