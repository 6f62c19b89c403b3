// DirectiveScanner.cpp - recognition of directives by their table of words,
// and the switch, queue and section directives.
#include "compiler/DirectiveScanner.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "compiler/BlockDirectives.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/ConditionalCompilation.h"
#include "compiler/ConstantDirective.h"
#include "compiler/DirectiveText.h"
#include "compiler/IntegralDirectives.h"
#include "compiler/ReferenceDirective.h"
#include "compiler/SettingsDirectives.h"
#include "compiler/WindowDirectives.h"
#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"

namespace kyv {

namespace {

// Help context of a $ENDDOLAST without $DOLAST.
constexpr std::int32_t kDoLastHelp = 464;
// Objects of SaveTableRequests.
constexpr std::int32_t kSaveLookupObject = 1;
constexpr std::int32_t kSaveTableObject = 2;
// Characters of "RUNMACROAFTER" and the blank after it.
constexpr std::size_t kRunMacroAfterLength = 14;
constexpr std::size_t kCopyToLookupLength = 12;  // "COPYTOLOOKUP"
constexpr std::size_t kConstantLength = 8;       // "CONSTANT"
constexpr std::string_view kEndMacro = "$ENDMACRO";

// A directive in hand: its text after the "$", as written and upper case.
// A handler clears `handled` when the statement is not its after all.
struct DirectiveCall {
  const std::string& upper;
  const std::string& written;
  bool handled = true;
};

using DirectiveHandler = void (*)(DirectiveCall& call);

// How a row's word is tested against the upper-case text.
enum class Match {
  Prefix,    // the text begins with the word
  Trimmed,   // the text, blanks removed at its start, begins with it
  Anywhere,  // the word occurs anywhere in the text
};

struct DirectiveRow {
  std::string_view word;
  Match match;
  DirectiveHandler handler;
};

bool RowMatches(const DirectiveRow& row, std::string_view upper) {
  switch (row.match) {
    case Match::Prefix:
      return upper.starts_with(row.word);
    case Match::Trimmed:
      return TrimLeft(upper).starts_with(row.word);
    case Match::Anywhere:
      return upper.find(row.word) != std::string_view::npos;
  }
  return false;
}

// Sets `flag` by an "ON" or "OFF" switch; other words change nothing.
void ApplyOnOff(std::string_view upper, bool& flag) {
  const std::optional<std::string> word = SwitchWord(upper);
  if (!word) return;
  if (*word == "ON") flag = true;
  if (*word == "OFF") flag = false;
}

void WarnDirective(DirectiveCall& call) {
  ApplyOnOff(call.upper, G().FormatInfo.ShowWarnings);
}

void ReferenceRow(DirectiveCall& call) {
  const Globals& g = G();
  if (InRoutineBody() || BlockBeingCompiled() != g.MainBlock) {
    SetError(kErrReferencePlacement);
    return;
  }
  ApplyReferenceDirective(call.upper);
}

void LocalDirective(DirectiveCall& call) {
  ApplyOnOff(call.upper, G().FormatInfo.ShowLocal);
}

void UpdateDirective(DirectiveCall&) {
  if (BlockRec* block = BlockBeingCompiled()) block->AutoUpdateGuesses = true;
}

void CheckUnitsDirective(DirectiveCall& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::optional<std::string> word = SwitchWord(call.upper);
  if (!word) return;
  if (*word == "ON") comp.CheckUnitsOn = true;
  if (*word == "OFF") comp.CheckUnitsOn = false;
  if (*word == "AUTOON") g.FormatInfo.AutoCheckUnits = true;
  if (*word == "AUTOOFF") g.FormatInfo.AutoCheckUnits = false;
}

void AutoSetUnitsDirective(DirectiveCall& call) {
  Globals& g = G();
  const std::optional<std::string> word = SwitchWord(call.upper);
  if (!word) return;
  if (*word == "ON") g.FormatInfo.DoAutoSetUnits = true;
  if (*word != "OFF") return;
  g.FormatInfo.DoAutoSetUnits = false;
  ClearAutoSetUnits();
}

void StopCritRow(DirectiveCall& call) { StopCriteriaDirective(call.upper); }

// Refused in a module, the statement goes on to the classifier.
void UnitsRow(DirectiveCall& call) {
  UnitSystemDirective(call.upper);
  if (IsError(G(), kErrUnitSystemInModule)) call.handled = false;
}

void PrivateDirective(DirectiveCall&) {
  Globals& g = G();
  if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->IsPrivate = true;
    return;
  }
  BlockRec* block = BlockBeingCompiled();
  if (block && block != g.MainBlock) block->isPrivate = true;
}

void MaxCallsRow(DirectiveCall& call) { MaxCallsDirective(call.upper); }

void TraceRow(DirectiveCall& call) { TraceDirective(call.upper); }

void KeyboardRow(DirectiveCall& call) { KeyboardDirective(call.upper); }

void TabStopsRow(DirectiveCall& call) {
  if (KeepsEditorTabStops()) return;
  TabStopsDirective(call.upper);
}

// $SAVELOOKUP and $SAVETABLE: queued for after the calculation.
void QueueSaveTable(DirectiveCall& call, std::int32_t object,
                    std::string_view name) {
  if (call.upper.find(' ') == std::string::npos) {
    call.handled = false;
    return;
  }
  if (InRoutineBody()) {
    SetError(kErrDirectiveInRoutine, name);
    return;
  }
  // As written, so that the file name keeps its case; the place lets a
  // file chosen later be written back into this statement.
  Compilation& comp = CompilationState();
  const bool in_text =
      !comp.InIncludeFile && !CompilesDiagramInput() && !LoadsLibrary();
  const BlockRec* block = BlockBeingCompiled();
  comp.SaveTableRequests.push_back(
      {std::string(TrimSpaces(DirectiveArgument(call.written))), object,
       in_text ? comp.StmtStart : -1, block ? block->Tag : 0});
}

// A file name ending in "$" names a string variable holding it.
std::string SaveVarInfoFileName(const std::string& argument) {
  if (!argument.ends_with('$')) return argument;
  const BlockRec* block = BlockBeingCompiled();
  const std::int32_t n = GetVarNo(*block, argument);
  const VariableRec* v = block ? VariableAt(*block, n) : nullptr;
  if (!v) return argument;
  const std::optional<std::int32_t> number = RoundToInt32(v->Value);
  return number ? StringTableText(*number) : argument;
}

void SaveDirective(DirectiveCall& call) {
  const std::string_view after = std::string_view(call.upper).substr(4);
  if (after.starts_with("LOOK")) {
    QueueSaveTable(call, kSaveLookupObject, "$SAVELOOKUP");
    return;
  }
  if (after.starts_with("TABLE")) {
    QueueSaveTable(call, kSaveTableObject, "$SAVETABLE");
    return;
  }
  if (!after.starts_with("VARINFO")) {
    call.handled = false;
    return;
  }
  Globals& g = G();
  g.SaveVarInfoRequested = true;
  // As written: the file name keeps its case.
  const std::string argument(TrimSpaces(DirectiveArgument(call.written)));
  g.SaveVarInfoFile = SaveVarInfoFileName(argument);
}

void IntegralAutoStepRow(DirectiveCall& call) {
  IntegralAutoStepDirective(call.upper);
}

void IntegralRow(DirectiveCall& call) { IntegralTableDirective(call.upper); }

void CopyToLookupDirective(DirectiveCall& call) {
  const std::string_view rest =
      std::string_view(call.upper).substr(kCopyToLookupLength);
  CompilationState().CopyToLookupRequests.push_back(
      OwnedRequest(TrimLeft(rest)));
}

// Kept as written (file names keep their case) for the plots to work off
// after the calculation.
void ExportPlotDirective(DirectiveCall& call) {
  CompilationState().ExportPlotRequests.push_back(
      DirectiveArgument(call.written));
}

void ExportDirective(DirectiveCall& call) {
  // As written: file names keep their case, format suffixes count only
  // in upper case.
  std::string argument = DirectiveArgument(call.written);
  if (call.upper.find("EXPORTTEXT") != std::string::npos)
    argument = "/Q /N /H " + argument;
  CompilationState().ExportRequests.push_back(OwnedRequest(argument));
}

// Read at once, so that the values are in place before the solve.
void ImportDirective(DirectiveCall& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const bool text_form = call.upper.starts_with("IMPORTTEXT");
  const BlockRec* block = BlockBeingCompiled();
  if (InRoutineBody() ||
      (block && block != g.MainBlock && !block->isSubProgram)) {
    SetError(kErrImportPlacement, text_form ? "$IMPORTTEXT" : "$IMPORT");
    return;
  }
  comp.ImportRequests.push_back(
      {block ? block->Tag : 0, DirectiveArgument(call.written), text_form});
  if (g.CompileHooks.ImportDirective)
    g.CompileHooks.ImportDirective(comp.ImportRequests.back().Argument,
                                   text_form);
}

void ConstantRow(DirectiveCall& call) {
  std::string rest(TrimLeft(
      std::string_view(call.written).substr(kConstantLength)));
  ReplaceAllAnsi(" =", "=", rest);
  ReplaceAllAnsi("= ", "=", rest);
  ConstantDirective(rest);
}

// `line` without its brace comments (nested; one left open takes the rest
// of the line) and the blanks at its start.
std::string WithoutBraceComments(std::string_view line) {
  std::string kept;
  int depth = 0;
  for (char c : line) {
    if (c == '{') {
      ++depth;
    } else if (c == '}' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      kept += c;
    }
  }
  return std::string(TrimLeft(kept));
}

// The statement in hand stands in the Equations text itself.
bool FromEquationsText() {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  return !CompilesDiagramInput() && !comp.InIncludeFile && !g.DoLastMode &&
         !comp.MainPass.var_info_statement;
}

// The macro lines that follow $RUNMACROAFTER up to $ENDMACRO, taken out
// of the pass so that they are never compiled.
void ReadMacroLines() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  comp.RunMacroAfterList.clear();
  if (!FromEquationsText()) return;
  MainPassRec& pass = comp.MainPass;
  while (pass.read < comp.EqnText.size()) {
    const std::size_t start = pass.read;
    std::size_t end = comp.EqnText.find('\n', start);
    if (end == std::string::npos) end = comp.EqnText.size();
    const std::string_view line =
        std::string_view(comp.EqnText).substr(start, end - start);
    pass.read = end + 1;
    ++comp.LineNo;
    g.EquationsText.LineStarts.push_back(static_cast<std::int32_t>(end) + 1);
    if (UpperAscii(line).find(kEndMacro) != std::string::npos) {
      if (!LoadsLibrary()) {
        const auto first = static_cast<std::int32_t>(start);
        g.EditorEffects.push_back(
            {EditorEffectKind::Colour, first,
             first + static_cast<std::int32_t>(kEndMacro.size()) - 1,
             kColourDirective});
      }
      return;
    }
    std::string kept = WithoutBraceComments(line);
    if (!kept.empty()) comp.RunMacroAfterList.push_back(std::move(kept));
  }
}

