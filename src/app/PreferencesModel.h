// PreferencesModel.h - the Preferences dialog without its window: the
// values its eleven pages show, loaded from the settings records, checked
// as a whole and written back by OK; Store, Load, Reset and Cancel; the
// tab-stop and plot-size texts in centimetres or inches. The unit-system
// choices write the current unit settings at once, as the dialog's radio
// buttons do.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsArea.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// The pages in tab order.
enum PrefsPage : int {
  kPageUnitSystem = 0,
  kPageStopCrit = 1,
  kPageIntegration = 2,
  kPageOptions = 3,
  kPageDisplay = 4,
  kPageEquations = 5,
  kPagePrinter = 6,
  kPagePlots = 7,
  kPageComplex = 8,
  kPageDirectories = 9,
  kPageSounds = 10,
};
inline constexpr int kPrefsPageCount = 11;
inline constexpr std::array<std::string_view, kPrefsPageCount> kPrefsPageNames =
    {"Unit System", "Stop Crit", "Integration", "Options",
     "Display",     "Equations", "Printer",     "Plots",
     "Complex",     "Directories", "Sounds"};
inline constexpr int kPrefsHelpContext = 41;
inline constexpr int kSoundsHelpContext = 548;

// The entries that OK checks, by the control that holds each.
enum class PrefsEntry {
  None,
  Iters,
  RelResid,
  ChgVars,
  Elapsed,
  DoubleEdit,
  TabStops,
  PlotWidth,
  PlotHeight,
  AxisSize,
};

// Length units of the tab stops and the plot size.
inline constexpr std::uint8_t kUnitCm = 1;
inline constexpr std::uint8_t kUnitInch = 2;
inline constexpr int kTabStopCount = 5;
inline constexpr int kFolderEdits = 3;
inline constexpr int kSoundBoxes = 5;

// The limits of the controls are the ranges of the settings
// (core/settings/SettingRanges.h).
// Radians per degree when the Degrees button is chosen.
inline constexpr Real kPrefsDegreeFactor = 0.0174532925199433L;

// What the controls hold while the dialog is open.
struct PreferencesForm {
  // Stop Crit.
  std::string Iters, RelResid, ChgVars, Elapsed;
  std::int32_t ConditionNumber = 0;
  // Integration.
  bool FixedStep = false;
  std::int32_t FixedSteps = 0;     // steps of the fixed step
  std::int32_t IntervalSteps = 0;  // vary the step every ... steps
  std::int32_t MinSteps = 0;
  std::int32_t MaxSteps = 0;
  std::string DoubleText;  // increase step if rel. error <
  std::string HalveText;   // reduce step if rel. error >
  bool UseRichardson = false;
  // Options.
  bool AllowEqual = false, HideSolution = false, TableSumRow = false;
  bool UseArrayWindow = false, Warnings = false, FileList = false;
  bool Speedbar = false, Autosave = false;
  std::int32_t Minutes = 0;
  bool ResUnits = false, Convergence = false, AutoSetUnits = false;
  bool AutoSetUnitsEnabled = false;
  // Display.
  bool Subscripts = false;
  std::int32_t SFont = 0, SSize = 0;
  std::int32_t CalcTableColor = 0, CalcTableStyle = 0;
  std::int32_t EnteredTableColor = 0, EnteredTableStyle = 0;
  std::int32_t KeyVarColor = 0, KeyVarStyle = 0;
  bool ThousandsSeparator = false;
  // Equations.
  bool WordWrap = false, ShowLineBreak = false, UniformCase = false;
  std::int32_t FuncNames = 0, Keywords = 0;
  std::int32_t CommentColor1 = 0, CommentStyle1 = 0;
  std::int32_t CommentColor2 = 0, CommentStyle2 = 0;
  std::string TabStops;
  std::uint8_t TabUnit = kUnitCm;
  // Printer.
  bool PrintExactly = false, PrintIndent = false;
  std::int32_t PFont = 0, PSize = 0, PSpacing = 0;
  std::int32_t PComments1 = 0, PComments2 = 0;
  std::int32_t PEnteredHilite = 0, PCalcHilite = 0;
  // Plots.
  std::int32_t Resolution = 0;  // 0..4
  bool CopyColor = false;
  std::int32_t CopyKind = 0;  // picture, bitmap, both
  std::int32_t PlotFont = 0;
  std::int32_t AxisSize = 0;  // [pt], what the spin buttons step
  std::string AxisSizeText;
  bool Bold = false, Italic = false;
  std::int32_t WidthPixels = 0, HeightPixels = 0;
  std::string WidthText, HeightText;
  std::uint8_t PlotUnit = kUnitCm;
  std::int32_t MajorTick = 0, MinorTick = 0;
  bool Grids = false;
  std::int32_t GridColor = 0;
  bool BorderThick = false;
  // Complex.
  bool DoComplex = false, Usingj = false;
  // Directories: default file, additional user library, default macro.
  std::array<std::string, kFolderEdits> Folders;
  // Sounds: error, warning, information, completed, unexpected.
  std::array<std::int32_t, kSoundBoxes> Sounds{};
};

// Tab stops of `text` in `unit` into hundredths of a pixel at
// `pixels_per_inch`: tokens end at a blank or the argument separator; an
// empty text gives one stop at 0.394 inch; at most five stops. False when
// a token is not a number (the others are still read).
[[nodiscard]] bool ParseTabStops(std::string_view text, std::uint8_t unit,
                                 std::int32_t pixels_per_inch,
                                 std::array<std::int32_t, kTabStopCount>& out);
