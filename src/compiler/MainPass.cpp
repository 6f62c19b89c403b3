// MainPass.cpp - one compile pass over the Equations text.
#include "compiler/MainPass.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

#include "compiler/Comments.h"
#include "compiler/CommonStatements.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "compiler/CompilerSupport.h"
#include "compiler/DirectiveScanner.h"
#include "compiler/DuplicateLoops.h"
#include "compiler/IfRewrite.h"
#include "compiler/IncludeFiles.h"
#include "compiler/IntegralTableSetup.h"
#include "compiler/ModuleStatements.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/RoutineHeads.h"
#include "compiler/VarInfoDirective.h"
#include "core/document/Bookkeeping.h"
#include "core/document/CompileSummary.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/report/WarningsList.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"
#include "solver/TokenWalk.h"

namespace kyv {

namespace {

// Help contexts of the end-of-pass errors.
constexpr std::int32_t kMissingEndIfHelp = 432;
constexpr std::int32_t kMissingEndDoLastHelp = 464;
constexpr std::int32_t kDuplicateNoEndHelp = 102;
// Error of a table set-up compile that only lists variables.
constexpr std::int32_t kErrTableSetupDropped = 78;
// The error that a second pass never settles.
constexpr std::int32_t kErrNeverDropped = 487;
// A diagram input whose hiding variable exceeds this is not compiled.
constexpr Real kDiagramHideThreshold = 0.9L;
// How far ahead of a line "$IF" makes the diagram inputs go first.
constexpr std::size_t kIfLookAhead = 20;
// Vertical tab: the editor's soft line break.
constexpr char kSoftLineBreak = '\x0B';
// Ctrl-Z, the end mark of old text files. NormalizeBlanks turns it into a blank like a tab.
constexpr char kEndOfFile = '\x1A';

// State of the running pass. StartPass assigns a fresh record into this same place, so a reference
// taken earlier stays valid but then sees cleared fields.
MainPassRec& Pass() { return CompilationState().MainPass; }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Cuts leading blanks together with their entries in `positions`, so that positions[i] goes on
// naming the source offset of text[i]. "  x=1" with positions 10..14 becomes "x=1" with 12..14. An
// empty `positions` means that the text has no known source offsets, and it stays empty.
void TrimLeftWithPositions(std::string& text,
                           std::vector<std::int32_t>& positions) {
  const std::size_t p = text.find_first_not_of(' ');
  // In a line of blanks alone the search finds nothing, and the whole text is cut.
  const std::size_t cut = p == std::string::npos ? text.size() : p;
  text.erase(0, cut);
  if (!positions.empty())
    positions.erase(positions.begin(),
                    positions.begin() + static_cast<std::ptrdiff_t>(
                                            std::min(cut, positions.size())));
}

// Removes trailing blanks, never those before `keep`.
void TrimRightWithPositions(std::string& text,
                            std::vector<std::int32_t>& positions,
                            std::size_t keep = 0) {
  // The bound matters for a line whose front is already compiled: if the text shrank below `keep`,
  // a later substr(from) would throw. A text of exactly `keep` characters still gives an empty
  // rest.
  while (text.size() > keep && text.back() == ' ') {
    text.pop_back();
    if (!positions.empty()) positions.pop_back();
  }
}

// Drops the part of a line before `from`: its statements were cut off and
// compiled, and what is left is handled as a whole.
void DropCutPart(std::string& line, std::vector<std::int32_t>& positions,
                 std::size_t& from) {
  if (from == 0) return;
  line.erase(0, from);
  // The positions can be shorter than the cut, or empty for text without source offsets, hence the
  // min.
  positions.erase(positions.begin(),
                  positions.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(from, positions.size())));
  // `from` is the caller's own variable. Setting it to 0 says that the text now begins at its
  // first character, so that a second call cuts nothing more.
  from = 0;
}

// Where the last "$EXPORT" of `line` begins, in any letter case; npos when
// it holds none.
std::size_t LastExportAt(std::string_view line) {
  constexpr std::string_view kExport = "$EXPORT";
  // `end` is the place behind a candidate, so the search runs from the back and the first hit is
  // the last occurrence. Stopping at the word's own length keeps `at` from wrapping below zero.
  for (std::size_t end = line.size(); end >= kExport.size(); --end) {
    const std::size_t at = end - kExport.size();
    if (StartsWithUpper(line.substr(at), kExport)) return at;
  }
  return std::string_view::npos;
}

// The separator that ends the statement beginning at `from` in `line`, or
// npos. With a decimal comma the search needs to know whether the rest
// holds "$EXPORT": `export_at` is the last one of the line (LastExportAt),
// found once per line rather than once per statement. Each character is
// looked at a bounded number of times, so cutting a line into all its
// statements takes time linear in its length.
std::size_t SeparatorFrom(std::string_view line, std::size_t from,
                          std::size_t export_at) {
  const Globals& g = G();
  const char sep = g.ListSeparator;
  if (g.DecimalSeparator != ',') {
    // A separator inside a quoted string belongs to the string. The quote state starts afresh at
    // `from`, which is the beginning of a statement.
    bool quoted = false;
    for (std::size_t i = from; i < line.size(); ++i) {
      if (line[i] == '\'') quoted = !quoted;
      if (line[i] == sep && !quoted) return i;
    }
    return std::string_view::npos;
  }
  // With a decimal comma ":" also marks labels, ":=" and procedure calls.
  const std::string_view rest = line.substr(from);
  const std::string_view trimmed = TrimLeft(rest);
  // Statements that begin with one of these words are not cut at all: a ":" in them can separate
  // outputs from inputs, so the rest of the line stays together.
  for (std::string_view word : {"CALL", "PROCEDURE", "MODULE", "SUBPROGRAM"})
    if (StartsWithUpper(trimmed, word)) return std::string_view::npos;
  // Knowing the last "$EXPORT" is enough: if it stands at or behind `from`, the rest holds one,
  // and if it stands before, the rest holds none.
  const bool holds_export = export_at != std::string_view::npos &&
                            export_at >= from;
  // The comparison starts at the second character, which passes over the "$" of the directive. The
  // size test keeps substr(1) meaningful for an empty rest.
  const bool integral_table =
      rest.size() > 1 && StartsWithUpper(rest.substr(1), "INTEGRALTABLE");
  // "CALL " anywhere before a separator keeps it; each start is tried once.
  constexpr std::string_view kCall = "CALL ";
  bool call_seen = false;
  std::size_t tried = from;
  // Tells whether "CALL " stands completely before position i. `tried` only moves forward and the
  // answer sticks once it is true, so asking again at later separators doesn't search the same
  // starts twice.
  const auto call_before = [&](std::size_t i) {
    for (; !call_seen && tried + kCall.size() <= i; ++tried)
      call_seen = StartsWithUpper(line.substr(tried), kCall);
    return call_seen;
  };
  bool quoted = false;
  bool only_digits = true;
  for (std::size_t i = from; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'') quoted = !quoted;
    if (c == sep && !quoted) {
      // A separator at the very end is returned before the other tests, even behind a label or
      // with "$EXPORT" present. This also keeps line[i + 1] below within the line.
      if (i + 1 == line.size()) return i;
      // In "10: x=1: y=2", with ":" as separator, the one at index 2 is passed over because only
      // digits came before it. The "x" then clears `only_digits`, and the separator at index 7
      // ends the statement. Blanks don't clear it either.
      if (only_digits) continue;  // a statement label such as "10:"
      const bool keep_whole = holds_export || integral_table ||
                              line[i + 1] == '=' || call_before(i);
      if (!keep_whole) return i;
      continue;
    }
    if (c != ' ' && g.DigitChars.find(c) == std::string::npos)
      only_digits = false;
  }
  return std::string_view::npos;
}

