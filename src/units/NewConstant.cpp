// NewConstant.cpp - conversion and consistency check of the SI and English
// values of a new constant.
#include "units/NewConstant.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "units/NamedConstants.h"
#include "units/UnitExpression.h"

namespace kyv {

// Two given values agree when |SI - English * factor| <= 0.001 * |SI|.
static constexpr Real kAgreement = 0.001L;
// Shapes just the text of a computed value; the number beside it keeps its full precision.
static constexpr DecForm kNewConstantConvertedTextForm{DecStyle::FloatDecimal,
                                                       6};

// Leaves error 100 whose text is the message shown.
static NewConstantField Refuse(int message, std::string_view arg, bool sound,
                               NewConstantField field) {
  // The specific error is set first so that its argument is in place when the message text is
  // fetched. The free-text error then replaces it, and its text is assigned last.
  SetError(message, arg);
  const std::string text = GetMessageText(message);
  ShowMessageDlg(text, 4, sound);
  SetError(kErrFreeText);
  ErrorState().ErrorText = text;
  return field;
}

// A value text: empty means no value; false when it is no number.
static bool ReadValue(const std::string& text, Real& value) {
  // kNoValue is a placeholder; ApplyConvert decides what was given by looking at the texts, not at
  // this number.
  if (text.empty()) {
    value = kNoValue;
    return true;
  }
  return StrToExtended(text, value);
}

// The factor from `from` to `to`; false after showing the unit error.
static bool ConversionFactor(const std::string& from, const std::string& to,
                             Real& factor) {
  std::string factor_text;
  GetUnitConversionFactor(from, to, factor, factor_text);
  // On failure the error stays set after its message, so the caller can still see it.
  if (!HasError()) return true;
  ShowMessageDlg(GetMessageText(ErrorNumber()), 4, /*sound=*/false);
  return false;
}

}  // namespace kyv

kyv::NewConstantField kyv::ApplyConvert(NewConstantValues& v) {
  ClearError();
  // Trimmed in place, so the entry fields change too and a field of blanks counts as empty in the
  // tests below.
  for (std::string* text : {&v.TextVSI, &v.TextVEng, &v.UnitsSI, &v.UnitsEng})
    *text = std::string(TrimBlanksAndControls(*text));
  if (!ReadValue(v.TextVSI, v.ValueSI)) {
    return Refuse(kMsgCannotInterpret, v.TextVSI, true,
                  NewConstantField::SIValue);
  }
  if (!ReadValue(v.TextVEng, v.ValueEng)) {
    return Refuse(kMsgCannotInterpret, v.TextVEng, true,
                  NewConstantField::EngValue);
  }
  // Units must be given on both sides or on neither; both empty is accepted for a constant without
  // units.
  if (v.UnitsEng.empty() && !v.UnitsSI.empty()) {
    return Refuse(kMsgEnterUnits, "English", false, NewConstantField::EngUnits);
  }
  if (v.UnitsSI.empty() && !v.UnitsEng.empty()) {
    return Refuse(kMsgEnterUnits, "SI", false, NewConstantField::SIUnits);
  }
  const bool si_given = !v.TextVSI.empty();
  const bool eng_given = !v.TextVEng.empty();
  // A constant without a value would be written as an empty field, which
  // the constants file cannot read back.
  if (!si_given && !eng_given) {
    return Refuse(kMsgCannotInterpret, "the SI value", true,
                  NewConstantField::SIValue);
  }
  // With just the English value given, CV leads from English to SI: 3 ft times 0.3048 gives 0.9144
  // m.
  if (!si_given) {
    if (!ConversionFactor(v.UnitsEng, v.UnitsSI, v.CV)) {
      return NewConstantField::EngUnits;
    }
    v.ValueSI = v.ValueEng * v.CV;
    v.TextVSI = FormatNumber(kNewConstantConvertedTextForm, v.ValueSI);
    return NewConstantField::None;
  }
  // Here CV leads the other way, from SI to English, so its direction depends on which value was
  // missing.
  if (!eng_given) {
    if (!ConversionFactor(v.UnitsSI, v.UnitsEng, v.CV)) {
      return NewConstantField::SIUnits;
    }
    v.ValueEng = v.ValueSI * v.CV;
    v.TextVEng = FormatNumber(kNewConstantConvertedTextForm, v.ValueEng);
    return NewConstantField::None;
  }
  if (!ConversionFactor(v.UnitsEng, v.UnitsSI, v.CV)) {
    return NewConstantField::EngUnits;
  }
  // Compares in SI units. For 100 kPa and 14.5 psia the English value comes to about 99.97, a gap
  // of 0.03 within the allowed 0.1; 14 psia gives about 96.5 and brings up the question. An SI
  // value of zero allows no gap at all.
  const Real gap = std::fabs(v.ValueSI - v.ValueEng * v.CV);
  if (gap <= kAgreement * std::fabs(v.ValueSI)) return NewConstantField::None;
  const std::string question = GetMessageText(kMsgInconsistentConstant);
  // Yes keeps both values as typed, although they disagree. Any other answer leaves the question
  // as the error text and returns to the SI value.
  if (ShowMessageDlg(question, 5, /*sound=*/false) == kResultYes) {
    return NewConstantField::None;
  }
  SetError(kErrFreeText);
  ErrorState().ErrorText = question;
  return NewConstantField::SIValue;
}

