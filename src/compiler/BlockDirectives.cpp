// BlockDirectives.cpp - directives that set the block or routine they
// stand in.
#include "compiler/BlockDirectives.h"

#include <algorithm>
#include <optional>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/DirectiveText.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

constexpr std::size_t kMaxCallsLength = 8;        // "MAXCALLS"
constexpr std::size_t kRequiredOutLength = 11;    // "REQUIREDOUT"
constexpr std::size_t kRealLength = 4;            // "REAL"
constexpr std::int32_t kLeastMaxCalls = 3;        // a routine may recurse
constexpr std::int32_t kUnreadMaxCalls = 32766;   // after a bad value
constexpr std::size_t kModuleArgCapacity = 37;    // "Module " and the name
constexpr std::string_view kImagPartSuffix = "_i";

// `text` after `length` characters (empty when shorter).
std::string_view After(std::string_view text, std::size_t length) {
  // substr throws when its start lies beyond the end, hence the clamp.
  return text.substr(std::min(length, text.size()));
}

// Adds name_i, the imaginary part of real variable `name`, with value 0.
void ZeroImaginaryPart(const std::string& name) {
  Globals& g = G();
  BlockRec& block = *BlockBeingCompiled();
  const std::string imag = name + std::string(kImagPartSuffix);
  std::int32_t n = GetVarNo(block, imag);
  if (HasError(g)) return;
  if (n <= 0) {
    AddVariable(block, imag);
    if (HasError(g)) return;
    // A new variable is taken to be the block's last one. Numbers count from 1, so the index below
    // is n - 1.
    n = block.NVars;
  }
  VariableRec& v = *block.Variable[static_cast<std::size_t>(n - 1)];
  v.Value = 0.0L;
  v.HoldValue = 0.0L;
}

// Empty pieces, as left between a separator and a following blank, and names already listed are
// dropped here, so the caller can cut at every blank and separator.
void AddRealName(std::string_view raw) {
  Compilation& comp = CompilationState();
  const std::string name(TrimSpaces(raw));
  if (name.empty()) return;
  for (const std::string& listed : comp.RealVariableList)
    if (listed == name) return;
  comp.RealVariableList.push_back(name);
  ZeroImaginaryPart(name);
}

}  // namespace

void MaxCallsDirective(std::string_view upper) {
  Compilation& comp = CompilationState();
  // Set before any check, so it also holds when the directive is refused.
  comp.MaxCallsUsed = true;
  FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) {
    SetError(kErrMaxCallsOutsideRoutine);
    return;
  }
  // The "=" is optional: "MAXCALLS = 50" leaves "= 50" and then "50", and "MAXCALLS 50" gives the
  // same number.
  std::string_view value = TrimLeft(After(upper, kMaxCallsLength));
  if (value.starts_with('=')) value = TrimLeft(value.substr(1));
  std::int32_t n = 0;
  if (!ShortStrToInt(value, n)) {
    SetError(kErrUnexpectedEvaluating, value);
    // Both error paths still store a limit, so the routine does not keep an earlier one:
    // unreadable text gives 32766, and a value of 2 gives 3.
    routine->MaxCalls = kUnreadMaxCalls;
    return;
  }
  if (n < kLeastMaxCalls) {
    SetError(kErrMaxCallsTooSmall);
    routine->MaxCalls = kLeastMaxCalls;
    return;
  }
  routine->MaxCalls = n;
}

void RequiredOutputsDirective(std::string_view upper) {
  Globals& g = G();
  // Any ending of the word is allowed: the value follows its first blank.
  std::string_view rest = After(upper, kRequiredOutLength);
  // "REQUIREDOUTPUTS 2" leaves "PUTS 2" after the fixed length, and cutting at the blank gives
  // "2". Without a blank the whole rest is read, so "REQUIREDOUT2" works too.
  if (const std::size_t blank = rest.find(' '); blank != rest.npos)
    rest = rest.substr(blank + 1);
  std::int32_t n = 0;
  if (!ShortStrToInt(DeleteSpaces(rest), n)) {
    // An unreadable number sets no error; it only plays the error sound and leaves RequiredOuts as
    // it was.
    PlaySoundNo(g.FormatInfo.Sounds[kSoundError - 1]);
    return;
  }
  // Outside a routine the value is ignored; inside one, anything below 1 is raised to 1.
  if (FuncProcRec* routine = RoutineBeingCompiled())
    routine->RequiredOuts = std::max(n, 1);
}

