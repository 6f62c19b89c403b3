// ConditionalCompilation.cpp - the $IF sections and their conditions.
#include "compiler/ConditionalCompilation.h"

#include <optional>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/VariableNames.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableColumns.h"

namespace kyv {

namespace {

// Help context of the conditional-compilation messages.
constexpr std::int32_t kIfHelp = 432;
// Applied to a single condition and to the text kept on IfStack; an expression with AND or OR is
// split before its parts are cut.
constexpr std::size_t kIfTextCapacity = 255;
// Limit for one call of StripOuterParentheses; a sixth pair stays in the text.
constexpr int kMaxParenthesisPairs = 5;
// InUse of a variable whose value a table cell fixed for this run.
constexpr std::int32_t kFixedByTableInUse = -2;

// Puts back the "$" that the directive text reaches these functions without, so the message shows
// "$IF ..." as it was typed.
void UnrecognizedIfError(std::string_view text) {
  std::string directive(1, '$');
  directive += text;
  SetErrorWithHelp(kErrUnrecognizedIf, kIfHelp, directive);
}

// Case counts, so the text must already be upper case.
bool Has(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The text after the first "=", trimmed and without its single quotes.
std::string NameAfterEquals(std::string_view text) {
  // The caller must have found an "=": without one, npos + 1 wraps to 0 and the whole text would
  // be taken as the name.
  const std::size_t eq = text.find('=');
  return DeleteQuotes(TrimSpaces(text.substr(eq + 1)));
}

// A table run of the Parametric table named by the text after "=".
bool NamedTableTest(std::string_view text) {
  const Globals& g = G();
  const std::string name = NameAfterEquals(text);
  // False outside a table run, where the row number is 0. Only the table's own name needs
  // upper-casing, as the directive text already has it.
  return TableRowNumber() != 0 && HasTables(kParametricKind) &&
         UpperAscii(g.CurrentTableName[kParametricKind]) == name;
}

// TABLERUN#=n, <n or >n; the first of "=", "<", ">" found decides.
bool TableRunTest(std::string_view text) {
  Globals& g = G();
  std::size_t at = text.find('=');
  if (at == std::string_view::npos) at = text.find('<');
  if (at == std::string_view::npos) at = text.find('>');
  std::int32_t n = 0;
  if (at == std::string_view::npos ||
      !ShortStrToInt(TrimSpaces(text.substr(at + 1)), n)) {
    // A test that fails still answers true; only the error set here tells it from a condition that
    // holds.
    UnrecognizedIfError(text);
    return true;
  }
  // With TABLERUN#=3, runs 1 to 3 set UsesTableRun and run 4 leaves it as it was; "<" and ">" set
  // it in every run.
  const char op = text[at];
  // A later run can never make "=" true once the run number is past it.
  if (op != '=' || TableRowNumber() <= n) g.UsesTableRun = true;
  if (op == '=') return TableRowNumber() == n;
  if (op == '<') return TableRowNumber() < n;
  return TableRowNumber() > n;
}

// The unit-system codes in the order they are compared, each with the
// choice it tests.
bool UnitCodeHolds(std::string_view code, bool& known) {
  // PUnits, TUnits and EUnits are read together with the unit system, because one enumerator
  // serves both: kP answers to KP under SI and to PS under Eng.
  const UnitInfoRec& u = G().UnitInfo;
  const bool si = u.Units == SI;
  const bool eng = u.Units == Eng;
  const struct {
    std::string_view code;
    bool holds;
  } kCodes[] = {
      {"SI", si},
      {"EN", eng},
      {"MA", u.Specific == Mass},
      {"MO", u.Specific == Molar},
      {"DE", u.Trig == Degrees},
      {"RA", u.Trig == Radians},
      {"KP", u.PUnits == kP && si},
      {"BA", u.PUnits == baratm && si},
      {"PS", u.PUnits == kP && eng},
      {"AT", u.PUnits == baratm && eng},
      {"C", u.TUnits == CF && si},
      {"K", u.TUnits == KR && si},
      {"F", u.TUnits == CF && eng},
      {"R", u.TUnits == KR && eng},
      {"PA", u.PUnits == Pa && si},
      {"MP", u.PUnits == MPa && si},
      {"KJ", u.EUnits == kJoule && si},
      {"J", u.EUnits == Joule && si},
  };
  // `known` keeps a code missing from the table apart from one that is listed but does not hold;
  // both return false.
  for (const auto& c : kCodes) {
    if (c.code != code) continue;
    known = true;
    return c.holds;
  }
  known = false;
  return false;
}

// UNITSYSTEM('word'): the word counts by its first two letters.
bool UnitSystemTest(std::string_view text) {
  const std::size_t open = text.find('(');
  const std::size_t close = open == std::string_view::npos
                                ? std::string_view::npos
                                : text.find(')', open);
  if (close == std::string_view::npos) {
    UnrecognizedIfError(text);
    return true;
  }
  const std::string word = DeleteQuotes(text.substr(open + 1, close - open - 1));
  bool known = false;
  // 'KPA' is looked up as KP and 'MOLAR' as MO. The one-letter codes match only a one-letter word:
  // 'C' is found, while 'CELSIUS' becomes CE and is reported as unrecognized.
  const bool holds = UnitCodeHolds(std::string_view(word).substr(0, 2), known);
  if (!known) UnrecognizedIfError(text);
  return known ? holds : true;
}

// The value of a string constant, upper case without quotes; nullopt
// (after error 480) when there is none. The newest definition counts.
std::optional<std::string> ConstantText(const std::string& name) {
  const auto& list = G().ConstantList;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (UpperAscii(it->Name) == name)
      return UpperAscii(DeleteQuotes(it->TextV[0]));
  }
  SetError(kErrUnknownConstant, name);
  return std::nullopt;
}

// Gives `v` its value of this run when it is a string column of the
// Parametric table that the run has not solved yet.
void TakeValueFromTableRun(VariableRec& v, std::int32_t var_no) {
  Globals& g = G();
  // An InUse of 0 or less is left untouched, so a value fixed earlier is not overwritten by the
  // table.
  if (TableRowNumber() <= 0 || !CompilesOnly() || v.InUse <= 0 ||
      !HasTables(kParametricKind) || BlockBeingCompiled() != g.MainBlock)
    return;
  const TableCellView parametric{kParametricKind};
  const auto& columns = g.ParametricColumnVars;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c] != var_no) continue;
    const TDataLink* link =
        theDataLink(parametric, static_cast<std::int32_t>(c) + 1);
    // Runs count from 1 and Data from 0: run 3 reads Data[2]. The column index is shifted the
    // other way for theDataLink, which gets c + 1.
    const auto row = static_cast<std::size_t>(TableRowNumber() - 1);
    // A numeric column, a row past the data or an empty cell leaves the variable unfixed, and
    // VariableText then refuses it.
    if (!link || !link->isStrVar || row >= link->Data.size() ||
        link->Data[row] == kNoValue)
      return;
    // The outcome now depends on the run, hence the flag. The negative InUse is what lets the
    // variable pass the check in VariableText.
    g.UsesTableRun = true;
    v.Value = link->Data[row];
    v.InUse = kFixedByTableInUse;
    return;
  }
}

