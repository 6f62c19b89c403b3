// UnitStringAlgebra.cpp - unit-term lists, normalisation of unit texts and
// the small text and exponent-set operations of the unit check.
#include "units/UnitStringAlgebra.h"

#include <algorithm>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "units/UnitExpression.h"
#include "units/UnitPowerText.h"

namespace kyv {

// Turns unit texts into lists of names with summed exponents and back again, and supplies small
// tests on texts and exponents. ParseUnitTermLevels sizes the lists for the nesting depth;
// ParseLevels and TakeOneGroup then peel off one prefix or group at a time, scale a group by its
// power and merge it one level up. Text without parentheses ends in AddUnitTerms.
// NormalizeUnitText chains this parse with BuildUnitText and then parses the result as a unit
// expression. The recursion shares one set of lists, and level r uses lists[r + 1] as its scratch
// space.
static constexpr int kMaxTermRounds = 25;
// FindUnitTerm cuts its key to the same length, so two longer names that agree in their first 30
// characters share one entry.
static constexpr std::size_t kTermNameCapacity = 30;
// UnitDimsAgree skips this index, so an angle beside a plain number is no mismatch.
static constexpr int kUnitStringAlgebraAngleDim =
    4;  // index of A among L M T D A ...
// String numbers count from 1; 0 numbers no string.
static constexpr std::int32_t kNoStringNumber = 0;

namespace {
// Shared by the rounds and levels of one ParseUnitTermLevels call.
struct TermLevelState {
  // Stays above 0 while the inside of a group is parsed; ParseLevels needs that to tell a "*"
  // inside a group from one between outer groups.
  int open_groups = 0;  // "(" met and not yet closed
};
}  // namespace

static bool IsDigitOrPoint(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

static bool IsLetter(char c) {
  const char u = UpperAscii(c);
  return u >= 'A' && u <= 'Z';
}

// Letters, "_" and "$"; a digit or point only when no digit or point
// follows it, so h2o and m2 are names and the 2 of m23 is not.
static bool IsNameCharAt(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (IsLetter(c) || c == '_' || c == '$') return true;
  if (!IsDigitOrPoint(c)) return false;
  return i + 1 == text.size() || !IsDigitOrPoint(text[i + 1]);
}

static bool IsExponentChar(char c) { return IsDigitOrPoint(c) || c == '-'; }

// A name already listed keeps its place and spelling and only gains exponent. If the sum becomes 0
// the entry stays in the list.
static void AddTerm(std::string_view name, Real exponent, UnitTermList& list) {
  if (UnitTermRec* term = FindUnitTerm(name, list)) {
    term->Exponent += exponent;
    return;
  }
  list.push_back({CutText(name, kTermNameCapacity), exponent});
}

static void MergeLevel(std::vector<UnitTermList>& lists, std::size_t from,
                       std::size_t to) {
  for (const UnitTermRec& term : lists[from]) {
    AddTerm(term.Name, term.Exponent, lists[to]);
  }
  // Emptied so that the next prefix or group at this depth starts without the names of the last
  // one.
  lists[from].clear();
}

// The power written from `from` on; returns where the power ends. A power
// in parentheses, as the unit check writes negative ones, is unwrapped.
static std::size_t ReadGroupPower(std::string_view text, std::size_t from,
                                  Real& power) {
  // A "^" without a number after it keeps the power 1. A run that is no number gives 0, because
  // ReadUnitPower clears its output before it reads.
  power = 1.0L;
  std::size_t end = from;
  std::string run;
  if (from < text.size() && text[from] == '(') {
    const std::size_t close = text.find(')', from);
    end = close == std::string_view::npos ? text.size() : close + 1;
    run = std::string(text.substr(from + 1, end - from - 1));
    // For "(-2)" the run is "-2)" up to here. A parenthesis that never closes takes the rest of
    // the text as its power.
    if (!run.empty() && run.back() == ')') run.pop_back();
  } else {
    while (end < text.size() && IsExponentChar(text[end])) ++end;
    run = std::string(text.substr(from, end - from));
  }
  std::replace(run.begin(), run.end(), kUnaryMinusMark, '-');
  if (!run.empty()) (void)ReadUnitPower(run, power);
  return end;
}

static bool ParseLevels(std::string text, std::size_t r, Real s,
                        std::vector<UnitTermList>& lists,
                        TermLevelState& state);

// The text before the first "(", without the operator just before it.
static void TakePrefix(std::string& text, std::size_t open, std::size_t r,
                       Real s, std::vector<UnitTermList>& lists,
                       TermLevelState& state) {
  // `open` is above 0, since TakeOneGroup calls this only for a "(" behind other text, so
  // text[open - 1] exists. The operator stays in `text`: "kg/(m*s)" leaves "/(m*s)", and the next
  // round reads the "/" as the sign of the group.
  std::size_t cut = open;
  if (text[open - 1] == '*' || text[open - 1] == '/') cut = open - 1;
  lists[r + 1].clear();
  (void)ParseLevels(text.substr(0, cut), r + 1, s, lists, state);
  MergeLevel(lists, r + 1, r);
  text.erase(0, cut);
}

// One step of a round: a prefix or the first group with its power is
// merged into lists[r] and removed from `text`. False when a group never
// closes.
static bool TakeOneGroup(std::string& text, std::size_t r, Real& s,
                         std::vector<UnitTermList>& lists,
                         TermLevelState& state) {
  int depth = 0;
  std::size_t open_at = 0;
  Real remembered = s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      // Text stands before this "(". It is taken first, and the group waits for a later round in
      // which it has moved to the front.
      if (depth == 0 && i != 0) {
        TakePrefix(text, i, r, s, lists, state);
        return true;
      }
      if (depth == 0) {
        open_at = i;
        remembered = s;
        lists[r + 1].clear();
      }
      ++depth;
      ++state.open_groups;
      continue;
    }
    if (c != ')' || depth == 0) continue;
    if (--depth > 0) {
      --state.open_groups;
      continue;
    }
    (void)ParseLevels(text.substr(open_at + 1, i - open_at - 1), r + 1,
                      remembered, lists, state);
    --state.open_groups;
    std::size_t end = i + 1;
    Real power = 1.0L;
    if (end < text.size() && text[end] == '^') {
      end = ReadGroupPower(text, end + 1, power);
    }
    // For (m/s)^2 the exponents 1 and -1 become 2 and -2 before they join the outer list. Scaling
    // after the merge would also raise names that were there before the group.
    for (UnitTermRec& term : lists[r + 1]) term.Exponent *= power;
    MergeLevel(lists, r + 1, r);
    text.erase(open_at, end - open_at);
    s = remembered;
    return true;
  }
  // Takes back the groups this call counted but did not see closed, so that the shared count is
  // right again for the callers.
  state.open_groups -= depth;
  return depth == 0;
}

