// ListCalls.cpp - the list-call cursor and PRINT.
#include "solver/ListCalls.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

namespace fs = std::filesystem;

// PRINT's arguments before the values: the mode and the file name.
static constexpr std::int32_t kPrintHeadArgs = 2;
static constexpr std::string_view kPrintCall = "PRINT(";

static FuncProcRec* ListCallsRoutineOf(std::int32_t routine_no) {
  auto& table = G().FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[routine_no].get();
}

static fs::path ListCallsWorkingBase() {
  if (!G().WorkingFolder.empty()) return G().WorkingFolder;
  std::error_code ec;
  return fs::current_path(ec);
}

// The argument texts of the PRINT call in `statement`, split at the
// argument separator outside quotes, brackets and inner parentheses;
// empty when the statement holds no complete call.
static std::vector<std::string> PrintArgumentTexts(std::string_view statement) {
  const std::size_t at = UpperAscii(statement).find(kPrintCall);
  if (at == std::string::npos) return {};
  const char separator = G().ArgSeparator;
  std::vector<std::string> texts;
  std::string current;
  std::int32_t depth = 0;
  bool quoted = false;
  for (std::size_t i = at + kPrintCall.size(); i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == '\'') quoted = !quoted;
    if (!quoted && depth == 0 && (c == separator || c == ')')) {
      texts.push_back(current);
      if (c == ')') return texts;
      current.clear();
      continue;
    }
    if (!quoted && (c == '(' || c == '[')) ++depth;
    if (!quoted && (c == ')' || c == ']')) --depth;
    current += c;
  }
  return {};
}

// The string flag of each value of argument texts `texts` (from the
// third), an argument standing for counts[k] values when `counts` is
// given, else for one.
static std::vector<bool> FlagsOfTexts(const std::vector<std::string>& texts,
                                      const FunctionRefRec* counts) {
  std::vector<bool> flags;
  for (std::size_t k = kPrintHeadArgs; k < texts.size(); ++k) {
    const bool string = !texts[k].empty() && texts[k].back() == '$';
    const std::int32_t elements = counts != nullptr ? counts->ArgCount[k] : 1;
    if (elements > 0) flags.insert(flags.end(), elements, string);
  }
  return flags;
}

// For each of `values` printed values: whether it is shown as a string,
// its argument being written with a final "$". A range argument stands for
// as many values as the call's reference counted for it.
static std::vector<bool> StringValueFlags(const EvalFrame& f,
                                          std::int32_t values) {
  const std::vector<std::string> texts = PrintArgumentTexts(f.eqn.PEqn);
  const FunctionRefRec* ref = f.list_ref;
  const auto wanted = static_cast<std::size_t>(values);
  if (ref != nullptr &&
      ref->NActualArgs == static_cast<std::int32_t>(texts.size())) {
    std::vector<bool> flags = FlagsOfTexts(texts, ref);
    if (flags.size() == wanted) return flags;
  }
  std::vector<bool> flags = FlagsOfTexts(texts, nullptr);
  if (flags.size() == wanted) return flags;
  // Without a text for every value, every value is shown as a number.
  return std::vector<bool>(wanted, false);
}

// One PRINT line, without its end.
static std::string PrintLine(const EvalFrame& f, const std::string& routine,
                             std::int32_t first_value, std::int32_t values) {
  const std::vector<bool> strings = StringValueFlags(f, values);
  std::string line =
      "\"" + routine + "(" + std::to_string(f.eqn.IterationNo) + ")\"\t";
  for (std::int32_t k = 0; k < values; ++k) {
    if (k > 0) line += '\t';
    const DecForm form{strings[k] ? DecStyle::StrVar : DecStyle::Auto, 4};
    line += FormatValue(form, f.stack[first_value + k]);
  }
  return line;
}

// Adds `line` to the file `name`, whose old lines `replace` drops; false
// on any input/output failure, and with the error set when the document
// may not write there. The lines go to a new file renamed over the name,
// so a hard link there to a file elsewhere is replaced, not written.
static bool AppendPrintLine(const std::string& name, const std::string& line,
                            bool replace) {
  if (name.empty()) return false;
  const fs::path path = ResolveForWriting(name, ListCallsWorkingBase());
  if (!DocumentMayWrite(path, name)) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::string bytes;
  // An old file that cannot be read is not replaced without its lines.
  const int io = replace ? 0 : ReadWholeFile(path, bytes, kMaxTableFileBytes);
  if (io != 0 && io != kIOFileNotFound) return false;
  return WriteFileAtomically(path, bytes + Cp1252ToUtf8(line) + '\n');
}

// The parameter the PRINT statement assigns is not for display.
static void HideAssignedParameter(const EvalFrame& f, FuncProcRec* routine) {
  const auto& code = f.eqn.PolArray;
  if (routine == nullptr || code.size() < 2 || code[0] != kTokParameter ||
      code[1] < 0)
    return;
  ParRec* p = routine->FirstParHndl;
  for (std::int32_t i = 0; p != nullptr && i < code[1]; ++i) p = p->next;
  if (p != nullptr) p->Show = 0;
}

}  // namespace kyv

void kyv::AdvanceListReference(EvalFrame& f) {
  if (!f.list_ref_started) {
    f.list_ref = f.eqn.FirstNArgFuncRefHndl;
    f.list_ref_started = true;
    return;
  }
  if (f.list_ref != nullptr) f.list_ref = f.list_ref->next;
}

void kyv::RunPrint(EvalFrame& f, std::int32_t sub_slot, std::int32_t n) {
  if (n < kPrintHeadArgs) {
    SetError(kErrSyntax);
    return;
  }
  FuncProcRec* routine = ListCallsRoutineOf(f.routine_no);
  HideAssignedParameter(f, routine);
  const auto mode = RoundedOperand(f.stack[sub_slot + 1],
                                   std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  const bool append = mode && *mode % 2 != 0;
  const auto file_no =
      RoundedOperand(f.stack[sub_slot + 2], 0, kMaxStringValues);
  const std::string name = StringTableText(file_no ? *file_no : 0);
  const std::string key = UpperAscii(name);
  const bool first =
      routine == nullptr ||
      std::ranges::find(routine->PrintFiles, key) == routine->PrintFiles.end();
  const std::string line =
      PrintLine(f, routine != nullptr ? routine->Name : std::string(),
                sub_slot + 1 + kPrintHeadArgs, n - kPrintHeadArgs);
  if (!AppendPrintLine(name, line, first && !append)) {
    if (HasError()) return;
    AddWarning(MessageWithArgs(kWarnFileError, name));
  } else if (first && routine != nullptr) {
    routine->PrintFiles.push_back(key);
  }
  f.sp = sub_slot;
  f.stack[sub_slot] = kFailedResult;
}
