// SolutionEditing.cpp - selection and the Key Variables arrangement of the
// Solution window, on the shared records.
#include "solution/SolutionEditing.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "solution/SolutionLayout.h"
#include "solution/SolutionText.h"

namespace kyv {

// Keeps the selection and the key variable order in the shared records. An item is selected by
// making its Show code negative and unselected by taking the absolute value, while
// SolutionSelection remembers the last item and the cursor positions. KeyVarList holds variable
// numbers, and its 1-based positions are mirrored in each record's KeyVarNo. Removing an entry
// leaves a 0 in its slot, so other positions hold until RebuildKeyVarList collects the list afresh
// from the records. Mouse hits and drops compare against SolnRect, so the rectangles must be laid
// out first.
static constexpr std::string_view kKeyVarItemPrefix = "@KeyVar_";
// A dragged entry counts as above or below another this far inside it.
static constexpr std::int32_t kDropSlack = 6;

// Null when there is no main program, so callers test the result before using it.
static VariableRec* MainVar(std::int32_t var_no) {
  const Globals& g = G();
  return g.MainBlock ? VariableAt(*g.MainBlock, var_no) : nullptr;
}

static std::int32_t KeyVarCountOf() {
  return static_cast<std::int32_t>(G().KeyVarList.size());
}

// The count is the list's size, so slots emptied to 0 are counted too.
static void SyncKeyVarCount() { G().KeyVarCount = KeyVarCountOf(); }

static void ClearComment(std::int32_t var_no) {
  auto& comments = G().KeyVarComments;
  if (var_no >= 0 && static_cast<std::size_t>(var_no) < comments.size())
    comments[static_cast<std::size_t>(var_no)].clear();
}

// Comments are indexed directly by variable number, and the table grows on demand. The number must
// not be negative, because it is cast to an unsigned index.
static void SetComment(std::int32_t var_no, std::string_view text) {
  auto& comments = G().KeyVarComments;
  if (static_cast<std::size_t>(var_no) >= comments.size())
    comments.resize(static_cast<std::size_t>(var_no) + 1);
  comments[static_cast<std::size_t>(var_no)] = std::string(text);
}

}  // namespace kyv

// Copies list positions into the records: a list of 7, 3 gives variable 7 the number 1 and
// variable 3 the number 2. A variable that has left the list is not visited, so whoever removes it
// must zero its KeyVarNo.
void kyv::RenumberKeyVars() {
  const auto& list = G().KeyVarList;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (VariableRec* v = MainVar(list[i]))
      v->KeyVarNo = static_cast<std::int32_t>(i + 1);
  SyncKeyVarCount();
}

void kyv::RebuildKeyVarList() {
  Globals& g = G();
  g.KeyVarList.clear();
  if (g.MainBlock) {
    for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n) {
      const VariableRec* v = MainVar(n);
      // Comment items have InUse 0, set by AddKeyVarItem, so their flag has to keep them in the
      // list.
      if (!v || v->KeyVarNo <= 0 || (v->InUse == 0 && !v->isKeyVarComment))
        continue;
      // Entries are collected by variable number, so when the limit is reached it is the highest
      // numbers that are left out, whatever their KeyVarNo.
      if (KeyVarCountOf() >= kMaxKeyVars) break;
      g.KeyVarList.push_back(n);
    }
  }
  SortKeyVariables(1, KeyVarCountOf());
  // Renumbering must follow the sort, since it turns the final positions into KeyVarNo and closes
  // gaps in the numbering.
  RenumberKeyVars();
}

void kyv::MoveKeyVar(std::int32_t from, std::int32_t to) {
  auto& list = G().KeyVarList;
  const std::int32_t count = KeyVarCountOf();
  if (from < 1 || from > count) return;
  // The check on from guarantees a count of at least 1 here, which std::clamp needs for a valid
  // range.
  to = std::clamp(to, 1, count);
  const auto first = list.begin();
  // Entries between the two positions shift by one and keep their order. With A B C D, moving 4 to
  // 2 gives A D B C, and moving 1 to 3 gives B C A D.
  if (to < from)
    std::rotate(first + (to - 1), first + (from - 1), first + from);
  else if (to > from)
    std::rotate(first + (from - 1), first + from, first + to);
  RenumberKeyVars();
}

