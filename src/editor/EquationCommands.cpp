// EquationCommands.cpp - the Equations window's commands without the window.
#include "editor/EquationCommands.h"

#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "editor/EquationEditor.h"
#include "files/CommentRecords.h"
#include "platform/FixedText.h"

#include <algorithm>

namespace kyv {

// Signs stripped from the ends of a Variable Info selection.
static constexpr std::string_view kVariableInfoStrip = "+-*/^<>()= ";
// How far Units List looks back for "(" or the argument separator.
static constexpr std::int32_t kUnitsLookBack = 6;
// Tab stops of the editor when no first stop is set.
static constexpr std::array<std::int32_t, 5> kDefaultTabs = {20, 40, 60, 80,
                                                             100};

void ToggleComment(EquationEditorModel& model, std::int32_t& sel_start,
                   std::int32_t& sel_length, char open, char close) {
  // The view is read only before the first Edit; the choice between undoing and marking thus rests
  // on the unchanged text.
  const std::string_view text = model.Text();
  // Subtracting from the length, instead of adding start and length, avoids an overflow with large
  // values. An empty or out-of-range selection changes nothing.
  if (sel_length <= 0 || sel_start < 0 ||
      sel_start > model.Length() - sel_length)
    return;
  const std::int32_t s = sel_start;
  std::int32_t e = s + sel_length;
  // From here `e` is the end without the final line feed, so the closing mark is sought or placed
  // on the same line as the text. The new selection length leaves that line feed out too.
  if (text[static_cast<std::size_t>(e - 1)] == '\n') --e;
  // A single mark is no comment to undo, even where open and close are one
  // character: removing "both" would take the character behind it.
  const bool undo = e - s >= 2 && text[static_cast<std::size_t>(s)] == open &&
                    text[static_cast<std::size_t>(e - 1)] == close;
  if (undo) {
    // The closing mark goes first: removing the opening one would shift it by one.
    if (!model.Edit(e - 1, 1, {}) || !model.Edit(s, 1, {})) return;
    model.SetNormalFont(s, e);
    sel_length = e - s - 2;
    return;
  }
  // Room for both marks is asked for before either goes in, so a full text can't end up with half
  // a comment. Again the closing mark comes first to keep `s` valid. "x=1" grows from 3 to 5
  // characters, "{x=1}".
  if (!model.Fits(0, 2)) return;
  (void)model.Edit(e, 0, std::string_view(&close, 1));
  (void)model.Edit(s, 0, std::string_view(&open, 1));
  model.SetComment(s + 2, e + 2, kColourComment);
  sel_length = e - s + 2;
}

// Entries of `tab_width` count from 0, those of `t` from 1. The first entry that is not positive
// ends the given stops, and the rest are extrapolated: 2000, 3000, 0, 0, 0 gives 20, 30, 40, 50,
// 60, then 70 up to 160 at entry 15.
TabStopsChange ApplyTabStops(const std::array<std::int32_t, 5>& tab_width,
                             TabStopsRec& t) {
  auto& T = t.TabWidthA;
  bool same = true;
  for (std::size_t i = 1; i <= 5; ++i)
    same = same && tab_width[i - 1] == t.HoldTabWidth[i];
  if (same) return TabStopsChange::Unchanged;
  for (std::size_t i = 1; i <= 5; ++i) {
    if (tab_width[i - 1] > 0) {
      T[i] = tab_width[i - 1] / 100;
      continue;
    }
    // This return skips HoldTabWidth, so a repeated call with these preferences comes here again
    // instead of answering Unchanged. Entries 6 to 15 keep their values.
    if (i == 1) {
      std::copy(kDefaultTabs.begin(), kDefaultTabs.end(), T.begin() + 1);
      return TabStopsChange::KeepEditor;
    }
    // With one stop there is no earlier spacing to repeat, as entry 0 is unused, so the stops
    // become multiples of the first: 20, 40, 60, 80, 100.
    if (i == 2) {
      for (std::size_t k = 2; k <= 5; ++k)
        T[k] = static_cast<std::int32_t>(k) * T[1];
      break;
    }
    // The last spacing repeats.
    for (std::size_t k = i; k <= 5; ++k) T[k] = 2 * T[k - 1] - T[k - 2];
    break;
  }
  // Continues with the distance between the fourth and fifth stops.
  for (std::size_t k = 6; k <= 15; ++k) T[k] = T[k - 1] + (T[5] - T[4]);
  for (std::size_t i = 1; i <= 5; ++i) t.HoldTabWidth[i] = tab_width[i - 1];
  return TabStopsChange::Apply;
}

std::int32_t CopyLength(std::string_view text, std::int32_t sel_start,
                        std::int32_t sel_length) {
  // A selection of just one line end keeps its length of 1, so that it can still be copied.
  if (sel_length > 1 && sel_start >= 0 &&
      static_cast<std::size_t>(sel_start + sel_length) <= text.size() &&
      text[static_cast<std::size_t>(sel_start + sel_length - 1)] == '\n')
    return sel_length - 1;
  return sel_length;
}

std::string CopyMacroLine(const EquationEditorModel& model,
                          std::int32_t start, std::int32_t end) {
  const std::int32_t l1 = model.LineFromChar(start) + 1;
  const std::int32_t l2 = model.LineFromChar(end) + 1;
  // The start is a 0-based offset and needs 1 added for its column; `end` is exclusive, so its
  // offset within the line already is the column of the last character. With "abc" and "def" on
  // two lines, 1..5 gives "L1 C2:L2 C1".
  const std::int32_t c1 = start - model.LineIndex(l1 - 1) + 1;
  const std::int32_t c2 = end - model.LineIndex(l2 - 1);
  std::string line = "COPY Equations L";
  line.append(std::to_string(l1));
  line.append(" C");
  line.append(std::to_string(c1));
  line.append(":L");
  line.append(std::to_string(l2));
  line.append(" C");
  line.append(std::to_string(c2));
  return line;
}

std::string VariableInfoName(std::string_view selected) {
  // The cut comes before the stripping, so leading signs use up part of the capacity. `s` views
  // `cut`, hence the copy on return. At least one character of a non-empty selection stays, even
  // if it is a sign: "((" gives "(".
  const std::string cut = CutText(selected, kNameCapacity);
  std::string_view s = cut;
  const auto strip = [](char c) {
    return kVariableInfoStrip.find(c) != std::string_view::npos;
  };
  while (s.size() > 1 && strip(s.front())) s.remove_prefix(1);
  while (s.size() > 1 && strip(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// "Owner: name", the caption of a name looked up outside the main block.
static std::string RoutineCaption(std::string_view owner,
                                  std::string_view name) {
  std::string caption(owner);
  caption.append(": ");
  caption.append(name);
  return caption;
}

// Whether the selection start `at` lies in block `i` of the block list.
static bool BlockHolds(const BlockRec& block, std::size_t i, std::int32_t at) {
  // Entry 0, the main block, is judged by its range alone; later entries must also be in use and
  // not external. Both range ends count as inside.
  if (i > 0 && !(block.inUse && !block.isExternal)) return false;
  return block.StartPos <= at && at <= block.EndPos;
}

static VariableInfoHit LookUpParameter(std::string_view name,
                                       std::int32_t at) {
  VariableInfoHit hit;
  const Globals& g = G();
  // The key is cut and put in capitals to match UCName; the caption keeps the name as it was
  // passed in.
  const std::string key = UpperAscii(CutText(name, kNameCapacity));
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    // Library routines are passed over, so `at` is compared only with the ranges of the remaining
    // ones.
    if (r == nullptr || r->FromLibrary) continue;
    if (at < r->HeadStart || at > r->EndStart) continue;
    for (ParRec* p = r->FirstParHndl; p != nullptr; p = p->next) {
      if (p->UCName != key) continue;
      hit.What = VariableInfoHit::Kind::Parameter;
      hit.VarNo = p->ParVarNo;
      hit.FuncNo = n;
      hit.Par = p;
      hit.Caption = RoutineCaption(r->Name, name);
      return hit;
    }
  }
  return hit;
}

// Tries the blocks in list order, main block first, and falls back to routine parameters only when
// no block holding `at` knows the name. A block that holds the position but lacks the name doesn't
// end the search, as a later one may hold both.
VariableInfoHit LookUpVariableInfo(std::string_view name, std::int32_t at) {
  VariableInfoHit hit;
  if (name.empty()) return hit;
  Globals& g = G();
  for (std::size_t i = 0; i < g.BlockList.size(); ++i) {
    BlockRec* block = g.BlockList[i].get();
    if (block == nullptr || !BlockHolds(*block, i, at)) continue;
    const std::int32_t var_no = GetVarNo(*block, name);
    if (var_no <= 0) continue;
    hit.What = VariableInfoHit::Kind::Variable;
    hit.BlockIndex = static_cast<std::int32_t>(i);
    hit.VarNo = var_no;
    hit.Caption = i == 0 ? std::string(name) : RoutineCaption(block->Name, name);
    return hit;
  }
  return LookUpParameter(name, at);
}

// Looks back from the caret over blanks to the nearest other character. With ',' as separator,
// "f(a, " and caret 5 reaches the comma and gives the units bare; "x=5 " and caret 4 reaches the 5
// and gives them in brackets. If only blanks lie within reach, brackets are used as well.
std::string UnitsInsertion(std::string_view text, std::int32_t caret,
                           std::string_view units, char argument_separator) {
  caret = std::clamp(caret, 0, static_cast<std::int32_t>(text.size()));
  const std::int32_t stop = std::max(0, caret - kUnitsLookBack);
  for (std::int32_t i = caret - 1; i >= stop; --i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == ' ') continue;
    if (c == '(' || c == argument_separator) return std::string(units);
    break;
  }
  std::string bracketed = "[";
  bracketed.append(units);
  bracketed.push_back(']');
  return bracketed;
}

// Panels are one pixel apart and their edges belong to none. Widths 16 and 125 put the first panel
// at 1..17, hit by x from 2 to 16, and the second at 18..143, hit from 19 to 142.
int StatusPanelAt(int x, std::span<const int> widths) {
  int left = 1;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int right = left + widths[k];
    if (left < x && x < right) return static_cast<int>(k);
    left = right + 1;
  }
  return -1;
}

// Switches kept in the shared area are flipped here, before the return; for panels 0, 3 and 5
// nothing has changed yet and the caller must act on the answer.
StatusClick StatusBarClick(int panel) {
  Globals& g = G();
  switch (panel) {
    case 0:
      return StatusClick::ToggleStatus;
    case 2:
      g.FormatInfo.WordWrap = !g.FormatInfo.WordWrap;
      return StatusClick::WrapChanged;
    case 3:
      return StatusClick::ToggleOverwrite;
    case 5:
      return StatusClick::UnitSystem;
    case 6:
      g.WarningsEnabled = !g.WarningsEnabled;
      return StatusClick::Refresh;
    case 7:
      // DoAutoSetUnits is left alone, so the panel's text alternates between "Off" and whichever
      // of "Auto" and "On" that flag selects.
      g.FormatInfo.AutoCheckUnits = !g.FormatInfo.AutoCheckUnits;
      return StatusClick::Refresh;
    case 8:
      CycleComplexMode();
      return StatusClick::Refresh;
    default:
      return StatusClick::Nothing;
  }
}

void CycleComplexMode() {
  Globals& g = G();
  FormatInfoRec& f = g.FormatInfo;
  // Switching on starts with 'i' whatever was used before, so the 'j' left behind when the mode
  // goes off does no harm.
  if (!f.doComplex) {
    f.doComplex = true;
    f.Usingj = false;
    g.ImagUnitChar = 'i';
  } else if (g.ImagUnitChar == 'i') {
    f.Usingj = true;
    g.ImagUnitChar = 'j';
  } else {
    f.doComplex = false;
  }
  // The main block holds its own copy of the switch, which must agree before the compiled
  // equations are dropped.
  if (g.MainBlock != nullptr) g.MainBlock->doComplex = f.doComplex;
  DisposeCompiledEquations(1);
}

std::string ComplexPanelText() {
  const Globals& g = G();
  // The unit character is shown only while the mode is on, since it keeps its last value when the
  // mode is off.
  if (!g.FormatInfo.doComplex) return "Complex: Off";
  std::string text = "Complex: On (";
  text.push_back(g.ImagUnitChar);
  text.push_back(')');
  return text;
}

PasswordOutcome CheckPassword(bool is_read_only, std::string_view password,
                              std::string_view entry) {
  // Without protection the entry is not compared at all; it is a new password, which NewPassword
  // cuts to the stored length.
  if (!is_read_only) return PasswordOutcome::Protect;
  return entry == password ? PasswordOutcome::Unprotect
                           : PasswordOutcome::Wrong;
}

std::string NewPassword(std::string_view entry) {
  return CutText(entry, kPasswordCapacity);
}

}  // namespace kyv
