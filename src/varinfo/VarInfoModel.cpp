// VarInfoModel.cpp - lists, backups, rows, cells and edits of the Variable
// Information dialog.
#include "varinfo/VarInfoModel.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "compiler/PostfixTranslator.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/TableDataArea.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionEditing.h"
#include "tables/TableForm.h"
#include "units/UnitExpression.h"
#include "varinfo/VarInfoRename.h"

namespace kyv {

// Holds the data behind a grid that shows and edits the variables of one block or the parameters
// of one function or procedure. Open lists the blocks and routines and backs up their settings;
// SelectItem then builds the rows of one entry, which Cell, EditText and CanSelect describe. Edits
// go straight into the live records, so Cancel writes the backups back, while Ok compares records
// with backups to rename, spread array settings and record a macro. An unreadable guess or bound
// is noted in err_row_ and err_col_, and Ok refuses until IsEqn can settle it. Row numbers hold
// only until the next RebuildRows.
inline constexpr std::size_t kVarInfoNameLength = 30;
inline constexpr std::size_t kVarInfoTextLength = 255;
// Above this many variables a call from the Equations window goes to the
// selected name's row.
inline constexpr std::int32_t kVarInfoJumpVariables = 12;
inline constexpr std::int32_t kVarInfoNarrowScreen = 660;  // [px]
inline constexpr std::int32_t kVarInfoMinWidth = 640;      // [px at 96 ppi]
inline constexpr std::int32_t kVarInfoScrollBar = 16;      // [px at 96 ppi]
// Message box kinds.
inline constexpr int kKindError = 0;
inline constexpr int kKindInformation = 1;

static std::int32_t Scaled(std::int32_t pixels_per_inch, std::int32_t w) {
  // Multiplies before dividing so that whole numbers lose little: 94 at 120 ppi is 11280 / 96 =
  // 117. Dividing first would turn 120 / 96 into 1 and leave the width unscaled.
  return pixels_per_inch * w / 96;
}

static bool IsElementName(const std::string& name) {
  // The empty test must come first, since back() on an empty string is undefined.
  return !name.empty() && name.back() == ']';
}

static bool IsInternalName(const std::string& name) {
  // Names starting with "@" are helpers such as the "@1_X" that IsEqn makes for an equation typed
  // as a guess; they get no row of their own.
  return !name.empty() && name.front() == '@';
}

// The text before "[".
static std::string ArrayPart(const std::string& name) {
  // Without a bracket find gives npos and the whole name comes back, so plain names pass through
  // unchanged.
  return name.substr(0, name.find('['));
}

static bool IsLibraryDocument() {
  const std::string name = UpperAscii(G().DocumentFileName);
  // The length is tested first because size() - 4 would wrap round for a shorter name. The name is
  // in upper case, so "pipes.lib" counts as well.
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".LIB") == 0;
}

// Every character 192 (a unit's stored hyphen) shown as "-".
static std::string ShownUnits(std::string units) {
  std::replace(units.begin(), units.end(), '\xC0', '-');
  return units;
}

// The dialog's Style column: its own letters (N for significant digits,
// nothing for a hidden value), not the stored texts' StyleLetter.
static const char* StyleColumnText(DecStyle style) {
  switch (style) {
    case DecStyle::FloatDecimal:
      return "E";
    case DecStyle::FixedDecimal:
      return "F";
    case DecStyle::NoShow:
      return "";
    case DecStyle::Auto:
      return "A";
    case DecStyle::StrVar:
      return "S";
    case DecStyle::EngDecimal:
      return "G";
    case DecStyle::TimeForm:
      return "T";
    case DecStyle::SigFigs:
      return "N";
  }
  return "";
}

// Time-style digits: 1 hours and minutes, 2 with seconds.
static void KeepTimeDigits(DecForm& form) {
  if (form.Style != DecStyle::TimeForm) return;
  // Brings digits kept from another style into range: 5 becomes 2 and 0 becomes 1.
  form.Digits = std::clamp<std::int32_t>(form.Digits, 1, 2);
}

static std::string DigitsText(const DecForm& form) {
  if (form.Style == DecStyle::TimeForm) return form.Digits == 1 ? "M" : "S";
  return std::to_string(form.Digits);
}

static VarInfoCell StyleCell(const DecForm& form, bool string_var) {
  VarInfoCell c;
  c.Text = StyleColumnText(form.Style);
  // Block rows pass false for string_var and rely on the StrVar style, while routine rows pass the
  // parameter's own string flag. Either one gives a grey "S".
  if (form.Style == DecStyle::StrVar || string_var) {
    c.Text = "S";
    c.Ink = kVarInfoGrey;
  }
  c.Inset = 3;
  return c;
}

static VarInfoCell DigitsCell(const DecForm& form, std::int32_t show,
                              bool string_var) {
  VarInfoCell c;
  if (string_var) return c;
  c.Text = DigitsText(form);
  // Grey marks digits that cannot be chosen or do not show: MenuAt offers no digits menu for the
  // Auto and StrVar styles, and a hidden value is not displayed.
  if (form.Style == DecStyle::Auto || form.Style == DecStyle::StrVar ||
      HiliteOf(show) == kHiliteHidden)
    c.Ink = kVarInfoGrey;
  return c;
}

static VarInfoCell HiliteCell(std::int32_t show) {
  VarInfoCell c;
  c.Inset = 4;
  switch (HiliteOf(show)) {
    case kHiliteNormal:
      c.Text = "N";
      break;
    case kHiliteUnderline:
      c.Text = "U";
      c.Underline = true;
      break;
    case kHiliteBold:
      c.Text = "B";
      c.Bold = true;
      break;
    case kHiliteBox:
      c.Text = "X";
      break;
    // A hidden value falls through to here and leaves the cell blank.
    default:
      break;
  }
  return c;
}

static VarInfoCell UnitsCell(const std::string& units,
                             const std::string& alt_units, bool alt,
                             bool auto_set) {
  VarInfoCell c;
  c.Text = ShownUnits(alt ? alt_units : units);
  if (auto_set) c.Ink = kVarInfoPurple;
  // Set last on purpose: while the alternative units are shown, dark red wins over the purple of
  // units set automatically.
  if (alt) c.Ink = kVarInfoDarkRed;
  return c;
}

// Off for the rest of the program run once the user says so: kept across
// documents, dropped with the shared area.
struct VarInfoUnitsCheck {
  bool off = false;
};
// Hands out a reference to the one shared flag, so SetUnitsCheckOff and the answer given in
// CheckDisplayUnits change the same setting.
static bool& UnitsCheckOffFlag() { return OwnedState<VarInfoUnitsCheck>().off; }

static Real& VarInfoModelBoundValue(VariableRec& v, std::int32_t c) {
  // Any column other than guess and lower ends up at Upper, so callers must have made sure that c
  // is one of the three bound columns.
  return c == kVarInfoGuess ? v.Guess : c == kVarInfoLower ? v.Lower : v.Upper;
}

static std::int32_t& BoundTie(VariableRec& v, std::int32_t c) {
  // A tie is the number of the variable that supplies the guess or bound. Zero means that the
  // plain number beside it counts, as the tests for a tie below 1 show.
  return c == kVarInfoGuess   ? v.GuessVarNo
         : c == kVarInfoLower ? v.LowerVarNo
                              : v.UpperVarNo;
}

static void VarInfoModelPlayErrorSound() {
  // Sounds are numbered from 1 while the array starts at 0.
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
}

// The number of variable `upper` of `block`, 0 when it has none.
static std::int32_t VarNoIn(BlockRec& block, const std::string& upper) {
  Globals& g = G();
  const std::int32_t n = GetVarNo(block, upper);
  // A name that is not found is an ordinary answer here, so an error left by the search must not
  // stay pending. This also wipes any error set before the call.
  ClearError(g);
  return std::max<std::int32_t>(n, 0);
}

static void SetHiliteDigit(std::int32_t& show, std::int32_t hilite) {
  // Only the last decimal digit holds the highlight; the digits above it are kept. With show 23
  // and hilite 4 the result is 23 - 3 + 4 = 24.
  show = show - show % 10 + hilite;
}

static void ResetVarInfoSettings() {
  WindowLinksArea& w = WindowLinks();
  w.VarInfoHeight = -1;
  w.VarInfoWidth = -1;
  w.VarInfoShowArrays = true;
  w.VarInfoShowStrings = false;
}

}  // namespace kyv