// Returns the 1-based position a dragged entry should take, or 0 to leave it where it is. The
// entry's own position matches neither test, so it is never the answer.
std::int32_t kyv::KeyVarDropPosition(std::int32_t from, std::int32_t y) {
  const auto& list = G().KeyVarList;
  const std::int32_t count = KeyVarCountOf();
  if (from < 1 || from > count) return 0;
  for (std::int32_t p = 1; p <= count; ++p) {
    const VariableRec* v = MainVar(list[static_cast<std::size_t>(p - 1)]);
    if (!v) continue;
    // Moving up, the first entry whose top edge plus the slack lies below y wins. With a top of
    // 100, y = 105 drops above that entry and y = 106 does not.
    if (p < from && y < v->SolnRect.Top + kDropSlack) return p;
    // Moving down, y must have passed this entry's bottom less the slack but not yet the next
    // one's. With bottoms of 40 and 60, y from 35 to 53 picks the first of the two; the last entry
    // has no upper bound.
    if (p > from && v->SolnRect.Bottom - kDropSlack < y) {
      if (p == count) return p;
      const VariableRec* next = MainVar(list[static_cast<std::size_t>(p)]);
      if (next && y < next->SolnRect.Bottom - kDropSlack) return p;
    }
  }
  return 0;
}

bool kyv::DropKeyVar(std::int32_t var_no, std::int32_t y) {
  const auto& list = G().KeyVarList;
  const auto it = std::find(list.begin(), list.end(), var_no);
  const std::int32_t from =
      it == list.end() ? 0 : static_cast<std::int32_t>(it - list.begin()) + 1;
  // A variable missing from the list has from = 0, which yields 0 here, so nothing moves.
  const std::int32_t to = KeyVarDropPosition(from, y);
  if (to > 0) MoveKeyVar(from, to);
  // The entry is unselected whether or not it moved.
  if (VariableRec* v = MainVar(var_no)) v->Show = std::abs(v->Show);
  return to > 0;
}

std::int32_t kyv::LastSelectedKeyVar() {
  const auto& list = G().KeyVarList;
  // Searches from the end, so with several entries selected the lowest in the list is found first.
  for (std::int32_t p = KeyVarCountOf(); p >= 1; --p) {
    const VariableRec* v = MainVar(list[static_cast<std::size_t>(p - 1)]);
    if (v && v->Show < 0) return p;
  }
  return 0;
}

void kyv::RemoveKeyVar(std::int32_t pos) {
  auto& list = G().KeyVarList;
  if (pos < 1 || pos > KeyVarCountOf()) return;
  const std::int32_t var_no = list[static_cast<std::size_t>(pos - 1)];
  if (VariableRec* v = MainVar(var_no)) {
    // The flag decides whether there is comment text to clear, so it is tested before being reset.
    if (v->isKeyVarComment) ClearComment(var_no);
    v->isKeyVarComment = false;
    // With KeyVarNo at 0, RebuildKeyVarList passes the variable over.
    v->KeyVarNo = 0;
    v->Show = std::abs(v->Show);
  }
  // The slot is emptied, not closed: the next activation closes it.
  list[static_cast<std::size_t>(pos - 1)] = 0;
}

bool kyv::DeleteSelectedKeyVar() {
  const std::int32_t pos = LastSelectedKeyVar();
  if (pos == 0) return false;
  RemoveKeyVar(pos);
  return true;
}

std::int32_t kyv::AddKeyVarItem(bool separator, std::int32_t position) {
  Globals& g = G();
  if (!g.MainBlock) return 0;
  BlockRec& main = *g.MainBlock;
  std::string name;
  // Takes the first free name: if @KeyVar_0 and @KeyVar_1 exist, the item becomes @KeyVar_2. When
  // every candidate is taken, the name stays empty and the method returns 0.
  for (std::int32_t n = 0; n <= kMaxKeyVars; ++n) {
    std::string candidate(kKeyVarItemPrefix);
    candidate += std::to_string(n);
    if (GetVarNo(main, candidate) == 0) {
      name = std::move(candidate);
      break;
    }
  }
  if (name.empty()) return 0;
  AddVariable(main, name);
  // The new variable is taken to be the block's last, so nothing else may be added between
  // AddVariable and this line.
  const std::int32_t var_no = main.NVars;
  MarkVarInUse(main, var_no, {});
  VariableRec* v = MainVar(var_no);
  if (!v) return 0;
  // This must come after MarkVarInUse, so that the item ends with InUse at 0 and is kept by its
  // comment flag alone.
  v->InUse = 0;
  v->isKeyVarComment = true;
  // The item is not in the list yet, so with three entries it gets number 4.
  v->KeyVarNo = KeyVarCountOf() + 1;
  // Only a separator is listed and placed here. Any other item is returned unlisted, and
  // PlaceNewKeyVar ignores it until it is the last entry of the list.
  if (separator) {
    SetComment(var_no, kKeyVarSeparatorComment);
    g.KeyVarList.push_back(var_no);
    PlaceNewKeyVar(var_no, position, true);
  }
  return var_no;
}

