#!/usr/bin/env bash
# Builds the test build (Debug with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/test and runs every test; the exit code is the tests' result. A test
# that skips itself counts as failed: every test must run here.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
kestrad_ensure_packages

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRAD_SANITIZE=ON >/dev/null
cmake --build build/test --parallel "$jobs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir build/test --output-on-failure --parallel "$jobs" "$@" | tee "$log" || status=$?
if grep -q '\*\*\*Skipped' "$log"; then
  echo "Skipped tests count as failures:" >&2
  grep '\*\*\*Skipped' "$log" >&2
  status=1
fi
exit $status
