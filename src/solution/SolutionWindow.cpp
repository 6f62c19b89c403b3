// SolutionWindow.cpp - the Solution window's tab strip, activation and event
// operations on the shared records.
#include "solution/SolutionWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/dialogs/WindowClicks.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solution/SolutionText.h"
#include "tables/data/ArraysColumnFormats.h"

namespace kyv {

static constexpr std::string_view kComplexCaption = "Solution (Complex Mode)";
static constexpr std::string_view kPlainCaption = "Solution";
static constexpr std::string_view kKeyVarPickerCaption = "Select Key Variable";
// A drag shorter than this leaves the other selected key variables alone.
static constexpr std::int32_t kDragSlack = 3;

// Routine numbers start at 1. A number out of range gives null, and so does an empty table slot,
// so callers test the result.
static FuncProcRec* SolutionWindowRoutine(std::int32_t n) {
  Globals& g = G();
  if (n < 1 || n > g.NFuncProcs) return nullptr;
  return g.FuncProcTable[static_cast<std::size_t>(n)].get();
}

static bool IsModuleName(std::string_view name) {
  return !name.empty() && name.front() == '@';
}

// The internal "@" name of a module variable is not shown: its dialog gets an empty caption.
static std::string DialogCaption(const VariableRec& v) {
  return IsModuleName(v.Name) ? std::string() : v.Name;
}

// Key variable comments are indexed by variable number. A separator is the comment equal to
// kKeyVarSeparatorComment; another comment counts as text, which KeyVarPopup and Properties treat
// differently.
static bool IsSeparator(std::int32_t var_no) {
  const auto& comments = G().KeyVarComments;
  return var_no >= 0 && static_cast<std::size_t>(var_no) < comments.size() &&
         comments[static_cast<std::size_t>(var_no)] == kKeyVarSeparatorComment;
}

// Only ever sets the flag, so Activate has to reset it before going through the names.
static void MarkNames(const std::string& name, bool& superscripts) {
  if (name.find('|') != std::string::npos) superscripts = true;
}

// The kept flag comes back only to results still current: a calculation
// since the activation may have dropped them.
static bool HeldUncertainty(bool held) {
  return held && G().UncertaintyResults.Current;
}

}  // namespace kyv

using kyv::SolutionWindowModel;

