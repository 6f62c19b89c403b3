// MainMenus.cpp - the opening rules of the File, Options, Calculate,
// Tables and Plots menus, and their recorded statements.
#include "app/MainMenus.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/SettingsRecs.h"
#include "platform/FixedText.h"

namespace kyv {

// Works out which items of the main menus are enabled and what some captions say, and builds the
// text of statements recorded in macros. Most menu functions take the command snapshot, set their
// items from it and apply the running-macro rule last, so that it overrides the rest; the Tables
// menu applies it first, and the Help menu and the menu bar have no such rule. Results depend on
// the arguments and the message texts alone, so the functions can be called in any order.
inline constexpr std::size_t kStatementCapacity = 255;
// A minimum, not a limit: MacroTolerance pads shorter exponents with zeros and keeps longer ones
// whole.
inline constexpr int kToleranceExponentDigits = 4;

static MenuItemState On(bool enabled, std::string caption = {}) {
  return MenuItemState{enabled, std::move(caption)};
}

}  // namespace kyv

kyv::FileMenuState kyv::FileMenuStates(const CommandSnapshot& s) {
  FileMenuState m;
  using D = MenuDialog;
  const bool own = !s.Distributable;  // the items a distributable lacks
  m.SaveChecked = s.DocumentUnchanged;
  m.New = On(own);
  m.Open = On(own);
  m.Save = On(own);
  m.SaveAs = On(own);
  // Print is not tied to own, so a distributable program keeps it as long as the dialog is there.
  m.Print = On(s.Has(D::Print));
  m.LatexReport = On(own && s.Has(D::LatexReport));
  m.LoadLibrary = On(own && s.Has(D::LoadLibrary));
  m.MakeDistributable =
      On(own && !s.MacroRecording && s.Has(D::MakeDistributable));
  m.LoadTextbook = On(own && !s.MacroRecording && s.Has(D::LoadTextbook));
  m.MakeMacro = On(own && s.Has(D::MacroWindow),
                   GetMessageText(s.MacroRecording ? kMsgCloseMacroCaption
                                                   : kMsgOpenMacroCaption));
  // Close Macro must stay reachable while recording.
  if (s.MacroRecording) m.MakeMacro.Enabled = own;
  // Comes last to override everything above, including the Close Macro exception.
  if (s.RunningMacro)
    SwitchOffAll(m.New, m.Open, m.Save, m.SaveAs, m.Print, m.MakeDistributable,
                 m.MakeMacro, m.LatexReport, m.LoadLibrary, m.LoadTextbook);
  return m;
}

// Items are on when there is something for them to open, and a running macro does not matter here.
// Manual works the other way round: it is on until a failure has been noted.
kyv::HelpMenuState kyv::HelpMenuStates(const HelpMenuInputs& in) {
  HelpMenuState m;
  // A distributable program's Help Index shows its entry's own help.
  m.HelpIndex = On(in.distributable || in.help_index_page);
  m.HelpIndexWeb = On(!in.help_index_web.empty());
  m.LibraryHelp = On(in.library_help);
  m.Manual = On(!in.manual_failed);
  m.About = On(in.about_box);
  m.NewFeatures = On(in.new_features_page);
  m.WebSite = On(!in.home_page.empty());
  m.InstantUpdate = On(!in.distributable && !in.version_file.empty());
  return m;
}