// The text of string variable `name`, upper case, as fixed while
// compiling; nullopt after an error.
std::optional<std::string> VariableText(const std::string& name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::int32_t n = FindOrAddVariable(name, -1);
  BlockRec* block = BlockBeingCompiled();
  VariableRec* v = block ? VariableAt(*block, n) : nullptr;
  // Tested before the null check so that an error from the name lookup is not replaced by the
  // string-variable message.
  if (HasError(g)) return std::nullopt;
  if (!v) {
    SetErrorWithHelp(kErrIfStringVariable, kIfHelp, name);
    return std::nullopt;
  }
  TakeValueFromTableRun(*v, n);
  // Only a negative InUse counts as a value known while compiling. The table run had its chance to
  // supply one just above, so this order matters.
  if (v->InUse > -1) {
    // Listing the variables for a table dialog stops without a message.
    if (CompilesOnly() && !comp.TableSetupCompile && TableRowNumber() == 0) {
      SetErrorNumber(g, kErrUserStop);
    } else {
      SetErrorWithHelp(kErrIfStringVariable, kIfHelp, name);
    }
    return std::nullopt;
  }
  if (!v->isStringVar) return UpperAscii(FormatValue(v->DisplayF, v->Value));
  // A string variable's Value is the number of its text in the string table; a value that does not
  // convert to an integer gives empty text.
  const std::optional<std::int32_t> number = RoundToInt32(v->Value);
  return UpperAscii(number ? StringTableText(*number) : std::string());
}

