// PrintSelection.cpp - filling the Print dialog's item boxes and choosing
// the parts of an item.
#include "core/print/PrintSelection.h"

#include <cassert>

#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"

namespace kyv {

// Decides which boxes of the Print dialog are enabled and checked, and which parts of an item are
// chosen. Activate takes a snapshot of the registered items and, when doReset is set, lets FillBox
// set the boxes from window visibility, the last run's PrintWhich and the parts selected.
// ItemClick then toggles a box or reports that a part list is needed. PrintSelectModel works on
// its own list of checks and writes them back through SelectPart. Part choices are held behind the
// item's SelectPart, so a box must be set again whenever they change.
static constexpr std::string_view kKeyVariablesCaption = "Key Variables";
static constexpr std::string_view kMainDiagramCaption = "Main Diagram Window";

// None, all or some of the item's parts chosen.
static int StateByCount(const PrintItemView& item) {
  const int selected = item.SelectedParts();
  // Tested first, so an item without parts is unchecked although 0 of 0 are chosen. Two of three
  // parts give the grayed state.
  if (selected == 0) return kPrintBoxUnchecked;
  if (selected == static_cast<int>(item.Parts.size())) return kPrintBoxChecked;
  return kPrintBoxGrayed;
}

// Only the part on screen is chosen.
static void SelectOnlyCurrent(const PrintItemView& item) {
  for (int i = 0; i < static_cast<int>(item.Parts.size()); ++i)
    item.SelectPart(i, i == item.CurrentPart);
}

static int DiagramState(const PrintItemView& item, int which) {
  // Done before the test for parts, and only while no run has settled the choice since the
  // document reset.
  if (which == -1 && item.Visible) item.SelectPart(0, true);
  if (item.Parts.empty()) return kPrintBoxChecked;
  // The main diagram decides: without it the box is unchecked even if other diagram windows are
  // chosen.
  if (!item.PartSelected(0)) return kPrintBoxUnchecked;
  return item.AllPartsSelected() ? kPrintBoxChecked : kPrintBoxGrayed;
}

static int SolutionState(const PrintItemView& item) {
  const int count = static_cast<int>(item.Parts.size());
  for (int i = 0; i < count; ++i) {
    const bool key_variables =
        item.Parts[static_cast<std::size_t>(i)].Caption ==
        kKeyVariablesCaption;
    // The first tab and the key variables are chosen again at each fill; the other tabs keep the
    // choice they had.
    if (i == 0 || key_variables) item.SelectPart(i, true);
  }
  if (count <= 1) return kPrintBoxChecked;
  return StateByCount(item);
}

// Checked when the window shows, unless the last run says otherwise.
static int ByLastRun(int state, int which) {
  // A value of -1 matches neither test and leaves the state worked out from the window.
  if (which == 0) return kPrintBoxUnchecked;
  if (which == 1) return kPrintBoxChecked;
  return state;
}

static int ArraysState(const PrintItemView& item, int which) {
  int state = item.Visible ? kPrintBoxChecked : kPrintBoxUnchecked;
  if (item.Visible && which != 0) {
    // Adds the table on screen to those already chosen, unlike SelectOnlyCurrent. After a run that
    // did not print the arrays the parts are left alone.
    item.SelectPart(item.CurrentPart, true);
    state = StateByCount(item);
  }
  return ByLastRun(state, which);
}

static bool Unavailable(const PrintItemView& item, bool results) {
  if (!item.Registered || !item.Exists || item.Withheld) return true;
  const bool needs_results =
      item.Tag == kPrintSolution || item.Tag == kPrintResiduals;
  // Solution and residuals need a finished calculation, but a window that is already showing can
  // be printed without one.
  return needs_results && !results && !item.Visible;
}

}  // namespace kyv

kyv::PrintDialogModel::PrintDialogModel() {
  Color = SettingsState().FormatInfo.PrintColor;
  // The Report box is checked in the form and left so by activations.
  boxes_[Index(kPrintReport)].State = kPrintBoxChecked;
}

std::size_t kyv::PrintDialogModel::Index(int tag) {
  // Entry 0 of the box array belongs to no item. The assert disappears in builds with NDEBUG, so
  // callers must pass a valid tag.
  assert(tag > 0 && tag <= kPrintItemCount && "not a print item tag");
  return static_cast<std::size_t>(tag);
}

