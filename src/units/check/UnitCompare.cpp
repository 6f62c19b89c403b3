// UnitCompare.cpp - the unit check's comparison of two terms (additions,
// subtractions, the equals sign, IF conditions in routines): exponents,
// factors and temperature scales, with suggested units for a variable that
// has none and the fix-units rewrite of a factor mismatch.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationsText.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"
#include "units/check/UnitCheckWalk.h"

namespace kyv {

namespace {

constexpr char kUnitCompareDegreeSign = '\xB0';

// A zero constant reads "0 [dim]": adding it never mismatches.
constexpr std::string_view kZeroConstantArgument = "0 [dim]";

}  // namespace

std::string TermArgument(const UnitCheckTerm& t) {
  return t.Text + " [" + DimIfEmpty(t.Units) + "]";
}

// The argument as messages show it: no redundant parentheses, and
// products spaced so that long unit texts can wrap.
static std::string Tidy(std::string text) {
  RemoveRedundantParens(text);
  std::string out;
  for (char c : text) {
    if (c == '*')
      out += " * ";
    else
      out += c;
  }
  return out;
}

// A term that holds a string: a string variable or a string array element.
static bool IsStringTerm(std::string_view text) {
  return text.ends_with('$') || text.find("$[") != std::string_view::npos;
}

static bool ContainsAny(std::string_view text) {
  return UpperAscii(text).find("ANY") != std::string::npos;
}

// ------------------------------------------------------- suggested units

// The units of the variable named `name` when it may take suggested
// units, with its flag; false when it is no such variable.
static bool SuggestionTarget(const UnitCheckState& s, const std::string& name,
                             std::string*& units, bool*& auto_set) {
  if (s.RoutineNo == 0) {
    if (!s.Block) return false;
    const ErrorStateRec saved = ErrorState();
    const std::int32_t n = GetVarNo(*s.Block, name);
    ErrorState() = saved;
    VariableRec* v = n > 0 ? VariableAt(*s.Block, n) : nullptr;
    if (!v) return false;
    units = &v->Units;
    auto_set = &v->AutoSetUnits;
    return true;
  }
  const FuncProcRec* routine = CheckedRoutine(s.RoutineNo);
  if (!routine) return false;
  const std::string upper = UpperAscii(name);
  for (ParRec* p = routine->FirstParHndl; p; p = p->next) {
    if (UpperAscii(p->Name) != upper) continue;
    units = &p->Units;
    auto_set = &p->AutoSetUnits;
    return true;
  }
  return false;
}

// Gives a variable without units the units of the term it was compared
// with; true when it did, and the mismatch is then not reported.
static bool SuggestUnits(const UnitCheckState& s, const UnitCheckTerm& a,
                         const UnitCheckTerm& b) {
  if (!G().FormatInfo.DoAutoSetUnits) return false;
  if (a.Units.empty() == b.Units.empty()) return false;
  const UnitCheckTerm& bare = a.Units.empty() ? a : b;
  const UnitCheckTerm& other = a.Units.empty() ? b : a;
  std::string* units = nullptr;
  bool* auto_set = nullptr;
  if (!SuggestionTarget(s, bare.Text, units, auto_set)) return false;
  if (!units->empty() && !*auto_set) return false;
  // Normalising clears and may set the error state: keep the check's.
  const ErrorStateRec saved = ErrorState();
  const std::string normal =
      CutText(NormalizeUnitText(other.Units), kNameCapacity);
  const bool failed = HasError();
  ErrorState() = saved;
  if (failed || normal.empty() || normal == "-") return false;
  *units = normal;
  *auto_set = true;
  return true;
}

// An error found by a comparison that suggested units settle.
static void ClearIfSuggested(const UnitCheckState& s, const UnitCheckTerm& a,
                             const UnitCheckTerm& b) {
  if (!SuggestUnits(s, a, b)) return;
  ClearError();
  ErrorState().ErrorText.clear();
}

// --------------------------------------------------------- fix-units

// Line `line_no` (from 1) of the Equations text.
static std::string_view EquationLine(std::int32_t line_no, std::size_t& start) {
  const std::string& text = G().EquationsText.Text;
  start = 0;
  for (std::int32_t n = 1; n < line_no; ++n) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  return std::string_view(text).substr(start, end - start);
}

// A character that continues a name or a number.
static bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '_' || c == '$' || c == '#' || c == '.' ||
         c == '[' || c == '\'';
}