// Name$='text', Name#$='text' or Name$[i]='text'.
bool StringComparison(std::string_view text) {
  Globals& g = G();
  // Skips "IF", which the text must start with; EvaluateIfExpression puts it back in front of each
  // part it splits off.
  const std::string_view rest = TrimLeft(text.substr(2));
  const std::size_t dollar = rest.find('$');
  if (dollar == std::string_view::npos) {
    UnrecognizedIfError(text);
    return true;
  }
  // In F$[2]='AIR' the "$" is at 1 and the "]" at 4, so `end` is 5: the name is F$[2] and the
  // comparison starts at "=". Without a "]" the whole rest is taken as the name.
  std::size_t end = dollar + 1;
  if (end < rest.size() && rest[end] == '[') {
    const std::size_t close = rest.find(']', end);
    end = close == std::string_view::npos ? rest.size() : close + 1;
  }
  const std::string name(rest.substr(0, end));
  const std::optional<std::string> value =
      name.ends_with("#$") ? ConstantText(name) : VariableText(name);
  if (!value) return true;
  const std::string_view compared = rest.substr(end);
  const std::size_t eq = compared.find('=');
  if (eq == std::string_view::npos) {
    SetErrorWithHelp(kErrDirectiveFormat, kIfHelp, "$IF StringVariable$=");
    return true;
  }
  // Whatever follows the closing quote is dropped, so a remark after 'AIR' does not spoil the
  // comparison.
  std::string_view wanted = TrimSpaces(compared.substr(eq + 1));
  if (wanted.starts_with('\'')) {
    const std::size_t quote = wanted.find('\'', 1);
    if (quote != std::string_view::npos) wanted = wanted.substr(0, quote + 1);
  }
  const std::string target = DeleteQuotes(wanted);
  if (HasError(g)) return true;
  return *value == target;
}

}  // namespace

// The opening parenthesis must close at the very end: ((A)) becomes A, but (A) OR (B) stays whole,
// since its first pair ends before OR.
void StripOuterParentheses(std::string& text) {
  for (int pass = 0; pass < kMaxParenthesisPairs; ++pass) {
    text = std::string(TrimSpaces(text));
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return;
    if (MatchingParen(text, 0) != text.size() - 1) return;
    text = text.substr(1, text.size() - 2);
  }
}

// Tests one condition, in upper case and starting with "IF ", since most keywords are sought with
// a blank before them. The order matters: MIN/MAXTABLE and UNCERTAINTYTABLE contain the shorter
// MIN/MAX and UNCERTAINTY and must be tried first. Text that matches no keyword is taken as a
// string comparison.
bool EvaluateIfCondition(std::string_view text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const bool has_eq = Has(text, "=");
  if (Has(text, " PARAMETRIC")) {
    // While a table is being set up PARAMETRIC holds with or without a name, so the sections for
    // every named table are compiled.
    if (has_eq && !comp.TableSetupCompile) return NamedTableTest(text);
    return (TableRowNumber() != 0 && HasTables(kParametricKind)) ||
           comp.TableSetupCompile;
  }
  if (Has(text, " MIN/MAXTABLE") || Has(text, " MINMAXTABLE")) {
    if (has_eq) return NamedTableTest(text);
    return SeeksMinMax() && TableRowNumber() > 0;
  }
  if (Has(text, " MIN/MAX") || Has(text, " MINMAX"))
    return SeeksMinMax() && TableRowNumber() == 0;
  if (Has(text, " UNCERTAINTYTABLE")) {
    if (has_eq) return NamedTableTest(text);
    return PropagatesUncertainty() && TableRowNumber() > 0;
  }
  if (Has(text, "UNCERTAINTY")) return PropagatesUncertainty();
  if (Has(text, " TABLERUN#")) return TableRunTest(text);
  if (Has(text, " DIAGRAMW"))
    return g.DiagramWindowShown || !g.DiagramInputFile.empty();
  if (Has(text, " MACRO")) return CommandDriven();
  if (Has(text, " INTEGRALT")) {
    // The integral table is set up by the end of the pass.
    g.NeedSecondPass = true;
    return !g.MainBlock->IntegralTableS.empty();
  }
  if (Has(text, " UNITSYSTEM")) return UnitSystemTest(text);
  return StringComparison(text);
}

