// PreferencesModel.cpp - loading, checking and writing back the
// preferences the dialog edits.
#include "app/PreferencesModel.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/settings/SettingRanges.h"
#include "core/style/FontNumbers.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

static constexpr Real kCmPerInch = 2.54L;
static constexpr Real kTabStopScale = 100.0L;  // hundredths of a pixel
// About 1 cm (0.394 * 2.54 = 1.0008), the single stop ParseTabStops sets when the text yields
// none.
static constexpr Real kEmptyTabStopInches = 0.394L;
static constexpr std::int32_t kMinFixedSteps = 2;
static constexpr std::int32_t kMinVariableSteps = 5;
// Shown by LoadStopPage in place of a stored exponent that lies below kConditionExpRange.
static constexpr std::int32_t kConditionNumberShownBelow = 7;
static constexpr std::int32_t kRecentFileCount = 8;
static constexpr std::int32_t kPrintExactlyOn = 4;
static constexpr std::int32_t kPrintExactlyOff = 3;
// The axis lists hold this many entries; the dialog has one font, size and style for all of them.
static constexpr int kAxisEntries = 4;
static constexpr int kYesNoWarningBox = 6;
static constexpr std::string_view kSIDefaultUnits = "SI_DefaultUnits.unt";
static constexpr std::string_view kEngDefaultUnits = "Eng_DefaultUnits.unt";

// FormatInfoRec keeps its colour, style and axis lists as little-endian
// 16-bit entries.
static std::int32_t Int16At(std::span<const std::uint8_t> group, int i) {
  const auto at = static_cast<std::size_t>(2 * i);
  // The cast to a signed 16-bit type brings negative entries back: the bytes FF FF read as -1, not
  // 65535. The index is not checked, so the group must hold at least 2 * i + 2 bytes.
  return static_cast<std::int16_t>(group[at] | (group[at + 1] << 8));
}

