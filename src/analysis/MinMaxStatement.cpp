// MinMaxStatement.cpp - reading and running the optimisation statements.
#include "analysis/MinMaxStatement.h"

#include <algorithm>
#include <charconv>

#include "analysis/MinMaxDriver.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "entry/EngineEntry.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"

namespace kyv {

// Turns the text of an optimisation statement into a MinMaxStatement, and that record into
// document settings and a run. Reading needs the text alone, while applying looks names up with
// GetVarNo and so must follow a compile; CompileAndApply keeps that order. The table form stops
// after the degrees of freedom are checked and leaves MinMaxMode set, whereas the single form goes
// on to solve. Both work on the shared state in G(), under a run scope, and hold the busy guard
// while they compile. Failures travel through the global error state as well as the returned bool.
inline constexpr int kMinMaxStatementMsgTooManyDegrees = 386;

namespace {

// "/METHOD = NELDER" is one option: a word that is or ends or starts with
// "=" is joined to its neighbour across the blanks.
std::vector<std::string> JoinedAtEquals(std::vector<std::string> words) {
  std::vector<std::string> joined;
  bool glue = false;  // the last word wants the next one
  for (std::string& w : words) {
    // The words must not be empty, since front() is read; Words pushes none that are. "/METHOD",
    // "=", "NELDER" grow in one entry to "/METHOD=" and then "/METHOD=NELDER".
    if (!joined.empty() && (glue || w.front() == '=')) {
      joined.back() += w;
    } else {
      joined.push_back(std::move(w));
    }
    // Looks at the joined word, not at `w`, which may have been moved from.
    glue = joined.back().back() == '=';
  }
  return joined;
}

// The statement's words: blanks and commas separate them, except within
// quotes (a recorded /Table='Table 1').
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (const char c : text) {
    // The quote itself stays in the word; ReadOption strips the pair from a table name. Without a
    // closing quote the rest of the text is one word.
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t' || c == ',')) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // gathered.
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return JoinedAtEquals(std::move(words));
}

// substr cuts at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A method word: GOLDEN or CONJUGATE 1, QUADRATIC or VARIABLE 2, GENETIC
// 3, NELDER 4, DIRECT 5; 0 for anything else.
std::int32_t MethodOf(std::string_view word) {
  struct Prefix {
    std::string_view text;
    std::int32_t method;
  };
  static constexpr Prefix kPrefixes[] = {
      {"GOLDEN", kMinMaxGoldenOrConjugate},
      {"CONJUGATE", kMinMaxGoldenOrConjugate},
      {"QUADRATIC", kMinMaxQuadraticOrMetric},
      {"VARIABLE", kMinMaxQuadraticOrMetric},
      {"GENETIC", kMinMaxGenetic},
      {"NELDER", kMinMaxNelderMead},
      {"DIRECT", kMinMaxDirect},
  };
  // Only the beginning has to match, so "GOLDENSECTION" counts as GOLDEN. No entry is the
  // beginning of another, so their order does not matter. The word must be in upper case already.
  for (const Prefix& p : kPrefixes)
    if (StartsWith(word, p.text)) return p.method;
  return 0;
}

bool ReadNumber(std::string_view text, std::int32_t& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "3x" and an empty text fail, and so does "+3", since
  // from_chars takes a minus sign but no plus.
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "first..last": a bound below 1 is 1, and a last run below the first
// makes the first equal to it (the callers hold the last to the table).
bool ReadRuns(std::string_view text, MinMaxStatement& s) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) return false;
  if (!ReadNumber(text.substr(0, dots), s.first_run) ||
      !ReadNumber(text.substr(dots + 2), s.last_run))
    return false;
  // Both bounds are raised to 1 before they are compared. "0..10" becomes 1..10, and "5..2"
  // becomes 2..2.
  s.first_run = std::max(s.first_run, 1);
  s.last_run = std::max(s.last_run, 1);
  s.first_run = std::min(s.first_run, s.last_run);
  return true;
}

// One "/..." option (upper case); false when it is none.
bool ReadOption(const std::string& word, const std::string& original,
                MinMaxStatement& s) {
  const std::size_t eq = word.find('=');
  // Leaves out the slash and stops before the "=": in "/METHOD=NELDER" eq is 7, so six characters
  // are taken. Without an "=" the count is npos and the rest of the word is the key.
  const std::string key = word.substr(1, eq == std::string::npos ? eq : eq - 1);
  if (eq == std::string::npos) {
    if (key == "U") s.update_guesses = true;
    if (key == "S") s.stop_if_error = true;
    if (key == "R") s.reverse = true;
    return key == "U" || key == "S" || key == "R";
  }
  const std::string value = word.substr(eq + 1);
  if (key == "METHOD") {
    s.method = MethodOf(value);
    // An unknown method fails the option as a whole, so the caller names the full word in its
    // message.
    return s.method != 0;
  }
  if (key == "TABLE") {
    // Taken from the word as typed, not from the upper-case copy, so the table's name keeps its
    // case.
    s.table_name = original.substr(eq + 1);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (s.table_name.size() >= 2 && s.table_name.front() == '\'' &&
        s.table_name.back() == '\'')
      s.table_name = s.table_name.substr(1, s.table_name.size() - 2);
    return !s.table_name.empty();
  }
  if (key == "ROWS" || key == "RUNS") return ReadRuns(value, s);
  return false;
}

}  // namespace

