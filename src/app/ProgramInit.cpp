// ProgramInit.cpp - program initialisation.
#include "app/ProgramInit.h"

#include "app/DistributableRun.h"

#include "analysis/CurveFit.h"
#include "analysis/MinMaxDlgModel.h"
#include "analysis/MinMaxDriver.h"
#include "analysis/DataDirectives.h"
#include "app/StartupLibraries.h"
#include "compiler/DirectiveScanner.h"
#include "compiler/IntegralTableSetup.h"
#include "compiler/VariableNames.h"
#include "core/catalog/SubstanceTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/report/WarningsList.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramInputs.h"
#include "external/ExternalLoaders.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/PathResolver.h"
#include "platform/SourceData.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/edit/HotWire.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"
#include "properties/helmholtz/HelmholtzClasses.h"
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"
#include "properties/martinhou/MartinHouClasses.h"
#include "properties/steam/FluidClasses.h"
#include "properties/substances/SubstanceClasses.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "solver/BlockPartition.h"
#include "tables/ArraysTable.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"
#include "units/ConstantsFile.h"
#include "units/NamedConstants.h"
#include "units/UnitsTable.h"
#include "varinfo/VarInfoModel.h"

#include <algorithm>

namespace kyv {

inline constexpr Real kVersionOffset = 0.0001L;

void InitializeMainBlock() {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  main.isExternal = false;
  main.inUse = true;
  main.inEqnWindow = true;
  main.NVars = 0;
  main.Variable.clear();
  main.NVarRefNo = 0;
  main.NAlphaVar = 0;
  main.isPrivate = false;
  main.holdDoComplex = false;
  main.VarNameHashHndl.assign(kVarHashSlots + 1, 0);
  main.ArrayFirstElement.clear();
  main.HoldGuesses.clear();
  main.doComplex = g.FormatInfo.doComplex;
  main.JCProcessed = false;
}

// The default-units list of the unit system in force, when its file is
// found: the list the user saved in the settings folder, else the
// program's own. The folder the program is started in is no settings
// folder; one the user names in the preferences is read as they load.
static void LoadDefaultUnitsList() {
  Globals& g = G();
  const char* name =
      g.UnitInfo.Units == Eng ? "Eng_DefaultUnits.unt" : "SI_DefaultUnits.unt";
  g.DefaultUnitsList.clear();
  if (g.ProgramFolder.empty()) return;
  g.DefaultUnitsFile = (g.ProgramFolder / name).string();
  const auto found = SettingsFileForReading(g.DefaultUnitsFile);
  std::string bytes;
  if (!found || ReadWholeFile(*found, bytes) != 0) return;
  g.DefaultUnitsList = SplitTextLines(PlainTextToCp1252(bytes));
}

// After every calculation the Arrays table is made first, then the plots
// follow their tables and the $EXPORTPLOT lines are written. Without a
// window the shown plot is refreshed in the model alone.
static void RegisterPlotCalculationStep() {
  CompileHooksRec& hooks = G().CompileHooks;
  hooks.UpdateArraysTable = [arrays = hooks.UpdateArraysTable](bool show) {
    if (arrays) arrays(show);
    PlotsAfterCalculation(ExportPlotLines());
  };
  if (!PlotHooks().CheckHotWire)
    PlotHooks().CheckHotWire = [](bool force) {
      (void)CheckShownPlotHotWire(force, /*is_printing=*/false);
    };
}

// What the engine's own subsystems do at document resets and when the
// working folder moves; once per shared area.
static void RegisterEngineHooks() {
  Globals& g = G();
  if (g.EngineHooksRegistered) return;
  g.EngineHooksRegistered = true;
  RegisterNamedConstantReset();
  RegisterUnitFileReload();
  RegisterSolverDocumentHooks();
  RegisterLookupFileReader();
  RegisterDataDirectiveHooks();
  RegisterIntegralTableHook();
  RegisterTableResetHook();
  RegisterTableWindowActions();
  RegisterArraysTableHook();
  RegisterPlotCalculationStep();
  RegisterTableVariableRefs();
  RegisterPlotResetHook();
  RegisterCurveFitResetHook();
  RegisterContourSetupResetHook();
  RegisterDiagramResetHook();
  RegisterDiagramVariableRefs();
  RegisterDiagramPlotHooks();
  RegisterDiagramInputHook();
  RegisterReportResetHook();
  RegisterReportVariableRefs();
  RegisterDocumentHook(DocumentHook::OtherDocumentState,
                       ResetPrintJobForDocument);
  PrintJob().DistributableProgram = [] { return DistributableProgram(); };
  RegisterPlotVariableRefs();
  RegisterPlotTableRefs();
  RegisterVarInfoResetHook();
  RegisterFluidClasses();
  RegisterHelmholtzClasses();
  RegisterHelmholtzFluidClasses();
  RegisterMartinHouClasses();
  RegisterSubstanceClasses();
  InstallWarningsList();
  g.CompileHooks.RunMinMax = RunMinMax;
  g.CompileHooks.ConfirmMinMax = ConfirmMinMax;
  RegisterLibraryIncludeHooks();
  RegisterVariableNameCheck();
}

// The procedures that ship with the program: the build's own, else those
// of the program's folder; a program built without them simply has none.
static void LoadSystemProcedures() {
  constexpr const char* kFile = "USERLIB\\KYV_SYSTEM\\NH3H2O.DLP";
  auto file = ResolveExisting(kFile, BuiltDataFolder());
  if (!file) file = ResolveExisting(kFile, G().ProgramFolder);
  if (file) LoadExternalRoutineFile(*file);
}

void InitializeProgram() {
  Globals& g = G();
  RegisterEngineHooks();
  g.Resetting = false;
  g.StartupDecimalSeparator = g.DecimalSeparator;
  g.LetterChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  g.FirstSettingsRead = true;
  g.VersionText = "9.944";
  g.VersionDate = " (9/14/15)";
  g.RandomValueList.clear();

  char decimal = g.DecimalSeparator;
  if (decimal != '.' && decimal != ',') {
    ShowMessageDlg(GetMessageText(kMsgBadDecimalSeparator), 4, true);
    decimal = ',';
  }
  SetSeparatorCharacterSets(decimal);
  Real version = 0.0L;
  if (StrToExtended(LocalizeDecimalPoint(g.VersionText), version))
    g.ProgramVersion = version + kVersionOffset;
  InitializeMainBlock();

  BuildSubstanceTable(UserLibraryFolders());
  g.LookupFiles.clear();
  for (auto& slot : g.FuncProcTable) slot.reset();
  g.MainBlock->StartPos = 0;
  g.MainBlock->EndPos = kLargestInteger;
  g.MainBlock->FirstEqnHndl = nullptr;

  g.LastAbortPoll = g.clock->TickCount();
  g.CompileStartTick = g.LastAbortPoll;
  g.UserStop = false;
  g.NFuncProcs = 0;
  AddCurveFit1DEntry();
  LoadSystemProcedures();
  ListIncompressibleSubstances();
  ClearError(g);  // errors of the user-fluid scan have been shown

  LoadStartupSettings("", /*Owner=*/nullptr);
  LoadDefaultVarInfoFile();
  LoadUnitsFile(g.ProgramFolder);
  (void)ReadConstantsFile(g.ProgramFolder);  // a missing file is no error
  if (DistributableProgram()) LoadStoredUnitsAndConstants();

  g.KeptParSettings.clear();
  g.SearchFolders.clear();
  g.NextHelpContext = 0;
  LoadDefaultUnitsList();
}

}  // namespace kyv
