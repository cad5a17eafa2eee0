#!/usr/bin/env bash
# Builds Tarnwick once in the checking build, build-check/ (clang with
# AddressSanitizer and UndefinedBehaviorSanitizer), and runs every test there:
# the unit and tool tests, the golden matches and the fuzz corpus replays. The
# benchmarks and the fuzz targets are compiled with it, so they cannot rot.
# Exits non-zero when a build or a test fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$root/scripts/install-deps.sh" --test --gui

configure_check_build
echo "=== build ${check_build#"$root"/}"
cmake --build "$check_build" -j "$jobs"
echo "=== test ${check_build#"$root"/}"
(cd "$check_build" && ctest --output-on-failure -j "$jobs" --no-tests=error)
