// DiagramSavedInputs.cpp - the saved-inputs file of the diagram's save and
// load buttons.
#include "diagram/DiagramSavedInputs.h"

#include <algorithm>
#include <charconv>

#include "core/document/Bookkeeping.h"
#include "core/document/SaveVarInfo.h"
#include "core/document/VarInfoFile.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramForm.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

static constexpr int kErrorBox = 0;
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kDocumentExt = ".KYV";
inline constexpr std::string_view kInputsExt = ".VAR";

// Names kept in buttons, search folders and string variables are code page 1252 text, so a path is
// converted before it is stored.
static std::string Stored(const fs::path& p) { return Utf8ToCp1252(p.string()); }

static FileOpenRequest InputsDialog(bool save, const std::string& name) {
  FileOpenRequest request;
  request.title = save ? "Save Diagram Inputs" : "Load Diagram Inputs";
  request.filters = save ? "Variable Input file (*.VAR)|*.VAR|"
                         : "Variable Input File (*.VAR)|*.VAR|";
  request.default_extension = "VAR";
  request.file_name = name;
  return request;
}

// Main-block string variable `var_no` takes the file name as a given
// value.
static void SetFileNameVariable(std::int32_t var_no, const std::string& name,
                                DiagramButtonHost& host) {
  // Zero or less means that no variable is linked to the button. A numeric variable is left alone
  // too, since the value written is a string's number.
  if (var_no <= 0) return;
  VariableRec* v = VariableAt(*G().MainBlock, var_no);
  if (v == nullptr || !v->isStringVar) return;
  v->Value = StoreStringValue(name);
  v->InUse = -1;
  host.CompileIfModified();
}

// The whole number after the first "=" of a control line.
static std::optional<std::int32_t> ControlValue(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view t = TrimSpaces(line.substr(eq + 1));
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc{} || end != t.data() + t.size())
    return std::nullopt;
  return n;
}

}  // namespace kyv

std::string kyv::ProposedInputsName() {
  const std::string& name = G().DocumentFileName;
  // The search runs on an upper-cased copy, whose offsets also fit the original because only ASCII
  // letters change. "Work/tank.kyv" becomes "Work/tank.VAR"; whatever follows the first match is
  // dropped.
  const std::size_t at = UpperAscii(name).find(kDocumentExt);
  if (at == std::string::npos) return {};
  // The folder and name keep their case: on Linux an upper-cased path
  // names another file.
  return name.substr(0, at) + std::string(kInputsExt);
}

std::vector<std::string> kyv::SavedInputsLines() {
  const BlockRec& main = *G().MainBlock;
  std::vector<std::string> lines;
  // AlphaVar is used from entry 1, so the last usable index is its size less one. An empty list
  // gives -1 and the loop does not run.
  const auto listed = std::min<std::int32_t>(
      main.NAlphaVar, static_cast<std::int32_t>(main.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    const VariableRec* v = VariableAt(main, main.AlphaVar[static_cast<std::size_t>(i)]);
    if (v != nullptr) lines.push_back(SavedInputsLine(*v));
  }
  if (!ProposedInputsName().empty())
    lines.push_back("//" + UpperAscii(G().DocumentFileName));
  // Sorted before the control lines are added, which keeps those last and in list order; otherwise
  // "//RG10" would come before "//RG2".
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) {
                     return CompareUpperAscii(a, b) < 0;
                   });
  const DiagramFormRec& form = DiagramFormState();
  // Groups are numbered from 1 but choices from 0, so "//RG1=2" is the third item of the first
  // group.
  for (std::size_t i = 0; i < form.RadioGroupList.size(); ++i)
    lines.push_back("//RG" + std::to_string(i + 1) + "=" +
                    std::to_string(form.RadioGroupList[i]->ItemIndex));
  for (std::size_t i = 0; i < form.CheckButtonList.size(); ++i)
    lines.push_back("//CB" + std::to_string(i + 1) + "=" +
                    (form.CheckButtonList[i]->Checked ? "1" : "0"));
  return lines;
}

