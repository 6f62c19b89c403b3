// CompileSummary.cpp - the compile summary sentence in English and French
// and the count of free variables.
#include "core/document/CompileSummary.h"

#include <cstdlib>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "platform/FixedText.h"

namespace kyv {

// Builds the sentence shown after a compile and stores the number of free variables in the
// globals. GetCompileSummary picks the language, lets CountFor gather the counts, derives
// FreeVariables from them, and then joins the counts sentence to a verdict. AppendVerdict reads
// FreeVariables back from the globals, so the assignment has to come before it. Text is added
// through CompileSummaryAppend, which cuts it at the short-text capacity, so a long block name
// shortens the end of the summary rather than overflowing it.
inline constexpr int kMsgMinMaxFreedom = 386;
inline constexpr int kMsgUnderspecified = 61;
inline constexpr int kMsgOverspecified = 62;
inline constexpr int kMsgNoSyntaxErrors = 63;
inline constexpr int kMsgOneEquation = 64;
inline constexpr int kMsgNoOutputs = 185;
// InUse of a variable set by $IMPORT.
inline constexpr std::int32_t kImportedInUse = -5;
// An optimisation handles at most this many degrees of freedom.
inline constexpr std::int32_t kMaxMinMaxFreedom = 80;
inline constexpr std::uint32_t kTicksPerTenth = 100;  // [ms]

namespace {
// The phrases of one language; an empty phrase is not part of it.
struct SummaryPhrases {
  std::string_view there_are;
  std::string_view equations_and;
  std::string_view one_variable;
  std::string_view variables;
  std::string_view complex_mode;
  std::string_view first_joiner;
  std::string_view next_joiner;
  std::string_view integral_with;
  std::string_view integral_variable;
  std::string_view integral_used;  // French only, plural like the noun
  std::string_view for_integration;
  std::string_view imported;  // English only
  std::string_view in_diagram;
  std::string_view in_parametric;
  std::string_view the_problem;
  std::string_view other_block;  // French: every other block is a module
  std::string_view compilation_time;
};
}  // namespace

// The initialisers are positional: their order must match the fields of SummaryPhrases, and a
// phrase added there needs an entry in both tables. Spaces belong to the phrases, as the sentence
// is built by plain concatenation.
static constexpr SummaryPhrases kEnglish{
    "There are ",
    " equations and ",
    "one variable",
    " variables",
    " in complex number mode",
    " with ",
    " and ",
    " with ",
    " variable",
    "",
    " used for integration",
    " set with $IMPORT",
    " set in the Diagram",
    " set in the Parametric table",
    "The problem",
    "",
    "  Compilation time: ",
};

// Windows-1252: E8 is e grave, E9 e acute. "\xE9" "e" stays split, as
// "\xE9e" would read as one escape.
static constexpr SummaryPhrases kFrench{
    "Il y a ",
    " \xE9quations et ",
    "une variable",
    " variables",
    " dans le mode complexe",
    " avec ",
    " et ",
    " avec ",
    " variable",
    " utilis\xE9"
    "e",
    " pour cette integration",
    "",
    " fix\xE9"
    "e(s) dans le diagramme",
    " fix\xE9"
    "e(s) dans la table param\xE9trique",
    "Le probl\xE8me ",
    "Le module ",
    "  Temps de compilation: ",
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides the
// language of messages.
static bool UserLanguageIsFrench() {
  // An empty variable counts as unset, but the first one with a value ends the search even if it
  // is not French. With LC_ALL="C" and LANG="fr_CA" the answer is English; with LANG="fr_CA" alone
  // the first two letters give "FR".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    return UpperAscii(std::string_view(value).substr(0, 2)) == "FR";
  }
  return false;
}

// The language is tested first, so the file is looked up just for French users. Without the file
// they get the English phrases.
static bool UseFrench() {
  if (!UserLanguageIsFrench()) return false;
  return FileFound((G().WorkingFolder / "KYV.FRA").string());
}

// Appends `text`, keeping the summary within a short text's capacity.
static void CompileSummaryAppend(std::string& summary, std::string_view text) {
  summary += text;
  if (summary.size() > kShortTextCapacity) summary.resize(kShortTextCapacity);
}

static std::string Count(std::int32_t n) { return std::to_string(n); }

// Tenths of a second, as "12.3 sec"; under a second "0.4 sec".
std::string ElapsedTimeText(std::uint32_t start_tick, std::uint32_t end_tick) {
  // The unsigned subtraction stays right when the counter wraps between the two ticks. Division
  // drops the rest: 12,345 ms gives 123 tenths, hence "12" and "3".
  std::string digits =
      std::to_string((end_tick - start_tick) / kTicksPerTenth);
  // The split below needs two digits or more. 400 ms gives "4", padded to "04", so that "0" stands
  // before the separator and "4" after it.
  if (digits.size() == 1) digits.insert(0, 1, '0');
  return digits.substr(0, digits.size() - 1) + G().DecimalSeparator +
         digits.back() + " sec";
}

static std::string CompileTimeText() {
  const Globals& g = G();
  return ElapsedTimeText(g.CompileStartTick, g.CompileEndTick);
}

// Counts the main block's variables that carry the $IMPORT mark, whichever block is being
// summarised; CountFor therefore calls it for the main program alone.
static std::int32_t CountImported() {
  const BlockRec& main = *G().MainBlock;
  std::int32_t imported = 0;
  for (std::int32_t i = 1; i <= main.NAlphaVar; ++i) {
    const std::int32_t n = main.AlphaVar[i];
    // AlphaVar is read from index 1 and holds 1-based variable numbers, while Variable is 0-based,
    // hence n - 1. Numbers out of range and empty slots are passed over.
    if (n < 1 || n > main.NVars || !main.Variable[n - 1]) continue;
    if (main.Variable[n - 1]->InUse == kImportedInUse) ++imported;
  }
  return imported;
}

std::int32_t CountEquations(const BlockRec& block) {
  Globals& g = G();
  std::int32_t count = 0;
  // The global CurrentEqn is the loop cursor, so a caller that is itself walking equations with it
  // loses its place and must save it first.
  for (g.CurrentEqn = block.FirstEqnHndl; g.CurrentEqn;
       g.CurrentEqn = g.CurrentEqn->NextEqn) {
    const EquationRec& e = *g.CurrentEqn;
    // The length test guards the look at the second character, so an equation with empty or
    // one-character text is judged by isDiagramEqn alone.
    if (!e.isDiagramEqn || (e.PEqn.size() > 1 && e.PEqn[1] == '@')) ++count;
  }
  return count;
}

namespace {
// The counts a summary is made of.
struct SummaryCounts {
  std::int32_t eqns = 0;        // equations that count
  std::int32_t vars = 0;        // variables less the block's inputs
  std::int32_t imported = 0;    // set by $IMPORT (main program)
  std::int32_t diagram = 0;     // set by Diagram inputs
  std::int32_t parametric = 0;  // set by the Parametric table
  std::int32_t integral = 0;    // used for integration
  std::int32_t dof = 0;         // degrees of freedom
};
}  // namespace

static SummaryCounts CountFor(const BlockRec& block, std::int32_t parametric,
                              bool french) {
  const Globals& g = G();
  SummaryCounts c;
  // Inputs are taken off for blocks other than the main program, whose Tag is 0. They reduce both
  // the variables shown and the degrees of freedom.
  const std::int32_t inputs = block.Tag != 0 ? block.NIns : 0;
  c.eqns = CountEquations(block);
  c.imported = block.Tag == 0 ? CountImported() : 0;
  // The two languages read different counters. English takes DiagramInputCount for every block;
  // French takes DiagramInputItems, and that just for the main program while the Diagram window is
  // shown. Otherwise the French count stays 0.
  if (!french) {
    c.diagram = g.DiagramInputCount;
  } else if (block.Tag == 0 && g.DiagramWindowShown) {
    c.diagram = g.DiagramInputItems;
  }
  c.parametric = parametric;
  c.integral = block.NEqnIntegralVars;
  // Each way of fixing a variable takes one degree of freedom. With 8 variables, 5 equations and 2
  // Diagram inputs, 8 - 5 - 2 leaves 1. Integration variables are not subtracted here;
  // GetCompileSummary does that for FreeVariables.
  c.dof =
      block.NAlphaVar - parametric - c.eqns - inputs - c.diagram - c.imported;
  // Variables set by $IMPORT, the Diagram or the Parametric table remain in this count, because
  // the sentence lists them separately after the total.
  c.vars = block.NAlphaVar - inputs;
  return c;
}

// "There are 5 equations and 8 variables with 2 set in the Diagram.  "
static std::string CountsSentence(const BlockRec& block, const SummaryCounts& c,
                                  const SummaryPhrases& p, bool french) {
  std::string s;
  // The message for one equation also serves a block with none, and it stands in for both the
  // opening words and the joining "and".
  if (c.eqns < 2) {
    CompileSummaryAppend(s, GetMessageText(kMsgOneEquation));
  } else {
    CompileSummaryAppend(s, std::string(p.there_are) + Count(c.eqns) +
                                std::string(p.equations_and));
  }
  // Zero variables are worded as one, and the complex-mode remark appears just with the plural.
  if (c.vars < 2) {
    CompileSummaryAppend(s, p.one_variable);
  } else {
    CompileSummaryAppend(s, Count(c.vars) + std::string(p.variables));
    if (block.doComplex) CompileSummaryAppend(s, p.complex_mode);
  }
  // The first clause is joined with "with" and later ones with "and", so each clause written moves
  // the joiner on for the next. Integration brings its own "with": 1 integral and 2 Diagram
  // variables read " with 1 variable used for integration and 2 set in the Diagram".
  std::string_view joiner = p.first_joiner;
  if (c.integral > 0) {
    const std::string_view plural = c.integral > 1 ? "s" : "";
    std::string clause = std::string(p.integral_with) + Count(c.integral) +
                         std::string(p.integral_variable) + std::string(plural);
    if (french) clause += std::string(p.integral_used) + std::string(plural);
    CompileSummaryAppend(s, clause + std::string(p.for_integration));
    joiner = p.next_joiner;
  }
  if (!french && c.imported > 0) {
    CompileSummaryAppend(
        s, std::string(joiner) + Count(c.imported) + std::string(p.imported));
    joiner = p.next_joiner;
  }
  if (c.diagram > 0) {
    CompileSummaryAppend(
        s, std::string(joiner) + Count(c.diagram) + std::string(p.in_diagram));
    // In French a Diagram clause leaves the joiner as it was, so a Parametric clause after it can
    // repeat " avec ".
    if (!french) joiner = p.next_joiner;
  }
  if (c.parametric > 0) {
    CompileSummaryAppend(s, std::string(joiner) + Count(c.parametric) +
                                std::string(p.in_parametric));
  }
  CompileSummaryAppend(s, ".  ");
  return s;
}

// "Subprogram X" or "Module X" in English, "Le module X" in French.
static std::string BlockTitle(const BlockRec& block, const SummaryPhrases& p,
                              bool french, bool subprogram_word) {
  if (french) return std::string(p.other_block) + block.Name;
  const bool subprogram = subprogram_word && block.isSubProgram;
  return (subprogram ? "Subprogram " : "Module ") + block.Name;
}

// Picks one ending by testing free variables first, then too many equations, then a block other
// than the main program, and last the success message. The order matters, because each case
// returns before the next is looked at.
static void AppendVerdict(const BlockRec& block, const SummaryCounts& c,
                          const SummaryPhrases& p, bool french,
                          bool compile_only, std::string& s) {
  Globals& g = G();
  const bool main_program = block.Tag < 1;
  // After a compile-only run, positive free variables fall through to the closing messages;
  // negative ones are still reported below.
  if (g.FreeVariables > 0 && !compile_only) {
    if (SeeksMinMax()) {
      // Free variables are expected when optimising, so up to 80 degrees of freedom add nothing to
      // the counts sentence. From 81 on, the message replaces the whole summary instead of being
      // appended, which is why it is cut here and not by CompileSummaryAppend.
      if (c.dof > kMaxMinMaxFreedom) {
        g.MessageArgs[0] = std::to_string(c.dof);
        g.MessageArgs[1] = std::to_string(kMaxMinMaxFreedom);
        s = CutText(GetMessageText(kMsgMinMaxFreedom), kShortTextCapacity);
      }
      return;
    }
    CompileSummaryAppend(s, main_program
                                ? std::string(p.the_problem)
                                : BlockTitle(block, p, french,
                                             /*subprogram_word=*/true));
    CompileSummaryAppend(s, GetMessageText(kMsgUnderspecified));
    return;
  }
  if (g.FreeVariables < 0) {
    CompileSummaryAppend(s, main_program
                                ? std::string(p.the_problem)
                                : BlockTitle(block, p, french,
                                             /*subprogram_word=*/false));
    CompileSummaryAppend(s, GetMessageText(kMsgOverspecified));
    return;
  }
  // An English summary of a function, module or other block ends here without a compile time. In
  // French such a block goes on to the success message below.
  if (!french && block.Tag != 0) {
    // The title is stored as a message argument before the text is fetched, and is cut to the
    // capacity of an argument.
    g.MessageArgs[0] =
        CutText(BlockTitle(block, p, french, /*subprogram_word=*/true),
                kMessageArgCapacity);
    CompileSummaryAppend(s, GetMessageText(kMsgNoOutputs));
    return;
  }
  CompileSummaryAppend(s, GetMessageText(kMsgNoSyntaxErrors) +
                              std::string(p.compilation_time) +
                              CompileTimeText());
}

void GetCompileSummary(const BlockRec& block, std::int32_t parametric_count,
                       bool compile_only, std::string& summary) {
  const bool french = UseFrench();
  const SummaryPhrases& phrases = french ? kFrench : kEnglish;
  const SummaryCounts counts = CountFor(block, parametric_count, french);
  // Integration variables come off here, so a block with 1 degree of freedom and 1 integration
  // variable has 0 free variables and is not reported as under-specified.
  G().FreeVariables = counts.dof - counts.integral;
  summary = CountsSentence(block, counts, phrases, french);
  AppendVerdict(block, counts, phrases, french, compile_only, summary);
}

}  // namespace kyv
