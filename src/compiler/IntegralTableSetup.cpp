// IntegralTableSetup.cpp - the block's tab in the Integral table.
#include "compiler/IntegralTableSetup.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "compiler/ArrayRanges.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/IntegralTranslation.h"
#include "compiler/VariableNames.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockTabName.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "solver/IntegralTerms.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// The stored table text of the block being compiled is worked off from its front: first the
// integration variable with an optional increment, then the variables to record. Their numbers are
// gathered in the integral slot of the integration variable, and from that slot a new tab with one
// column for each number is built. TableSetup carries the unread text and the slot between the
// steps. Failures in the list travel through the shared error state, which the loops test before
// taking another item, and a table is built only when that state is still clear at the end.
inline constexpr std::string_view kDirectiveName = "$IntegralTable";
inline constexpr std::int32_t kExpressionHelpContext = 318;
// Message box kinds: error, OK-Cancel warning, OK warning.
inline constexpr int kErrorBox = 0;
inline constexpr int kOkCancelWarning = 2;
inline constexpr int kOkWarning = 4;
// Column widths [pixel] a variable may carry into the table.
inline constexpr std::int32_t kNarrowestColumn = 21;
inline constexpr std::int32_t kWidestColumn = 240;

namespace {
// The directive's text being taken apart, and the slot it fills.
struct TableSetup {
  std::string rest;
  // Not owned: it points into the block's IntegralInfo and stays null until the integration
  // variable has been found, so AddTableVar may run only after that.
  IntegralSlot* slot = nullptr;
  // Once set, further names are skipped silently, so the limit is reported a single time.
  bool overflow = false;  // the column limit was reached
};
}  // namespace

