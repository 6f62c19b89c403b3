// ReportDialogModels.cpp - Paste Special's lines and the tab-stop list.
#include "reports/ReportDialogModels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "platform/Real.h"

namespace kyv {

// Works out what three small dialogs show and return, without any widgets. Clipboard formats
// become captions; tab stops are held as text in the current unit and turned into points only on
// the way in and out; variable names and numbers are kept in step, so that a selected line leads
// to its number. An empty caption means the format is not offered. The SVG test has to come before
// the general image/ test, which would otherwise claim it as a bitmap.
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
    // The first format with a caption wins: image/png, text/plain, image/bmp give BitMap with
    // FormatNo 0 and Text with 1.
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
    // 36 pt is listed as 0.50 in or 1.27 cm.
    Real x = p / kPointsPerInch;
    if (cm_) x *= kCmPerInch;
    lines_.push_back(TwoDecimals(x));
  }
  Edit.clear();
  Selected = -1;
}

// Flips cm_ first, so below it names the target unit. Conversion starts from the rounded text, so
// switching there and back can move a stop: 1.00 cm becomes 0.39 in, then 0.99 cm.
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
  // Compares text, not values: "1" does not count as a repeat of "1.00".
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
      // After the erase, `at` already stands on the next line, so it must not advance.
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    // Stops at the first larger value, so 1.5 goes between 1.00 and 2.00, and an equal value lands
    // after the one listed. This relies on the lines being in ascending order.
    if (*y > *x) break;
    ++at;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Edit);
  Edit.clear();
  Selected = -1;
}

void TabStopsModel::Remove() {
  // Selected is a public field and RemoveEnabled tests only its lower bound, so both bounds are
  // checked before the erase.
  if (Selected < 0 || Selected >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + Selected);
  Selected = -1;
}

std::vector<std::int32_t> TabStopsModel::Points() const {
  std::vector<std::int32_t> points;
  for (const std::string& line : lines_) {
    const std::optional<Real> x = ValueOf(line);
    if (!x) continue;
    // 1.27 cm gives 1.27 * 72 / 2.54 = 36 pt. Two decimals are off by at most 0.005 in, or 0.36
    // pt, so without a unit switch rounding brings back the point value loaded.
    const Real pt = cm_ ? *x * kPointsPerInch / kCmPerInch : *x * kPointsPerInch;
    points.push_back(static_cast<std::int32_t>(std::lround(static_cast<double>(pt))));
  }
  return points;
}

}  // namespace kyv

void kyv::InsertVarDlgModel::FillVarList() {
  lines_.clear();
  numbers_.clear();
  const BlockRec* main = G().MainBlock;
  if (main) {
    // Entries are read from index 1, so the last usable index is size - 1; the smaller limit keeps
    // the loop inside the array.
    const std::int32_t n = std::min<std::int32_t>(
        main->NAlphaVar, static_cast<std::int32_t>(main->AlphaVar.size()) - 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t no = main->AlphaVar[static_cast<std::size_t>(i)];
      const VariableRec* v = VariableAt(*main, no);
      // The empty-name test must precede front() here and back() below, which need a character.
      if (!v || v->Name.empty() || v->Name.front() == '@' || v->InUse == -9)
        continue;
      if (HideArrays && v->Name.back() == ']') continue;
      lines_.push_back(UpperAscii(v->Name));
      numbers_.push_back(no);
    }
  }
  Selected = lines_.empty() ? -1 : 0;
}

bool kyv::InsertVarDlgModel::OkEnabled() const {
  return Selected >= 0 && Selected < static_cast<int>(numbers_.size());
}

std::optional<std::int32_t> kyv::InsertVarDlgModel::Kind() const {
  if (Value && !Name) return Units ? 2 : 1;
  if (Value) return Units ? 3 : 6;
  // With Value off, equal boxes mean both or neither ticked, and neither case has a kind.
  if (Name == Units) return std::nullopt;
  return Units ? 4 : 5;
}

// On failure VarNo and InsertType keep their earlier values.
bool kyv::InsertVarDlgModel::Ok() {
  const std::optional<std::int32_t> kind = Kind();
  if (!kind || !OkEnabled()) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    return false;
  }
  InsertType = *kind;
  VarNo = numbers_[static_cast<std::size_t>(Selected)];
  return true;
}

// Kind 3 and a variable named T1 give "#3T1 "; without a main block or a matching variable the
// result is empty.
std::string kyv::RichTextMarker(std::int32_t kind, std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  const VariableRec* v = main ? VariableAt(*main, var_no) : nullptr;
  if (!v) return {};
  return "#" + std::to_string(kind) + v->Name + " ";
}
