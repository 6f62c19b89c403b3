// MainMenus.h - the File, Options, Calculate, Tables and Plots menus as
// states of a command snapshot (enabled items, captions, the Overlay Plot
// submenu), and the macro statements their commands record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"

namespace kyv {

struct StopCriteriaRec;
struct UnitInfoRec;

struct FileMenuState {
  bool SaveChecked = false;  // unchanged since it was last saved or opened
  MenuItemState New, Open, Save, SaveAs, Print, MakeDistributable, MakeMacro,
      LatexReport, LoadLibrary, LoadTextbook;
};
FileMenuState FileMenuStates(const CommandSnapshot& s);

// What the Help menu's items depend on.
struct HelpMenuInputs {
  bool distributable = false;
  bool help_index_page = false;   // the help pages have a page of context 0
  bool new_features_page = false;  // NewFeatures.htm in the program folder
  bool library_help = false;       // some library routine has a help file
  bool manual_failed = false;      // the manual could not be opened this run
  bool about_box = false;          // the about box is registered
  // Web addresses of the help index, the home page and the version file;
  // empty: none is known, the item is off.
  std::string help_index_web, home_page, version_file;
};
struct HelpMenuState {
  MenuItemState HelpIndex, HelpIndexWeb, LibraryHelp, Manual, About,
      NewFeatures, WebSite, InstantUpdate;
};
HelpMenuState HelpMenuStates(const HelpMenuInputs& in);

struct OptionsMenuState {
  MenuItemState VariableInfo, FunctionInfo, UnitConversionInfo, Constants,
      UnitSystem, StopCriteria, DiagramToolBar, Preferences, DefaultInfo,
      Purge;
};
OptionsMenuState OptionsMenuStates(const CommandSnapshot& s);

// The menus of the menu bar and the window items an entry of a
// distributable program may switch off.
struct MenuBarState {
  bool Calculate = true, Tables = true, Plots = true, Equations = true,
       FormattedEquations = true;
};
MenuBarState MenuBarStates(const CommandSnapshot& s);

struct CalculateMenuState {
  bool CheckUnits = false;
  bool SolveTable = false;
  bool MinMaxTable = false;
  bool Uncertainty = false;
  bool UncertaintyTable = false;
  bool UpdateGuesses = false;
  bool ResetGuesses = false;
  bool ResetLimits = false;
};
CalculateMenuState CalculateMenuStates(const CommandSnapshot& s);

struct TablesMenuState {
  bool MenuEnabled = true;
  bool NewParametric = false, AlterValues = false, Retrieve = false,
       Store = false, InsertDeleteRuns = false, InsertDeleteVars = false,
       DeleteParametric = false, NewLookup = false, OpenLookup = false,
       LookupRows = false, LookupCols = false, DeleteLookup = false,
       SaveTable = false, LinearRegression = false;
};
TablesMenuState TablesMenuStates(const CommandSnapshot& s);

// What the Overlay Plot item is at this opening.
enum class OverlayForm {
  Command,  // a plain command
  Submenu,  // "Overlay X-Y plot" and "Overlay contour"
};

struct PlotsMenuState {
  bool NewPlot = false, Overlay = false, Modify = false, ModifyAxes = false,
       DeletePlot = false, PropertyPlot = false, CurveFit = false,
       ToolBar = false, Thumbnails = false;
  OverlayForm OverlayKind = OverlayForm::Command;
  std::string ToolBarCaption;
};
PlotsMenuState PlotsMenuStates(const CommandSnapshot& s);

// "UNITS " and the unit words of `u`, each followed by one blank.
std::string UnitsMacroLine(const UnitInfoRec& u);
// `value` in width 10: sign or blank, d.dE, exponent sign, four digits.
std::string MacroTolerance(long double value);
// "StopCrit  It=...  Time=...  Res=...  Var=...".
std::string StopCritMacroLine(const StopCriteriaRec& c);
// The PRINTSETUP statement, cut to 255 characters.
std::string PrintSetupMacroLine(std::string_view printer, bool landscape,
                                std::int32_t copies);
// The statement New Lookup Table records, cut to 255 characters.
std::string NewLookupMacroLine(std::string_view tab_caption, std::int32_t rows,
                               std::int32_t columns);
// A macro file name as chosen: ".emf" appended when it has no extension.
std::string MacroFileNameOf(std::string_view chosen);

}  // namespace kyv
