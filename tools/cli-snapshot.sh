#!/usr/bin/env bash
# cli-snapshot.sh KYV_CLI OUT_DIR [FILE...] - runs kyv-cli on every file of
# examples/ (documents, text files and their subfolders) and on the FILEs
# given, and writes each run's standard output, standard error and exit
# code to OUT_DIR/<name>.out. Two snapshots of the same inputs, taken
# before and after a change that should not alter behaviour, are compared
# with `diff -r`.
set -uo pipefail
cli=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
# A copy of the inputs: a run may write files beside its input, and files
# name their tables relative to themselves.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples" "$work/examples"
mkdir "$work/given"
for f in "$@"; do cp "$f" "$work/given/"; done
mapfile -t files < <(cd "$work" && find examples given -type f \
  \( -iname '*.txt' -o -iname '*.kyv' -o -iname '*.xpt' \) | sort)
for f in "${files[@]}"; do
  name=${f//\//_}
  dir=$work/$(dirname "$f")
  {
    (cd "$dir" && timeout 120 "$cli" "$(basename "$f")" 2>"$work/stderr")
    echo "exit $?"
    echo "--- stderr"
    # The run's duration differs from run to run.
    sed 's/^Elapsed time = .* sec$/Elapsed time = (not compared)/' "$work/stderr"
  } >"$out/$name.out"
done
echo "$(ls "$out" | wc -l) runs in $out"
