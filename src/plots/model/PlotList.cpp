// PlotList.cpp - the plot window's model: plots, tabs and working copy.
#include "plots/model/PlotList.h"

#include <array>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/DocumentHooks.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "platform/FixedText.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotWindow.h"
#include "tables/TableEditing.h"

namespace kyv {

// The limit is applied when a caption is made, stored from its tab and loaded into the working
// copy.
static constexpr std::size_t kCaptionCapacity = 80;
// Where a new plot's tool bar and window edges stand from its rectangle.
// The tool bar stands clear of the right-hand axis numbers (at 20 pixels
// it covered any number wider than that).
static constexpr std::int32_t kToolBarGap = 60;           // [px]
// Margins added to the plot's right and bottom edges to size a new plot's window.
static constexpr std::int32_t kWindowRightMargin = 105;   // [px]
static constexpr std::int32_t kWindowBottomMargin = 110;  // [px]

// The form is made on first use, and the screen's resolution is copied into it only then. Code
// that must not bring a form into being tests DocumentState().PlotForm first, as the reference
// hooks below do.
PlotFormRec& PlotFormState() {
  DocumentArea& d = DocumentState();
  if (!d.PlotForm) {
    d.PlotForm = std::make_shared<PlotFormRec>();
    const std::int32_t ppi = WindowLinks().ScreenPixelsPerInch;
    d.PlotForm->XDotsInInch = ppi;
    d.PlotForm->YDotsInInch = ppi;
  }
  return *d.PlotForm;
}

// The window layout keeps the tab count for the placements of a save.
static void NoteTabCount(const PlotFormRec& form) {
  WindowLinks().DocumentWindows.PlotTabCount =
      static_cast<std::int32_t>(form.PlotTabs.size());
}

// Vertical positions grow downward, so VMax is the top edge and V0 the bottom. With PlotTop 50,
// PlotHeight 400 and a tab row of 20, VMax is 70 and V0 is 470.
static void SetGeometryDefaults(const PlotFormRec& form, MultiplePlotRec& r) {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  r.H0 = f.PlotLeft;
  r.HMax = f.PlotWidth + f.PlotLeft;
  r.VMax = f.PlotTop + form.TabRowHeight;
  r.V0 = f.PlotHeight + f.PlotTop + form.TabRowHeight;
  if (form.MakePolarPlot) r.V0 = r.HMax;
  // Taken after the polar change so that it holds the final edges: PlotTabControlChange restores
  // the plot's rectangle from this one, not from H0 to V0.
  r.PlotWInfo.PlotClipRect = RectToSmallRect({r.H0, r.VMax, r.HMax, r.V0});
  r.oldRight = form.Shown.HMax;
  r.oldBottom = form.Shown.V0;
  r.SelectedTextNo = -1;
}

// The preferences hold the four sides' numbers as groups, and Int16GroupAt picks one side from
// each. Only the fields set here are touched, so the record should come in freshly made.
void SetNewPlotLook(PlotWInfoRec& w, const FormatInfoRec& f) {
  for (std::size_t side = 0; side < 4; ++side) {
    w.AxisColorNo[side] = Int16GroupAt(f.AxisColorNo, side);
    w.AxisStyleNo[side] = Int16GroupAt(f.AxisStyleNo, side);
    w.AxisFontNo[side] = Int16GroupAt(f.AxisFontNo, side);
    w.AxisSizeNo[side] = Int16GroupAt(f.AxisSizeNo, side);
  }
  w.BorderPenThick = f.BorderPenThick;
  w.BorderColorNo = f.BorderColorNo;
  w.GridLineNo = f.GridLineNo;
  w.GridLineColorNo = f.GridLineColorNo;
  w.MajorTickSize = f.MajorTickSize;
  w.MinorTickSize = f.MinorTickSize;
  w.PlotWindowBackgroundColor = 0;
  w.TickWidth = 1;
  w.TabColor = kButtonFaceColour;  // the rest of the record stays zero
}

// Needs the edges from SetGeometryDefaults, so it runs after it. With HMax at 600 the tool bar
// stands at 660 and the window is 705 wide.
static void SetPlacementDefaults(MultiplePlotRec& r) {
  PlotWInfoRec& w = r.PlotWInfo;
  w.ToolBar_Left = r.HMax + kToolBarGap;
  w.ToolBar_Top = r.VMax;
  w.AnimatePanelLeft = 0;
  w.AnimatePanelTop = 0;
  w.ShowToolBar = true;
  w.PlotWindowWidth = r.HMax + kWindowRightMargin;
  w.PlotWindowHeight = r.V0 + kWindowBottomMargin;
  w.BandedLegend = true;
  w.ShowDescriptionHint = true;
}

// Adds the record and its tab together, since plot n belongs to tab n - 1. It does not show the
// new plot: CurrentPlot and the working copy stay as they are until PlotTabControlChange runs.
static MultiplePlotRec* AppendPlot(PlotFormRec& form) {
  auto r = std::make_unique<MultiplePlotRec>();
  SetGeometryDefaults(form, *r);
  SetNewPlotLook(r->PlotWInfo, SettingsState().FormatInfo);
  SetPlacementDefaults(*r);
  // The pointer is taken before the move empties `r`. It stays good when the list grows, because
  // the list holds owning pointers and the records themselves do not move.
  MultiplePlotRec* plot = r.get();
  form.PlotList.push_back(std::move(r));
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  std::string caption = "Plot ";
  caption.append(std::to_string(count));
  plot->UserCaption = CutText(caption, kCaptionCapacity);
  form.PlotTabs.push_back(plot->UserCaption);
  // The index is -1 while there are no plots, so the first plot selects its own tab.
  if (form.TabIndex < 0) form.TabIndex = 0;
  plot->PlotWindowNo = count;
  NoteTabCount(form);
  return plot;
}

}  // namespace kyv

