#!/usr/bin/env bash
# Installs what is missing, then:
#  1. builds everything (engine, desktop program, tests, benchmarks, fuzz
#     targets) with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
#     runs every test in that build, each suite as one process (the cli
#     suite as four, each a shard of its cases; the window
#     tests on Qt's offscreen platform, so no display is needed), then the
#     fuzz target of every file reader for a bounded number of inputs from
#     its seed corpus;
#  2. builds kyv and kyv-cli as run.sh builds them (GCC, optimised),
#     compiles every test with GCC in the same build, without linking, and
#     builds the benchmarks there without running them.
# Warnings are errors in every build. Exits non-zero on any failure.
# With ccache installed every build goes through it.
set -euo pipefail
KYV_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$KYV_ROOT/tools/setup.sh"
jobs=$(nproc)

kyv_install_missing

# Paths in the tree reach ccache relative to the build folder, so that a
# fresh clone elsewhere finds the objects of an earlier one, where the
# cache persists. A define holding a path (the tests' data folders) keeps
# each clone's test objects its own.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$KYV_ROOT}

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
# fraction of the size full debug information makes it. Clang compiles a
# sanitized file in about half the time GCC takes.
asan_dir="$KYV_ROOT/build/sanitize"
kyv_configure "$asan_dir" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DKYV_SANITIZE=ON -DKYV_TEST_PER_SUITE=ON \
  -DKYV_FUZZ=ON -DKYV_UNITY=ON
cmake --build "$asan_dir"
# Leaks are looked for in our own code; Qt and the font libraries keep
# caches for the life of the process, which the window tests leave alone.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$KYV_ROOT/tests/support/lsan-suppressions.txt
# The suites wait on the programs they start and on the disk much of the
# time: twice as many side by side as there are cores keep the cores busy.
QT_QPA_PLATFORM=offscreen LOCPATH="$locale_dir" \
  ctest --test-dir "$asan_dir" --output-on-failure -j "$((jobs * 2))"
# Every file reader on damaged and mutated files: a fixed number of
# inputs from a fixed seed, so a run is repeatable; a finding fails.
# Entropic scheduling pays off only over long campaigns. The seconds of
# each target keep the whole run as long as twelve targets of 60 s were.
KYV_FUZZ_JOBS=$jobs \
  "$KYV_ROOT/fuzz/run-fuzzers.sh" "$asan_dir" 500 36 -entropic=0

# The release build that run.sh makes, so GCC's optimised-build warnings
# (errors here) are caught too. No precompiled headers for its libraries
# and programs: GCC 12 at -O3 reports string copies of the standard library
# it otherwise keeps quiet. The tests, compiled unoptimised, share one.
# The other files compile in batches instead (KYV_UNITY), which parse the headers
# and optimise their inline code once a batch: the libraries and programs
# in two thirds of the time. The sanitizer build above is batched the same
# way (its libraries and programs in 70 % of the CPU time file by file).
# Warnings are errors, so compiling the tests with the second compiler is
# the whole check: they are compiled, not linked or run again. The
# benchmarks are built here because this is the build they are measured in.
release_dir="$KYV_ROOT/build/release"
cmake -S "$KYV_ROOT" -B "$release_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKYV_PCH=OFF -DKYV_TESTS_PCH=ON -DKYV_UNITY=ON -DKYV_BENCH=ON \
  -DKYV_TESTS=ON -DKYV_TESTS_COMPILE_ONLY=ON
cmake --build "$release_dir"
