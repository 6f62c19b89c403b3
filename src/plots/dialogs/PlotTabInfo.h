// PlotTabInfo.h - the information dialog of a plot tab without its
// widgets: what it opens with, what OK, Duplicate and Delete do to the
// plots, and the templates tried while it is open, which Cancel undoes.
#pragma once

#include <cstdint>
#include <filesystem>

#include "plots/output/PlotTemplate.h"
#include "tables/TableWindow.h"

namespace kyv {

struct FormatInfoRec;
struct PlotFormRec;

// A plot tab's part of the dialog beside the fields every tab has.
struct PlotTabInfoRec {
  TabInfoRec Tab;             // TN 0; FileName the tab's caption
  std::uint8_t Animate = 0;   // 0 off, 1 on, 2 on and looping
  std::int32_t AInterval = 0; // the speed slider, 1..100
  // The time-sequence and template groups show: not a 3-D plot and not a
  // distributable program.
  bool ShowPlotGroups = false;
};

// The slider's range and its start.
inline constexpr std::int32_t kLeastAnimateInterval = 1;
inline constexpr std::int32_t kGreatestAnimateInterval = 100;
inline constexpr std::int32_t kStartAnimateInterval = 20;

// Shows tab `tab` (0-based; outside the tabs the first) and describes it:
// "Information for Plot n", its title, description, position among the
// tabs, print flag, colour and animation.
PlotTabInfoRec OpenPlotTabInfo(PlotFormRec& form, std::int32_t tab);

// Acts on the dialog's result for the shown plot. OK stores the fields,
// moves the tab and sets the animation (the panel placed at the frame's
// corner when it has no place yet); Duplicate copies the plot and shows
// the copy; Delete drops it and shows its neighbour. False when no tab is
// left.
bool ApplyPlotTabInfo(PlotFormRec& form, const PlotTabInfoRec& info,
                      TabInfoResult result);

// "DefPlotTemplate@.EPT" in the user's settings folder.
std::filesystem::path DefaultPlotTemplatePath();

// The templates applied while the dialog is open: the plot's own settings
// are written to `saved` before the first, Cancel applies them again, and
// the file goes with the session.
class PlotTemplateSession {
 public:
  PlotTemplateSession(PlotFormRec& form, const FormatInfoRec& prefs,
                      std::filesystem::path saved);
  ~PlotTemplateSession();
  PlotTemplateSession(const PlotTemplateSession&) = delete;
  PlotTemplateSession& operator=(const PlotTemplateSession&) = delete;

  // Applies `file`, first saving the plot's settings when not yet done (a
  // failure there only leaves nothing to restore).
  [[nodiscard]] bool Apply(const std::filesystem::path& file,
                           const PlotTemplateLinks& links);
  // Cancel: the settings the plot had before the first template.
  [[nodiscard]] bool Restore(const PlotTemplateLinks& links);

  bool TemplateSaved() const { return saved_ok_; }
  const std::filesystem::path& TemplateFileName() const { return saved_; }

 private:
  PlotFormRec& form_;
  const FormatInfoRec& prefs_;
  std::filesystem::path saved_;
  bool saved_ok_ = false;
};

}  // namespace kyv
