// ScaleMinMax.cpp - reading the grid limits of the 3-D view.
#include "plots/dialogs/ScaleMinMax.h"

#include <cmath>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"

// On failure value keeps what it held; an empty text, a reported error position and a number that
// is not finite all count as failures.
static bool ReadNumber(std::string_view text, kyv::Real& value) {
  if (text.empty()) return false;
  std::int32_t error_pos = 0;
  const kyv::Real v = kyv::ParseNumberText(text, error_pos);
  if (error_pos != 0 || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// The maximum is read only after the minimum succeeds, so a bad maximum still leaves the new
// minimum in min.
kyv::ScaleMinMaxField kyv::ScaleMinMaxOK(std::string_view min_text,
                                         std::string_view max_text, Real& min,
                                         Real& max) {
  ScaleMinMaxField bad = ScaleMinMaxField::None;
  if (!ReadNumber(min_text, min)) {
    bad = ScaleMinMaxField::Min;
  } else if (!ReadNumber(max_text, max)) {
    bad = ScaleMinMaxField::Max;
  }
  if (bad != ScaleMinMaxField::None)
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
  return bad;
}