// Rebuilds the tabs, clears old click rectangles and renews the key variable list; OpenDialog runs
// it again after an accepted dialog. A tab's Object tells what it shows: 0 the main program, -n
// routine n, b block b of BlockList, and reserved constants for the special tabs.
void SolutionWindowModel::Activate(bool printing) {
  Globals& g = G();
  DoUnderlineKeyVars = Inverted = ButtonDown = false;
  // Remembered because TabControlChange switches Shown with the tab; Deactivate puts it back from
  // here.
  HoldDoingUncertainty = g.UncertaintyResults.Shown;
  ClearUnitsCheck();
  // Printing stops here, so the tabs, rectangles and selection of the window stay as they are.
  if (printing) return;
  ActivateTime = g.clock->TickCount();
  Caption = std::string(g.FormatInfo.doComplex ? kComplexCaption : kPlainCaption);

  HasSuperscripts = false;
  for (const auto& block : g.BlockList) {
    if (!block) continue;
    for (const std::int32_t n : AlphabeticalVars(*block)) {
      VariableRec* v = VariableAt(*block, n);
      if (!v) continue;
      // Rectangles are filled again by the next layout; old ones would still catch clicks where
      // nothing is drawn now.
      v->SolnRect = {};
      MarkNames(v->Name, HasSuperscripts);
    }
  }

  const bool uncertainty = g.UncertaintyResults.Shown;
  const bool show_local = g.FormatInfo.ShowLocal;
  TabStripShown = show_local || uncertainty;
  Tabs.clear();
  // -1 stands for no tab chosen. TabName and TabObject then read the first tab, and DoubleClick
  // turns it into 0 when the strip is shown.
  int remembered = -1;
  if (uncertainty) {
    Tabs.push_back({std::string(kUncertaintyTabCaption), kUncertaintyTabObject});
    Tabs.push_back({std::string(kSolutionTabCaption), 0});
    // Needs HoldDoingUncertainty and the tabs set above, since it derives Shown from the one and
    // looks up its Object in the other.
    TabControlChange(0);
  } else if (show_local) {
    // A new window shows Main selected.
    remembered = std::max(SelectedTab, 0);
    Tabs.push_back({std::string(kMainTabCaption), 0});
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      FuncProcRec* r = SolutionWindowRoutine(n);
      if (!r) continue;
      for (ParRec* p = r->FirstParHndl; p; p = p->next) {
        // Done for the locals of each routine, also those that get no tab below.
        p->Selected = false;
        p->SolnRect = {};
        MarkNames(p->Name, HasSuperscripts);
      }
      // A tab goes only to a called routine outside the libraries that has a local to list, and
      // only while there is room. The loop still runs on past the limit to clear the remaining
      // locals.
      if (static_cast<int>(Tabs.size()) < kMaxSolutionTabs && !r->FromLibrary &&
          FirstListedPar(*r) && r->Called)
        Tabs.push_back({r->Name, -n});
    }
  }

  bool key_vars = false;
  if (g.MainBlock) {
    for (const std::int32_t n : AlphabeticalVars(*g.MainBlock)) {
      const VariableRec* v = VariableAt(*g.MainBlock, n);
      if (v && v->KeyVarNo > 0) {
        key_vars = true;
        break;
      }
    }
  }
  // Rebuilt even without key variables, so that no stale entry stays.
  RebuildKeyVarList();
  if (key_vars)
    Tabs.push_back(
        {std::string(kKeyVariablesTabCaption), kKeyVariablesTabObject});

  const auto blocks = static_cast<std::int32_t>(g.BlockList.size());
  // Entry 0 is the main program, which has its tab already. The limit stops only routine and
  // module tabs; the Key Variables and macro tabs are added regardless of it.
  for (std::int32_t b = 1; b < blocks; ++b) {
    const BlockRec* block = g.BlockList[static_cast<std::size_t>(b)].get();
    if (static_cast<int>(Tabs.size()) >= kMaxSolutionTabs) break;
    if (!block || block->isExternal || block->HasError || !block->inUse)
      continue;
    Tabs.push_back({block->Name, b});
  }

  if (!g.MacroVarList.empty() || PlaysMacroInWindow())
    Tabs.push_back(
        {std::string(kMacroVariablesTabCaption), kMacroVariablesTabObject});

  // The tab is remembered by index, not by name. If fewer tabs remain, the first is selected:
  // index 3 with 3 tabs becomes 0.
  SelectedTab = remembered < static_cast<int>(Tabs.size()) ? remembered : 0;
  // The user may have formatted array columns in the Arrays window.
  TakeArraysColumnFormats();
  // The grid belongs to the first tab, or to the window without a chosen tab, so SelectedTab must
  // be settled before this.
  SensitivityGridShown = g.MinMaxState.IsResult &&
                         g.SensitivityResult.Computed && SelectedTab <= 0;
}

// Undoes what changing tabs did to Shown, unless the results have been dropped since the
// activation.
void SolutionWindowModel::Deactivate() {
  G().UncertaintyResults.Shown = kyv::HeldUncertainty(HoldDoingUncertainty);
}

// The strip can be hidden while Tabs still holds module or key variable entries, so TabStripShown
// is tested as well as the list.
std::string SolutionWindowModel::TabName() const {
  if (!TabStripShown || Tabs.empty()) return std::string(kMainTabCaption);
  return Tabs[static_cast<std::size_t>(std::max(SelectedTab, 0))].Caption;
}

std::int32_t SolutionWindowModel::TabObject() const {
  if (!TabStripShown || Tabs.empty()) return 0;
  return Tabs[static_cast<std::size_t>(std::max(SelectedTab, 0))].Object;
}

// The main block also stands in for tabs that are no module's, and for a module merged into the
// main program. It can be null when there is no main program, which callers have to test.
kyv::BlockRec* SolutionWindowModel::TabBlock() const {
  Globals& g = G();
  const std::int32_t obj = TabObject();
  if (obj <= 0 || obj >= kKeyVariablesTabObject ||
      obj >= static_cast<std::int32_t>(g.BlockList.size()))
    return g.MainBlock;
  BlockRec* block = g.BlockList[static_cast<std::size_t>(obj)].get();
  return (!block || block->AppendtoMain) ? g.MainBlock : block;
}