static std::string TrimmedLeft(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// The next item up to an argument separator or blank; `rest` continues
// behind it, a separator there dropped.
static std::string TakeItem(std::string& rest) {
  rest = TrimmedLeft(rest);
  // FindArgSeparator counts from 1, hence the -1. An end beyond the text is capped below, and the
  // item is then all that remains.
  const auto end = static_cast<std::size_t>(FindArgSeparator(rest) - 1);
  std::string item = rest.substr(0, std::min(end, rest.size()));
  rest = end < rest.size() ? TrimmedLeft(rest.substr(end)) : std::string();
  // Only one separator is dropped: "a,,b" yields "a", then an empty item, then "b".
  if (!rest.empty() && rest.front() == G().ArgSeparator)
    rest = TrimmedLeft(rest.substr(1));
  return item;
}

static bool Answered(int answer) { return answer == kResultOk; }

static void SyntaxError() { SetError(kMsgDirectiveSyntax, kDirectiveName); }

// The output increment: a number, or a variable the compile has fixed.
static bool ReadIncrement(const std::string& item, Real& step) {
  // The '?' stands in for a missing first character, which sends an empty item down the number
  // branch, where it is refused.
  const char c = item.empty() ? '?' : item.front();
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (!letter) {
    std::int32_t error_pos = 0;
    step = ParseNumberText(item, error_pos);
    return error_pos == 0 && !item.empty();
  }
  const BlockRec& block = *BlockBeingCompiled();
  const VariableRec* v = VariableAt(block, GetVarNo(block, item));
  // A variable with InUse of 1 or more has no settled value at this point, so it cannot serve as
  // an increment.
  if (!v || v->InUse >= 1) return false;
  step = v->Value;
  return true;
}

static void IncrementError(const std::string& item) {
  const std::string text =
      MessageWithArgs(kMsgIntegralTableStep, item.empty() ? "?" : item);
  // With OK the compile goes on, merely without this table, since ReadHead returns false either
  // way. Any other answer raises the stop error and empties the text, so that another set-up of
  // the block returns at once.
  if (Answered(ShowMessageDlg(text, kOkWarning, /*sound=*/true))) return;
  SetErrorNumber(G(), kErrUserStop);
  BlockBeingCompiled()->IntegralTableS.clear();
}

static bool IsExpression(std::string_view name) {
  return name.find_first_of("+-*/") != std::string_view::npos;
}

static void AddTableVar(TableSetup& setup, std::string name) {
  Globals& g = G();
  if (setup.overflow) return;
  if (IsExpression(name)) {
    g.NextHelpContext = kExpressionHelpContext;
    const std::string text =
        MessageWithArgs(kMsgDirectiveSyntax, "IntegralTable") + "  " +
        GetMessageText(kMsgIntegralTableExpression);
    ShowMessageDlg(text, kErrorBox, /*sound=*/true);
    SetErrorNumber(g, kErrUserStop);
    return;
  }
  if (name.find('[') != std::string::npos) {
    std::size_t pos = name.find('[');
    bool has_name = false;
    // Rewrites `name` in place, and the lookup below needs that form. A nonzero result drops the
    // item without a message from here.
    if (NormalizeSubscripts(name, pos, has_name) != 0) return;
    if (name.size() > kNameCapacity) name.resize(kNameCapacity);
  }
  const std::int32_t v = GetVarNo(*BlockBeingCompiled(), name);
  if (v <= 0) {
    const std::string text = MessageWithArgs(kMsgIntegralTableVarMissing, name);
    // OK leaves out just this variable and the list continues; any other answer sets the error
    // that ends the loops of the callers.
    if (!Answered(ShowMessageDlg(text, kOkCancelWarning, true)))
      SetErrorNumber(g, kErrUserStop);
    return;
  }
  IntegralSlot& slot = *setup.slot;
  if (slot.NTableVars >= kMaxIntegralTableVars) {
    setup.overflow = true;
    const std::string text = MessageWithArgs(
        kMsgColumnLimit, std::to_string(kMaxIntegralTableVars),
        "in the Integral table.  Remaining variables will not be included");
    if (!Answered(ShowMessageDlg(text, kOkCancelWarning, true)))
      SetErrorNumber(g, kErrUserStop);
    return;
  }
  // The count and the list must grow together: TableVars holds one entry more than NTableVars,
  // because entry 0 is the integration variable. BuildTable relies on this when it indexes from 0
  // to NTableVars.
  ++slot.NTableVars;
  slot.TableVars.push_back(v);
  slot.TableRow = 0;
}

static void AddTableRange(TableSetup& setup, std::string item) {
  // Each ".." shrinks to the single range mark before the item goes to ExpandRangeToList.
  for (std::size_t p = item.find(".."); p != std::string::npos;
       p = item.find("..", p))
    item.replace(p, 2, 1, kRangeMark);
  if (item.find('[') == std::string::npos) {
    SetError(kErrSyntax);
    return;
  }
  ArgumentList names;
  ExpandRangeToList(item, names);
  while (!names.empty() && !HasError()) {
    // Every name of the range passes the same checks as one typed singly, and the first error
    // leaves the rest unread.
    AddTableVar(setup, names.front());
    names.pop_front();
  }
}

// One column: its title with the units, format and width of its variable.
static std::unique_ptr<TDataLink> TableColumn(const BlockRec& block,
                                              std::int32_t var_no,
                                              std::int32_t column) {
  std::unique_ptr<TDataLink> link =
      NewDataLink(kIntegralTableSetupRows, kIntegralTag);
  if (!link) return nullptr;
  const VariableRec* r = VariableAt(block, var_no);
  link->Column = column;
  link->VarNo = var_no;
  // Without a variable record the column keeps only its position and number.
  if (!r) return link;
  link->Title = r->Name;
  if (!r->Units.empty()) link->Title += "\r" + r->Units;
  link->AltUnits = r->AltUnits;
  link->LForm = r->DisplayF;
  // A width outside 21 to 240 is ignored, and the new link keeps the width it was made with.
  if (r->IntegralColWidth >= kNarrowestColumn &&
      r->IntegralColWidth <= kWidestColumn)
    link->ColWidth = r->IntegralColWidth;
  return link;
}

// Replaces the block's tab of the Integral table by a new one.
static void BuildTable(const BlockRec& block, const IntegralSlot& slot) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  auto& list = g.TableLists[kIntegralKind];
  try {
    if (const auto& made = TableWindowHooks().TablesMade) made(kIntegralKind);
    // The block's earlier tab goes first, so that repeated compiles do not pile up tabs for one
    // block.
    std::erase_if(list, [&](const std::unique_ptr<MultipleTableRec>& t) {
      return IsBlockTab(block, t->Name);
    });
    auto table = std::make_unique<MultipleTableRec>();
    // The integration variable adds a column to the recorded ones. Three recorded variables give
    // NC 4 and ColCount 5, with four links in columns 1 to 4.
    table->NC = slot.NTableVars + 1;
    table->ColCount = table->NC + 1;
    table->NR = kIntegralTableSetupRows - 1;
    table->RowCount = kIntegralTableSetupRows;
    table->Name = BlockTabName(block);
    for (std::int32_t i = 0; i <= slot.NTableVars; ++i) {
      auto link = TableColumn(
          block, slot.TableVars[static_cast<std::size_t>(i)], i + 1);
      if (!link) return;
      table->Links.push_back(std::move(link));
    }
    // Copied now because `table` is null after the move into the list.
    const std::string table_name = table->Name;
    list.push_back(std::move(table));
    // Removing a tab can leave a gap, so all IDs are dealt out again from 1. The new tab stands
    // last, which makes the list's size its ID.
    for (std::size_t i = 0; i < list.size(); ++i)
      list[i]->ID = static_cast<std::int32_t>(i) + 1;
    g.CurrentTableID[kIntegralKind] = static_cast<std::int32_t>(list.size());
    g.CurrentTableName[kIntegralKind] = table_name;
    g.TableNR[kIntegralKind] = list.back()->NR;
    g.TableNC[kIntegralKind] = list.back()->NC;
    comp.IntegralTableMade = true;
    // Sent after the list and the current-table globals agree, so a listener finds the finished
    // state.
    NoteTableWindow(kIntegralKind, TableWindowEvent::Changed);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

// The integration variable and the increment; false when the set-up ends.
static bool ReadHead(TableSetup& setup, std::string& name, Real& step) {
  // "x:0.1, y, z" gives the name x, the step 0.1 and the rest "y, z". In "x, y, z" there is no
  // increment, and `step` keeps the caller's 0.
  const std::size_t colon = setup.rest.find(':');
  if (colon == std::string::npos) {
    name = TakeItem(setup.rest);
    if (!name.empty()) return true;
    SyntaxError();
    return false;
  }
  std::string head = setup.rest.substr(0, colon);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  name = TrimmedLeft(head);
  setup.rest = TrimmedLeft(setup.rest.substr(colon + 1));
  const std::string item = TakeItem(setup.rest);
  if (item.empty()) {
    SyntaxError();
    return false;
  }
  if (ReadIncrement(item, step)) return true;
  IncrementError(item);
  return false;
}

void SetupIntegralTable() {
  Globals& g = G();
  BlockRec& block = *BlockBeingCompiled();
  if (block.IntegralTableS.empty()) return;
  if (&block != g.MainBlock && !block.isSubProgram) return;
  TableSetup setup{.rest = block.IntegralTableS};
  std::string name;
  Real step = 0.0L;
  if (!ReadHead(setup, name, step)) return;
  const std::int32_t v = GetVarNo(*BlockBeingCompiled(), name);
  (void)CountIntegralVars();
  // The call above has just rebuilt the slots, and the search needs them current. Slot 0 means
  // that the variable has no integral.
  const std::int32_t s = v > 0 ? FindIntegralVar(block, v) : 0;
  if (s == 0) {
    ShowMessageDlg(MessageWithArgs(kMsgNotIntegrationVariable, name),
                   kOkWarning, /*sound=*/true);
    return;
  }
  IntegralSlot& slot = block.IntegralInfo[s];
  setup.slot = &slot;
  // Emptied before filling, so a second set-up does not add to the variables of the first. The
  // integration variable takes entry 0 and is not counted.
  slot.NTableVars = 0;
  slot.TableVars.assign(1, v);
  slot.TableStep = step;
  while (!HasError()) {
    const std::string item = TakeItem(setup.rest);
    // An empty item is an error only while nothing has been recorded; later ones, as from a
    // doubled separator, are passed over.
    if (item.empty() && slot.NTableVars == 0) {
      ShowMessageDlg(MessageWithArgs(kMsgDirectiveSyntax, kDirectiveName),
                     kOkWarning, /*sound=*/true);
      SetErrorNumber(g, kErrUserStop);
      return;
    }
    if (item.find("..") != std::string::npos) {
      AddTableRange(setup, item);
    } else if (!item.empty()) {
      AddTableVar(setup, item);
    }
    if (!setup.rest.empty()) continue;
    // Reached when the text is used up. An error in the last item still prevents the table, even
    // if earlier variables were recorded.
    if (slot.NTableVars >= 1 && !HasError()) BuildTable(block, slot);
    return;
  }
}

void RegisterIntegralTableHook() {
  G().CompileHooks.SetupIntegralTable = [] { SetupIntegralTable(); };
}

}  // namespace kyv
