// CalculationArea.h - one part of the shared area (see Globals.h): the
// calculation in progress and the run modes: batch and macro modes, evaluator
// and solver flags, depth counters, timing, traces, table runs, the running
// uncertainty analysis and the warnings gathered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/model/AnalysisResults.h"
#include "core/model/CallTrace.h"
#include "core/model/UncertaintyAnalysis.h"
#include "core/model/WarningInfo.h"
#include "platform/Real.h"

namespace kyv {

struct EquationRec;

// Batch modes set from the command line.
enum BatchModeKind : int {
  kBatchNone = 0,
  kBatchSolve = 1,       // /SOLVE
  kBatchSolveTable = 2,  // /SOLVETABLE
  kBatchSolveIW = 11,    // /SOLVEIW_KYV
};

// How the running macro was started; it decides whether boxes are shown.
enum class MacroRunKind {
  None,
  FromFile,  // a macro file, the command line or a local-socket command
  InWindow,  // played in the Macro window or queued after a calculation
};

struct CalculationArea {
  // Evaluator: the equation that left a negative ErrorNo (cleared when it
  // is evaluated again), the one warnings are attributed to, and the ERROR
  // function raised the pending error.
  EquationRec* NegativeErrorEqn = nullptr;
  EquationRec* WarningEqn = nullptr;
  bool ErrorFromErrorCall = false;
  // The Lookup table column a routine's LOOKUPCOLNAME$ statement renames
  // and the position of its tab (from 1), noted by its evaluation; 0 none.
  // Cleared as each evaluation starts.
  std::int32_t LookupColumnTarget = 0;
  std::int32_t LookupColumnTargetTab = 0;
  // Run modes.
  std::int32_t BatchMode = kBatchNone;
  // Folder that receives the solution file of the /SOLVEIW_KYV mode.
  std::filesystem::path BatchOutputFolder;
  // Input file of the diagram-input mode, empty when not in that mode.
  std::filesystem::path DiagramInputFile;
  MacroRunKind MacroRunning = MacroRunKind::None;
  // A macro's SHOW PROGRESS: its calculations show the progress dialog.
  bool ShowProgressInMacro = false;
  // The program runs hidden (/HIDE and the batch commands).
  bool ProgramHidden = false;
  bool MacroLogOn = false;
  std::filesystem::path MacroLogFile;
  // Call trace of blocks and user routines, newest first, filled by the
  // evaluator.
  std::vector<CallTraceEntry> CallTraceList;
  // Routine slot whose statement the evaluator runs, 0 at block level.
  std::int32_t EvalRoutineNo = 0;
  // Set around the solver's trial evaluations: warnings are dropped.
  bool SuppressWarnings = false;
  // > 0 while a run asks for warnings whatever the preference
  // (ShownWarnings).
  std::int32_t ShownWarningsDepth = 0;
  // The user wants warnings shown (also $SHOWWINDOW WARNINGS and
  // $HIDEWINDOW WARNING).
  bool WarningsEnabled = true;
  std::uint32_t LastAbortPoll = 0;  // tick of the last stop poll
  std::uint32_t LastBeepTick = 0;
  bool HasBeeped = false;
  bool MinMaxMode = false;             // an optimisation is set up or running
  std::uint32_t CompileStartTick = 0;  // [ms] tick counts of the compile
  std::uint32_t CompileEndTick = 0;
  // [ms] tick counts of the start and end of the last calculation.
  std::uint32_t CalcStartTicks = 0;
  std::uint32_t CalcEndTicks = 0;
  // First block the solver left unsolved, 0 when none; cleared as a
  // calculation starts.
  std::int32_t FirstUnsolvedBlock = 0;
  // Results of the last optimisation and uncertainty propagation.
  MinMaxStateRec MinMaxState;
  SensitivityResultRec SensitivityResult;
  UncertaintyResultsRec UncertaintyResults;
  // Variables less equations, fixed and integral variables of the block
  // last summarised.
  std::int32_t FreeVariables = 0;
  std::int32_t DiagramInputCount = 0;  // variables set by Diagram inputs
  // Display texts of the Diagram window's string inputs, rebuilt with the
  // inputs each pass: bytes 1 and 2 around the name, "='", the text, "'".
  std::vector<std::string> DiagramStringInputs;
  // TRACE directive: traced main variables and their histories, both
  // 1-based (entry 0 unused); each history holds entries 0..TraceLength.
  std::int32_t TraceCount = 0;
  std::int32_t TraceLength = 0;
  std::vector<std::int32_t> TracedVarNos;
  std::vector<std::vector<Real>> TraceHistories;
  std::int32_t JacobianDepth = 0;  // > 0 while derivatives are evaluated
  // > 0 while the solve driver steps integration variables; values read
  // from the Integral table then are provisional.
  std::int32_t IntegratingDepth = 0;
  std::int32_t RoutineCallDepth = 0;  // user routine calls now running
  // > 0 while residuals are left minus right as written, whatever the
  // convergence preference (PlainEvaluation).
  std::int32_t PlainEvaluationDepth = 0;
  // Block solves run so far below the subprogram or module call that the
  // main program is evaluating.
  std::int64_t NestedBlockSolves = 0;
  // Solver: outcome flags the result windows read, the compiler's switches
  // the solver honours, and the Debug window the residual check offers.
  bool LastBlockConverged = false;     // the last block solved converged
  bool UnconvergedSolution = false;    // a block stopped unconverged
  bool SuspendLimits = false;          // ApplyAllBounds does nothing
  bool PreliminaryEvaluation = false;  // sweep skips CallsFunction equations
  // Run range of the current table calculation and its direction.
  std::int32_t TableRunFirst = 0;
  std::int32_t TableRunLast = 0;
  bool TableRunBackwards = false;
  bool SaveVarInfoRequested = false;  // $SAVEVARINFO was given
  std::string SaveVarInfoFile;        // its file name, empty when none
  bool CalcBusy = false;              // a calculation is running
  std::int32_t TableRunNo = 0;        // current table run, 0 outside runs
  bool UsesTableRun = false;      // equations read the run number or columns
  bool TableDeletedMark = false;  // a directive deleted a table: no reuse
  // A directive of the running compile deleted a table; TableDeletedMark
  // takes it over when the compile ends.
  bool TableDeletedPending = false;
  bool ResidualsCurrent = false;  // residuals belong to these values
  bool PurgeRunning = false;      // Purge Unused Variables is checking
  bool AnimationRunning = false;  // the Diagram window's animation loop
  bool SkipConfirmDialogs = false;
  bool WarningsDialogOn = true;  // warnings are shown after a calculation
  bool UncertaintyTableMode = false;
  bool UncertaintyMode = false;   // an uncertainty propagation is set up
  // The table step's perturbed solves run: an INTEGRAL along the table
  // takes its variable's value instead of the run's cell.
  bool UncertaintyPerturbing = false;
  bool DiagramStatement = false;  // the statement compiled is a Diagram input
  bool DoLastPresent = false;     // the text holds a $DOLAST section
  bool DoLastMode = false;        // the do-last part is being compiled
  // The running uncertainty propagation's variables and derivatives.
  UncertaintyAnalysisRec UncertaintyAnalysis;
  bool DiagramButtonRun = false;      // a Diagram calculate button runs
  bool RemoteCommandRunning = false;  // a local-socket command runs
  std::string TableRunName;           // name of the table being run, "" for one
  // The warnings list: its lines in order, and for each line the equation
  // it came from (nullopt for a line without one). The warnings model
  // keeps both the same length; headless without it, lines are appended.
  std::vector<std::string> WarningList;
  std::vector<std::optional<TWarningInfo>> WarningEqnList;
  std::int32_t WarningCount = 0;  // lines in the list
  bool WarningsExist = false;     // WarningCount > 0
};

// This part of the shared area G().
CalculationArea& CalculationState();

}  // namespace kyv
