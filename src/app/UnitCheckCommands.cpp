// UnitCheckCommands.cpp - unit problems and automatically set units after a
// calculation, and the unit-check mark of a document.
#include "app/UnitCheckCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "solution/SolutionLayout.h"
#include "units/check/UnitCheck.h"
#include "units/check/UnitCheckAll.h"

namespace kyv {

namespace {

// Answers the unit questions asked after a calculation, lists the findings of a unit check, counts
// problems for the Solution window and applies the mark that switches checks off. Routines and
// blocks are walked along their equation chains, and each tested equation keeps its finding in
// UnitsOK, where a value above 0 is a problem. HasUnitErrors checks afresh and stops at the first
// problem, while CountSolutionUnitProblems starts from stored findings and tests what has none.
// Both work through the shared error state.
constexpr std::string_view kNoCheckMark = "{$NC$";
// Digits a line number of the mark holds at most.
constexpr std::size_t kLineNumberCapacity = 10;

}  // namespace

// Both questions are only asked of a valid solution checked for units.
static bool AfterCheckedSolution() {
  const Globals& g = G();
  return g.FormatInfo.AutoCheckUnits && !HasError(g) && ResultsCurrent();
}

static bool IsCheckedRoutine(const FuncProcRec* r) {
  return r != nullptr && !r->FromLibrary && r->Called;
}

// The blocks whose equations the last calculation used.
static bool IsCheckedBlock(const Globals& g, const BlockRec* b) {
  if (b == nullptr || !b->inUse || b->isExternal || b->HasError ||
      b->AppendtoMain) {
    return false;
  }
  // The main program counts without being called; another block needs at least one call.
  return b == g.MainBlock || b->NCalls > 0;
}

// Checks the equations of a chain; true at the first unit problem.
static bool ChainHasUnitError(BlockRec* block, EquationRec* first,
                              std::int32_t routine_no) {
  for (EquationRec* e = first; e != nullptr; e = e->NextEqn) {
    // The finding is read back from the error number, so an error left by the equation before
    // would be charged to this one.
    ClearError();
    (void)CheckEquationUnits(block, e, /*HelpContext=*/0, routine_no,
                             /*FixUnits=*/false);
    e->UnitsOK = ErrorNumber();
    // Leaving here keeps the failed check's error set, and the equations further on keep the
    // UnitsOK they had.
    if (e->UnitsOK > 0) return true;
  }
  return false;
}

bool HasUnitErrors() {
  Globals& g = G();
  if (!AfterCheckedSolution()) return false;
  // Routines are numbered from 1, and the same n serves as table index and as the routine number
  // passed to the check.
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!IsCheckedRoutine(r)) continue;
    if (ChainHasUnitError(g.CurrentBlock, r->FirstEqnHndl, n)) return true;
  }
  for (const auto& block : g.BlockList) {
    if (!IsCheckedBlock(g, block.get())) continue;
    if (ChainHasUnitError(block.get(), block->FirstEqnHndl, 0)) return true;
  }
  return false;
}

namespace {

// Collects at most kMaxAutoSetNames entries.
struct NameList {
  std::string text;
  int count = 0;
  bool Full() const { return count >= kMaxAutoSetNames; }
  // Adding to a full list does nothing, so callers may finish an inner loop without testing; their
  // own tests of Full only save work.
  void Add(const std::string& entry) {
    if (Full()) return;
    text += entry + " ";
    ++count;
  }
};

}  // namespace

static void AddRoutineParameters(NameList& names) {
  const Globals& g = G();
  for (std::int32_t n = 1; n <= g.NFuncProcs && !names.Full(); ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!IsCheckedRoutine(r)) continue;
    for (const ParRec* p = r->FirstParHndl; p != nullptr; p = p->next)
      if (p->AutoSetUnits) names.Add(r->Name + ":" + p->Name);
  }
}

static void AddBlockVariables(NameList& names) {
  const Globals& g = G();
  for (const auto& block : g.BlockList) {
    if (names.Full()) return;
    if (!IsCheckedBlock(g, block.get())) continue;
    const std::string prefix =
        block.get() == g.MainBlock ? std::string() : block->Name + ":";
    // Entries are used from index 1, so the last valid index is one less than the size. With
    // NAlphaVar 8 and a vector of 6 the loop ends at 5; with an empty vector it does not run.
    const auto listed = static_cast<std::int32_t>(block->AlphaVar.size()) - 1;
    for (std::int32_t i = 1; i <= std::min(block->NAlphaVar, listed); ++i) {
      const VariableRec* v =
          VariableAt(*block, block->AlphaVar[static_cast<std::size_t>(i)]);
      if (v == nullptr || !v->AutoSetUnits || v->Name.starts_with('@'))
        continue;
      names.Add(prefix + v->Name);
    }
  }
}

