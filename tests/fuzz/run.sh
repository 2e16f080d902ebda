#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UBSan and libFuzzer) in
# build/fuzz and runs each for the given seconds (default 60) on a scratch
# copy of its corpus: document_fuzzer on document streams (corpus/),
# file_fuzzer on whole native files (file_corpus/ plus seeds written afresh
# by file_fuzzer_seeds, so they always have the current format), dxf_fuzzer
# on DXF files (dxf_corpus/), sxf_fuzzer on SFC files (sxf_corpus/), p21_fuzzer
# on P21 files (p21_corpus/), jww_fuzzer on JWW files (jww_corpus/). 0 runs the
# corpora once and stops. Targets may be named after the seconds (document,
# file, dxf, sxf, p21, jww); KESTRAD_FUZZ_FLAGS adds
# libFuzzer flags (e.g. -max_len=4096); KESTRAD_FUZZ_JOBS caps the build's
# parallel jobs (default: every core).
# Findings are kept in build/fuzz/findings. Without clang it says so and does
# nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(document file dxf sxf p21 jww)
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found; the fuzzers are not built"
    exit 0
fi
probe=$(mktemp -d)
printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    rm -rf "$probe"
    echo "fuzz: clang++ has no libFuzzer runtime; the fuzzers are not built"
    exit 0
fi
rm -rf "$probe"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRAD_SANITIZE=ON \
    -DKESTRAD_FUZZ=ON -DKESTRAD_BUILD_TESTS=OFF -DKESTRAD_BUILD_BENCHMARKS=OFF >/dev/null
build=()
for target in "${targets[@]}"; do
    case $target in
        document) build+=(document_fuzzer) ;;
        file) build+=(file_fuzzer file_fuzzer_seeds) ;;
        dxf) build+=(dxf_fuzzer) ;;
        sxf) build+=(sxf_fuzzer) ;;
        p21) build+=(p21_fuzzer) ;;
        jww) build+=(jww_fuzzer) ;;
        *) echo "fuzz: no target $target (document, file, dxf, sxf, p21, jww)" >&2; exit 2 ;;
    esac
done
cmake --build build/fuzz --target "${build[@]}" --parallel "${KESTRAD_FUZZ_JOBS:-$(nproc)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"
# shellcheck disable=SC2206
extra=(${KESTRAD_FUZZ_FLAGS:-})
status=0
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    case $target in
        document) cp tests/fuzz/corpus/* "$corpus/" ;;
        dxf) cp tests/fuzz/dxf_corpus/* "$corpus/" ;;
        sxf) cp tests/fuzz/sxf_corpus/* "$corpus/" ;;
        p21) cp tests/fuzz/p21_corpus/* "$corpus/" ;;
        jww) cp tests/fuzz/jww_corpus/* "$corpus/" ;;
        file)
            cp tests/fuzz/file_corpus/* "$corpus/"
            build/fuzz/bin/file_fuzzer_seeds "$work/fresh"
            for seed in "$work"/fresh/*; do
                mv "$seed" "$corpus/fresh-$(basename "$seed")"
            done
            ;;
    esac
    fuzzer=build/fuzz/bin/${target}_fuzzer
    flags=(-artifact_prefix="$findings/$target-" -timeout=30 -rss_limit_mb=4096 -malloc_limit_mb=1024)
    echo "fuzz: ${target}_fuzzer on $(ls "$corpus" | wc -l) seeds"
    if [ "$seconds" -gt 0 ]; then
        "$fuzzer" -max_total_time="$seconds" "${flags[@]}" "${extra[@]}" "$corpus" || status=$?
    else
        "$fuzzer" -runs=0 "${flags[@]}" "${extra[@]}" "$corpus" || status=$?
    fi
done
exit $status
