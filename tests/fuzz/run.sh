#!/usr/bin/env bash
# Builds the document-stream fuzzer with clang (AddressSanitizer, UBSan and
# libFuzzer) in build/fuzz and runs it for the given seconds (default 60) on a
# scratch copy of the corpus. Without clang it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found; the fuzzer is not built"
    exit 0
fi
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    rm -rf "$probe"
    echo "fuzz: clang++ has no libFuzzer runtime; the fuzzer is not built"
    exit 0
fi
rm -rf "$probe"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRAD_SANITIZE=ON \
    -DKESTRAD_FUZZ=ON -DKESTRAD_BUILD_TESTS=OFF -DKESTRAD_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz --target document_fuzzer --parallel "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work/"
if [ "$seconds" -gt 0 ]; then
    build/fuzz/bin/document_fuzzer -max_total_time="$seconds" -rss_limit_mb=4096 "$work"
else
    build/fuzz/bin/document_fuzzer -runs=0 "$work"
fi
