// NewConstant.h - the values of a new numeric constant as the Add New
// Constant dialog takes them: a missing SI or English value converted from
// the other, and two given values checked against each other.
#pragma once

#include <string>

#include "core/model/ConstantRec.h"

#include "platform/Real.h"

namespace kyv {

// The value part of the Add New Constant dialog.
struct NewConstantValues {
  std::string TextVSI;   // SI value text; written when converted
  std::string TextVEng;  // English value text; written when converted
  std::string UnitsSI;
  std::string UnitsEng;
  Real ValueSI = kNoValue;   // read or converted SI value
  Real ValueEng = kNoValue;  // read or converted English value
  Real CV = 1.0L;            // factor of the last conversion
};

// The field a refusal concerns, for the dialog to select.
enum class NewConstantField {
  None,
  Name,
  SIValue,
  EngValue,
  SIUnits,
  EngUnits
};

// Reads both value texts and units (trimmed). When only one value is
// given, the other is converted (6-digit float text); when both are, they
// must agree within 0.1 % of the SI value or the user must accept them
// (message 494, Yes/No). A value text that is no number (message 2), units
// missing on one side (message 495), no value at all (message 2) or a No
// show their message and leave error 100 with that text; a conversion
// error shows its own message and stays set. Returns None and no error
// when the values can be taken.
NewConstantField ApplyConvert(NewConstantValues& values);

// Everything the Add New Constant dialog holds when OK is pressed.
struct NewConstantEntry {
  std::string Name;
  std::string Description;
  bool IsString = false;  // String chosen rather than Value
  std::string StringText;
  NewConstantValues Values;
};

// OK of the dialog: the name (leading blanks dropped) must begin with a
// letter and end in "#" for a value or "#$" for a string (message 492),
// and be used by no constant, case ignored (493); a value goes through
// ApplyConvert. Returns None with `made` filled, or the field to select
// (the name also when it is empty, which shows nothing).
NewConstantField NewConstantOk(NewConstantEntry& entry, ConstantRec& made);

}  // namespace kyv