std::vector<std::int32_t> kyv::VarInfoColumnWidths(std::int32_t pixels_per_inch,
                                                   std::int32_t screen_width,
                                                   std::int32_t grid_width,
                                                   std::int32_t ncols,
                                                   bool scroll_bar) {
  // All columns but the last have fixed widths, and the last takes what is left. At 96 ppi on a
  // wide screen, eight columns use 150 + 3 * 94 + 3 * 16 = 480, plus 2 for each of the seven, 494
  // in all. A grid of 640 then leaves 640 - 494 - 1 = 145, or 129 beside a scroll bar.
  const std::int32_t units = screen_width < kVarInfoNarrowScreen ? 120 : 140;
  // Nine entries serve the columns before the last, so ncols may not exceed 10.
  const std::int32_t base[] = {150, 94, 94, 94, 16, 16, 16, units, 16};
  std::vector<std::int32_t> widths;
  std::int32_t used = 0;
  for (std::int32_t c = 0; c + 1 < ncols; ++c) {
    widths.push_back(Scaled(pixels_per_inch, base[c]));
    used += widths.back() + 2;
  }
  std::int32_t last = grid_width - used - 1;
  if (scroll_bar) last -= Scaled(pixels_per_inch, kVarInfoScrollBar);
  // A grid too narrow for the fixed columns gives a last width of 0 rather than a negative one.
  widths.push_back(std::max<std::int32_t>(last, 0));
  return widths;
}

void kyv::ApplyArrayFormats(const std::vector<VarInfoArrayFormat>& formats) {
  const TableFormRec* form = TableForms()[kArraysKind].get();
  if (form == nullptr) return;
  const auto& tables = TableData().TableLists[kArraysKind];
  const std::int32_t id = form->MultipleTableID();
  // Table numbers count from 1, hence the range test here and the - 1 below.
  if (id < 1 || id > static_cast<std::int32_t>(tables.size())) return;
  MultipleTableRec& table = *tables[static_cast<std::size_t>(id - 1)];
  for (const VarInfoArrayFormat& f : formats) {
    for (const auto& link : table.Links) {
      // Titles are compared in upper case with the bracket included, so the prefix "X[" matches
      // "x[1]" but not "XY[1]". The prefix itself must already be in upper case, as Ok supplies it
      // from UCName.
      const std::string title = UpperAscii(link->Title);
      const std::size_t bracket = title.find('[');
      if (bracket == std::string::npos ||
          title.substr(0, bracket + 1) != f.Prefix)
        continue;
      link->LForm = f.Form;
      // Just the first matching link takes the form; links further on with the same prefix are
      // left alone.
      break;
    }
  }
}

std::int32_t kyv::VarInfoMinWidth(std::int32_t pixels_per_inch) {
  return Scaled(pixels_per_inch, kVarInfoMinWidth);
}

void kyv::RegisterVarInfoResetHook() {
  RegisterDocumentHook(DocumentHook::ResetStart, ResetVarInfoSettings);
}

// ---------------------------------------------------------------------
// Opening, lists and backups

void kyv::VarInfoModel::Open(const VarInfoCaret& caret,
                             std::optional<VarInfoUnitsRequest> units,
                             std::optional<VarInfoMinMaxRequest> min_max) {
  Globals& g = G();
  units_ = std::move(units);
  min_max_ = std::move(min_max);
  // Renumbered first, so that marks made in the dialog follow without ties.
  RebuildKeyVarList();
  // Counted after the renumbering, so that Cancel can cut off exactly the keys that PressKey
  // appends later.
  hold_key_var_count_ = static_cast<std::int32_t>(g.KeyVarList.size());
  caret_ = caret.SelStart;
  show_value_ = false;
  show_alt_units_ = false;
  show_arrays_ = g.VarInfoShowArrays;
  show_strings_ = g.VarInfoShowStrings;
  // The list comes first because TakeBackups walks it. Both must precede any building of rows,
  // which already changes records by limiting time digits; otherwise Cancel would restore the
  // changed digits.
  FillItems();
  TakeBackups();
  selected_ = 0;
  if (!UnitsMode()) SelectCaretBlock(caret);
  if (UnitsMode()) {
    show_arrays_ = true;
    // Written to the shared setting too, so arrays are also shown at the next opening.
    g.VarInfoShowArrays = true;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].Block != nullptr && items_[i].Block == units_->Block)
        selected_ = static_cast<std::int32_t>(i);
  }
  // SelectItem sets start_row_ back to 0, so the row found by SelectCaretBlock is carried across
  // the call.
  const std::int32_t jump_row = start_row_;
  SelectItem(selected_);
  start_row_ = jump_row;
  start_top_row_ = jump_row;
  start_col_ = UnitsMode() ? kVarInfoUnits : kVarInfoGuess;
  if (RoutineMode()) start_col_ = kVarInfoName;
}

void kyv::VarInfoModel::FillItems() {
  Globals& g = G();
  items_.clear();
  const bool library = IsLibraryDocument();
  for (const auto& block : g.BlockList) {
    if (!block || !block->inEqnWindow) continue;
    // A block that is not in use is listed only when the document itself is a library.
    if (!block->inUse && !library) continue;
    std::string caption;
    if (block.get() == g.MainBlock)
      caption = "MAIN program";
    else
      caption =
          (block->isSubProgram ? "Subprogram " : "Module ") + block->UCName;
    // An entry has either a block and slot 0, or a null block and a routine's slot. Later loops
    // tell the two apart by testing Block for null.
    items_.push_back({caption, block.get(), 0});
  }
  // Slots run from 1 up to and including NFuncProcs; empty slots and routines that come from a
  // library are passed over.
  for (std::int32_t slot = 1; slot <= g.NFuncProcs; ++slot) {
    const FuncProcRec* f =
        g.FuncProcTable[static_cast<std::size_t>(slot)].get();
    if (!f || f->FromLibrary) continue;
    const bool function = f->ColonPos < 0;
    items_.push_back(
        {(function ? "Function " : "Procedure ") + f->Name, nullptr, slot});
  }
}

void kyv::VarInfoModel::TakeBackups() {
  Globals& g = G();
  backups_.clear();
  for (const VarInfoListItem& item : items_) {
    Backup b;
    if (item.Block != nullptr) {
      BlockRec& block = *item.Block;
      b.Block = &block;
      const std::span<const std::int32_t> list = ListOf(block);
      b.Numbers.assign(list.begin(), list.end());
      for (const std::int32_t n : b.Numbers) {
        const VariableRec* v = VariableAt(block, n);
        // A missing variable still gets a blank record, so that Numbers[i] and Vars[i] keep
        // belonging together.
        b.Vars.push_back(v ? *v : VariableRec{});
      }
    } else {
      const FuncProcRec& f =
          *g.FuncProcTable[static_cast<std::size_t>(item.FuncSlot)];
      // The backup holds pointers to the live parameters, so these lists must not be freed or
      // rebuilt before Cancel or Close.
      for (ParRec* p = f.FirstParHndl; p != nullptr; p = p->next)
        b.Pars.push_back({p, p->Name, p->Units, p->AltUnits, p->DisplayF,
                          p->AutoSetUnits, p->SetUnits});
    }
    backups_.push_back(std::move(b));
  }
}

// The last block in the Equations window whose text holds the caret; from
// the Equations window, in a long list, the selected name's row on top.
void kyv::VarInfoModel::SelectCaretBlock(const VarInfoCaret& caret) {
  Globals& g = G();
  start_row_ = 0;
  std::int32_t found = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const BlockRec* b = items_[i].Block;
    if (b == nullptr || !b->inEqnWindow) continue;
    // Both ends count as inside. With blocks at 0 to 50 and 50 to 90, a caret at 50 fits both, and
    // the later one is taken because the loop does not stop at a match.
    if (caret.SelStart < b->StartPos || caret.SelStart > b->EndPos) continue;
    found = static_cast<std::int32_t>(i);
  }
  if (found < 0) return;
  selected_ = found;
  BlockRec& block = *items_[static_cast<std::size_t>(found)].Block;
  if (!g.VarInfoFromEqnWindow || block.NAlphaVar <= kVarInfoJumpVariables)
    return;
  const std::int32_t var_no =
      GetVarNo(block, std::string(TrimBlanksAndControls(caret.SelText)));
  if (var_no <= 0) return;
  // The rows as they will be built for this block.
  block_ = &block;
  func_slot_ = 0;
  // This run only serves to turn the variable number into a row; SelectItem builds the rows again.
  // A name hidden as a string or inside a collapsed array may have no row, and then start_row_
  // stays 0.
  BuildBlockRows();
  const auto at = std::find(row_var_.begin(), row_var_.end(), var_no);
  if (at != row_var_.end())
    start_row_ = static_cast<std::int32_t>(at - row_var_.begin());
}

void kyv::VarInfoModel::SelectItem(std::int32_t index) {
  Globals& g = G();
  // Also covers an empty list, for which even index 0 is refused and the present state is kept.
  if (index < 0 || index >= static_cast<std::int32_t>(items_.size())) return;
  selected_ = index;
  const VarInfoListItem& item = items_[static_cast<std::size_t>(index)];
  func_slot_ = item.FuncSlot;
  start_row_ = 0;
  start_top_row_ = 0;
  // On this path block_ keeps pointing at the block chosen before, so code that uses it has to ask
  // RoutineMode() first.
  if (item.Block == nullptr) {
    start_col_ = kVarInfoName;
    show_value_ = false;
    RebuildRows();
    return;
  }
  start_col_ = kVarInfoGuess;
  block_ = item.Block;
  RebuildRows();
  if (!block_->isExternal || g.VarInfoExternalNoticeShown) return;
  g.VarInfoExternalNoticeShown = true;
  // The error is raised only so that GetMessageText can build the text with the block's name in
  // it. It is cleared again at once, or later steps would take it for a real failure.
  SetError(kMsgVarInfoExternal,
           (block_->isSubProgram ? "Subprogram " : "Module ") + block_->Name);
  const std::string text = GetMessageText(kMsgVarInfoExternal);
  ClearError(g);
  ShowMessageDlg(text, kKindInformation, /*sound=*/true);
}