// A module tab for which TabBlock falls back to the main block is a merged module. Routine tabs
// come out as Block, so TabKey and SpaceKey ask OnRoutineTab before they use the kind.
kyv::SolutionTabKind SolutionWindowModel::TabKind() const {
  if (!TabStripShown) return SolutionTabKind::Hidden;
  const std::int32_t obj = TabObject();
  if (obj == kKeyVariablesTabObject) return SolutionTabKind::KeyVariables;
  if (obj == kUncertaintyTabObject) return SolutionTabKind::Uncertainty;
  if (obj > 0 && obj < kKeyVariablesTabObject && TabBlock() == G().MainBlock)
    return SolutionTabKind::MergedModule;
  return SolutionTabKind::Block;
}

void SolutionWindowModel::TabControlChange(int index) {
  Globals& g = G();
  SelectedTab = index;
  // In uncertainty mode the first two tabs are Uncertainty Results and Solution; both keep the
  // results shown, later tabs switch them off.
  g.UncertaintyResults.Shown =
      kyv::HeldUncertainty(HoldDoingUncertainty) && index < 2;
  // Emptied before the early returns, so that a tab other than a routine's holds no locals of the
  // previous one.
  FuncParTabHndlList.clear();
  const std::int32_t obj = TabObject();
  if (obj >= 0) return;
  const FuncProcRec* r = SolutionWindowRoutine(-obj);
  if (!r) return;
  for (ParRec* p = r->FirstParHndl; p; p = p->next) {
    // Locals without a value and hidden ones (Show 0) are left out, so the Tab key does not stop
    // at them.
    if (p->Value == kNotSet || p->Value == kNoValue || p->Show == 0) continue;
    // With an array table the elements are not listed one by one.
    if (r->UseArrayTable && IsArrayElementName(p->Name)) continue;
    FuncParTabHndlList.push_back(p);
  }
  // Stable, so that locals whose names compare equal keep the order of the routine's chain.
  std::stable_sort(FuncParTabHndlList.begin(), FuncParTabHndlList.end(),
                   [](const ParRec* a, const ParRec* b) {
                     return CompareArrayVarNames(a->Name, b->Name) < 0;
                   });
}

bool SolutionWindowModel::StepTab(int step) {
  const auto count = static_cast<int>(Tabs.size());
  if (!TabStripShown || count <= 1) return false;
  // Wraps round at both ends. The added count is needed because the remainder of a negative number
  // is negative: with 4 tabs, a step of -1 from 0 gives (-1 + 4) % 4 = 3.
  const int index = ((std::max(SelectedTab, 0) + step) % count + count) % count;
  TabControlChange(index);
  return true;
}

void SolutionWindowModel::Unselect() {
  UnselectSolution(Sel, OnKeyVariablesTab());
}

void SolutionWindowModel::doUndo() { DoFormatUndo(BackupList); }

// Only notes the request after clearing the old selection; no item is selected here.
void SolutionWindowModel::BeginSelectAll() {
  Unselect();
  doSelectAll = true;
}

void SolutionWindowModel::FillLayoutInputs(SolutionLayoutInputs& in) const {
  in.TabStripShown = TabStripShown;
  in.SelectedTabIndex = SelectedTab;
  in.TabCaptions.clear();
  for (const SolutionTab& t : Tabs) in.TabCaptions.push_back(t.Caption);
  in.UnitProblems = UnitProblems;
}

// MouseDown tests clicks against these boxes and VariableDoubleClick uses the line height, so they
// must come from the layout now on screen.
void SolutionWindowModel::TakeLayout(const SolutionDisplay& display,
                                     int line_height) {
  WarningBox = display.WarningBox;
  ArraysBox = display.ArraysBox;
  LineHeight = line_height;
}