// Macro lines from a file; nothing runs them before the user's
// confirmation for the document.
void ReadMacroFile(const std::string& argument) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::string name = DeleteQuotes(argument);
  if (HasError(g)) return;
  std::filesystem::path file;
  if (!FileFound(name, file)) {
    SetError(kErrFileNotFound, name);
    return;
  }
  if (CompilesOnly() || !DocumentMayRead(file, name)) return;
  std::string bytes;
  if (const int io_error = ReadWholeFile(file, bytes, kMaxEquationFileBytes);
      io_error != 0) {
    if (!SetRefusedReadError(io_error, name, kMaxEquationFileBytes)) {
      SetError(kErrFileNotFound, name);
    }
    return;
  }
  comp.RunMacroAfterList = SplitTextLines(PlainTextToCp1252(bytes));
}

// The lines are kept for the calculation commands to run after a
// solution; the file name as written keeps its case.
void RunMacroAfterDirective(DirectiveCall& call) {
  const std::string_view written = call.written;
  const std::string argument(
      TrimLeft(written.substr(std::min(written.size(), kRunMacroAfterLength))));
  if (argument.empty()) {
    ReadMacroLines();
  } else {
    ReadMacroFile(argument);
  }
}

void ShowWindowRow(DirectiveCall& call) {
  ShowWindowDirective(std::string_view(call.upper).substr(4));
}