// Range of the statement in EqnText from its characters' positions.
void SetStatementRange(const std::vector<std::int32_t>& positions) {
  // A position of -1 marks a character that has no place in the Equations text, so the range runs
  // from the first to the last real position. StmtEnd is one past the end: {-1, 40, 41, 42} gives
  // 40 and 43. Without a real position both stay -1.
  Compilation& comp = CompilationState();
  comp.StmtStart = -1;
  comp.StmtEnd = -1;
  for (const std::int32_t p : positions) {
    if (p >= 0) {
      comp.StmtStart = p;
      break;
    }
  }
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (*it >= 0) {
      comp.StmtEnd = *it + 1;
      break;
    }
  }
}

// Queues a colour for the editor over the characters in `positions`. As a side effect the
// statement range in the compile state is set to the same characters.
void ColourRange(const std::vector<std::int32_t>& positions,
                 std::int32_t colour) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Lines of included files are no part of the Equations text.
  if (LoadsLibrary() || CompilesDiagramInput() || comp.InIncludeFile) return;
  SetStatementRange(positions);
  if (comp.StmtStart < 0) return;
  // The effect takes its last character inclusively, so the one-past-the-end StmtEnd is lowered by
  // one.
  g.EditorEffects.push_back(
      {EditorEffectKind::Colour, comp.StmtStart, comp.StmtEnd - 1, colour});
}

// The upper-case keyword of a statement that a later part of the compiler
// handles, or "" when the statement is none of those.
std::string DeferredKeyword(std::string_view stmt) {
  if (StartsWith(stmt, "$")) {
    // The keyword ends at the first of these characters. If there is none, find_first_of gives
    // npos and the whole statement is taken.
    const std::size_t end = stmt.find_first_of(" =:;,(");
    return UpperAscii(stmt.substr(0, end));
  }
  if (stmt.size() == 3 && StartsWithUpper(stmt, "END")) return "END";
  for (std::string_view word :
       {"FUNCTION", "PROCEDURE", "SUBPROGRAM", "MODULE", "DUPLICATE", "CALL"}) {
    // The word counts as a keyword when a blank and then a name beginning with a letter follow.
    // "module m" gives "MODULE", while "Call = 5" gives "", since a variable may bear such a name.
    if (stmt.size() > word.size() + 1 && StartsWithUpper(stmt, word) &&
        stmt[word.size()] == ' ') {
      const std::string_view rest = TrimLeft(stmt.substr(word.size()));
      if (!rest.empty() && IsAsciiLetter(rest.front()))
        return std::string(word);
    }
  }
  return {};
}

// Either number being nonzero means that statements belong to a routine or module and not to the
// main program. Such equations are not solved during the compile.
bool InRoutineOrModuleBody() {
  const Compilation& comp = CompilationState();
  return comp.CurrentRoutine != 0 || comp.CurrentModuleTag != 0;
}

// The $VARINFO entries that hold for a solve while compiling: in the
// second pass all those of the first, which may stand further on; else
// those read so far.
const std::vector<std::string>& VarInfoInForce() {
  const Compilation& comp = CompilationState();
  return comp.CompilePass == 2 ? comp.VarInfoAhead : comp.VarInfoRequests;
}

// Positions in VarInfoInForce() of the entries that set main-program
// variable `v`, null when none do.
const std::vector<std::size_t>* VarInfoEntriesOf(const VariableRec& v) {
  // Builds an index from variable name to entry positions as it goes. `var_info_indexed` counts
  // the entries already taken in, so new $VARINFO entries are added on the next lookup and old
  // ones are not parsed again. StartPass clears the index, which matters because the second pass
  // looks at a different list.
  MainPassRec& pass = Pass();
  const std::vector<std::string>& entries = VarInfoInForce();
  for (; pass.var_info_indexed < entries.size(); ++pass.var_info_indexed) {
    std::string name =
        VarInfoEntryTarget(entries[pass.var_info_indexed], *G().MainBlock);
    // An entry that names no main-program variable is left out of the index but still counted, so
    // it isn't tried again.
    if (!name.empty())
      pass.var_info_by_name[std::move(name)].push_back(pass.var_info_indexed);
  }
  const auto it = pass.var_info_by_name.find(v.UCName);
  return it == pass.var_info_by_name.end() ? nullptr : &it->second;
}

// Takes a snapshot of a variable's guess and limits, both the values and the numbers of the
// variables they are linked to. SetLimits is the way back. The two must cover the same fields, or
// the comparison in VarInfoChangesACompileTimeSolve and the scratch record in WithVarInfoLimits
// would lose a setting.
CompileTimeSolveRec LimitsOf(std::int32_t var_no, const VariableRec& v) {
  return {var_no,       v.Guess,      v.Lower,     v.Upper,
          v.GuessVarNo, v.LowerVarNo, v.UpperVarNo};
}

void SetLimits(const CompileTimeSolveRec& limits, VariableRec& v) {
  v.Guess = limits.guess;
  v.Lower = limits.lower;
  v.Upper = limits.upper;
  v.GuessVarNo = limits.guess_var;
  v.LowerVarNo = limits.lower_var;
  v.UpperVarNo = limits.upper_var;
}

// The guess and limits that the entries give `v` on top of `limits`.
CompileTimeSolveRec WithVarInfoLimits(const VariableRec& v,
                                      CompileTimeSolveRec limits) {
  // The entries are applied to a scratch record in the order in which they were read, and `v`
  // itself stays as it is. This lets the end-of-pass check ask what the limits would be without
  // touching the variable.
  const std::vector<std::size_t>* positions = VarInfoEntriesOf(v);
  if (!positions) return limits;
  VariableRec probe;
  SetLimits(limits, probe);
  for (const std::size_t k : *positions)
    ApplyVarInfoLimits(VarInfoInForce()[k], *G().MainBlock, probe);
  return LimitsOf(limits.var_no, probe);
}

// The one open variable of `eqn`, 0 when it has none or several.
std::int32_t SoleOpenVariable(const EquationRec& eqn) {
  // Keeps the last open variable met and a flag for a second, different one. Operands 4, 4 give 4,
  // because a repeat is not counted again; operands 4, 7 give 0. Variables whose InUse is 0 or
  // less don't count as open.
  const BlockRec& block = *BlockBeingCompiled();
  std::int32_t sole = 0;
  bool several = false;
  ForEachVariableOperand(eqn, [&](std::int32_t n) {
    const VariableRec* v = VariableAt(block, n);
    if (!v || v->InUse <= 0 || n == sole) return;
    // This must come before `sole` is overwritten. In the other order the first variable found
    // would already count as several.
    several = several || sole != 0;
    sole = n;
  });
  return several ? 0 : sole;
}

// Gives the variable that `eqn` will be solved for the guess and limits
// that the text sets for it; var_no 0 when there is none.
CompileTimeSolveRec PrepareCompileTimeSolve(const EquationRec& eqn) {
  Globals& g = G();
  // The $VARINFO entries looked up here are resolved against the main block, so equations of other
  // blocks are solved with the limits they already have.
  if (BlockBeingCompiled() != g.MainBlock) return {};
  const std::int32_t var_no = SoleOpenVariable(eqn);
  VariableRec* v = VariableAt(*g.MainBlock, var_no);
  if (!v) return {};
  const CompileTimeSolveRec limits =
      WithVarInfoLimits(*v, LimitsOf(var_no, *v));
  // The limits go into the variable itself before the solve and are also returned, so that the
  // caller can note what the solve started from.
  SetLimits(limits, *v);
  return limits;
}