// The first place where `term` stands in `line` as a whole name or number
// (ignoring case), std::string_view::npos when it stands nowhere.
static std::size_t FindWholeTerm(std::string_view line, std::string_view term) {
  if (term.empty() || term.size() > line.size()) return std::string_view::npos;
  const std::string upper_line = UpperAscii(line);
  const std::string upper_term = UpperAscii(term);
  for (std::size_t at = upper_line.find(upper_term); at != std::string::npos;
       at = upper_line.find(upper_term, at + 1)) {
    const std::size_t end = at + term.size();
    const bool open_before = at == 0 || !IsWordChar(line[at - 1]);
    const bool open_after = end >= line.size() || !IsWordChar(line[end]);
    if (open_before && open_after) return at;
  }
  return std::string_view::npos;
}

// Asks for `t` to be written as (t)*convert(from, to) on the equation's
// line; true when the term stands there.
static bool RewriteTerm(UnitCheckState& s, const UnitCheckTerm& t,
                        const std::string& from, const std::string& to) {
  std::size_t line_start = 0;
  const std::string_view line = EquationLine(s.Equation->LineNo, line_start);
  const std::size_t at = FindWholeTerm(line, t.Text);
  if (at == std::string_view::npos) return false;
  const std::string written(line.substr(at, t.Text.size()));
  UnitFixEdit edit;
  edit.LineNo = s.Equation->LineNo;
  edit.Start = static_cast<std::int32_t>(at);
  edit.Length = static_cast<std::int32_t>(t.Text.size());
  edit.Replacement =
      "(" + written + ")*convert(" + from + G().ArgSeparator + to + ")";
  s.Edits.push_back(std::move(edit));
  return true;
}

static void FixFactor(UnitCheckState& s, const UnitCheckTerm& a,
                      const UnitCheckTerm& b) {
  if (RewriteTerm(s, b, b.Units, a.Units)) return;
  (void)RewriteTerm(s, a, a.Units, b.Units);
}

// ------------------------------------------------------------ comparison

// The first F, C, R or K of `units` (upper-cased, cut to three characters,
// degree signs removed) that no capital letter touches; 0 when none.
static char UnitCompareTemperatureLetter(std::string_view units) {
  std::string text;
  for (char c : UpperAscii(units.substr(0, 3)))
    if (c != kUnitCompareDegreeSign) text += c;
  auto capital = [&](std::size_t i) {
    return i < text.size() && text[i] >= 'A' && text[i] <= 'Z';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != 'F' && c != 'C' && c != 'R' && c != 'K') continue;
    if ((i > 0 && capital(i - 1)) || capital(i + 1)) continue;
    return c;
  }
  return 0;
}

static bool UnitCompareIsScaleLetter(char c) {
  return c == 'F' || c == 'C' || c == 'R' || c == 'K';
}

// Exponent k of the two terms agrees.
static bool DimAgrees(const UnitCheckTerm& a, const UnitCheckTerm& b,
                      std::size_t k) {
  if (std::fabs(a.Dims[k] - b.Dims[k]) <= kDimTolerance) return true;
  if (k != kAngleDim) return false;
  if (b.Factor != 0.0L &&
      std::fabs(a.Factor / b.Factor - 1.0L) <= kAngleFactorTolerance)
    return true;
  return a.Dims[k] != 0.0L && b.Dims[k] != 0.0L;
}

static bool DimsDiffer(const UnitCheckTerm& a, const UnitCheckTerm& b) {
  for (std::size_t k = 0; k < a.Dims.size(); ++k)
    if (!DimAgrees(a, b, k)) return true;
  return false;
}

