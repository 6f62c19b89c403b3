// Globals.h - the program-wide shared area: the block list, the error
// state, the settings in their current and default copies, the routine
// table, folders and run modes. One instance; tests make it anew.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/CompileHooks.h"
#include "core/model/CompileRecs.h"
#include "core/model/ConstantRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/EquationsText.h"
#include "core/model/ErrorState.h"
#include "core/model/HandleStore.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsRecs.h"
#include "core/model/SubstanceRec.h"
#include "core/model/TableRecs.h"
#include "core/model/UnitDefRec.h"
#include "platform/Clock.h"
#include "platform/Services.h"

namespace kyv {

inline constexpr int kMaxFuncProcs = 750;
inline constexpr int kLetterCount = 26;
// String-value table: at most this many texts, found through a hash of
// this many slots (slot 0 unused).
inline constexpr std::int32_t kMaxStringValues = 32766;
inline constexpr std::int32_t kStringHashSize = 65533;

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

struct Globals : ErrorStateRec {
  Globals();
  ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  // Evaluator: the equation that left a negative ErrorNo (cleared when it
  // is evaluated again), the one warnings are attributed to, the ERROR
  // function raised the pending error, and the Calculator or a table change
  // is evaluating (no first-term scale for LHS).
  EquationRec* NegativeErrorEqn = nullptr;
  EquationRec* WarningEqn = nullptr;
  bool ErrorFromErrorCall = false;
  bool EvaluatingStandAlone = false;

  // Blocks and routines.
  std::vector<std::unique_ptr<BlockRec>> BlockList;  // entry 0 = main
  BlockRec* MainBlock = nullptr;
  BlockRec* CurrentBlock = nullptr;
  EquationRec* CurrentEqn = nullptr;
  // Slots 1..kMaxFuncProcs (entry 0 unused); NFuncProcs filled, no gaps.
  std::vector<std::unique_ptr<FuncProcRec>> FuncProcTable;
  std::int32_t NFuncProcs = 0;
  // Owners of the equation and parameter records that chains link.
  HandleStore<EquationRec> EquationStore;
  HandleStore<ParRec> ParStore;
  std::vector<std::unique_ptr<ParRec>> KeptParSettings;
  std::vector<std::string> KeyVarComments;  // index = variable number
  bool LoadingLibrary = false;
  bool FullReset = false;
  bool SingleStatementMode = false;

  // Document state.
  bool CompiledOK = false;  // compiled equations are current and error-free
  bool CalcDone = false;    // a calculation finished
  bool NeedSecondPass = false;
  bool Resetting = false;  // ResetDocument is running
  bool DocumentSaved = true;
  bool DistributableMode = false;  // running as a distributable program
  std::int32_t KeyVarCount = 0;
  std::vector<CommentInfoRec> CommentChain;      // comments of the text
  std::vector<CommentInfoRec> KeptCommentChain;  // comments the user placed
  // Remembered RANDOM and RANDG values: key of the call site, value.
  std::vector<std::pair<std::string, Real>> RandomValueList;
  // The generator of RANDOM and RANDG only, so that nothing else moves the
  // user's stream; a seed argument re-seeds it. Default seed 5489.
  std::mt19937_64 RandomEngine;
  bool EngineHooksRegistered = false;  // by the program initialisation
  // Actions other subsystems registered for resets and disposal.
  std::vector<std::pair<DocumentHook, std::function<void()>>> DocumentHooks;

  // Settings, current and default copies.
  std::array<DefaultVarInfoRec, kLetterCount> DefaultVarInfo;
  std::array<DefaultVarInfoRec, kLetterCount> DefaultVarInfoDefault;
  StopCriteriaRec StopCriteria;
  StopCriteriaRec DefaultStopCriteria;
  UnitInfoRec UnitInfo;
  UnitInfoRec DefaultUnitInfo;
  FormatInfoRec FormatInfo;
  FormatInfoRec DefaultFormatInfo;

