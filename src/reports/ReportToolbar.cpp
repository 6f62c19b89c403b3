// ReportToolbar.cpp - the Report tool bar's lists and rules.
#include "reports/ReportToolbar.h"

#include <algorithm>

#include "core/text/NumberText.h"

namespace kyv {

// Answers the tool bar's questions as plain functions that share no state: lists are built anew,
// and colours and sizes are checked against fixed limits.
static constexpr RGBColour kYellow{255, 255, 0};
static constexpr RGBColour kReportToolbarWhite{255, 255, 255};
static constexpr std::int32_t kLargestSize = 1638;  // [pt]

std::vector<std::string> ReportFontList(std::vector<std::string> installed) {
  // The sort compares bytes, so capitals come before small letters; an installed font that is also
  // one of the usual four appears twice.
  std::sort(installed.begin(), installed.end());
  std::vector<std::string> list = {"Arial", "MS Sans Serif", "Symbol",
                                   "Times New Roman"};
  list.emplace_back(kReportFontLine);
  list.insert(list.end(), installed.begin(), installed.end());
  return list;
}

int ReportColourIndex(RGBColour colour) {
  for (int i = 0; i < static_cast<int>(kReportColourNames.size()); ++i)
    if (ColorNoToRGB(i) == colour) return i;
  return 0;
}

// An absent background never equals kYellow, so a selection without one turns yellow.
RGBColour HighlightToggled(std::optional<RGBColour> background) {
  return background == kYellow ? kReportToolbarWhite : kYellow;
}

std::optional<std::int32_t> ReportSizeOfText(std::string_view text) {
  std::int32_t size = 0;
  if (!ShortStrToInt(text, size) || size < 1 || size > kLargestSize)
    return std::nullopt;
  return size;
}

}  // namespace kyv
