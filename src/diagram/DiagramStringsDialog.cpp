// DiagramStringsDialog.cpp - the drop-down entries dialog as a model.
#include "diagram/DiagramStringsDialog.h"

#include <filesystem>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "diagram/DiagramControls.h"
#include "platform/Services.h"

namespace kyv {

namespace {

// The break goes between lines, not after the last, so Result can split the text back into the
// same entries.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace

// memo_ is built from request_ because the parameter has been moved from; request_ must therefore
// be declared before memo_.
DiagramStringsDlgModel::DiagramStringsDlgModel(DiagramStringsRequest request)
    : request_(std::move(request)), memo_(JoinLines(request_.Lines)) {}

bool DiagramStringsDlgModel::LoadMemo(const std::string& name) {
  std::filesystem::path found;
  if (!LocateFile(name, found)) return false;
  // Read into a local list, so a failed read leaves the memo as it was.
  std::vector<std::string> lines;
  ClearError();
  if (!ReadDropDownFileLines(found, name, lines)) {
    ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ClearError();
    return false;
  }
  memo_ = JoinLines(lines);
  return true;
}

void DiagramStringsDlgModel::SetFromFile(bool on) {
  request_.FromFile = on;
  if (!on || request_.FileName.empty()) return;
  std::filesystem::path found;
  // A missing file empties the memo but leaves FromFile on and the name kept.
  if (!LocateFile(request_.FileName, found)) {
    memo_.clear();
    return;
  }
  (void)LoadMemo(request_.FileName);
}

bool DiagramStringsDlgModel::Browse() {
  FileOpenRequest open;
  open.title = "Read strings from file:";
  open.filters = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  open.file_name = request_.FileName;
  const std::filesystem::path chosen = G().services->ChooseFileToOpen(open);
  if (chosen.empty()) return false;
  // The choice is kept even if the file then fails to read; true only means that a file was
  // picked.
  request_.FromFile = true;
  request_.FileName =
      DropDownFileNameToStore(chosen, G().ProgramFolder);
  (void)LoadMemo(chosen.string());
  return true;
}

DiagramStringsRequest DiagramStringsDlgModel::Result() const {
  DiagramStringsRequest out = request_;
  out.Lines.clear();
  std::size_t from = 0;
  // Using <= keeps a final empty line: "a\nb\n" gives "a", "b" and "". An empty memo gives no
  // entries at all.
  while (!memo_.empty() && from <= memo_.size()) {
    std::size_t end = memo_.find('\n', from);
    if (end == std::string::npos) end = memo_.size();
    std::string line = memo_.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.Lines.push_back(std::move(line));
    from = end + 1;
  }
  return out;
}

}  // namespace kyv
