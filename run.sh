#!/usr/bin/env bash
# Installs what is missing and builds the release programs. Without
# arguments it opens examples/hello.txt in the desktop program kyv when a
# display is there, the build has kyv, and neither CI nor KYV_HEADLESS is
# set; otherwise it solves that file with kyv-cli. Arguments always go to
# kyv-cli.
set -euo pipefail
KYV_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$KYV_ROOT/tools/setup.sh"

kyv_install_missing
kyv_configure "$KYV_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DKYV_TESTS=OFF -DKYV_BENCH=OFF -DKYV_PCH=OFF
# The desktop program only where the configuration has it (not with
# -DKYV_DESKTOP=OFF or -DKYV_ENGINE_ONLY=ON).
targets=(kyv-cli)
if cmake --build "$KYV_ROOT/build/release" --target help 2>/dev/null |
  grep -Eq '^(\.\.\. )?kyv(: |$)'; then
  targets+=(kyv)
fi
cmake --build "$KYV_ROOT/build/release" --target "${targets[@]}"

cli="$KYV_ROOT/build/release/src/kyv-cli"
if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi
hello="$KYV_ROOT/examples/hello.txt"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${CI:-}" ] &&
  [ -z "${KYV_HEADLESS:-}" ] && [ "${#targets[@]}" -gt 1 ]; then
  exec "$KYV_ROOT/build/release/src/kyv" "$hello"
fi
exec "$cli" "$hello"
