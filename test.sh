#!/usr/bin/env bash
# Builds the test build (Debug with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/test and runs every test; the exit code is the tests' result.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
kestrad_ensure_packages

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRAD_SANITIZE=ON >/dev/null
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs" "$@"