void ArraysDirective(std::string_view upper) {
  Globals& g = G();
  const std::optional<std::string> word = SwitchWord(upper);
  // Any other word leaves the settings unchanged.
  if (!word || (*word != "ON" && *word != "OFF")) return;
  // The web-server mode answers with its solution file alone, which then
  // lists the arrays.
  const bool on = *word == "ON" && !SolvesForWebPage();
  // A routine is looked for first, so inside one the directive leaves the block's own setting
  // alone.
  if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->UseArrayTable = on;
    const auto& delete_tab = TableWindowHooks().DeleteArraysTab;
    if (!on && delete_tab)
      delete_tab(ArrayTablePosition(routine->Name, nullptr));
    return;
  }
  BlockRec* block = BlockBeingCompiled();
  if (!block) return;
  block->UseArrayTable = on;
  if (block == g.MainBlock) g.FormatInfo.UseArrayWindow = on;
  const auto& delete_tab = TableWindowHooks().DeleteArraysTab;
  if (on || !delete_tab) return;
  // Every tab of the block goes: a module appended to the main program
  // has one per call.
  const std::string name =
      block == g.MainBlock ? std::string(MessageTemplate(kErrMainBlockName))
                           : block->Name;
  // The position is looked up again after every deletion instead of being counted on, and the loop
  // ends when no tab is found. It therefore relies on the hook really removing the tab it is
  // given.
  for (std::int32_t n = ArrayTablePosition(name, block); n > 0;
       n = ArrayTablePosition(name, block))
    delete_tab(n);
}

void ComplexDirective(std::string_view upper) {
  Globals& g = G();
  BlockRec* block = BlockBeingCompiled();
  if (!block) return;
  const std::string word = DeleteSpaces(DirectiveArgument(upper));
  const bool before = block->doComplex;
  if (word.starts_with("ON")) {
    if (block->isSubProgram) {
      block->doComplex = true;
    } else if (block == g.MainBlock) {
      g.MainBlock->doComplex = true;
    } else {
      SetError(kErrFunctionInComplex);
    }
    g.FormatInfo.doComplex = true;
    if (word.size() > 2 && word[2] == 'I') {
      g.FormatInfo.Usingj = false;
      g.ImagUnitChar = 'i';
    } else if (word.size() > 2 && word[2] == 'J') {
      g.FormatInfo.Usingj = true;
      g.ImagUnitChar = 'j';
    }
  } else if (word.starts_with("OFF")) {
    g.FormatInfo.doComplex = false;
    (block->isSubProgram ? block : g.MainBlock)->doComplex = false;
  }
  if (block->doComplex != before) g.NeedSecondPass = true;
}

void RealDirective(std::string_view upper) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // The list starts empty each time, so a later directive replaces the names of an earlier one
  // instead of adding to them.
  comp.RealVariableList.clear();
  g.NeedSecondPass = true;
  const char separator = g.ArgSeparator;
  std::string rest(After(upper, kRealLength));
  // The added separator ends the last name, which the loop would otherwise never hand over.
  rest += separator;
  // A blank or separator outside brackets ends a name.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < rest.size() && !HasError(g); ++i) {
    const char c = rest[i];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // Separators inside brackets are part of an element name. With a comma as separator, " X[1,2],
    // Y," is cut into an empty piece, "X[1,2]", another empty piece and "Y".
    if (depth != 0 || (c != ' ' && c != separator)) continue;
    AddRealName(std::string_view(rest).substr(start, i - start));
    start = i + 1;
  }
}

void SumRowDirective(std::string_view upper) {
  Globals& g = G();
  // Kept so that repeating the current setting neither touches the table's extra row nor calls the
  // hook.
  const bool before = g.FormatInfo.ShowSum;
  const std::optional<std::string> word = SwitchWord(upper);
  if (!word) return;
  if (*word == "ON") g.FormatInfo.ShowSum = true;
  if (*word == "OFF") g.FormatInfo.ShowSum = false;
  if (!HasTables(kParametricKind) || g.FormatInfo.ShowSum == before) return;
  // The sum takes one extra row in the parametric tables, and switching it off gives the row back.
  // The hook below is told only of switching on.
  g.TableExtraRows[kParametricKind] = g.FormatInfo.ShowSum ? 1 : 0;
  if (g.FormatInfo.ShowSum && TableWindowHooks().SumRowShown)
    TableWindowHooks().SumRowShown();
}

void IntegralTableDirective(std::string_view upper) {
  Globals& g = G();
  // Without a blank there is no argument, and the directive is ignored before its placement is
  // checked.
  if (upper.find(' ') == std::string_view::npos) return;
  if (const FuncProcRec* routine = RoutineBeingCompiled()) {
    // A routine with no outputs counted is named a function in the message, any other a procedure.
    const std::string_view kind =
        routine->NOuts == 0 ? "Function " : "Procedure ";
    SetError(kErrIntegralTablePlacement, std::string(kind) + routine->Name);
    return;
  }
  BlockRec* block = BlockBeingCompiled();
  if (!block) return;
  if (block != g.MainBlock && !block->isSubProgram) {
    SetError(kErrIntegralTablePlacement,
             CutText("Module " + block->Name, kModuleArgCapacity));
    return;
  }
  // An external block gets only a warning, so compilation goes on and its IntegralTableS stays as
  // it was.
  if (block->isExternal) {
    AddWarning(MessageWithArgs(kWarnIntegralTableExternal, block->Name));
    return;
  }
  block->IntegralTableS = DirectiveArgument(upper);
}

}  // namespace kyv