kyv::OptionsMenuState kyv::OptionsMenuStates(const CommandSnapshot& s) {
  OptionsMenuState m;
  using D = MenuDialog;
  const bool own = !s.Distributable;
  m.VariableInfo = On(s.Has(D::VariableInfo));
  m.FunctionInfo = On(s.Has(D::FunctionInfo));
  m.Constants = On(s.Has(D::Constants));
  m.UnitConversionInfo = On(own && s.Has(D::UnitConversionInfo));
  m.UnitSystem = On(own);
  m.StopCriteria = On(own);
  m.Preferences = On(own);
  m.DefaultInfo = On(own && s.Has(D::DefaultInfo));
  m.Purge = On(own);
  const bool over_diagram = s.FrontKind == kWinDiagram;
  // The caption offers Hide only with the diagram in front and its tool bar showing. Over another
  // window it reads Show, and the item is disabled as well.
  m.DiagramToolBar =
      On(own && over_diagram,
         GetMessageText(over_diagram && s.Diagram.ToolBarVisible
                            ? kMsgHideDiagramToolBar
                            : kMsgShowDiagramToolBar));
  if (s.RunningMacro)
    SwitchOffAll(m.VariableInfo, m.FunctionInfo, m.UnitConversionInfo,
                 m.Constants, m.UnitSystem, m.StopCriteria, m.DiagramToolBar,
                 m.Preferences, m.DefaultInfo, m.Purge);
  return m;
}

// An ordinary program gets the defaults untouched. The permissions are read only for a
// distributable one, which is also the only case where FillProgramState fills them.
kyv::MenuBarState kyv::MenuBarStates(const CommandSnapshot& s) {
  MenuBarState m;
  if (!s.Distributable) return m;
  const DistributablePermissionsRec& p = s.Permissions;
  m.Calculate = p.AllowCalculate;
  // Either permission keeps the menu in the bar; TablesMenuStates then decides from AllowLookup
  // whether it is enabled.
  m.Tables = p.AllowTables || p.AllowLookup;
  m.Plots = p.AllowPlots;
  m.Equations = p.EquationsVisible;
  m.FormattedEquations = p.FormattedVisible;
  return m;
}

kyv::CalculateMenuState kyv::CalculateMenuStates(const CommandSnapshot& s) {
  CalculateMenuState m;
  using D = MenuDialog;
  const bool parametric = s.Tables[kTableParametric].Exists;
  m.CheckUnits = !s.Distributable;
  m.SolveTable = parametric && s.Has(D::SolveTable);
  m.MinMaxTable = parametric && s.Has(D::MinMaxTable);
  m.Uncertainty = s.Has(D::Uncertainty);
  m.UncertaintyTable = parametric && s.Has(D::UncertaintyTable);
  // Updating needs a valid solution as well as variables; the two resets below need variables
  // only.
  m.UpdateGuesses = s.MainBlockHasVariables && s.SolutionValid;
  m.ResetGuesses = s.MainBlockHasVariables;
  m.ResetLimits = s.MainBlockHasVariables;
  if (s.RunningMacro)
    SwitchOffAll(m.CheckUnits, m.SolveTable, m.MinMaxTable, m.Uncertainty,
                 m.UncertaintyTable, m.UpdateGuesses, m.ResetGuesses,
                 m.ResetLimits);
  return m;
}

kyv::TablesMenuState kyv::TablesMenuStates(const CommandSnapshot& s) {
  TablesMenuState m;
  // A running macro disables the menu as a whole, so the items are left at their defaults and need
  // no switching off one by one.
  if (s.RunningMacro) {
    m.MenuEnabled = false;
    return m;
  }
  using D = MenuDialog;
  const bool parametric = s.Tables[kTableParametric].Exists;
  const bool lookup = s.Tables[kTableLookup].Exists;
  // The search starts at index 1 because entry 0 stands for no table kind.
  const bool any_table = std::any_of(
      std::begin(s.Tables) + 1, std::end(s.Tables),
      [](const SnapshotTable& t) { return t.Exists; });
  m.AlterValues = parametric && s.Has(D::AlterValues);
  m.SaveTable = any_table && s.Has(D::SaveTable);
  // A distributable program leaves here with only AlterValues, SaveTable and OpenLookup decided,
  // so those first two must be set above this return; the items below keep their defaults.
  if (s.Distributable) {
    m.OpenLookup = s.Permissions.AllowLookup;
    m.MenuEnabled = s.Permissions.AllowLookup;
    return m;
  }
  m.NewParametric = s.Has(D::NewTable);
  m.Retrieve = true;
  m.Store = parametric;
  m.InsertDeleteRuns = parametric && s.Has(D::InsertRuns);
  m.InsertDeleteVars = parametric && s.Has(D::NewTable);
  m.DeleteParametric = parametric && s.Has(D::DeleteTable);
  m.NewLookup = s.Has(D::NewLookup);
  m.OpenLookup = true;
  m.LookupRows = lookup && s.Has(D::InsertRuns);
  m.LookupCols = lookup && s.Has(D::InsertCols);
  m.DeleteLookup = lookup && s.Has(D::DeleteTable);
  m.LinearRegression = any_table && s.Has(D::LinearRegression);
  return m;
}

