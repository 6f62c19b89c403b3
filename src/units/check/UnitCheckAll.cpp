// UnitCheckAll.cpp - the unit check of every equation of a document.
#include "units/check/UnitCheckAll.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"

namespace kyv {

namespace {

// Entries of the suggested-units list.
constexpr int kMaxSuggestedNames = 5;

}  // namespace

// Prefers the free text a check left in the error state; the stock message for the error number is
// used only when that text is empty.
std::string UnitProblemText() {
  const ErrorStateRec& e = ErrorState();
  if (!e.ErrorText.empty()) return e.ErrorText;
  return GetMessageText(ErrorNumber(e));
}

// Checks one equation and stores its outcome; a finding joins the report.
static void CheckOne(BlockRec* block, EquationRec& eqn,
                     std::int32_t routine_no, const std::string& where,
                     bool fix_units, UnitCheckReport& report) {
  // The token loop in CheckEquationUnits runs only while the error number is not positive, so an
  // error left by the previous equation would stop this one before its first token and be reported
  // as its own problem.
  ClearError();
  ErrorState().ErrorText.clear();
  UnitCheckResult result = CheckEquationUnits(block, &eqn, /*HelpContext=*/0,
                                              routine_no, fix_units);
  // UnitsOKOf reads the live error number unless there was no verdict, so this must run before
  // anything clears the error state.
  eqn.UnitsOK = UnitsOKOf(result);
  // Edits are collected ahead of the early return below, so rewrites survive even when the
  // equation ends up with no problem to report.
  for (UnitFixEdit& edit : result.Edits)
    report.Edits.push_back(std::move(edit));
  // An equation too long for the check's stack is listed too, but with empty Text, because there
  // is no finding to quote.
  const bool not_checked = result.Outcome == UnitCheckOutcome::NotChecked;
  if (!not_checked && result.Outcome != UnitCheckOutcome::Problem) return;
  UnitProblemRec p;
  p.LineNo = eqn.LineNo;
  p.Equation = eqn.PEqn;
  p.Where = where;
  p.UnitsOK = eqn.UnitsOK;
  p.Eqn = &eqn;
  p.RoutineNo = routine_no;
  if (!not_checked) p.Text = UnitProblemText();
  report.Problems.push_back(std::move(p));
}

static bool IsCheckedRoutine(const FuncProcRec* r) {
  return r && !r->FromLibrary && r->Called;
}

// The main block counts whatever its flags say; the flags decide only for other blocks.
static bool IsCheckedBlock(const Globals& g, const BlockRec* b) {
  if (!b) return false;
  if (b == g.MainBlock) return true;
  return b->inUse && !b->isExternal && !b->isPrivate;
}

// The count runs across routines and blocks together. Routines are visited first, so five routine
// names leave no room for block variables.
static void AddName(std::string& names, int& count, const std::string& name) {
  if (count >= kMaxSuggestedNames) return;
  names += name + " ";
  ++count;
}

static std::string SuggestedNames() {
  const Globals& g = G();
  std::string names;
  int count = 0;
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!IsCheckedRoutine(r)) continue;
    for (const ParRec* p = r->FirstParHndl; p; p = p->next)
      if (p->AutoSetUnits) AddName(names, count, r->Name + ":" + p->Name);
  }
  for (const auto& block : g.BlockList) {
    if (!IsCheckedBlock(g, block.get())) continue;
    const std::string prefix =
        block.get() == g.MainBlock ? std::string() : block->Name + ":";
    // AlphaVar is read from index 1, so its last usable index is size - 1. With size 4 and
    // NAlphaVar 5 the loop stops at 3; an empty list gives -1 and no pass.
    const auto listed = static_cast<std::int32_t>(block->AlphaVar.size()) - 1;
    for (std::int32_t i = 1; i <= std::min(block->NAlphaVar, listed); ++i) {
      const VariableRec* v =
          VariableAt(*block, block->AlphaVar[static_cast<std::size_t>(i)]);
      if (!v || !v->AutoSetUnits || v->Name.starts_with('@')) continue;
      AddName(names, count, prefix + v->Name);
    }
  }
  return names;
}

UnitCheckReport CheckAllEquationUnits(bool fix_units) {
  Globals& g = G();
  // Every CheckOne call overwrites the global error state; this copy lets the caller's own error
  // be put back at the end.
  const ErrorStateRec saved = ErrorState();
  UnitCheckReport report;
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!IsCheckedRoutine(r)) continue;
    const std::string where =
        (r->NOuts > 0 ? "Procedure " : "Function ") + r->Name;
    // The non-zero n makes the check resolve parameters and take its unit system from the routine;
    // block equations pass 0 instead.
    for (EquationRec* e = r->FirstEqnHndl; e; e = e->NextEqn)
      CheckOne(g.CurrentBlock, *e, n, where, fix_units, report);
  }
  for (const auto& block : g.BlockList) {
    if (!IsCheckedBlock(g, block.get())) continue;
    const std::string where =
        block.get() == g.MainBlock
            ? std::string()
            : (block->isSubProgram ? "Subprogram " : "Module ") + block->Name;
    for (EquationRec* e = block->FirstEqnHndl; e; e = e->NextEqn)
      CheckOne(block.get(), *e, 0, where, fix_units, report);
  }
  report.SuggestedNames = SuggestedNames();
  ErrorState() = saved;
  return report;
}

}  // namespace kyv
