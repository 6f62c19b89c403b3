#!/usr/bin/env bash
# run-fuzzers.sh BUILD_DIR [RUNS] [SECONDS] [LIBFUZZER_FLAGS...] - runs
# every fuzz target that BUILD_DIR holds (configured with -DKYV_FUZZ=ON)
# from its seed corpus fuzz/NAME/seeds for RUNS inputs (default 500) with
# a fixed seed, each for at most SECONDS (default 60), two targets at a
# time (KYV_FUZZ_JOBS to change). An input that crashes, breaks a
# sanitizer's rule, runs longer than 10 s or needs more than 2 GB is kept
# in fuzz/NAME/crashes-found/; the log of each target is
# BUILD_DIR/fuzz/NAME.log. Exits non-zero when any target found something.
set -uo pipefail
fuzz_root=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-fuzzers.sh BUILD_DIR [RUNS] [SECONDS]}" && pwd)
runs=${2:-500}
seconds=${3:-60}
shift $(($# < 3 ? $# : 3))
jobs=${KYV_FUZZ_JOBS:-2}

# As test.sh's sanitizer build runs its tests, unless the caller says
# otherwise; a small quarantine, since every input starts the program
# afresh and a large one makes each start fault in new pages.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}:quarantine_size_mb=16
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$fuzz_root/../tests/support/lsan-suppressions.txt}

# fuzz_one NAME: runs one target; its status is the target's.
fuzz_one() {
  local name=$1
  shift
  local program="$build/fuzz/kyv_fuzz_$name"
  local log="$build/fuzz/$name.log"
  local found="$fuzz_root/$name/crashes-found"
  # New inputs go to a corpus of this run, never to the seeds.
  local corpus="$build/fuzz/corpus/$name"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$found"
  if [ ! -x "$program" ]; then
    echo "fuzz $name: $program is missing"
    return 1
  fi
  if "$program" -runs="$runs" -seed=1 -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$found/" "$@" \
      "$corpus" "$fuzz_root/$name/seeds" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
    return 0
  fi
  echo "fuzz $name: FOUND A FAULT (input in $found/, log $log):"
  grep -E 'ERROR|SUMMARY|Test unit written|#[0-9]+ 0x.* in kyv::' "$log" |
    head -n 20
  return 1
}

names=()
for seeds in "$fuzz_root"/*/seeds; do
  names+=("$(basename "$(dirname "$seeds")")")
done

failed=()
declare -A running=()
for name in "${names[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    wait -n -p done_pid
    status=$?
    [ "$status" -ne 0 ] && failed+=("${running[$done_pid]}")
    unset "running[$done_pid]"
  done
  fuzz_one "$name" "$@" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p done_pid
  status=$?
  [ "$status" -ne 0 ] && failed+=("${running[$done_pid]}")
  unset "running[$done_pid]"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]}"
  exit 1
fi
echo "fuzz: no fault found in ${#names[@]} targets"