bool kyv::VarInfoModel::IsMainProgram() const {
  return !RoutineMode() && block_ != nullptr && block_ == G().MainBlock;
}

std::int32_t kyv::VarInfoModel::Columns() const {
  return IsMainProgram() ? kVarInfoMainColumns : kVarInfoOtherColumns;
}

bool kyv::VarInfoModel::IsExternal() const {
  return !RoutineMode() && block_ != nullptr && block_->isExternal;
}

bool kyv::VarInfoModel::CanUpdate() const {
  if (RoutineMode() || block_ == nullptr) return false;
  if (!ResultsCurrent() || ListOf(*block_).empty()) return false;
  // A block that is neither the main program nor a subprogram can be updated only when its CallNo
  // is 1.
  return IsMainProgram() || block_->isSubProgram || block_->CallNo == 1;
}

void kyv::VarInfoModel::SetShowArrays(bool on, bool ctrl_down) {
  show_arrays_ = on;
  // When arrays are opened up, the settings of an array's first element reach the others before
  // their rows appear. In the other cases null is passed, which limits the work to the listed
  // routines.
  FixArrayUnits(on && !RoutineMode() ? block_ : nullptr, ctrl_down);
  G().VarInfoShowArrays = on;
  RebuildRows();
}

void kyv::VarInfoModel::SetShowStrings(bool on) {
  show_strings_ = on;
  G().VarInfoShowStrings = on;
  RebuildRows();
}

// ---------------------------------------------------------------------
// Rows

void kyv::VarInfoModel::RebuildRows() {
  // Row numbers are about to change, so a noted cell would point at the wrong variable. The note
  // is dropped here without trying the entry as an equation; LeaveNotedCell has to be called
  // earlier for that.
  err_row_ = -1;
  err_col_ = -1;
  arrays_locked_ = false;
  row_var_.clear();
  row_par_.clear();
  row_name_.clear();
  array_names_.clear();
  has_arrays_ = false;
  has_strings_ = false;
  try {
    if (RoutineMode())
      BuildRoutineRows();
    else if (block_ != nullptr)
      BuildBlockRows();
  } catch (const std::bad_alloc&) {
    // Building may stop halfway. Emptying the vectors together keeps them equal in length, and the
    // grid then shows no entries instead of partial ones.
    row_var_.clear();
    row_par_.clear();
    row_name_.clear();
    ShowMessageDlg(GetMessageText(kErrNoMemoryForOperation), kKindError,
                   /*sound=*/true);
  }
}

void kyv::VarInfoModel::BuildBlockRows() {
  BlockRec& block = *block_;
  // Cleared here as well as in RebuildRows, since SelectCaretBlock calls this method directly.
  row_var_.clear();
  array_names_.clear();
  const std::span<const std::int32_t> list = ListOf(block);
  row_var_.reserve(list.size() + 1);
  std::unordered_set<std::string> seen_arrays;
  for (const std::int32_t n : list) {
    VariableRec* v = VariableAt(block, n);
    if (v == nullptr || IsInternalName(v->Name)) continue;
    // Marks from an earlier build are removed, so that only the first listed element of an array
    // ends up with a positive number.
    v->UCXTra = 0;
    KeepTimeDigits(v->DisplayF);
    const std::string uc = CutText(v->UCName, kVarInfoNameLength);
    if (IsElementName(uc)) {
      const std::string array = ArrayPart(uc);
      // With X[1], X[2], X[3] and Y listed and arrays collapsed, X[1] gets UCXTra 1 and a row,
      // X[2] and X[3] are skipped, and Y follows as usual. With arrays shown all four get rows,
      // but X[1] still carries the mark.
      if (seen_arrays.insert(array).second) {
        array_names_.push_back(array);
        v->UCXTra = static_cast<std::int32_t>(array_names_.size());
      } else if (!show_arrays_) {
        continue;
      }
    }
    if (v->isStringVar) {
      // Noted before the row may be skipped, so has_strings_ is true even while the strings are
      // hidden.
      has_strings_ = true;
      if (!show_strings_) continue;
    }
    row_var_.push_back(n);
  }
  has_arrays_ = !array_names_.empty();
}

void kyv::VarInfoModel::BuildRoutineRows() {
  const FuncProcRec& f =
      *G().FuncProcTable[static_cast<std::size_t>(func_slot_)];
  const bool function = f.ColonPos < 0;
  struct Entry {
    std::string Name;
    ParRec* Par;
  };
  std::vector<Entry> list;
  std::vector<std::string> arrays;
  for (ParRec* p = f.FirstParHndl; p != nullptr; p = p->next) {
    if (p->Name == "?") continue;
    // A function also keeps a parameter numbered 0; a procedure keeps those from 1 up.
    if (function ? p->ParVarNo < 0 : p->ParVarNo <= 0) continue;
    if (p->IsStringVar) {
      has_strings_ = true;
      if (!show_strings_) continue;
    }
    const std::size_t bracket = p->Name.find('[');
    // Plain names, and elements while arrays are shown, get rows of their own. Otherwise the first
    // element met stands for its array under a name such as "X[]".
    if (bracket == std::string::npos || show_arrays_) {
      has_arrays_ = has_arrays_ || bracket != std::string::npos;
      list.push_back({p->Name, p});
      continue;
    }
    has_arrays_ = true;
    // Compared in upper case, so "x[1]" and "X[2]" fall under one row, whose title keeps the
    // spelling of the first.
    const std::string array = UpperAscii(p->Name.substr(0, bracket));
    if (std::find(arrays.begin(), arrays.end(), array) != arrays.end())
      continue;
    arrays.push_back(array);
    list.push_back({p->Name.substr(0, bracket + 1) + "]", p});
  }
  // Stable, so parameters that compare as equal stay in the order of the routine's list.
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) {
                     return CompareArrayVarNames(a.Name, b.Name) < 0;
                   });
  for (Entry& e : list) {
    KeepTimeDigits(e.Par->DisplayF);
    // The three vectors grow together, and index r must mean the same parameter in each of them.
    row_var_.push_back(e.Par->ParVarNo);
    row_par_.push_back(e.Par);
    row_name_.push_back(std::move(e.Name));
  }
}

std::int32_t kyv::VarInfoModel::RowCount(std::int32_t visible_rows) const {
  if (RoutineMode()) return Entries();
  // A block's grid is padded with blank rows to fill the view: 5 entries with 12 visible rows give
  // 12. Methods that take a row must therefore expect one at or beyond Entries().
  return std::max(Entries(), visible_rows);
}

std::int32_t kyv::VarInfoModel::RowAfterRebuild(
    std::int32_t current, std::int32_t visible_rows) const {
  if (!RoutineMode()) return current;
  // For a routine with 20 entries and 10 visible rows, a current row of 25 moves to 19. When the
  // entries fit in the view, row 1 is chosen, or row 0 if there are fewer than two.
  if (Entries() > visible_rows) return std::min(current, Entries() - 1);
  return Entries() < 2 ? 0 : 1;
}

kyv::VariableRec* kyv::VarInfoModel::RowVariable(std::int32_t row) const {
  // Null covers routines, padding rows and a block not yet chosen, so callers can use this as
  // their range test.
  if (RoutineMode() || block_ == nullptr || row < 0 || row >= Entries())
    return nullptr;
  return VariableAt(*block_, row_var_[static_cast<std::size_t>(row)]);
}

kyv::ParRec* kyv::VarInfoModel::RowParameter(std::int32_t row) const {
  if (!RoutineMode() || row < 0 || row >= Entries()) return nullptr;
  return row_par_[static_cast<std::size_t>(row)];
}

// ---------------------------------------------------------------------
// Cells

std::string kyv::VarInfoModel::CheckIfEqn(std::int32_t var_no,
                                          std::int32_t which,
                                          std::size_t max_len) const {
  if (block_ == nullptr || block_->VarInfoEqnList.empty()) return {};
  const VariableRec* v = VariableAt(*block_, var_no);
  if (v == nullptr) return {};
  // The key ends in "=", so "@1_X=" does not match a line that starts with "@1_XY=". For X and
  // which 2, the line "@2_X=A+B" gives "A+B", cut to max_len.
  const std::string key =
      IsInternalName(v->UCName)
          ? v->UCName + "="
          : "@" + std::to_string(which) + "_" + v->UCName + "=";
  for (const std::string& line : block_->VarInfoEqnList)
    if (line.compare(0, key.size(), key) == 0)
      return line.substr(key.size(), max_len);
  return {};
}

