// MenuCommands.cpp - the settings commands' compile, the .PAR commands and
// the lookup files' loop.
#include "app/MenuCommands.h"

#include <filesystem>

#include "app/MainMenus.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "entry/EngineEntry.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {

// StoreParametricTable and OpenLookupFiles cut a name to this length before using it, so the
// recorded OpenLookup statement names exactly the file that was read.
inline constexpr std::size_t kFileNameCapacity = 255;

// MacroMemoAdd is an optional hook; while it is unset the statement is dropped.
static void Record(const std::string& statement) {
  if (G().MacroMemoAdd) G().MacroMemoAdd(statement);
}

// Visits the variables of every block, not only those of the main one.
static void ForEachVariable(void (*action)(VariableRec&)) {
  for (const auto& block : G().BlockList)
    for (const auto& v : block->Variable) action(*v);
}

// A bare name such as "run.par" has no parent folder, so nothing is added for it.
static void AddFolderOf(const std::string& file_name) {
  const std::string folder =
      std::filesystem::path(NormalizeSeparators(file_name))
          .parent_path()
          .string();
  if (!folder.empty()) AddSearchDir(folder);
}

}  // namespace kyv

// HoldValue is a single slot per variable, so a second Begin before the matching
// EndSettingsCommand would overwrite the values kept by the first.
kyv::SettingsHold kyv::BeginSettingsCommand() {
  ForEachVariable([](VariableRec& v) { v.HoldValue = v.Value; });
  return SettingsHold{ResultsCurrent(), G().UnitInfo};
}

bool kyv::EndSettingsCommand(SettingsCommand command, const SettingsHold& hold,
                             bool ok) {
  Globals& g = G();
  const bool units_changed = ok && g.UnitInfo != hold.Units;
  if (ok) {
    (void)CompileAfresh();
    if (command == SettingsCommand::UnitSystem)
      Record(UnitsMacroLine(g.UnitInfo));
    if (command == SettingsCommand::StopCriteria)
      Record(StopCritMacroLine(g.StopCriteria));
    MarkChanged(StatusReason::SettingsChanged);
  }
  // Must follow CompileAfresh, so that the kept values have the last word. It runs after Cancel
  // too.
  ForEachVariable([](VariableRec& v) { v.Value = v.HoldValue; });
  if (command == SettingsCommand::UnitSystem)
    SetResultsCurrent(hold.Solved, StatusReason::StatusRestored);
  // Comes after the restored solved state; the other way round, a solution found in the old units
  // would count as current again.
  if (units_changed) InvalidateResults(StatusReason::UnitsChanged);
  return units_changed;
}

bool kyv::StoreParametricTable(const std::string& file_name) {
  const std::string name = CutText(file_name, kFileNameCapacity);
  if (!StoreTable(name)) return false;
  // The folder is added only once the table was stored; RetrieveParametricTable adds it before
  // reading.
  AddFolderOf(name);
  return true;
}

bool kyv::RetrieveParametricTable(const std::string& file_name,
                                  ParBoxRec* box) {
  AddFolderOf(file_name);
  return RetrieveTable(file_name, box);
}

namespace kyv {

// The readers show an input/output failure themselves (ShowIOError); a
// numbered error, 749 among them, is shown by its message.
static void ShowLookupFailure() {
  if (HasError()) ShowMessageDlg(GetMessageText(ErrorNumber()), 0, true);
}

}  // namespace kyv

kyv::OpenLookupOutcome kyv::OpenLookupFiles(
    const std::vector<std::string>& files) {
  Globals& g = G();
  OpenLookupOutcome outcome;
  // Nothing chosen is no failure: Loaded stays 0 and the document is not marked changed. The test
  // also protects front() below.
  if (files.empty()) return outcome;
  AddFolderOf(files.front());
  // An error left by an earlier command would otherwise end the loop at the first file.
  ClearError(g);
  std::int32_t result = 0;
  for (const std::string& file : files) {
    const std::string name = CutText(file, kFileNameCapacity);
    result = OpenLookupFile(name, /*format=*/{}, /*keep_compiled=*/false);
    // Leaves before Record and the count, so a file that failed is neither recorded nor counted.
    if (result != 0 || HasError(g)) break;
    std::string statement = "OpenLookup ";
    Record(statement.append(name));
    ++outcome.Loaded;
  }
  if (result != 0 || HasError(g)) {
    outcome.Failed = true;
    ShowLookupFailure();
    ClearError(g);
    return outcome;
  }
  MarkChanged(StatusReason::TablesEdited);
  DisposeCompiledEquations(1);
  return outcome;
}