// Not a mere query: a hit also changes the selection. `block` counts only on tabs other than Key
// Variables and routine tabs, which search their own items.
bool SolutionWindowModel::HitTest(BlockRec* block, std::int32_t x,
                                  std::int32_t y) {
  Globals& g = G();
  const std::int32_t obj = TabObject();
  if (obj == kKeyVariablesTabObject) return HitKeyVar(Sel, x, y) != 0;
  if (OnRoutineTab()) {
    const FuncProcRec* r = SolutionWindowRoutine(-obj);
    for (ParRec* p = r ? r->FirstParHndl : nullptr; p; p = p->next) {
      if (!RectHolds(p->SolnRect, x, y)) continue;
      LastParHndl = SelectedParHndl = p;
      // A click toggles, so a local that is still selected when the click adds to the selection is
      // unselected.
      p->Selected = !p->Selected;
      return true;
    }
    return false;
  }
  if (!block) return false;
  const bool uncertainty = g.UncertaintyResults.Shown;
  const std::int32_t n =
      HitVariable(Sel, *block, x, y, g.FormatInfo.UseArrayWindow && !uncertainty,
                  SelectedTab <= 0);
  if (n == 0) return false;
  // Only a calculated variable sets SelectedUncertVar, to its position from 1; a click on a
  // measured one leaves it unchanged.
  if (obj == kUncertaintyTabObject && Sel.LastSelVarNo == n) {
    const auto& calc = g.UncertaintyResults.CalculatedVars;
    const auto it = std::find(calc.begin(), calc.end(), n);
    if (it != calc.end())
      Sel.SelectedUncertVar = static_cast<std::int32_t>(it - calc.begin()) + 1;
  }
  return true;
}

// The blocks after the main program named as the tab, each given in turn
// to a hit test or a double click, until one hits.
bool SolutionWindowModel::HitBlocksOfTab(std::int32_t x, std::int32_t y,
                                         bool dbl) {
  Globals& g = G();
  const std::string name = TabName();
  for (std::size_t b = 1; b < g.BlockList.size(); ++b) {
    BlockRec* block = g.BlockList[b].get();
    // Several blocks can bear the name of the tab, so a miss in one goes on to the next. Case is
    // ignored.
    if (!block || !EqualsNoCase(block->Name, name)) continue;
    if (dbl ? VariableDoubleClick(block, x, y) : HitTest(block, x, y))
      return true;
  }
  return false;
}

kyv::SolutionClick SolutionWindowModel::MouseDown(std::int32_t x,
                                                  std::int32_t y,
                                                  std::int32_t window_y,
                                                  bool add) {
  Globals& g = G();
  // Tested before anything changes: a click that does not count leaves the selection alone and
  // starts no drag.
  if (!ClickCountsAfterActivation(ActivateTime)) return SolutionClick::Ignored;
  ButtonDown = true;
  DraggingKeyVar = false;
  // With `add` the earlier selection stays and the clicked item joins it.
  if (!add) Unselect();
  HitY = window_y;
  bool hit = false;
  if (g.FormatInfo.ShowLocal && !g.UncertaintyResults.Shown)
    hit = HitBlocksOfTab(x, y, false);
  // Also the way to the Key Variables and routine tabs, where HitTest does not need the block.
  if (!hit) hit = HitTest(g.MainBlock, x, y);
  if (hit) return SolutionClick::Hit;
  if (RectHolds(WarningBox, x, y)) return SolutionClick::Warnings;
  if (RectHolds(ArraysBox, x, y)) return SolutionClick::Arrays;
  // A click on empty space clears the selection even with `add`.
  Unselect();
  return SolutionClick::Unselected;
}

// A drag needs the button held, the Key Variables tab and an item that was hit; if one is lacking,
// a drag under way is given up and MouseUp drops nothing.
bool SolutionWindowModel::MouseMove(std::int32_t window_y) {
  if (!ButtonDown || !OnKeyVariablesTab() || Sel.LastHitVarNo <= 0) {
    DraggingKeyVar = false;
    return false;
  }
  // Either way: a drag upwards unselects the others as one downwards does.
  if (std::abs(window_y - HitY) > kDragSlack) {
    BlockRec* main = G().MainBlock;
    for (const std::int32_t n : G().KeyVarList) {
      VariableRec* v = main ? VariableAt(*main, n) : nullptr;
      // The sign of Show marks selection: negative is selected, positive is not, 0 is hidden.
      // Flipping it unselects without losing the format held in its size.
      if (v && n != Sel.LastHitVarNo && v->Show < 0) v->Show = -v->Show;
    }
  }
  // Set by a move within the slack too, so MouseUp then also calls DropKeyVar.
  DraggingKeyVar = true;
  return true;
}