bool kyv::VarInfoModel::IsInput(std::int32_t var_no) const {
  if (IsMainProgram() || block_ == nullptr) return false;
  // The count is held within the size of the fixed array, so the search cannot run past its end.
  const auto ins = static_cast<std::size_t>(
      std::clamp<std::int32_t>(block_->NIns, 0, kMaxBlockInsOuts));
  const auto* first = block_->VarNoIns.data();
  return std::find(first, first + ins, var_no) != first + ins;
}

bool kyv::VarInfoModel::IsRepresentative(const VariableRec& v) const {
  // Such a row speaks for its whole array: edits of its guess, bounds or filled units have to
  // reach the other elements too, mostly through ForEachElement.
  return v.UCXTra > 0 && !show_arrays_;
}

std::string kyv::VarInfoModel::Collapsed(const std::string& text) const {
  const std::size_t bracket = text.find('[');
  if (show_arrays_ || bracket == std::string::npos) return text;
  // "X[3]" becomes "X[]". Whatever follows the first bracket is dropped, so this suits names
  // better than longer expressions.
  return text.substr(0, bracket + 1) + "]";
}

// A guess or bound tied to variable `tied`: its equation's text, else the
// variable's name (or that internal variable's equation).
std::string kyv::VarInfoModel::BoundText(std::int32_t var_no, std::int32_t tied,
                                         std::int32_t which) const {
  std::string text = CheckIfEqn(var_no, which, kVarInfoTextLength);
  if (text.empty()) {
    const VariableRec* w = VariableAt(*block_, tied);
    if (w == nullptr) return {};
    text = w->Name;
    // An internal name would tell the user nothing, so its equation is shown when one is stored.
    if (IsInternalName(w->Name)) {
      const std::string eqn = CheckIfEqn(tied, which, kVarInfoTextLength);
      if (!eqn.empty()) text = eqn;
    }
  }
  return Collapsed(text);
}

kyv::VarInfoCell kyv::VarInfoModel::Cell(std::int32_t row, std::int32_t col,
                                         bool focused) const {
  if (row < 0 || row >= Entries()) return {};
  if (RoutineMode()) return RoutineCell(row, col);
  return BlockCell(row, col, focused);
}

kyv::VarInfoCell kyv::VarInfoModel::GuessCell(std::int32_t var_no,
                                              const VariableRec& v,
                                              bool focused) const {
  VarInfoCell c;
  c.Align = VarInfoAlign::Right;
  c.Inset = 8;
  // In the main program a negative InUse marks a variable shown by its value, in bold, whatever
  // the tie or the guess; SetBoundText makes it positive again when something is typed.
  const bool fixed = v.InUse < 0 && IsMainProgram();
  if (show_value_ || fixed) {
    c.Text = FormatValue(v.DisplayF, v.Value);
  } else if (v.GuessVarNo < 1) {
    DecForm form = v.DisplayF;
    // A time is shown as a plain number with three decimals while its cell has the focus, the same
    // form that BoundEditText gives the editor.
    if (form.Style == DecStyle::TimeForm && focused)
      form = {DecStyle::FixedDecimal, 3};
    c.Text = FormatValue(form, v.Guess);
  } else {
    c.Text = BoundText(var_no, v.GuessVarNo, 1);
  }
  c.Bold = fixed;
  if (v.isStringVar || show_value_) c.Ink = kVarInfoGrey;
  return c;
}

kyv::VarInfoCell kyv::VarInfoModel::BlockCell(std::int32_t row,
                                              std::int32_t col,
                                              bool focused) const {
  const std::int32_t n = row_var_[static_cast<std::size_t>(row)];
  const VariableRec* v = VariableAt(*block_, n);
  if (v == nullptr) return {};
  const bool bounds = col >= kVarInfoGuess && col <= kVarInfoUpper;
  // Inputs of a block other than the main program show "Input" in place of a guess and bounds.
  if (bounds && IsInput(n)) {
    VarInfoCell c{"Input", kVarInfoGrey};
    c.Align = VarInfoAlign::Right;
    c.Inset = 8;
    return c;
  }
  VarInfoCell c;
  switch (col) {
    case kVarInfoName:
      c.Align = VarInfoAlign::Centre;
      c.Text = IsRepresentative(*v) ? ArrayPart(v->Name) + "[]" : v->Name;
      return c;
    case kVarInfoGuess:
      return GuessCell(n, *v, focused);
    case kVarInfoLower:
    case kVarInfoUpper: {
      c.Align = VarInfoAlign::Right;
      c.Inset = 8;
      if (v->isStringVar) return c;
      const bool lower = col == kVarInfoLower;
      // The column number also selects the stored equation: IsEqn files it as "@<column>_<name>",
      // and GuessCell asks for 1. Renumbering the bound columns would cut those equations off from
      // their cells.
      const std::int32_t tied = lower ? v->LowerVarNo : v->UpperVarNo;
      c.Text = tied < 1 ? FormatNumber({DecStyle::FloatDecimal, 4},
                                       lower ? v->Lower : v->Upper)
                        : BoundText(n, tied, col);
      return c;
    }
    case kVarInfoStyle:
      return StyleCell(v->DisplayF, /*string_var=*/false);
    case kVarInfoDigits:
      return DigitsCell(v->DisplayF, v->Show, v->isStringVar);
    case kVarInfoHilite:
      return HiliteCell(v->Show);
    case kVarInfoUnits:
      return UnitsCell(v->Units, v->AltUnits, show_alt_units_, v->AutoSetUnits);
    case kVarInfoKey:
      // A negative number is a key mark taken away in this session but still holding its place in
      // the list, so it shows nothing.
      if (IsMainProgram() && v->KeyVarNo >= 1) c.Text = "X";
      return c;
    case kVarInfoComment: {
      const auto& comments = G().KeyVarComments;
      // The comment list grows only when a comment is entered, so a variable beyond its end simply
      // has none.
      if (IsMainProgram() && n < static_cast<std::int32_t>(comments.size()))
        c.Text = comments[static_cast<std::size_t>(n)];
      return c;
    }
    default:
      return c;
  }
}

kyv::VarInfoCell kyv::VarInfoModel::RoutineCell(std::int32_t row,
                                                std::int32_t col) const {
  const ParRec& p = *row_par_[static_cast<std::size_t>(row)];
  VarInfoCell c;
  switch (col) {
    case kVarInfoName:
      c.Align = VarInfoAlign::Centre;
      c.Text = row_name_[static_cast<std::size_t>(row)];
      return c;
    case kVarInfoGuess:
    case kVarInfoLower:
    case kVarInfoUpper:
      c.Text = "not appl.";
      c.Ink = kVarInfoSilver;
      c.Inset = 6;
      return c;
    case kVarInfoStyle:
      return StyleCell(p.DisplayF, p.IsStringVar);
    case kVarInfoDigits:
      return DigitsCell(p.DisplayF, p.Show, p.IsStringVar);
    case kVarInfoHilite:
      return HiliteCell(p.Show);
    case kVarInfoUnits:
      return UnitsCell(p.Units, p.AltUnits, show_alt_units_, p.AutoSetUnits);
    default:
      return c;
  }
}

std::string kyv::VarInfoModel::BoundEditText(std::int32_t var_no,
                                             std::int32_t col) const {
  // The variable must exist; EditText makes sure of it through RowVariable before calling.
  const VariableRec& v = *VariableAt(*block_, var_no);
  if (v.isStringVar) return {};
  const std::int32_t tied = col == kVarInfoGuess   ? v.GuessVarNo
                            : col == kVarInfoLower ? v.LowerVarNo
                                                   : v.UpperVarNo;
  if (tied >= 1) {
    // An equation is returned whole with its indices, unlike in BoundText, which collapses
    // equations as well as names.
    const std::string text = CheckIfEqn(var_no, col, kVarInfoTextLength);
    if (!text.empty()) return text;
    const VariableRec* w = VariableAt(*block_, tied);
    return w ? Collapsed(w->Name) : std::string();
  }
  if (col == kVarInfoGuess) {
    DecForm form = v.DisplayF;
    if (form.Style == DecStyle::TimeForm) form = {DecStyle::FixedDecimal, 3};
    return FormatValue(form, v.Guess);
  }
  return FormatNumber({DecStyle::FloatDecimal, 4},
                      col == kVarInfoLower ? v.Lower : v.Upper);
}