// The pointer leads into items_ and is no longer valid once Activate replaces the snapshot.
const kyv::PrintItemView* kyv::PrintDialogModel::Item(int tag) const {
  for (const PrintItemView& item : items_)
    if (item.Tag == tag) return &item;
  return nullptr;
}

void kyv::PrintDialogModel::Activate() {
  PrintJobState& s = PrintJob();
  s.PreviewTargetPage = 0;
  s.PrintPreview = false;
  // An empty range does not overwrite the dialog's text, so a range typed earlier is still there
  // after a job that printed all pages.
  if (!s.PageRangeText.empty()) RangeText = s.PageRangeText;
  AllPages = s.AllPages;
  items_ = PrintItems().Snapshot();
  // When this is false, as after a preview without errors, the snapshot is still renewed but the
  // boxes keep their states.
  if (doReset) {
    LineNumbers = s.LineNumbers;
    const bool results = DocumentState().CalcDone;
    for (const PrintItemView& item : items_) FillBox(item, results);
  }
  ActivateReport();
}

// A Report about to be printed shows its references' present values.
void kyv::PrintDialogModel::ActivateReport() const {
  const PrintBox& box = boxes_[Index(kPrintReport)];
  if (!box.Enabled || box.State == kPrintBoxUnchecked) return;
  const PrintItemView* report = Item(kPrintReport);
  if (report != nullptr && report->Item != nullptr && report->Item->Activate)
    report->Item->Activate();
}

void kyv::PrintDialogModel::FillBox(const PrintItemView& item, bool results) {
  PrintBox& box = boxes_[Index(item.Tag)];
  if (Unavailable(item, results) ||
      (item.Tag == kPrintPlots && item.Parts.empty())) {
    box = PrintBox{};
    return;
  }
  box.Enabled = true;
  const int which = PrintJob().PrintWhich[Index(item.Tag)];
  switch (item.Tag) {
    case kPrintDiagram:
      box.State = DiagramState(item, which);
      return;
    case kPrintParametric:
    case kPrintLookup:
    case kPrintIntegral:
      // After a run the parts chosen then still stand, so the table on screen replaces them only
      // while nothing has been settled since the reset.
      if (which == -1 && item.Visible) SelectOnlyCurrent(item);
      box.State = StateByCount(item);
      return;
    case kPrintPlots:
      // Before the first run all plots are chosen; later fills count what is selected.
      if (which == -1)
        for (int i = 0; i < static_cast<int>(item.Parts.size()); ++i)
          item.SelectPart(i, true);
      box.State = StateByCount(item);
      return;
    // Keeps the state from the constructor or from the user's clicks.
    case kPrintReport:
      return;
    case kPrintSolution:
      box.State = SolutionState(item);
      return;
    case kPrintArrays:
      box.State = ArraysState(item, which);
      return;
    default:
      box.State = ByLastRun(
          item.Visible ? kPrintBoxChecked : kPrintBoxUnchecked, which);
      return;
  }
}

kyv::PrintClick kyv::PrintDialogModel::ItemClick(int tag) {
  const PrintItemView* item = Item(tag);
  PrintBox& box = boxes_[Index(tag)];
  if (item == nullptr || !box.Enabled) return PrintClick::Ignored;
  // A solution box can be enabled just because its window shows; a click still does nothing until
  // the calculation is done.
  if (tag == kPrintSolution && !DocumentState().CalcDone)
    return PrintClick::Ignored;
  const bool single = item->Parts.size() <= 1;
  // With two or more parts nothing changes here; the result tells the caller to let the user pick.
  // An item with no parts counts as single and falls through to the plain toggle.
  if (PrintItemHasParts(tag) && !single) return PrintClick::Select;
  if (PrintItemHasParts(tag) && !item->Parts.empty()) {
    // The part's own state is inverted, not the box's, so the two agree afterwards even if they
    // differed before.
    const bool on = !item->PartSelected(0);
    item->SelectPart(0, on);
    box.State = on ? kPrintBoxChecked : kPrintBoxUnchecked;
    return PrintClick::Toggled;
  }
  // A grayed box goes to unchecked, like a checked one.
  box.State = box.State == kPrintBoxUnchecked ? kPrintBoxChecked
                                              : kPrintBoxUnchecked;
  // Comes after the toggle because ActivateReport reads the new state and does nothing when the
  // box has just been unchecked.
  if (tag == kPrintReport) ActivateReport();
  return PrintClick::Toggled;
}

