// ModifyPlot3D.cpp - the Modify 3D Points Plot dialog's model.
#include "plots/dialogs/ModifyPlot3D.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/dialogs/DeletePlotDialog.h"
#include "plots/edit/PlotUndo.h"

namespace kyv {

static constexpr std::size_t kEntryCapacity = 255;
static constexpr std::size_t kTitleCapacity = 80;
// "Modify Plot %%1"
static constexpr int kModifyPlot3DMsgModifyPlot = 448;

// CurrentPlot counts from 1; a number outside the list gives null, which leaves the model closed.
static MultiplePlotRec* ShownPlot(PlotFormRec& form) {
  const auto n = form.CurrentPlot;
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(n - 1)].get();
}

// The line a text belongs to (0 none): a negative VarNo names it, else the
// legend number does.
static std::int32_t OwnerLine(const PlotTextRec& t) {
  if (t.VarNo < 0) return -t.VarNo;
  // The caption code is a marker and not a line number, so it has to be ruled out before the
  // absolute value is taken.
  if (t.LegendPlotNo == kCaptionLegendNo) return 0;
  return std::abs(t.LegendPlotNo);
}

}  // namespace kyv

// Builds a list entry such as "Z vs X and Y (Lookup table)" for TableNo 2. Numbers outside 1 to 4
// add no source and never index the array.
std::string kyv::PlotLineName3D(const PlotInfoRec& line) {
  static constexpr const char* kSources[] = {
      "", " (Parametric table)", " (Lookup table)", " (Arrays table)",
      " (Integral table)"};
  std::string s = line.ContourVarAxisName + " vs " + line.AxisName[1] +
                  " and " + line.AxisName[2];
  if (line.TableNo >= 1 && line.TableNo <= 4) s += kSources[line.TableNo];
  return CutText(s, kEntryCapacity);
}

// Opens on the shown plot and notes the order, grid lines and text numbers that CancelBtnClick
// needs to rebuild the lists after a delete.
kyv::ModPlot3DModel::ModPlot3DModel(PlotFormRec& form) : form_(form) {
  plot_ = ShownPlot(form_);
  if (plot_ == nullptr) return;
  StoreShownPlot(form_, form_.CurrentPlot);
  ClearUndo(form_);
  FillPlotListBox();
  MakeUndo(form_, kUPlotText | kUPlotObjects | kUPlotPlots);
  ClearError();  // an undo copy that could not be made is no reason to stop
  c.Title = plot_->UserCaption;
  for (const auto& l : plot_->PlotInfoList) {
    // The two vectors run in parallel. The pointers own nothing: a deleted line moves to
    // deleted_lines_ and keeps its address, so it can still be found by it.
    line_order_.push_back(l.get());
    grid_lines_.push_back(l->GridLines);
  }
  for (const auto& t : plot_->PlotTextList) {
    t->MarkIt = 0.0L;
    // The numbers are saved because RemoveLineTexts renumbers the texts of later lines.
    text_order_.push_back({t.get(), t->LegendPlotNo, t->VarNo});
  }
}

std::string kyv::ModPlot3DModel::Caption() const {
  return MessageWithArgs(kModifyPlot3DMsgModifyPlot,
                         std::to_string(form_.CurrentPlot)) +
         ": " + (plot_ != nullptr ? plot_->UserCaption : std::string());
}

std::int32_t kyv::ModPlot3DModel::Points() const {
  return line_ != nullptr ? line_->NPts : 0;
}

// Numbers the lines from 1 in list order and shows the last. It also runs after a delete and a
// cancel, so PlotNo matches the list again. With no lines left, line_ is null and the controls
// keep their values.
void kyv::ModPlot3DModel::FillPlotListBox() {
  entries_.clear();
  std::int32_t number = 0;
  for (const auto& l : plot_->PlotInfoList) {
    l->PlotNo = ++number;
    entries_.push_back(PlotLineName3D(*l));
  }
  current_ = static_cast<std::int32_t>(entries_.size()) - 1;
  line_ = current_ < 0 ? nullptr : plot_->PlotInfoList.back().get();
  SetPlotLineInfo();
}