std::string kyv::VarInfoModel::EditText(std::int32_t row,
                                        std::int32_t col) const {
  if (RoutineMode()) {
    if (Entries() == 0) return {};
    // A row outside the list falls back to row 1, or to 0 when there is only one entry, as
    // RowAfterRebuild does for short lists.
    if (row < 0 || row >= Entries()) row = std::min(1, Entries() - 1);
    const ParRec& p = *row_par_[static_cast<std::size_t>(row)];
    if (col == kVarInfoName) return row_name_[static_cast<std::size_t>(row)];
    if (col == kVarInfoUnits) return show_alt_units_ ? p.AltUnits : p.Units;
    return {};
  }
  const VariableRec* v = RowVariable(row);
  if (v == nullptr) return {};
  switch (col) {
    case kVarInfoName:
      return IsRepresentative(*v) ? ArrayPart(v->Name) + "[]" : v->Name;
    case kVarInfoGuess:
    case kVarInfoLower:
    case kVarInfoUpper:
      return BoundEditText(row_var_[static_cast<std::size_t>(row)], col);
    case kVarInfoStyle:
      if (v->DisplayF.Style == DecStyle::SigFigs) return {};
      return StyleColumnText(v->DisplayF.Style);
    case kVarInfoDigits:
      return DigitsText(v->DisplayF);
    case kVarInfoUnits:
      return show_alt_units_ ? v->AltUnits : v->Units;
    case kVarInfoKey:
      return v->KeyVarNo >= 1 ? "X" : " ";
    case kVarInfoComment:
      return Cell(row, col, false).Text;
    default:
      return {};
  }
}

bool kyv::VarInfoModel::CanSelect(std::int32_t row, std::int32_t col) const {
  if (row < 0 || row >= Entries()) return false;
  if (RoutineMode()) return col == kVarInfoName || col == kVarInfoUnits;
  const VariableRec* v = RowVariable(row);
  if (v == nullptr) return false;
  switch (col) {
    case kVarInfoName:
      if (UnitsMode()) return false;
      // While arrays are shown, a single element cannot be renamed; the name of an array is edited
      // in its collapsed row.
      return !(show_arrays_ && IsElementName(v->Name));
    case kVarInfoGuess:
    case kVarInfoLower:
    case kVarInfoUpper:
      // While values are shown in the guess column, none of the three bound columns can be edited.
      // String variables have no numeric bounds to edit.
      return !show_value_ && !v->isStringVar;
    case kVarInfoUnits:
      return true;
    case kVarInfoComment:
      return !IsRepresentative(*v);
    // Style, digits, highlight and key marks are not typed: they change through the Choose methods
    // and PressKey.
    default:
      return false;
  }
}

// ---------------------------------------------------------------------
// Cancel and close

void kyv::VarInfoModel::Cancel() {
  Globals& g = G();
  for (const Backup& b : backups_) {
    if (b.Block != nullptr) {
      // The complete record is put back, so names, bounds, formats, units and key marks return
      // together.
      for (std::size_t i = 0; i < b.Numbers.size(); ++i)
        if (VariableRec* v = VariableAt(*b.Block, b.Numbers[i]))
          *v = b.Vars[i];
      continue;
    }
    for (const ParBackup& p : b.Pars) {
      // Parameters are restored field by field, which leaves the links of their list untouched.
      p.Par->Name = p.Name;
      p.Par->Units = p.Units;
      p.Par->AltUnits = p.AltUnits;
      p.Par->DisplayF = p.DisplayF;
      p.Par->AutoSetUnits = p.AutoSetUnits;
      p.Par->SetUnits = p.SetUnits;
    }
  }
  // PressKey only appends, so cutting the list to its opening length removes just the keys added
  // since. Any code that erased entries meanwhile would break this, as resize would then add
  // zeros.
  g.KeyVarList.resize(static_cast<std::size_t>(hold_key_var_count_));
  g.KeyVarCount = hold_key_var_count_;
}

void kyv::VarInfoModel::Close() {
  // From here on Cancel has no variables or parameters left to restore, so it must come before
  // Close if it is wanted.
  backups_.clear();
  array_names_.clear();
}

// ---------------------------------------------------------------------
// Editing

bool kyv::VarInfoModel::UnitsCheckOff() { return UnitsCheckOffFlag(); }
void kyv::VarInfoModel::SetUnitsCheckOff(bool off) {
  UnitsCheckOffFlag() = off;
}

kyv::BlockRec& kyv::VarInfoModel::BoundBlock() const {
  // The || binds before the ?, so either condition alone selects the main program.
  return SeeksMinMax() || min_max_ ? *G().MainBlock : *block_;
}

std::span<const std::int32_t> kyv::VarInfoModel::ListOf(
    const BlockRec& block) const {
  // A request that brings its own rows replaces the alphabetical list, but only for the block it
  // names. Rows, backups and array edits all read this list, so they stay within the same set of
  // variables.
  if (units_ && units_->Rows && units_->Block == &block) return *units_->Rows;
  if (min_max_ && &block == G().MainBlock) return min_max_->Rows;
  // AlphaVar counts from 1.
  if (block.NAlphaVar <= 0 || block.AlphaVar.size() < 2) return {};
  // Entry 0 is unused, hence the - 1: with NAlphaVar 10 and 8 entries stored, 7 are returned. The
  // span looks into the block's own array and goes stale if that array is resized.
  const auto count = std::min<std::size_t>(
      static_cast<std::size_t>(block.NAlphaVar), block.AlphaVar.size() - 1);
  return {block.AlphaVar.data() + 1, count};
}

void kyv::VarInfoModel::NoteCell(std::int32_t row, std::int32_t c) {
  err_row_ = row;
  err_col_ = c;
}

// Every other element of v's array.
void kyv::VarInfoModel::ForEachElement(
    const VariableRec& v, const std::function<void(VariableRec&)>& act) {
  const std::size_t bracket = v.UCName.find('[');
  if (bracket == std::string::npos) return;
  BlockRec& block = *block_;
  for (const std::int32_t n : ListOf(block)) {
    VariableRec* e = VariableAt(block, n);
    if (e == nullptr || e == &v || !IsElementName(e->Name)) continue;
    // The bracket must stand at the same place and the text before it must agree: for X[1] this
    // accepts X[2] and turns down XY[2] and Y[1].
    if (e->UCName.find('[') != bracket ||
        e->UCName.compare(0, bracket, v.UCName, 0, bracket) != 0)
      continue;
    act(*e);
  }
}

void kyv::VarInfoModel::SetEditText(std::int32_t row, std::int32_t col,
                                    const std::string& text) {
  if (row < 0 || row >= Entries()) return;
  if (RoutineMode()) {
    ParRec& p = *RowParameter(row);
    if (col == kVarInfoName) p.Name = CutText(text, kVarInfoNameLength);
    if (col == kVarInfoUnits) ChooseUnits(row, text);
    return;
  }
  const std::int32_t n = row_var_[static_cast<std::size_t>(row)];
  VariableRec& v = *VariableAt(*block_, n);
  switch (col) {
    case kVarInfoName:
      // Stays set until the next RebuildRows.
      if (IsRepresentative(v)) arrays_locked_ = true;
      // An empty entry keeps the old name. Only Name changes here while UCName keeps the former
      // one, so lookups still work until Ok finds the difference and calls Rename.
      if (!text.empty()) v.Name = CutText(text, kVarInfoNameLength);
      return;
    case kVarInfoGuess:
    case kVarInfoLower:
    case kVarInfoUpper:
      SetBoundText(row, col, text);
      return;
    case kVarInfoUnits:
      SetUnitsText(n, v, text);
      return;
    case kVarInfoComment: {
      if (!IsMainProgram()) return;
      auto& comments = G().KeyVarComments;
      // Variable numbers index the list directly: a comment for variable 7 makes a list of 3 grow
      // to 8, with blank comments between.
      if (static_cast<std::int32_t>(comments.size()) <= n)
        comments.resize(static_cast<std::size_t>(n) + 1);
      comments[static_cast<std::size_t>(n)] = text;
      return;
    }
    default:
      return;
  }
}

void kyv::VarInfoModel::SetUnitsText(std::int32_t var_no, VariableRec& v,
                                     const std::string& text) {
  (void)var_no;
  const std::string units = CutText(text, kVarInfoNameLength);
  std::string& field = show_alt_units_ ? v.AltUnits : v.Units;
  // A copy is needed because field refers to the live text that the next line overwrites, and the
  // old units are passed on further down.
  const std::string previous = field;
  field = units;
  const std::string& uc = v.UCName;
  // In complex mode the two parts of a variable share their units: for "Z_R" the partner is "Z_"
  // plus "I", and the other way round.
  if (block_->doComplex && uc.size() > 2 && uc[uc.size() - 2] == '_' &&
      (uc.back() == 'R' || uc.back() == 'I')) {
    const std::string partner =
        uc.substr(0, uc.size() - 1) + (uc.back() == 'R' ? "I" : "R");
    if (VariableRec* w = VariableAt(*block_, VarNoIn(*block_, partner)))
      (show_alt_units_ ? w->AltUnits : w->Units) = units;
  }
  v.AutoSetUnits = false;
  // Only the main units are passed on to array elements from here; alternative units stay with
  // this variable and its complex partner.
  if (!show_alt_units_)
    SetArrayElementUnits(v.Name, *block_, units, false, previous);
}

