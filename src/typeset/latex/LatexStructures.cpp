// LatexStructures.cpp - fractions, integrals, sums and unit conversions to
// LaTeX.
#include "typeset/latex/LatexStructures.h"

#include <algorithm>
#include <vector>

#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/Real.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexText.h"
#include "units/UnitExpression.h"

namespace kyv {

// Calls converted in one statement at most; keeps the searches finite.
static constexpr int kMaxCalls = 26;

static bool LatexStructuresHolds(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

static void LatexStructuresTrimLeadingBlanks(std::string& text) {
  text.erase(0, text.find_first_not_of(' ') == std::string::npos
                    ? text.size()
                    : text.find_first_not_of(' '));
}

void StripOuterParens(std::string& text) {
  if (text.size() < 2 || text.front() != '(') return;
  const std::size_t close = MatchingClose(text, 0);
  if (close == text.size() - 1) text = text.substr(1, text.size() - 2);
}

bool IsSimpleOperand(const LatexReportContext& ctx, std::string& operand) {
  while (!operand.empty() && operand.back() == ' ') operand.pop_back();
  if (!operand.empty() && operand.back() == '\r') operand.pop_back();
  LatexStructuresTrimLeadingBlanks(operand);
  const bool simple = std::ranges::none_of(operand, [&](char c) {
    return LatexStructuresHolds(ctx.NameDelimiters, c);
  });
  if (simple && operand.find_first_of("_|\\") == std::string::npos &&
      operand.size() > 1 &&
      !LatexStructuresHolds(ctx.DigitChars, operand.front()))
    operand = "\\V{" + operand + "}";
  return simple;
}

namespace {
// Open parentheses, brackets and braces while a text is read.
struct Nesting {
  int parens = 0, brackets = 0, braces = 0;

  // Counts `c` read in `direction` (+1 forwards, -1 backwards): a closing
  // character read backwards opens a level. False when `c` closes a level
  // that was not open.
  bool Read(char c, int direction) {
    const int open = direction;
    if (c == '(') parens += open;
    if (c == ')') parens -= open;
    if (c == '[' || c == kLatexPlainBracket) brackets += open;
    if (c == ']') brackets -= open;
    if (c == '{') braces += open;
    if (c == '}') braces -= open;
    return parens >= 0 && brackets >= 0 && braces >= 0;
  }
  bool Level() const { return parens == 0 && brackets == 0 && braces == 0; }
};
}  // namespace

void ConvertFirstFraction(const LatexReportContext& ctx, std::string& text) {
  const std::size_t d = text.find('/');
  if (d == std::string::npos) return;
  // The numerator: back to a term delimiter on its level, or out of the
  // group the fraction sits in.
  std::size_t start = 0;  // where the numerator begins
  Nesting left;
  for (std::size_t i = d; i-- > 0;) {
    const char c = text[i];
    const bool term =
        LatexStructuresHolds(ctx.TermDelimiters, c) && c != '^' && i + 2 <= d;
    if (!left.Read(c, -1) || (term && left.Level())) {
      start = i + 1;
      break;
    }
  }
  const std::string front = text.substr(0, start);
  std::string numerator = text.substr(start, d - start);
  LatexStructuresTrimLeadingBlanks(numerator);
  StripOuterParens(numerator);
  // The denominator: on to a term delimiter on its level (blanks go on),
  // or out of the group.
  std::size_t stop = text.size();
  Nesting right;
  for (std::size_t i = d + 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool term =
        LatexStructuresHolds(ctx.TermDelimiters, c) && c != '^' && c != ' ';
    if (!right.Read(c, +1) || (term && right.Level())) {
      stop = i;
      break;
    }
  }
  std::string denominator = text.substr(d + 1, stop - d - 1);
  StripOuterParens(denominator);
  const std::string rest = text.substr(stop);
  if (IsSimpleOperand(ctx, numerator) && IsSimpleOperand(ctx, denominator)) {
    text = front + numerator + kLatexPlainSlash + denominator + rest;
    return;
  }
  // A fraction that is the numerator of one built before nests in it.
  const bool nested = front.size() >= 6 &&
                      front.compare(front.size() - 6, 5, "\\frac") == 0;
  text = front + (nested ? "{\\frac " : "\\frac {") + numerator + "}{ " +
         denominator + " }" + rest;
}

std::string FractionsToLatex(const LatexReportContext& ctx, std::string text) {
  // Each round takes the first slash away, so the loop ends.
  while (text.find('/') != std::string::npos) ConvertFirstFraction(ctx, text);
  std::ranges::replace(text, kLatexPlainSlash, '/');
  return text;
}

bool IsCallAt(const LatexReportContext& ctx, std::string_view text,
              std::size_t begin, std::size_t end) {
  const bool starts =
      begin == 0 || LatexStructuresHolds(ctx.NameDelimiters, text[begin - 1]);
  return starts && (end >= text.size() || text[end] == '(');
}

namespace {
// The arguments of a call whose "(" stands at `open`: where each begins
// and ends, split at separators outside parentheses, brackets and braces,
// and where the call ends (past its ")", or the end of the text). The
// " \right" in front of the closing ")" belongs to no argument.
struct LatexStructuresCallArguments {
  std::vector<std::string> args;
  std::size_t end = 0;
};
}  // namespace

static LatexStructuresCallArguments ReadCallArguments(
    const LatexReportContext& ctx, std::string_view text, std::size_t open) {
  LatexStructuresCallArguments call;
  std::size_t close = MatchingClose(text, open);
  std::size_t inner_end = close;
  if (close == std::string_view::npos) {
    inner_end = text.size();
    call.end = text.size();
  } else {
    call.end = close + 1;
    if (close >= 6 && text.substr(close - 6, 7) == "\\right)") inner_end -= 6;
  }
  Nesting nesting;
  std::size_t from = open + 1;
  for (std::size_t i = from; i < inner_end; ++i) {
    nesting.Read(text[i], +1);
    if (text[i] == ctx.ArgumentSeparator && nesting.Level()) {
      call.args.emplace_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  call.args.emplace_back(text.substr(from, inner_end - from));
  return call;
}

static bool HoldsPlusOrMinus(std::string_view text) {
  return text.find_first_of("+-") != std::string_view::npos;
}

// The keyword with its "(", any case.
static constexpr std::string_view kIntegralCall = "INTEGRAL \\LEFT(";

// The INTEGRAL call to convert: the second when there are two, else the
// first; npos when none.
static std::size_t IntegralToConvert(const LatexReportContext& ctx,
                                     std::string_view text) {
  std::size_t found = std::string_view::npos;
  int calls = 0;
  for (std::size_t p = FindNoCase(text, kIntegralCall);
       p != std::string_view::npos && calls < 2;
       p = FindNoCase(text, kIntegralCall, p + 1)) {
    if (!IsCallAt(ctx, text, p, p + kIntegralCall.size() - 1)) continue;
    found = p;
    ++calls;
  }
  return found;
}

bool IntegralToLatex(const LatexReportContext& ctx, std::string& text) {
  const std::string spaced = {ctx.ArgumentSeparator, ' '};
  ReplaceAllAnsi(spaced, std::string(1, ctx.ArgumentSeparator), text);
  const std::size_t p = IntegralToConvert(ctx, text);
  const bool converted = p != std::string::npos;
  if (converted) {
    const LatexStructuresCallArguments call =
        ReadCallArguments(ctx, text, p + kIntegralCall.size() - 1);
    std::string integrand = call.args[0];
    std::string variable = call.args.size() > 1 ? call.args[1] : "";
    variable = variable.substr(0, variable.find_first_of(" )"));
    if (HoldsPlusOrMinus(integrand))
      integrand = "\\left[ " + integrand + " \\right]";
    std::string integral = "\\int ";
    if (call.args.size() > 2) {
      // A fifth argument, the step, is not shown.
      const std::string upper = call.args.size() > 3 ? call.args[3] : "";
      integral = "\\int_{" + call.args[2] + "}^{" + upper + "} ";
    }
    text.replace(p, call.end - p,
                 integral + integrand + "\\mbox{\\ d}" + variable);
  }
  const std::size_t q = FindNoCase(text, "INTEGRALTABLE");
  if (q != std::string::npos && text.compare(q + 13, 3, "\\  ") != 0)
    text.insert(q + 13, "\\  ");
  return converted;
}

// The start of the next SUM or PRODUCT call at or after `from` in either
// form, and the length of its head up to the "(".
static std::size_t FindSumCall(const LatexReportContext& ctx,
                               std::string_view text, std::string_view name,
                               std::size_t from, std::size_t& head) {
  const std::string tail =
      std::string(name) + "}" + kLatexArgumentOpen + " \\LEFT(";
  const std::string user = "\\F{" + tail;
  const std::string builtin = "\\MBOX{" + tail;
  for (;;) {
    const std::size_t a = FindNoCase(text, user, from);
    const std::size_t b = FindNoCase(text, builtin, from);
    const std::size_t p = std::min(a, b);
    if (p == std::string_view::npos) return p;
    head = (p == a ? user.size() : builtin.size()) - 1;
    if (IsCallAt(ctx, text, p, p + head)) return p;
    from = p + 1;
  }
}

void SumProductToLatex(const LatexReportContext& ctx, std::string_view name,
                       std::string& text) {
  const std::string command =
      FoldAscii(name.empty() ? ' ' : name[0]) == 'P' ? "\\prod" : "\\sum";
  std::size_t from = 0;
  for (int k = 0; k < kMaxCalls; ++k) {
    std::size_t head = 0;
    const std::size_t p = FindSumCall(ctx, text, name, from, head);
    if (p == std::string::npos) return;
    const LatexStructuresCallArguments call =
        ReadCallArguments(ctx, text, p + head);
    from = p + 1;
    if (call.args.size() < 3) continue;
    const std::string& index = call.args[1];
    const std::string& upper = call.args[2];
    if (index.find('=') == std::string::npos || upper.empty()) continue;
    std::string summand = call.args[0];
    if (HoldsPlusOrMinus(summand)) summand = "(" + summand + ")";
    // The group marker that closed the arguments stays and closes this.
    text.replace(p, call.end - p,
                 std::string(1, kLatexArgumentOpen) + command + " \\limits_{" +
                     index + "}^{" + upper + "} " + summand);
  }
}

std::string NormalizeConvertUnit(std::string_view unit) {
  std::string text(unit);
  LatexStructuresTrimLeadingBlanks(text);
  if (text == std::string(1, kLatexPercent)) return "%";
  if (text.empty()) return "1";
  return text;
}

// A unit as CONVERT names it: blanks off, the first protected "$" and "%"
// as themselves.
static std::string UnitOfCall(std::string_view arg) {
  std::string unit(TrimSpaces(arg));
  const std::size_t dollar = unit.find(kLatexDollar);
  if (dollar != std::string::npos) unit[dollar] = '$';
  const std::size_t percent = unit.find(kLatexPercent);
  if (percent != std::string::npos) unit[percent] = '%';
  LatexStructuresTrimLeadingBlanks(unit);
  return unit;
}

// The factor's text as LaTeX: an exponent as "\times 10^(...)", which the
// superscript pass then sets.
static std::string FactorToLatex(std::string factor) {
  const std::size_t m = factor.find('E');
  if (m == std::string::npos) return factor;
  std::string exponent = factor.substr(m + 1);
  factor.erase(m);
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '0'))
    exponent.erase(0, 1);
  if (exponent.size() >= 2 && exponent[0] == '-' && exponent[1] == '0')
    exponent.erase(1, 1);
  if (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  std::int32_t value = 0;
  if (ShortStrToInt(exponent, value) && value != 0)
    return factor + "\\times 10^(" + exponent + ")";
  return factor;
}

// A unit as it is shown: a slash stays one, a dash is a product.
static std::string UnitToShow(std::string unit) {
  std::ranges::replace(unit, '/', kLatexPlainSlash);
  ReplaceAllAnsi("-", " \\cdot ", unit);
  LatexStructuresTrimLeadingBlanks(unit);
  return unit;
}

// The conversion of one call with the units `from` and `to`.
static std::string ConversionToLatex(const std::string& from,
                                     const std::string& to) {
  Real factor = 1.0L;
  std::string factor_text;
  GetUnitConversionFactor(NormalizeConvertUnit(from), NormalizeConvertUnit(to),
                          factor, factor_text);
  // The report never stops on a conversion that fails.
  if (HasError()) {
    factor_text.assign(1, '?');
  } else {
    factor_text = FactorToLatex(factor_text);
    factor_text.append("\\ ");
  }
  ClearError();
  const std::string first = UnitToShow(from);
  std::string second = UnitToShow(to);
  if (second.empty()) second.assign(1, '1');
  // Built by appending: GCC 12's restrict check trips on the literal sums.
  std::string out(" \\left");
  out.push_back(kLatexBar);
  out.append(factor_text);
  if (!first.empty()) {
    out.append("\\frac {\\rm{").append(second).append("}}{\\rm{");
    out.append(first).append("}}\\right");
  } else {
    out.append("{\\rm ").append(second).append("} \\right");
  }
  out.push_back(kLatexBar);
  return out;
}

void ConvertToLatex(const LatexReportContext& ctx, std::string& text) {
  static constexpr std::string_view kKeyword = "CONVERT";
  text = ReplaceAllNoCase("CONVERTTEMP", "TONVERTTEMP", text);
  std::size_t from = 0;
  for (int k = 0; k < kMaxCalls; ++k) {
    const std::size_t p = FindNoCase(text, kKeyword, from);
    if (p == std::string::npos || p + kKeyword.size() >= text.size()) break;
    std::size_t open = p + kKeyword.size();
    from = p + 1;
    // A longer name (ConvertedMass, MyConvert) is no call.
    if (!LatexStructuresHolds(ctx.NameDelimiters, text[open]) ||
        (p > 0 && !LatexStructuresHolds(ctx.NameDelimiters, text[p - 1])))
      continue;
    const std::size_t blanks = text.find_first_not_of(' ', open) - open;
    if (open + blanks >= text.size() || text[open + blanks] != '(') continue;
    text.erase(open, blanks);
    const LatexStructuresCallArguments call =
        ReadCallArguments(ctx, text, open);
    const std::string first = UnitOfCall(call.args[0]);
    const std::string second =
        call.args.size() > 1 ? UnitOfCall(call.args[1]) : "";
    const std::string latex = "\\rm {" + ConversionToLatex(first, second) + "}";
    text.replace(p, call.end - p, latex);
    from = p + latex.size();
  }
  for (char& c : text) {
    if (c == '$') c = kLatexDollar;
    if (c == '%') c = kLatexPercent;
  }
  text = ReplaceAllNoCase("TONVERTTEMP", "ConvertTemp", text);
}

}  // namespace kyv
