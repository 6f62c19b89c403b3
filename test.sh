#!/usr/bin/env bash
# Installs what is missing, builds everything with debug information and
# runs every test (the window tests on Qt's offscreen platform, so no
# display is needed); then runs the engine tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (engine only, no Qt); last
# builds the engine, its tests and kyv-cli with clang, and kyv and kyv-cli
# as run.sh builds them, where any warning fails the build. Exits non-zero
# on any failure.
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

test_dir="$KYV_ROOT/build/test"
kyv_configure "$test_dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
cmake --build "$test_dir"
QT_QPA_PLATFORM=offscreen LOCPATH="$locale_dir" \
  ctest --test-dir "$test_dir" --output-on-failure -j "$jobs"

asan_dir="$KYV_ROOT/build/asan"
kyv_configure "$asan_dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKYV_SANITIZE=ON -DKYV_ENGINE_ONLY=ON \
  -DKYV_BENCH=OFF
cmake --build "$asan_dir"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LOCPATH="$locale_dir" ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs" -L engine

# Warnings are errors, so building with the second compiler (optimised,
# with assertions off) is the whole check; its tests need not run again.
clang_dir="$KYV_ROOT/build/clang"
kyv_configure "$clang_dir" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Release -DKYV_ENGINE_ONLY=ON -DKYV_BENCH=OFF
cmake --build "$clang_dir"

# The release build that run.sh makes, so GCC's optimised-build warnings
# (errors here) are caught too.
kyv_configure "$KYV_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DKYV_TESTS=OFF -DKYV_BENCH=OFF
cmake --build "$KYV_ROOT/build/release" --target kyv-cli kyv