// A guess or bound typed as a number, "INF" or the name of a variable.
void kyv::VarInfoModel::SetBoundText(std::int32_t row, std::int32_t c,
                                     const std::string& text) {
  err_row_ = -1;
  err_col_ = -1;
  VariableRec& v = *RowVariable(row);
  // Typing a guess or bound ends the fixed display, so GuessCell shows the guess again.
  if (v.InUse < 0) v.InUse = 1;
  // Kept as typed, spaces included, because IsEqn may have to read the same entry as an equation
  // later.
  last_bound_entry_ = text;
  const std::string s = DeleteSpaces(text);
  const std::string upper = UpperAscii(s);
  const char first = s.empty() ? '\0' : s.front();
  const bool number = first == '-' || (first >= '0' && first <= '9') ||
                      first == G().DecimalSeparator ||
                      upper.compare(0, 3, "INF") == 0;
  if (!number) {
    // A name that cannot be tied is not an error yet: the cell is noted, and IsEqn tries the entry
    // as an equation when the user leaves the cell or presses OK.
    if (!TieByName(v, c, upper)) NoteCell(row, c);
    return;
  }
  Real x = 0.0L;
  if (!StrToExtended(s, x)) {
    NoteCell(row, c);
    return;
  }
  VarInfoModelBoundValue(v, c) = x;
  // A number ends any earlier tie; otherwise the cell would go on showing the tied variable.
  BoundTie(v, c) = 0;
  // With arrays shown, the entry concerns this element alone. Collapsed, the row stands for the
  // array, so the others get the same number and lose their ties too.
  if (show_arrays_) return;
  ForEachElement(v, [&](VariableRec& e) {
    VarInfoModelBoundValue(e, c) = x;
    BoundTie(e, c) = 0;
  });
}

// A tie to the variable `upper`, or of a collapsed array's elements to
// another array's ("Y[]") or to one variable. False when nothing was tied.
bool kyv::VarInfoModel::TieByName(VariableRec& v, std::int32_t c,
                                  const std::string& upper) {
  BlockRec& b = BoundBlock();
  auto tie = [&](VariableRec& e, std::int32_t w) {
    BoundTie(e, c) = w;
    // The tied variable's present value is copied along, so the number fits the tie at once. The
    // number w must belong to an existing variable of b.
    VarInfoModelBoundValue(e, c) = VariableAt(b, w)->Value;
  };
  if (!show_arrays_ && IsElementName(v.UCName)) {
    const std::string base = ArrayPart(v.UCName);
    const std::size_t pair = upper.find("[]");
    const bool element_wise = pair != std::string::npos;
    const std::string target = element_wise ? upper.substr(0, pair) : upper;
    if (element_wise) {
      // Arrays of a DUPLICATE's symbolic index.
      const std::int32_t from = VarNoIn(b, base + "[I]");
      const std::int32_t to = VarNoIn(b, target + "[I]");
      if (from > 0 && to > 0) BoundTie(*VariableAt(b, from), c) = to;
    }
    std::int32_t tied = 0;
    for (const std::int32_t n : ListOf(b)) {
      VariableRec* e = VariableAt(b, n);
      if (e == nullptr || e->UCName.find('[') == std::string::npos ||
          ArrayPart(e->UCName) != base)
        continue;
      // For X tied to "Y[]", base is "X" and the element X[3] contributes "[3]", so its partner is
      // Y[3]. Without the brackets all elements are tied to the one variable named.
      const std::string partner =
          element_wise ? target + e->UCName.substr(base.size()) : upper;
      const std::int32_t w = VarNoIn(b, partner);
      // A missing partner ends the ties; the cell is noted so that the
      // user learns of it (the ties made so far stay).
      if (w <= 0) return false;
      tie(*e, w);
      ++tied;
    }
    // If no element was found, the name is still tried below as a single variable.
    if (tied > 0) return true;
  }
  if (const std::int32_t w = VarNoIn(b, upper); w > 0) {
    tie(v, w);
    return true;
  }
  // Common variables are searched last, by name, so a variable of the block itself with that name
  // comes first.
  for (const std::int32_t n : b.CommonVarList) {
    const VariableRec* w = VariableAt(b, n);
    if (w != nullptr && w->UCName == upper) {
      tie(v, n);
      return true;
    }
  }
  return false;
}

bool kyv::VarInfoModel::IsEqn() {
  Globals& g = G();
  if (err_row_ < 0 || err_col_ < 1 || block_ == nullptr) return false;
  // Without an operator the entry is a mistyped name or number, and making a variable for it would
  // be pointless.
  if (last_bound_entry_.find_first_of("+-*/^") == std::string::npos)
    return false;
  VariableRec* v = RowVariable(err_row_);
  if (v == nullptr) return false;
  BlockRec& block = *block_;
  // For the variable X in the guess column this gives "@1_X", the name under which CheckIfEqn
  // finds the equation again.
  const std::string name = CutText(
      "@" + std::to_string(err_col_) + "_" + v->UCName, kVarInfoNameLength);
  const std::string eqn = name + "=" + last_bound_entry_;
  // The helper variable is added before the count is taken, so it does not look like a new
  // variable brought in by the equation.
  const std::int32_t w = FindOrAddVariable(block, name, 0);
  // Adding may move the records; the row's variable is looked up again.
  const std::int32_t before = block.NVars;
  auto& list = block.VarInfoEqnList;
  const auto entry =
      std::find_if(list.begin(), list.end(), [&](const std::string& line) {
        return line.compare(0, name.size() + 1, name + "=") == 0;
      });
  // An equation equal to the stored one is not translated again.
  if (!HasError(g) && (entry == list.end() || *entry != eqn)) {
    std::string text = eqn;
    TranslateStatementIn(block, text);
  }
  // The equation may only use variables that exist already. For "A+B" with no B in the block, the
  // count rises and the entry is refused.
  if (!HasError(g) && block.NVars != before) {
    SetError(kErrFreeText);
    ErrorState().ErrorText = "introduced new variable";
  }
  if (HasError(g) || w <= 0) return false;
  if (entry == list.end())
    list.push_back(eqn);
  else
    *entry = eqn;
  BoundTie(*RowVariable(err_row_), err_col_) = w;
  return true;
}

bool kyv::VarInfoModel::LeaveNotedCell() {
  // Nothing is noted, so the cell may be left freely.
  if (err_col_ < 1) return true;
  const bool accepted = IsEqn();
  if (!accepted) VarInfoModelPlayErrorSound();
  // The note goes even when the entry is refused, so the user is not held in the cell; the tie in
  // force before the entry stays.
  err_row_ = -1;
  err_col_ = -1;
  return accepted;
}

kyv::VarInfoMenuState kyv::VarInfoModel::MenuAt(std::int32_t row,
                                                std::int32_t col) const {
  VarInfoMenuState m;
  if (row < 0 || row >= Entries()) return m;
  DecForm form;
  std::int32_t show = 1;
  if (RoutineMode()) {
    form = RowParameter(row)->DisplayF;
    show = RowParameter(row)->Show;
  } else {
    form = RowVariable(row)->DisplayF;
    show = RowVariable(row)->Show;
  }
  switch (col) {
    case kVarInfoStyle: {
      if (form.Style == DecStyle::StrVar) return m;
      // The tags are the numbers that ChooseStyle takes, so the two tables must agree. Tag 7 only
      // ticks the hidden style here, as ChooseStyle accepts 1 to 6.
      static constexpr std::pair<DecStyle, std::int32_t> kTags[] = {
          {DecStyle::Auto, 1},         {DecStyle::SigFigs, 6},
          {DecStyle::FixedDecimal, 2}, {DecStyle::FloatDecimal, 3},
          {DecStyle::EngDecimal, 4},   {DecStyle::TimeForm, 5},
          {DecStyle::NoShow, 7}};
      m.Menu = VarInfoMenu::Style;
      for (const auto& [style, tag] : kTags)
        if (style == form.Style) m.Checked = tag;
      return m;
    }
    case kVarInfoDigits:
      if (form.Style == DecStyle::Auto || form.Style == DecStyle::StrVar)
        return m;
      m.Menu = form.Style == DecStyle::TimeForm ? VarInfoMenu::Time
                                                : VarInfoMenu::Digits;
      m.Checked = form.Digits;
      return m;
    case kVarInfoHilite:
      m.Menu = VarInfoMenu::Show;
      m.Checked = HiliteOf(show);
      return m;
    default:
      return m;
  }
}

void kyv::VarInfoModel::SetFormOfRow(
    std::int32_t row,
    const std::function<void(DecForm&, std::int32_t&)>& act) {
  if (RoutineMode()) {
    if (ParRec* p = RowParameter(row)) {
      act(p->DisplayF, p->Show);
      // Marks the parameter as set by hand; variables need no such mark because Ok compares them
      // with their backups.
      p->SetUnits = true;
    }
  } else if (VariableRec* v = RowVariable(row)) {
    act(v->DisplayF, v->Show);
  }
}