static bool ParseLevels(std::string text, std::size_t r, Real s,
                        std::vector<UnitTermList>& lists,
                        TermLevelState& state) {
  // A prefix and the group behind it cost one round each: kg/(m*s) uses two rounds and is then
  // empty.
  for (int round = 0; round < kMaxTermRounds; ++round) {
    if (text.empty()) return true;
    if (text.find('(') == std::string::npos) {
      AddUnitTerms(text, s, lists[r]);
      return true;
    }
    if (text.front() == '*') {
      text.erase(0, 1);
      // In m/((s)*(K)) the inside of the outer group is parsed with sign -1 while open_groups is
      // 1, so this "*" leaves the sign alone and K gets -1 just as s does. Between groups of the
      // outermost text the sign returns to +1.
      if (state.open_groups == 0) s = 1.0L;
    }
    if (!text.empty() && text.front() == '/') {
      text.erase(0, 1);
      s = -s;
    }
    if (!TakeOneGroup(text, r, s, lists, state)) return false;
  }
  return true;
}

static std::string ExponentText(Real e) {
  return WriteUnitPower(DecForm{DecStyle::Auto, G().AutoSigDigits}, e);
}

static void AppendTerms(std::string& text, const UnitTermList& list,
                        bool negative) {
  bool first = true;
  for (const UnitTermRec& term : list) {
    // An exponent of 0 is skipped on both sides, so a name that has cancelled out disappears from
    // the text.
    if (negative ? term.Exponent >= 0.0L : term.Exponent <= 0.0L) continue;
    if (!first) text += '-';
    first = false;
    text += term.Name;
    const Real magnitude = negative ? -term.Exponent : term.Exponent;
    KYV_GCC12_STRING_WARNINGS_OFF
    if (magnitude != 1.0L) text += "^" + ExponentText(magnitude);
    KYV_GCC12_STRING_WARNINGS_ON
  }
}

// A hyphen counts only at the front, so "kg-m" passes as a single unit here although it is a
// product.
static bool IsCompound(std::string_view text) {
  return text.starts_with('-') ||
         text.find_first_of("*/^") != std::string_view::npos;
}

// The string a string parameter's value numbers. A value that numbers no
// string (one not yet set, or no whole number) reads as the table's text
// for a missing entry, as any unknown number does.
static std::string StringNumberText(Real value) {
  const auto number = RoundToInt32(value);
  return StringTableText(number ? *number : kNoStringNumber);
}

}  // namespace kyv

