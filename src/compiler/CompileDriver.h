// CompileDriver.h - the entrance to the compiler: resets the compile state,
// runs the main pass once or twice and, after a calculation, compiles the
// $DOLAST section as one more block of the main program. A pass that ends
// ready to calculate hands back to the caller, which solves (the engine
// entry) and then lets the compile go on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

struct BlockRec;

// InUse of a main-program variable that a macro or remote command set; it
// stays fixed while that command runs.
inline constexpr std::int32_t kExternalInputInUse = -4;

struct EquationRec;

// The main program's referenced variables before the do-last part: the
// do-last pass takes them out of the list as fixed values.
struct KeptReferences {
  std::vector<std::int32_t> var_nos;  // VarRefNo entries 1..NVarRefNo
  std::int32_t equations = 0;         // NEqns
};

// What a compile is for: compiling only (Check, the set-up compiles of the
// analyses, the compiles that serve a listing) or calculating.
enum class CompileAim { CompileOnly, Calculate };

// One compile of the Equations text (G().EquationsText) as steps between
// which the caller calculates. `ShowSummary` shows the compile summary when
// only compiling; `SolveRequest` is set by the Solve and Min/Max commands.
// When it aims to calculate, a pass ends ready to calculate: the first, the
// second when there is one, and the $DOLAST pass after a solution.
class CompileSequence {
 public:
  CompileSequence(CompileAim aim, bool ShowSummary, bool SolveRequest);

  // The $DOLAST part of the last compile on its own, for a calculation
  // whose compiles left it out (a table's runs): the steps from the
  // do-last pass on, which start only after a solution (CalcDone) outside
  // the runs.
  [[nodiscard]] static CompileSequence DoLastOnly();

  // Runs the compile on to the next pass that ends ready to calculate
  // (true: the caller solves, then calls this again) or to its end
  // (false). Leaves ErrorNo, CompiledOK, CalcDone and the blocks.
  [[nodiscard]] bool NextCalculation();

 private:
  enum class Stage { FirstPass, SecondPass, DoLast, JoinDoLast, End, Done };

  explicit CompileSequence(Stage start) : stage_(start) {}

  void RunSteps();

  // The main program's chain and block count while its $DOLAST part
  // compiles on its own.
  struct DoLastHold {
    EquationRec* kept_chain = nullptr;
    std::int32_t kept_blocks = 0;
    KeptReferences kept;
  };

  void RunStage();
  // What every compile starts from; again after included libraries load.
  void Start();
  // Loads the library files the pass met that were not loaded yet and
  // starts the compile again.
  void LoadIncludedLibraries();
  // Fixes the main program's variables at their solution and compiles the
  // collected $DOLAST statements alone; true when they are to be solved.
  bool StartDoLast();
  // Joins the do-last equations to the main program as its last block.
  void JoinDoLast();

  CompileAim aim_ = CompileAim::Calculate;
  bool show_summary_ = false;
  bool solve_request_ = true;
  Stage stage_ = Stage::FirstPass;
  bool calculating_ = false;  // the last pass ended ready to calculate
  DoLastHold do_last_;
};

// Compiles without calculating (a sequence aimed to compile only).
void CompileEquations(bool ShowSummary, bool SolveRequest);

// Compiles, without calculating, only when the compiled equations are not
// current; with `UpdateResid` the main program's residuals are updated.
void CompileIfModified(bool UpdateResid);

// Translates `text` (consumed) on its own as a statement of the main
// program, outside the document's equation list: the record becomes
// CurrentEqn and StandAloneEqn, names not met before become variables of
// the main block, and a variable set to a constant is not fixed. Errors as
// TranslateStatement's.
void TranslateStandAloneStatement(std::string& text);
// The same with every subscript that names a variable replaced by its
// value (the macros' ASSIGN: with I=3, X[I] is X[3]).
void TranslateStandAloneByValue(std::string& text);

// While it lives statements are translated one at a time (the
// single-statement mode); at its end the stand-alone record is freed.
class StandAloneScope {
 public:
  StandAloneScope();
  ~StandAloneScope();
  StandAloneScope(const StandAloneScope&) = delete;
  StandAloneScope& operator=(const StandAloneScope&) = delete;
};

// Marks the compiles that follow as serving a dialog, printout or save
// (`for_info`), or as the usual ones again.
void SetCompileForInfo(bool for_info);

// The $RUNMACROAFTER lines of the last compile.
const std::vector<std::string>& RunMacroAfterLines();

// The block in which the last compile error was found; null when none.
BlockRec* CompileErrorBlock();

// The pass in hand compiles the $DOLAST statements alone.
bool CompilingDoLast();

// Frees main-program variables fixed by a macro or remote command (InUse
// -4) unless such a command runs.
void ResetExternalInputs();

// Rows and columns of the Arrays table from the shown array variables;
// asks for a second pass.
void CountArrayTableSize();

}  // namespace kyv
