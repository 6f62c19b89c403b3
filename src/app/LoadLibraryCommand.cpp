// LoadLibraryCommand.cpp - the files of Load Library loaded one by one.
#include "app/LoadLibraryCommand.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/StartupLibraries.h"
#include "core/catalog/SubstanceTable.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "entry/EngineEntry.h"
#include "library/LibraryLists.h"

namespace kyv {

namespace {

bool IsFluidFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string().substr(0, 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(std::toupper(c));
  });
  return ext == ".MHE" || ext == ".IDG";
}

}  // namespace

LoadLibraryRun LoadLibraryFiles(
    const std::vector<std::filesystem::path>& files) {
  LoadLibraryRun run;
  if (RefuseWhileBusy()) {
    run.failed = true;
    return run;
  }
  Globals& g = G();
  // A library document is read through the document reader: what the
  // user was editing is put back afterwards.
  const EquationsTextRec text = g.EquationsText;
  const bool changed = DocumentChanged();
  InvalidateResults(StatusReason::LibraryLoaded);
  {
    const LoadingLibraryScope loading;
    ClearError();
    for (const std::filesystem::path& file : files) {
      if (file.has_parent_path()) AddSearchDir(file.parent_path().string());
      if (g.MacroMemoAdd) g.MacroMemoAdd("LoadLib " + file.string());
      bool loaded = true;
      if (IsFluidFile(file)) {
        AddLibraryFluid(file);
        // The fluid reader leaves its error for the caller to tell.
        if (ErrorNumber() > 0) {
          ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
          loaded = false;
        }
      } else {
        // The user chose the file: its native routines may load.
        loaded = LoadOneLibraryFile(file, /*native_allowed=*/true);
      }
      if (!loaded || ErrorNumber() > 0) {
        run.failed = true;
        break;
      }
      ++run.loaded;
    }
    DisposeCompiledEquations(1);
    PurgeFuncProcs();
  }
  g.EquationsText = text;
  SetDocumentChanged(changed, StatusReason::StatusRestored);
  BuildLibraryHelpList();
  return run;
}

}  // namespace kyv
