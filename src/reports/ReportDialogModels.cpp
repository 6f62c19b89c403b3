// ReportDialogModels.cpp - Paste Special's lines and the tab-stop list.
#include "reports/ReportDialogModels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "platform/Real.h"

namespace kyv {

static std::string_view CaptionOfFormat(std::string_view mime) {
  if (mime == "text/plain" || mime.starts_with("text/plain;")) return "Text";
  if (mime == "image/svg+xml") return "Picture";
  if (mime == "text/rtf" || mime == "application/rtf")
    return "Formatted Text (RTF)";
  if (mime.starts_with("image/") || mime == "application/x-qt-image")
    return "BitMap";
  return {};
}

std::vector<PasteFormatLine> PasteSpecialLines(
    const std::vector<std::string>& formats) {
  std::vector<PasteFormatLine> lines;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const std::string_view caption = CaptionOfFormat(formats[i]);
    if (caption.empty()) continue;
    const bool listed =
        std::any_of(lines.begin(), lines.end(), [&](const PasteFormatLine& l) {
          return l.Caption == caption;
        });
    if (!listed)
      lines.push_back(PasteFormatLine{std::string(caption), static_cast<int>(i)});
  }
  return lines;
}

static constexpr Real kPointsPerInch = 72.0L;
static constexpr Real kCmPerInch = 2.54L;

static std::string TwoDecimals(Real x) {
  DecForm form;
  form.Style = DecStyle::FixedDecimal;
  form.Digits = 2;
  return FormatNumber(form, x);
}

static std::optional<Real> ValueOf(std::string_view text) {
  std::int32_t error_pos = 0;
  const Real x = ParseNumberText(text, error_pos);
  if (error_pos != 0) return std::nullopt;
  return x;
}

static void ErrorBeep() { PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]); }

void TabStopsModel::Load(const std::vector<std::int32_t>& points) {
  lines_.clear();
  for (const std::int32_t p : points) {
    Real x = p / kPointsPerInch;
    if (cm_) x *= kCmPerInch;
    lines_.push_back(TwoDecimals(x));
  }
  Edit.clear();
  Selected = -1;
}

void TabStopsModel::SwitchUnits() {
  cm_ = !cm_;
  for (std::string& line : lines_) {
    const std::optional<Real> x = ValueOf(line);
    if (!x) continue;
    line = TwoDecimals(cm_ ? *x * kCmPerInch : *x / kCmPerInch);
  }
}

bool TabStopsModel::AddEnabled() const {
  return Edit.find_first_not_of(' ') != std::string::npos;
}

void TabStopsModel::Add() {
  if (std::find(lines_.begin(), lines_.end(), Edit) != lines_.end()) {
    Edit.clear();
    return;
  }
  const std::optional<Real> x = ValueOf(Edit);
  if (!x) {
    ErrorBeep();
    return;
  }
  std::size_t at = 0;
  while (at < lines_.size()) {
    const std::optional<Real> y = ValueOf(lines_[at]);
    if (!y) {
      ErrorBeep();
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    if (*y > *x) break;
    ++at;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Edit);
  Edit.clear();
  Selected = -1;
}

void TabStopsModel::Remove() {
  if (Selected < 0 || Selected >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + Selected);
  Selected = -1;
}

std::vector<std::int32_t> TabStopsModel::Points() const {
  std::vector<std::int32_t> points;
  for (const std::string& line : lines_) {
    const std::optional<Real> x = ValueOf(line);
    if (!x) continue;
    const Real pt = cm_ ? *x * kPointsPerInch / kCmPerInch : *x * kPointsPerInch;
    points.push_back(static_cast<std::int32_t>(std::lround(static_cast<double>(pt))));
  }
  return points;
}

}  // namespace kyv