// The pointer leads into the vector and is void after the next push_back. AddTerm is finished with
// it before it lets the list grow.
kyv::UnitTermRec* kyv::FindUnitTerm(std::string_view name, UnitTermList& list) {
  const std::string_view key = name.substr(0, kTermNameCapacity);
  for (UnitTermRec& term : list) {
    if (EqualsNoCase(term.Name, key)) return &term;
  }
  return nullptr;
}

// "kg-m/s^2" with sign 1 gives kg 1 and m 1; the "/" then turns the running sign to -1, and the
// power 2 makes s -2. The hyphen between names is no name character and merely separates them.
void kyv::AddUnitTerms(std::string_view text, Real sign, UnitTermList& list) {
  Real s = sign;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '/') s = -s;
    if (!IsNameCharAt(text, i)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && IsNameCharAt(text, j)) ++j;
    const std::string_view name = text.substr(i, j - i);
    Real exponent = s;
    if (j < text.size() && text[j] == '^') {
      ++j;
      if (j < text.size() && text[j] == kUnaryMinusMark) {
        s = -s;
        ++j;
      }
      std::size_t k = j;
      while (k < text.size() && IsExponentChar(text[k])) ++k;
      // With nothing behind the "^" the exponent stays the plain sign, as if no power were
      // written.
      if (k > j) {
        Real value = 0.0L;
        (void)ReadUnitPower(text.substr(j, k - j), value);
        exponent = s * value;
      }
      j = k;
    }
    AddTerm(name, exponent, list);
    i = j;
  }
}

bool kyv::ParseUnitTermLevels(std::string_view text, std::size_t level,
                              Real sign, std::vector<UnitTermList>& lists) {
  // Each level below `level` comes from one "(" of the text; sized once so
  // no list moves while the recursion works on it.
  const std::size_t depth =
      level +
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '(')) + 2;
  // The lists only grow, and lists[level] is not cleared, so the names add to what the caller
  // already has there. Level 1 with two "(" gives 5 lists, while the deepest index the recursion
  // touches is 3.
  if (lists.size() < depth) lists.resize(depth);
  TermLevelState state;
  return ParseLevels(std::string(text), level, sign, lists, state);
}

std::string kyv::BuildUnitText(const UnitTermList& list) {
  std::string text;
  AppendTerms(text, list, /*negative=*/false);
  const bool any_negative =
      std::any_of(list.begin(), list.end(),
                  [](const UnitTermRec& t) { return t.Exponent < 0.0L; });
  if (!any_negative) return text;
  // With s -2 alone the first pass writes nothing, so the text starts as "1/" and ends as "1/s^2".
  text += text.empty() ? "1/" : "/";
  AppendTerms(text, list, /*negative=*/true);
  return text;
}

std::string kyv::NormalizeUnitText(std::string_view text) {
  std::vector<UnitTermList> lists;
  std::string result;
  // The terms are gathered in lists[1]. A group that never closes leaves the result empty, and the
  // steps below then run on the empty text.
  if (ParseUnitTermLevels(text, 1, 1.0L, lists)) {
    result = CutText(BuildUnitText(lists[1]), kShortTextCapacity);
    ReplaceAllShort("dim-", "", result, kShortTextCapacity);
    ReplaceAllShort("-dim", "", result, kShortTextCapacity);
  }
  // Errors from before are dropped here, so what is pending on return comes from parsing the
  // result alone.
  ClearError();
  UnitDims dims{};
  const Real factor = ParseUnitExpression(result, dims);
  KYV_GCC12_STRING_WARNINGS_OFF
  if (factor == 1.0L && IsDimensionless(dims)) result = "-";
  KYV_GCC12_STRING_WARNINGS_ON
  return result;
}

std::string kyv::Parenthesize(std::string_view text) {
  KYV_GCC12_STRING_WARNINGS_OFF
  return "(" + std::string(text) + ")";
  KYV_GCC12_STRING_WARNINGS_ON
}

std::string kyv::ParenthesizeIfCompound(std::string_view text) {
  if (!IsCompound(text)) return std::string(text);
  // "(m)*(s)" begins and ends with parentheses too, but its second "(" shows that they need not be
  // one pair, so it is wrapped again.
  const bool enclosed = text.size() >= 2 && text.front() == '(' &&
                        text.back() == ')' &&
                        text.substr(1).find('(') == std::string_view::npos;
  if (enclosed) return std::string(text);
  return Parenthesize(text);
}

std::string kyv::ParenthesizeIfSum(std::string_view text) {
  if (text.find_first_of("-+") == std::string_view::npos) {
    return std::string(text);
  }
  return Parenthesize(text);
}

std::string kyv::DimIfEmpty(std::string_view text) {
  return text.empty() ? "dim" : std::string(text);
}