// The caller must be ready for a null result: running out of memory sets the error and does not
// throw further.
kyv::MultiplePlotRec* kyv::AppendNewPlot(PlotFormRec& form) {
  try {
    return AppendPlot(form);
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
    return nullptr;
  }
}

namespace kyv {

// The window's tool bar, size and animation panel as it reports them.
static void TakeLiveFacts(const PlotWindowFacts& live, PlotWInfoRec& w) {
  // Until the window has reported, its facts mean nothing, and the stored placement is kept.
  if (!live.Reported) return;
  w.ShowToolBar = live.ToolBarVisible;
  w.ToolBar_Left = live.ToolBarLeft;
  w.ToolBar_Top = live.ToolBarTop;
  w.PlotWindowHeight = live.Height;
  w.PlotWindowWidth = live.Width;
  w.AnimatePanelLeft = live.AnimatePanelLeft;
  w.AnimatePanelTop = live.AnimatePanelTop;
}

// The first line alone decides, so a plot without lines counts as two-dimensional.
static bool Is3DPlot(const MultiplePlotRec& r) {
  return !r.PlotInfoList.empty() &&
         r.PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
}

}  // namespace kyv

// Writes the working copy back to its record. It acts only when `n` is the shown plot, because the
// copy belongs to that one and would otherwise overwrite another plot's settings. A CurrentPlot of
// 0 therefore blocks any store.
void kyv::StoreShownPlot(PlotFormRec& form, std::int32_t n) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (n < 1 || n > count || n != form.CurrentPlot) return;
  MultiplePlotRec& r = *form.PlotList[static_cast<std::size_t>(n - 1)];
  PlotWorkingCopy& s = form.Shown;
  // Must come before the copies of PlotWInfo below, or the record would miss the window's present
  // placement.
  TakeLiveFacts(form.Live, s.PlotWInfo);
  r.H0 = s.H0;
  r.HMax = s.HMax;
  r.V0 = s.V0;
  r.VMax = s.VMax;
  // Undo of settings acts within one stay on a tab: both copies agree.
  r.PlotWInfo = s.PlotWInfo;
  r.UndoPlotWInfo = s.PlotWInfo;
  r.PlotWindowNo = n;
  s.PlotWindowNo = n;
  r.FirstSelectedText = s.FirstSelectedText;
  r.FirstSelected = s.FirstSelected;
  r.FirstSelectedType = s.FirstSelectedType;
  r.SelectedTextNo = s.SelectedTextNo;
  r.UndoType = s.UndoType;
  r.oldRight = s.oldRight;
  r.oldBottom = s.oldBottom;
  r.ThumbNail.clear();  // drawn from what may have changed
  const auto tab = static_cast<std::size_t>(n - 1);
  if (tab < form.PlotTabs.size()) {
    // The tab's text is the one that counts, so a renamed tab reaches the record here.
    r.UserCaption = CutText(form.PlotTabs[tab], kCaptionCapacity);
  }
  if (Is3DPlot(r)) {
    Store3DViewState(form, r);
  } else {
    r.mx = 0;
    r.my = 0;
  }
}