void kyv::VarInfoModel::ChooseStyle(std::int32_t row, std::int32_t tag) {
  static constexpr DecStyle kStyles[] = {
      DecStyle::Auto,         DecStyle::Auto,         DecStyle::FixedDecimal,
      DecStyle::FloatDecimal, DecStyle::EngDecimal,   DecStyle::TimeForm,
      DecStyle::SigFigs};
  // The tag indexes kStyles, whose entry 0 only fills the unused place, so tag 3 gives
  // FloatDecimal. Other tags change nothing.
  if (tag < 1 || tag > 6) return;
  const bool routine = RoutineMode();
  SetFormOfRow(row, [&](DecForm& form, std::int32_t& show) {
    form.Style = kStyles[tag];
    if (!routine) KeepTimeDigits(form);
    // Choosing a style for a hidden variable makes it visible again.
    if (HiliteOf(show) == kHiliteHidden) SetHiliteDigit(show, kHiliteNormal);
  });
}

void kyv::VarInfoModel::ChooseDigits(std::int32_t row, std::int32_t digits) {
  SetFormOfRow(row, [&](DecForm& form, std::int32_t&) { form.Digits = digits; });
}

void kyv::VarInfoModel::ChooseHilite(std::int32_t row, std::int32_t hilite) {
  SetFormOfRow(row,
               [&](DecForm&, std::int32_t& show) { SetHiliteDigit(show, hilite); });
}

void kyv::VarInfoModel::CopyBelow(
    std::int32_t row,
    const std::function<void(DecForm&, std::int32_t&, const DecForm&,
                             std::int32_t)>& act) {
  if (row < 0 || row >= Entries()) return;
  DecForm form;
  std::int32_t show = 0;
  // The source row is copied by value first, so act receives the same settings for every row below
  // it.
  SetFormOfRow(row, [&](DecForm& f, std::int32_t& s) {
    form = f;
    show = s;
  });
  for (std::int32_t r = row + 1; r < Entries(); ++r)
    SetFormOfRow(r, [&](DecForm& f, std::int32_t& s) { act(f, s, form, show); });
}

void kyv::VarInfoModel::CopyStyleBelow(std::int32_t row) {
  CopyBelow(row, [](DecForm& f, std::int32_t&, const DecForm& from,
                    std::int32_t) { f.Style = from.Style; });
}

void kyv::VarInfoModel::CopyDigitsBelow(std::int32_t row) {
  CopyBelow(row, [](DecForm& f, std::int32_t&, const DecForm& from,
                    std::int32_t) { f.Digits = from.Digits; });
}

void kyv::VarInfoModel::CopyShowBelow(std::int32_t row) {
  CopyBelow(row, [](DecForm&, std::int32_t& s, const DecForm&,
                    std::int32_t from) { s = from; });
}

bool kyv::VarInfoModel::PressKey(std::int32_t row) {
  Globals& g = G();
  VariableRec* v = RowVariable(row);
  if (v == nullptr || !IsMainProgram() || IsRepresentative(*v)) return true;
  // The sign switches the mark while the place in the list is kept: 3 becomes -3, and a second
  // press makes it 3 again. Ok turns the negative ones into 0.
  if (v->KeyVarNo != 0) {
    v->KeyVarNo = -v->KeyVarNo;
    return true;
  }
  if (static_cast<std::int32_t>(g.KeyVarList.size()) >= kMaxKeyVariables) {
    VarInfoModelPlayErrorSound();
    return false;
  }
  // Appended before counting, so the new mark equals its place counted from 1: the fourth key gets
  // 4.
  g.KeyVarList.push_back(row_var_[static_cast<std::size_t>(row)]);
  g.KeyVarCount = static_cast<std::int32_t>(g.KeyVarList.size());
  v->KeyVarNo = g.KeyVarCount;
  return true;
}

void kyv::VarInfoModel::ChooseUnits(std::int32_t row,
                                    const std::string& units) {
  const std::string text = CutText(units, kVarInfoNameLength);
  if (ParRec* p = RowParameter(row)) {
    // Alternative units are stored alone; the main units also record that they were set by hand
    // and no longer automatically.
    if (show_alt_units_) {
      p->AltUnits = text;
    } else {
      p->Units = text;
      p->SetUnits = true;
      p->AutoSetUnits = false;
    }
    return;
  }
  if (VariableRec* v = RowVariable(row)) {
    if (show_alt_units_) {
      v->AltUnits = text;
    } else {
      v->Units = text;
    }
  }
}

void kyv::VarInfoModel::FillRow(std::int32_t col, std::int32_t row, Real value,
                                std::int32_t tie, const std::string& units) {
  if (ParRec* p = RowParameter(row)) {
    // Parameters have no guess or bounds, so only units can be filled.
    if (col != kVarInfoUnits) return;
    if (show_alt_units_) {
      p->AltUnits = units;
    } else {
      p->Units = units;
      p->SetUnits = true;
    }
    return;
  }
  VariableRec* v = RowVariable(row);
  if (v == nullptr) return;
  if (col == kVarInfoUnits) {
    if (show_alt_units_) {
      v->AltUnits = units;
      return;
    }
    v->Units = units;
    v->AutoSetUnits = false;
    // A collapsed row passes its units on to the other elements of the array. Alternative units
    // have already returned above and stay with the row's own variable.
    if (IsRepresentative(*v))
      ForEachElement(*v, [&](VariableRec& e) { e.Units = units; });
    return;
  }
  VarInfoModelBoundValue(*v, col) = value;
  BoundTie(*v, col) = tie;
  if (!IsRepresentative(*v)) return;
  ForEachElement(*v, [&](VariableRec& e) {
    VarInfoModelBoundValue(e, col) = value;
    BoundTie(e, col) = tie;
  });
}

void kyv::VarInfoModel::Fill(std::int32_t col, std::int32_t start,
                             std::int32_t end) {
  const bool bound = col >= kVarInfoGuess && col <= kVarInfoUpper;
  if (!bound && col != kVarInfoUnits) return;
  if (start < 0 || start >= Entries()) return;
  if (RoutineMode() && bound) return;
  // The end may lie in the padding rows, so it is pulled back to the last entry; with 5 entries an
  // end of 9 becomes 4.
  end = std::clamp<std::int32_t>(end, 0, Entries() - 1);
  Real value = 0.0L;
  std::int32_t tie = 0;
  std::string units;
  if (ParRec* p = RowParameter(start)) {
    units = show_alt_units_ ? p->AltUnits : p->Units;
  } else {
    VariableRec& v = *RowVariable(start);
    units = show_alt_units_ ? v.AltUnits : v.Units;
    if (bound) {
      value = VarInfoModelBoundValue(v, col);
      tie = BoundTie(v, col);
    }
  }
  // Filling works both ways: from 2 to 5 it writes rows 3 to 5, and from 5 up to 2 it writes rows
  // 2 to 5. The start row then gets its own values again, which were copied before the loop.
  const std::int32_t first = end >= start ? start + 1 : end;
  const std::int32_t last = end >= start ? end : start;
  for (std::int32_t r = first; r <= last; ++r)
    FillRow(col, r, value, tie, units);
}

// ---------------------------------------------------------------------
// OK, Apply and Update

void kyv::VarInfoModel::CheckDisplayUnits(VariableRec& v,
                                          VarInfoOkResult& result) {
  Globals& g = G();
  if (UnitsCheckOffFlag()) return;
  v.AltUnits = TrimLeadingSpaces(v.AltUnits);
  if (v.AltUnits.empty()) return;
  ClearError(g);
  Real factor = 1.0L;
  std::string factor_text;
  // Only the error matters: the factor is not used, and errors other than inconsistent units are
  // ignored.
  GetUnitConversionFactor(v.Units, v.AltUnits, factor, factor_text);
  const bool differ = IsError(g, kErrInconsistentUnits);
  ClearError(g);
  if (!differ) return;
  // Set while the question is asked, so that the message with the name and both units is at hand,
  // and cleared right after the answer.
  SetError(kMsgCorrectDisplayUnits, v.Name, v.Units, v.AltUnits);
  bool do_not_show = false;
  // Without a handler the answer counts as no, and the units are accepted as they stand.
  const bool yes = AskDisplayUnits && AskDisplayUnits(do_not_show);
  ClearError(g);
  UnitsCheckOffFlag() = do_not_show;
  if (yes) result.StayOpen = true;
}