// Solves at once an equation that has a single unknown left, from the
// guess and within the limits that $VARINFO sets.
void SolveAtCompileTime(EquationRec& eqn) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // This comes before SolveOneEquation because the solve starts from the variable's guess and
  // keeps within its limits.
  const CompileTimeSolveRec limits = PrepareCompileTimeSolve(eqn);
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  bool solved = false;
  SolveOneEquation(ctx, eqn, Pass().solved_at_compile, solved,
                   /*random=*/false);
  // A do-last compile has no second pass to put things right, so it doesn't count as a first pass
  // here.
  const bool first_pass = comp.CompilePass == 1 && !comp.DoLastCompile;
  // Noted for the end of the pass, where VarInfoChangesACompileTimeSolve compares these limits
  // with those that the complete list of $VARINFO entries gives.
  if (solved && limits.var_no > 0 && first_pass)
    Pass().compile_time_solves.push_back(limits);
  // TranslateKeptStatement comes here only outside routine and module bodies, so zero is the state
  // from before the solve. Evaluating function calls may have left other numbers behind.
  comp.CurrentRoutine = 0;
  comp.CurrentModuleTag = 0;
  // Without a calculation under way the solve is a mere attempt. Its error is dropped, and the
  // equation stays for the later solution.
  if (!g.CalcBusy) {
    ClearError(g);
    return;
  }
  // A $VARINFO further on may give the second pass what this solve lacked.
  if (HasError(g) && first_pass) g.NeedSecondPass = true;
}

// Whether the $VARINFO entries of the whole first pass give a variable
// that it solved for another guess or other limits than the solve had.
bool VarInfoChangesACompileTimeSolve() {
  Globals& g = G();
  bool changes = false;
  for (const CompileTimeSolveRec& solve : Pass().compile_time_solves) {
    const VariableRec* v = VariableAt(*g.MainBlock, solve.var_no);
    // Puts the entries read in the whole pass on top of the recorded limits. If a solve started
    // from guess 1 and a $VARINFO further on sets 50, the two records differ and a second pass is
    // needed. Where no entry applies, the record comes back unchanged and equal.
    changes = v && WithVarInfoLimits(*v, solve) != solve;
    if (changes) break;
  }
  return changes;
}

}  // namespace

// Translates a statement that no other handler took, marks the resulting equation by its source,
// solves it at once if it has one unknown, and in complex mode makes the second equation of the
// pair.
void TranslateKeptStatement(const std::string& stmt) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // The translator gets a copy, since it works on the text in place and the complex case below
  // needs the statement unchanged for a second translation.
  std::string text = stmt;
  // Cleared first so that a pointer found after the call belongs to this statement and not to an
  // earlier equation.
  g.CurrentEqn = nullptr;
  TranslateStatement(text, comp.StmtStart, comp.StmtEnd, comp.LineNo);
  EquationRec* eqn = g.CurrentEqn;
  if (eqn && !HasError(g) &&
      (CompilesDiagramInput() || Pass().var_info_statement)) {
    eqn->EHide = true;
    eqn->isDiagramEqn = CompilesDiagramInput();
    eqn->isVarInfoEqn = Pass().var_info_statement;
  }
  if (HasError(g) || !eqn || InRoutineOrModuleBody()) return;
  // While only compiling, an equation that calls a function is not solved, even with a single
  // unknown.
  if (!eqn->Skip && (!CompilesOnly() || !eqn->CallsFunction) && eqn->OneUnknown)
    SolveAtCompileTime(*eqn);
  // Tests for an error again because the solve above may have set one. An equation whose left side
  // names the real part needs no partner either.
  if (HasError(g) || comp.CurrentRoutine != 0 ||
      !BlockBeingCompiled()->doComplex ||
      eqn->EType != RealImagType::realPart || eqn->RealonLeft)
    return;
  // A complex equation is a real and an imaginary equation unless its left
  // side names one part.
  if (eqn->ImagonLeft) {
    // The left side names the imaginary part, so the equation already made is relabelled and no
    // second one is added.
    eqn->EType = RealImagType::imagPart;
    return;
  }
  // Translating the same statement again adds a second equation. The first keeps the type
  // realPart, and this one becomes the imaginary part.
  text = stmt;
  g.CurrentEqn = nullptr;
  TranslateStatement(text, comp.StmtStart, comp.StmtEnd, comp.LineNo);
  if (g.CurrentEqn && !HasError(g))
    g.CurrentEqn->EType = RealImagType::imagPart;
}

namespace {

// The handlers in their fixed order, then the translator.
void DispatchStatement(std::string& stmt,
                       const std::vector<std::int32_t>& positions) {
  // Offers the statement to one handler after another. A handler runs only while no earlier one
  // has taken the statement and no error or warning stands, so the order decides who gets a
  // statement that several could read.
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Taken before the handlers run, because they receive `stmt` by reference and may change it.
  const std::string keyword = DeferredKeyword(TrimLeft(stmt));
  bool handled = false;
  if (StartsWith(TrimLeft(stmt), "$")) {
    ProcessDirective(stmt, handled);
    if (handled && !HasErrorOrWarning(g))
      ColourRange(positions, kColourDirective);
  }
  if (!handled && !HasErrorOrWarning(g)) RoutineStatement(stmt, handled);
  // Inside a routine body a statement is not offered as a module statement.
  if (!handled && !HasErrorOrWarning(g) && comp.CurrentRoutine == 0)
    ModuleStatement(stmt, handled);
  // Common and IF statements have a meaning only inside a routine or module. In the main program
  // the same text goes on to the duplicate handler and the translator.
  if (!handled && !HasErrorOrWarning(g) && InRoutineOrModuleBody()) {
    CommonStatement(stmt, handled);
    if (!handled && !HasErrorOrWarning(g)) RewriteIfStatement(stmt, handled);
  }
  if (!handled && !HasErrorOrWarning(g)) handled = DuplicateStatement(stmt);
  if (!handled && !HasErrorOrWarning(g)) {
    // An END that reaches this point closes nothing that a handler knows of. It gets an error
    // here, since the translator would otherwise try to read it as an equation.
    if (keyword == "END") {
      SetError(kErrNotSupportedYet, keyword);
      return;
    }
    TranslateKeptStatement(stmt);
  }
}

// Reports a statement's error, or drops it in the first pass when a second
// pass may settle it.
void SettleStatementError(const std::string& stmt) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Counts every statement that is settled, whether it went well or not.
  ++Pass().statements_done;
  if (HasWarning(g)) ClearError(g);  // warnings are in the list already
  if (!HasErrorOrWarning(g)) {
    // EndPass points to this place when a DUPLICATE was left open at the end of the text.
    Pass().last_good_start = comp.StmtStart;
    return;
  }
  // In the first pass an error is dropped if it may come from something defined further on. Once a
  // second pass is wanted, later errors are dropped as well, since that pass compiles the text
  // again and reports what remains. kErrNeverDropped is the exception and is reported at once.
  if (comp.CompilePass == 1 && !IsError(g, kErrNeverDropped) &&
      (IsError(g, kErrFunctionNotYetKnown) || CompilesDiagramInput() ||
       g.NeedSecondPass)) {
    ClearError(g);
    g.NeedSecondPass = true;
    return;
  }
  // A Diagram input has no place in the Equations text. The message therefore carries the
  // statement itself, and the range is emptied so that nothing is selected.
  if (CompilesDiagramInput()) {
    g.ErrorText = "Diagram input error: " + stmt + " " +
                  (g.CurrentEqn ? g.CurrentEqn->PEqn : std::string());
    comp.StmtStart = -1;
    comp.StmtEnd = -1;
  }
  ReportCompileError();
  Pass().error_reported = true;
  // Ends the loops of PreprocessEquations, so that the pass stops at the first reported error.
  g.UserStop = true;
}