  // Number text: the user's separators and the Auto style's digits.
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char ArgSeparator = ',';   // "," with a decimal point, ";" with a comma
  char ListSeparator = ';';  // ";" with a decimal point, ":" with a comma
  std::int32_t AutoSigDigits = 4;
  char AltSeparator = ',';   // the one of "." and "," that is not decimal
  char StartupDecimalSeparator = '.';  // what the locale gave at start-up
  // Character sets of the equation language (decimal-point forms; the
  // decimal comma forms are set by SetSeparatorCharacterSets).
  // Operators: a character's position is its token and precedence.
  std::string OperatorChars = "\xC1)(,+-=*/\xC0^:";
  // Characters that end a name.
  std::string DelimiterChars = " =+-*/^(){},:;[]\xC0\r\"";
  std::string DelimiterCharsNoBrackets = " =+-*/^(){},:;\xC0\r\"";
  std::string NumberChars = "0123456789.E+-";
  std::string DigitChars = "0123456789.";
  std::string LetterChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string VersionText = "9.944";
  std::string VersionDate = " (9/14/15)";
  Real ProgramVersion = 9.9441L;  // VersionText + 0.0001

  // Property code sets this while it converts values that come from or go
  // to the user; ToSIUnits and FromSIUnits convert only while it is set.
  bool ConvertPropertyUnits = false;

  // The units table in file order, and whether unit names are looked up
  // from its end (cleared by the document reset).
  std::vector<UnitDefRec> UnitList;
  bool UnitSearchBackward = false;

  // String values: entry n - 1 holds string number n; entry 0 is "??", the
  // text of a string variable never given a value. Kept across documents.
  std::vector<std::string> StringTable{"??"};
  // Hash slots of StringTable: 0 empty, n > 0 string number n, < 0 stepped
  // over.
  std::vector<std::int32_t> StringHash =
      std::vector<std::int32_t>(kStringHashSize, 0);

  // Substance table by substance number: entries 0..NSubstances in use,
  // room for 0..kMaxSubstanceNo once built. Kept across documents.
  std::vector<SubstanceRec> SubstanceTable;
  std::int32_t NSubstances = 0;
  std::vector<std::string> FluidInfoTexts;  // info texts of user fluids
  bool SkipLibraryFluids = false;  // Ctrl held at start-up: no user fluids

  // Folders. ProgramFolder is the installed, read-only data folder.
  std::filesystem::path ProgramFolder;
  std::filesystem::path WorkingFolder;
  std::vector<std::string> PreferredFolders;  // from the preferences
  std::vector<std::string> SearchFolders;     // upper case, no duplicates

  // Start-up settings, preferences and the files kept beside them.
  // The user's settings folder; empty: $XDG_CONFIG_HOME/kyv, ~/.config/kyv.
  std::filesystem::path ConfigFolder;
  // The running program file; empty: the one the system reports.
  std::filesystem::path ProgramFile;
  bool FirstSettingsRead = true;  // defaults go to the current copies too
  bool SkipAppendedDocument = false;  // a distributable's document stays shut
  bool ProgramFolderWritable = false;
  std::vector<std::uint8_t> DistributableData;  // a distributable's block
  std::vector<std::string> AppendedTextList;    // its appended text lines
  std::string NetworkUserName;                  // at most 128 characters
  char ImagUnitChar = 'j';                      // "i" or "j"
  char PolarAngleChar = '<';  // between magnitude and angle
  std::int32_t MaxVariables = kMaxVariables;
  std::string PreferencesFileName;       // the .PRF file in use
  std::vector<std::string> RecentFiles;  // documents of the File menu
  // Selection colour of the Equations window, red in the low byte.
  std::int32_t HighlightColor = 0x00FFFF;
  std::string DefaultUnitsFile;
  std::vector<std::string> DefaultUnitsList;
  bool DefaultUnitsEnabled = false;
  bool DefaultUnitsChanged = false;  // the list has unwritten changes
  std::string DefaultVarInfoFileName;  // at most 128 characters
  // Integration step settings of the solver.
  struct IntegrationStepsRec {
    std::int32_t IntegralCutEveryNSteps = 5;
    Real IntegralMinStep = 0.0005L;
    Real IntegralMaxStep = 0.02L;
    Real IntegralHalve = 0.001L;
    Real IntegralDouble = 0.00001L;
    Real IntegralFixedStep = -0.004L;
  } IntegrationSteps;
  // Set by the units subsystem: reads the constants file and the units
  // table of a folder that became the working folder.
  std::function<void(const std::filesystem::path&)> ReloadUnitFiles;
  // Named constants in definition order; token -7 carries a position.
  std::vector<ConstantRec> ConstantList;
  bool ConstantsChanged = false;  // a $CONSTANT changed a constant's value
  // File constants as they were before a $CONSTANT of the document
  // redefined them; the document reset puts them back.
  std::vector<ConstantRec> RedefinedFileConstants;
  // 1 during the first compile pass, 2 during the second.
  std::int32_t CompilePass = 1;
  // Takes a warning for the warnings list; set by the result windows, empty
  // (warnings dropped) headless.
  std::function<void(const std::string&)> AddWarning;

