// TextRoutines.h - small text routines shared by the compiler, the file
// readers and the windows: replacing text, quotes and argument separators,
// number-text clean-up, trimming, list sort orders and the character
// complement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/BookMarkRec.h"

namespace kyv {

// Replaces every occurrence of `sub` in `s` (case-sensitive), searching
// again from the start after each replacement and cutting `s` after each
// one to `max_len` (never more than a short string's 255 characters).
// When `repl` holds `sub`, the search resumes behind each replacement
// instead, so the routine always ends. An empty `sub` changes nothing.
void ReplaceAllShort(std::string_view sub, std::string_view repl,
                     std::string& s, std::size_t max_len);

// ReplaceAllShort without a length limit.
void ReplaceAllAnsi(std::string_view sub, std::string_view repl,
                    std::string& s);

// `s` with every occurrence of `sub` replaced by `repl`, matched without
// regard to ASCII case. Text already produced is never searched again, so
// any `repl` is allowed; the text between occurrences keeps its case.
std::string ReplaceAllNoCase(std::string_view sub, std::string_view repl,
                             std::string_view s);

// True when 1-based position `p` of `text` lies inside a pair of single
// quotes (the quotes count as inside); that character then becomes the
// non-breaking blank (character 160), which scanners do not take for a
// separator.
[[nodiscard]] bool ProtectQuotedChar(std::string& text, std::int32_t p);

// `s` without its first and last character when both are single quotes
// (a lone quote gives the empty text); otherwise `s`.
std::string UnquoteShortStr(std::string_view s);

// 1-based position of the first ArgSeparator or blank outside square
// brackets and single quotes; the length of `s` + 1 when there is none.
std::int32_t FindArgSeparator(std::string_view s);

// `s` without its digit-group separators when it holds only number
// characters and digit-group separators; otherwise `s` unchanged.
std::string StripThousandSepIfNumeric(std::string_view s);

// `s` with its first "." made "," when the decimal separator is a comma.
std::string LocalizeDecimalPoint(std::string_view s);

// Sort order of variable lists: by upper-case name before any "[", then
// by a one-dimensional whole-number index, so X[9] comes before X[10].
// -1 or 1; 0 when `a` and `b` are the same object, or the names are equal
// and the indexes are missing, two-dimensional or not whole numbers.
// Equal indexes give 1. Use `CompareArrayVarNames(a, b) < 0` as the less
// of std::stable_sort.
int CompareArrayVarNames(const std::string& a, const std::string& b);

// -1, 0 or 1 by the byte order of the captions.
int CompareBookmarkCaptions(const BookMarkRec& a, const BookMarkRec& b);
// -1, 0 or 1 by line number.
int CompareBookmarkLines(const BookMarkRec& a, const BookMarkRec& b);

// `s` without blanks and control characters (bytes up to 32) at both ends,
// as a trim of typed text drops them.
std::string_view TrimBlanksAndControls(std::string_view s);

// `s` without blanks (character 32 only) at both ends.
std::string_view TrimSpaces(std::string_view s);

// `s` without blanks (character 32 only) at its end.
std::string_view TrimTrailingSpaces(std::string_view s);

// Every byte c of `s` made 255 - c; applying it twice gives `s` back.
std::string InvertChars(std::string_view s);

}  // namespace kyv
