// SolutionWindow.h - the Solution window without its widgets: the tab strip
// and what activation rebuilds, the tab change, and what clicks, double
// clicks, keys and the pop-up menu do, on the shared records. The window
// maps its events onto these operations and paints the layout; the tests
// drive them without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solution/SolutionEditing.h"
#include "solution/SolutionLayout.h"

namespace kyv {

struct BlockRec;
struct ParRec;

// Objects of the tabs besides "Main" (0), routines (minus their number)
// and SUBPROGRAM or MODULE blocks (their index in the block list).
inline constexpr std::int32_t kKeyVariablesTabObject = 991;
inline constexpr std::int32_t kUncertaintyTabObject = 999;
inline constexpr std::int32_t kMacroVariablesTabObject = 9999;
// Most tabs made for routines and blocks.
inline constexpr int kMaxSolutionTabs = 750;
// Tabs that remember the window's size.
inline constexpr int kSizedSolutionTabs = 20;
// KeyVarList position that stands for "after the last entry".
inline constexpr std::int32_t kKeyVarListEnd = 32766;

struct SolutionTab {
  std::string Caption;
  std::int32_t Object = 0;
  bool PrintSelected = false;  // chosen for printing
};

// What the format dialog is opened for: variable `VarNo` of `Block` (the
// block the dialog reads and changes), or local `SParHndl` of routine
// `FuncNo`; VarNo and FuncNo both 0 ask it to pick a key variable.
struct FormatDialogRequest {
  std::int32_t VarNo = 0;
  std::int32_t FuncNo = 0;
  std::string Caption;
  ParRec* SParHndl = nullptr;
  BlockRec* Block = nullptr;
};

// The format dialog: true on OK. On OK a picked key variable has been
// appended to the Key Variables (KeyVarNo above every other).
using SolutionFormatDialog = std::function<bool(const FormatDialogRequest&)>;

// The pop-up menu the window opens (never by itself).
struct SolutionPopup {
  bool Open = false;
  bool AtCentre = false;  // else at the pointer
  bool PropertiesEnabled = false;
  std::string PropertiesCaption = "Properties";
};

// What a click outside every item asks of the main window.
enum class SolutionClick {
  Ignored,    // within 100 ms of activation
  Hit,        // an item was toggled
  Warnings,   // the warnings line: the warnings list
  Arrays,     // the Arrays line: the Arrays table at this tab
  Unselected, // empty space
};

class SolutionWindowModel {
 public:
  SolutionSelection Sel;
  std::vector<SolutionTab> Tabs;
  int SelectedTab = -1;  // -1 when none is selected
  bool TabStripShown = false;
  std::string Caption = "Solution";
  bool HoldDoingUncertainty = false;
  bool HasSuperscripts = false;
  bool SensitivityGridShown = false;
  bool doSelectAll = false;
  bool DoUnderlineKeyVars = false;
  bool Inverted = false;
  bool ButtonDown = false;
  bool DraggingKeyVar = false;
  std::int32_t HitY = 0;  // window y of the button press
  std::uint32_t ActivateTime = 0;
  // Locals shown on the routine tab, in the array-aware name order.
  std::vector<ParRec*> FuncParTabHndlList;
  ParRec* SelectedParHndl = nullptr;
  ParRec* LastParHndl = nullptr;
  // What the pop-up menu works on.
  std::int32_t SelectedVarNo = 0;
  std::int32_t SelectedKeyVarNo = 0;
  // Filled by the format dialog before a change; doUndo exchanges it.
  std::vector<FormatUndoRec> BackupList;
  // The window width and height each of the first tabs was last shown at.
  int WWidth[kSizedSolutionTabs] = {};
  int WHeight[kSizedSolutionTabs] = {};
  // The last layout's places of the warnings and Arrays lines.
  Rect32 WarningBox;
  Rect32 ArraysBox;
  // The last layout's line height [pixels].
  int LineHeight = 16;

  SolutionFormatDialog FormatDialog;

  // Rebuilds the tab strip, KeyVarList, the rectangles and the caption;
  // clears the unit-check states. Only the flags while printing.
  void Activate(bool printing = false);
  void Deactivate();

  // The selected tab's caption, object and kind.
  std::string TabName() const;
  std::int32_t TabObject() const;
  SolutionTabKind TabKind() const;
  bool OnKeyVariablesTab() const { return TabObject() == kKeyVariablesTabObject; }
  bool OnRoutineTab() const { return TabStripShown && TabObject() < 0; }
  // The block the tab shows (the main program for a merged MODULE and the
  // uncertainty and key-variable tabs).
  BlockRec* TabBlock() const;

  // The tab became `index`: uncertainty flag, the routine tab's locals.
  void TabControlChange(int index);
  // Left (-1) or Right (+1) with more than one tab: the neighbour tab,
  // wrapping. False with at most one tab (the window scrolls instead).
  bool StepTab(int step);

  // Clears every selection.
  void Unselect();
  // doUndo: exchanges the formats of BackupList with the records.
  void doUndo();

  // Mouse press at layout point (x, y), window y `window_y`; `add` with
  // Shift or Ctrl.
  SolutionClick MouseDown(std::int32_t x, std::int32_t y,
                          std::int32_t window_y, bool add);
  // Mouse move while the button is down: true when a key variable is being
  // dragged; unselects the other key variables past 3 pixels.
  bool MouseMove(std::int32_t window_y);
  // Button released at layout height y: a dragged key variable is dropped.
  // True when the list changed.
  bool MouseUp(std::int32_t y);
  // Double click (or right button) at layout point (x, y): the format
  // dialog or the pop-up menu the window opens.
  SolutionPopup DoubleClick(std::int32_t x, std::int32_t y);

  // Keys. Enter opens the format dialog, or returns the pop-up menu on the
  // Key Variables tab.
  SolutionPopup EnterKey();
  std::int32_t TabKey(bool shift);
  std::int32_t SpaceKey();
  SolutionPopup InsertKey();
  bool DeleteKey();

  // Pop-up menu items.
  void Properties();
  // Runs the dialog as a key-variable picker; the pick goes to
  // SelectedKeyVarNo. False when cancelled.
  bool AddKeyVariable();
  // A separator at SelectedKeyVarNo; false when all names are taken.
  bool AddSeparator();
  // A text item from the dialog at SelectedKeyVarNo; false when all names
  // are taken or the dialog was cancelled (the item then leaves the list).
  bool AddText();
  void UnderlineComments() { DoUnderlineKeyVars = !DoUnderlineKeyVars; }

  // The unit problems the next layouts report, counted by the caller.
  UnitProblemCounts UnitProblems;
  // The tab strip's and the unit problems' part of the next layout's
  // inputs.
  void FillLayoutInputs(SolutionLayoutInputs& in) const;
  // Keeps what the window's clicks need of a layout just made.
  void TakeLayout(const SolutionDisplay& display, int line_height);

  // Every drawn item of the next layout is selected.
  void BeginSelectAll();
  void EndSelectAll() { doSelectAll = false; }

 private:
  bool HitTest(BlockRec* block, std::int32_t x, std::int32_t y);
  bool HitBlocksOfTab(std::int32_t x, std::int32_t y, bool dbl);
  bool VariableDoubleClick(BlockRec* block, std::int32_t x, std::int32_t y);
  bool OpenDialog(const FormatDialogRequest& request);
  void OpenVariableDialog(BlockRec& block, std::int32_t var_no);
  std::int32_t LocateKeyVar(std::int32_t var_no) const;
  SolutionPopup KeyVarPopup(bool at_centre);
};

}  // namespace kyv
