#!/usr/bin/env bash
# Installs what is missing, builds the release programs and runs kyv-cli:
# on examples/hello.txt, or with the arguments given.
set -euo pipefail
KYV_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$KYV_ROOT/tools/setup.sh"

kyv_install_missing
kyv_configure "$KYV_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DKYV_TESTS=OFF -DKYV_BENCH=OFF
cmake --build "$KYV_ROOT/build/release" --target kyv-cli

cli="$KYV_ROOT/build/release/src/kyv-cli"
if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi
exec "$cli" "$KYV_ROOT/examples/hello.txt"
