// SumProduct.cpp - SUM(term, i=a,b) and PRODUCT(term, i=a,b) expanded
// while the statement is compiled: one copy of the term per index value,
// the index replaced by that value, joined by the operator and handed to
// the translator through the continuation chain.
#include "compiler/SumProduct.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/IndexExpressions.h"
#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "platform/FixedText.h"

namespace kyv {

inline constexpr std::int32_t kDuplicateHelpContext = 102;
// A stand-alone translation fixes nothing, so its limits only stand in.
inline constexpr std::int32_t kStandAloneLower = 1;
inline constexpr std::int32_t kStandAloneUpper = 2;
inline constexpr char kExpansionEndMark = static_cast<char>(kTokExpansionEnd);

namespace {

// The parts of an indexed call SUM(term, index=first,last).
struct IndexedCallRec {
  std::string term;
  std::string index;      // as written
  std::string first;      // lower-limit text
  std::string last;       // upper-limit text
  std::size_t close = 0;  // the call's ")" in the statement text
};

}  // namespace

static std::string SumProductLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A delimiter, or the mark a blank inside brackets became: the index of
// X[ i] stands between "[" and that mark.
static bool EndsWord(char c) {
  return c == kBracketBlankMark || IsDelimiter(c);
}

// Whether text[pos, pos + len) has a word's end or an end of the text on
// either side.
static bool StandsAlone(std::string_view text, std::size_t pos,
                        std::size_t len) {
  const std::size_t after = pos + len;
  return (pos == 0 || EndsWord(text[pos - 1])) &&
         (after == text.size() || EndsWord(text[after]));
}

// `text` with every whole-word occurrence of `word` replaced by `value`.
static std::string ReplaceWholeWord(std::string_view text,
                                    std::string_view word,
                                    std::string_view value, bool ignore_case) {
  if (word.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view here = text.substr(i, word.size());
    const bool same = ignore_case ? EqualsNoCase(here, word) : here == word;
    if (same && StandsAlone(text, i, word.size())) {
      out += value;
      i += word.size();
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Splits the call whose "(" stands at `open`; false when it has no index
// range i=a,b (the list form).
static bool SplitIndexedCall(std::string_view text, std::size_t open,
                             IndexedCallRec& parts) {
  std::size_t separator = open + 1;
  if (!FindNextArgSeparator(text, separator)) return false;
  const std::size_t close = MatchingParen(text, open);
  if (close == std::string_view::npos || close < separator) return false;
  const std::string_view range =
      text.substr(separator + 1, close - separator - 1);
  const std::size_t equals = range.find('=');
  if (equals == std::string_view::npos) return false;
  std::size_t limits = equals + 1;
  if (!FindNextArgSeparator(range, limits)) return false;
  parts.term = text.substr(open + 1, separator - open - 1);
  parts.index = range.substr(0, equals);
  parts.first = range.substr(equals + 1, limits - equals - 1);
  parts.last = range.substr(limits + 1);
  parts.close = close;
  return true;
}

static bool IsDuplicateLoopVariable(std::string_view upper_name) {
  const auto& loops = CompilationState().DuplicateChain;
  return std::find(loops.begin(), loops.end(), upper_name) != loops.end();
}

// Puts a limit's value in place of its text in the stored statement and
// marks the statement not reusable, so that a changed value forces a new
// translation.
static void WriteLimitValue(std::string_view limit, std::int32_t value) {
  const std::string digits = std::to_string(value);
  if ((limit.size() == 1 && IsAsciiDigit(limit[0])) || limit == digits) return;
  EquationRec* eqn = G().CurrentEqn;
  if (!eqn) return;
  // The not-reusable mark of an earlier limit is no part of the text.
  const std::size_t from = eqn->PEqn.starts_with('~') ? 1 : 0;
  eqn->PEqn.replace(from, std::string::npos,
                    ReplaceWholeWord(std::string_view(eqn->PEqn).substr(from),
                                     limit, digits, /*ignore_case=*/false));
  MarkNotReusable();
}

// The value of a limit. A stand-alone translation uses stand-ins, except
// for the upper limit while a macro or remote command runs.
static std::int32_t LimitValue(std::string_view limit, std::string_view index,
                               bool is_upper) {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  if (comp.StandAloneTranslation && !(is_upper && CommandDriven()))
    return is_upper ? kStandAloneUpper : kStandAloneLower;
  const std::int32_t value = EvalLoopLimit(limit, index);
  if (HasError(g)) return value;
  WriteLimitValue(limit, value);
  return value;
}

static void AppendSumProdInfo(std::unique_ptr<SumProdInfoRec> info) {
  EquationRec* eqn = G().CurrentEqn;
  if (!eqn) return;
  std::unique_ptr<SumProdInfoRec>* slot = &eqn->FirstSumProdInfo;
  while (*slot) slot = &(*slot)->next;
  *slot = std::move(info);
}

// Joined by "*", a term holding "+" or "-" outside parentheses would share
// its last summand with the next term's first (1+1/j gave 1+1/1*1+1/2),
// so such a term goes in parentheses. Joined by "+", every term keeps its
// value: no operator of a term binds more loosely than "+".
static bool NeedsParentheses(char op, std::string_view term) {
  if (op != '*') return false;
  std::int32_t depth = 0;
  for (const char c : term) {
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      --depth;
    } else if (depth == 0 && (c == '+' || c == '-')) {
      return true;
    }
  }
  return false;
}

// One chunk per index value: the term with the index replaced, then the
// operator and a continuation mark, or, after the last, the separator, the
// two end marks and the statement's rest from the call's ")" on. A stop
// request leaves the chain empty with error 58.
static void FillContinuationChain(char op, std::string_view term,
                                  std::string_view index, std::string_view rest,
                                  std::int32_t low, std::int32_t high) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const bool wrap = NeedsParentheses(op, term);
  // Counted in 64 bits, so an upper limit at the top of the range ends.
  for (std::int64_t i = low; i <= high; ++i) {
    CheckUserAbort();
    if (HasError(g)) {
      comp.ContinuationChain.clear();
      return;
    }
    std::string chunk =
        ReplaceWholeWord(term, index, std::to_string(i), /*ignore_case=*/true);
    if (wrap) chunk = '(' + chunk + ')';
    if (i < high) {
      chunk += op;
      chunk += kContinuationMark;
    } else {
      chunk += g.ArgSeparator;
      chunk.append(2, kExpansionEndMark);
      chunk += rest;
    }
    comp.ContinuationChain.push_back(std::move(chunk));
  }
}

static void Expand(char op, BuiltinCallRec& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  IndexedCallRec parts;
  if (!SplitIndexedCall(call.text, call.open, parts)) {
    if (!HasError(g)) SetError(kErrNoIndexRange);
    return;
  }
  const std::string index = CutText(parts.index, kNameCapacity);
  const std::string upper_index = UpperAscii(index);
  if (IsDuplicateLoopVariable(upper_index)) {
    const std::string_view typed = std::string_view(call.text).substr(
        call.name_start, call.open - call.name_start);
    SetError(kErrDuplicateIndexInSum, upper_index, upper_index,
             std::string(typed) + " function");
    g.NextHelpContext = kDuplicateHelpContext;
    return;
  }
  auto info = std::make_unique<SumProdInfoRec>();
  info->FirstS = parts.first;
  info->LastS = parts.last;
  const std::int32_t low = LimitValue(parts.first, index, false);
  if (HasError(g)) return;
  const std::int32_t high = LimitValue(parts.last, index, true);
  if (HasError(g)) return;
  info->Index = SumProductLowerAscii(index);
  info->Term = parts.term;
  AppendSumProdInfo(std::move(info));
  if (!comp.ContinuationChain.empty()) {
    // The chain holds the rest of an enclosing expansion.
    SetError(kErrNestedSumProduct, call.entry.UpperName);
    return;
  }
  if (high < low) {
    SetError(kErrSumLimitsReversed);
    return;
  }
  if (std::int64_t{high} - low + 1 > kMaxExpansion) {
    SetError(kErrExpansionTooLarge,
             std::string(call.entry.UpperName) + " function",
             std::to_string(kMaxExpansion), "terms");
    return;
  }
  FillContinuationChain(op, parts.term, index,
                        std::string_view(call.text).substr(parts.close), low,
                        high);
  if (HasError(g)) return;
  call.text.erase(call.open + 1);
  call.text += kContinuationMark;
}

static bool TakesCallHelpContext(const ErrorStateRec& e) {
  return IsError(e, kErrLoopLimit) || IsError(e, kErrNestedSumProduct) ||
         IsError(e, kErrNoIndexRange) || IsError(e, kErrSumLimitsReversed) ||
         IsError(e, kErrExpansionTooLarge);
}

void ExpandSumProduct(char op, BuiltinCallRec& call) {
  try {
    Expand(op, call);
  } catch (const std::bad_alloc&) {
    CompilationState().ContinuationChain.clear();
    ReportOutOfMemory();
    return;
  }
  Globals& g = G();
  if (TakesCallHelpContext(g)) g.NextHelpContext = call.entry.HelpContext;
}

bool FindNextArgSeparator(std::string_view text, std::size_t& pos) {
  const char separator = G().ArgSeparator;
  std::int32_t depth = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (--depth < 0) break;  // the list the search began in ends
    } else if (c == separator && depth == 0) {
      return true;
    }
  }
  pos = text.size();
  return false;
}

}  // namespace kyv
