// PlotTabInfo.cpp - the plot tab's information dialog without widgets.
#include "plots/dialogs/PlotTabInfo.h"

#include <system_error>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/settings/ConfigFolders.h"
#include "platform/FixedText.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"

namespace kyv {

// Fills a plot tab's information dialog from the plot records and carries its result back to them.
// Opening the dialog first makes the requested tab the shown one, so both directions work through
// the form's one working copy, form.Shown, which is stored to the current plot before another plot
// is loaded over it. OK, Duplicate and Delete then act on form.TabIndex. Templates tried meanwhile
// go through a session object that keeps the earlier settings in a file for Cancel.
static constexpr std::size_t kPlotTabInfoCaptionChars = 80;
static constexpr std::size_t kDescriptionChars = 255;
static constexpr std::uint8_t kLoopAnimate = 2;

PlotTabInfoRec OpenPlotTabInfo(PlotFormRec& form, std::int32_t tab) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  PlotTabInfoRec info;
  if (count == 0) return info;
  if (tab < 0 || tab >= count) tab = 0;
  // Must come before the tab changes, since the switch refills the working copy and unsaved edits
  // of the plot shown until now would be lost.
  StoreShownPlot(form, form.CurrentPlot);
  form.TabIndex = tab;
  PlotTabControlChange(form);
  const MultiplePlotRec& r = *form.PlotList[static_cast<std::size_t>(tab)];
  const PlotWInfoRec& w = form.Shown.PlotWInfo;
  TabInfoRec& t = info.Tab;
  t.TN = 0;
  t.Caption = "Information for Plot " + std::to_string(tab + 1);
  t.Title = r.UserCaption;
  t.Description = w.Description;
  t.Position = tab + 1;
  t.MaxPosition = count;
  t.PrintDescription = w.PrintDescription;
  t.TabColor = w.TabColor;
  if (static_cast<std::size_t>(tab) < form.PlotTabs.size())
    t.FileName = form.PlotTabs[static_cast<std::size_t>(tab)];
  // A plot without lines hides the groups too; the emptiness test also has to stand before
  // front().
  info.ShowPlotGroups = !r.PlotInfoList.empty() &&
                        r.PlotInfoList.front()->PlotType != PlotTypeInd::Plot3D &&
                        !DistributableProgram();
  // Values above 2 open as off: 2 stays 2, 3 becomes 0. With the groups hidden it is 0 as well,
  // and OK writes that 0 back.
  info.Animate = w.Animate > kLoopAnimate || !info.ShowPlotGroups ? 0 : w.Animate;
  info.AInterval = w.AnimateInterval;
  return info;
}

// OK on the shown plot: its fields, its place among the tabs, then the
// animation.
static void ApplyOk(PlotFormRec& form, const PlotTabInfoRec& info) {
  MarkChanged(StatusReason::PlotsEdited);
  MultiplePlotRec* r = ShownPlotRec(form);
  if (r == nullptr) return;
  PlotWorkingCopy& s = form.Shown;
  const TabInfoRec& t = info.Tab;
  s.PlotWInfo.TabColor = t.TabColor;
  r->UserCaption = CutText(t.Title, kPlotTabInfoCaptionChars);
  s.UserCaption = r->UserCaption;
  s.PlotWInfo.Description = CutText(t.Description, kDescriptionChars);
  s.PlotWInfo.PrintDescription = t.PrintDescription;
  const auto index = static_cast<std::size_t>(form.TabIndex);
  if (index < form.PlotTabs.size()) form.PlotTabs[index] = r->UserCaption;
  StoreShownPlot(form, form.CurrentPlot);
  // Position counts from 1, so 3 means index 2; 0 gives -1 and, like a number past the last plot,
  // leaves the tab where it is.
  const std::int32_t to = t.Position - 1;
  if (to != form.TabIndex && to >= 0 &&
      to < static_cast<std::int32_t>(form.PlotList.size()))
    MovePlotTab(form, form.TabIndex, to);
  PlotWInfoRec& w = form.Shown.PlotWInfo;
  w.Animate = info.Animate;
  w.AnimateInterval = info.AInterval;
  // Left and top both 0 mean not placed yet; a panel at 0, 40 keeps its place.
  if (w.Animate != 0 && w.AnimatePanelLeft == 0 && w.AnimatePanelTop == 0) {
    w.AnimatePanelLeft = w.PlotClipRect.Left;
    w.AnimatePanelTop = w.PlotClipRect.Top;
    // The window reports the panel's place; the new one must survive it.
    form.Live.AnimatePanelLeft = w.AnimatePanelLeft;
    form.Live.AnimatePanelTop = w.AnimatePanelTop;
  }
  // The animation fields were set after the first store, so they need this second one to reach the
  // plot.
  StoreShownPlot(form, form.CurrentPlot);
}

bool ApplyPlotTabInfo(PlotFormRec& form, const PlotTabInfoRec& info,
                      TabInfoResult result) {
  switch (result) {
    case TabInfoResult::Ok:
      ApplyOk(form, info);
      break;
    case TabInfoResult::Duplicate:
      StoreShownPlot(form, form.CurrentPlot);
      if (MakeDuplicate(form, form.TabIndex, /*isZoom=*/false) != nullptr) {
        // The copy is taken to be last in the list: with three plots before, it is index 3. When
        // no copy was made, the shown tab stays.
        form.TabIndex = static_cast<std::int32_t>(form.PlotList.size()) - 1;
        PlotTabControlChange(form);
      }
      break;
    case TabInfoResult::Delete:
      MarkChanged(StatusReason::PlotsEdited);
      return DeletePlotFromTab(form, form.TabIndex);
    case TabInfoResult::Cancel:
    case TabInfoResult::Save:
      break;
  }
  return !form.PlotList.empty();
}

std::filesystem::path DefaultPlotTemplatePath() {
  return UserConfigFolder() / "DefPlotTemplate@.EPT";
}

// The form and preferences are held by reference and must outlive the session.
PlotTemplateSession::PlotTemplateSession(PlotFormRec& form,
                                         const FormatInfoRec& prefs,
                                         std::filesystem::path saved)
    : form_(form), prefs_(prefs), saved_(std::move(saved)) {}

PlotTemplateSession::~PlotTemplateSession() {
  // Deletes the file only if this session wrote it; the error code form of remove keeps a failed
  // delete from throwing out of the destructor.
  if (!saved_ok_) return;
  std::error_code ec;
  std::filesystem::remove(saved_, ec);
}

bool PlotTemplateSession::Apply(const std::filesystem::path& file,
                                const PlotTemplateLinks& links) {
  // Saves once only, so a second template does not replace the original settings with those of the
  // first.
  if (!saved_ok_) {
    std::error_code ec;
    std::filesystem::create_directories(saved_.parent_path(), ec);
    saved_ok_ = SaveTemplate(form_, prefs_, saved_);
    // Without the saved settings Cancel restores nothing; applying goes on.
    if (!saved_ok_) ClearError();
  }
  return LoadTemplate(form_, file, links);
}

bool PlotTemplateSession::Restore(const PlotTemplateLinks& links) {
  // Having nothing to restore counts as success.
  if (!saved_ok_ || !std::filesystem::exists(saved_)) return true;
  return LoadTemplate(form_, saved_, links);
}

}  // namespace kyv
