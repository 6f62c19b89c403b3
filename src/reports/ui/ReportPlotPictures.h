// ReportPlotPictures.h - the pictures of the Report's plot links: a plot
// found by its tab caption and drawn as the report's PNG picture.
#pragma once

namespace kyv {

// Fills the references' plot-picture hook (at the main window's start).
void RegisterReportPlotPictures();

}  // namespace kyv