bool SolutionWindowModel::MouseUp(std::int32_t y) {
  ButtonDown = false;
  if (!DraggingKeyVar) return false;
  DraggingKeyVar = false;
  DropKeyVar(Sel.LastHitVarNo, y);
  return true;
}

// The dialog is a callback; without one nothing changes and the result is false, as when it is
// cancelled.
bool SolutionWindowModel::OpenDialog(const FormatDialogRequest& request) {
  if (!FormatDialog) return false;
  // Saved because Activate may select another tab; it is restored below if the index still exists.
  const int tab = SelectedTab;
  const bool ok = FormatDialog(request);
  // The dialog's changes are shown from freshly rebuilt data.
  if (ok) Activate();
  if (tab < static_cast<int>(Tabs.size())) SelectedTab = tab;
  return ok;
}

void SolutionWindowModel::OpenVariableDialog(BlockRec& block,
                                             std::int32_t var_no) {
  const VariableRec* v = VariableAt(block, var_no);
  if (!v) return;
  OpenDialog({var_no, 0, DialogCaption(*v), nullptr, &block});
}

// Selects the first visible variable of the block under the point and opens its dialog. The result
// tells whether one was found, not whether the dialog was accepted.
bool SolutionWindowModel::VariableDoubleClick(BlockRec* block, std::int32_t x,
                                              std::int32_t y) {
  Globals& g = G();
  if (!block) return false;
  // Cleared before the search, so a miss leaves no earlier variable for Properties to act on.
  SelectedVarNo = SelectedKeyVarNo = 0;
  const bool main_tab = TabName() == kMainTabCaption;
  const bool uncertainty_tab = TabObject() == kUncertaintyTabObject;
  const auto calc =
      static_cast<std::int32_t>(g.UncertaintyResults.CalculatedVars.size());
  // Every measured variable is listed under each calculated one; only the
  // first listing holds the rectangle.
  std::int32_t hy = y;
  do {
    for (const std::int32_t n : AlphabeticalVars(*block)) {
      VariableRec* v = VariableAt(*block, n);
      if (!v || v->Show == 0 || !RectHolds(v->SolnRect, x, hy)) continue;
      // The Main tab passes over the variables of modules, even where one has a rectangle at this
      // point.
      if (main_tab && IsModuleName(v->Name)) continue;
      // Only a positive Show is turned round; negating a selected variable would unselect it.
      if (v->Show > 0) v->Show = -v->Show;
      SelectedVarNo = n;
      OpenVariableDialog(*block, n);
      return true;
    }
    if (!uncertainty_tab) break;
    hy -= (calc + 2) * std::max(1, LineHeight);
  } while (hy > 0);
  return false;
}

// Works from SelectedVarNo, which the caller must set first. The caption tells what Properties
// will do: delete a separator, edit a text, or, left at its default, open a variable's dialog.
kyv::SolutionPopup SolutionWindowModel::KeyVarPopup(bool at_centre) {
  SolutionPopup popup;
  popup.Open = true;
  popup.AtCentre = at_centre;
  popup.PropertiesEnabled = true;
  const VariableRec* v =
      G().MainBlock ? VariableAt(*G().MainBlock, SelectedVarNo) : nullptr;
  if (v && v->isKeyVarComment)
    popup.PropertiesCaption =
        IsSeparator(SelectedVarNo) ? "Delete Separator" : "Edit Text";
  return popup;
}

// Positions in the key variable list count from 1, so 0 can mean not found.
std::int32_t SolutionWindowModel::LocateKeyVar(std::int32_t var_no) const {
  const auto& list = G().KeyVarList;
  const auto it = std::find(list.begin(), list.end(), var_no);
  return it == list.end() ? 0
                          : static_cast<std::int32_t>(it - list.begin()) + 1;
}