void kyv::PlaceNewKeyVar(std::int32_t var_no, std::int32_t position,
                         bool is_comment) {
  const auto& list = G().KeyVarList;
  if (list.empty() || list.back() != var_no) return;
  // Only the lower bound is needed here, because MoveKeyVar clamps a position beyond the end.
  MoveKeyVar(KeyVarCountOf(), std::max(position, 1));
  if (VariableRec* v = MainVar(var_no)) v->isKeyVarComment = is_comment;
}

void kyv::CancelKeyVarText(std::int32_t var_no) {
  auto& list = G().KeyVarList;
  const auto it = std::find(list.begin(), list.end(), var_no);
  // The slot is zeroed rather than erased, as in RemoveKeyVar, so the positions after it do not
  // shift.
  if (it != list.end()) *it = 0;
  if (VariableRec* v = MainVar(var_no)) {
    v->isKeyVarComment = false;
    v->KeyVarNo = 0;
  }
}

void kyv::UnselectSolution(SolutionSelection& sel, bool key_tab) {
  Globals& g = G();
  for (std::int32_t r = 1; r <= g.NFuncProcs; ++r) {
    const FuncProcRec* f = g.FuncProcTable[static_cast<std::size_t>(r)].get();
    if (!f) continue;
    // Routine locals carry a separate Selected flag, which is cleared even when key_tab limits the
    // variables to the main program.
    for (ParRec* p = f->FirstParHndl; p; p = p->next) p->Selected = false;
  }
  auto clear = [](BlockRec& block) {
    // The absolute value turns -1213 back into 1213 and leaves a hidden item's 0 alone, so formats
    // survive.
    for (std::int32_t n = 1; n <= block.NVars; ++n)
      if (VariableRec* v = VariableAt(block, n)) v->Show = std::abs(v->Show);
  };
  if (key_tab) {
    if (g.MainBlock) clear(*g.MainBlock);
  } else {
    for (const auto& block : g.BlockList)
      if (block) clear(*block);
  }
  // The cursor positions are kept, so SelectNextItem goes on from where it was.
  sel.LastSelVarNo = 0;
  sel.LastActiveBlockTag = 0;
}

std::int32_t kyv::HitKeyVar(SolutionSelection& sel, std::int32_t x,
                            std::int32_t y) {
  const Globals& g = G();
  const auto& list = g.KeyVarList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    VariableRec* v = MainVar(list[i]);
    if (!v || !RectHolds(v->SolnRect, x, y)) continue;
    // Flipping the sign toggles the selection, so the test below reads the new state.
    v->Show = -v->Show;
    sel.LastHitVarNo = list[i];
    if (v->Show < 0) {
      sel.LastSelVarNo = list[i];
      sel.LastActiveBlockTag = g.MainBlock->Tag;
      sel.SelectedKeyVar = static_cast<std::int32_t>(i + 1);
    } else if (sel.LastSelVarNo == list[i]) {
      sel.LastSelVarNo = 0;
      sel.LastActiveBlockTag = 0;
    }
    return list[i];
  }
  return 0;
}

std::int32_t kyv::HitVariable(SolutionSelection& sel, BlockRec& block,
                              std::int32_t x, std::int32_t y,
                              bool skip_elements, bool skip_module_names) {
  // AlphaVar is used from index 1, so its last valid index is size - 1. A count of 5 with four
  // slots is cut to 3, and an empty table gives -1, so the loop does not run.
  const auto listed = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(block.AlphaVar.size()) - 1);
  for (std::int32_t pos = 1; pos <= listed; ++pos) {
    const std::int32_t n = block.AlphaVar[static_cast<std::size_t>(pos)];
    VariableRec* v = VariableAt(block, n);
    // A Show of 0 is hidden and has no sign to flip, so it must never count as a hit.
    if (!v || v->Show == 0) continue;
    if (skip_elements && IsArrayElementName(v->Name)) continue;
    if (skip_module_names && !v->Name.empty() && v->Name.front() == '@')
      continue;
    if (!RectHolds(v->SolnRect, x, y)) continue;
    v->Show = -v->Show;
    sel.LastHitVarNo = n;
    if (v->Show < 0) {
      sel.LastSelVarNo = n;
      sel.LastActiveBlockTag = block.Tag;
      sel.SelectedVarPos = pos;
    } else if (sel.LastSelVarNo == n) {
      sel.LastSelVarNo = 0;
      sel.LastActiveBlockTag = 0;
    }
    return n;
  }
  return 0;
}

