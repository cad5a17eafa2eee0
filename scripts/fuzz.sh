#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (one per *_fuzz.cpp) in the checking
# build, build-check/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer;
# the tests share it), and runs each for a bounded time, starting from its
# committed seed corpus fuzz/corpus/NAME when there is one. Inputs that make a
# target fail are kept in build-check/fuzz-artifacts/NAME/; a summary of every
# run (seconds, executions, corpus size, outcome) goes to standard output and
# build-check/fuzz-summary.txt.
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

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${TARNWICK_FUZZ_SECONDS:-20}
seed=${TARNWICK_FUZZ_SEED:-1}
build="$check_build"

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

"$root/scripts/install-deps.sh" --test --gui
configure_check_build
echo "=== build ${targets[*]}"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=$ASAN_OPTIONS:allocator_may_return_null=1

summary="$build/fuzz-summary.txt"
printf '%-28s %8s %12s %8s  %s\n' target seconds executions corpus outcome >"$summary"
failed=0
for name in "${targets[@]}"; do
  echo "=== fuzz $name for ${seconds}s"
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d "fuzz/corpus/$name" ]] && seeds=("fuzz/corpus/$name")
  log="$build/fuzz-$name.log"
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