bool HasAutoSetUnits(std::string& text, std::size_t max_length) {
  const Globals& g = G();
  // Emptied before the first test, so a false result never leaves an older text behind.
  text.clear();
  if (!AfterCheckedSolution()) return false;
  if (g.MainBlock != nullptr && g.MainBlock->doComplex) return false;
  NameList names;
  AddRoutineParameters(names);
  AddBlockVariables(names);
  if (names.count == 0) return false;
  // The limit covers the whole sentence with its opening words, so a small max_length can cut
  // through a name.
  text = CutText("Check the units for: " + names.text, max_length);
  return true;
}

// Clears the unit check of the first equation on `line_no` of the main
// program or a subprogram.
static void ClearUnitCheckOnLine(std::int32_t line_no) {
  const Globals& g = G();
  for (const auto& block : g.BlockList) {
    if (block->isExternal || !block->inUse) continue;
    if (block.get() != g.MainBlock && !block->isSubProgram) continue;
    for (EquationRec* e = block->FirstEqnHndl; e != nullptr; e = e->NextEqn) {
      // The search ends at the first match in all blocks; a second equation on the same line keeps
      // its check.
      if (e->LineNo != line_no) continue;
      e->DoCheckUnits = false;
      return;
    }
  }
}

bool FixNoUnitCheckInfo() {
  Globals& g = G();
  std::string& text = g.EquationsText.Text;
  const std::size_t at = text.find(kNoCheckMark);
  if (at == std::string::npos) return false;
  const std::size_t close = text.find('}', at);
  const std::size_t end = close == std::string::npos ? text.size() : close + 1;
  const std::size_t first = at + kNoCheckMark.size();
  // In "x=1{$NC$ 12 15}" the mark starts at 3, the numbers at 8 and the brace is at 14, which
  // gives " 12 15" and leaves "x=1". Without a brace the mark runs to the end of the text. The
  // numbers are copied before the erase because the positions no longer hold after it.
  std::string numbers =
      text.substr(first, (close == std::string::npos ? end : close) - first);
  text.erase(at, end - at);
  // Each pass takes one word off the front. The trim ensures that the word has at least one
  // character, so the rest gets shorter and the loop ends.
  while (true) {
    numbers = TrimLeadingSpaces(numbers);
    if (numbers.empty()) break;
    const std::size_t blank = numbers.find(' ');
    const std::string word = CutText(numbers.substr(0, blank),
                                     kLineNumberCapacity);
    numbers = blank == std::string::npos ? std::string()
                                         : numbers.substr(blank);
    std::int32_t line_no = 0;
    // A word that does not read as a number is passed over and the remaining ones still apply.
    if (ShortStrToInt(word, line_no)) ClearUnitCheckOnLine(line_no);
  }
  // Only the mark was taken out of the text, so the document must not appear changed by the user.
  MarkSaved(StatusReason::DocumentRead);
  g.EquationsText.Modified = false;
  return true;
}

void KeepCompileOfReloadedText() {
  // Nothing is compiled here; the state is only set, so the equations in memory must already
  // belong to the text now loaded.
  SetCompiled(true, StatusReason::Compiled);
  G().EquationsText.Modified = false;
}

std::string EquationsTextLine(std::int32_t line_no) {
  const std::string& text = G().EquationsText.Text;
  std::size_t start = 0;
  // Steps over line_no - 1 line ends. start never passes the size of the text, so the substr below
  // cannot throw, and a last line without a line end is returned whole.
  for (std::int32_t n = 1; n < line_no; ++n) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
  return text.substr(start, text.find('\n', start) - start);
}

UnitCheckListing ListUnitCheck(const UnitCheckReport& report) {
  UnitCheckListing listing;
  for (const UnitProblemRec& p : report.Problems) {
    UnitCheckEntry& e = listing.Entries.emplace_back();
    e.LineNo = p.LineNo;
    e.Where = p.Where;
    // The line as the user wrote it; the compiled text has lost its blanks.
    e.Equation = p.LineNo > 0 ? EquationsTextLine(p.LineNo) : p.Equation;
    e.Reason = p.UnitsOK == kUnitsNotChecked
                   ? "not checked: the equation is too long for the unit check"
                   : p.Text;
  }
  // Blanks at the end go first, so a text of blanks alone counts as no names in the choices below.
  std::string names = report.SuggestedNames;
  while (!names.empty() && names.back() == ' ') names.pop_back();
  const std::size_t count = report.Problems.size();
  std::vector<std::string>& summary = listing.Summary;
  if (count == 0 && names.empty()) {
    summary.push_back(GetMessageText(kMsgNoUnitProblems));
  } else if (count == 0) {
    summary.push_back(MessageWithArgs(kMsgSuggestedUnitsCheck,
                                      "Check the units for: " + names));
  } else {
    // The second argument carries plural ending and verb together: one problem gives " was", three
    // give "s were".
    summary.push_back(MessageWithArgs(kMsgUnitProblemCount,
                                      std::to_string(count),
                                      count == 1 ? " was" : "s were"));
    if (!names.empty())
      summary.push_back(MessageWithArgs(kMsgSuggestedUnits, names));
  }
  return listing;
}

}  // namespace kyv