bool ReadMinMaxStatement(std::string_view text, MinMaxStatement& statement,
                         std::string& problem) {
  // Starts from the defaults, so nothing of an earlier statement survives in a record that is used
  // again.
  statement = MinMaxStatement{};
  const std::vector<std::string> words = Words(text);
  if (words.empty()) {
    problem = "no statement";
    return false;
  }
  const std::string first = UpperAscii(words[0]);
  if (!StartsWith(first, "MINIMIZE") && !StartsWith(first, "MAXIMIZE")) {
    problem = "the statement is neither MINIMIZE nor MAXIMIZE: " + words[0];
    return false;
  }
  statement.maximise = first.find("MINIMIZE") == std::string::npos;
  // MINIMIZE and MAXIMIZE both have eight letters, so what follows position 8 tells the table form
  // from the single one.
  statement.table = first.size() > 8 && first.substr(8) == "TABLE";
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string upper = UpperAscii(words[i]);
    if (upper[0] != '/') {
      // The first word that is no option is the objective and later ones are independents. Options
      // may stand anywhere among them.
      if (statement.objective.empty()) {
        statement.objective = words[i];
      } else {
        statement.independents.push_back(words[i]);
      }
      continue;
    }
    if (!ReadOption(upper, words[i], statement)) {
      problem = "unknown option " + words[i];
      return false;
    }
  }
  if (statement.objective.empty() || statement.independents.empty()) {
    problem = "the variable to optimise and at least one independent "
              "variable are needed";
    return false;
  }
  return true;
}

bool ApplyMinMaxStatement(const MinMaxStatement& statement) {
  const auto count = static_cast<std::int32_t>(statement.independents.size());
  // This check and the name lookup come before the first setter, so a refused statement leaves the
  // settings as they were.
  if (count > kMaxMinMaxIndependents) {
    SetError(kMinMaxStatementMsgTooManyDegrees, std::to_string(count),
             std::to_string(kMaxMinMaxIndependents));
    return false;
  }
  std::vector<std::int32_t> numbers;
  // Entry 0 is the objective and entries 1 to count are the independents, which matches the
  // numbering from 1 that SetIndependent is called with.
  numbers.push_back(GetVarNo(statement.objective));
  for (const std::string& name : statement.independents)
    numbers.push_back(GetVarNo(name));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != 0) continue;
    SetError(kErrVariableMissing, i == 0 ? statement.objective
                                         : statement.independents[i - 1]);
    return false;
  }
  MinMaxSettingsRec& m = G().MinMaxSettings;
  m.SetMaximise(statement.maximise);
  m.SetVariableNo(numbers[0]);
  m.SetIndependentCount(count);
  for (std::int32_t i = 1; i <= count; ++i)
    m.SetIndependent(i, numbers[static_cast<std::size_t>(i)]);
  // From here on a field at its default changes nothing. So /S can switch stopping on, but leaving
  // it out does not switch it off.
  if (statement.method != 0) m.SetMethod(statement.method);
  if (statement.stop_if_error) m.SetStopOnError(true);
  if (statement.max_calls > 0) SetMinMaxMaxCalls(m, statement.max_calls);
  return true;
}