// Checks the name, then builds the record from either the string or the converted values. Adding
// it to the list is left to the caller.
kyv::NewConstantField kyv::NewConstantOk(NewConstantEntry& entry,
                                         ConstantRec& made) {
  ClearError();
  const std::string name(TrimLeadingSpaces(entry.Name));
  // Written back without leading spaces. Trailing ones remain, and they make the ending test below
  // fail.
  entry.Name = name;
  // An empty name is sent back without a message or an error.
  if (name.empty()) return NewConstantField::Name;
  // The ending has to fit the kind chosen: "g#" is accepted for a number and refused for a string,
  // "g#$" the reverse.
  const bool ending =
      entry.IsString ? name.ends_with("#$")
                     : name.ends_with('#') && !name.ends_with("#$");
  const unsigned char first = static_cast<unsigned char>(name.front());
  const bool letter = (first >= 'A' && first <= 'Z') ||
                      (first >= 'a' && first <= 'z');
  if (!ending || !letter) {
    SetError(kErrConstantName);
    ShowMessageDlg(GetMessageText(kErrConstantName), 4, /*sound=*/true);
    return NewConstantField::Name;
  }
  // Uses the same look-up as the compiler, so names differing only in case, such as "G#" and "g#",
  // count as taken.
  if (ConstantNumber(name) >= 0) {
    SetError(kMsgConstantNameUsed);
    ShowMessageDlg(GetMessageText(kMsgConstantNameUsed), 4, /*sound=*/true);
    return NewConstantField::Name;
  }
  ConstantRec c;
  c.Name = CutText(name, kNameCapacity);
  c.Description = CutText(entry.Description, kShortTextCapacity);
  if (entry.IsString) {
    // Cut before it is stored, so the string table and the record hold the same text.
    const std::string text = CutText(entry.StringText, kNameCapacity);
    const auto number = static_cast<Real>(StoreStringValue(text));
    c.TextV = {text, std::string()};
    c.Value = {number, number};
  } else {
    // Runs on the entry itself, so a converted value and the trimmed texts show up in the caller's
    // fields even if a later step is refused.
    const NewConstantField refused = ApplyConvert(entry.Values);
    if (refused != NewConstantField::None) return refused;
    const NewConstantValues& v = entry.Values;
    c.TextV = {CutText(v.TextVSI, kNameCapacity),
               CutText(v.TextVEng, kNameCapacity)};
    c.Value = {v.ValueSI, v.ValueEng};
    c.Units = {CutText(v.UnitsSI, kNameCapacity),
               CutText(v.UnitsEng, kNameCapacity)};
  }
  // Assigned at the very end, so a refused entry leaves `made` as it was.
  made = std::move(c);
  return NewConstantField::None;
}