kyv::PlotsMenuState kyv::PlotsMenuStates(const CommandSnapshot& s) {
  PlotsMenuState m;
  using D = MenuDialog;
  const bool any_table = std::any_of(
      std::begin(s.Tables) + 1, std::end(s.Tables),
      [](const SnapshotTable& t) { return t.Exists; });
  // One sign of a plot is enough, because the tabs can be filled while the other two fields still
  // say there is none.
  const bool plots =
      !s.PlotTabs.empty() || s.PlotExists || s.Plot.PlotCount > 0;
  m.NewPlot = any_table && s.Has(D::PlotSetup);
  m.PropertyPlot = s.Has(D::PropertyPlot);
  m.Overlay = plots && any_table && s.Has(D::PlotSetup);
  m.OverlayKind = plots && s.Plot.FirstLineContour ? OverlayForm::Submenu
                                                   : OverlayForm::Command;
  m.Modify = plots && s.Has(D::ModifyPlot);
  m.ModifyAxes = plots && s.Has(D::ModifyAxes);
  m.DeletePlot = plots && s.Has(D::DeletePlot);
  m.CurveFit = plots && s.Has(D::CurveFit);
  // Has to follow the general settings it takes back: a 3D first line loses ModifyAxes, and loses
  // Modify too when there are no 3D points.
  if (plots && s.Plot.FirstLine3D) {
    m.ModifyAxes = false;
    if (!s.Plot.Has3DPoints) m.Modify = false;
  }
  const bool over_plot = plots && s.FrontKind == kWinPlot;
  // CurveFit is withdrawn only while the plot window is in front; over another window a 3D plot
  // leaves it as set above.
  if (over_plot && s.Plot.FirstLine3D) m.CurveFit = false;
  m.ToolBar = over_plot;
  m.ToolBarCaption =
      GetMessageText(over_plot && s.Plot.ToolBarVisible ? kMsgHidePlotToolBar
                                                        : kMsgShowPlotToolBar);
  // The larger count decides, so one tab with three plots turns Thumbnails on, while a single plot
  // leaves it off.
  m.Thumbnails = std::max<std::size_t>(
                     s.PlotTabs.size(),
                     static_cast<std::size_t>(s.Plot.PlotCount)) > 1;
  if (s.RunningMacro)
    SwitchOffAll(m.NewPlot, m.Overlay, m.Modify, m.ModifyAxes, m.DeletePlot,
                 m.PropertyPlot, m.CurveFit, m.ToolBar, m.Thumbnails);
  return m;
}

// Writes the unit choices as words in a fixed order, each followed by a blank, so the line ends in
// one. SI units with CF, bar, Mass, Degrees and Joule give "UNITS C bar MASS DEG J "; English
// units have no energy word.
std::string kyv::UnitsMacroLine(const UnitInfoRec& u) {
  std::string line = "UNITS ";
  const auto word = [&line](const char* w) { line.append(w).push_back(' '); };
  static constexpr const char* kSIPressures[] = {"kPa", "bar", "Pa", "MPa"};
  const bool english = u.Units == Eng;
  if (english) {
    word(u.TUnits == CF ? "F" : "R");
    word(u.PUnits == kP ? "psia" : "atm");
  } else {
    word(u.TUnits == CF ? "C" : "K");
    // PUnits indexes the table, so the order of its words must match the unit values; a value
    // above MPa is written as MPa.
    word(kSIPressures[std::min<std::uint8_t>(u.PUnits, MPa)]);
  }
  word(u.Specific == Mass ? "MASS" : "MOLAR");
  word(u.Trig == Degrees ? "DEG" : "RAD");
  if (!english) word(u.EUnits == Joule ? "J" : "KJ");
  return line;
}