// Shows the line being compiled and takes a stop request.
void UpdateCompileProgress() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (!comp.CompileProgressShown || HasErrorOrWarning(g)) return;
  // The request is cleared when taken, so it doesn't stop the next compile as well.
  // `stopped_by_user` tells this stop apart from UserStop being set after an error.
  if (g.services->StopRequested()) {
    g.services->ClearStopRequest();
    g.UserStop = true;
    Pass().stopped_by_user = true;
  }
  if (g.UserStop) {
    // Turning the stop into an error makes the handlers be skipped and the reading loops end by
    // their usual tests.
    SetErrorNumber(g, kErrUserStop);
    BlockBeingCompiled()->LastEqnHndl = nullptr;
  }
}

// The next statement source: a queued Diagram input, a variable-information
// equation, or the next line of the text. `text_line` tells which.
std::string NextSourceLine(bool& text_line) {
  // Looks at the sources in a fixed order: Diagram inputs once MainTextDone is set, then the
  // block's variable-information equations, then the text. It doesn't move pass.read;
  // ReadStatement does that when it takes the line.
  Globals& g = G();
  Compilation& comp = CompilationState();
  MainPassRec& pass = Pass();
  // Goes round again when a hidden Diagram input was dropped, or when MainTextDone has just been
  // set and the queue is now open.
  for (;;) {
    g.DiagramStatement = false;
    pass.var_info_statement = false;
    text_line = false;
    if (!comp.DiagramInputList.empty() && comp.MainTextDone &&
        comp.CurrentModuleTag == 0) {
      // The entry is moved out before pop_front destroys it.
      auto [stmt, hider] = std::move(comp.DiagramInputList.front());
      comp.DiagramInputList.pop_front();
      g.DiagramStatement = true;
      const BlockRec& main = *g.MainBlock;
      // With a hiding variable above 0.9 the input is dropped from the queue for this pass and the
      // next source is tried.
      if (const VariableRec* v = VariableAt(main, hider);
          v && v->Value > kDiagramHideThreshold)
        continue;
      return stmt;
    }
    BlockRec& block = *BlockBeingCompiled();
    // A module's own equations are fed as soon as its block is being compiled, those of the main
    // block after its text. VarInfoEqnsFed counts the ones handed out, and PreprocessEquations
    // sets it back when the block changes.
    if ((&block != g.MainBlock || comp.MainTextDone) &&
        comp.VarInfoEqnsFed <
            static_cast<std::int32_t>(block.VarInfoEqnList.size())) {
      pass.var_info_statement = true;
      return block
          .VarInfoEqnList[static_cast<std::size_t>(comp.VarInfoEqnsFed++)];
    }
    text_line = true;
    // An empty line with `text_line` true and pass.read at the end means that no source has
    // anything left.
    if (pass.read >= comp.EqnText.size()) return {};
    if (comp.MainTextDone || InRoutineOrModuleBody() ||
        comp.DiagramInputList.empty())
      break;
    // Searches 20 characters ahead instead of testing the line's beginning, so blanks before "$IF"
    // don't matter. The window can reach into the following line. The Diagram inputs go first so
    // that the condition can use values they set.
    const std::string ahead = UpperAscii(
        std::string_view(comp.EqnText).substr(pass.read, kIfLookAhead));
    if (ahead.find("$IF") == std::string::npos) break;
    comp.MainTextDone = true;  // the Diagram inputs go before this line
  }
  const std::size_t end = FindLineEnd(pass.read);
  return comp.EqnText.substr(pass.read, end - pass.read);
}

// Records the line that ends at `end` in the line table.
void NoteLineEnd(std::size_t end) {
  // The entry is the offset just behind the line break, which is also where the next line begins.
  // Lines must be noted in text order, because LineOfPosition searches this table by halving.
  Globals& g = G();
  std::vector<std::int32_t>& starts = g.EquationsText.LineStarts;
  starts.push_back(static_cast<std::int32_t>(end) + 1);
}

// Reads the next line (with its continuations) into a statement.
bool ReadStatement(std::string& stmt, std::vector<std::int32_t>& positions) {
  // Returns false when there is nothing to compile, either for an empty line or for an error; the
  // caller tells the two apart by the error state. On true, `positions` has no more entries than
  // `stmt` has characters.
  Globals& g = G();
  Compilation& comp = CompilationState();
  MainPassRec& pass = Pass();
  bool text_line = false;
  stmt = NextSourceLine(text_line);
  positions.clear();
  if (HasErrorOrWarning(g)) return false;
  if (text_line && stmt.empty()) {
    // An empty line still counts in the line table. At the end of the text there is no line to
    // note.
    if (pass.read < comp.EqnText.size()) NoteLineEnd(pass.read);
    pass.read += 1;
    return false;
  }
  // Adds one position per character, the source offset for text lines and -1 for other sources.
  // For text lines it also notes the line end and moves pass.read behind the line break.
  auto take_line = [&](const std::string& line, bool from_text) {
    if (from_text) {
      const auto first = static_cast<std::int32_t>(pass.read);
      for (std::size_t i = 0; i < line.size(); ++i)
        positions.push_back(first + static_cast<std::int32_t>(i));
      NoteLineEnd(pass.read + line.size());
      pass.read += line.size() + 1;
    } else {
      positions.insert(positions.end(), line.size(), -1);
    }
  };
  take_line(stmt, text_line);
  // A line ending in "&" goes on with the next one.
  while (!stmt.empty() && EndsWithContinuation(stmt)) {
    // EndsWithContinuation has just taken the "&" off `stmt`, so the positions are cut to match
    // before more are added. "x=1+ &" leaves five characters and five positions, and the next
    // line's first character gets entry 5. Without the cut, later positions would be off by one.
    positions.resize(std::min(positions.size(), stmt.size()));
    const std::string next = NextSourceLine(text_line);
    // A "&" on the last line has nothing to go on with, and the statement ends there.
    if (text_line && pass.read >= comp.EqnText.size()) break;
    stmt += next;
    take_line(next, text_line);
  }
  // The last call of EndsWithContinuation may have removed trailing blanks even though it returned
  // false.
  positions.resize(std::min(positions.size(), stmt.size()));
  return true;
}

// First station of a line, or of its rest behind a separator. A $INCLUDE is taken here with the
// whole rest of the line, before separators are looked for; everything else goes to StatementGate.
void DispatchSource(std::string stmt, std::vector<std::int32_t> positions,
                    bool from_pending, std::size_t from = 0) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // A Diagram input's $INCLUDE is read by StatementGate; one in a false
  // $IF branch is skipped there like the statements around it.
  if (comp.CommentDepth == 0 && comp.IfActive && !CompilesDiagramInput() &&
      IsIncludeStatement(std::string_view(stmt).substr(from))) {
    DropCutPart(stmt, positions, from);
    // A $INCLUDE of an included file keeps the range of the outermost one.
    if (!comp.InIncludeFile) {
      TrimLeftWithPositions(stmt, positions);
      TrimRightWithPositions(stmt, positions);
      SetStatementRange(positions);
      comp.LineNo = LineOfPosition(comp.StmtStart);
    }
    IncludeStatement(stmt);
    // The statement doesn't pass through ClassifyStatement, so its error is settled here.
    if (HasError(g)) SettleStatementError(stmt);
    return;
  }
  StatementGate(std::move(stmt), std::move(positions), from_pending, from);
}