void kyv::ModPlot3DModel::SetPlotLineInfo() {
  if (line_ == nullptr) return;
  c.LineIndex = std::clamp(line_->LineNo, 0, 2);
  c.ColorIndex = std::clamp(line_->ColorNo, 0, 15);
  c.Size = std::clamp(line_->SymbolSize, 4, 18);
  c.ShowEvery = line_->SymbolShowEvery;
  c.ShowEveryText = std::to_string(c.ShowEvery);
  c.SymbolIndex = std::clamp(line_->SymbolNo, 0, 1);
}

// Writes the controls into the line shown. They were clamped when shown, so a line stored with
// size 30 is written back with 18. Smoothing is always switched off.
void kyv::ModPlot3DModel::DoApply() {
  if (line_ == nullptr) return;
  line_->LineNo = c.LineIndex;
  line_->SymbolNo = c.SymbolIndex;
  line_->ColorNo = c.ColorIndex;
  line_->SymbolSize = c.Size;
  line_->SymbolShowEvery = c.ShowEvery;
  line_->DoSpline = 0;
}

// An entry outside the list is ignored before anything is applied; otherwise the old line gets its
// controls before line_ moves.
void kyv::ModPlot3DModel::PlotListBoxClick(std::int32_t entry) {
  const auto count = static_cast<std::int32_t>(plot_->PlotInfoList.size());
  if (entry < 0 || entry >= count) return;
  DoApply();
  current_ = entry;
  line_ = plot_->PlotInfoList[static_cast<std::size_t>(entry)].get();
  SetPlotLineInfo();
}

void kyv::ModPlot3DModel::SpinShowUpClick() {
  // With one point, or no line, the limit is 0 or less and the button does nothing.
  if (c.ShowEvery >= Points() - 1) return;
  ++c.ShowEvery;
  c.ShowEveryText = std::to_string(c.ShowEvery);
}

void kyv::ModPlot3DModel::SpinShowDownClick() {
  if (c.ShowEvery <= 1) return;
  --c.ShowEvery;
  c.ShowEveryText = std::to_string(c.ShowEvery);
}

void kyv::ModPlot3DModel::ShowSymbolEditExit() {
  if (c.ShowEveryText.empty()) return;
  std::int32_t n = 0;
  // Unreadable text falls back to the last number, and the edit is then rewritten with it.
  if (!ShortStrToInt(c.ShowEveryText, n)) n = c.ShowEvery;
  n = std::min(n, Points() - 1);
  // The lower bound is applied last so that it wins: a line of one point has an upper limit of 0
  // but still gets 1. On a line of 10 points, 50 becomes 9.
  c.ShowEvery = std::max(n, 1);
  c.ShowEveryText = std::to_string(c.ShowEvery);
}

