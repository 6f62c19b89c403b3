// ScaleMinMax.h - the grid-limits dialog of the 3-D view without its
// widgets: a minimum and a maximum typed as numbers.
#pragma once

#include <string_view>

#include "platform/Real.h"

namespace kyv {

enum class ScaleMinMaxField { None, Min, Max };

// OK of the dialog: the two texts read as numbers into `min` and `max`.
// The first that does not read is returned (the error sound played; the
// dialog stays open with that text selected); None when both read.
ScaleMinMaxField ScaleMinMaxOK(std::string_view min_text,
                               std::string_view max_text, Real& min,
                               Real& max);

}  // namespace kyv