// The compile that gives the statement's names their numbers.
static bool CompileForMinMax() {
  Globals& g = G();
  DisposeCompiledEquations(1);
  g.MinMaxMode = true;
  g.TableRunNo = 0;
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  g.CurrentBlock = g.MainBlock;
  // CompileEquations is judged by the pending error, not by a returned value, and the error is
  // reported here. Callers that get false need not report it again.
  if (HasError(g)) ReportCompileError();
  return !HasError(g) && g.MainBlock != nullptr;
}

// The equations compiled for an optimisation and the statement's settings
// taken; false after saying why.
static bool CompileAndApply(const MinMaxStatement& statement) {
  Globals& g = G();
  g.UncertaintyMode = false;
  g.UncertaintyTableMode = false;
  // Returns without a message, as a compile error has been reported by now; only a failure to
  // apply the statement is reported below.
  if (!CompileForMinMax()) return false;
  if (ApplyMinMaxStatement(statement)) return true;
  (void)ReporterInForce().Report(GetMessageText(ErrorNumber(g)),
                                 /*information=*/false, /*sound=*/true);
  return false;
}

bool PrepareMinMaxTable(const MinMaxStatement& statement,
                        const TableFormRec& form, RunPolicy policy,
                        Reporter* reporter) {
  const RunScope scope(policy, reporter);
  Globals& g = G();
  ClearError(g);
  if (RefuseWhileBusy()) return false;
  {
    CalcBusyGuard busy;
    if (!CompileAndApply(statement)) return false;
    // The run that will be solved first: for runs 1 to 10 taken backwards this is 10. Its entered
    // columns are the ones counted as fixed.
    const std::int32_t first =
        g.TableRunBackwards ? g.TableRunLast : g.TableRunFirst;
    if (!CheckMinMaxFreedom(/*table_mode=*/true,
                            CountTableInputColumns(form, first))) {
      SetErrorNumber(g, kErrUserStop);
      return false;
    }
  }
  ClearError(g);
  g.MinMaxMode = true;
  return true;
}

bool RunMinMaxStatement(const MinMaxStatement& statement, RunPolicy policy,
                        Reporter* reporter) {
  const RunScope scope(policy, reporter);
  Globals& g = G();
  ClearError(g);
  if (RefuseWhileBusy()) return false;
  {
    CalcBusyGuard busy;
    if (!CompileAndApply(statement)) return false;
    if (!CheckMinMaxFreedom(/*table_mode=*/false, 0)) {
      // Shown already: what stays pending says only that the run ended.
      SetErrorNumber(g, kErrUserStop);
      return false;
    }
    // Cleared just before the solve, so the HasError test at the end speaks of the solve and not
    // of the steps before it.
    ClearError(g);
    g.MinMaxMode = true;
    // The statement names the variables: no dialog asks for them.
    const bool skip = SkipsConfirmations();
    // Raised for the solve alone; afterwards the flag takes the answer SkipsConfirmations() gave
    // before it.
    g.SkipConfirmDialogs = true;
    CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
    g.SkipConfirmDialogs = skip;
  }
  // A search that ended at its call limit found no optimum.
  return ResultsCurrent() && !HasError(g) && !g.UserStop &&
         !g.MinMaxState.CallLimitReached;
}

}  // namespace kyv
