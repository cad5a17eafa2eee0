# Sourced by the build scripts: the source root, the job count, the compiler
# cache, and the one checking build that the tests and the fuzzers share.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${TARNWICK_JOBS:-2}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Objects compiled in another clone or work tree are reused: paths below
  # the root are hashed relative to it (debug information may then name the
  # other folder).
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi

# The checking build: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# every library carrying the fuzzers' coverage points. The tests, the corpus
# replays and the fuzz targets all link the same libraries, so everything is
# compiled once.
check_build="$root/build-check"

configure_check_build() {
  echo "=== configure ${check_build#"$root"/}"
  cmake -S "$root" -B "$check_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=ON -DTARNWICK_BENCH=ON \
    -DTARNWICK_DESKTOP=ON
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