// The counterpart of Int16At. Only the low 16 bits of `v` are kept, so -1 is written as FF FF and
// values outside the 16-bit range do not survive.
static void SetInt16At(std::span<std::uint8_t> group, int i, std::int32_t v) {
  const auto at = static_cast<std::size_t>(2 * i);
  const auto u = static_cast<std::uint16_t>(v);
  group[at] = static_cast<std::uint8_t>(u & 0xFF);
  group[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Turns a length in `unit` into inches by multiplication: 2.54 cm times 1/2.54 is 1 inch.
static Real UnitFactor(std::uint8_t unit) {
  return unit == kUnitCm ? 1.0L / kCmPerInch : 1.0L;
}

// A stored length unit of 0 follows the unit system.
static std::uint8_t LengthUnitOf(std::uint8_t stored) {
  // Any value other than the two known units, not just 0, falls through to the unit system's
  // choice.
  if (stored == kUnitCm || stored == kUnitInch) return stored;
  return SettingsState().UnitInfo.Units == Eng ? kUnitInch : kUnitCm;
}

static std::string TwoDecimals(Real x) {
  return FormatNumber(DecForm{DecStyle::FixedDecimal, 2}, x);
}

// The next tab-stop token of `text` from `pos`: leading blanks skipped, up
// to a blank or the argument separator (which is passed over).
static std::string_view NextToken(std::string_view text, std::size_t& pos) {
  const char arg_sep = SettingsState().ArgSeparator;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != arg_sep) ++pos;
  const std::string_view token = text.substr(start, pos - start);
  // Steps over the one character that ended the token, so "1,2" gives "1" and then "2". At the end
  // of the text `pos` stays there and the next call returns an empty token, which ends the loop in
  // ParseTabStops.
  if (pos < text.size()) ++pos;
  return token;
}

// A number that starts with a digit or a decimal separator.
static bool ParseStopToken(std::string_view token, Real& value) {
  // Needs a token that is not empty; ParseTabStops leaves its loop before calling with an empty
  // one. A sign is refused here, so "-1" never reaches the number parser.
  const char c = token.front();
  const bool starts_right = (c >= '0' && c <= '9') || c == '.' ||
                            c == SettingsState().DecimalSeparator;
  if (!starts_right) return false;
  std::int32_t error_pos = 0;
  // The user's decimal separator is taken as such by the parser.
  value = ParseNumberText(token, error_pos);
  return error_pos == 0;
}

// Reads up to kTabStopCount stops into `out`, in hundredths of a pixel. The result tells whether
// every token read was usable, but `out` is filled either way, so a caller that ignores false
// still gets the good stops.
bool ParseTabStops(std::string_view text, std::uint8_t unit,
                   std::int32_t pixels_per_inch,
                   std::array<std::int32_t, kTabStopCount>& out) {
  // Unused entries must be 0, because FormatTabStops takes the first 0 as the end of the list.
  out.fill(0);
  const Real factor = UnitFactor(unit);
  // At 96 pixels per inch a stop of 1 inch, or of 2.54 cm, becomes 1 * 96 * 100 = 9600.
  const Real scale = factor * static_cast<Real>(pixels_per_inch) * kTabStopScale;
  bool ok = true;
  int n = 0;
  std::size_t pos = 0;
  while (n < kTabStopCount) {
    const std::string_view token = NextToken(text, pos);
    if (token.empty()) break;
    Real value = 0.0L;
    const auto stop = ParseStopToken(token, value)
                          ? RoundToInt(value * scale, 0, INT32_MAX)
                          : std::nullopt;
    if (!stop) {
      ok = false;
      // A bad token is dropped without using up an entry: "1 x 2" in inches at 96 pixels per inch
      // gives 9600 and 19200, and the result is false.
      continue;
    }
    out[static_cast<std::size_t>(n++)] = static_cast<std::int32_t>(*stop);
  }
  // Reached for blank text, which still returns true, and when every token was bad. At 96 pixels
  // per inch the stop is 0.394 * 96 * 100, rounded to 3782.
  if (n == 0) {
    const auto stop = RoundToInt(
        kEmptyTabStopInches * pixels_per_inch * kTabStopScale, 0, INT32_MAX);
    assert(stop && "a screen resolution gives a tab stop in range");
    out[0] = static_cast<std::int32_t>(*stop);
  }
  return ok;
}

std::string FormatTabStops(const std::array<std::int32_t, kTabStopCount>& stops,
                           std::uint8_t unit, std::int32_t pixels_per_inch) {
  std::string text;
  for (const std::int32_t stop : stops) {
    if (stop == 0) break;
    // Undoes the scaling of ParseTabStops: 9600 / 96 / 100 is 1 inch. The resolution must not be 0
    // and should be the one the stops were read with, or the lengths shift.
    Real inches = static_cast<Real>(stop) / pixels_per_inch / kTabStopScale;
    if (unit == kUnitCm) inches *= kCmPerInch;
    // Each stop is led by a blank, the first one too; NextToken skips leading blanks, so the text
    // can be read back as it is.
    text += ' ';
    text += TwoDecimals(inches);
  }
  return text;
}

// Converts a typed length to pixels as resolution * length * fudge * unit factor: 2 inches at 96
// pixels per inch with a fudge of 1 give 192. Text that is no number, or a result outside
// kPlotLengthRange, returns false and leaves `pixels` as it was.
bool ParsePlotLength(std::string_view text, std::uint8_t unit,
                     std::int32_t pixels_per_inch, Real fudge,
                     std::int32_t& pixels) {
  Real value = 0.0L;
  if (!StrToExtended(text, value)) return false;
  const auto p = RoundToInt(
      static_cast<Real>(pixels_per_inch) * value * fudge * UnitFactor(unit),
      kPlotLengthRange.lo, kPlotLengthRange.hi);
  if (!p) return false;
  pixels = static_cast<std::int32_t>(*p);
  return true;
}

// The inverse of ParsePlotLength, but rounded to two decimals, so reading the text back can give a
// slightly different pixel count. PlotBoxTyped exists for that reason. Resolution and fudge must
// not be 0.
std::string FormatPlotLength(std::int32_t pixels, std::uint8_t unit,
                             std::int32_t pixels_per_inch, Real fudge) {
  Real length = static_cast<Real>(pixels) / pixels_per_inch / fudge;
  if (unit == kUnitCm) length *= kCmPerInch;
  return TwoDecimals(length);
}

// Steps of a step size: round(1 / |step|), at least `at_least` (also for a
// step of 0), at most what the spin buttons take.
static std::int32_t StepsOf(Real step, std::int32_t at_least) {
  if (step == 0.0L) return at_least;
  // The sign is ignored because a negative fixed step only marks variable stepping. A step of 0.05
  // or -0.05 gives 20 steps; a step so small that the count leaves the range gives
  // kMaxIntegrationSteps.
  const auto n = RoundToInt(1.0L / std::fabs(step), 0, kMaxIntegrationSteps);
  return std::max(n ? static_cast<std::int32_t>(*n) : kMaxIntegrationSteps,
                  at_least);
}

// Copies the live settings before anything is loaded. The unit setters, LoadFrom and ResetBtnClick
// change those settings while the dialog is open, and CancelBtnClick can only put back what is
// saved here, so a setting newly edited by the dialog needs a copy in both places.
PreferencesModel::PreferencesModel() {
  Globals& g = G();
  backup_format_info_ = g.FormatInfo;
  backup_def_format_info_ = g.DefaultFormatInfo;
  backup_unit_info_ = g.UnitInfo;
  backup_def_unit_info_ = g.DefaultUnitInfo;
  backup_stop_criteria_ = g.StopCriteria;
  backup_def_stop_criteria_ = g.DefaultStopCriteria;
  backup_var_info_ = g.DefaultVarInfo;
  backup_steps_ = g.IntegrationSteps;
  backup_folders_ = g.PreferredFolders;
  backup_warnings_ = g.WarningsEnabled;
  // Without a main block there is nothing to save; CancelBtnClick makes the same test before it
  // writes these two back.
  if (g.MainBlock != nullptr) {
    backup_main_complex_ = g.MainBlock->doComplex;
    backup_main_units_ = g.MainBlock->UnitInfo;
  }
  backup_imag_char_ = g.ImagUnitChar;
  PixelsPerInch = g.ScreenPixelsPerInch;
}

int PreferencesModel::HelpContextOfTab(int tab) {
  switch (tab) {
    case kPageUnitSystem:
      return 37;
    case kPageStopCrit:
      return 38;
    case kPageIntegration:
      return 430;
    case kPageDirectories:
      return 233;
    default:
      break;
  }
  // The remaining pages take their help number from their position, so reordering them changes the
  // help they open. The pages of the switch have already returned.
  if (tab >= kPageOptions && tab <= kPageComplex) return tab + 207;
  return kPrefsHelpContext;
}

void PreferencesModel::PlayErrorSound() const {
  // Sound numbers count from 1, the array from 0.
  PlaySoundNo(SettingsState().FormatInfo.Sounds[kSoundError - 1]);
}

// ---- Loading the controls.

bool PreferencesModel::IsEnglish() const {
  return SettingsState().UnitInfo.Units == Eng;
}

void PreferencesModel::LoadUnitPage() {
  UnitInfoRec& u = SettingsState().UnitInfo;
  // SetUnitSystem may fold the pressure unit, so the stored one is put back and folded afresh.
  // Under English units a stored Pa ends as kP; under another system the stored unit stays.
  const std::uint8_t pressure = u.PUnits;
  SetUnitSystem(u.Units);
  u.PUnits = pressure;
  FixSIEng();
}

void PreferencesModel::LoadStopPage() {
  const Globals& g = G();
  const DecForm tol{DecStyle::FloatDecimal, 4};
  Form.Iters = std::to_string(g.StopCriteria.Iterations);
  Form.RelResid = FormatNumber(tol, g.StopCriteria.ResidTol);
  Form.ChgVars = FormatNumber(tol, g.StopCriteria.VarChangeTol);
  Form.Elapsed = std::to_string(g.StopCriteria.Time);
  // An exponent below the range is shown as 7, and since OK writes what is shown, it is then
  // stored as 7.
  const std::int32_t exp = g.FormatInfo.ConditionNumberMaxExp;
  Form.ConditionNumber =
      exp < kConditionExpRange.lo ? kConditionNumberShownBelow : exp;
}

// The solver reads the step settings from the current preferences; the
// stored preferences take them from IntegrationSteps. Both are kept alike.
void PreferencesModel::LoadIntegrationPage() {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  Form.FixedSteps = StepsOf(f.IntegralFixedStep, kMinFixedSteps);
  // Step size and step count run opposite ways: the largest step gives the fewest steps. A largest
  // step of 0.2 is shown as 5 steps.
  Form.MinSteps = StepsOf(f.IntegralMaxStep, kMinVariableSteps);
  // A smallest step of 0 has no step count; the box then starts from the minimum instead.
  Form.MaxSteps = f.IntegralMinStep == 0.0L
                      ? Form.MinSteps
                      : StepsOf(f.IntegralMinStep, /*at_least=*/0);
  // Keeps the two counts in order: a minimum of 5 with a maximum of 3 is shown as 5 and 10.
  if (Form.MinSteps > Form.MaxSteps) Form.MaxSteps = 2 * Form.MinSteps;
  // The sign of the fixed step carries the mode: positive means fixed steps, zero or negative
  // means variable ones. WriteStopAndIntegration writes the same sign.
  Form.FixedStep = f.IntegralFixedStep > 0.0L;
  Form.IntervalSteps = f.IntegralCutEveryNSteps;
  const DecForm threshold{DecStyle::FloatDecimal, 0};
  Form.DoubleText = FormatValue(threshold, f.IntegralDouble);
  Form.HalveText = FormatValue(threshold, f.IntegralHalve);
  Form.UseRichardson = f.RichardsonExtrap;
}

void PreferencesModel::LoadPlotPage() {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  Form.Resolution =
      std::clamp(f.PlotCopyRes, kPlotCopyResRange.lo, kPlotCopyResRange.hi);
  Form.CopyColor = f.CopyPlotInColor;
  Form.CopyKind = f.doBitmapPlotCopy;
  // Entry 1 stands for the whole axis list here. WritePlotsAndDisplay writes the boxes to all
  // entries, so differing fonts or sizes in the list become alike on OK.
  Form.PlotFont = Int16At(f.AxisFontNo, 1);
  Form.AxisSize = Int16At(f.AxisSizeNo, 1);
  // Number and text start out equal; FirstRejected reads the text again only once they differ.
  Form.AxisSizeText = std::to_string(Form.AxisSize);
  // Needed only to complete the call: the form has no underline box, and the style written back
  // has underline off.
  bool underline = false;
  UnpackFontStyle(static_cast<std::int16_t>(Int16At(f.AxisStyleNo, 1)),
                  Form.Bold, Form.Italic, underline);
  // The pixel counts are the values that are stored; the texts below are only their display in the
  // chosen unit.
  Form.WidthPixels = f.PlotWidth;
  Form.HeightPixels = f.PlotHeight;
  Form.PlotUnit = LengthUnitOf(f.PlotWidthUnit);
  Form.WidthText =
      FormatPlotLength(Form.WidthPixels, Form.PlotUnit, PixelsPerInch, FudgeH);
  Form.HeightText =
      FormatPlotLength(Form.HeightPixels, Form.PlotUnit, PixelsPerInch, FudgeV);
  Form.MajorTick =
      std::clamp(f.MajorTickSize, kTickSizeRange.lo, kTickSizeRange.hi);
  Form.MinorTick =
      std::clamp(f.MinorTickSize, kTickSizeRange.lo, kTickSizeRange.hi);
  // Any number from 0 up shows as grid lines on. On OK the setting becomes 0 for on or -1 for off.
  Form.Grids = f.GridLineNo >= 0;
  Form.GridColor = f.GridLineColorNo;
  Form.BorderThick = f.BorderPenThick;
}

// Fills the whole form from the current settings. LoadFrom and ResetBtnClick call it again after
// replacing those settings, which drops any entries not yet accepted. The unit page can change the
// live pressure unit while loading.
void PreferencesModel::FormActivate() {
  Globals& g = G();
  const FormatInfoRec& f = g.FormatInfo;
  LoadUnitPage();
  LoadStopPage();
  LoadIntegrationPage();
  Form.AllowEqual = f.AllowEqual;
  Form.HideSolution = f.HideSolution;
  Form.TableSumRow = f.ShowSum;
  Form.UseArrayWindow = f.UseArrayWindow;
  Form.Warnings = f.ShowWarnings;
  Form.FileList = f.NFileList > 0 && !DistributableProgram();
  Form.Speedbar = !f.HideSpeedbar;
  // Minutes outside the allowed range count as 0, which also leaves the Autosave box unticked.
  Form.Minutes =
      kAutosaveMinutesRange.Contains(f.AutoSaveMinutes) ? f.AutoSaveMinutes : 0;
  Form.Autosave = Form.Minutes > 0 && !DistributableProgram();
  Form.ResUnits = f.AutoCheckUnits;
  Form.AutoSetUnitsEnabled = f.AutoCheckUnits;
  Form.Convergence = !f.DontEnhanceConvergence;
  Form.AutoSetUnits = f.DoAutoSetUnits;
  Form.Subscripts = f.ShowSubscripts;
  Form.SFont = f.SFontNo;
  Form.SSize = f.SFontSizeNo;
  // In the table lists entry 0 belongs to entered values and entry 1 to calculated ones; the
  // printing lists below follow the same order.
  Form.EnteredTableColor = Int16At(f.HiliteTableColorNo, 0);
  Form.CalcTableColor = Int16At(f.HiliteTableColorNo, 1);
  Form.EnteredTableStyle = Int16At(f.HiliteTableStyleNo, 0);
  Form.CalcTableStyle = Int16At(f.HiliteTableStyleNo, 1);
  Form.KeyVarColor = f.KeyVarColorNo;
  Form.KeyVarStyle = f.KeyVarStyleNo;
  Form.ThousandsSeparator = f.DoThousandsSeparator;
  Form.WordWrap = f.WordWrap;
  Form.ShowLineBreak = f.ShowLineBreaks;
  Form.FuncNames = f.BoldFunctions;
  Form.Keywords = f.BoldKeywords;
  Form.CommentColor1 = Int16At(f.CommentColorNo, 0);
  Form.CommentColor2 = Int16At(f.CommentColorNo, 1);
  Form.CommentStyle1 = Int16At(f.CommentStyleNo, 0);
  Form.CommentStyle2 = Int16At(f.CommentStyleNo, 1);
  Form.UniformCase = f.SameCase;
  Form.TabUnit = LengthUnitOf(f.TabWidthUnit);
  Form.TabStops = FormatTabStops(f.TabWidth, Form.TabUnit, PixelsPerInch);
  Form.PrintExactly = f.PrintExactly == kPrintExactlyOn;
  Form.PFont = f.PFontNo;
  Form.PSize = f.PFontSizeNo;
  Form.PSpacing = f.LineSpaceInd;
  Form.PComments1 = Int16At(f.PrintCommentStyleNo, 0);
  Form.PComments2 = Int16At(f.PrintCommentStyleNo, 1);
  Form.PrintIndent = f.PrintIndentEquations;
  Form.PEnteredHilite = Int16At(f.PrintHiliteTable, 0);
  Form.PCalcHilite = Int16At(f.PrintHiliteTable, 1);
  LoadPlotPage();
  // The main block's own flag wins over the stored preference, as the two can differ.
  Form.DoComplex = g.MainBlock != nullptr ? g.MainBlock->doComplex : f.doComplex;
  Form.Usingj = f.Usingj;
  // A shorter list is padded with empty names, so that the loop below can read every folder box.
  if (g.PreferredFolders.size() < kFolderEdits)
    g.PreferredFolders.resize(kFolderEdits);
  for (int i = 0; i < kFolderEdits; ++i)
    Form.Folders[static_cast<std::size_t>(i)] =
        g.PreferredFolders[static_cast<std::size_t>(i)];
  for (int i = 0; i < kSoundBoxes; ++i)
    Form.Sounds[static_cast<std::size_t>(i)] =
        f.Sounds[static_cast<std::size_t>(i)];
  // Cleared on each load of the form; LoadFrom therefore sets it only after calling here.
  RedoEqnFontInfo = false;
}

// ---- The unit page.

void PreferencesModel::SetUnitSystem(std::uint8_t units) {
  SettingsState().UnitInfo.Units = units;
  FixSIEng();
}

void PreferencesModel::SetTemperatureUnits(std::uint8_t t_units) {
  SettingsState().UnitInfo.TUnits = t_units;
}

void PreferencesModel::SetPressureUnits(std::uint8_t p_units) {
  SettingsState().UnitInfo.PUnits = p_units;
}

void PreferencesModel::SetEnergyUnits(std::uint8_t e_units) {
  SettingsState().UnitInfo.EUnits = e_units;
}

void PreferencesModel::SetTrig(std::uint8_t trig) {
  UnitInfoRec& u = SettingsState().UnitInfo;
  u.Trig = trig;
  // Trig and its conversion factor must change together; WriteComplex sets the same pair when it
  // switches to radians.
  u.RDConv = trig == Degrees ? kPrefsDegreeFactor : 1.0L;
}

void PreferencesModel::SetSpecific(std::uint8_t specific) {
  SettingsState().UnitInfo.Specific = specific;
}

// English units offer psia (kPa's and Pa's place) and atm (bar's and
// MPa's).
void PreferencesModel::FixSIEng() {
  UnitInfoRec& u = SettingsState().UnitInfo;
  if (u.Units != Eng) return;
  // The fold is not undone by a return to the other unit system: Pa turned into kP here stays kP.
  u.PUnits = (u.PUnits == kP || u.PUnits == Pa) ? kP : baratm;
}

std::array<std::string_view, 2> PreferencesModel::TemperatureCaptions() const {
  if (IsEnglish()) return {"Fahrenheit", "Rankine"};
  return {"Celsius", "Kelvin"};
}

std::array<std::string_view, 2> PreferencesModel::PressureCaptions() const {
  if (IsEnglish()) return {"psia", "atm"};
  return {"kPa", "bar"};
}

std::array<std::string_view, 2> PreferencesModel::BasisCaptions() const {
  if (IsEnglish()) return {"Mass (lb_m)", "Molar (lbmol)"};
  return {"Mass (kg)", "Molar (kmol)"};
}

// ---- Checking.

static bool ReadCount(std::string_view text, const IntRange& range,
                      std::int32_t& value) {
  // A number outside the range returns false but has already been put into `value`.
  return ShortStrToInt(text, value) && range.Contains(value);
}

static bool ReadTolerance(std::string_view text, Real& value) {
  return StrToExtended(text, value) && kToleranceRange.Contains(value);
}

// A threshold replaces the stored one only when it is a positive number.
static Real ThresholdOf(std::string_view text, Real stored) {
  Real value = 0.0L;
  if (StrToExtended(text, value) && value > 0.0L) return value;
  return stored;
}

std::string PreferencesModel::RejectionReason(PrefsEntry entry) {
  // These messages quote the limits from the same range FirstRejected tests, so a changed range
  // shows up in the text by itself.
  const auto whole = [](int message, const IntRange& range) {
    return MessageWithArgs(message, std::to_string(range.lo),
                           std::to_string(range.hi));
  };
  const auto real = [](int message) {
    return MessageWithArgs(message, "0", "1");  // kToleranceRange
  };
  switch (entry) {
    case PrefsEntry::Iters:
      return whole(kMsgIterationsRefused, kIterationsRange);
    case PrefsEntry::RelResid:
      return real(kMsgResidualsRefused);
    case PrefsEntry::ChgVars:
      return real(kMsgVariableChangeRefused);
    case PrefsEntry::Elapsed:
      return whole(kMsgElapsedTimeRefused, kTimeLimitRange);
    // These entries have no message of their own; the empty text tells the caller so.
    case PrefsEntry::None:
    case PrefsEntry::DoubleEdit:
    case PrefsEntry::TabStops:
    case PrefsEntry::PlotWidth:
    case PrefsEntry::PlotHeight:
    case PrefsEntry::AxisSize:
      return {};
  }
  return {};
}

// Tests the boxes in a fixed order and returns the first that fails, without changing the form or
// the settings. The Write methods ignore failures while reading the same texts, so this check has
// to come before them.
PrefsEntry PreferencesModel::FirstRejected() const {
  std::int32_t count = 0;
  Real value = 0.0L;
  if (!ReadCount(Form.Iters, kIterationsRange, count)) return PrefsEntry::Iters;
  if (!ReadTolerance(Form.RelResid, value)) return PrefsEntry::RelResid;
  if (!ReadTolerance(Form.ChgVars, value)) return PrefsEntry::ChgVars;
  if (!ReadCount(Form.Elapsed, kTimeLimitRange, count))
    return PrefsEntry::Elapsed;
  // The thresholds matter only with variable steps. Halving must not lie below doubling: halve
  // 0.001 with double 0.00001 passes, the two swapped are refused, and equal values pass. Unusable
  // text is compared by its stored value, which is also what would be written.
  if (!Form.FixedStep) {
    const FormatInfoRec& f = SettingsState().FormatInfo;
    const Real halve = ThresholdOf(Form.HalveText, f.IntegralHalve);
    const Real dbl = ThresholdOf(Form.DoubleText, f.IntegralDouble);
    if (halve < dbl) return PrefsEntry::DoubleEdit;
  }
  std::array<std::int32_t, kTabStopCount> stops{};
  if (!ParseTabStops(Form.TabStops, Form.TabUnit, PixelsPerInch, stops))
    return PrefsEntry::TabStops;
  std::int32_t pixels = 0;
  // A box the spin buttons set shows its own value; only typed text is
  // read again.
  if (PlotBoxTyped(Form.WidthText, Form.WidthPixels, FudgeH) &&
      !ParsePlotLength(Form.WidthText, Form.PlotUnit, PixelsPerInch, FudgeH,
                       pixels))
    return PrefsEntry::PlotWidth;
  if (PlotBoxTyped(Form.HeightText, Form.HeightPixels, FudgeV) &&
      !ParsePlotLength(Form.HeightText, Form.PlotUnit, PixelsPerInch, FudgeV,
                       pixels))
    return PrefsEntry::PlotHeight;
  // A size set by the spin buttons has matching text and is not read again.
  if (Form.AxisSizeText != std::to_string(Form.AxisSize) &&
      !ReadCount(Form.AxisSizeText, kAxisSizeRange, count))
    return PrefsEntry::AxisSize;
  return PrefsEntry::None;
}

// ---- Writing back.

void PreferencesModel::WriteStopAndIntegration() {
  // The texts read below have passed FirstRejected, which is why the results of reading them are
  // ignored.
  Globals& g = G();
  SettingsArea::IntegrationStepsRec& is = g.IntegrationSteps;
  FormatInfoRec& f = g.FormatInfo;
  (void)ShortStrToInt(Form.Iters, g.StopCriteria.Iterations);
  (void)StrToExtended(Form.RelResid, g.StopCriteria.ResidTol);
  (void)StrToExtended(Form.ChgVars, g.StopCriteria.VarChangeTol);
  (void)ShortStrToInt(Form.Elapsed, g.StopCriteria.Time);
  f.ConditionNumberMaxExp = Form.ConditionNumber;
  // 20 steps give a step of 0.05. The max keeps a count of 0 from dividing by zero.
  is.IntegralFixedStep = 1.0L / std::max(Form.FixedSteps, 1);
  f.RichardsonExtrap = Form.UseRichardson;
  is.IntegralCutEveryNSteps = Form.IntervalSteps;
  if (!Form.FixedStep) {
    // The negative sign marks variable stepping for LoadIntegrationPage; the size still holds the
    // number of fixed steps.
    is.IntegralFixedStep = -is.IntegralFixedStep;
    // The fewest steps give the largest step: counts of 5 and 100 become a largest step of 0.2 and
    // a smallest of 0.01.
    is.IntegralMaxStep = 1.0L / std::max(Form.MinSteps, 1);
    is.IntegralMinStep = 1.0L / std::max(Form.MaxSteps, 1);
    // The fallback is the threshold still held in FormatInfo, so this must run before the copies
    // below.
    is.IntegralHalve = ThresholdOf(Form.HalveText, f.IntegralHalve);
    is.IntegralDouble = ThresholdOf(Form.DoubleText, f.IntegralDouble);
  }
  // Copied in both modes. With fixed steps the limits and thresholds were not touched above, so
  // FormatInfo receives what IntegrationSteps already held.
  f.IntegralFixedStep = is.IntegralFixedStep;
  f.IntegralCutEveryNSteps = is.IntegralCutEveryNSteps;
  f.IntegralMaxStep = is.IntegralMaxStep;
  f.IntegralMinStep = is.IntegralMinStep;
  f.IntegralHalve = is.IntegralHalve;
  f.IntegralDouble = is.IntegralDouble;
}

void PreferencesModel::WritePlotsAndDisplay() {
  FormatInfoRec& f = SettingsState().FormatInfo;
  f.MajorTickSize = Form.MajorTick;
  f.MinorTickSize = Form.MinorTick;
  std::int32_t pixels = 0;
  // The pixel count is replaced only when the text was really typed. Text that merely displays the
  // count is rounded, and reading it back could move the size by a pixel on each OK.
  if (ParsePlotLength(Form.WidthText, Form.PlotUnit, PixelsPerInch, FudgeH,
                      pixels) &&
      PlotBoxTyped(Form.WidthText, Form.WidthPixels, FudgeH))
    Form.WidthPixels = pixels;
  if (ParsePlotLength(Form.HeightText, Form.PlotUnit, PixelsPerInch, FudgeV,
                      pixels) &&
      PlotBoxTyped(Form.HeightText, Form.HeightPixels, FudgeV))
    Form.HeightPixels = pixels;
  f.PlotWidth = Form.WidthPixels;
  f.PlotHeight = Form.HeightPixels;
  f.PlotWidthUnit = Form.PlotUnit;
  f.CopyPlotInColor = Form.CopyColor;
  f.PlotCopyRes = Form.Resolution;
  f.doBitmapPlotCopy = static_cast<std::uint8_t>(Form.CopyKind);
  f.BorderPenThick = Form.BorderThick;
  // Starts from the number in the form, which stays in use if the text cannot be read.
  std::int32_t size = Form.AxisSize;
  (void)ReadCount(Form.AxisSizeText, kAxisSizeRange, size);
  Form.AxisSize = size;
  std::int16_t style = 0;
  PackFontStyle(style, Form.Bold, Form.Italic, /*Underline=*/false);
  // One font, size and style go to every axis entry, including the entry LoadPlotPage reads.
  for (int i = 0; i < kAxisEntries; ++i) {
    SetInt16At(f.AxisFontNo, i, Form.PlotFont);
    SetInt16At(f.AxisSizeNo, i, size);
    SetInt16At(f.AxisStyleNo, i, style);
  }
  f.GridLineNo = Form.Grids ? 0 : -1;
  f.GridLineColorNo = Form.GridColor;
  SetInt16At(f.CommentColorNo, 0, Form.CommentColor1);
  SetInt16At(f.CommentColorNo, 1, Form.CommentColor2);
  SetInt16At(f.CommentStyleNo, 0, Form.CommentStyle1);
  SetInt16At(f.CommentStyleNo, 1, Form.CommentStyle2);
  f.WordWrap = Form.WordWrap;
  f.ShowLineBreaks = Form.ShowLineBreak;
  SetInt16At(f.HiliteTableColorNo, 0, Form.EnteredTableColor);
  SetInt16At(f.HiliteTableColorNo, 1, Form.CalcTableColor);
  SetInt16At(f.HiliteTableStyleNo, 0, Form.EnteredTableStyle);
  SetInt16At(f.HiliteTableStyleNo, 1, Form.CalcTableStyle);
  f.KeyVarColorNo = Form.KeyVarColor;
  f.KeyVarStyleNo = Form.KeyVarStyle;
  f.SFontNo = Form.SFont;
  f.SFontSizeNo = Form.SSize;
  (void)ParseTabStops(Form.TabStops, Form.TabUnit, PixelsPerInch, f.TabWidth);
  f.TabWidthUnit = Form.TabUnit;
  f.PrintExactly = static_cast<std::uint8_t>(Form.PrintExactly ? kPrintExactlyOn
                                                               : kPrintExactlyOff);
  // While printing exactly as shown, the separate print font, spacing, comment styles and indent
  // are not written, so their stored values return when the box is cleared. The table highlights
  // below are written either way.
  if (!Form.PrintExactly) {
    f.PFontNo = Form.PFont;
    f.PFontSizeNo = Form.PSize;
    f.LineSpaceInd = Form.PSpacing;
    SetInt16At(f.PrintCommentStyleNo, 0, Form.PComments1);
    SetInt16At(f.PrintCommentStyleNo, 1, Form.PComments2);
    f.PrintIndentEquations = Form.PrintIndent;
  }
  SetInt16At(f.PrintHiliteTable, 0, Form.PEnteredHilite);
  SetInt16At(f.PrintHiliteTable, 1, Form.PCalcHilite);
}

void PreferencesModel::WriteOptions() {
  Globals& g = G();
  FormatInfoRec& f = g.FormatInfo;
  // A distributable program always ends with autosave off, while its recent-file setting further
  // down is left as it was.
  f.AutoSaveMinutes =
      Form.Autosave && !DistributableProgram() ? Form.Minutes : 0;
  f.HideSpeedbar = !Form.Speedbar;
  f.AllowEqual = Form.AllowEqual;
  f.HideSolution = Form.HideSolution;
  f.ShowSum = Form.TableSumRow;
  f.UseArrayWindow = Form.UseArrayWindow;
  f.ShowWarnings = Form.Warnings;
  // The warnings switch is kept in two places, which must agree.
  g.WarningsEnabled = Form.Warnings;
  f.AutoCheckUnits = Form.ResUnits;
  f.DoAutoSetUnits = Form.AutoSetUnits;
  // Units set automatically by an earlier compile must go.
  if (!f.DoAutoSetUnits) DisposeCompiledEquations(1);
  f.DontEnhanceConvergence = !Form.Convergence;
  if (!DistributableProgram())
    f.NFileList = Form.FileList ? kRecentFileCount : 0;
  f.BoldFunctions = static_cast<std::uint8_t>(Form.FuncNames);
  f.BoldKeywords = static_cast<std::uint8_t>(Form.Keywords);
  f.SameCase = Form.UniformCase;
  f.ShowSubscripts = Form.Subscripts;
  f.DoThousandsSeparator = Form.ThousandsSeparator;
}

void PreferencesModel::WriteComplex() {
  Globals& g = G();
  FormatInfoRec& f = g.FormatInfo;
  // Must be worked out before the flag is overwritten on the next line. The question about radians
  // is asked only when complex mode goes from off to on while angles are in degrees.
  const bool switched_on = Form.DoComplex && !f.doComplex;
  f.doComplex = Form.DoComplex;
  if (switched_on && g.UnitInfo.Trig == Degrees &&
      ShowMessageDlg(GetMessageText(kMsgComplexWantsRadians), kYesNoWarningBox,
                     /*sound=*/true) == kResultYes) {
    g.UnitInfo.Trig = Radians;
    g.UnitInfo.RDConv = 1.0L;
  }
  // OKBtnClick copied the units to the main block earlier, but the answer above may have changed
  // the angle unit since, so they are copied again.
  if (g.MainBlock != nullptr) {
    g.MainBlock->doComplex = f.doComplex;
    g.MainBlock->UnitInfo = g.UnitInfo;
  }
  f.Usingj = Form.Usingj;
  g.ImagUnitChar = f.Usingj ? 'j' : 'i';
}

// The default-units list that came from the shipped file of the other unit
// system, unchanged, follows the unit system now chosen.
static void ReloadStandardDefaultUnits() {
  Globals& g = G();
  // A list the user has edited is not replaced.
  if (g.DefaultUnitsChanged) return;
  const std::string name =
      fs::path(NormalizeSeparators(g.DefaultUnitsFile)).filename().string();
  // Only the file name is compared, without regard to case or folder. A list loaded from a file
  // with any other name stays in place.
  if (!EqualsNoCase(name, kSIDefaultUnits) &&
      !EqualsNoCase(name, kEngDefaultUnits))
    return;
  const std::string stored =
      g.ProgramFolder.string() + "\\" +
      std::string(g.UnitInfo.Units == Eng ? kEngDefaultUnits : kSIDefaultUnits);
  const auto file = SettingsFileForReading(stored);
  // When the file is not found, both the list and its recorded name stay as they are.
  if (!file) return;
  g.DefaultUnitsFile = stored;
  (void)ReadDefaultUnitsFile(*file);
}

// The default file folder becomes the working folder of the program (the
// process's current folder stays); another folder than the program's
// brings its own constants, units table and default units.
void PreferencesModel::WorkingFolderFollowUp() {
  Globals& g = G();
  // The folder is the first preferred one, else that of the preferences file, else the present
  // working folder.
  std::string dir = g.PreferredFolders.empty() ? std::string()
                                               : g.PreferredFolders[0];
  if (dir.empty())
    dir = fs::path(NormalizeSeparators(g.PreferencesFileName))
              .parent_path()
              .string();
  if (dir.empty()) dir = g.WorkingFolder.string();
  // One trailing separator is dropped, because the default-units name below is joined with its
  // own.
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  const auto resolved = ResolveExisting(dir, g.WorkingFolder);
  std::error_code ec;
  // A folder that does not exist leaves the working folder and the loaded unit files unchanged.
  if (!resolved || !fs::is_directory(*resolved, ec)) return;
  g.WorkingFolder = *resolved;
  // The program's own folder still becomes the working folder, but nothing is reloaded from it.
  if (IsSameFolder(dir, g.ProgramFolder.string())) return;
  if (g.ReloadUnitFiles) g.ReloadUnitFiles(g.WorkingFolder);
  const std::string stored =
      dir + "\\" +
      std::string(g.UnitInfo.Units == Eng ? kEngDefaultUnits : kSIDefaultUnits);
  fs::path found;
  // A folder without a default-units file keeps the list now loaded; the list is cleared only once
  // its replacement has been found.
  if (!FileFound(stored, found)) return;
  g.DefaultUnitsFile = stored;
  g.DefaultUnitsList.clear();
  (void)ReadDefaultUnitsFile(found);
}

PrefsEntry PreferencesModel::OKBtnClick(bool with_sender) {
  // A refused entry returns before anything is written, so the form is either applied as a whole
  // or not at all. The returned entry tells the caller which box to go to.
  const PrefsEntry rejected = FirstRejected();
  if (rejected != PrefsEntry::None) {
    PlayErrorSound();
    return rejected;
  }
  Globals& g = G();
  MarkChanged(StatusReason::SettingsChanged);
  // English units always take kJoule, whatever energy unit was set before.
  if (g.UnitInfo.Units == Eng) g.UnitInfo.EUnits = kJoule;
  // The Property Plot dialog's remembered values may be in other units.
  g.PropPlot.PropPlotListIndex = -1;
  // Picks its file by the unit system now in force, which the unit setters have already stored.
  ReloadStandardDefaultUnits();
  if (g.MainBlock != nullptr) g.MainBlock->UnitInfo = g.UnitInfo;
  WriteStopAndIntegration();
  WritePlotsAndDisplay();
  WriteOptions();
  WriteComplex();
  // In a distributable program the folder boxes are ignored and the stored folders stay.
  if (!DistributableProgram()) {
    if (g.PreferredFolders.size() < kFolderEdits)
      g.PreferredFolders.resize(kFolderEdits);
    for (std::size_t i = 0; i < kFolderEdits; ++i)
      g.PreferredFolders[i] = Form.Folders[i];
  }
  for (std::size_t i = 0; i < kSoundBoxes; ++i)
    g.FormatInfo.Sounds[i] = Form.Sounds[i];
  // The preferences the user accepted are the ones the next start brings
  // back: the exit writes the default copies.
  g.DefaultFormatInfo = g.FormatInfo;
  // The default copies are taken after all the Write methods, so they include a switch to radians
  // made in WriteComplex.
  g.DefaultUnitInfo = g.UnitInfo;
  g.DefaultStopCriteria = g.StopCriteria;
  // StoreTo passes false: storing preferences applies them but does not move the working folder.
  if (with_sender) WorkingFolderFollowUp();
  return PrefsEntry::None;
}

std::string PreferencesModel::StoreProposal() const {
  // StoreTo makes the same mapping to recognise this proposal when it comes back as the chosen
  // file.
  return SettingsFileForWriting(G().PreferencesFileName).string();
}

bool PreferencesModel::StoreTo(const std::string& file) {
  // Storing first applies the form just as OK does, so a refused entry means no file is written.
  // The settings stay applied after the store.
  if (OKBtnClick(/*with_sender=*/false) != PrefsEntry::None) return false;
  Globals& g = G();
  // The settings folder's copy of the program's file (the save dialog may
  // spell its extension in lower case) stays known by the program's name,
  // which keeps the working folder where it is.
  if (IsSameFolder(file,
                   SettingsFileForWriting(g.PreferencesFileName).string())) {
    StorePreferences(g.PreferencesFileName);
  } else {
    StorePreferences(file);
    // From here on the chosen file is the preferences file, and later proposals start from it.
    g.PreferencesFileName = file;
  }
  AddSearchDir(fs::path(NormalizeSeparators(file)).parent_path().string());
  return true;
}

bool PreferencesModel::LoadFrom(const std::string& file) {
  Globals& g = G();
  const std::string old_name = g.PreferencesFileName;
  // The new name is in place while the file is read; a failed read puts the old one back and
  // leaves the form untouched.
  g.PreferencesFileName = file;
  AddSearchDir(fs::path(NormalizeSeparators(file)).parent_path().string());
  if (!LoadPreferences(file)) {
    g.PreferencesFileName = old_name;
    return false;
  }
  FormActivate();
  didLoad = true;
  // Has to follow FormActivate, which clears this flag.
  RedoEqnFontInfo = true;
  return true;
}

void PreferencesModel::ResetBtnClick() {
  if (DistributableProgram()) return;
  // Replaces the current settings at once, before OK; the form is then filled again to show them.
  SetDefaultPreferences();
  FormActivate();
}

// Puts back every copy the constructor took, whatever the unit setters, a loaded file or a reset
// have changed since. The form itself is not refilled.
void PreferencesModel::CancelBtnClick() {
  Globals& g = G();
  g.FormatInfo = backup_format_info_;
  g.DefaultFormatInfo = backup_def_format_info_;
  g.UnitInfo = backup_unit_info_;
  g.DefaultUnitInfo = backup_def_unit_info_;
  g.StopCriteria = backup_stop_criteria_;
  g.DefaultStopCriteria = backup_def_stop_criteria_;
  g.DefaultVarInfo = backup_var_info_;
  g.IntegrationSteps = backup_steps_;
  g.PreferredFolders = backup_folders_;
  g.WarningsEnabled = backup_warnings_;
  if (g.MainBlock != nullptr) {
    g.MainBlock->doComplex = backup_main_complex_;
    g.MainBlock->UnitInfo = backup_main_units_;
  }
  g.ImagUnitChar = backup_imag_char_;
}

// ---- Boxes left and unit panels.

bool PreferencesModel::CommitPlotLength(const std::string& text, Real fudge,
                                        std::int32_t& pixels) {
  std::int32_t read = 0;
  if (!ParsePlotLength(text, Form.PlotUnit, PixelsPerInch, fudge, read)) {
    PlayErrorSound();
    return false;
  }
  // The text is left as typed. "5" therefore still differs from the two-decimal display and counts
  // as typed later, but it reads back to the same pixels.
  pixels = read;
  return true;
}

bool PreferencesModel::PlotBoxTyped(const std::string& text,
                                    std::int32_t pixels, Real fudge) const {
  // Compares with the text the pixel count would show. At 300 pixels per inch and a fudge of 1,
  // 100 pixels show as 0.33 inch, which reads back as 99; untouched text must therefore not be
  // read again.
  return text != FormatPlotLength(pixels, Form.PlotUnit, PixelsPerInch, fudge);
}

bool PreferencesModel::CommitPlotWidth() {
  return CommitPlotLength(Form.WidthText, FudgeH, Form.WidthPixels);
}

bool PreferencesModel::CommitPlotHeight() {
  return CommitPlotLength(Form.HeightText, FudgeV, Form.HeightPixels);
}

bool PreferencesModel::CommitAxisSize() {
  std::int32_t size = 0;
  if (!ReadCount(Form.AxisSizeText, kAxisSizeRange, size)) {
    PlayErrorSound();
    return false;
  }
  Form.AxisSize = size;
  // Rewritten from the number, so that text and size agree and FirstRejected has nothing to read
  // again.
  Form.AxisSizeText = std::to_string(size);
  return true;
}

static std::uint8_t OtherUnit(std::uint8_t unit) {
  return unit == kUnitCm ? kUnitInch : kUnitCm;
}

bool PreferencesModel::ToggleTabUnit() {
  std::array<std::int32_t, kTabStopCount> stops{};
  // The stops are read in the old unit before the unit flips. A bad token leaves both text and
  // unit unchanged. Blank text does not stay blank: at 96 pixels per inch it becomes the fallback
  // stop, shown as 0.39 inch or 1.00 cm.
  if (!ParseTabStops(Form.TabStops, Form.TabUnit, PixelsPerInch, stops)) {
    PlayErrorSound();
    return false;
  }
  Form.TabUnit = OtherUnit(Form.TabUnit);
  Form.TabStops = FormatTabStops(stops, Form.TabUnit, PixelsPerInch);
  return true;
}

bool PreferencesModel::TogglePlotUnit() {
  // Typed text is committed in the old unit first, since the new texts are made from the pixel
  // counts. If the height is refused after the width was accepted, the new width stays but the
  // unit does not change.
  if (Form.WidthText != FormatPlotLength(Form.WidthPixels, Form.PlotUnit,
                                         PixelsPerInch, FudgeH) &&
      !CommitPlotWidth())
    return false;
  if (Form.HeightText != FormatPlotLength(Form.HeightPixels, Form.PlotUnit,
                                          PixelsPerInch, FudgeV) &&
      !CommitPlotHeight())
    return false;
  Form.PlotUnit = OtherUnit(Form.PlotUnit);
  // The plot keeps its size in pixels; only the display changes. With 96 pixels per inch and a
  // fudge of 1, 192 pixels go from 2.00 inch to 5.08 cm.
  Form.WidthText =
      FormatPlotLength(Form.WidthPixels, Form.PlotUnit, PixelsPerInch, FudgeH);
  Form.HeightText =
      FormatPlotLength(Form.HeightPixels, Form.PlotUnit, PixelsPerInch, FudgeV);
  return true;
}

void PreferencesModel::StepPlotWidth(int delta) {
  // `delta` counts pixels, whatever unit is shown. The step starts from the last committed count,
  // so text typed but not committed is overwritten.
  Form.WidthPixels = std::clamp(Form.WidthPixels + delta, kPlotWidthRange.lo,
                                kPlotWidthRange.hi);
  Form.WidthText =
      FormatPlotLength(Form.WidthPixels, Form.PlotUnit, PixelsPerInch, FudgeH);
}

void PreferencesModel::StepPlotHeight(int delta) {
  Form.HeightPixels = std::clamp(Form.HeightPixels + delta, kPlotLengthRange.lo,
                                 kPlotLengthRange.hi);
  Form.HeightText =
      FormatPlotLength(Form.HeightPixels, Form.PlotUnit, PixelsPerInch, FudgeV);
}

void PreferencesModel::StepAxisSize(int delta) {
  Form.AxisSize =
      std::clamp(Form.AxisSize + delta, kAxisSizeRange.lo, kAxisSizeRange.hi);
  // Renewing the text with the number keeps this step from looking like typed input.
  Form.AxisSizeText = std::to_string(Form.AxisSize);
}

void PreferencesModel::MinutesEdited(std::int32_t minutes) {
  Form.Minutes = minutes;
  // The box follows the number: 0 minutes clears it and 1 or more ticks it, in step with how
  // FormActivate sets it.
  Form.Autosave = minutes >= 1;
}

}  // namespace kyv