// Values are swapped rather than copied, so the backup then holds what was replaced and a second
// call with it redoes the change.
void kyv::DoFormatUndo(std::vector<FormatUndoRec>& backup) {
  Globals& g = G();
  for (FormatUndoRec& e : backup) {
    // An entry is treated as a routine local if it names a routine, has no block, or has a number
    // beyond the block's variables. Without a valid routine number it is then skipped.
    const bool local = e.FuncNo != 0 || !e.Block || e.Number > e.Block->NVars;
    if (local) {
      if (e.FuncNo < 1 || e.FuncNo > g.NFuncProcs || e.Number < 0) continue;
      const FuncProcRec* f =
          g.FuncProcTable[static_cast<std::size_t>(e.FuncNo)].get();
      ParRec* p = f ? f->FirstParHndl : nullptr;
      // Number counts from 0 along the linked list, so 2 reaches the third local.
      for (std::int32_t i = 0; p && i < e.Number; ++i) p = p->next;
      if (!p) continue;
      std::swap(p->Show, e.Show);
      std::swap(p->DisplayF, e.DisplayF);
      std::swap(p->Units, e.Units);
      std::swap(p->AutoSetUnits, e.AutoSetUnits);
      continue;
    }
    VariableRec* v = VariableAt(*e.Block, e.Number);
    if (!v) continue;
    std::swap(v->Show, e.Show);
    std::swap(v->DisplayF, e.DisplayF);
    std::swap(v->Units, e.Units);
    std::swap(v->AutoSetUnits, e.AutoSetUnits);
  }
}

void kyv::ClearUnitsCheck() {
  Globals& g = G();
  // Routine equations lose their result only when units are checked automatically, and library
  // routines keep theirs even then. Equations of the blocks are reset in either case.
  if (g.FormatInfo.AutoCheckUnits) {
    for (std::int32_t r = 1; r <= g.NFuncProcs; ++r) {
      const FuncProcRec* f = g.FuncProcTable[static_cast<std::size_t>(r)].get();
      if (!f || f->FromLibrary) continue;
      for (EquationRec* e = f->FirstEqnHndl; e; e = e->NextEqn)
        e->UnitsOK = kUnitsNotTested;
    }
  }
  for (const auto& block : g.BlockList) {
    if (!block) continue;
    for (EquationRec* e = block->FirstEqnHndl; e; e = e->NextEqn)
      e->UnitsOK = kUnitsNotTested;
  }
}

namespace kyv {

// A rectangle equal to a default one counts as not laid out, so the Tab key passes over the item.
static bool HasRect(const VariableRec& v) { return !(v.SolnRect == TRect{}); }

// Whether variable `n` of `block` is an item the Tab key stops at.
static bool TabStop(const BlockRec& block, std::int32_t n, SolutionTabKind kind,
                    std::int32_t block_no) {
  const VariableRec* v = VariableAt(block, n);
  if (!v) return false;
  const bool internal = !v->Name.empty() && v->Name.front() == '@';
  switch (kind) {
    case SolutionTabKind::Hidden:
      // Accepts hidden and internal variables too, provided the record exists.
      return true;
    case SolutionTabKind::Block:
      return !internal && HasRect(*v);
    case SolutionTabKind::MergedModule: {
      if (!internal || !HasRect(*v)) return false;
      // A copy is split, so the record's own name cannot be altered.
      std::string name = v->Name;
      std::int32_t b = 0;
      std::int32_t call = 0;
      SplitModuleVarName(name, b, call);
      return b == block_no;
    }
    default:
      return v->Show != 0;
  }
}

// The next position after `from` among 1..count whose item `ok` accepts,
// wrapping at most twice; 0 when none.
template <class Ok>
static std::int32_t NextPosition(std::int32_t from, std::int32_t count, Ok ok) {
  if (count <= 0) return 0;
  std::int32_t pos = from;
  // With from = 2 and count = 3 the order is 3, 1, 2, 3, 1. The starting item is thus tried after
  // the others, and a lone item can be returned again.
  for (int wraps = 0; wraps < 2;) {
    if (++pos > count) {
      pos = 1;
      ++wraps;
    }
    if (ok(pos)) return pos;
  }
  return 0;
}

// Flips one item and notes it as the last selected. If the variable cannot be found, the selection
// stays as it was and the result is 0.
static std::int32_t Toggle(SolutionSelection& sel, BlockRec& block,
                           std::int32_t n) {
  VariableRec* v = VariableAt(block, n);
  if (!v) return 0;
  v->Show = -v->Show;
  sel.LastSelVarNo = n;
  sel.LastActiveBlockTag = block.Tag;
  return n;
}

}  // namespace kyv

