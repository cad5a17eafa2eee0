#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (one per *_fuzz.cpp) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, and runs each
# for a bounded time, starting from its committed seed corpus fuzz/corpus/NAME
# when there is one. Inputs that make a target fail are kept in
# build-fuzz/artifacts/NAME/; a summary of every run (seconds, executions,
# corpus size, outcome) goes to standard output and build-fuzz/summary.txt.
# Exits non-zero when a build fails or any target finds a failing input.
#
#   scripts/fuzz.sh [NAME...]       only these targets
#   TARNWICK_FUZZ_SECONDS=20        run time of each target
#   TARNWICK_JOBS=2                 build jobs
#   TARNWICK_FUZZ_SEED=1            libFuzzer's seed; 0 draws a new one each run
#
# The fixed seed makes a run repeatable: the same build tries the same inputs
# in the same order, so a check run passes or fails for the code, not by luck.
# Exploring further is a matter of a longer run or TARNWICK_FUZZ_SEED=0.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${TARNWICK_FUZZ_SECONDS:-20}
seed=${TARNWICK_FUZZ_SEED:-1}
jobs=${TARNWICK_JOBS:-2}
build="$root/build-fuzz"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets"
  exit 0
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  if [[ -n "${CI:-}" ]]; then
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  fi
fi

echo "=== configure build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DTARNWICK_FUZZ=ON -DTARNWICK_SANITIZE=ON -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF
echo "=== build ${targets[*]}"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

summary="$build/summary.txt"
printf '%-28s %8s %12s %8s  %s\n' target seconds executions corpus outcome >"$summary"
failed=0
for name in "${targets[@]}"; do
  echo "=== fuzz $name for ${seconds}s"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d "fuzz/corpus/$name" ]] && seeds=("fuzz/corpus/$name")
  log="$build/$name.log"
  start=$(date +%s)
  status=0
  # -timeout: one input running this long is a hang; -rss_limit_mb: one
  # input needing this much memory is a failure too.
  "$build/fuzz/$name" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  took=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  size=$(find "$corpus" -type f | wc -l)
  if ((status == 0)); then
    outcome="nothing found"
  else
    outcome="FAILED (exit $status), inputs in $artifacts"
    failed=1
    grep -m 20 -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" || true
  fi
  printf '%-28s %8s %12s %8s  %s\n' "$name" "$took" "${runs:-?}" "$size" "$outcome" | tee -a "$summary"
done

echo "=== fuzz summary"
cat "$summary"
exit "$failed"