// The popup is returned closed unless the Key Variables tab is shown; on other tabs the dialog
// opens from here.
kyv::SolutionPopup SolutionWindowModel::DoubleClick(std::int32_t x,
                                                    std::int32_t y) {
  Globals& g = G();
  SolutionPopup popup;
  if (TabStripShown && SelectedTab < 0 && !Tabs.empty()) TabControlChange(0);
  if (OnKeyVariablesTab()) {
    SelectedKeyVarNo = SelectedVarNo = 0;
    BlockRec* main = g.MainBlock;
    for (const std::int32_t n : g.KeyVarList) {
      const VariableRec* v = main ? VariableAt(*main, n) : nullptr;
      if (!v || !RectHolds(v->SolnRect, x, y)) continue;
      SelectedVarNo = n;
      SelectedKeyVarNo = LocateKeyVar(n);
      popup = KeyVarPopup(false);
      break;
    }
    if (!popup.Open) {
      // A double click beside the items still opens the popup, with the end of the list as the
      // place for a new item.
      SelectedKeyVarNo = kKeyVarListEnd;
      popup.Open = true;
    }
  } else {
    bool hit = false;
    if (g.FormatInfo.ShowLocal && OnRoutineTab()) {
      const std::int32_t func_no = -TabObject();
      const FuncProcRec* r = SolutionWindowRoutine(func_no);
      for (ParRec* p = r ? r->FirstParHndl : nullptr; p; p = p->next) {
        if (!RectHolds(p->SolnRect, x, y)) continue;
        LastParHndl = p;
        p->Selected = true;
        OpenDialog({0, func_no, p->Name, p, nullptr});
        break;
      }
      // Main-program rectangles left from another tab are no targets here.
      hit = true;
    } else if (g.FormatInfo.ShowLocal) {
      hit = HitBlocksOfTab(x, y, true);
    }
    if (!hit) hit = VariableDoubleClick(g.MainBlock, x, y);
    // With no rectangle hit, the last selected variable is taken, from the block whose Tag was
    // noted with it, or the main block if none has that Tag.
    if (!hit && Sel.LastSelVarNo > 0) {
      BlockRec* block = g.MainBlock;
      for (const auto& b : g.BlockList)
        if (b && b->Tag == Sel.LastActiveBlockTag) block = b.get();
      const VariableRec* v =
          block ? VariableAt(*block, Sel.LastSelVarNo) : nullptr;
      if (v) OpenDialog({Sel.LastSelVarNo, 0, v->Name, nullptr, block});
    }
  }
  Unselect();
  // Makes MouseDown treat the next click as one following an activation.
  ActivateTime = g.clock->TickCount();
  return popup;
}

// Opens one dialog or popup at most, for the first selected item, however many are selected.
kyv::SolutionPopup SolutionWindowModel::EnterKey() {
  Globals& g = G();
  SolutionPopup popup;
  if (OnRoutineTab()) {
    if (SelectedParHndl)
      OpenDialog({0, -TabObject(), SelectedParHndl->Name, SelectedParHndl,
                  nullptr});
    Unselect();
    return popup;
  }
  BlockRec* main = g.MainBlock;
  if (!main) return popup;
  if (OnKeyVariablesTab()) {
    SelectedKeyVarNo = SelectedVarNo = 0;
    const auto& list = g.KeyVarList;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const VariableRec* v = VariableAt(*main, list[i]);
      if (!v || v->Show >= 0) continue;
      SelectedKeyVarNo = static_cast<std::int32_t>(i) + 1;
      SelectedVarNo = list[i];
      // Returns without Unselect, so the item stays selected while its popup is open.
      return KeyVarPopup(true);
    }
    return popup;
  }
  BlockRec* block =
      TabObject() == kUncertaintyTabObject ? main : TabBlock();
  if (!block) return popup;
  // The first selected variable in alphabetical order gets the dialog.
  for (const std::int32_t n : AlphabeticalVars(*block)) {
    const VariableRec* v = VariableAt(*block, n);
    if (!v || v->Show >= 0) continue;
    OpenVariableDialog(*block, n);
    break;
  }
  Unselect();
  return popup;
}