// Resets the blocks and routines for a new pass.
void ResetBlocksForPass() {
  // Sets usage counts and lists back while the variable records themselves stay, so guesses,
  // limits and display settings live on from one compile to the next.
  Globals& g = G();
  Compilation& comp = CompilationState();
  for (const auto& holder : g.BlockList) {
    BlockRec& block = *holder;
    g.CurrentBlock = &block;
    block.CallNo = 0;
    block.Occurence = 0;
    block.NCalls = 0;
    block.AccumulatedTime = 0;
    block.AutoUpdateGuesses = false;
    block.CallStatementList.clear();
    // Cleared in the first pass only; the second pass starts with what the first one collected.
    if (comp.CompilePass == 1) block.CommonVarList.clear();
    const bool is_main = &block == g.MainBlock;
    // Do-last statements and library loads add to blocks that are already compiled, and external
    // blocks are not compiled from this text. Their variables must stay in use.
    if (g.DoLastMode || LoadsLibrary() || block.isExternal) continue;
    if (comp.CompilePass == 1) {
      block.inEqnWindow = false;
      block.inUse = false;
    }
    block.NVarRefNo = 0;
    block.NAlphaVar = 0;
    block.NEqns = 0;
    block.VarRefNo.clear();
    block.AlphaVar.clear();
    for (std::int32_t n = 0; n < block.NVars; ++n) {
      VariableRec& v = *block.Variable[static_cast<std::size_t>(n)];
      // Inputs supplied from outside keep their mark, and further down their value too, since the
      // text doesn't set them.
      if (v.InUse != kExternalInputInUse) v.InUse = 0;
      // Units that the program set by itself are worked out anew. Units without this mark stay.
      if (v.AutoSetUnits) {
        v.Units.clear();
        v.AutoSetUnits = false;
      }
      if (!is_main) continue;
      // Keeps the last value before it is wiped. In a second pass the value is already
      // kInputNotSet, and without this test the mark would overwrite the value saved by the first
      // pass.
      if (v.Value != kInputNotSet) v.HoldValue = v.Value;
      if (v.InUse != kExternalInputInUse) v.Value = kInputNotSet;
    }
  }
  // The loop above moved CurrentBlock through the blocks, so it is set back to the main block.
  g.CurrentBlock = g.MainBlock;
  g.MainBlock->inUse = true;
  g.MainBlock->inEqnWindow = true;
  // Routine numbers start at 1, and an entry of the table can be null.
  for (std::int32_t r = 1; r <= g.NFuncProcs; ++r) {
    FuncProcRec* routine = g.FuncProcTable[static_cast<std::size_t>(r)].get();
    if (!routine) continue;
    // The second pass keeps these marks, so it knows what the first one defined and called.
    if (comp.CompilePass == 1 && !g.DoLastMode) {
      routine->DefinedInPass = false;
      routine->CalledInCompile = false;
    }
    routine->MaxCalls = std::numeric_limits<std::int32_t>::max();
    routine->CallCount = 0;
    routine->EvalCount = 0;
    routine->AccumulatedTime = 0;
    routine->Called = false;
    routine->OwnedObject.reset();
  }
}

// Brings the shared compile state to its beginning before a pass. What is guarded by the pass
// number, by DoLastMode or by LoadsLibrary is carried over on purpose: the second pass needs
// results of the first, and the do-last statements continue an earlier compile.
void StartPass() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  MainPassRec& pass = Pass();
  pass = MainPassRec{};
  comp.CheckUnitsOn = true;
  ResetDirectiveRequests();
  g.ErrorFromErrorCall = false;
  if (!g.DoLastMode) ClearWarningsForCompile();
  if (comp.CompilePass == 1) {
    // Filled by EndPass at the end of the first pass and read throughout the second, so it may be
    // cleared in the first only.
    comp.VarInfoAhead.clear();
    g.CompileStartTick = g.clock->TickCount();
    for (const auto& block : g.BlockList) {
      block->IntegralTableS.clear();
      PruneVarInfoEqns(*block);
    }
  }
  g.CurrentBlock = g.MainBlock;
  comp.StandAloneTranslation = false;
  g.MainBlock->NEqnIntegralVars = 0;
  g.MainBlock->LastEqnHndl = nullptr;
  comp.VarInfoRequests.clear();
  if (!LoadsLibrary()) {
    comp.InIncludeFile = false;
    comp.IncludeList.clear();
  }
  ResetCommentInfo();
  g.SingleStatementMode = false;
  DisposeDuplicateChain();
  // The do-last statements keep their places in the text read before.
  if (!g.DoLastMode) g.EquationsText.LineStarts.assign(1, 0);
  comp.CompileProgressShown = ShowsCompileProgress();
  g.UserStop = false;
  comp.CommentDepth = 0;
  comp.CommentKind = 0;
  comp.CommentOpenPos = -1;
  comp.CommentText.clear();
  comp.StmtUnitsLine = 0;
  // The main block's equations from before become the kept chain. What is still on it after a pass
  // without errors is disposed of by EndPass.
  g.KeptEqnChain = g.MainBlock->FirstEqnHndl;
  PruneKeptEqnChain();
  g.ResidualsCurrent = false;
  comp.CurrentRoutine = 0;
  comp.CurrentModuleTag = 0;
  comp.MainTextDone = false;
  comp.ContinuationChain.clear();
  comp.OuterKeptEqnChain = nullptr;
  comp.OuterLastEqn = nullptr;
  comp.IfBlockStack.clear();
  comp.IfBlockCount = 0;
  comp.PendingTest = nullptr;
  comp.LastIfEqn = nullptr;
  comp.IfHasElse = false;
  comp.GeneratedLabels = false;
  comp.DefinitionList.clear();
  if (!g.DoLastMode) comp.RepeatStack.clear();
  g.MainBlock->FirstBlock = 0;
  ResetBlocksForPass();
  comp.VarInfoEqnsFed = 0;
  g.CurrentEqn = nullptr;
  comp.StmtStart = -1;
  comp.StmtEnd = -1;
  comp.LineNo = 0;
}

// Reports an error found after the last statement. The caller sets the statement range and line
// first, since they decide what the report points to.
void ReportAtEndOfPass(int number, std::int32_t help,
                       std::string_view arg = {}) {
  Globals& g = G();
  SetError(number, arg);
  // Set between SetError and the report, so that the report finds both the error and its help
  // context.
  g.NextHelpContext = help;
  ReportCompileError();
  Pass().error_reported = true;
  g.UserStop = true;
}

// Sorts the alphabetical list of `block` (entries 1..NAlphaVar) by name,
// array indices by value.
void MainPassSortAlphaVars(BlockRec& block) {
  // Entries are variable numbers counted from 1, and entry 0 is not used, hence size - 1 as the
  // upper bound. An empty list gives -1 and returns at once. The order puts x[2] before x[10], and
  // variables that compare equal keep their order.
  auto& list = block.AlphaVar;
  const std::int32_t n = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(list.size()) - 1);
  if (n < 2) return;
  auto name = [&](std::int32_t v) -> const std::string& {
    return block.Variable[static_cast<std::size_t>(v - 1)]->Name;
  };
  std::stable_sort(list.begin() + 1, list.begin() + 1 + n,
                   [&](std::int32_t a, std::int32_t b) {
                     return CompareArrayVarNames(name(a), name(b)) < 0;
                   });
}