// Rewrites a number in scientific form with one decimal, a capital E and a padded exponent: 1e-6
// is first "1.0e-06" and ends as " 1.0E-0006". The leading blank holds the place of a minus sign.
std::string kyv::MacroTolerance(long double value) {
  char digits[64];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value,
                                       std::chars_format::scientific, 1);
  if (ec != std::errc()) return "  NAN";
  // "-d.de-xx" -> "-d.dE-xxxx"
  const std::string text(digits, end);
  const std::size_t e = text.find('e');
  std::string out = text[0] == '-' ? "" : " ";
  out.append(text, 0, e).push_back('E');
  out.push_back(text[e + 1]);
  const std::string exponent = text.substr(e + 2);
  // Two exponent digits get two zeros. The lower bound of 0 matters for exponents longer than four
  // digits, where a negative count would turn into a huge size.
  out.append(static_cast<std::size_t>(std::max<int>(
                 0, kToleranceExponentDigits -
                        static_cast<int>(exponent.size()))),
             '0');
  return out.append(exponent);
}

// MacroTolerance brings its own leading blank, so a residual tolerance of 1e-6 reads "Res=
// 1.0E-0006" in the statement.
std::string kyv::StopCritMacroLine(const StopCriteriaRec& c) {
  std::string line = "StopCrit  It=";
  line.append(std::to_string(c.Iterations))
      .append("  Time=")
      .append(std::to_string(c.Time))
      .append("  Res=")
      .append(MacroTolerance(c.ResidTol))
      .append("  Var=")
      .append(MacroTolerance(c.VarChangeTol));
  return line;
}

// The statement is held to 255 characters after each part, so a long printer name leaves less room
// for the orientation and the copies.
std::string kyv::PrintSetupMacroLine(std::string_view printer, bool landscape,
                                     std::int32_t copies) {
  std::string line = "PRINTSETUP  PRINTER='";
  line.append(printer).push_back('\'');
  line = CutText(line, kStatementCapacity);
  line.append(landscape ? "  ORIENTATION=LANDSCAPE" : "  ORIENTATION=PORTRAIT");
  line = CutText(line, kStatementCapacity);
  // A count of 0 or less is recorded as one copy.
  line.append("  COPIES=").append(std::to_string(std::max(copies, 1)));
  return CutText(line, kStatementCapacity);
}

// The caption "Lookup 1" with 10 rows and 3 columns gives "NewLookup 'Lookup 1'  Rows=10  Cols=3".
std::string kyv::NewLookupMacroLine(std::string_view tab_caption,
                                    std::int32_t rows, std::int32_t columns) {
  std::string line = "NewLookup '";
  line.append(tab_caption)
      .append("'  Rows=")
      .append(std::to_string(rows))
      .append("  Cols=")
      .append(std::to_string(columns));
  return CutText(line, kStatementCapacity);
}

// Adds ".emf" only when the last part of the path has no dot. "C:\my.docs\plot" gets it, because
// its dot comes before the last slash; "plot.bmp" stays as chosen, and so does "plot." with
// nothing after the dot.
std::string kyv::MacroFileNameOf(std::string_view chosen) {
  std::string name(chosen);
  const std::size_t slash = name.find_last_of("\\/");
  const std::size_t dot = name.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!has_extension) name.append(".emf");
  return name;
}