  // Run modes.
  std::int32_t BatchMode = kBatchNone;
  // Folder that receives the solution file of the /SOLVEIW_KYV mode.
  std::filesystem::path BatchOutputFolder;
  // Input file of the diagram-input mode, empty when not in that mode.
  std::filesystem::path DiagramInputFile;
  MacroRunKind MacroRunning = MacroRunKind::None;
  bool MacroLogOn = false;
  std::filesystem::path MacroLogFile;
  // Call trace of user routines, filled by the evaluator.
  std::vector<std::string> CallTraceList;
  bool WarningsCollected = false;   // warnings arose during the calculation
  bool WarningsEnabled = true;      // the user wants warnings shown
  std::uint32_t LastAbortPoll = 0;  // tick of the last stop poll
  std::uint32_t LastBeepTick = 0;
  bool HasBeeped = false;

  // Stop poll, program runner and long texts.
  // Texts that "@@n" references name; part of the document.
  std::vector<std::string> LongStringList;
  // Upper-case species names of NASA.DAT (entry 0 "NASA Data base"), null
  // until first used.
  std::unique_ptr<std::vector<std::string>> NASASpeciesList;

  // Compile summary, guesses and variable bookkeeping.
  std::string DocumentFileName;  // the document's file, empty when untitled
  bool CompileOnly = false;      // the compile does not calculate
  bool MinMaxMode = false;       // an optimisation is set up or running
  std::uint32_t CompileStartTick = 0;  // [ms] tick counts of the compile
  std::uint32_t CompileEndTick = 0;
  // [ms] tick counts of the start and end of the last calculation.
  std::uint32_t CalcStartTicks = 0;
  std::uint32_t CalcEndTicks = 0;
  // Variables less equations, fixed and integral variables of the block
  // last summarised.
  std::int32_t FreeVariables = 0;
  std::int32_t DiagramInputCount = 0;  // variables set by Diagram inputs
  // TRACE directive: traced main variables and their histories, both
  // 1-based (entry 0 unused); each history holds entries 0..TraceLength.
  std::int32_t TraceCount = 0;
  std::int32_t TraceLength = 0;
  std::vector<std::int32_t> TracedVarNos;
  std::vector<std::vector<Real>> TraceHistories;
  std::int32_t JacobianDepth = 0;  // > 0 while derivatives are evaluated
  // Solver: outcome flags the result windows read, the compiler's switches
  // the solver honours, and the Debug window the residual check offers.
  bool LastBlockConverged = false;     // the last block solved converged
  bool UnconvergedSolution = false;    // a block stopped unconverged
  bool SuspendLimits = false;          // ApplyAllBounds does nothing
  bool PreliminaryEvaluation = false;  // sweep skips CallsFunction equations
  // Shows the Debug window in its constrained mode for a block; set by the
  // result windows, empty headless.
  std::function<void(BlockRec&)> ShowConstrainedDebug;
  // Run range of the current table calculation and its direction.
  std::int32_t TableRunFirst = 0;
  std::int32_t TableRunLast = 0;
  bool TableRunBackwards = false;
  bool SaveVarInfoRequested = false;  // $SAVEVARINFO was given
  std::string SaveVarInfoFile;        // its file name, empty when none

