// FixedTypesetMetrics.h - fonts for the typesetter's benchmarks whose
// characters are size div 2 wide and whose "Hg" is size + size div 4
// high: a measuring cost close to nothing, so that a figure is the
// typesetter's own.
#pragma once

#include <string_view>

#include "typeset/FormattedLayout.h"

namespace kyv {

class FixedTypesetMetrics : public TypesetMetrics {
 public:
  int TextWidth(std::string_view text, int size, int) const override {
    return static_cast<int>(text.size()) * (size / 2);
  }
  int TextHeight(int size, int) const override { return size + size / 4; }
};

}  // namespace kyv
