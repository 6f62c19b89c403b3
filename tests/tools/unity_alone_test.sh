#!/usr/bin/env bash
# unity_alone_test.sh ROOT - tools/unity-alone.py names one file of each
# pair that must not share a unity batch (a helper or constant of the same
# name with internal linkage, a name a header declares, a macro) and no
# file of a pair that may: members defined out of their classes, public
# overloads, names in other targets, names only in comments and strings.
# On the real tree every file it names exists.
set -uo pipefail
root=$1
tool="$root/tools/unity-alone.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/src"
fail=0

# plant PATH TEXT: writes TEXT to $src/PATH.
plant() { mkdir -p "$(dirname "$src/$1")"; printf '%s\n' "$2" >"$src/$1"; }

# Static and anonymous helpers of one name, of different signatures: in a
# batch they would overload each other.
plant a/One.cpp 'static int Twice(int x) { return 2 * x; }'
plant a/Two.cpp 'namespace kyv {
namespace {
long Twice(long x) { return x + x; }
}  // namespace
}  // namespace kyv'
# File-scope constants are internal.
plant b/One.cpp 'constexpr double kLimit = 1;'
plant b/Two.cpp 'namespace kyv {
const int kLimit[2] = {2, 3};
}  // namespace kyv'
# A static helper named as a function a header declares, which any file
# may include.
plant c/Text.h 'bool IsDigit(char32_t c);'
plant c/One.cpp 'static bool IsDigit(char c) { return c >= 48 && c <= 57; }'
plant k/Text.cpp 'bool IsDigit(char32_t c) { return c < 58; }'
# A macro of one file reaches the files after it in a batch.
plant d/One.cpp '#define LIMIT 3'
plant d/Two.cpp 'namespace { enum class LIMIT { kLow }; }'
# The desktop's ui folders are one target.
plant e/ui/One.cpp 'namespace { struct Row { int n; }; }'
plant f/ui/Two.cpp 'namespace {
struct Row {
  double x;
};
}'
# Pairs that may share a batch.
plant g/One.cpp 'void Solver::Run() { static int calls = 0; ++calls; }
void Print(int n) {}'
plant g/Two.cpp 'void Plot::Run() {}
void Print(double x) {}
struct Plot::Row {};'
plant h/One.cpp 'static int Helper() { return 1; }'
plant i/One.cpp 'static int Helper() { return 2; }'
plant j/One.cpp 'static int Scale() { return 1; }'
plant j/Two.cpp '// static int Scale() { return 2; }
const char* text = "static int Scale() { return 3; }";
/* namespace { int Scale; } */'
# An inline constant, defined alike in two files.
plant n/One.cpp 'namespace kyv {
inline constexpr double kVersion = 9.37;
}  // namespace kyv'
plant n/Two.cpp 'inline constexpr double kVersion = 9.37;'
# A digit separator is no character literal.
plant l/One.cpp "constexpr long kBig = 1'000;
static int Pair() { return 2; }"
plant l/Two.cpp 'static int Pair() { return 3; }'
# A using-directive at file scope reaches the files after it.
plant m/One.cpp 'namespace kyv {
using namespace chain;
}  // namespace kyv'
plant m/Two.cpp 'namespace kyv {
void Walk() { using namespace chain; }
}  // namespace kyv'
# The unity build's own name of each file (UNITY_BUILD_UNIQUE_ID) keeps
# what it holds apart; a static helper beside it is still the file's
# internal name.
plant o/One.cpp 'namespace kyv {
namespace KYV_BENCH_UID {
constexpr int kRows = 10;
void BM_Fill(int n) {}
}  // namespace KYV_BENCH_UID
}  // namespace kyv'
plant o/Two.cpp 'namespace kyv {
namespace KYV_BENCH_UID {
constexpr int kRows = 20;
static void BM_Fill(long n) {}
}  // namespace KYV_BENCH_UID
static int Rows() { return 2; }
}  // namespace kyv'
plant o/Three.cpp 'static int Rows() { return 3; }'

out=$(python3 "$tool" "$src") || { echo "FAIL: the tool failed"; exit 1; }

# expect_one NAME A B: exactly one of A and B is named.
expect_one() {
  local n
  n=$(grep -c -x -e "$2" -e "$3" <<<"$out")
  if [ "$n" -eq 1 ]; then echo "ok: $1"; else
    echo "FAIL: $1: $n of $2, $3 named"; fail=1; fi
}
# expect_none NAME FILE...: none of the files is named.
expect_none() {
  local name=$1 f
  shift
  for f in "$@"; do
    if grep -q -x -e "$f" <<<"$out"; then
      echo "FAIL: $name: $f named"; fail=1; return
    fi
  done
  echo "ok: $name"
}

expect_one "static and anonymous overloads" a/One.cpp a/Two.cpp
expect_one "file-scope constants" b/One.cpp b/Two.cpp
if grep -q -x c/One.cpp <<<"$out"; then echo "ok: name a header declares"
else echo "FAIL: name a header declares: c/One.cpp not named"; fail=1; fi
expect_none "a public definition of a header's function" k/Text.cpp
expect_one "macro" d/One.cpp d/Two.cpp
expect_one "ui folders together" e/ui/One.cpp f/ui/Two.cpp
expect_none "members and public overloads" g/One.cpp g/Two.cpp
expect_none "other targets" h/One.cpp i/One.cpp
expect_none "comments and strings" j/One.cpp j/Two.cpp
expect_one "digit separators" l/One.cpp l/Two.cpp
expect_one "inline definitions" n/One.cpp n/Two.cpp
if grep -q -x m/One.cpp <<<"$out"; then echo "ok: using-directive"
else echo "FAIL: using-directive: m/One.cpp not named"; fail=1; fi
expect_none "a using-directive in a function" m/Two.cpp
expect_none "names in a file's own unity namespace" o/One.cpp
expect_one "a helper beside a file's own namespace" o/Two.cpp o/Three.cpp
[ "$(wc -l <<<"$out")" -eq 9 ] ||
  { echo "FAIL: named more than the pairs:"; echo "$out"; fail=1; }

# The real tree: each named file exists.
if real=$(python3 "$tool" "$root/src"); then
  while read -r f; do
    [ -f "$root/src/$f" ] || { echo "FAIL: names $f, no such file"; fail=1; }
  done <<<"$real"
  echo "ok: the tree ($(wc -l <<<"$real") files alone)"
else
  echo "FAIL: the tool failed on the tree"; fail=1
fi
exit $fail