void HideWindowRow(DirectiveCall& call) {
  HideWindowDirective(std::string_view(call.upper).substr(4));
}

void OpenLookupRow(DirectiveCall& call) {
  if (InRoutineBody()) {
    SetError(kErrDirectiveInRoutine, "$OpenLookup");
    call.handled = false;
    return;
  }
  const Globals& g = G();
  if (g.CompileHooks.OpenLookupDirective)
    g.CompileHooks.OpenLookupDirective(call.written);
}

void ArrayRow(DirectiveCall& call) { ArraysDirective(call.upper); }

void ComplexRow(DirectiveCall& call) { ComplexDirective(call.upper); }

void RealRow(DirectiveCall& call) {
  const Globals& g = G();
  if (BlockBeingCompiled() != g.MainBlock || !g.MainBlock->doComplex) {
    call.handled = false;
    return;
  }
  RealDirective(call.upper);
}

void SumRowRow(DirectiveCall& call) { SumRowDirective(call.upper); }

// The main pass collects the statements up to $ENDDOLAST.
void DoLastDirective(DirectiveCall&) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.DoLastPresent = true;
  comp.CollectingDoLast = true;
  comp.DoLastList.clear();
  comp.DoLastPositions.clear();
  comp.HasDoLastList = true;
}

void EndDoLastDirective(DirectiveCall&) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  comp.CollectingDoLast = false;
  if (!g.DoLastPresent)
    SetErrorWithHelp(kErrEndDoLastWithoutDoLast, kDoLastHelp);
}

void RequiredOutRow(DirectiveCall& call) {
  RequiredOutputsDirective(call.upper);
}

void IfRow(DirectiveCall& call) { IfDirective(call.upper, /*negate=*/false); }

void IfNotRow(DirectiveCall& call) {
  IfDirective(call.upper, /*negate=*/true);
}