// True when the calculation is to follow: the caller solves, then calls
// ClosePass.
bool EndPass(bool ShowSummary, bool SolveRequest) {
  // Checks first for constructs still open, then cleans up, then decides between a second pass, a
  // calculation and the end. The checks for errors are repeated between the steps because each
  // step can report one.
  Globals& g = G();
  Compilation& comp = CompilationState();
  MainPassRec& pass = Pass();
  g.CompileEndTick = g.clock->TickCount();
  if (!comp.IfStack.empty() && !HasErrorOrWarning(g) && !g.UserStop) {
    // The innermost open $IF is the one reported, with the range and line saved when it was
    // opened.
    const IfSectionRec& open = comp.IfStack.back();
    comp.StmtStart = open.StmtStart;
    comp.StmtEnd = open.StmtEnd;
    comp.LineNo = open.LineNo;
    ReportAtEndOfPass(kErrMissingEndIf, kMissingEndIfHelp, open.Text);
  } else if (comp.CollectingDoLast && !HasErrorOrWarning(g) && !g.UserStop) {
    ReportAtEndOfPass(kErrMissingEndDoLast, kMissingEndDoLastHelp);
  }
  comp.CompileProgressShown = false;
  if (!HasErrorOrWarning(g) && !g.UserStop && comp.DuplicateOpen) {
    comp.StmtStart = pass.last_good_start;
    comp.StmtEnd = pass.last_good_start;
    ReportAtEndOfPass(kErrDuplicateNoEnd, kDuplicateNoEndHelp);
  }
  // After an error the kept equations stay, since the pass may not have got far enough to show
  // which of them are still needed.
  if (!HasErrorOrWarning(g) && !pass.error_reported) DisposeKeptEqnChain();
  for (std::int32_t r = 1; r <= g.NFuncProcs; ++r) {
    FuncProcRec* routine = g.FuncProcTable[static_cast<std::size_t>(r)].get();
    if (!routine) continue;
    for (ParRec*& chain : routine->ExtraParChains) DisposeParRecList(chain);
  }
  if (!CompilesOnly()) {
    // Residuals of equations that take part are marked as having no value until the calculation
    // works them out.
    for (EquationRec* e = BlockBeingCompiled()->FirstEqnHndl; e; e = e->NextEqn)
      if (!e->Skip) e->Res = kNoValue;
  }
  DisposeDuplicateChain();
  if (!HasErrorOrWarning(g) && !g.UserStop) {
    if (comp.CompilePass == 1 && !comp.DoLastCompile) {
      // Must happen before the return for a second pass, which clears VarInfoRequests and takes
      // its settings from this copy.
      comp.VarInfoAhead = comp.VarInfoRequests;
      if (VarInfoChangesACompileTimeSolve()) g.NeedSecondPass = true;
    }
    // Leaves without ClosePass: whether the text counts as compiled is for the second pass to say.
    // NeedSecondPass tells the caller why the result is false.
    if (comp.CompilePass == 1 && g.NeedSecondPass && !comp.DoLastCompile)
      return false;
    // Checked after the return above, so an unclosed comment is reported once and not in both
    // passes. The range runs from its opening to the end of the text.
    if (comp.CommentDepth > 0) {
      comp.StmtStart = comp.CommentOpenPos;
      comp.StmtEnd = static_cast<std::int32_t>(comp.EqnText.size()) - 1;
      comp.LineNo = LineOfPosition(comp.CommentOpenPos);
      ReportAtEndOfPass(kErrUnmatchedComment, 0);
    } else {
      BlockRec& block = *BlockBeingCompiled();
      if (!CompilesOnly()) MarkResultsCurrent(StatusReason::RunSolved);
      if (block.NAlphaVar > 0) MainPassSortAlphaVars(block);
      if (SolveRequest) {
        SetupIntegralTable();
        if (HasError(g)) {
          comp.StmtStart = comp.StmtEnd = -1;
          comp.LineNo = 0;
          ReportCompileError();
          pass.error_reported = true;
          InvalidateResults(StatusReason::CompileFailed);
        }
      }
      // A full compile of the Equations text leaves by the `return true` below without ClosePass,
      // because the caller calls that after solving.
      if (!pass.error_reported && !CompilesOnly()) {
        InvalidateResults(StatusReason::RunStarted);
        VarInfoDirective(1);
        if (HasError(g)) {
          comp.StmtStart = comp.StmtEnd = -1;
          comp.LineNo = 0;
          ReportCompileError();
          pass.error_reported = true;
        }
        if (!LoadsLibrary() && !HasErrorOrWarning(g) && !pass.error_reported)
          return true;
      } else if (!pass.error_reported && ShowSummary) {
        // Reached only when compiling without a calculation: the branch above takes the other case
        // whenever no error was reported.
        std::string summary;
        GetCompileSummary(block, 0, CompilesOnly(), summary);
        const ReportRules rules = ReportRulesInForce();
        if (rules.summary_as_error) {
          g.ErrorText = summary;
          SetErrorNumber(g, kErrFreeText);
        } else if (!rules.quiet_summary) {
          ShowMessageDlg(summary, 1, false);
        }
      }
    }
  }
  ClosePass();
  return false;
}

}  // namespace

// Settles whether the text counts as compiled. A standing error, an error already reported or a
// stop is each enough for failure, and then the results are invalidated too. EndPass calls it
// itself unless a calculation or a second pass follows.
void ClosePass() {
  Globals& g = G();
  if (!HasError(g) && !Pass().error_reported && !g.UserStop) {
    SetCompiled(true, StatusReason::Compiled);
  } else {
    InvalidateResults(StatusReason::CompileFailed);
    SetCompiled(false, StatusReason::CompileFailed);
  }
}

bool PassStoppedByUser() { return Pass().stopped_by_user; }

// Gives the index of the line break itself, or the text size if there is none. PreprocessEquations
// adds a final line break, so the last line is found like the others.
std::size_t FindLineEnd(std::size_t from) {
  const std::string& text = CompilationState().EqnText;
  const std::size_t p = text.find('\n', from);
  return p == std::string::npos ? text.size() : p;
}

// Changes `line`: trailing blanks and tabs go even when the result is false, and a final "&" goes
// when it is true. A caller that keeps positions must shorten them to the new length.
bool EndsWithContinuation(std::string& line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  if (line.empty() || line.back() != '&') return false;
  line.pop_back();
  return true;
}

// Replaces one character by one, so the positions kept beside the statement still fit.
void NormalizeBlanks(std::string& stmt) {
  for (char& c : stmt)
    if (c == '\t' || c == '\0' || c == '\r' || c == '\n' || c == kEndOfFile)
      c = ' ';
}

// For a line taken from its beginning; the result is an index or npos. The search for "$EXPORT" is
// needed only with a decimal comma.
std::size_t FindStatementSeparator(const std::string& line) {
  const bool comma = G().DecimalSeparator == ',';
  return SeparatorFrom(line, 0,
                       comma ? LastExportAt(line) : std::string::npos);
}

std::int32_t LineOfPosition(std::int32_t pos) {
  if (pos < 0) return 0;
  const std::vector<std::int32_t>& starts = G().EquationsText.LineStarts;
  if (starts.size() < 2) return 1;
  // Entry n is the position just behind line n.
  const auto it = std::upper_bound(starts.begin() + 1, starts.end(), pos);
  return static_cast<std::int32_t>(it - starts.begin());
}

// Removes equations that set a guess or limit variable no longer linked to its target. In "a2_T=5"
// the name before "=" is the linked variable "a2_T", the text behind "_" is the target "T", and
// the second character picks the link: 1 for the guess, 2 for the lower limit, 3 for the upper.
void PruneVarInfoEqns(BlockRec& block) {
  auto& list = block.VarInfoEqnList;
  for (std::string& entry : list) {
    const std::size_t eq = entry.find('=');
    const std::size_t bar = entry.find('_');
    // An entry of another form can't be checked and is kept.
    if (eq == std::string::npos || bar == std::string::npos || bar > eq ||
        entry.size() < 2 || entry[1] < '1' || entry[1] > '3')
      continue;
    const std::string name = entry.substr(0, eq);
    const std::string target = entry.substr(bar + 1, eq - bar - 1);
    const std::int32_t link = GetVarNo(block, name);
    const std::int32_t var = GetVarNo(block, target);
    // A name that is not found may leave an error behind. Here it merely means that the entry no
    // longer holds.
    ClearError();
    bool holds = false;
    if (link > 0 && var > 0) {
      const VariableRec& v = *block.Variable[static_cast<std::size_t>(var - 1)];
      const std::int32_t linked = entry[1] == '1'   ? v.GuessVarNo
                                  : entry[1] == '2' ? v.LowerVarNo
                                                    : v.UpperVarNo;
      holds = linked == link;
    }
    // Emptied now and erased together after the loop, since erasing inside it would invalidate the
    // iteration.
    if (!holds) entry.clear();
  }
  list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
}

