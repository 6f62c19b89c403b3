// DataRequests.cpp - the data directives' requests of the compilation
// and the chosen files written back into their statements.
#include "compiler/DataRequests.h"

#include <algorithm>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"

const std::vector<std::string>& kyv::ExportRequestList() {
  return CompilationState().ExportRequests;
}

const std::vector<std::string>& kyv::CopyToLookupRequestList() {
  return CompilationState().CopyToLookupRequests;
}

const std::vector<kyv::SaveTableRequestRec>& kyv::SaveTableRequestList() {
  return CompilationState().SaveTableRequests;
}

namespace kyv {

// Puts `chosen`, in quotes, in place of `file_part` behind the directive
// `word` of the statement at `stmt_start` in the Equations text, so that
// the next compile finds the file; nothing else of the line changes. The
// text behind moves with it. The place of the edit, or npos when the file
// part is not there.
static std::size_t WriteChosenFileBack(std::int32_t stmt_start,
                                       std::string_view word,
                                       std::string_view file_part,
                                       std::string_view chosen) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // "??" asks every time.
  if (stmt_start < 0 || file_part.empty() || file_part.starts_with("??"))
    return std::string::npos;
  const auto start = static_cast<std::size_t>(stmt_start);
  if (start >= comp.EqnText.size()) return std::string::npos;
  const std::size_t line_end =
      std::min(comp.EqnText.find('\n', start), comp.EqnText.size());
  const std::string_view line =
      std::string_view(comp.EqnText).substr(start, line_end - start);
  std::size_t at = UpperAscii(line).find(word);
  if (at == std::string_view::npos) return std::string::npos;
  // The file part stands alone behind a blank.
  for (at = line.find(file_part, at + word.size());
       at != std::string_view::npos; at = line.find(file_part, at + 1)) {
    const std::size_t after = at + file_part.size();
    if ((line[at - 1] == ' ' || line[at - 1] == '\t') &&
        (after == line.size() || line[after] == ' ' || line[after] == '\t' ||
         line[after] == '\r')) {
      break;
    }
  }
  if (at == std::string_view::npos) return std::string::npos;
  at += start;
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string text = "'" + std::string(chosen) + "'";
  KYV_GCC12_STRING_WARNINGS_ON
  comp.EqnText.replace(at, file_part.size(), text);
  g.EditorEdits.push_back({static_cast<std::int32_t>(at),
                           static_cast<std::int32_t>(file_part.size()), text});
  const auto delta = static_cast<std::int32_t>(text.size()) -
                     static_cast<std::int32_t>(file_part.size());
  const auto moved = [at, delta](std::int32_t& place) {
    if (place > static_cast<std::int32_t>(at)) place += delta;
  };
  MainPassRec& pass = comp.MainPass;
  if (pass.read > at) {
    pass.read = static_cast<std::size_t>(
        static_cast<std::int32_t>(pass.read) + delta);
  }
  for (std::int32_t& place : pass.pending_positions) moved(place);
  for (std::int32_t& place : g.EquationsText.LineStarts) moved(place);
  moved(comp.StmtEnd);
  return at;
}

}  // namespace kyv

void kyv::KeepChosenLookupFile(std::string_view file_part,
                               std::string_view chosen) {
  const Compilation& comp = CompilationState();
  if (comp.InIncludeFile || CompilesDiagramInput() || LoadsLibrary()) return;
  (void)WriteChosenFileBack(comp.StmtStart, "OPENLOOKUP", file_part, chosen);
}

void kyv::KeepChosenSaveFile(std::size_t index, std::string_view file_part,
                             std::string_view chosen) {
  auto& requests = CompilationState().SaveTableRequests;
  SaveTableRequestRec& request = requests[index];
  const std::string_view word =
      request.Object == 1 ? "SAVELOOKUP" : "SAVETABLE";
  const std::size_t at =
      WriteChosenFileBack(request.StmtStart, word, file_part, chosen);
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string quoted = "'" + std::string(chosen) + "'";
  KYV_GCC12_STRING_WARNINGS_ON
  const std::size_t in_entry = request.Entry.rfind(file_part);
  if (in_entry != std::string::npos)
    request.Entry.replace(in_entry, file_part.size(), quoted);
  if (at == std::string::npos) return;
  const auto delta = static_cast<std::int32_t>(quoted.size()) -
                     static_cast<std::int32_t>(file_part.size());
  for (SaveTableRequestRec& other : requests) {
    if (other.StmtStart > static_cast<std::int32_t>(at))
      other.StmtStart += delta;
  }
}

