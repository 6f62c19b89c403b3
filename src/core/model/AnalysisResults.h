// AnalysisResults.h - what an optimisation, its sensitivity study and an
// uncertainty propagation leave for the result windows to show.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Optimisation methods by number; 1 and 2 name a different method when
// there is more than one independent variable.
enum MinMaxMethod : std::int32_t {
  kMinMaxGoldenOrConjugate = 1,  // golden section / conjugate directions
  kMinMaxQuadraticOrMetric = 2,  // quadratic approximations / variable metric
  kMinMaxGenetic = 3,
  kMinMaxNelderMead = 4,
  kMinMaxDirect = 5,
};

// The state and result of an optimisation.
struct MinMaxStateRec {
  bool Running = false;    // an optimisation runs
  bool IsResult = false;   // the shown result is an optimisation
  Real SignFactor = 1.0L;  // 1 minimise, -1 maximise
  std::int32_t ObjectiveVarNo = 0;
  std::vector<std::int32_t> IndependentVarNos;  // main-program numbers
  std::int32_t Method = kMinMaxGoldenOrConjugate;
  std::int32_t Iterations = 0;
  std::int32_t Evaluations = 0;  // objective evaluations
  Real BestValue = kNoValue;     // times SignFactor
  std::vector<Real> BestIndependent;
  std::int32_t BestGeneration = 0;
  std::int32_t PopulationSize = 0;  // genetic method
  std::int32_t Generations = 0;
  // The search stopped at the call limit (the doubling declined, or
  // DIRECT's calls ran out): the best point is no optimum.
  bool CallLimitReached = false;
  // DIRECT: the smallest side level k of the best point's rectangle, whose
  // longest side is 3^-k of its variable's range; -1 when none.
  std::int32_t DirectSideLevel = -1;
};

// One independent variable's row of the sensitivity study; kInputNotSet
// where a value was not computed.
struct SensitivityRow {
  Real ObjectiveLower = kInputNotSet;
  Real VariableLower = kInputNotSet;
  Real VariableUpper = kInputNotSet;
  Real ObjectiveUpper = kInputNotSet;
};

// The sensitivity of an optimum to steps of each independent variable.
struct SensitivityResultRec {
  bool Computed = false;
  Real StepPercent = 0.0L;
  std::vector<SensitivityRow> Rows;  // by independent variable
};

// The result of an uncertainty propagation as the windows show it.
struct UncertaintyResultsRec {
  bool Shown = false;  // the Solution window shows uncertainty results
  // The results belong to the equations compiled now; a window that kept
  // Shown aside puts it back only while this holds.
  bool Current = false;
  std::vector<std::int32_t> CalculatedVars;  // main-program numbers
  std::vector<std::int32_t> MeasuredVars;
  // Per measured variable, the variable holding its uncertainty, 0 none.
  std::vector<std::int32_t> UncertaintyVarNo;
  // d(calculated c) / d(measured m) at DerivativeIndex(c, m), 1-based.
  std::vector<Real> PartialDerivatives;
  bool OverTable = false;  // the propagation ran over a table
  std::int32_t RunNo = 0;  // the table run the results belong to
};

}  // namespace kyv