void kyv::PrintDialogModel::UnselectAll() {
  LineNumbers = false;
  for (PrintBox& box : boxes_) box.State = kPrintBoxUnchecked;
  for (const PrintItemView& item : items_) {
    // Items with several parts, other than plots, lose their check mark but keep their part
    // choices.
    if (!PrintItemHasParts(item.Tag)) continue;
    // Every plot: a box unchecked over chosen plots would choose them
    // again at the next activation.
    if (item.Tag == kPrintPlots || item.Parts.size() == 1)
      for (int i = 0; i < static_cast<int>(item.Parts.size()); ++i)
        item.SelectPart(i, false);
  }
}

// ---------------------------------------------------------------------

namespace kyv {

static std::string SelectCaption(int window_id) {
  switch (window_id) {
    case kPrintSolution:
      return "Select Solution Windows to print";
    case kPrintParametric:
      return "Select Parametric Tables to print";
    case kPrintLookup:
      return "Select Lookup Tables to print";
    case kPrintDiagram:
      return "Select Diagram Windows to print";
    case kPrintArrays:
      return "Select Arrays Tables to print";
    case kPrintPlots:
      return "Select Plots to print";
    case kPrintIntegral:
      return "Select Integral Tables to print";
    default:
      return {};
  }
}

static constexpr int kLookupTablesHelpContext = 174;

// The table kinds for which Cancel brings back both the part choices and the box state that fits
// them.
static bool IsRestoredTableKind(int window_id) {
  return window_id == kPrintParametric || window_id == kPrintLookup ||
         window_id == kPrintIntegral;
}

}  // namespace kyv

// Entries and Checked run parallel to the item's parts, so index i means part i in all three. An
// unnamed first plot is listed as "Plot 1".
kyv::PrintSelectModel::PrintSelectModel(const PrintItemView& item)
    : WindowID(item.Tag), Caption(SelectCaption(item.Tag)), item_(item) {
  if (WindowID == kPrintLookup) HelpContext = kLookupTablesHelpContext;
  for (std::size_t i = 0; i < item.Parts.size(); ++i) {
    std::string entry = item.Parts[i].Caption;
    if (WindowID == kPrintDiagram && i == 0) entry = kMainDiagramCaption;
    if (WindowID == kPrintPlots && entry.empty())
      entry = "Plot " + std::to_string(i + 1);
    Entries.push_back(std::move(entry));
    Checked.push_back(item.PartSelected(static_cast<int>(i)));
  }
  // The choices as they were on opening, which Cancel writes back for tables and plots.
  HoldPrintSelected = Checked;
  for (const bool c : Checked) HoldNSelected += c ? 1 : 0;
}

// Writes the checks through to the item and derives the box state from their number: 0 is
// unchecked, 3 of 3 checked, 2 of 3 grayed. An empty list is unchecked.
void kyv::PrintSelectModel::OKBtnClick() {
  int selected = 0;
  for (std::size_t i = 0; i < Checked.size(); ++i) {
    item_.SelectPart(static_cast<int>(i), Checked[i]);
    selected += Checked[i] ? 1 : 0;
  }
  if (selected == 0)
    cbState = kPrintBoxUnchecked;
  else if (selected == static_cast<int>(Checked.size()))
    cbState = kPrintBoxChecked;
  else
    cbState = kPrintBoxGrayed;
}

void kyv::PrintSelectModel::AllButtonClick() {
  Checked.assign(Checked.size(), true);
  // The choice takes effect at once, without waiting for OK. The held copy is not touched, so a
  // later Cancel can still write it back.
  OKBtnClick();
}

void kyv::PrintSelectModel::NoneButtonClick() {
  Checked.assign(Checked.size(), false);
  OKBtnClick();
}

void kyv::PrintSelectModel::CancelBtnClick() {
  cbState = kPrintBoxUnchecked;
  // Solution, diagram and arrays leave here: their parts stay as they are and the box state
  // returned is unchecked.
  if (!IsRestoredTableKind(WindowID) && WindowID != kPrintPlots) return;
  for (std::size_t i = 0; i < HoldPrintSelected.size(); ++i)
    item_.SelectPart(static_cast<int>(i), HoldPrintSelected[i]);
  if (!IsRestoredTableKind(WindowID) || HoldNSelected == 0) return;
  // The held count gives the tables their earlier box state: 3 of 3 is checked, 1 of 3 grayed. A
  // count of 0 has already returned as unchecked.
  cbState = HoldNSelected == static_cast<int>(HoldPrintSelected.size())
                ? kPrintBoxChecked
                : kPrintBoxGrayed;
}
