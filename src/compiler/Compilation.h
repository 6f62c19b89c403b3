// Compilation.h - the compiler's own state, private to compiler/: what the
// running compile was asked, its pass, the statement in hand and where it
// lies in the text, the comment and directive state, the DUPLICATE loops and
// the IF blocks of routine bodies. The shared area holds it opaque and drops
// it on a reset; only the compiler makes and reads it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/CompileRecs.h"
#include "core/model/Routines.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct TestInfoRec;

// An IF block open in a routine body: its number and whether its ELSE
// part has begun.
struct IfBlockRec {
  std::int32_t Number = 0;
  bool HasElse = false;
};

// One body statement of a DUPLICATE loop as collected: its text, range
// and line, and whether units were checked where it stood. A nested loop
// stands in its parent's body as the text "DUPLICATE" with range 0, 0.
struct LoopStmtRec {
  std::string Text;
  std::int32_t Start = 0;
  std::int32_t End = 0;
  std::int32_t LineNo = 0;
  bool DoCheckUnits = true;
  std::string Units;           // units of its "[...]" comment
  std::int32_t UnitsLine = 0;  // its line, 0 when it has none
};

// One DUPLICATE loop of the nest being collected or expanded.
struct DuplicateRec {
  std::int32_t CurrentIndex = -999;  // index value being expanded
  std::int32_t FirstIndex = -999;    // evaluated lower limit
  std::string LowLoopS;              // limits as written
  std::string HighLoopS;
  std::string LoopVar;
  std::vector<LoopStmtRec> Body;
  std::int32_t StartPos = 0;  // range and line of the DUPLICATE statement
  std::int32_t EndPos = 0;
  std::int32_t LineNo = 0;
  bool didInsert = false;  // the index was put into a statement this round
};

