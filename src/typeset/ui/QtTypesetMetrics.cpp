// QtTypesetMetrics.cpp - typeset text measured with the painter's fonts.
#include "typeset/ui/QtTypesetMetrics.h"

#include <algorithm>

#include "core/style/TextMetrics.h"
#include "core/ui/DisplayPainter.h"
#include "typeset/FormattedDrawing.h"

namespace kyv {

// The size is clamped before the key is built, so sizes beyond a limit share that limit's entry.
// The returned reference stays valid while later calls add fonts, because inserting into a
// std::map does not move its existing entries.
const QFontMetrics& QtTypesetMetrics::Metrics(int size, int style) const {
  size = std::clamp(size, kSmallestFontSize, kLargestFontSize);
  const auto key = std::make_pair(size, style);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    const QFont font = TypesetFont(size, SlotOfTypesetStyle(style),
                                   style == kItemStyleUnderlined);
    it = cache_.emplace(key, QFontMetrics(font)).first;
  }
  return it->second;
}

int QtTypesetMetrics::TextWidth(std::string_view text, int size,
                                int style) const {
  if (text.empty()) return 0;
  // The text is measured after SlotText has converted it for the style's slot, not as passed in.
  return Metrics(size, style)
      .horizontalAdvance(
          QtTextMetrics::SlotText(text, SlotOfTypesetStyle(style)));
}

int QtTypesetMetrics::TextHeight(int size, int style) const {
  return Metrics(size, style).height();
}

}  // namespace kyv
