// VarInfoModelFiles.cpp - the Variable Information dialog's Save and Open
// of variable information files.
#include "varinfo/VarInfoModel.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/SaveVarInfo.h"
#include "core/document/VarInfoFile.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "platform/Cp1252.h"

namespace fs = std::filesystem;

namespace kyv {

// Moves variable information between the dialog's records and a file the user picks. Saving
// gathers the lines of one list item, or of the whole list, into a single vector and writes them
// in one go; opening settles the path and leaves the reading to ReadVarInfoFile.
inline constexpr int kVarInfoModelFilesKindError = 0;  // message box kind

}  // namespace kyv

bool kyv::VarInfoModel::SaveVarInfoFile() {
  Globals& g = G();
  FileOpenRequest r;
  r.title = "Save Variable Information";
  r.default_extension = "VAR";
  r.filters =
      "Variable Info files (*.VAR)|*.VAR|Text files (*.TXT)|*.TXT|"
      "All files (.*)|*.*|";
  const fs::path file = g.services->ChooseFileToSave(r);
  if (file.empty()) return false;
  AddSearchDir(Utf8ToCp1252(file.parent_path().string()));
  std::vector<std::string> lines;
  // A null Block marks a routine, whose 1-based slot indexes FuncProcTable as it stands, with no
  // subtraction.
  const auto add = [&lines](const VarInfoListItem& item) {
    if (item.Block != nullptr) {
      WriteVarInfoLines(*item.Block, lines);
      return;
    }
    WriteVarInfoLines(*G().FuncProcTable[static_cast<std::size_t>(
                          item.FuncSlot)],
                      lines);
  };
  // This test has to come first, because the last branch indexes items_ by selected_ without
  // checking that an item exists.
  if (items_.empty()) {
    WriteVarInfoLines(*g.MainBlock, lines);
  } else if (ShowsList() && items_[static_cast<std::size_t>(selected_)].Block ==
                                  g.MainBlock) {
    for (const VarInfoListItem& item : items_) add(item);
  } else {
    add(items_[static_cast<std::size_t>(selected_)]);
  }
  if (WriteVarInfoFile(file, std::move(lines))) return true;
  // A false return that left no error pending shows no message, so the caller learns of it from
  // the result alone.
  if (HasError(g))
    ShowMessageDlg(GetMessageText(ErrorNumber(g)), kVarInfoModelFilesKindError,
                   /*sound=*/true);
  return false;
}

bool kyv::VarInfoModel::OpenVarInfoFile(bool ctrl_down) {
  Globals& g = G();
  FileOpenRequest r;
  r.filters =
      "Variable Info Files (*.VAR)|*.VAR|Text Files (*.TXT)|*.TXT|"
      "All Files (*.*)|*.*|";
  const fs::path chosen = g.services->ChooseFileToOpen(r);
  if (chosen.empty()) return false;
  fs::path file = chosen;
  // The path found replaces `file`, so both the reading and the folder added follow it. On a miss
  // the picked path is put back and still goes to ReadVarInfoFile, but its folder is not added.
  if (FileFound(Utf8ToCp1252(chosen.string()), file))
    AddSearchDir(Utf8ToCp1252(file.parent_path().string()));
  else
    file = chosen;
  ReadVarInfoFile(file, /*IncludeUnused=*/false,
                  /*AskIfOtherDocument=*/false, /*ReleaseTies=*/ctrl_down);
  return !HasError(g);
}