// Loads the plot of the selected tab into the working copy. The copy is overwritten, so a caller
// that wants its changes kept runs StoreShownPlot first, while CurrentPlot still names the old
// plot.
void kyv::PlotTabControlChange(PlotFormRec& form) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  // An index outside the list falls back to the first tab.
  if (count > 0 && (form.TabIndex < 0 || form.TabIndex >= count))
    form.TabIndex = 0;
  // The 3-D view never keeps a plot that is not shown.
  if (form.Panel3D) form.Panel3D->Plot = nullptr;
  if (count == 0) {
    form.CurrentPlot = 0;
    return;
  }
  MultiplePlotRec& r =
      *form.PlotList[static_cast<std::size_t>(form.TabIndex)];
  PlotWorkingCopy& s = form.Shown;
  s.PlotWInfo = r.PlotWInfo;
  s.UndoPlotWInfo = r.PlotWInfo;
  s.PlotWindowNo = form.TabIndex + 1;
  s.FirstSelectedText = r.FirstSelectedText;
  s.FirstSelected = r.FirstSelected;
  s.FirstSelectedType = r.FirstSelectedType;
  s.SelectedTextNo = r.SelectedTextNo;
  s.UserCaption = CutText(r.UserCaption, kCaptionCapacity);
  s.UndoType = r.UndoType;
  s.oldRight = r.oldRight;
  s.oldBottom = r.oldBottom;
  // The rectangle is the clip rectangle's, whatever the record's edges.
  const Rect32 clip = SmallRectToRect(r.PlotWInfo.PlotClipRect);
  s.H0 = clip.Left;
  s.VMax = clip.Top;
  s.HMax = clip.Right;
  s.V0 = clip.Bottom;
  // Plot numbers count from 1 and tabs from 0; CurrentPlot 0 means that no plot is shown.
  form.CurrentPlot = form.TabIndex + 1;
  if (Is3DPlot(r)) {
    Load3DViewState(form, r);  // no refresh from the tables
    return;
  }
  // Reached for two-dimensional plots only; the hook may be unset.
  if (PlotHooks().CheckHotWire) PlotHooks().CheckHotWire(false);
}

// Removes the tab only; the plot's record is the caller's concern. The selection stays on the same
// tab when an earlier one goes: index 2 becomes 1 when tab 0 is deleted.
void kyv::DeletePlotTab(PlotFormRec& form, std::int32_t tab_index) {
  const auto tabs = static_cast<std::int32_t>(form.PlotTabs.size());
  if (tab_index < 0 || tab_index >= tabs) return;
  form.PlotTabs.erase(form.PlotTabs.begin() + tab_index);
  if (form.TabIndex > tab_index) --form.TabIndex;
  // `tabs` is the count before the erase, so the last index left is tabs - 2. Deleting the last of
  // three while it is selected gives 1, and deleting a sole tab gives -1.
  if (form.TabIndex >= tabs - 1) form.TabIndex = tabs - 2;
  NoteTabCount(form);
}

// Takes the record but leaves its tab, which the caller removes with DeletePlotTab.
void kyv::DeleteLastPlot(PlotFormRec& form) {
  if (form.PlotList.empty()) return;
  if (form.CurrentPlot == static_cast<std::int32_t>(form.PlotList.size())) {
    form.CurrentPlot = 0;
  }
  form.PlotList.pop_back();
}

// Later plots move down by one, and the first tab is then loaded whichever plot was shown before.
// Changes still in the working copy are not stored here.
void kyv::DisposePlot(PlotFormRec& form, std::int32_t n) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (n < 1 || n > count) return;
  form.PlotList.erase(form.PlotList.begin() + (n - 1));
  // A disposed plot that was shown leaves 0, which the next test does not touch. Otherwise the
  // number follows its plot: disposing of plot 2 turns a CurrentPlot of 3 into 2.
  if (form.CurrentPlot == n) form.CurrentPlot = 0;
  if (form.CurrentPlot > n) --form.CurrentPlot;
  DeletePlotTab(form, n - 1);
  // With nothing left to load, the window is hidden and the index goes to -1, the state AppendPlot
  // expects for a first plot.
  if (form.PlotList.empty()) {
    form.Visible = false;
    form.TabIndex = -1;
    return;
  }
  form.TabIndex = 0;
  PlotTabControlChange(form);
}

// Puts the form back to having no plots but keeps the form itself, so its resolution and other
// window facts outlast a reset.
void kyv::DisposeAllPlots(PlotFormRec& form) {
  form.PlotList.clear();
  form.PlotTabs.clear();
  form.TabIndex = -1;
  form.Visible = false;
  form.CurrentPlot = 0;
  form.Shown = PlotWorkingCopy{};
  form.Panel3D.reset();
  form.PlotAdded = false;
  NoteTabCount(form);
}

void kyv::RegisterPlotResetHook() {
  RegisterDocumentHook(DocumentHook::Plots,
                       [] { DisposeAllPlots(PlotFormState()); });
  // Equations freed for a new compile take the mark with them.
  RegisterDocumentHook(DocumentHook::EquationsFreed,
                       [] { PlotFormState().PlotAdded = false; });
}