// The settings of an array's row spread to its elements.
bool kyv::VarInfoModel::FixAllArrayElmts(BlockRec& block, VariableRec& v,
                                         const VariableRec& backup, bool force,
                                         bool ctrl_down) {
  // Just the first listed element of an array acts; for the others UCXTra is 0, so they cannot
  // overwrite the array with their own settings.
  if (!IsElementName(v.Name) || v.UCXTra <= 0) return false;
  const std::string prefix = v.UCName.substr(0, v.UCName.find('[') + 1);
  // Without force, settings are spread only while the array is collapsed, since shown elements may
  // differ on purpose.
  const bool copy = force || !show_arrays_;
  // After an update the guesses differ from the backup without the user having typed them, so they
  // are not spread.
  const bool guess = copy && !did_update_ && v.Guess != backup.Guess;
  const bool lower = copy && v.Lower != backup.Lower;
  const bool upper = copy && v.Upper != backup.Upper;
  const bool form = copy && !(v.DisplayF == backup.DisplayF);
  const bool show = copy && v.Show != backup.Show;
  const bool units = !ctrl_down;
  for (const std::int32_t n : ListOf(block)) {
    VariableRec* e = VariableAt(block, n);
    if (e == nullptr || e == &v || !IsElementName(e->Name) ||
        e->UCName.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (guess && e->GuessVarNo != 0) e->Guess = v.Guess;
    if (lower && e->LowerVarNo != 0) e->Lower = v.Lower;
    if (upper && e->UpperVarNo != 0) e->Upper = v.Upper;
    if (form) e->DisplayF = v.DisplayF;
    // With arrays shown and no force, only elements that have no units yet are filled: m for X[1]
    // reaches a blank X[2] but leaves an X[2] in cm alone. Holding Ctrl stops the spreading of
    // units altogether.
    if (units && (e->Units.empty() || copy)) {
      if (show_alt_units_) {
        e->AltUnits = v.AltUnits;
      } else {
        e->Units = v.Units;
        e->AutoSetUnits = false;
      }
    }
    if (show) e->Show = v.Show;
  }
  // The result tells Ok whether the array's format or units changed, so that it can pass the
  // format on to the Arrays table.
  const bool units_changed =
      v.Units != backup.Units || v.AltUnits != backup.AltUnits;
  return form || (units && units_changed);
}

void kyv::VarInfoModel::FixArrayUnits(BlockRec* block, bool ctrl_down) {
  if (block == nullptr) {
    FixRoutineArrayUnits();
    return;
  }
  for (const Backup& b : backups_) {
    if (b.Block != block) continue;
    // The backups supply the settings at opening. FixAllArrayElmts itself picks out the first
    // elements, so it can be called for the whole list.
    for (std::size_t i = 0; i < b.Numbers.size(); ++i)
      if (VariableRec* v = VariableAt(*block, b.Numbers[i]))
        FixAllArrayElmts(*block, *v, b.Vars[i], /*force=*/true, ctrl_down);
  }
}

void kyv::VarInfoModel::NoteWindowEffects(VarInfoOkResult& result) const {
  result.RepaintPlots = true;
  result.RebuildArraysTable = !min_max_;
  result.RestoreFrontWindow = !min_max_;
}

// The listed routines' array elements take the units and format of their
// first element.
void kyv::VarInfoModel::FixRoutineArrayUnits() {
  for (const VarInfoListItem& item : items_) {
    if (item.Block != nullptr) continue;
    const FuncProcRec& f =
        *G().FuncProcTable[static_cast<std::size_t>(item.FuncSlot)];
    for (ParRec* p = f.FirstParHndl; p != nullptr; p = p->next) {
      const std::size_t bracket = p->Name.find('[');
      if (bracket == std::string::npos) continue;
      const std::string array = UpperAscii(p->Name.substr(0, bracket));
      // X[1] overwrites X[2] and X[3] before the outer loop reaches them, so when X[2] has its
      // turn it already carries the settings of the first element.
      for (ParRec* e = p->next; e != nullptr; e = e->next) {
        if (UpperAscii(e->Name.substr(0, e->Name.find('['))) != array)
          continue;
        e->Units = p->Units;
        e->DisplayF = p->DisplayF;
      }
    }
  }
}

void kyv::VarInfoModel::RecordMacro() const {
  Globals& g = G();
  if (!g.MacroMemoAdd) return;
  for (const Backup& b : backups_) {
    if (b.Block == nullptr) continue;
    BlockRec& block = *b.Block;
    for (std::size_t i = 0; i < b.Numbers.size(); ++i) {
      const VariableRec* v = VariableAt(block, b.Numbers[i]);
      if (v == nullptr) continue;
      const VariableRec& was = b.Vars[i];
      const DecForm eform{DecStyle::FloatDecimal, 4};
      std::string text;
      // The parts begin with a blank and are added only for settings that differ from the backup.
      // If X changed its units to m alone, the line is "VARINFO  X   UNITS='m'"; with no change at
      // all there is no line.
      if (v->Guess != was.Guess)
        text += " GUESS=" + FormatValue(v->DisplayF, v->Guess);
      if (v->Lower != was.Lower)
        text += " LOWER=" + FormatNumber(eform, v->Lower);
      if (v->Upper != was.Upper)
        text += " UPPER=" + FormatNumber(eform, v->Upper);
      if (!(v->DisplayF == was.DisplayF)) {
        const DecStyle st = v->DisplayF.Style;
        // Styles outside this list are written with the digits alone: fixed with 3 digits gives
        // "F3", four significant digits give "4".
        const bool lettered = st == DecStyle::FloatDecimal ||
                              st == DecStyle::FixedDecimal ||
                              st == DecStyle::Auto ||
                              st == DecStyle::EngDecimal ||
                              st == DecStyle::TimeForm;
        text += " DISPLAY=" + std::string(lettered ? StyleColumnText(st) : "") +
                std::to_string(v->DisplayF.Digits);
      }
      if (v->Units != was.Units) text += " UNITS='" + v->Units + "'";
      if (text.empty()) continue;
      std::string name = v->Name;
      // Variables outside the main program carry the block's name in front, as in "PUMP/X".
      if (&block != g.MainBlock) name = block.Name + "/" + name;
      g.MacroMemoAdd("VARINFO  " + name + "  " + text);
    }
  }
}

kyv::VarInfoOkResult kyv::VarInfoModel::Ok(bool apply, bool ctrl_down,
                                           std::int32_t width,
                                           std::int32_t height) {
  Globals& g = G();
  VarInfoOkResult result;
  // An entry still noted gets its last chance as an equation. If that fails, nothing has been
  // renamed or spread yet, and the dialog stays open.
  if (err_col_ > 0 && !IsEqn()) {
    VarInfoModelPlayErrorSound();
    result.Refused = true;
    result.StayOpen = true;
    return result;
  }
  err_row_ = -1;
  err_col_ = -1;
  renamed_ = false;
  text_edited_ = false;
  for (Backup& b : backups_) {
    if (b.Block == nullptr) continue;
    BlockRec& block = *b.Block;
    bool all = false;
    for (std::size_t i = 0; i < b.Numbers.size(); ++i) {
      VariableRec* v = VariableAt(block, b.Numbers[i]);
      if (v == nullptr) continue;
      const VariableRec& was = b.Vars[i];
      // Marks taken away during the session become final here; until now the negative number
      // allowed a second press to bring them back.
      if (v->KeyVarNo < 0) v->KeyVarNo = 0;
      if (v->Units != was.Units) v->AutoSetUnits = false;
      // May ask to keep the dialog open, but the loop goes on, so the remaining variables are
      // still processed.
      CheckDisplayUnits(*v, result);
      RenameStep step = RenameStep::None;
      if (v->Name != was.Name) step = Rename(b, i, all);
      // Renames made earlier in the loop stay in force, so the caller must still learn of changed
      // text and the caret, and table titles are refreshed if anything was renamed.
      if (step == RenameStep::Refused) {
        result.StayOpen = true;
        result.RenameRefused = true;
        result.TextChanged = text_edited_;
        result.Caret = caret_;
        if (renamed_) RefreshParametricTitles();
        return result;
      }
      // The order of the tests matters: FixAllArrayElmts has to run for arrays of all blocks, and
      // only afterwards is the block compared, because formats are collected for the main program
      // alone.
      if (step != RenameStep::Variable &&
          FixAllArrayElmts(block, *v, was, /*force=*/false, ctrl_down) &&
          &block == g.MainBlock)
        result.ArrayFormats.push_back(
            {v->UCName.substr(0, v->UCName.find('[') + 1), v->DisplayF});
    }
  }
  if (renamed_) RefreshParametricTitles();
  result.TextChanged = text_edited_;
  result.Caret = caret_;
  // The blocks were handled in the loop above; null limits this call to the routines.
  FixArrayUnits(/*block=*/nullptr, ctrl_down);
  NoteWindowEffects(result);
  result.CloseResultWindows = !UnitsMode();
  result.RepaintTables = true;
  // Compares with the backups, so it has to run before Close drops them.
  RecordMacro();
  g.VarInfoHeight = height;
  g.VarInfoWidth = width;
  g.VarInfoShowArrays = show_arrays_;
  g.VarInfoShowStrings = show_strings_;
  // Apply goes through the same steps as OK and differs only in leaving the dialog open.
  if (apply) result.StayOpen = true;
  return result;
}

void kyv::VarInfoModel::Update() {
  if (RoutineMode() || block_ == nullptr) return;
  UpdateGuessesFromValues(block_->Tag + 1);
  // Tells FixAllArrayElmts that changed guesses come from this update, so the first element's
  // guess is not copied over the others.
  did_update_ = true;
}
