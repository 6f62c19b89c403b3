// SettingRanges.cpp - checking stored settings against their ranges.
#include "core/settings/SettingRanges.h"

#include <cmath>
#include <span>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/NumberText.h"

namespace kyv {

namespace {

// A warning box with OK.
constexpr int kWarningBox = 4;
// The degree factors the program has used (0.017453293 in documents,
// 3.14159265359 / 180, pi / 180) differ by less than 1e-8 relative; a
// factor this close to pi / 180 is one of them.
constexpr Real kSettingRangesAngleFactorTolerance = 1e-6L;
// Used for judging and describing a factor. The value put in place of a bad one is kDegreeToRadian
// or the one from the defaults.
constexpr Real kPiOver180 = 0.0174532925199432957692369077L;

// Ties the name shown in a warning to a field and its range, so that CheckFormatInfo can treat all
// such preferences in one loop. A new limited preference needs only a row in kFormatInts.
struct IntSetting {
  const char* name;
  std::int32_t FormatInfoRec::*field;
  IntRange range;
};

// Separate from IntSetting because a pointer to member carries the field's type, and these fields
// are single bytes.
struct UnitChoice {
  const char* name;
  std::uint8_t UnitInfoRec::*field;
  IntRange range;
};

// The preferences whose dialog limits its entry. Font, size and style
// numbers are not among them: their users take any number (an unknown font
// has no name, an unknown size keeps the one in use).
constexpr IntSetting kFormatInts[] = {
    {"plot width", &FormatInfoRec::PlotWidth, kPlotWidthRange},
    {"plot height", &FormatInfoRec::PlotHeight, kPlotLengthRange},
    {"major tick size", &FormatInfoRec::MajorTickSize, kTickSizeRange},
    {"minor tick size", &FormatInfoRec::MinorTickSize, kTickSizeRange},
    {"plot copy resolution", &FormatInfoRec::PlotCopyRes, kPlotCopyResRange},
    {"autosave minutes", &FormatInfoRec::AutoSaveMinutes,
     kAutosaveMinutesRange},
    {"condition-number warning exponent",
     &FormatInfoRec::ConditionNumberMaxExp, kConditionExpRange},
};

// Each range runs between two enumerators, so it depends on their numeric order: the lower has to
// come first, or no value would pass.
constexpr UnitChoice kUnitChoices[] = {
    {"unit system", &UnitInfoRec::Units, {SI, Eng}},
    {"specific-property basis", &UnitInfoRec::Specific, {Mass, Molar}},
    {"temperature units", &UnitInfoRec::TUnits, {CF, KR}},
    {"pressure units", &UnitInfoRec::PUnits, {kP, MPa}},
    {"angle units", &UnitInfoRec::Trig, {Degrees, Radians}},
    {"energy units", &UnitInfoRec::EUnits, {Joule, kJoule}},
};

}  // namespace

static std::string IntText(std::int64_t v) { return std::to_string(v); }

// NaN is caught first so that a warning can name it instead of passing it to the number formatter.
static std::string RealText(Real x) {
  if (std::isnan(x)) return "NaN";
  return FormatNumber(DecForm{DecStyle::Auto, 0}, x);
}

// A range that ends at the largest 32-bit number has no real upper limit, so the time limit reads
// "at least 1" while the digits read "0 to 9".
static std::string RangeText(const IntRange& r) {
  if (r.hi == std::numeric_limits<std::int32_t>::max())
    return "at least " + IntText(r.lo);
  return IntText(r.lo) + " to " + IntText(r.hi);
}

// The wording shows whether the lower limit itself is allowed: "above" when it is not, "at least"
// or a plain "to" when it is. An upper limit at the largest Real is left out.
static std::string RangeText(const RealRange& r) {
  if (r.hi == std::numeric_limits<Real>::max())
    return (r.lo_closed ? "at least " : "above ") + RealText(r.lo);
  if (r.lo_closed) return RealText(r.lo) + " to " + RealText(r.hi);
  return "above " + RealText(r.lo) + " up to " + RealText(r.hi);
}

// Serves both 32-bit and single-byte fields; Contains takes 64 bits, so neither is narrowed for
// the test. The note is made before the assignment because it quotes the old value. The fallback
// is stored as given, so the caller must supply one within the range.
template <class Int>
static void CheckInt(std::string_view name, Int& value, const IntRange& range,
                     Int fallback, SettingNotes& notes) {
  if (range.Contains(value)) return;
  notes.Replaced(name, IntText(value), RangeText(range), IntText(fallback));
  value = fallback;
}

static void CheckReal(std::string_view name, Real& value,
                      const RealRange& range, Real fallback,
                      SettingNotes& notes) {
  // NaN fails every comparison in Contains, so it is replaced like any other value out of range.
  if (range.Contains(value)) return;
  notes.Replaced(name, RealText(value), RangeText(range), RealText(fallback));
  value = fallback;
}

// The fixed step keeps its sign (negative while the variable step is
// chosen); 0 is the variable step of older files.
static bool FitsFixedStep(Real step) {
  // A step of -0.01 passes, as its size lies between 1/99999 and 1; -2 and NaN do not.
  return step == 0.0L || kStepFractionRange.Contains(std::fabs(step));
}

static bool FitsAngleFactor(Real factor, std::uint8_t trig) {
  const Real want = trig == Radians ? 1.0L : kPiOver180;
  return std::fabs(factor - want) <= kSettingRangesAngleFactorTolerance * want;
}

static bool HasControlCharacter(std::string_view text) {
  for (const char ch : text) {
    // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would count as
    // below 0x20. The cast keeps units texts with such letters from being refused.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Keeps the earliest notes and only counts the rest. With 13 notes, Show puts up ten boxes and one
// more that reports 3.
void SettingNotes::Add(std::string text) {
  if (texts_.size() < kMaxShownSettingNotes) {
    texts_.push_back(std::move(text));
    return;
  }
  ++more_;
}

void SettingNotes::Replaced(std::string_view setting, std::string_view value,
                            std::string_view range, std::string_view fallback) {
  Add(MessageWithArgs(kWarnSettingOutOfRange, setting, value, range, fallback));
}

void SettingNotes::ControlCharacter(std::string_view setting) {
  Add(MessageWithArgs(kWarnUnitsControlChar, setting));
}

void SettingNotes::Show() {
  for (const std::string& text : texts_)
    ShowMessageDlg(text, kWarningBox, /*sound=*/false);
  if (more_ > 0) {
    ShowMessageDlg(MessageWithArgs(kWarnMoreSettingsReplaced, IntText(more_)),
                   kWarningBox, /*sound=*/false);
  }
  // Emptied after showing, so the same object can gather the notes of another read without
  // repeating these.
  texts_.clear();
  more_ = 0;
}

// logMaxConditionNumber is not among the fields checked here; CheckConditionExp handles a stored
// exponent.
void CheckStopCriteria(StopCriteriaRec& s, const StopCriteriaRec& defaults,
                       SettingNotes& notes) {
  CheckInt("stop criterion No. of Iterations", s.Iterations, kIterationsRange,
           defaults.Iterations, notes);
  CheckReal("stop criterion Relative Residuals", s.ResidTol, kToleranceRange,
            defaults.ResidTol, notes);
  CheckReal("stop criterion Change in Variables", s.VarChangeTol,
            kToleranceRange, defaults.VarChangeTol, notes);
  CheckInt("stop criterion Elapsed Time (sec)", s.Time, kTimeLimitRange,
           defaults.Time, notes);
}

// Leaves RDConv alone. A reader that also stores the factor should call this before
// CheckAngleFactor, which judges the factor by the Trig value that is finally in force.
void CheckUnitInfo(UnitInfoRec& u, const UnitInfoRec& defaults,
                   SettingNotes& notes) {
  for (const UnitChoice& c : kUnitChoices)
    CheckInt(c.name, u.*c.field, c.range, defaults.*c.field, notes);
}

void CheckAngleFactor(UnitInfoRec& u, const UnitInfoRec& defaults,
                      SettingNotes& notes) {
  if (FitsAngleFactor(u.RDConv, u.Trig)) return;
  Real fallback = defaults.RDConv;
  // The default factor may belong to the other angle unit. If the file chose radians with a factor
  // of 0.5 and the defaults are in degrees, the default of about 0.01745 does not fit either, so 1
  // is used.
  if (!FitsAngleFactor(fallback, u.Trig))
    fallback = u.Trig == Radians ? 1.0L : kDegreeToRadian;
  notes.Replaced("radian factor of the angle units", RealText(u.RDConv),
                 u.Trig == Radians ? "1" : "about " + RealText(kPiOver180),
                 RealText(fallback));
  u.RDConv = fallback;
}

void CheckIntegrationSettings(FormatInfoRec& f, const FormatInfoRec& defaults,
                              SettingNotes& notes) {
  // CheckReal cannot do this one: the permitted values are 0 and a band on each side of it, which
  // a single RealRange does not express.
  if (!FitsFixedStep(f.IntegralFixedStep)) {
    notes.Replaced("fixed integration step", RealText(f.IntegralFixedStep),
                   "0, or " + RangeText(kStepFractionRange) + " either sign",
                   RealText(defaults.IntegralFixedStep));
    f.IntegralFixedStep = defaults.IntegralFixedStep;
  }
  CheckReal("largest integration step", f.IntegralMaxStep, kStepFractionRange,
            defaults.IntegralMaxStep, notes);
  CheckReal("smallest integration step", f.IntegralMinStep, kStepFractionRange,
            defaults.IntegralMinStep, notes);
  CheckReal("relative error that reduces the integration step", f.IntegralHalve,
            kThresholdRange, defaults.IntegralHalve, notes);
  CheckReal("relative error that increases the integration step",
            f.IntegralDouble, kThresholdRange, defaults.IntegralDouble, notes);
  CheckInt("integration steps between step changes", f.IntegralCutEveryNSteps,
           kVaryIntervalRange, defaults.IntegralCutEveryNSteps, notes);
}

void CheckFormatInfo(FormatInfoRec& f, const FormatInfoRec& defaults,
                     SettingNotes& notes) {
  CheckIntegrationSettings(f, defaults, notes);
  for (const IntSetting& s : kFormatInts)
    CheckInt(s.name, f.*s.field, s.range, defaults.*s.field, notes);
  // One size per kind of plot text, as 16-bit entries.
  for (std::size_t i = 0; i < f.AxisSizeNo.size() / 2; ++i) {
    // The sizes are packed as pairs of bytes, so each is unpacked into a local number, checked
    // there and written back. Entry 1, for example, occupies bytes 2 and 3.
    std::int32_t size = Int16GroupAt(f.AxisSizeNo, i);
    CheckInt("plot axis text size", size, kAxisSizeRange,
             Int16GroupAt(defaults.AxisSizeNo, i), notes);
    SetInt16Group(std::span(f.AxisSizeNo).subspan(2 * i), {size});
  }
}

// Works on its own copy of `stored`, so the caller has to take the returned value for the check to
// have effect.
std::int32_t CheckConditionExp(std::int32_t stored, std::int32_t fallback,
                               SettingNotes& notes) {
  CheckInt("condition-number warning exponent", stored, kConditionExpRange,
           fallback, notes);
  return stored;
}

void CheckDisplayFormat(DecForm& form, std::string_view owner,
                        SettingNotes& notes) {
  // Digits of 12 become 3, while the style of the form is left unchanged.
  CheckInt("display digits of " + std::string(owner), form.Digits, kDigitsRange,
           kDefaultDigits, notes);
}

DecStyle CheckDisplayStyle(std::int32_t stored, std::string_view owner,
                           SettingNotes& notes) {
  // Checked as a number before the cast, so that a stray ordinal from a file never becomes a
  // DecStyle.
  CheckInt("display style of " + std::string(owner), stored, kStyleRange,
           static_cast<std::int32_t>(kDefaultStyle), notes);
  return static_cast<DecStyle>(stored);
}

void CheckUnitsText(std::string& units, std::string_view what,
                    SettingNotes& notes) {
  if (!HasControlCharacter(units)) return;
  notes.ControlCharacter(what);
  // The whole text goes, not just the bad character, since the remainder could read as a different
  // unit.
  units.clear();
}

void CheckDefaultVarInfo(std::array<DefaultVarInfoRec, kLetterCount>& info,
                         SettingNotes& notes) {
  for (std::size_t i = 0; i < info.size(); ++i) {
    // The index gives the letter, so entry 2 is reported as letter C. The same phrase follows
    // "units of" in the second check. Guess, Lower and Upper are not examined here.
    const std::string owner = "the variable defaults of letter " +
                              std::string(1, static_cast<char>('A' + i));
    CheckDisplayFormat(info[i].DisplayF, owner, notes);
    CheckUnitsText(info[i].Units, "units of " + owner, notes);
  }
}

}  // namespace kyv
