// Uncertainty.h - uncertainty propagation for one solution: each measured
// variable is raised and lowered by half its uncertainty, the equations
// are solved at both values, the central differences give the partial
// derivatives of the calculated variables, and their contributions are
// combined by root-sum-square into each calculated variable's Uncertainty.
// Also the reader of the "UNCERTAINTY y, x=A0.2" item list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

class Reporter;
struct SolveContext;

// The most calculated and measured variables one propagation takes.
inline constexpr std::int32_t kMaxUncertCalcVars = 50;
inline constexpr std::int32_t kMaxUncertVars = 200;

// One measured variable of a propagation.
struct MeasuredChoice {
  std::int32_t var_no = 0;
  // The variable whose value is the uncertainty, 0: the variable's own
  // Uncertainty (relative when its RelativeUC is set).
  std::int32_t uncertainty_var_no = 0;
};

struct UncertaintyRequest {
  std::vector<std::int32_t> calculated;  // main-block numbers, list order
  std::vector<MeasuredChoice> measured;  // list order
  // Where messages go; null: the reporter in force.
  Reporter* reporter = nullptr;
  // Asked when a measured variable has no uncertainty; true (Yes) opens
  // the measured-uncertainty grid and ends the propagation, false goes
  // on. Null: the Yes-No message box.
  std::function<bool(std::string_view question)> ask_missing;
  // Opens the measured-uncertainty grid after a Yes.
  std::function<void()> open_grid;
};

struct UncertaintyOutcome {
  bool refused = false;     // 711, or the grid was opened instead: no solve
  bool propagated = false;  // the uncertainties were computed
  std::int32_t error = 0;   // error left, 0 none
  std::int32_t solves = 0;  // solutions made, base and re-solve included
  std::int32_t partitions = 0;
};

// Marks every main-block variable as outside the propagation, empties the
// measured list and, with `table_mode`, drops the Parametric columns'
// uncertainties.
void ClearUncertaintyPos(bool table_mode);

// Guess := Value for every calculated and measured variable of the set-up.
void PrimeUncertaintyGuesses();

// Propagates over the compiled equations (compiled while
// UncertaintyMode is set, as CompileForUncertainty does). Every exit puts
// the variables back to their unperturbed values.
UncertaintyOutcome PropagateUncertainty(const UncertaintyRequest& request);

// After a propagation of one solution, as after a Solve: the equations'
// $EXPORT and $COPYTOLOOKUP directives write the unperturbed values.
// Nothing runs while an error is pending. A directive's error is reported
// through `reporter` (null: the reporter in force) and stays pending;
// false then.
bool RunDirectivesAfterPropagation(Reporter* reporter);

// The table mode of the same choice: fills the set-up as
// PropagateUncertainty does, gives each Parametric column of a chosen
// variable an empty uncertainty per row, shows the uncertainties and sets
// UncertaintyTableMode; false when refused. DoSolveTable then propagates
// run by run.
bool PrepareUncertaintyTable(const UncertaintyRequest& request);

// The propagation for run TableRunNo of an uncertainty table, after the
// run's solve, over the set-up's lists; stores the uncertainties in the
// run's row. 579 (a band crosses a bound), 599 (an uncertainty variable
// without a value) or a failed solve stay pending: the run fails. Every
// variable ends at its unperturbed value.
void TableUncertaintyStep(SolveContext& ctx);

// Takes out of the equations each measured variable of the set-up that
// one equation fixes by itself, setting it there; the perturbed solves
// hold it. Every other equation is left to the partition, so that the
// perturbed solves solve it again.
void FixMeasuredVariables(SolveContext& ctx);

// Compiles the equations with UncertaintyMode set, as a propagation needs
// (`table_mode`: for the first run of the current Parametric table, with
// UncertaintyTableMode set); false when the compile failed (its error
// reported).
bool CompileForUncertainty(Reporter* reporter, bool table_mode = false);

// One item of an "UNCERTAINTY y, x=A0.2, z=Ru" list.
struct UncertaintyItem {
  std::string name;
  bool measured = false;  // has "=": a measured variable
  bool relative = false;  // R: a fraction of the value; A: absolute
  Real value = 0.0L;      // the number, when `variable` is empty
  std::string variable;   // the variable whose value is the uncertainty
  // The uncertainty as written ("A0.1", "Ru"); empty: made from the rest.
  std::string written;
};

// Reads a comma-separated list, an optional leading UNCERTAINTY word
// first. False with `error` set on a malformed item.
bool ReadUncertaintyItems(std::string_view text,
                          std::vector<UncertaintyItem>& items,
                          std::string& error);

}  // namespace kyv
