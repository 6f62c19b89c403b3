// IdleUpdates.cpp - the idle pass's states, the value hint and the message
// hook's small rules; also the program's part of the command snapshot.
#include "app/IdleUpdates.h"

#include "app/DistributableRun.h"

#include "app/DocumentCommands.h"
#include "app/WindowsMenu.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"

#include <algorithm>

namespace kyv {

// Longest selection the value hint looks at.
inline constexpr std::size_t kHintTextCapacity = 255;
// TrimForHint strips these characters from the two ends of a selection only; the same characters
// between other text stay.
inline constexpr std::string_view kHintTrimCharacters = "+-*\\/^<>()= ";

// The current plot's first line and tool bar, from the plot model.
static void FillPlotFacts(CommandSnapshot& s) {
  // Without a plot form the plot fields of the snapshot keep the values they came with; nothing
  // here resets them.
  if (!DocumentState().PlotForm) return;
  const PlotFormRec& form = PlotFormState();
  const std::size_t n = form.PlotList.size();
  s.Plot.PlotCount = static_cast<std::int32_t>(n);
  // The plots have their tabs whether or not the window was made yet.
  s.PlotTabs = form.PlotTabs;
  s.PlotExists = n > 0;
  if (n == 0) return;
  // TabIndex is held to the list at both ends: with three plots, -1 reads plot 0 and 7 reads plot
  // 2. The n - 1 below relies on the return for an empty list just above.
  const auto tab = static_cast<std::size_t>(std::max(form.TabIndex, 0));
  const MultiplePlotRec& plot = *form.PlotList[std::min(tab, n - 1)];
  if (!plot.PlotInfoList.empty()) {
    const PlotTypeInd type = plot.PlotInfoList.front()->PlotType;
    s.Plot.FirstLineContour =
        type == PlotTypeInd::ContourPlot || type == PlotTypeInd::BandedPlot;
    s.Plot.FirstLine3D = type == PlotTypeInd::Plot3D;
  }
  // With a current plot the flag comes from the form's Shown record, otherwise from the plot
  // picked out of the list.
  s.Plot.ToolBarVisible = form.CurrentPlot > 0
                              ? form.Shown.PlotWInfo.ShowToolBar
                              : plot.PlotWInfo.ShowToolBar;
}

// Copies program-wide facts into the snapshot, so that the state rules can work from it. It fills
// only its own fields: FrontKind, SelLength, Clipboard and Tables, which IdleStates also reads,
// have to be set separately.
void FillProgramState(CommandSnapshot& s) {
  const Globals& g = G();
  s.CalculationRunning = g.CalcBusy || AnimationRuns();
  s.RunningMacro = MacroRuns();
  // Recorded statements have a taker only while recording.
  s.MacroRecording = static_cast<bool>(g.MacroMemoAdd);
  s.Distributable = DistributableProgram();
  // Permissions are written only for a distributable program, so a reader has to test
  // Distributable before relying on them, as MenuBarStates does.
  if (s.Distributable)
    s.Permissions = EntryPermissions(RunningRecord(), g.DistributableIndex);
  s.SolutionValid = ResultsCurrent();
  s.ResidualsComputed = g.ResidualsCurrent;
  s.WarningsExist = !g.WarningList.empty();
  s.HideToolbar = g.FormatInfo.HideSpeedbar;
  s.DocumentUnchanged = !DocumentChanged();
  s.EnglishUnits = g.UnitInfo.Units == Eng;
  // The block pointers may be null; that counts as not complex here and as having no variables
  // below.
  s.ComplexMode = g.MainBlock != nullptr && g.MainBlock->doComplex;
  s.ConstantCount = static_cast<std::int32_t>(g.ConstantList.size());
  s.CurrentBlockHasVariables =
      g.CurrentBlock != nullptr && g.CurrentBlock->NVars > 0;
  s.MainBlockHasVariables = g.MainBlock != nullptr && g.MainBlock->NVars > 0;
  FillPlotFacts(s);
  s.HighlightColor = g.HighlightColor;
  s.FileName = g.DocumentFileName;
}

// The highlighted selection is tested first, so its image does not depend on the colour. Otherwise
// the palette index is added to 30: 0x00FF00 stands at index 4 and gives image 34. A colour
// outside the palette shares image 31 with index 1.
int HiliteImage(bool selection_highlighted, std::int32_t colour) {
  if (selection_highlighted) return kHiliteFirstImage;
  const auto* it = std::find(kHighlightColours.begin(),
                             kHighlightColours.end(), colour);
  if (it == kHighlightColours.end()) return kHiliteOtherImage;
  return kHiliteFirstImage +
         static_cast<int>(it - kHighlightColours.begin());
}

// Copy and Cut of a table grid: more than one column, or more than one row
// while the grid has the focus.
static bool GridSpans(const GridSelectionRec& g) {
  // Two columns count even in a grid without the focus; rows 4 to 6 of a single column count only
  // while Focused is set.
  return g.Right > g.Left || (g.Bottom > g.Top && g.Focused);
}

// Sets only what applies to the front window and leaves the rest at the defaults of IdleState, so
// a window kind without a case gets no copy, cut, paste or highlight. Save, Constants and Caption
// follow the switch because they do not depend on the window kind.
static void UpdateEditButtons(const CommandSnapshot& s, IdleState& t) {
  const bool text_paste = s.Clipboard.Text && !s.Distributable;
  switch (s.FrontKind) {
    case kWinEquations:
      t.Copy = t.Cut = s.SelLength > 0 && !s.Distributable;
      t.Paste = text_paste;
      t.Hilite = s.SelLength > 0 && !s.Distributable;
      t.HiliteImage = HiliteImage(s.SelectionHighlighted, s.HighlightColor);
      break;
    case kWinSolution:
    case kWinResiduals:
      t.Copy = true;
      break;
    case kWinParametric:
    case kWinLookup:
      t.Copy = t.Cut = GridSpans(s.Grid);
      t.Paste = text_paste;
      break;
    case kWinFormatted:
      t.Copy = s.FormattedSelected;
      break;
    case kWinDiagram: {
      const ClipboardFormatsRec& c = s.Clipboard;
      t.Copy = t.Cut = s.Diagram.Selected > 0 && !s.Distributable;
      // Text on the clipboard is enough only when an entry field has the focus; the other formats
      // need no focus. Distributable is not tested here, as the line after the switch turns Paste
      // off for it.
      t.Paste = c.DiagramObjects || c.DiagramItems || c.DiagramButtons ||
                c.Picture || c.Bitmap ||
                (c.Text && s.Diagram.FocusOnEntryField);
      break;
    }
    case kWinArrays:
      t.Copy = GridSpans(s.Grid);
      break;
    case kWinPlot:
      t.Copy = true;
      t.Paste = s.Plot.HasCopiedObjects && !s.Distributable;
      break;
    default:
      break;
  }
  t.Save = !s.DocumentUnchanged && !s.Distributable;
  // Has to follow the switch, since the diagram case can set Paste in a distributable program.
  if (s.Distributable) t.Paste = false;
  // A list with a single constant leaves the item off; two are the least that turn it on.
  t.Constants = !s.ComplexMode && s.ConstantCount > 1;
  t.Caption = MainWindowCaption(s.FileName);
}

static void UpdateOtherButtons(const CommandSnapshot& s, IdleState& t) {
  t.UnitSystemImage =
      s.EnglishUnits ? kUnitSystemEnglishImage : kUnitSystemSIImage;
  t.SolveTable = s.Tables[kTableParametric].Exists;
  // This looks at the current block, whereas CalculateMenuStates looks at the main block for its
  // item.
  t.UpdateGuesses =
      !s.DialogActive && s.CurrentBlockHasVariables && s.SolutionValid;
  bool any_table = false;
  // Kinds run from 1 to kTableKinds inclusive, so Tables needs one entry more than that; entry 0
  // is passed over.
  for (int kind = 1; kind <= kTableKinds; ++kind)
    any_table = any_table || s.Tables[kind].Exists;
  const bool plots = !s.PlotTabs.empty();
  t.NewPlot = any_table;
  t.OverlayPlot = any_table && plots;
  t.AddPlotText = plots;
  const WindowsMenuState windows = WindowsMenuStates(s);
  t.SolutionButton = windows.Solution.Enabled;
  t.ResidualsItem = windows.Residuals.Enabled;
  t.FlowItem = windows.CompFlow.Enabled;
  t.IntegralButton = s.Tables[kTableIntegral].Exists;
  t.ArraysButton = s.Tables[kTableArrays].Exists;
  t.LookupButton = s.Tables[kTableLookup].Exists;
  t.PlotWindowButton = plots;
  t.MacroButtonVisible = !s.Distributable;
  t.PlayMacroVisible = s.MacroExists && s.MacroVisible;
}

// The two helpers assign the flags freely, so the rule for a running macro has to come after them
// to win. PropertyPlot starts out true and is changed by that rule alone.
IdleState IdleStates(const CommandSnapshot& s) {
  IdleState t;
  if (s.FrontKind == kWinNone || s.HideToolbar) return t;
  t.Apply = true;
  UpdateEditButtons(s, t);
  UpdateOtherButtons(s, t);
  // The window buttons stay with their Windows menu items.
  if (s.RunningMacro)
    SwitchOffAll(t.Cut, t.Copy, t.Paste, t.Hilite, t.Save, t.Constants,
                 t.SolveTable, t.UpdateGuesses, t.NewPlot, t.PropertyPlot,
                 t.OverlayPlot, t.AddPlotText);
  return t;
}

// The selection without operators and blanks around it.
static std::string_view TrimForHint(std::string_view text) {
  // The cut comes before the trimming, so a longer selection is judged by its first 255
  // characters.
  text = text.substr(0, std::min(text.size(), kHintTextCapacity));
  // The size test keeps the last character, so a lone "+" stays "+" and is looked up as a name.
  // "(T1+2)*" loses "(" here, then "*" and ")" in the next loop, and ends as "T1+2".
  while (text.size() >= 2 &&
         kHintTrimCharacters.find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  while (text.size() >= 2 &&
         kHintTrimCharacters.find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return text;
}

// "name=value units" after a solution, else the units; nullopt when that
// is empty.
static std::optional<std::string> HintText(std::string_view word,
                                           const DecForm& form, Real value,
                                           const std::string& units) {
  if (!ResultsCurrent()) {
    if (units.empty()) return std::nullopt;
    return units;
  }
  // The name appears as the user selected it; the upper-case key serves the lookup only. With the
  // units "m" the text ends in a blank and "m", and without units it ends at the number.
  std::string text(word);
  text.push_back('=');
  text.append(FormatValue(form, value));
  if (!units.empty()) {
    text.push_back(' ');
    text.append(units);
  }
  return text;
}

// Finds a variable by its upper-case name through the block's hash table, and gives null when the
// name is absent, its entry is out of range or the variable is not in use.
static const VariableRec* InUseVariable(const BlockRec& block,
                                        const std::string& key) {
  // Slots are used directly as indexes up to kVarHashSlots, so the table must hold more entries
  // than that; a shorter or empty one yields no variable instead of a read past its end.
  if (block.VarNameHashHndl.size() <= static_cast<std::size_t>(kVarHashSlots))
    return nullptr;
  const std::int32_t slot = FindVarHashSlot(block, key);
  if (slot == 0) return nullptr;
  const std::int32_t n = block.VarNameHashHndl[static_cast<std::size_t>(slot)];
  // Entries number the variables from 1: n = 3 reads Variable[2], and 0 or less means no variable.
  if (n <= 0 || n > static_cast<std::int32_t>(block.Variable.size()))
    return nullptr;
  const VariableRec* v = block.Variable[static_cast<std::size_t>(n - 1)].get();
  if (v == nullptr || v->InUse == 0) return nullptr;
  return v;
}

// The main block is judged by position alone; another block must also be a subprogram that is in
// use and not external. Both ends count as inside, so a block from 10 to 40 takes the carets 10
// and 40.
static bool HintsBlock(const BlockRec& block, bool is_main,
                       std::int32_t caret) {
  if (!is_main && !(block.isSubProgram && block.inUse && !block.isExternal))
    return false;
  return block.StartPos <= caret && caret <= block.EndPos;
}

// The routine parameter or local `key` of the first user routine whose
// text holds the caret; the search ends there.
static std::optional<std::string> RoutineHint(std::string_view word,
                                              const std::string& key,
                                              std::int32_t caret) {
  const Globals& g = G();
  // Routines are numbered from 1, so entry 0 is not read and the table must reach index
  // NFuncProcs.
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (r == nullptr || r->FromLibrary || !r->Called) continue;
    if (caret < r->HeadStart || caret > r->EndStart) continue;
    for (const ParRec* p : r->ParArray) {
      if (p != nullptr && p->UCName == key)
        return HintText(word, p->DisplayF, p->Value, p->Units);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Trims the selection, builds the lookup key from it and asks the blocks before the routines. A
// block that holds the caret but lacks the name does not end the search, so a later block or
// RoutineHint may still answer.
std::optional<std::string> ValueHint(std::string_view selected,
                                     std::int32_t caret,
                                     bool caret_in_selection) {
  const Globals& g = G();
  if (g.MainBlock != nullptr && g.MainBlock->doComplex) return std::nullopt;
  const std::string_view word = TrimForHint(selected);
  if (word.empty() || !caret_in_selection) return std::nullopt;
  const std::string key = UpperAscii(CutText(word, kNameCapacity));
  for (std::size_t i = 0; i < g.BlockList.size(); ++i) {
    const BlockRec* block = g.BlockList[i].get();
    if (block == nullptr || !HintsBlock(*block, i == 0, caret)) continue;
    if (const VariableRec* v = InUseVariable(*block, key))
      return HintText(word, v->DisplayF, v->Value, v->Units);
  }
  return RoutineHint(word, key, caret);
}

bool KeypadDecimalTypesComma() { return G().DecimalSeparator != '.'; }

// The unsigned difference stays right when the tick counter wraps: a release at 0xFFFFFF00 and a
// press at 0x00000100 are 512 ms apart, giving 1. A pause of exactly 3000 ms also gives 1.
int DiagramNudgeStep(std::uint32_t now_ticks, std::uint32_t key_up_ticks) {
  return now_ticks - key_up_ticks > kNudgePauseMs ? 5 : 1;
}

}  // namespace kyv
