// ResidualPrint.h - the Residuals window on paper: the listing built for
// print, one print line per listing line, its tab-separated fields at
// fixed character columns, bold and red spans in their fonts.
#pragma once

#include "results/ResidualListing.h"

namespace kyv {

// Character column of field i of a printed line; fields past the listed
// columns follow every kResidualPrintFieldStep characters.
inline constexpr int kResidualPrintColumns[] = {0, 7, 20, 33, 39, 48, 60, 72};
inline constexpr int kResidualPrintFieldStep = 12;

// Draws `listing` on the open print job, each line one print line further
// down: its fields at their columns, the bold spans in the bold printer
// font, the red ones in the normal font in red. With `first_field_only`
// (a distributable program that withholds the Equations window) only the
// first field of each line.
void PrintResidualListing(const ResidualListing& listing,
                          bool first_field_only);

// Print: the listing of the shared records built for paper (evaluating
// subscripts with `evaluate`) and drawn by PrintResidualListing.
void PrintResiduals(const SubscriptEvaluator& evaluate, bool first_field_only);

}  // namespace kyv