std::string kyv::RemoveDimFactors(std::string_view text) {
  std::string s = UpperAscii(text);
  // "dim*dim" shrinks to "DIM" here and stays so, because a DIM without a "*" beside it matches
  // neither pattern.
  ReplaceAllAnsi("DIM*", "", s);
  ReplaceAllAnsi("*DIM", "", s);
  return s;
}

bool kyv::IsStandaloneName(std::string_view text, std::int32_t pos) {
  const auto letter_at = [text](std::int64_t i) {
    return i >= 0 && i < static_cast<std::int64_t>(text.size()) &&
           IsLetter(text[static_cast<std::size_t>(i)]);
  };
  // For kPa and position 2, `at` is 1 and the k before it is a letter, so the answer is false.
  // Places outside the text count as no letter, and the 64-bit index keeps the steps to either
  // side from overflowing.
  const std::int64_t at = static_cast<std::int64_t>(pos) - 1;
  return !letter_at(at - 1) && !letter_at(at + 1);
}

void kyv::StringUnitText(std::string& text, std::size_t capacity,
                         std::int32_t routine_no, const BlockRec* block) {
  if (text.empty() || text.back() != '$') return;
  Real value = 0.0L;
  if (routine_no == 0) {
    if (block == nullptr) return;
    const std::int32_t n = GetVarNo(*block, text);
    if (n <= 0) return;
    value = block->Variable[static_cast<std::size_t>(n - 1)]->Value;
    const auto number = RoundToInt32(value);
    // A block variable must number a string before the text is replaced. The routine branch below
    // has no such test: there StringNumberText supplies the table's text for a missing entry.
    if (!number || *number <= 0) return;
    text = CutText(StringTableText(*number), capacity);
    return;
  }
  std::int32_t in_use = 0;
  if (FindFuncPar(text, routine_no, in_use, value) < 0) return;
  text = CutText(StringNumberText(value), capacity);
}

// "$-3_2" loses the "$", splits at the underscore into -3 and "2", and ends as the string value of
// parameter 2 of routine 3. "$0_m" stops earlier and leaves "m", and a text without an underscore
// loses only its "$".
void kyv::ResolveUnitReference(std::string& text, std::size_t capacity) {
  if (text.empty() || text.front() != '$') return;
  text.erase(0, 1);
  const std::size_t underscore = text.find('_');
  if (underscore == std::string::npos) return;
  std::int32_t routine_ref = 0;
  if (!ShortStrToInt(text.substr(0, underscore), routine_ref)) routine_ref = 0;
  text = CutText(text.substr(underscore + 1), capacity);
  if (routine_ref >= 0) return;
  // Parameter m (from 1) of routine -n; an unknown one leaves the text.
  std::int32_t element = 0;
  const Globals& g = G();
  // Widened before the negation, since the most negative 32-bit number has no positive
  // counterpart. The routine number indexes its table directly, whereas parameter numbers are
  // lowered by 1.
  const std::int64_t routine = -static_cast<std::int64_t>(routine_ref);
  if (!ShortStrToInt(text, element) || routine > g.NFuncProcs) return;
  const FuncProcRec* proc =
      g.FuncProcTable[static_cast<std::size_t>(routine)].get();
  if (!proc || element < 1 ||
      static_cast<std::size_t>(element) > proc->ParArray.size()) {
    return;
  }
  const ParRec* par = proc->ParArray[static_cast<std::size_t>(element - 1)];
  if (!par) return;
  text = CutText(StringNumberText(par->Value), capacity);
}

std::string kyv::NthListItem(std::string_view list, std::int32_t n) {
  // The added comma closes the last item, so "a,b" with n = 2 finds "b" by the same search as the
  // others. An n below 1 matches no count and runs to the empty return.
  const std::string s = std::string(list) + ",";
  std::size_t start = 0;
  for (std::int32_t k = 1;; ++k) {
    const std::size_t comma = s.find(',', start);
    if (comma == std::string::npos) return {};
    if (k == n) return s.substr(start, comma - start);
    start = comma + 1;
  }
}

std::string kyv::AppendToFirstArgument(std::string_view text) {
  // This is the stored argument itself, so a second call appends behind the text of the first.
  std::string& arg = G().MessageArgs[0];
  arg = CutText(arg + std::string(text), kMessageArgCapacity);
  return GetMessageText(ErrorNumber());
}

bool kyv::UnitDimsAgree(const UnitDims& a, const UnitDims& b) {
  for (int k = 0; k < kNumUnitDims; ++k) {
    if (k != kUnitStringAlgebraAngleDim && a[k] != b[k]) return false;
  }
  return true;
}

bool kyv::IsDimensionless(const UnitDims& dims) {
  return std::all_of(dims.begin(), dims.end(),
                     [](Real e) { return e == 0.0L; });
}

bool kyv::HasNonzeroDims(const UnitDims& dims) {
  return !IsDimensionless(dims);
}
