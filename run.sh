#!/usr/bin/env bash
# Builds the Release build in build/release and starts Kestrad; arguments are
# passed on to the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
kestrad_ensure_packages

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRAD_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target Kestrad
exec build/release/bin/Kestrad "$@"