// The stops as the edit shows them: each after a blank, two decimals.
std::string FormatTabStops(const std::array<std::int32_t, kTabStopCount>& stops,
                           std::uint8_t unit, std::int32_t pixels_per_inch);
// A plot length typed in `unit` as screen pixels (`fudge` is the Plot
// window's scale correction); false when it does not parse or lies outside
// 50 to 32000 pixels.
[[nodiscard]] bool ParsePlotLength(std::string_view text, std::uint8_t unit,
                                   std::int32_t pixels_per_inch, Real fudge,
                                   std::int32_t& pixels);
std::string FormatPlotLength(std::int32_t pixels, std::uint8_t unit,
                             std::int32_t pixels_per_inch, Real fudge);

class PreferencesModel {
 public:
  // Takes the backups that Cancel restores (the dialog's creation).
  PreferencesModel();

  PreferencesForm Form;
  // The screen's logical resolution, for tab stops and plot sizes.
  std::int32_t PixelsPerInch = 96;
  // The Plot window's scale corrections; 1 until that window exists.
  Real FudgeH = 1.0L;
  Real FudgeV = 1.0L;
  bool didLoad = false;
  bool RedoEqnFontInfo = false;

  // Loads every control from the settings records (also after Load and
  // Reset).
  void FormActivate();

  // Unit System page: each choice writes the current unit settings.
  void SetUnitSystem(std::uint8_t units);
  void SetTemperatureUnits(std::uint8_t t_units);
  void SetPressureUnits(std::uint8_t p_units);
  void SetEnergyUnits(std::uint8_t e_units);
  void SetTrig(std::uint8_t trig);
  void SetSpecific(std::uint8_t specific);
  // Rearranges the choices for SI or English units.
  void FixSIEng();
  bool IsEnglish() const;
  // Captions of the temperature, pressure (kPa, bar) and basis buttons.
  std::array<std::string_view, 2> TemperatureCaptions() const;
  std::array<std::string_view, 2> PressureCaptions() const;
  std::array<std::string_view, 2> BasisCaptions() const;

  // The first entry OK would reject; None when all are accepted.
  PrefsEntry FirstRejected() const;
  // Why `entry` is refused, with the range it must keep to; empty for the
  // entries whose focus alone tells it.
  static std::string RejectionReason(PrefsEntry entry);
  // OK: every entry is checked first; a rejected entry plays the error
  // sound and is returned with nothing written. Else everything is written,
  // also over the defaults that the program stores at exit and reads at
  // start, and None returned. `with_sender` runs the working-folder
  // follow-up.
  PrefsEntry OKBtnClick(bool with_sender = true);
  // The file Store proposes: the preferences file where it is written,
  // the user's settings folder for the one of the program's data folder.
  std::string StoreProposal() const;
  // Store: OK without its follow-up, the current settings become the
  // defaults and are written to `file`, which becomes the preferences
  // file. False when an entry was rejected.
  [[nodiscard]] bool StoreTo(const std::string& file);
  // Load: `file` becomes the preferences file and is read; on failure the
  // old name is put back. True when it was read.
  [[nodiscard]] bool LoadFrom(const std::string& file);
  // Reset to the built-in defaults (not in a distributable program).
  void ResetBtnClick();
  // Cancel: puts back everything the dialog changed.
  void CancelBtnClick();

  // Leaving the width, height or axis-size box: false when rejected (the
  // error sound plays).
  [[nodiscard]] bool CommitPlotWidth();
  [[nodiscard]] bool CommitPlotHeight();
  [[nodiscard]] bool CommitAxisSize();
  // The unit panels: the texts are read in the old unit first; false (the
  // unit unchanged) when they do not parse.
  [[nodiscard]] bool ToggleTabUnit();
  [[nodiscard]] bool TogglePlotUnit();
  // Spin buttons.
  void StepPlotWidth(int delta);
  void StepPlotHeight(int delta);
  void StepAxisSize(int delta);

  // The help context of page `tab`.
  static int HelpContextOfTab(int tab);
  // Whether the autosave box leaving its minutes stays checked.
  void MinutesEdited(std::int32_t minutes);

 private:
  // A plot-length box read in the form's unit; false (the error sound
  // plays) when rejected.
  [[nodiscard]] bool CommitPlotLength(const std::string& text, Real fudge,
                                      std::int32_t& pixels);
  // The box holds typed text, not the value its pixels show.
  [[nodiscard]] bool PlotBoxTyped(const std::string& text,
                                  std::int32_t pixels, Real fudge) const;
  void LoadUnitPage();
  void LoadStopPage();
  void LoadIntegrationPage();
  void LoadPlotPage();
  void WriteStopAndIntegration();
  void WritePlotsAndDisplay();
  void WriteOptions();
  void WriteComplex();
  void WorkingFolderFollowUp();
  void PlayErrorSound() const;

  // What Cancel restores.
  FormatInfoRec backup_format_info_, backup_def_format_info_;
  UnitInfoRec backup_unit_info_, backup_def_unit_info_;
  StopCriteriaRec backup_stop_criteria_, backup_def_stop_criteria_;
  std::array<DefaultVarInfoRec, kLetterCount> backup_var_info_;
  SettingsArea::IntegrationStepsRec backup_steps_;
  std::vector<std::string> backup_folders_;
  bool backup_warnings_ = true;
  bool backup_main_complex_ = false;
  UnitInfoRec backup_main_units_;
  char backup_imag_char_ = 'j';
};

}  // namespace kyv