// Advances the cursor of the given tab and toggles the item it lands on. Other items stay
// selected, and landing on a selected item unselects it. When no item qualifies, the cursor does
// not move.
std::int32_t kyv::SelectNextItem(SolutionSelection& sel, SolutionTabKind kind,
                                 BlockRec* block, std::int32_t block_no) {
  Globals& g = G();
  BlockRec* main = g.MainBlock;
  if (!main) return 0;
  if (kind == SolutionTabKind::KeyVariables) {
    const auto& list = g.KeyVarList;
    const std::int32_t pos =
        NextPosition(sel.SelectedKeyVar, KeyVarCountOf(), [&](std::int32_t p) {
          return MainVar(list[static_cast<std::size_t>(p - 1)]) != nullptr;
        });
    if (pos == 0) return 0;
    sel.SelectedKeyVar = pos;
    return Toggle(sel, *main, list[static_cast<std::size_t>(pos - 1)]);
  }
  if (kind == SolutionTabKind::Uncertainty) {
    const auto& calc = g.UncertaintyResults.CalculatedVars;
    const std::int32_t pos = NextPosition(
        sel.SelectedUncertVar, static_cast<std::int32_t>(calc.size()),
        [&](std::int32_t p) {
          return MainVar(calc[static_cast<std::size_t>(p - 1)]) != nullptr;
        });
    if (pos == 0) return 0;
    sel.SelectedUncertVar = pos;
    return Toggle(sel, *main, calc[static_cast<std::size_t>(pos - 1)]);
  }
  // Hidden and merged module items are walked in the main program, as is the Block kind when no
  // block is given.
  BlockRec& walked = (kind == SolutionTabKind::Block && block) ? *block : *main;
  const auto listed = std::min<std::int32_t>(
      walked.NAlphaVar, static_cast<std::int32_t>(walked.AlphaVar.size()) - 1);
  const std::int32_t pos =
      NextPosition(sel.SelectedVarPos, listed, [&](std::int32_t p) {
        // AlphaVar is indexed by the position itself, unlike the two lists above, whose first
        // entry is at index 0.
        return TabStop(walked, walked.AlphaVar[static_cast<std::size_t>(p)],
                       kind, block_no);
      });
  if (pos == 0) return 0;
  sel.SelectedVarPos = pos;
  return Toggle(sel, walked, walked.AlphaVar[static_cast<std::size_t>(pos)]);
}

std::int32_t kyv::ToggleCursorItem(SolutionSelection& sel, SolutionTabKind kind,
                                   BlockRec* block) {
  Globals& g = G();
  BlockRec* main = g.MainBlock;
  if (!main) return 0;
  // A cursor outside the list, as after the list has shrunk, yields 0 instead of reading past its
  // end.
  auto at = [](const std::vector<std::int32_t>& list, std::int32_t pos) {
    return pos >= 1 && pos <= static_cast<std::int32_t>(list.size())
               ? list[static_cast<std::size_t>(pos - 1)]
               : 0;
  };
  switch (kind) {
    case SolutionTabKind::KeyVariables:
      return Toggle(sel, *main, at(g.KeyVarList, sel.SelectedKeyVar));
    case SolutionTabKind::Uncertainty:
      return Toggle(
          sel, *main,
          at(g.UncertaintyResults.CalculatedVars, sel.SelectedUncertVar));
    default: {
      BlockRec& b = (kind == SolutionTabKind::Block && block) ? *block : *main;
      const auto listed = std::min<std::int32_t>(
          b.NAlphaVar, static_cast<std::int32_t>(b.AlphaVar.size()) - 1);
      // SelectedVarPos is one cursor shared by all blocks, so it may lie beyond the end of this
      // block's list.
      if (sel.SelectedVarPos < 1 || sel.SelectedVarPos > listed) return 0;
      return Toggle(sel, b,
                    b.AlphaVar[static_cast<std::size_t>(sel.SelectedVarPos)]);
    }
  }
}