  // Compiler: the request of the running compile and its pass.
  bool CompileForInfo = false;     // serves a dialog, printout or save
  bool TableSetupCompile = false;  // only lists variables for table dialogs
  bool UncertaintyMode = false;    // an uncertainty propagation is set up
  bool CalcBusy = false;           // a calculation is running
  std::int32_t TableRunNo = 0;     // current table run, 0 outside runs
  bool UsesTableRun = false;  // equations read the run number or columns
  bool TableDeletedMark = false;  // a directive deleted a table: no reuse
  std::int32_t CurrentRoutine = 0;    // FuncProcTable slot compiled, 0 none
  std::int32_t CurrentModuleTag = 0;  // Tag of the SUBPROGRAM or MODULE
  // The statement is translated outside the document's equation list
  // (calculator, tables, macros, DUPLICATE bodies): nothing is fixed.
  bool StandAloneTranslation = false;
  bool IndexVarsByValue = false;  // ASSIGN: subscript names by their values
  bool RangeArgsInCall = false;   // arguments may hold index ranges X[a..b]
  bool RangeArgsInFunction = false;
  bool InIncludeFile = false;     // the statement comes from an included file
  bool DiagramStatement = false;  // the statement is a Diagram input
  bool MainTextDone = false;      // a main-program statement was translated
  bool CheckUnitsOn = true;       // $CHECKUNITS
  // The Equations text of the pass; positions into it are 0-based.
  std::string EqnText;
  // Range of the statement in hand in EqnText (end exclusive); -1 when the
  // statement has no place in it.
  std::int32_t StmtStart = -1;
  std::int32_t StmtEnd = -1;
  std::int32_t LineNo = 0;  // line of the statement in hand, 1-based
  // Characters the rewriting removed before the read position (negative)
  // or added, to map rewritten positions back to EqnText.
  std::int32_t TextOffsetCorrection = 0;
  std::string StmtUnits;  // units of a "[...]" comment, at most 30
  std::int32_t StmtUnitsLine = 0;  // its line, 0 when used or none
  // Statement as it came in, then the contents of its quoted strings.
  std::vector<std::string> LiteralList;
  // Calls of user functions rewritten but not yet reached by the
  // translator; the newest is last.
  std::vector<std::unique_ptr<FunctionRefRec>> PendingFunctionRefs;
  // Chunks of an expanded SUM or PRODUCT that the translator reads next.
  std::deque<std::string> ContinuationChain;
  // The main program's equations of the previous compile, which identical
  // statements take over, and their index by text.
  EquationRec* KeptEqnChain = nullptr;
  KeptEqnIndexRec KeptEqnIndex;
  EquationRec* EqnBeforeCurrent = nullptr;  // CurrentEqn's chain predecessor
  EquationRec* StandAloneEqn = nullptr;     // the single stand-alone equation
  std::vector<EquationRec*> MacroEquations;  // stand-alone ones of macros
  std::unordered_set<std::string> NoUnitCheckEqns;  // texts not unit-checked
  std::vector<ExternalFunctionRec> ExternalFunctions;  // in load order
  // Edits the compile makes to the Equations text (name letter case).
  std::vector<EditorTextEdit> EditorEdits;
  // The Equations window's text, what compiling and error reports ask of
  // the editor and windows, and the last error reported.
  EquationsTextRec EquationsText;
  std::vector<EditorEffect> EditorEffects;
  ErrorReportRec LastErrorReport;

