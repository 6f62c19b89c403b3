// Globals.h - the program-wide shared area: the block list, the error
// state, the settings in their current and default copies, the routine
// table, folders and run modes. One instance; tests make it anew.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BlockRec.h"
#include "core/DocumentHooks.h"
#include "core/HandleStore.h"
#include "core/ParRec.h"
#include "core/Routines.h"
#include "core/SettingsRecs.h"
#include "core/SubstanceRec.h"
#include "platform/Clock.h"
#include "platform/Services.h"

namespace kyv {

inline constexpr int kMaxFuncProcs = 750;
inline constexpr int kNumMessageArgs = 4;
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

struct Globals {
  Globals();
  ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  // Error state.
  std::int32_t ErrorNo = 0;  // 0 none, > 0 stops, < 0 pending warning
  std::array<std::string, kNumMessageArgs> MessageArgs;  // %%1..%%4
  std::string ErrorText;             // free text of errors 100 and 900
  std::int32_t NextHelpContext = 0;  // help of the next box, 0 = none
  bool UserStop = false;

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
  // Characters that end a name; the decimal-point set (with a decimal
  // comma ";" becomes ":" and "," becomes ";").
  std::string DelimiterChars = " =+-*/^(){},:;[]\xC0\r\"";

  // Property code sets this while it converts values that come from or go
  // to the user; ToSIUnits and FromSIUnits convert only while it is set.
  bool ConvertPropertyUnits = false;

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
