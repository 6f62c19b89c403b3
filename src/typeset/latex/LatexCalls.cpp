// LatexCalls.cpp - function calls to LaTeX.
#include "typeset/latex/LatexCalls.h"

#include <algorithm>
#include <array>

#include "core/catalog/FunctionTable.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/model/DocumentArea.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/Routines.h"
#include "core/text/TextRoutines.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexNames.h"
#include "typeset/latex/LatexText.h"

namespace kyv {

// Occurrences of one name looked at in a statement; separators spaced.
static constexpr int kMaxOccurrences = 26;
static constexpr int kMaxFactorials = 11;
static constexpr int kMaxSeparators = 51;

static bool Holds(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// Marks the occurrence of a name at `p` as no call, so that the next
// search finds the next one: in front of a name that is no call, after the
// first letter of one inside a longer name.
static void MarkNotACall(std::string& text, std::size_t p, bool inside) {
  text.insert(inside ? p + 1 : p, 1, kLatexNotACall);
}

// The "(" of a call of the name that ends at `end`: after blanks only;
// npos when something else follows.
static std::size_t CallParenthesis(std::string_view text, std::size_t end) {
  const std::size_t q = text.find_first_not_of(' ', end);
  return q != std::string_view::npos && text[q] == '(' ? q : text.npos;
}

// Special characters of a name as the protected statement holds them.
static std::string Protected(std::string_view name) {
  std::string out(name);
  std::ranges::replace(out, '$', kLatexDollar);
  std::ranges::replace(out, '#', kLatexHash);
  return out;
}

namespace {
// An occurrence of a name: where it starts, and for a call where its
// parentheses stand (npos for an occurrence that is no call).
struct CallSite {
  std::size_t name = std::string::npos;
  std::size_t open = std::string::npos;
  std::size_t close = std::string::npos;
};
}  // namespace

// The first occurrence of `name` (any case). One that is no call is
// marked, so that the next search finds the next occurrence.
static CallSite NextCallSite(const LatexReportContext& ctx, std::string& text,
                             std::string_view name) {
  CallSite site;
  site.name = FindNoCase(text, name);
  const std::size_t p = site.name;
  if (p == std::string::npos) return site;
  const std::string stops =
      ctx.NameDelimiters + kLatexArgumentOpen + kLatexArgumentClose;
  if (p > 0 && !Holds(stops, text[p - 1])) {
    MarkNotACall(text, p, /*inside=*/true);
    return site;
  }
  const std::size_t open = CallParenthesis(text, p + name.size());
  const std::size_t close =
      open == std::string::npos ? open : MatchingClose(text, open);
  if (close == std::string::npos) {
    // Not followed by a parenthesised argument list.
    MarkNotACall(text, p, /*inside=*/false);
    return site;
  }
  site.open = open;
  site.close = close;
  return site;
}

void ReplaceFunctionCalls(const LatexReportContext& ctx, std::string_view name,
                          std::string_view replacement, std::string& text) {
  if (name.empty()) return;
  const std::string search = Protected(name);
  for (int k = 0; k < kMaxOccurrences; ++k) {
    const CallSite site = NextCallSite(ctx, text, search);
    if (site.name == std::string::npos) break;
    if (site.close == std::string::npos) continue;
    text.replace(site.close, 1, std::string(")") + kLatexArgumentClose);
    text.replace(site.open, 1, std::string(1, kLatexArgumentOpen) + "(");
    text.replace(site.name, site.open - site.name, 1, kLatexPending);
  }
  std::erase(text, kLatexNotACall);
  ReplaceAllAnsi(std::string(1, kLatexPending), replacement, text);
}

// The operators LaTeX itself defines (and \sqrt).
static constexpr std::array<std::string_view, 33> kLatexOperators{{
    "arccos", "arcsin", "arctan", "arg",    "cos",    "cosh",  "cot",
    "coth",   "csc",    "deg",    "det",    "dim",    "exp",   "gcd",
    "hom",    "inf",    "ker",    "lg",     "lim",    "liminf", "limsup",
    "ln",     "log",    "max",    "min",    "Pr",     "sec",   "sin",
    "sinh",   "sup",    "tan",    "tanh",   "sqrt",
}};

// A function set like LaTeX's operators. A name of letters that LaTeX
// does not define (arccosh) would be an undefined command: it is set as an
// operator of its own.
static std::string OperatorForm(std::string_view upper_name) {
  const std::string name = LowerAscii(upper_name);
  const bool letters = std::ranges::all_of(
      name, [](char c) { return c >= 'a' && c <= 'z'; });
  if (!letters || std::ranges::find(kLatexOperators, name) !=
                      kLatexOperators.end())
    return "\\" + name;
  return "\\mathop{\\mathrm{" + name + "}}\\nolimits";
}

// "\mbox{Cos}": "$" and "#" protected, so that they come out escaped in
// the text mode of the box; a part after "_" is a subscript outside it
// (P_1f), where math mode holds.
static std::string BoxedNameForm(std::string_view upper_name) {
  const std::size_t u = upper_name.find('_');
  const std::string_view head = upper_name.substr(0, u);
  std::string form = "\\mbox{" + Protected(head.substr(0, 1)) +
                     Protected(LowerAscii(head.substr(1))) + "}";
  if (u != std::string_view::npos)
    form += "_{" + Protected(LowerAscii(upper_name.substr(u + 1))) + "}";
  return form;
}

// The form of a built-in function's name by its typesetting kind; empty
// when the name stays as it is.
static std::string BuiltinNameForm(const BuiltinFunctionRec& f) {
  const std::string_view name = f.UpperName;
  switch (f.LatexForm) {
    case 1:
      return OperatorForm(name);
    case 2:
      return BoxedNameForm(name);
    case 3:
      // The preamble's absolute value, its argument in the brace markers.
      return "\\abs";
    case 4:
      return name.size() > 6 ? std::string(1, name[6]) : std::string();
    case -4: {
      const std::size_t u = name.find('_');
      if (u == std::string_view::npos || u + 2 >= name.size()) return {};
      return std::string(1, name[u + 1]) + "_" + name[u + 2] + " ";
    }
    default:
      return {};
  }
}

static std::string Capitalized(std::string_view name) {
  std::string out = LowerAscii(name);
  if (!out.empty()) out[0] = FoldAscii(out[0]);
  return out;
}

// An external routine is found by its name up to the first "_".
static std::string_view ExternalSearchName(std::string_view name) {
  return name.substr(0, name.find('_'));
}

void FunctionNamesToLatex(const LatexReportContext& ctx, std::string& text) {
  for (const BuiltinFunctionRec& f : BuiltinFunctionTable()) {
    const std::string form = BuiltinNameForm(f);
    if (!form.empty()) ReplaceFunctionCalls(ctx, f.UpperName, form, text);
  }
  text = ReplaceAllNoCase("Converttemp", "ConvertTemp", text);
  const DocumentArea& doc = DocumentState();
  for (std::int32_t i = 1; i <= doc.NFuncProcs; ++i) {
    const FuncProcRec* routine = doc.FuncProcTable[i].get();
    if (routine == nullptr || IsGreekName(routine->Name)) continue;
    std::string_view search = routine->Name;
    if (search.find('_') == search.size() - 1) search.remove_suffix(1);
    ReplaceFunctionCalls(ctx, search, "\\F{" + routine->Name + "}", text);
  }
  const ExternalRoutineLists& external = ProgramTables().External;
  for (const ExternalFunctionRec& f : external.Functions) {
    const std::string_view search = ExternalSearchName(f.Name);
    ReplaceFunctionCalls(ctx, search, "\\F{" + Capitalized(search) + "}",
                         text);
  }
  for (const ExternalProcedureRec& f : external.Procedures) {
    const std::string_view search = ExternalSearchName(f.Name);
    std::string upper(search);
    for (char& c : upper) c = FoldAscii(c);
    ReplaceFunctionCalls(ctx, search, "\\F{" + upper + "}", text);
  }
}

void FactorialToLatex(const LatexReportContext& ctx, std::string& text) {
  for (int k = 0; k < kMaxFactorials; ++k) {
    const CallSite site = NextCallSite(ctx, text, "FACTORIAL");
    if (site.name == std::string::npos) break;
    if (site.close == std::string::npos) continue;
    const std::string arg =
        text.substr(site.open + 1, site.close - site.open - 1);
    const bool compound = arg.find_first_of("+-*/^") != std::string::npos;
    text.replace(site.name, site.close + 1 - site.name,
                 compound ? "(" + arg + ")!" : arg + "!");
  }
  std::erase(text, kLatexNotACall);
}

// Wraps the first argument of the call whose "(" is the first one at or
// after `from` as \F{...}.
static void BoxSubstance(const LatexReportContext& ctx, std::string& text,
                         std::size_t from) {
  const std::size_t open = text.find('(', from);
  if (open == std::string::npos) return;
  if (open + 1 < text.size() && text[open + 1] == ' ') text.erase(open + 1, 1);
  std::string ends(1, ctx.ArgumentSeparator);
  ends.append("_)\\");
  ends.push_back(kLatexDollar);
  std::size_t end = text.find_first_of(ends, open + 1);
  if (end == std::string::npos) end = text.size();
  text.insert(end, 1, '}');
  text.insert(open + 1, std::string_view("\\F{"));
}

void PropertyFunctionsToLatex(const LatexReportContext& ctx,
                              std::string& text) {
  // The Greek pass took "sigma" of sigma_LJ for the letter.
  text = ReplaceAllNoCase("\\sigma_LJ ", "sigma_LJ ", text);
  for (const PropertyFunctionRec& f : PropertyFunctionTable()) {
    // A call: its "(" has become " \left( " by now.
    std::string pattern(f.UpperName);
    pattern.append(" \\");
    bool found = false;
    for (int k = 0; k < kMaxOccurrences; ++k) {
      const std::size_t p = FindNoCase(text, pattern);
      if (p == std::string::npos) break;
      found = true;
      text.replace(p, f.UpperName.size(), 1, kLatexPending);
      BoxSubstance(ctx, text, p);
    }
    if (found) {
      std::string command(1, '\\');
      command.append(PropertyCommandName(f.Name));
      ReplaceAllAnsi(std::string(1, kLatexPending), command, text);
    }
  }
}

void SpaceArgumentSeparators(const LatexReportContext& ctx,
                             std::string& text) {
  std::size_t p = text.find(ctx.ArgumentSeparator);
  for (int k = 0; k < kMaxSeparators && p != std::string::npos; ++k) {
    text.insert(p + 1, "\\ ");
    p = text.find(ctx.ArgumentSeparator, p + 3);
  }
}

// The first `command` loses the \left( after it and the \right) that
// closes that.
static void DropInnerParens(std::string& text, std::string_view command) {
  static constexpr std::string_view kLeft = "\\left(";
  static constexpr std::string_view kRight = "\\right)";
  const std::size_t p = text.find(command);
  if (p == std::string::npos) return;
  const std::size_t left = text.find(kLeft, p);
  if (left == std::string::npos) return;
  text.erase(left, kLeft.size());
  int depth = 1;
  for (std::size_t i = left; i < text.size(); ++i) {
    if (text.compare(i, kLeft.size(), kLeft) == 0) ++depth;
    if (text.compare(i, kRight.size(), kRight) != 0) continue;
    if (--depth == 0) {
      text.erase(i, kRight.size());
      return;
    }
  }
}

void SqrtToLatex(std::string& text) { DropInnerParens(text, "\\sqrt"); }

void AbsToLatex(std::string& text) { DropInnerParens(text, "\\abs{"); }

void DerivativesToLatex(std::string& text) {
  static constexpr std::string_view kUprightD = "\\mbox{\\rm d}";
  static constexpr std::string_view kBox = "\\V{";
  for (std::size_t i = text.find(kLatexBackslash); i != std::string::npos;
       i = text.find(kLatexBackslash, i + 1)) {
    text[i] = '/';
    if (i + 1 >= text.size() || text[i + 1] != 'd') continue;
    // The box of the name the slash stands in, still open at the slash.
    const std::size_t v = text.rfind(kBox, i);
    if (v == std::string::npos || v + kBox.size() >= i ||
        text[v + kBox.size()] != 'd' || text.find('}', v) < i)
      continue;
    text.replace(i + 1, 1, kUprightD);
    text.erase(v + kBox.size(), 1);
    text.insert(v, kUprightD);
  }
}

void RemoveNameBoxes(std::string& text, std::size_t first, std::size_t last) {
  last = std::min(last, text.size());
  for (std::size_t i = first; i + 2 < last;) {
    const bool box = text[i] == '\\' && FoldAscii(text[i + 1]) == 'V' &&
                     text[i + 2] == '{';
    if (!box) {
      ++i;
      continue;
    }
    text.erase(i, 2);
    last -= 2;
  }
}

void NamedArgumentsToLatex(const LatexReportContext& ctx, std::string& text) {
  for (const std::string_view word : {"INTERPOLATE", "DIFFERENTIATE", "{SUM}"})
    if (FindNoCase(text, word) != std::string::npos) return;
  static constexpr std::string_view kUpright = "\\mbox{";
  const char sep = ctx.ArgumentSeparator;
  for (std::size_t s = text.find(sep); s != std::string::npos;
       s = text.find(sep, s + 1)) {
    for (std::size_t e = s + 1; e < text.size(); ++e) {
      const char c = text[e];
      if (c == sep || c == ')' || c == ']') break;
      if (c != '=') continue;
      text.insert(e, 1, '}');
      text.insert(s + 1, kUpright);
      RemoveNameBoxes(text, s + 1 + kUpright.size(), e + kUpright.size());
      break;
    }
  }
}

void EscapeDollarBeforeBrace(std::string& text) {
  for (std::size_t i = text.find("$}"); i != std::string::npos;
       i = text.find("$}", i + 2))
    text.insert(i++, 1, '\\');
}

}  // namespace kyv