  // Compile driver and main pass.
  bool CompileProgressShown = false;  // the "Compiling" progress is shown
  bool NArrayUsed = false;  // an equation calls NARRAYROWS or NARRAYCOLUMNS
  std::int32_t ArrayTableRows = 0;
  std::int32_t ArrayTableCols = 0;
  bool DoLastPresent = false;     // the text holds a $DOLAST section
  bool DoLastMode = false;        // the do-last part is being compiled
  bool CollectingDoLast = false;  // between $DOLAST and $ENDDOLAST
  bool DoLastCompile = false;     // CompileDoLast runs its pass
  bool HasDoLastList = false;     // DoLastList exists
  std::vector<std::string> DoLastList;  // the $DOLAST statements
  bool IfActive = true;  // $IF: the statements in hand are compiled
  std::int32_t IfDepth = 0;  // $IF met while skipping
  std::vector<std::string> IfStack;       // the open $IF directives
  std::vector<std::string> SkippedLines;  // main lines of false branches
  std::vector<std::string> RunMacroAfterList;  // $RUNMACROAFTER lines
  bool DuplicateOpen = false;    // a DUPLICATE loop is open
  bool DuplicateClosed = false;  // an END closed a DUPLICATE loop
  bool TableDeletedPending = false;  // a directive deleted a table
  bool IntegralTableMade = false;
  bool ResidualsCurrent = false;  // residuals belong to these values
  bool DebugRequested = false;  // a compile error opened the Debug window
  BlockRec* ErrorBlock = nullptr;  // block in which the error was found
  bool PurgeRunning = false;       // Purge Unused Variables is checking
  bool AnimationRunning = false;   // the Diagram window's animation loop
  bool SkipConfirmDialogs = false;
  bool WarningsDialogOn = true;  // warnings are shown after a calculation
  bool UncertaintyTableMode = false;
  bool DiagramButtonRun = false;  // a Diagram calculate button runs
  bool RemoteCommandRunning = false;  // a local-socket command runs
  std::string TableRunName;  // name of the table being run, "" for one
  // Comments: open depth, kind (0 none, 1 brace, 2 quoted), where the
  // outermost open comment began and the text it holds so far.
  std::int32_t CommentDepth = 0;
  std::int32_t CommentKind = 0;
  std::int32_t CommentOpenPos = -1;
  std::string CommentText;
  // Diagram inputs waiting to be compiled: statement and the number of the
  // main variable that hides it (0 none).
  std::deque<std::pair<std::string, std::int32_t>> DiagramInputList;
  std::int32_t VarInfoEqnsFed = 0;  // of the current block's VarInfoEqnList
  // What later parts of the compiler plug in; empty ones leave their
  // statements to a clear error.
  CompileHooksRec CompileHooks;
  MainPassRec MainPass;
  // Warning texts of the compile and calculation, in order.
  std::vector<std::string> WarningList;

  // What engine routines read of windows in higher subsystems; each window
  // keeps its entries current, and headless they say "no window".
  bool DiagramWindowExists = false;
  bool DiagramWindowShown = false;
  std::int32_t DiagramInputItems = 0;  // its text items of the input kind
  std::vector<std::int32_t> DiagramRadioGroupItems;  // selected item each
  std::vector<bool> DiagramCheckBoxStates;           // ticked or not each

  // Tables, by kind (entries 1..4): the table window's state, null while
  // the kind has no window; its tables in tab order; the row and column
  // counts of its current table (kNoTableRows and 0 when it has none).
  std::array<std::unique_ptr<TableFormRec>, kTableKindSlots> TableForms;
  std::array<std::vector<std::unique_ptr<MultipleTableRec>>, kTableKindSlots>
      TableLists;
  std::array<std::int32_t, kTableKindSlots> TableNR{
      kNoTableRows, kNoTableRows, kNoTableRows, kNoTableRows, kNoTableRows};
  std::array<std::int32_t, kTableKindSlots> TableNC{};
  // Main-block variable of each column of the current Parametric table;
  // entry c - 1 is column c.
  std::vector<std::int32_t> ParametricColumnVars;
  // Lookup files that equations read; a file's number is its position + 1.
  std::vector<std::unique_ptr<LookupFileRec>> LookupFiles;
  // Reader of the table data block of .LKT files, set by the file code.
  LookupTableReader LookupTableDataReader;
  // Takes the statements that table edits record while macro recording is
  // on; empty while it is off.
  std::function<void(const std::string&)> MacroMemoAdd;

  // User services and time; replaced by tests.
  std::unique_ptr<Services> services;
  std::unique_ptr<Clock> clock;
};

// The shared area.
Globals& G();

// Replaces the shared area by a new one using `services` and `clock`
// (console services and the system clock when null), and makes the main
// block. Tests call it in SetUp.
void ResetGlobals(std::unique_ptr<Services> services = nullptr,
                  std::unique_ptr<Clock> clock = nullptr);

}  // namespace kyv