namespace kyv {

// Calls `f` on every main-block variable number the plots hold: texts
// that show a variable, axis limits bound to variables (the shown plot's
// working copy too, since its record is stale), and the columns of
// Parametric lines. A negative text number names an integral's line, not
// a variable, and is left alone.
template <class F>
static void ForEachPlotVarRef(F&& f) {
  // PlotFormState would make a form if there were none, so both callers test for one first. `f`
  // gets references and may change the numbers in place.
  PlotFormRec& form = PlotFormState();
  const auto limits = [&f](std::array<std::int32_t, 13>& vars) {
    // Slot 0 is skipped; the limits are numbered from 1.
    for (std::size_t k = 1; k < vars.size(); ++k) f(vars[k]);
  };
  limits(form.Shown.PlotWInfo.MinMaxVarNo);
  limits(form.Shown.UndoPlotWInfo.MinMaxVarNo);
  for (const auto& plot : form.PlotList) {
    for (const auto& text : plot->PlotTextList)
      if (text->VarNo > 0) f(text->VarNo);
    // The limits are held three times for each plot, and all three must change together, or an
    // undo or a tab change would bring back old numbers.
    limits(plot->MinMaxVarNo);
    limits(plot->PlotWInfo.MinMaxVarNo);
    limits(plot->UndoPlotWInfo.MinMaxVarNo);
    for (const auto& line : plot->PlotInfoList) {
      if (line->TableNo != kParametricKind) continue;
      f(line->AxisVar[1]);
      f(line->AxisVar[2]);
      f(line->ContourVarNo);
      f(line->ContourColorVarNo);
    }
  }
}

// Numbers are collected as they stand, repeats included, and limits or columns of zero come along
// too.
static void CollectPlotTextVars(std::vector<std::int32_t>& refs) {
  if (!DocumentState().PlotForm) return;
  ForEachPlotVarRef([&refs](std::int32_t& n) { refs.push_back(n); });
}

// Visits the same places as CollectPlotTextVars, so what is reported as used is also what gets
// renumbered.
static void RenumberPlotTextVars(std::span<const std::int32_t> renumber) {
  if (!DocumentState().PlotForm) return;
  const auto size = static_cast<std::int32_t>(renumber.size());
  ForEachPlotVarRef([&](std::int32_t& n) {
    if (n <= 0) return;
    // `renumber` is indexed by the old number. With {0, 1, 3, 2}, variable 2 becomes 3 and 3
    // becomes 2, while 4 lies past the end and becomes 0, no variable.
    n = n < size ? renumber[static_cast<std::size_t>(n)] : 0;
  });
}

}  // namespace kyv

void kyv::RegisterPlotVariableRefs() {
  RegisterVariableRefHook({CollectPlotTextVars, RenumberPlotTextVars});
}

// Sets two callbacks: one follows tables that change their place, the other columns that move
// within a table. Neither makes a plot form when there is none.
void kyv::RegisterPlotTableRefs() {
  WindowLinks().TableOrderChanged = [](std::int32_t kind,
                                       std::span<const std::int32_t> new_ids) {
    if (!DocumentState().PlotForm) return;
    const auto size = static_cast<std::int32_t>(new_ids.size());
    for (const auto& plot : PlotFormState().PlotList) {
      for (const auto& line : plot->PlotInfoList) {
        PlotTableRef& ref = line->MTRDataPtr;
        if (ref.Kind != kind || ref.ID < 1) continue;
        // Indexed by the old ID, so {0, 2, 1} swaps tables 1 and 2. An ID past the end becomes 0.
        ref.ID = ref.ID < size ? new_ids[static_cast<std::size_t>(ref.ID)] : 0;
      }
    }
  };
  TableColumnsMoved() =
      [](std::int32_t kind, std::int32_t id,
         std::span<const std::int32_t> new_cols) {
        if (!DocumentState().PlotForm) return;
        const auto renumber = [&](std::int32_t& col) {
          // Unlike a table ID, a column outside the list keeps its number.
          if (col >= 1 && col < static_cast<std::int32_t>(new_cols.size()))
            col = new_cols[static_cast<std::size_t>(col)];
        };
        for (const auto& plot : PlotFormState().PlotList) {
          for (const auto& line : plot->PlotInfoList) {
            const PlotTableRef& ref = line->MTRDataPtr;
            // A reference with ID 0 names no particular table and is matched by kind alone.
            if (line->TableNo != kind || (ref.ID != 0 && ref.ID != id))
              continue;
            renumber(line->AxisVar[1]);
            renumber(line->AxisVar[2]);
            // Error bars carry their own table reference, so a column is renumbered only when both
            // its kind and its ID match the changed table.
            for (std::size_t k = 1; k <= 4; ++k)
              if (line->ErrorBarTableNo[k] == kind &&
                  line->ErrorBarTableIDNo[k] == id)
                renumber(line->ErrorBarColumnNo[k]);
          }
        }
      };
}