// Takes out the texts of line n and moves those of later lines down a number. Removed texts are
// kept in removed_texts_, not destroyed, so that a cancel can return them.
void kyv::ModPlot3DModel::RemoveLineTexts(std::int32_t n) {
  auto& texts = plot_->PlotTextList;
  // Runs backwards, so erasing a text does not shift the ones still to be visited.
  for (std::size_t i = texts.size(); i-- > 0;) {
    PlotTextRec& t = *texts[i];
    const std::int32_t owner = OwnerLine(t);
    if (owner == n) {
      t.MarkIt = 1.0L;
      removed_texts_.push_back(std::move(texts[i]));
      texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Texts of earlier lines, and those that belong to none (owner 0), keep their numbers.
    if (owner < n) continue;
    if (t.VarNo < 0 && -t.VarNo >= 2) ++t.VarNo;
    // A legend number keeps its sign while its size drops by one, 4 to 3 or -4 to -3. It is
    // checked apart from VarNo, since a text may hold both.
    if (t.LegendPlotNo != kCaptionLegendNo && std::abs(t.LegendPlotNo) > n)
      t.LegendPlotNo += t.LegendPlotNo > 0 ? -1 : 1;
  }
}

void kyv::ModPlot3DModel::DeleteClick(std::vector<std::int32_t> chosen) {
  auto& lines = plot_->PlotInfoList;
  if (lines.empty()) return;
  const AxisPair<bool> grids = lines.front()->GridLines;
  // Highest entry first, without repeats: 1, 3, 3 is handled as 3, 1. Erasing a line then leaves
  // the remaining chosen positions and their PlotNo valid, though FillPlotListBox renumbers only
  // at the end.
  std::sort(chosen.begin(), chosen.end(), std::greater<>());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  for (const std::int32_t entry : chosen) {
    if (entry < 0 || entry >= static_cast<std::int32_t>(lines.size()))
      continue;
    const auto at = static_cast<std::size_t>(entry);
    RemoveLineTexts(lines[at]->PlotNo);
    deleted_lines_.push_back(std::move(lines[at]));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  }
  FillPlotListBox();
  // The grid lines of the old first line pass to whichever line is now first, so deleting the
  // first line does not change the grid.
  if (!lines.empty()) lines.front()->GridLines = grids;
}

kyv::ModPlot3DEnd kyv::ModPlot3DModel::OKBtnClick() {
  DoApply();
  // Frees what was held for a cancel; with deleted_lines_ empty, CancelBtnClick returns at once.
  removed_texts_.clear();
  deleted_lines_.clear();
  MarkChanged(StatusReason::PlotsEdited);
  if (plot_->PlotInfoList.empty()) {
    const std::int32_t n = form_.CurrentPlot;
    StoreShownPlot(form_, n);
    DisposePlot(form_, n);
    DeletePlotButtons(n);
    // The plots that remain are numbered again from 1 to match their places in the list.
    for (std::size_t i = 0; i < form_.PlotList.size(); ++i)
      form_.PlotList[i]->PlotWindowNo = static_cast<std::int32_t>(i) + 1;
    // The plot has been disposed of, so the model must not keep pointing to it.
    plot_ = nullptr;
    if (form_.PlotList.empty()) return ModPlot3DEnd::WindowClosed;
    form_.TabIndex = 0;
    PlotTabControlChange(form_);
    return ModPlot3DEnd::OtherTab;
  }
  const std::string title = CutText(c.Title, kTitleCapacity);
  plot_->UserCaption = title;
  // The cut title goes to the plot, the working copy and the tab, so that all three agree before
  // the shown plot is stored.
  form_.Shown.UserCaption = title;
  const auto tab = static_cast<std::size_t>(form_.CurrentPlot - 1);
  if (tab < form_.PlotTabs.size()) form_.PlotTabs[tab] = title;
  StoreShownPlot(form_, form_.CurrentPlot);
  return ModPlot3DEnd::Stays;
}

// Acts only when lines were deleted. It returns them with their texts, then rebuilds both lists in
// their opening order.
void kyv::ModPlot3DModel::CancelBtnClick() {
  if (plot_ == nullptr || deleted_lines_.empty()) return;
  // Every line and text as it stood when the dialog opened, by identity.
  auto& lines = plot_->PlotInfoList;
  for (auto& l : deleted_lines_) lines.push_back(std::move(l));
  deleted_lines_.clear();
  std::vector<std::unique_ptr<PlotInfoRec>> relinked;
  for (std::size_t k = 0; k < line_order_.size(); ++k) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
      return l.get() == line_order_[k];
    });
    if (it == lines.end()) continue;
    (*it)->GridLines = grid_lines_[k];
    relinked.push_back(std::move(*it));
    // The moved-from slot is null by now and is erased, so later searches see only lines not yet
    // relinked.
    lines.erase(it);
  }
  lines = std::move(relinked);
  auto& texts = plot_->PlotTextList;
  for (auto& t : removed_texts_) texts.push_back(std::move(t));
  removed_texts_.clear();
  std::vector<std::unique_ptr<PlotTextRec>> restored;
  for (const TextHold& h : text_order_) {
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
      return t.get() == h.Text;
    });
    if (it == texts.end()) continue;
    (*it)->LegendPlotNo = h.LegendPlotNo;
    (*it)->VarNo = h.VarNo;
    (*it)->MarkIt = 0.0L;
    restored.push_back(std::move(*it));
    texts.erase(it);
  }
  texts = std::move(restored);
  // Numbers the restored lines from 1 again, in step with the restored text numbers.
  FillPlotListBox();
}