std::int32_t SolutionWindowModel::TabKey(bool shift) {
  // With Shift the selection is kept, so repeated Tab keys extend it.
  if (!shift) Unselect();
  if (!OnRoutineTab())
    return SelectNextItem(Sel, TabKind(), TabBlock(), TabObject());
  const auto& list = FuncParTabHndlList;
  if (list.empty()) return 0;
  auto it = std::find(list.begin(), list.end(), SelectedParHndl);
  // After the last local, or when the current one is not in the list, it starts again at the
  // first.
  it = (it == list.end() || it + 1 == list.end()) ? list.begin() : it + 1;
  SelectedParHndl = *it;
  SelectedParHndl->Selected = !SelectedParHndl->Selected;
  return 0;
}

std::int32_t SolutionWindowModel::SpaceKey() {
  if (!OnRoutineTab()) return ToggleCursorItem(Sel, TabKind(), TabBlock());
  if (SelectedParHndl) SelectedParHndl->Selected = !SelectedParHndl->Selected;
  return 0;
}

kyv::SolutionPopup SolutionWindowModel::InsertKey() {
  SolutionPopup popup;
  if (!OnKeyVariablesTab()) return popup;
  const std::int32_t pos = LastSelectedKeyVar();
  // A new item goes to the place of the last selected one, or after the end: with 5 items and none
  // selected, 6.
  SelectedKeyVarNo =
      pos > 0 ? pos : static_cast<std::int32_t>(G().KeyVarList.size()) + 1;
  // The popup is for an insertion, so no variable is left for Properties to open.
  SelectedVarNo = 0;
  popup.Open = true;
  popup.AtCentre = true;
  return popup;
}

bool SolutionWindowModel::DeleteKey() {
  // The tab is tested first; elsewhere the key deletes nothing.
  return OnKeyVariablesTab() && DeleteSelectedKeyVar();
}

void SolutionWindowModel::Properties() {
  Globals& g = G();
  // Beeps only when neither a place nor a variable is chosen. A place alone, as InsertKey leaves
  // it, passes here and ends quietly at the next test.
  if (SelectedKeyVarNo <= 0 && SelectedVarNo <= 0) {
    BeepThrottled();
    return;
  }
  if (SelectedVarNo <= 0 || !g.MainBlock) return;
  const VariableRec* v = VariableAt(*g.MainBlock, SelectedVarNo);
  if (!v) return;
  // A separator has no text to edit, so it is removed at once. RemoveKeyVar takes a position,
  // hence the lookup by variable number.
  if (v->isKeyVarComment && IsSeparator(SelectedVarNo)) {
    const std::int32_t pos = LocateKeyVar(SelectedVarNo);
    if (pos > 0) RemoveKeyVar(pos);
    return;
  }
  OpenVariableDialog(*g.MainBlock, SelectedVarNo);
}

bool SolutionWindowModel::AddKeyVariable() {
  Globals& g = G();
  if (!OpenDialog({0, 0, std::string(kKeyVarPickerCaption), nullptr,
                   g.MainBlock}))
    return false;
  // An accepted dialog can still leave the list empty; there is nothing to place then.
  if (g.KeyVarList.empty()) return true;
  // The variable just picked is taken to be the last of the list and is moved to the place chosen
  // earlier in SelectedKeyVarNo.
  PlaceNewKeyVar(g.KeyVarList.back(), SelectedKeyVarNo, false);
  return true;
}

bool SolutionWindowModel::AddSeparator() {
  return AddKeyVarItem(true, SelectedKeyVarNo) != 0;
}

bool SolutionWindowModel::AddText() {
  Globals& g = G();
  // The item is made before the dialog opens, because the dialog needs its variable number; 0
  // means none was made.
  const std::int32_t var_no = AddKeyVarItem(false, SelectedKeyVarNo);
  if (var_no == 0) return false;
  if (!OpenDialog({var_no, 0, std::string(), nullptr, g.MainBlock})) {
    // Takes the item out again, or a cancelled dialog would leave an empty text in the list.
    CancelKeyVarText(var_no);
    return false;
  }
  // A text confirmed empty has left the list: nothing is moved then.
  PlaceNewKeyVar(var_no, SelectedKeyVarNo, true);
  return true;
}