struct Compilation {
  // 1 during the first compile pass, 2 during the second.
  std::int32_t CompilePass = 1;
  // Compiler: the request of the running compile and its pass.
  bool CompileForInfo = false;        // serves a dialog, printout or save
  // The compile in hand only compiles: no pass ends ready to calculate.
  // Its sequence's request sets it for the sequence's steps; false
  // outside a compile.
  bool CompileOnly = false;
  bool TableSetupCompile = false;     // only lists variables for table dialogs
  std::int32_t CurrentRoutine = 0;    // FuncProcTable slot compiled, 0 none
  std::int32_t CurrentModuleTag = 0;  // Tag of the SUBPROGRAM or MODULE
  // The statement is translated outside the document's equation list
  // (calculator, tables, macros, DUPLICATE bodies): nothing is fixed.
  bool StandAloneTranslation = false;
  // The block of the one statement TranslateStatementIn translates, for
  // that statement only; null otherwise, when the statements are those of
  // the block the compile driver walks (CurrentBlock).
  BlockRec* StatementBlock = nullptr;
  bool IndexVarsByValue = false;  // ASSIGN: subscript names by their values
  bool RangeArgsInCall = false;   // arguments may hold index ranges X[a..b]
  // Upper-case name of the external procedure whose CALL is being
  // translated: its output equations read the name as the call token.
  std::string ExternalCallName;
  // Variable codes written into the statement in hand, whose constants the
  // equation is to mark (VarCodeConstants).
  std::vector<Real> PendingVarCodes;
  bool RangeArgsInFunction = false;
  bool InIncludeFile = false;  // the statement comes from an included file
  bool MainTextDone = false;   // a main-program statement was translated
  bool CheckUnitsOn = true;    // $CHECKUNITS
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
  std::string StmtUnits;           // units of a "[...]" comment, at most 30
  std::int32_t StmtUnitsLine = 0;  // its line, 0 when used or none
  // Statement as it came in, then the contents of its quoted strings.
  std::vector<std::string> LiteralList;
  // Calls of user functions rewritten but not yet reached by the
  // translator; the newest is last.
  std::vector<std::unique_ptr<FunctionRefRec>> PendingFunctionRefs;
  // Chunks of an expanded SUM or PRODUCT that the translator reads next.
  std::deque<std::string> ContinuationChain;
  // Compile driver and main pass.
  bool CompileProgressShown = false;  // the "Compiling" progress is shown
  bool NArrayUsed = false;  // an equation calls NARRAYROWS or NARRAYCOLUMNS
  std::int32_t ArrayTableRows = 0;
  std::int32_t ArrayTableCols = 0;
  bool CollectingDoLast = false;        // between $DOLAST and $ENDDOLAST
  bool DoLastCompile = false;           // CompileDoLast runs its pass
  bool HasDoLastList = false;           // DoLastList exists
  std::vector<std::string> DoLastList;  // the $DOLAST statements
  // For each of them the Equations-text position of every character, so
  // that their errors select them.
  std::vector<std::vector<std::int32_t>> DoLastPositions;
  bool IfActive = true;      // $IF: the statements in hand are compiled
  std::int32_t IfDepth = 0;  // $IF met while skipping
  std::vector<IfSectionRec> IfStack;      // open $IF sections, innermost last
  std::vector<std::string> SkippedLines;  // main lines of false branches
  std::vector<std::string> RunMacroAfterList;  // $RUNMACROAFTER lines
  // Directive requests, made anew by every main pass. An owner number is
  // the Tag of the block, or minus the routine's slot inside a FUNCTION
  // or PROCEDURE; "owner\x01argument" entries carry it in decimal.
  std::vector<SaveTableRequestRec> SaveTableRequests;
  std::vector<std::string> CopyToLookupRequests;  // "owner\x01argument"
  std::vector<std::string> ExportRequests;        // "owner\x01argument"
  std::vector<std::string> ExportPlotRequests;    // $EXPORTPLOT as written
  std::vector<ImportRequestRec> ImportRequests;   // $IMPORT, in text order
  std::vector<std::string> RealVariableList;      // $REAL names, complex mode
  bool MaxCallsUsed = false;                      // the text uses $MAXCALLS
  // $REFERENCE choices of the compile: upper-case fluid name and choice
  // (0 default, 1 NBP, 2 ASHRAE, 3 IIR).
  std::vector<std::pair<std::string, std::int32_t>> ReferenceStateList;
  bool DuplicateOpen = false;    // a DUPLICATE loop is open
  bool DuplicateClosed = false;  // an END closed a DUPLICATE loop
  // Loop-variable names of the open DUPLICATE loops, upper case, outermost
  // first; a SUM or PRODUCT inside them may not take one as its index.
  std::vector<std::string> DuplicateChain;
  // The loops of the nest, outermost first, each nested in the one before;
  // kept until the outermost END has expanded them.
  std::vector<DuplicateRec> DuplicateLoops;
  std::int32_t DuplicateDepth = 0;  // loops of the nest still open
  bool IntegralTableMade = false;
  // $VARINFO arguments as written, each behind the UCName of its block and
  // ":", applied to the variables at the end of the pass.
  std::vector<std::string> VarInfoRequests;
  // VarInfoRequests of the first pass, which hold for the solves of the
  // second from its start, wherever the directive stands.
  std::vector<std::string> VarInfoAhead;
  // "$Include " and the file text of each $INCLUDE of the pass, with the
  // line of its statement.
  std::vector<std::pair<std::string, std::int32_t>> IncludeList;
  // Library files the pass included that are not loaded yet: the pass
  // stops, they load, and the compile starts again. Those tried once are
  // not tried again by the same compile.
  std::vector<std::filesystem::path> PendingLibraries;
  std::vector<std::filesystem::path> LibrariesTried;
  bool DebugRequested = false;     // a compile error opened the Debug window
  BlockRec* ErrorBlock = nullptr;  // block in which the error was found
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
  MainPassRec MainPass;
  // FUNCTION and PROCEDURE bodies.
  EquationRec* OuterKeptEqnChain = nullptr;  // KeptEqnChain of the outside
  EquationRec* OuterLastEqn = nullptr;       // block's last equation outside
  std::vector<IfBlockRec> IfBlockStack;      // open IF blocks, innermost last
  std::int32_t IfBlockCount = 0;             // IFs opened since the head
  std::int32_t RepeatCount = 0;              // REPEATs met since the head
  std::vector<std::int32_t> RepeatStack;     // numbers of the open REPEATs
  // Branches of the last IF until the next statement is linked to them;
  // the record belongs to LastIfEqn.
  TestInfoRec* PendingTest = nullptr;
  EquationRec* LastIfEqn = nullptr;
  bool IfHasElse = false;        // the last IF had an ELSE part
  bool GeneratedLabels = false;  // labels above the users' range are taken
  bool ConditionInHand = false;  // an IF condition with its tokens is read
  // "FuncProc n" for every routine head met, in order.
  std::vector<std::string> DefinitionList;
};

// The compilation of the shared area, made on first use.
Compilation& CompilationState();

// The compile in hand only compiles (its request's aim).
inline bool CompilesOnly() { return CompilationState().CompileOnly; }

}  // namespace kyv