static void ReportDimensions(UnitCheckState& s, const UnitCheckTerm& a,
                             UnitCheckTerm& b) {
  const std::string arg1 = TermArgument(a);
  const std::string arg2 = TermArgument(b);
  if (ContainsAny(arg1) || ContainsAny(arg2)) {
    ErrorState().NextHelpContext = 0;
    b.Factor = a.Factor;
    return;
  }
  if (a.Text.ends_with('$')) {
    b.Factor = a.Factor;
    return;
  }
  if (arg1 == kZeroConstantArgument || arg2 == kZeroConstantArgument) {
    ErrorState().NextHelpContext = 0;
    b.Factor = a.Factor;
    return;
  }
  SetError(kErrFreeText, Tidy(arg1), Tidy(arg2));
  ErrorState().NextHelpContext = s.HelpContext;
  SetFreeText(kMsgDimensionsInconsistent);
  ClearIfSuggested(s, a, b);
}

static void ReportFactor(UnitCheckState& s, const UnitCheckTerm& a,
                         const UnitCheckTerm& b) {
  if (IsDimensionless(a.Dims)) (void)SuggestUnits(s, a, b);
  if (b.Factor == 0.0L) return;
  const Real ratio = a.Factor / b.Factor;
  if (std::fabs(ratio - 1.0L) <= kFactorTolerance) return;
  if (s.FixUnits) FixFactor(s, a, b);
  ErrorState().NextHelpContext = s.HelpContext;
  if (IsStringTerm(a.Text) || IsStringTerm(b.Text)) return;
  SetError(kErrFreeText, Tidy(TermArgument(a)), Tidy(TermArgument(b)),
           CheckNumberText(ratio));
  SetFreeText(kMsgUnitsDifferByFactor);
  ClearIfSuggested(s, a, b);
}

// Only a temperature exponent, the same on both sides.
static bool OnlyTemperature(const UnitCheckTerm& a, const UnitCheckTerm& b) {
  for (std::size_t k = 0; k < a.Dims.size(); ++k) {
    if (k == kTemperatureDim) continue;
    if (a.Dims[k] != 0.0L || b.Dims[k] != 0.0L) return false;
  }
  return true;
}

// A difference of temperatures written in two scales.
static void CheckDifferenceScales(UnitCheckState& s, const UnitCheckTerm& a,
                                  const UnitCheckTerm& b) {
  if (HasError() || s.RelativeScaleSeen.empty()) return;
  if (DimsDiffer(a, b) || !OnlyTemperature(a, b) || a.Units.size() > 2) return;
  s.RelativeScaleSeen.clear();
  const char la = UnitCompareTemperatureLetter(a.Units);
  const char lb = UnitCompareTemperatureLetter(b.Units);
  if (la == lb || !UnitCompareIsScaleLetter(la) ||
      !UnitCompareIsScaleLetter(lb))
    return;
  SetError(kErrFreeText, a.Units, b.Units);
  SetFreeText(kMsgTemperatureScales);
}

// An equation that mixes a relative and an absolute scale, unless a
// temperature conversion was written.
static void CheckEquationScales(const UnitCheckState& s) {
  if (HasError() || s.RelativeScaleSeen.empty() ||
      s.AbsoluteScaleSeen.empty() || s.ConvertTempSeen)
    return;
  SetError(kErrFreeText, s.RelativeScaleSeen, s.AbsoluteScaleSeen);
  SetFreeText(kMsgTemperatureScales);
}

void CompareTerms(UnitCheckState& s, UnitCheckTerm& a, UnitCheckTerm& b,
                  CompareKind kind) {
  if (s.SP < 1) {
    SetError(kErrStackError);
    SetFreeText(kErrStackError);
    return;
  }
  if (DimsDiffer(a, b))
    ReportDimensions(s, a, b);
  else
    ReportFactor(s, a, b);
  if (kind == CompareKind::Subtract) CheckDifferenceScales(s, a, b);
  if (kind == CompareKind::Equals) CheckEquationScales(s);
}

}  // namespace kyv