void PruneKeptEqnChain() {
  Globals& g = G();
  // Ownership is asked of the store before the pointer is followed, because the chain may stem
  // from records that have since been released.
  if (!g.EquationStore.Owns(g.KeptEqnChain)) g.KeptEqnChain = nullptr;
  EquationRec* before = nullptr;
  EquationRec* e = g.KeptEqnChain;
  // The count bounds the walk, so a chain that runs back into itself can't hang the compile.
  for (std::int32_t walked = 0; e && walked < g.MaxVariables; ++walked) {
    EquationRec* next = e->NextEqn;
    // A link to a record that the store doesn't own is cut, and the chain ends there.
    if (next && !g.EquationStore.Owns(next)) next = e->NextEqn = nullptr;
    // Equations whose PEqn starts with "~" are taken out and disposed of. `before` stays where it
    // is then, so the next removal links from the right record.
    if (e->PEqn.starts_with('~')) {
      if (before) {
        before->NextEqn = next;
      } else {
        g.KeptEqnChain = next;
      }
      // Unlinked before disposal, so the record no longer points into the part of the chain that
      // lives on.
      e->NextEqn = nullptr;
      DisposeEquationRec(e);
    } else {
      before = e;
    }
    e = next;
  }
  // The first record may have been removed, so the block's head is set again from the chain.
  BlockBeingCompiled()->FirstEqnHndl = g.KeptEqnChain;
}

void DisposeKeptEqnChain() {
  Globals& g = G();
  if (!g.EquationStore.Owns(g.KeptEqnChain)) {
    g.KeptEqnChain = nullptr;
    return;
  }
  // The block may start with this same chain. Its head is cleared first, or it would point to
  // released records.
  if (BlockBeingCompiled()->FirstEqnHndl == g.KeptEqnChain)
    BlockBeingCompiled()->FirstEqnHndl = nullptr;
  DisposeEquationChain(g.KeptEqnChain);
  g.KeptEqnChain = nullptr;
}

// Decides whether a statement lies in an active part of the text. In a false $IF branch it keeps
// track of nesting and skips; otherwise it passes the statement to ClassifyStatement, with Diagram
// inputs first checked for an include.
void StatementGate(std::string stmt, std::vector<std::int32_t> positions,
                   bool from_pending, std::size_t from) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  TrimRightWithPositions(stmt, positions, from);
  if (!comp.IfActive) {
    const std::string_view text = TrimLeft(std::string_view(stmt).substr(from));
    // IfDepth counts the $IF sections opened inside the skipped part. Their $ELSE and $ENDIF are
    // swallowed here. At depth 0 a $ELSE or $ENDIF belongs to the false section itself and goes on
    // to the directive handler, which can end the skipping.
    if (StartsWithUpper(text, "$IF")) {
      ++comp.IfDepth;
      return;
    }
    if (StartsWithUpper(text, "$ENDIF") && comp.IfDepth > 0) {
      --comp.IfDepth;
      return;
    }
    if (StartsWithUpper(text, "$ELSE") && comp.IfDepth > 0) return;
    if (!StartsWithUpper(text, "$ELSE") && !StartsWithUpper(text, "$ENDIF")) {
      // The whole rest of the line is skipped, separators included, so nothing stays pending.
      DropCutPart(stmt, positions, from);
      ColourRange(positions, kColourSkipped);
      Pass().has_pending = false;
      if (BlockBeingCompiled() == g.MainBlock)
        comp.SkippedLines.push_back(stmt);
      return;
    }
  }
  // The rest of a line behind a separator holds no "$INCLUDE " when the
  // whole line held none, and its positions are set already.
  if (CompilesDiagramInput() && from == 0) {
    if (UpperAscii(stmt).find("$INCLUDE ") != std::string::npos) {
      DiagramIncludeStatement(stmt);
      return;
    }
    // Marks the characters as having no place in the Equations text, so no range is selected and
    // nothing is coloured.
    positions.assign(stmt.size(), -1);
  }
  ClassifyStatement(std::move(stmt), std::move(positions), from_pending, from);
}

// Lines of an included file come without positions, so their errors keep the range of the
// $INCLUDE.
void DispatchIncludedLine(std::string line, bool from_pending,
                          std::size_t from) {
  DispatchSource(std::move(line), {}, from_pending, from);
}