bool kyv::WriteSavedInputs(const fs::path& file) {
  std::string text;
  for (const std::string& line : SavedInputsLines()) {
    text += line;
    text += kLineEnd;
  }
  // The lines are built in code page 1252 and the file holds UTF-8; doLoadInputs converts back
  // before it applies the control lines.
  if (WriteFileAtomically(file, Cp1252ToUtf8(text))) return true;
  SetError(kErrCannotWrite, Stored(file));
  return false;
}

void kyv::ApplyControlLines(std::string_view text) {
  DiagramFormRec& form = DiagramFormState();
  std::size_t groups = 0;
  std::size_t boxes = 0;
  const std::vector<std::string> lines = SplitTextLines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with("//RG")) {
      // The control is found by counting lines, not by the number written in the line. The count
      // also advances for a line whose value does not read, so the lines after it still meet their
      // own groups.
      if (++groups > form.RadioGroupList.size()) continue;
      TmyRadioGroup& g = *form.RadioGroupList[groups - 1];
      const auto k = ControlValue(line);
      // A choice beyond the group's items would name no item.
      if (k && *k >= -1 && *k < static_cast<std::int32_t>(g.Items.size()))
        g.ItemIndex = *k;
    } else if (line.starts_with("//CB")) {
      if (++boxes > form.CheckButtonList.size()) continue;
      // One or more checks the box and zero or less clears it; an unreadable value leaves it as it
      // was.
      if (const auto c = ControlValue(line))
        form.CheckButtonList[boxes - 1]->Checked = *c >= 1;
    }
  }
}

void kyv::doSaveInputs(TPlotButton& button, DiagramButtonHost& host) {
  // Runs before the dialog opens, so it takes effect even when the user cancels.
  UpdateGuessesFromValues(-1);
  const std::string shown = button.LinkButtonFileName.empty()
                                ? ProposedInputsName()
                                : button.LinkButtonFileName;
  const fs::path chosen =
      G().services->ChooseFileToSave(InputsDialog(/*save=*/true, shown));
  if (chosen.empty()) return;
  if (!WriteSavedInputs(chosen)) {
    ShowMessageDlg(GetMessageText(kErrCannotWrite), kErrorBox, /*sound=*/true);
    // The error has been shown, so it is cleared here and not left for a later HasError test.
    ClearError();
    return;
  }
  // The button's name, the search folders and the linked variable change only after a successful
  // write.
  button.LinkButtonFileName = Stored(chosen);
  AddSearchDir(Stored(chosen.parent_path()));
  SetFileNameVariable(button.LinkButtonNo, button.LinkButtonFileName, host);
}

void kyv::doLoadInputs(TPlotButton& button, DiagramButtonHost& host) {
  const fs::path chosen = G().services->ChooseFileToOpen(
      InputsDialog(/*save=*/false, button.LinkButtonFileName));
  if (chosen.empty()) return;
  const std::string name = Stored(chosen);
  fs::path file;
  if (!LocateFile(name, file)) return;
  AddSearchDir(Stored(file.parent_path()));
  // Clears any earlier error, so that HasError below speaks of this read alone.
  ClearError();
  ReadVarInfoFile(file, /*IncludeUnused=*/true, /*AskIfOtherDocument=*/true);
  if (HasError()) {
    // A missing file was shown by the reader; any other error is shown here.
    if (ErrorNumber() != kErrFileNotFound)
      ShowMessageDlg(GetMessageText(ErrorNumber()), kErrorBox, /*sound=*/true);
    ClearError();
    return;
  }
  button.LinkButtonFileName = name;
  DiagramFormRec& form = DiagramFormState();
  // The file is read a second time for the radio groups and check boxes, and only if the diagram
  // has some. When this second read fails, the controls keep their states and the load still goes
  // on.
  if (!form.RadioGroupList.empty() || !form.CheckButtonList.empty()) {
    std::string bytes;
    if (ReadWholeFile(file, bytes) == 0) ApplyControlLines(Utf8ToCp1252(bytes));
  }
  // Set after the read, so the name chosen now replaces any value the file held for this variable.
  SetFileNameVariable(button.LinkButtonNo, name, host);
  host.InputsLoaded();
  // Every save button takes the loaded name, which doSaveInputs then offers as its default.
  for (auto& b : form.ButtonList)
    if (b->ButtonType == TButtonType::SaveBButton) b->LinkButtonFileName = name;
}