void ElseRow(DirectiveCall&) { ElseDirective(); }

void EndRow(DirectiveCall&) { EndIfDirective(); }

// Applied to the compiled variables at the end of the pass.
void VarInfoRow(DirectiveCall& call) {
  Compilation& comp = CompilationState();
  if (InRoutineBody() || call.written.find(' ') == std::string::npos) return;
  const BlockRec* in_hand = BlockBeingCompiled();
  const std::string block = in_hand ? in_hand->UCName : "";
  comp.VarInfoRequests.push_back(block + ":" + DirectiveArgument(call.written));
}

void BookmarkRow(DirectiveCall& call) { BookmarkDirective(call.upper); }

// The directive words in their order of testing: the first row that
// matches decides, so a longer word that begins with an earlier one
// ($WARNINGS, $UNITSYSTEM, $ARRAYS) is that directive.
constexpr DirectiveRow kDirectiveTable[] = {
    {"BOOKMARK", Match::Prefix, BookmarkRow},
    {"WARN", Match::Prefix, WarnDirective},
    {"REFERENCE", Match::Prefix, ReferenceRow},
    {"LOCAL", Match::Prefix, LocalDirective},
    {"UPDATE", Match::Prefix, UpdateDirective},
    {"CHECKUNITS", Match::Prefix, CheckUnitsDirective},
    {"AUTOSETUNITS", Match::Prefix, AutoSetUnitsDirective},
    {"STOPCRIT", Match::Prefix, StopCritRow},
    {"UNITS", Match::Prefix, UnitsRow},
    {"PRIVATE", Match::Prefix, PrivateDirective},
    {"MAXCALLS", Match::Prefix, MaxCallsRow},
    {"TRACE", Match::Prefix, TraceRow},
    {"KEYBOARD", Match::Prefix, KeyboardRow},
    {"TABWIDTH", Match::Prefix, TabStopsRow},
    {"TABSTOPS", Match::Prefix, TabStopsRow},
    {"SAVE", Match::Prefix, SaveDirective},
    {"INTEGRALAUTOSTEP", Match::Prefix, IntegralAutoStepRow},
    {"INTEGRAL", Match::Prefix, IntegralRow},
    {"COPYTOLOOKUP", Match::Prefix, CopyToLookupDirective},
    {"EXPORTPLOT", Match::Prefix, ExportPlotDirective},
    {"EXPORT", Match::Prefix, ExportDirective},
    {"IMPORT", Match::Prefix, ImportDirective},
    {"CONSTANT", Match::Prefix, ConstantRow},
    {"RUNMACROAFTER", Match::Prefix, RunMacroAfterDirective},
    {"SHOWWINDOW", Match::Prefix, ShowWindowRow},
    {"HIDEWINDOW", Match::Prefix, HideWindowRow},
    {"OPENLOOK", Match::Prefix, OpenLookupRow},
    {"ARRAY", Match::Prefix, ArrayRow},
    {"COMPLEX", Match::Prefix, ComplexRow},
    {"REAL", Match::Prefix, RealRow},
    {"SUMROW", Match::Prefix, SumRowRow},
    {"DOLAST", Match::Prefix, DoLastDirective},
    {"ENDDOLAST", Match::Prefix, EndDoLastDirective},
    {"REQUIREDOUT", Match::Prefix, RequiredOutRow},
    {"IF ", Match::Prefix, IfRow},
    {"IFNOT ", Match::Prefix, IfNotRow},
    {"ELSE", Match::Prefix, ElseRow},
    {"END", Match::Trimmed, EndRow},
    {"VARINFO", Match::Anywhere, VarInfoRow},
};

}  // namespace

void ProcessDirective(std::string& stmt, bool& handled) {
  handled = false;
  const std::string_view text = TrimSpaces(stmt);
  if (!text.starts_with('$')) return;
  const std::string written(text.substr(1));
  const std::string upper = UpperAscii(written);
  for (const DirectiveRow& row : kDirectiveTable) {
    if (!RowMatches(row, upper)) continue;
    DirectiveCall call{upper, written};
    row.handler(call);
    handled = call.handled;
    return;
  }
}

void ResetDirectiveRequests() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.ShowWindowFlags.fill(false);
  g.HideWindowFlags.fill(false);
  g.ShowWindowTabs.fill(std::string());
  comp.SaveTableRequests.clear();
  comp.CopyToLookupRequests.clear();
  comp.ExportRequests.clear();
  comp.ExportPlotRequests.clear();
  comp.VarInfoRequests.clear();
  comp.MaxCallsUsed = false;
  if (LoadsLibrary()) return;
  g.BookmarkList.clear();
  comp.ImportRequests.clear();
}

const std::vector<std::string>& ExportPlotLines() {
  return CompilationState().ExportPlotRequests;
}

}  // namespace kyv
