// PlotUndo.cpp - undo copies of the shown plot and their exchange.
#include "plots/edit/PlotUndo.h"

#include <memory>
#include <new>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// Keeps one undo step for the shown plot by copying its lists record by record and later swapping
// the copies with the live lists. UndoType ties the calls together: MakeUndo adds the bits of the
// kinds it copied, doUndo swaps just those kinds, and ClearUndo resets it. Because doUndo swaps,
// calling it again reverses it.
template <class Rec>
static void AppendCopies(const std::vector<std::unique_ptr<Rec>>& from,
                         std::vector<std::unique_ptr<Rec>>& to) {
  for (const auto& item : from) to.push_back(std::make_unique<Rec>(*item));
}

}  // namespace kyv

void kyv::MakeUndo(PlotFormRec& form, std::uint8_t the_type) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  try {
    if ((the_type & kUPlotText) != 0) {
      // Zeroed before copying, so the live text and its copy both carry 0.
      for (const auto& t : plot->PlotTextList) t->MarkIt = 0.0L;
      AppendCopies(plot->PlotTextList, plot->UndoTextList);
    }
    if ((the_type & kUPlotObjects) != 0)
      AppendCopies(plot->PlotObjectList, plot->UndoObjectList);
    if ((the_type & kUPlotPlots) != 0) {
      form.Shown.UndoPlotWInfo = form.Shown.PlotWInfo;
      plot->UndoPlotPtr.clear();
      AppendCopies(plot->PlotInfoList, plot->UndoPlotPtr);
    }
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
    return;
  }
  // Reached only once the copies are complete, so a failed allocation adds no bits. Bits
  // accumulate: text, then objects, gives 0x01 | 0x02 = 0x03.
  form.Shown.UndoType |= the_type;
}

void kyv::ClearUndo(PlotFormRec& form) {
  if (MultiplePlotRec* plot = ShownPlotRec(form)) {
    plot->UndoTextList.clear();
    plot->UndoObjectList.clear();
    plot->UndoPlotPtr.clear();
  }
  form.Shown.UndoType = 0;
  StoreShownPlot(form, form.CurrentPlot);
}

void kyv::doUndo(PlotFormRec& form) {
  MultiplePlotRec* plot = ShownPlotRec(form);
  if (plot == nullptr) return;
  const std::uint8_t kinds = form.Shown.UndoType;
  if ((kinds & kUPlotText) != 0) {
    std::swap(plot->PlotTextList, plot->UndoTextList);
    UnselectAll(form);
  }
  if ((kinds & kUPlotObjects) != 0) {
    std::swap(plot->PlotObjectList, plot->UndoObjectList);
    // The index referred to the list just swapped out and may not fit the restored one.
    form.SelectedObjectNo = -1;
    UnselectAll(form);
  }
  if ((kinds & kUPlotPlots) != 0) {
    std::swap(form.Shown.PlotWInfo, form.Shown.UndoPlotWInfo);
    std::swap(plot->PlotInfoList, plot->UndoPlotPtr);
    UnselectAll(form);
  }
  StoreShownPlot(form, form.CurrentPlot);
}

kyv::PlotClipItems kyv::CutWithUndo(PlotFormRec& form) {
  ClearUndo(form);
  // Both copies must precede CuttoClip, which takes the selected items out of the live lists.
  if (NTextItemsSelected(form) > 0) MakeUndo(form, kUPlotText);
  if (NObjectItemsSelected(form) > 0) MakeUndo(form, kUPlotObjects);
  return CuttoClip(form);
}