// Splits at the first AND or OR and leaves the rest to the recursion, so neither binds tighter: A
// AND B OR C is A AND (B OR C).
bool EvaluateIfExpression(std::string text) {
  StripOuterParentheses(text);
  const std::size_t or_at = text.find(" OR ");
  const std::size_t and_at = text.find(" AND ");
  if (or_at == std::string::npos && and_at == std::string::npos)
    return EvaluateIfCondition(CutText(text, kIfTextCapacity));
  // An operator that is absent has position npos, larger than any real one, so this also decides
  // when only one is present.
  const bool is_or = or_at < and_at;
  const std::size_t at = is_or ? or_at : and_at;
  std::string left = text.substr(0, at);
  // The prefix has to go before the parentheses can be stripped: "IF (A)" gives "(A)" and then
  // "A". It is added again for the recursive call.
  left.erase(0, std::min<std::size_t>(3, left.size()));  // "IF "
  std::string right = text.substr(at + (is_or ? 4 : 5));
  StripOuterParentheses(left);
  StripOuterParentheses(right);
  // Both parts are always evaluated, the left first.
  const bool a = EvaluateIfExpression("IF " + left);
  // Evaluated even when the left part decides, so that its errors and its settings of UsesTableRun
  // and NeedSecondPass are not lost.
  const bool b = EvaluateIfExpression("IF " + right);
  return is_or ? (a || b) : (a && b);
}

// Opens a section and makes its result the current IfActive. The entry is pushed even after an
// error, so the matching $ELSE and $ENDIF still find it; it keeps the statement range and line of
// the $IF.
void IfDirective(std::string_view upper, bool negate) {
  Compilation& comp = CompilationState();
  const std::size_t word = negate ? 6 : 3;  // "IFNOT " or "IF "
  std::string condition(upper.substr(std::min(word, upper.size())));
  StripOuterParentheses(condition);
  const bool holds = EvaluateIfExpression("IF " + condition);
  comp.IfActive = negate ? !holds : holds;
  comp.IfStack.push_back({CutText(upper, kIfTextCapacity), comp.IfActive,
                          comp.StmtStart, comp.StmtEnd, comp.LineNo});
}

void ElseDirective() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.IfStack.empty()) {
    // An unmatched $ELSE is passed over in the first pass when a second is already due; otherwise
    // it is an error.
    if (comp.CompilePass == 1 && g.NeedSecondPass) return;
    SetErrorWithHelp(kErrNoMatchingIf, kIfHelp, "$ELSE");
    return;
  }
  IfSectionRec& section = comp.IfStack.back();
  // The entry on the stack changes along with IfActive, because the $ENDIF of a section nested in
  // this one reads the state back from there.
  section.Active = !section.Active;
  comp.IfActive = section.Active;
}

void EndIfDirective() {
  Compilation& comp = CompilationState();
  if (comp.IfStack.empty()) {
    SetErrorWithHelp(kErrNoMatchingIf, kIfHelp, "$ENDIF");
    return;
  }
  comp.IfStack.pop_back();
  // Back to the state of the enclosing section; outside all sections statements are active.
  comp.IfActive = comp.IfStack.empty() || comp.IfStack.back().Active;
}

}  // namespace kyv
