#!/usr/bin/env bash
# Installs what is missing, then:
#  1. builds everything (engine, desktop program, tests, benchmarks) with
#     GCC, AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
#     test in that build (the window tests on Qt's offscreen platform, so
#     no display is needed);
#  2. compiles the engine, its tests and kyv-cli with clang, the engine
#     under AddressSanitizer and UndefinedBehaviorSanitizer with libFuzzer's
#     coverage feedback, and runs the fuzz target of every file reader for
#     a bounded number of inputs from its seed corpus;
#  3. builds kyv and kyv-cli as run.sh builds them (GCC, optimised).
# Warnings are errors in every build. Exits non-zero on any failure.
# With ccache installed every build goes through it.
set -euo pipefail
KYV_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$KYV_ROOT/tools/setup.sh"
jobs=$(nproc)

kyv_install_missing

# Includes must follow the layer order before anything is built.
"$KYV_ROOT/tools/check-layers.sh"

# A decimal-comma locale of our own, so the tests can show that the C
# locale never changes number text. The system's locale settings stay.
locale_dir="$KYV_ROOT/build/locale"
if [ ! -d "$locale_dir/de_DE.UTF-8" ]; then
  mkdir -p "$locale_dir"
  localedef -i de_DE -f UTF-8 "$locale_dir/de_DE.UTF-8" >/dev/null 2>&1 ||
    echo "Note: could not build the de_DE.UTF-8 test locale"
fi

# Line tables (-g1) are all a sanitizer report needs, and keep the build a
# fraction of the size full debug information makes it.
asan_dir="$KYV_ROOT/build/asan"
kyv_configure "$asan_dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DKYV_SANITIZE=ON
cmake --build "$asan_dir"
# Leaks are looked for in our own code; Qt and the font libraries keep
# caches for the life of the process, which the window tests leave alone.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$KYV_ROOT/tests/support/lsan-suppressions.txt
QT_QPA_PLATFORM=offscreen LOCPATH="$locale_dir" \
  ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs"

# Warnings are errors, so compiling with the second compiler is the whole
# check: the engine's tests are compiled, not linked or run again. Clang
# warns from its front end alone, so no optimisation is needed to see them;
# NDEBUG as in an optimised build. The same one engine build is the fuzzed
# one (KYV_FUZZ: sanitizers and coverage feedback), so fuzzing costs no
# second copy of the engine.
clang_dir="$KYV_ROOT/build/clang-fuzz"
kyv_configure "$clang_dir" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" -DKYV_ENGINE_ONLY=ON \
  -DKYV_BENCH=OFF -DKYV_TESTS_COMPILE_ONLY=ON -DKYV_FUZZ=ON
cmake --build "$clang_dir"
# Every file reader on damaged and mutated files: a fixed number of
# inputs from a fixed seed, so a run is repeatable; a finding fails.
# Entropic scheduling pays off only over long campaigns.
KYV_FUZZ_JOBS=$jobs \
  "$KYV_ROOT/fuzz/run-fuzzers.sh" "$clang_dir" 500 60 -entropic=0

# The release build that run.sh makes, so GCC's optimised-build warnings
# (errors here) are caught too. No precompiled headers there: GCC 12 at -O3
# reports string copies of the standard library it otherwise keeps quiet.
kyv_configure "$KYV_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DKYV_TESTS=OFF -DKYV_BENCH=OFF -DKYV_PCH=OFF
cmake --build "$KYV_ROOT/build/release" --target kyv-cli kyv
