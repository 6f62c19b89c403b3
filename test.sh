#!/usr/bin/env bash
# Installs what is missing, builds everything with debug information and
# runs every test; then runs the engine tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
KYV_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$KYV_ROOT/tools/setup.sh"
jobs=$(nproc)

kyv_install_missing

test_dir="$KYV_ROOT/build/test"
kyv_configure "$test_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
cmake --build "$test_dir"
ctest --test-dir "$test_dir" --output-on-failure -j "$jobs"

asan_dir="$KYV_ROOT/build/asan"
kyv_configure "$asan_dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKYV_SANITIZE=ON -DKYV_ENGINE_ONLY=ON \
  -DKYV_BENCH=OFF
cmake --build "$asan_dir"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs" -L engine