namespace kyv {

// Checks `e`, an equation of `block` (or of routine `routine_no`).
static void TestEquationUnits(BlockRec* block, EquationRec& e,
                              std::int32_t routine_no) {
  // Cleared before the check so that no older error affects it, and after it so that counting
  // leaves no error pending. The result is therefore taken from the return value, unlike in
  // ChainHasUnitError.
  ClearError();
  e.UnitsOK = UnitsOKOf(
      CheckEquationUnits(block, &e, /*HelpContext=*/0, routine_no, false));
  ClearError();
}

// The problems of a chain, each equation not tested yet tested first.
static int ChainUnitProblems(BlockRec* block, EquationRec* first,
                             std::int32_t routine_no) {
  int problems = 0;
  for (EquationRec* e = first; e; e = e->NextEqn) {
    // An equation with a stored finding is not checked again, so repeated counts cost little.
    if (e->UnitsOK == kUnitsNotTested)
      TestEquationUnits(block, *e, routine_no);
    if (e->UnitsOK > 0) ++problems;
  }
  return problems;
}

// The count of the Solution tab's unit-problem line, over the problems
// already counted in the routines' own chains.
static int MainUnitProblems(int in_routines) {
  Globals& g = G();
  const bool show_local = g.FormatInfo.ShowLocal;
  int total = in_routines;
  std::vector<BlockRec*> blocks;
  for (const auto& block : g.BlockList) {
    BlockRec* b = block.get();
    if (!b) continue;
    // Subprograms join the main count only while ShowLocal is on; the main program is in the list
    // either way.
    const bool subprogram = show_local && b->NCalls > 0 && !b->isExternal &&
                            b->inUse && b->isSubProgram;
    if (b == g.MainBlock || subprogram) blocks.push_back(b);
  }
  for (BlockRec* b : blocks) {
    for (EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn) {
      // With ShowLocal off, an equation holding "@" is set to 0 without a check, which also keeps
      // the recount below from testing it.
      if (!show_local && e->PEqn.find('@') != std::string::npos) {
        e->UnitsOK = 0;
        continue;
      }
      if (e->UnitsOK == kUnitsNotTested) TestEquationUnits(b, *e, 0);
      if (e->UnitsOK > 0) ++total;
    }
  }
  // Runs only when the blocks added problems. With 2 from the routines and 3 from the blocks,
  // total falls from 5 back to 2 and each equation whose UnitsOK is not 0 is tested anew; if one
  // now passes, the result is 4.
  if (in_routines < total) {
    // The block equations are counted again from fresh checks.
    total = in_routines;
    for (BlockRec* b : blocks) {
      for (EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn) {
        if (e->UnitsOK == 0) continue;
        TestEquationUnits(b, *e, 0);
        if (e->UnitsOK > 0) ++total;
      }
    }
  }
  return total;
}

}  // namespace kyv

kyv::UnitProblemCounts kyv::CountSolutionUnitProblems() {
  UnitProblemCounts counts;
  Globals& g = G();
  // Nothing is checked while a calculation runs or without a solution.
  if (!g.FormatInfo.AutoCheckUnits || g.CalcBusy || !g.MainBlock)
    return counts;
  if (g.FormatInfo.ShowLocal) {
    // One more than the number of routines, so that a routine's number is its index; entry 0 stays
    // 0.
    counts.Routines.assign(static_cast<std::size_t>(g.NFuncProcs) + 1, 0);
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
      if (!IsCheckedRoutine(r)) continue;
      counts.Routines[static_cast<std::size_t>(n)] =
          ChainUnitProblems(g.CurrentBlock, r->FirstEqnHndl, n);
    }
    // The blocks that have a tab of their own, each checked in its own
    // names.
    counts.Blocks.assign(g.BlockList.size(), 0);
    // Blocks keeps the indexes of BlockList. Entry 0 is not visited, and a block passed over keeps
    // its 0.
    for (std::size_t b = 1; b < g.BlockList.size(); ++b) {
      BlockRec* block = g.BlockList[b].get();
      if (!block || block->NCalls <= 0 || block->isExternal ||
          block->HasError || !block->inUse ||
          (block->AppendtoMain && !block->isSubProgram))
        continue;
      counts.Blocks[b] = ChainUnitProblems(block, block->FirstEqnHndl, 0);
    }
  }
  // With ShowLocal off, Routines is empty and the sum is 0. Main starts from this sum, so routine
  // problems appear both in their own entries and in Main.
  int in_routines = 0;
  for (const int problems : counts.Routines) in_routines += problems;
  counts.Main = MainUnitProblems(in_routines);
  return counts;
}