// Cuts one statement off the line, leaves the rest pending, cleans the statement of comments and
// blanks, and has it dispatched and its error settled. Comment lines and do-last lines are dealt
// with before the cut.
void ClassifyStatement(std::string stmt, std::vector<std::int32_t> positions,
                       bool from_pending, std::size_t from) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  MainPassRec& pass = Pass();
  const std::string_view text = TrimLeft(std::string_view(stmt).substr(from));
  // Tested before the line is cut, so a separator inside such a comment doesn't start a new
  // statement.
  if (StartsWith(text, "//") && comp.CommentDepth == 0) {
    DropCutPart(stmt, positions, from);
    ColourRange(positions, kColourComment);
    pass.has_pending = false;
    return;
  }
  // Between $DOLAST and $ENDDOLAST the lines are stored whole and not compiled. They are cut at
  // separators later, when PreprocessEquations feeds the list in do-last mode. A second $DOLAST
  // before the end is an error.
  if (g.DoLastPresent && comp.CollectingDoLast && comp.HasDoLastList &&
      !HasError(g)) {
    DropCutPart(stmt, positions, from);
    if (StartsWithUpper(TrimLeft(stmt), "$ENDDOLAST")) {
      comp.CollectingDoLast = false;
      ColourRange(positions, kColourDirective);
    } else if (StartsWithUpper(TrimLeft(stmt), "$DOLAST")) {
      SetStatementRange(positions);
      comp.LineNo = LineOfPosition(comp.StmtStart);
      SetError(kErrMissingEndDoLast);
      SettleStatementError(stmt);
    } else {
      std::string kept = stmt;
      // The positions are stored alongside, so an error in the later do-last compile can still
      // select the statement in the text.
      std::vector<std::int32_t> kept_positions = positions;
      TrimLeftWithPositions(kept, kept_positions);
      StripComments(kept, kept_positions.empty() ? nullptr : &kept_positions);
      comp.DoLastList.push_back(std::move(kept));
      comp.DoLastPositions.push_back(std::move(kept_positions));
    }
    return;
  }
  // The line stays whole in `pending`, its rest never copied: only the
  // statement cut off is.
  const std::size_t export_at =
      from > 0                     ? pass.line_export_at
      : g.DecimalSeparator == ',' ? LastExportAt(stmt)
                                  : std::string::npos;
  const std::size_t p = SeparatorFrom(stmt, from, export_at);
  if (p != std::string::npos) {
    // Copied out before the line is moved away below. For "a=1;b=2" the first call finds p = 3,
    // takes "a=1" and sets pending_from to 4. The next call starts at 4, finds no separator and is
    // left with "b=2".
    std::string piece = stmt.substr(from, p - from);
    std::vector<std::int32_t> piece_positions;
    if (positions.size() > from)
      piece_positions.assign(
          positions.begin() + static_cast<std::ptrdiff_t>(from),
          positions.begin() +
              static_cast<std::ptrdiff_t>(std::min(p, positions.size())));
    pass.pending = std::move(stmt);
    pass.pending_positions = std::move(positions);
    pass.pending_from = p + 1;
    pass.line_export_at = export_at;
    pass.has_pending = true;
    stmt = std::move(piece);
    positions = std::move(piece_positions);
  } else {
    pass.has_pending = false;
    DropCutPart(stmt, positions, from);
  }
  // Statements of an included file keep the range and line of the
  // $INCLUDE, so that their errors select it.
  if (!comp.InIncludeFile) {
    SetStatementRange(positions);
    if (comp.StmtStart >= 0) {
      comp.LineNo = LineOfPosition(comp.StmtStart);
    } else if (!from_pending && !CompilesDiagramInput() &&
               !pass.var_info_statement) {
      // A source line without positions still advances the line number, but the rest of a line
      // doesn't, as its line was counted already.
      ++comp.LineNo;
    }
  }
  comp.TextOffsetCorrection = 0;
  // Comes before the trimming, which knows only the blank, so that tabs at either end go as well.
  NormalizeBlanks(stmt);
  StripComments(stmt, positions.empty() ? nullptr : &positions);
  TrimLeftWithPositions(stmt, positions);
  TrimRightWithPositions(stmt, positions);
  // The range is set a second time, now without comments and outer blanks, so that an error
  // selects just the statement.
  if (!positions.empty()) SetStatementRange(positions);
  if (HasErrorOrWarning(g)) return;
  if (stmt.empty()) {
    // A line of bare separators can be long: it takes a stop request too.
    UpdateCompileProgress();
    if (HasErrorOrWarning(g)) SettleStatementError(stmt);
    return;
  }
  try {
    UpdateCompileProgress();
    if (!HasErrorOrWarning(g)) DispatchStatement(stmt, positions);
  } catch (const std::bad_alloc&) {
    SetErrorNumber(g, kErrNotEnoughMemory);
  } catch (const std::exception&) {
    DisposeDuplicateChain();
    // In the first pass this error together with NeedSecondPass lets SettleStatementError drop it,
    // and the statement gets another try. If the exception comes again in the second pass, it is
    // reported as an internal error.
    SetErrorNumber(g, kErrUserStop);
    g.NeedSecondPass = true;
    if (comp.CompilePass == 2) {
      PlaySoundNo(g.FormatInfo.Sounds[kSoundError - 1]);
      SetErrorNumber(g, kErrInternalCompile);
    }
  }
  // A compile that only lists variables for the table set-up goes on after this error. The
  // equation's translated text is emptied, so it doesn't stay behind half built.
  if (comp.TableSetupCompile && IsError(g, kErrTableSetupDropped)) {
    ClearError(g);
    if (g.CurrentEqn) g.CurrentEqn->PEqn.clear();
  }
  SettleStatementError(stmt);
}

// Runs one pass: sets the state up, feeds the statements and closes with EndPass, whose result it
// returns. In do-last mode the statements come from the stored list, otherwise from the Equations
// text and the Diagram inputs.
bool PreprocessEquations(bool ShowSummary, bool SolveRequest) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  StartPass();
  MainPassRec& pass = Pass();
  // Read before the error is cleared. In do-last mode an error from before the call is put back
  // and ends the pass.
  const std::int32_t entry_error = ErrorNumber(g);
  ClearError(g);
  if (g.DoLastMode && comp.HasDoLastList) {
    if (entry_error > 0) {
      SetErrorNumber(g, entry_error);
      return false;
    }
    g.CurrentBlock = g.MainBlock;
    // A copy, because ClassifyStatement can add to DoLastList while the loop is running.
    const std::vector<std::string> statements = comp.DoLastList;
    const std::vector<std::vector<std::int32_t>> positions =
        comp.DoLastPositions;
    for (std::size_t k = 0; k < statements.size(); ++k) {
      if (HasErrorOrWarning(g) || g.UserStop) break;
      StatementGate(statements[k], k < positions.size()
                                       ? positions[k]
                                       : std::vector<std::int32_t>{});
      while (pass.has_pending && !HasErrorOrWarning(g) && !g.UserStop) {
        // Cleared before the call, since ClassifyStatement sets it again if more of the line
        // remains.
        pass.has_pending = false;
        StatementGate(std::move(pass.pending),
                      std::move(pass.pending_positions), true,
                      pass.pending_from);
      }
    }
    return EndPass(ShowSummary, SolveRequest);
  }
  if (!LoadsLibrary() && g.CompileHooks.GatherDiagramInputs) {
    comp.DiagramInputList.clear();
    for (DiagramStatementRec& d : g.CompileHooks.GatherDiagramInputs())
      comp.DiagramInputList.emplace_back(std::move(d.text), d.hider);
    // The message is shown and the error cleared, but UserStop keeps the loops below from
    // compiling anything, and ClosePass then marks the compile as failed.
    if (HasErrorOrWarning(g)) {
      if (!CompilesOnly() || ShowSummary) ShowMessageDlg(g.ErrorText, 1, true);
      ClearError(g);
      InvalidateResults(StatusReason::RunStopped);
      g.UserStop = true;
    }
  }
  comp.EqnText = g.EquationsText.Text;
  // One character for one, so offsets in EqnText are also offsets in the Equations text.
  std::replace(comp.EqnText.begin(), comp.EqnText.end(), kSoftLineBreak, '\n');
  comp.EqnText.push_back('\n');
  std::string stmt;
  std::vector<std::int32_t> positions;
  const BlockRec* last_block = BlockBeingCompiled();
  while ((pass.read < comp.EqnText.size() || pass.has_pending) &&
         !HasErrorOrWarning(g)) {
    if (g.UserStop) break;
    // Another block has its own list of variable-information equations, which is fed from its
    // beginning.
    if (BlockBeingCompiled() != last_block) {
      comp.VarInfoEqnsFed = 0;
      last_block = BlockBeingCompiled();
    }
    // The rest of a line goes before a new line is read, which keeps the statements in text order.
    if (pass.has_pending) {
      pass.has_pending = false;
      DispatchSource(std::move(pass.pending), std::move(pass.pending_positions),
                     true, pass.pending_from);
      continue;
    }
    if (!ReadStatement(stmt, positions)) {
      if (HasErrorOrWarning(g)) {
        ReportPendingError(comp.StmtStart, comp.StmtEnd, comp.LineNo);
        pass.error_reported = true;
        g.UserStop = true;
        break;
      }
      continue;
    }
    DispatchSource(std::move(stmt), std::move(positions), false);
  }
  // Feeds the Diagram inputs still queued when the text is at its end. An input can hold several
  // statements, so its pending rest is taken first.
  while ((!comp.DiagramInputList.empty() || pass.has_pending) &&
         !HasErrorOrWarning(g) && !g.UserStop) {
    if (pass.has_pending) {
      pass.has_pending = false;
      StatementGate(std::move(pass.pending), std::move(pass.pending_positions),
                    true, pass.pending_from);
      continue;
    }
    // Opens the queue in NextSourceLine. In an unfinished routine or module body it stays as it
    // was, because the inputs belong to the main program.
    if (!InRoutineOrModuleBody()) comp.MainTextDone = true;
    bool text_line = false;
    std::string next = NextSourceLine(text_line);
    // Nothing can be fed any more although the queue may not be empty. Without this exit the loop
    // would run forever.
    if (text_line && next.empty()) break;
    StatementGate(std::move(next));
  }
  return EndPass(ShowSummary, SolveRequest);
}

}  // namespace kyv
