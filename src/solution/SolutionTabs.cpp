// SolutionTabs.cpp - what each tab of the Solution window holds: the
// variables of the main program, of a SUBPROGRAM and of each call of a
// MODULE in columns, the Key Variables tab, the locals of a user routine,
// the macro variables; the order of the key-variable list and the tests
// whether a solution has anything to show.
#include "core/errors/RunPolicies.h"
#include "solution/SolutionLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionText.h"

namespace kyv {

// Chooses the variables a tab shows, works out how many columns they need and writes them line by
// line through the line counter. The builders for blocks and routines make a measuring pass over
// the entries first, because the widest one decides the column width, then write the heading and
// last the entries. Elements passed over because they belong in the Arrays table set ArraysLeftOut
// on the way, so the Arrays line can be decided only after the entries. The unit-problem message
// and its button follow at the end and are left out on paper.
static constexpr int kMaxSuggestedUnitNames = 6;
static constexpr int kButtonGapAt96 = 35;  // text end to the button [pixels]
static constexpr std::int32_t kMsgUnitProblemsIn = 459;
static constexpr std::int32_t kMacroVariableInUse = -4;
static constexpr std::int32_t kVariableRemoved = -9;
static constexpr std::string_view kKeyVarItemMark = "@KeyVar";
static constexpr DecForm kSecondsForm{DecStyle::FixedDecimal, 2};

namespace {

// The screen's character width as the name-width estimate wants it.
class ScreenWidthMetrics : public ScreenFontMetrics {
 public:
  explicit ScreenWidthMetrics(int char_width) : char_width_(char_width) {}
  int AvgCharWidth() const override { return char_width_; }
  int LineHeight() const override { return 0; }

 private:
  int char_width_;
};

}  // namespace

// The count at `index`, 0 past either end.
static int CountAt(const std::vector<int>& counts, std::int32_t index) {
  // A caller that supplied no counts, or too few, gets 0 and therefore no unit-problem line.
  if (index < 0 || static_cast<std::size_t>(index) >= counts.size()) return 0;
  return counts[static_cast<std::size_t>(index)];
}

static bool IsInternalName(std::string_view name) {
  return !name.empty() && name.front() == '@';
}

static bool IsKeyVarItem(const VariableRec& v) {
  return v.Name.find(kKeyVarItemMark) != std::string::npos;
}

static std::string SolutionTabsIntText(std::int64_t n) {
  return std::to_string(n);
}

// " (" n " call" "s, " or ", " t " sec)": t the accumulated time [ms] in
// seconds with two decimals.
static std::string CallsAndTime(std::int64_t calls, std::int64_t ms) {
  std::string text = " (";
  text += SolutionTabsIntText(calls);
  text += calls > 1 ? " calls, " : " call, ";
  // The division is done in Real to keep the fraction: 1250 ms gives 1.25 sec.
  text += FormatValue(kSecondsForm, static_cast<Real>(ms) / 1000.0L);
  text += " sec)";
  return text;
}

// Every character 255 of a heading shows as "..".
static std::string DotsFor255(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\xFF')
      out += "..";
    else
      out += c;
  }
  return out;
}

// Estimated width of an entry whose name is `name` and whose text after
// the name has `chars` characters [pixels].
static int EstimatedWidth(std::string_view name, std::size_t chars,
                          const ScreenFontMetrics& screen) {
  // Only the name is measured as a name; the rest counts as average characters, so 12 characters
  // of 7 pixels add 84.
  return VarNameWidth(name, screen) +
         static_cast<int>(chars) * screen.AvgCharWidth();
}

// A variable's estimated width; `has_alt` tells whether it has
// alternative units.
static int EstimatedEntryWidth(const BlockRec& block, const VariableRec& v,
                               const ScreenFontMetrics& screen, bool& has_alt) {
  std::string value;
  if (v.isStringVar) {
    value = QuotedStringValue(v);
  } else {
    value = FormatValue(v.DisplayF, v.Value) + " " +
            BracketUnits(block, 0, v.Units);
  }
  std::size_t chars = 3 + value.size();  // " = "
  has_alt = !v.AltUnits.empty() && !v.isStringVar;
  // The alternative value is not converted here; a flat 16 characters allows for it and its
  // punctuation, whereas EstimatedLocalWidth converts the value and counts its real length.
  if (has_alt) chars += v.AltUnits.size() + 16;  // "{" value " " units "}"
  return EstimatedWidth(v.Name, chars, screen);
}

static std::string LocalValueText(const ParRec& p) {
  return p.IsStringVar ? QuotedStringText(p.Value)
                       : FormatValue(p.DisplayF, p.Value);
}

// name " = " value [" [" units "]"] [" " value " (" alternative units ")"].
static int EstimatedLocalWidth(std::int32_t func_no, const ParRec& p,
                               const ScreenFontMetrics& screen,
                               bool& has_alt) {
  std::size_t chars = 3 + LocalValueText(p).size();
  if (!p.Units.empty()) chars += 1 + BracketUnits(func_no, p.Units).size();
  has_alt = !p.AltUnits.empty() && !p.IsStringVar;
  if (has_alt) {
    // The conversion works on a copy, as the local's own value must stay in its own units.
    Real value = p.Value;
    ConvertValueUnits(*G().MainBlock, func_no, p.Units, p.AltUnits, value);
    // An error raised by this trial conversion must not outlive the measuring: WriteLocalEntry
    // leaves out alternative units while an error or warning stands.
    ClearError();
    chars += 1 + FormatValue(DecForm{DecStyle::Auto, 0}, value).size() + 2 +
             p.AltUnits.size() + 1;
  }
  return EstimatedWidth(p.Name, chars, screen);
}

}  // namespace kyv

using namespace kyv;

int kyv::EstimatedEntryTextWidth(std::string_view name, std::size_t chars,
                                 int screen_char_width) {
  // A width below 1 is raised to 1, so that the estimate cannot become zero or negative through
  // it.
  const ScreenWidthMetrics screen(std::max(1, screen_char_width));
  return EstimatedWidth(name, chars, screen);
}

SolutionColumns kyv::SizeSolutionColumns(int widest, bool widest_alt,
                                         int entries, int width_chars,
                                         int screen_char_width, Real pratio) {
  const int cw = std::max(1, screen_char_width);
  const int k = widest_alt ? 10 : 20;
  const int rounded = RoundToInt32(pratio).value_or(1);
  SolutionColumns c;
  // With widest 150, no alternative units, pratio 1 and 7-pixel characters, a column takes (150 +
  // 20) / 7 = 24 characters. A width of 80 then holds 3 columns spaced 26; with only 2 entries it
  // is 2 columns spaced 40.
  c.ColumnChars = std::max(1, (widest + k * rounded) / cw);
  c.Columns = std::min(width_chars / c.ColumnChars, std::max(1, entries));
  // An entry wider than the window gives 0 columns, for instance 80 / 100; leaving here also keeps
  // the division below from dividing by zero.
  if (c.Columns < 1) {
    c.Columns = 1;
    c.Spacing = 1;
    return c;
  }
  c.Spacing = width_chars / c.Columns;
  return c;
}

std::string kyv::TableRunTitle() {
  const Globals& g = G();
  // Both are needed: a run number above 0 and an existing Parametric table. The callers take the
  // empty text as no heading.
  if (TableRowNumber() <= 0 || !HasTables(kParametricKind)) return {};
  std::string title = "(";
  // The name stored with the run goes before the name of the table that is current now.
  title += g.TableRunName.empty() ? g.CurrentTableName[kParametricKind]
                                  : g.TableRunName;
  title += ", Run ";
  title += SolutionTabsIntText(TableRowNumber());
  title += ")";
  return title;
}

void kyv::SortKeyVariables(std::int32_t first, std::int32_t last) {
  Globals& g = G();
  auto& list = g.KeyVarList;
  // Out-of-range bounds are pulled in to 1 and the list's size; a range of fewer than two entries,
  // or no main program, leaves the list as it is.
  first = std::max(first, 1);
  last = std::min(last, static_cast<std::int32_t>(list.size()));
  if (first >= last || !g.MainBlock) return;
  const BlockRec& main = *g.MainBlock;
  auto key = [&main](std::int32_t var_no) {
    const VariableRec* v = VariableAt(main, var_no);
    // The largest key sends an entry without a variable behind the others.
    return v ? v->KeyVarNo : INT32_MAX;
  };
  // The 1-based inclusive range becomes a half-open one: first 2 and last 4 sort the elements at
  // indexes 1 to 3.
  std::stable_sort(
      list.begin() + (first - 1), list.begin() + last,
      [&key](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
}

bool kyv::IsUncertaintyVar(const BlockRec& block, std::int32_t var_no,
                           std::int32_t& measured_index) {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  // Set before the first return, so that every path that finds no match leaves -1 behind.
  measured_index = -1;
  if (!u.Shown) return true;
  if (&block != g.MainBlock) return false;
  const auto& calculated = u.CalculatedVars;
  // The calculated list is searched first, so a variable standing in both lists counts as
  // calculated.
  if (std::find(calculated.begin(), calculated.end(), var_no) !=
      calculated.end()) {
    measured_index = 0;
    return true;
  }
  for (std::size_t i = 0; i < u.MeasuredVars.size(); ++i) {
    if (u.MeasuredVars[i] != var_no) continue;
    // Positions count from 1 because 0 already means a calculated variable.
    measured_index = static_cast<std::int32_t>(i) + 1;
    return true;
  }
  return false;
}

bool kyv::VarinSolution() {
  const Globals& g = G();
  if (g.FormatInfo.ShowLocal) {
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
      // One listed parameter or local is enough, whether or not the routine was called; routines
      // from a library do not count.
      if (r && !r->FromLibrary && FirstListedPar(*r)) return true;
    }
  }
  const BlockRec* block = g.CurrentBlock ? g.CurrentBlock : g.MainBlock;
  if (!block) return false;
  const bool skip_elements =
      block->UseArrayTable && !g.UncertaintyResults.Shown;
  for (const std::int32_t n : AlphabeticalVars(*block)) {
    const VariableRec* v = VariableAt(*block, n);
    if (!v || (skip_elements && IsArrayElementName(v->Name))) continue;
    if (HiliteOf(v->Show) > 0) return true;
  }
  return false;
}

bool SolutionLayout::BelongsToLayout(const VariableRec& v,
                                     std::int32_t block_no,
                                     std::int32_t call_no) const {
  // An ordinary name belongs to a whole-block layout and not to a single call. A name that starts
  // with "@" belongs to one call of a merged MODULE, and is shown only with ShowLocal on.
  if (!IsInternalName(v.Name)) return call_no <= 0;
  const Globals& g = G();
  if (!g.FormatInfo.ShowLocal || block_no <= 0 || call_no <= 0) return false;
  std::string name = v.Name;
  std::int32_t b = 0;
  std::int32_t c = 0;
  SplitModuleVarName(name, b, c);
  const BlockRec* block = g.BlockList[static_cast<std::size_t>(block_no)].get();
  // The block number within the name is compared with the block's Tag, not with its index in
  // BlockList: for a block with Tag 5 at index 2, call 3 takes names that split into 5 and 3.
  return block && b == block->Tag && c == call_no;
}

// The measurement pass: the widest entry by the estimate, whether it has
// alternative units, the number of entries, and the variables whose units
// were suggested. False when no variable belongs to the tab.
bool SolutionLayout::MeasureVariables(const BlockRec& block,
                                      std::int32_t block_no,
                                      std::int32_t call_no, bool key_tab,
                                      const std::vector<std::int32_t>& vars,
                                      ColumnMeasure& m) {
  const Globals& g = G();
  // The variables of a MODULE call live in the main program, so they are looked up there, while
  // `block` still supplies the tab's own settings.
  const BlockRec& current = call_no > 0 ? *g.MainBlock : block;
  const ScreenWidthMetrics screen(std::max(1, metrics_.ScreenCharWidth()));
  bool any = false;
  for (const std::int32_t n : vars) {
    const VariableRec* v = VariableAt(current, n);
    if (!v || (key_tab && v->KeyVarNo == 0)) continue;
    if (!BelongsToLayout(*v, block_no, call_no)) continue;
    // Set before the tests on Show, so a tab whose variables are all hidden still exists.
    // BuildBlockTab relies on this: false from here ends its walk through the calls.
    any = true;
    if (v->Show == 0 || HiliteOf(v->Show) == 0) continue;
    if (block.UseArrayTable && IsArrayElementName(v->Name) && block_no == 0 &&
        !key_tab)
      continue;
    ++m.entries;
    bool has_alt = false;
    const int width = EstimatedEntryWidth(current, *v, screen, has_alt);
    // The flag goes with the widest entry, not with the tab as a whole, since it picks the extra
    // width added in SizeSolutionColumns. The first of equally wide entries decides.
    if (width > m.widest) {
      m.widest = width;
      m.widest_alt = has_alt;
    }
    if (!v->AutoSetUnits || !g.FormatInfo.DoAutoSetUnits) continue;
    // Set even when the name is not listed below: the list stops at six names and leaves out
    // internal names and those ending in "$".
    HasAutoSetUnits = true;
    if (HasAutoSetUnitStringCount >= kMaxSuggestedUnitNames) continue;
    if (v->Name.empty() || IsInternalName(v->Name) || v->Name.back() == '$')
      continue;
    HasAutoSetUnitString += v->Name + "  ";
    ++HasAutoSetUnitStringCount;
  }
  // Text items and separators alone still make a Key Variables tab.
  if (key_tab && G().KeyVarCount > 0) any = true;
  return any;
}

// Column width, number of columns and their spacing [characters].
int SolutionLayout::SizeColumns(const ColumnMeasure& m) {
  // The spacing is returned, while the column width and count stay in the fields, where the
  // builders may still lower the count.
  const SolutionColumns c =
      SizeSolutionColumns(m.widest, m.widest_alt, m.entries, width_chars_,
                          metrics_.ScreenCharWidth(), pratio_);
  column_chars_ = c.ColumnChars;
  columns_ = c.Columns;
  return c.Spacing;
}

void SolutionLayout::VariableTabHeading(const BlockRec& block,
                                        std::int32_t block_no,
                                        std::int32_t call_no) {
  const Globals& g = G();
  int xw = 0;
  std::string heading;
  if (block_no == 0) {
    // The main program gets a heading only for a table run, with ShowLocal on and more than one
    // block. Leaving here uses up no line.
    if (!g.FormatInfo.ShowLocal || g.BlockList.size() <= 1) return;
    heading = TableRunTitle();
    if (heading.empty()) return;
  } else {
    if (block.isSubProgram) {
      heading = block.doComplex ? "(Complex) Subprogram " : "Subprogram ";
    } else {
      heading = "Module ";
    }
    heading += block.Name;
    if (block.isSubProgram)
      heading += CallsAndTime(block.NCalls, block.AccumulatedTime);
    if (call_no > 0) {
      // Call 2 of a module named PUMP reads "Module PUMP\2", followed by its call statement in
      // parentheses when the list reaches that far.
      heading.append("\\").append(SolutionTabsIntText(call_no));
      const auto& calls = block.CallStatementList;
      if (call_no <= static_cast<std::int32_t>(calls.size())) {
        heading.append("  (")
            .append(calls[static_cast<std::size_t>(call_no - 1)])
            .append(")");
      }
    }
    heading = DotsFor255(heading);
  }
  WriteStr(left_column_, Line(), heading, 6, 0, 0, xw);
  // A quarter is added to the heading's width: 200 pixels count as 250.
  header_px_ = std::max(header_px_, SWidth * 5 / 4);
  Advance(1);
  // The unit settings line is for a SUBPROGRAM with unit information of its own; a MODULE heading
  // ends here.
  if (block_no == 0 || !block.isSubProgram || !block.HasUnitInfo) return;
  WriteStr(left_column_, Line(),
           "Unit Settings: " + UnitSystemText(block.UnitInfo), 33, 0, 0, xw);
  Advance(1);
}

bool SolutionLayout::BuildVariableTab(std::int32_t block_no,
                                      std::int32_t call_no) {
  Globals& g = G();
  // The measuring pass and the entry loop only add to these fields, so they start clean for each
  // call of this method.
  HasAutoSetUnits = false;
  HasAutoSetUnitString.clear();
  HasAutoSetUnitStringCount = 0;
  ArraysLeftOut = false;
  if (block_no < 0 || block_no >= static_cast<std::int32_t>(g.BlockList.size()))
    return false;
  BlockRec* block_ptr = g.BlockList[static_cast<std::size_t>(block_no)].get();
  if (!block_ptr) return false;
  BlockRec& block = *block_ptr;
  BlockRec& current = call_no > 0 ? *g.MainBlock : block;
  // Unit names held in string variables are looked up in the block that owns the entries, which is
  // the main program for a MODULE call.
  units_block_ = &current;
  key_tab_ = block_no == 0 && g.FormatInfo.ShowLocal &&
             tab_name_ == kKeyVariablesTabCaption;
  const std::vector<std::int32_t> vars = AlphabeticalVars(current);
  ColumnMeasure measure;
  // Returning before the first Advance means that a tab or call without variables takes no line.
  if (!MeasureVariables(block, block_no, call_no, key_tab_, vars, measure))
    return false;
  Advance(1);
  const int spacing = SizeColumns(measure);
  // A call is not given more columns than its MODULE has variables.
  if (call_no > 0) columns_ = std::min(columns_, std::max(1, block.NVars));
  VariableTabHeading(block, block_no, call_no);
  // With one column the position within the line is 0 for each entry, so the spacing worked out
  // above no longer matters.
  if (key_tab_ || g.UncertaintyResults.Shown) columns_ = 1;
  // The window paints once more when a tab of its own changes the count.
  if (call_no == 0 && columns_ != LastNCols) ColumnsChanged = true;
  LastNCols = columns_;
  // Comments start 4 characters beyond the widest entry: 210 pixels at 7 per character give column
  // 34.
  key_comment_col_ =
      measure.widest / std::max(1, metrics_.ScreenCharWidth()) + 4;
  std::vector<std::int32_t> entries = vars;
  if (key_tab_) {
    // The count and the list may disagree, so the smaller is taken, and a negative count is read
    // as 0.
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(0, g.KeyVarCount)),
        g.KeyVarList.size());
    entries.assign(g.KeyVarList.begin(), g.KeyVarList.begin() + count);
    // Comments are indexed by variable number, which runs from 1 to NVars, hence one element more.
    if (g.KeyVarComments.size() < static_cast<std::size_t>(current.NVars) + 1)
      g.KeyVarComments.resize(static_cast<std::size_t>(current.NVars) + 1);
  }
  int counter = 0;
  for (const std::int32_t n : entries) {
    VariableRec* v = n > 0 ? VariableAt(current, n) : nullptr;
    if (!v) continue;
    if (!key_tab_ && !BelongsToLayout(*v, block_no, call_no)) continue;
    // Cleared before the tests below, so that an entry left out of this layout does not keep the
    // rectangle of an earlier one.
    v->SolnRect = {};
    if (v->Show == 0 || v->InUse == kVariableRemoved) continue;
    if (key_tab_ && v->KeyVarNo == 0) continue;
    if (block.UseArrayTable && IsArrayElementName(v->Name) && !key_tab_) {
      ArraysLeftOut = true;
      continue;
    }
    if (HiliteOf(v->Show) == 0) continue;
    // PartInUse may set its argument to 0, so it gets a copy and the variable keeps its PVarNo.
    std::int32_t partner = v->PVarNo;
    const bool is_partner = current.doComplex &&
                            v->EType != RealImagType::realPart &&
                            PartInUse(current, partner);
    if (is_partner) continue;  // written with its real part
    // The line is moved on when the next entry needs it, not after the last column, so a full last
    // row leaves no empty line. Advancing can end the print job, which is why the page range is
    // tested right after it.
    if (counter == columns_) {
      counter = 0;
      Advance(1);
      if (lines_.PageRangeDone()) break;
    }
    const int col = counter * spacing + left_column_;
    // A key-variable comment can run over several lines and move the counter, so the entry's first
    // line is kept for its rectangle.
    const int entry_line = Line();
    const bool drawn = OktoPrint();
    // An entry that may not be printed still takes its column below, so the others keep their
    // places. Text items have no value to write; KeyVarEntryComment writes them.
    if (drawn && !IsKeyVarItem(*v)) WriteVariableEntry(current, n, col, Line());
    if (key_tab_) KeyVarEntryComment(*v, n, col, entry_line, drawn);
    ++counter;
  }
  return true;
}

void SolutionLayout::BuildMainVariables() { (void)BuildVariableTab(0, 0); }

void SolutionLayout::KeyVarEntryComment(VariableRec& v, std::int32_t var_no,
                                        int col, int entry_line, bool drawn) {
  const auto& comments = G().KeyVarComments;
  const std::string comment =
      var_no >= 0 && static_cast<std::size_t>(var_no) < comments.size()
          ? comments[static_cast<std::size_t>(var_no)]
          : std::string();
  const bool item = IsKeyVarItem(v);
  int comment_col = item ? left_column_ : key_comment_col_;
  std::string rest = comment;
  // A text item may hold a tab: in "Losses\tsum of all" the part before it goes to the left column
  // and the rest to the comment column. Without a tab the whole item starts at the left.
  const std::size_t tab = item ? comment.find('\t') : std::string::npos;
  if (tab != std::string::npos) {
    AddCommentText(ColumnX(left_column_), LineY(Line()),
                   std::string_view(comment).substr(0, tab));
    rest = comment.substr(tab + 1);
    comment_col = key_comment_col_;
  }
  if (rest == kKeyVarSeparatorComment)
    DrawKeyVarSeparator(comment_col, Line());
  else if (!rest.empty())
    DrawKeyVarComment(comment_col, rest);
  if (!drawn) return;
  const int margin = printing_ ? left_margin_ : 0;
  TRect r = v.SolnRect;
  // A text item, or a variable that got no rectangle while it was written, takes its left and top
  // edges from its column and first line.
  if (item || r == TRect{}) {
    r.Left = col * char_width_ + margin - 3;
    r.Top = LineY(entry_line) - Scaled(2.0L);
  }
  // The rectangle is stretched to the right edge and down to the line the comment ended on, so
  // that it covers the comment too.
  r.Right = width_chars_ * char_width_ + margin;
  r.Bottom = LineY(Line()) - Scaled(2.0L) + row_height_;
  v.SolnRect = r;
}

void SolutionLayout::PlaceCheckUnitsButton(int problems,
                                           std::string_view where) {
  int xw = 0;
  // The second argument supplies the ending and verb: " was" for one problem, "s were" for another
  // number.
  WriteStr(left_column_, Line(),
           MessageWithArgs(kMsgUnitProblemsIn, SolutionTabsIntText(problems),
                           problems == 1 ? " was" : "s were", where),
           2, 0, 0, xw);
  // The gap grows with the resolution: 35 pixels at 96 per inch become 70 at 192.
  const int gap =
      RoundToInt32(kButtonGapAt96 * metrics_.PixelsPerInch() / 96.0L)
          .value_or(kButtonGapAt96);
  Rect32& b = out_.CheckUnitsButton;
  b.Left = xw + gap;
  // Centres the button on the line. A button taller than the line starts above it: heights 16 and
  // 25 give (16 - 25) / 2 = -4.
  b.Top = YW + (line_height_ - button_height_) / 2;
  b.Right = b.Left + button_width_;
  b.Bottom = b.Top + button_height_;
  out_.CheckUnitsVisible = true;
}

// `block_no` must be a valid index of BlockList with a block behind it; neither is tested here.
void SolutionLayout::BuildBlockTab(std::int32_t block_no) {
  Globals& g = G();
  BlockRec& block = *g.BlockList[static_cast<std::size_t>(block_no)];
  // A MODULE merged into the main program is laid out call by call; a SUBPROGRAM, or a MODULE that
  // is not merged, in one go.
  if (block.AppendtoMain && !block.isSubProgram) {
    bool arrays = false;
    // The number of calls is not asked for: the walk ends at the first call without variables, and
    // kMaxVariables is merely an upper bound.
    for (std::int32_t c = 1; c <= kMaxVariables; ++c) {
      if (!BuildVariableTab(block_no, c)) break;
      // BuildVariableTab resets ArraysLeftOut at each call, so the answers are gathered here for
      // one Arrays line below the last call.
      arrays = arrays || ArraysLeftOut;
      Advance(1);
    }
    if (!arrays || printing_) return;
    Advance(1);
    WriteArraysLine();
    return;
  }
  (void)BuildVariableTab(block_no, 0);
  const int problems = g.FormatInfo.AutoCheckUnits
                           ? CountAt(unit_problems_.Blocks, block_no)
                           : 0;
  if (ArraysLeftOut && !printing_) {
    Advance(2);
    WriteArraysLine();
  }
  Advance(1);
  // Hidden before the early return, so that a button placed earlier does not stay visible on a tab
  // without problems.
  out_.CheckUnitsVisible = false;
  if (problems < 1 || printing_) return;
  Advance(1);
  PlaceCheckUnitsButton(problems, "Subprogram");
}

void SolutionLayout::BuildFuncProcTab() {
  Globals& g = G();
  HasAutoSetUnits = false;
  ArraysLeftOut = false;
  // The first called routine whose name matches the caption sets AllDone and ends the search. With
  // AllDone already set on entry, no routine is laid out.
  for (std::int32_t n = 1; n <= g.NFuncProcs && !AllDone; ++n) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!r || r->FromLibrary || !r->Called || r->Name != tab_name_) continue;
    AllDone = true;
    LayoutRoutine(*r, n);
  }
  int xw = 0;
  if (HasAutoSetUnits) {
    Advance(1);
    // Routines gather no list of names, so the message speaks of "some variables".
    WriteStr(left_column_, Line(),
             MessageWithArgs(kMsgSuggestedUnits, "some variables"), 9, 0, 0,
             xw);
    Advance(1);
  }
  // Emptied before the return below, so no clickable area is left where no Arrays line is written.
  out_.ArraysBox = {};
  if (!ArraysLeftOut || printing_) return;
  Advance(1);
  WriteArraysLine();
}

void SolutionLayout::LayoutRoutine(FuncProcRec& r, std::int32_t func_no) {
  Globals& g = G();
  const ScreenWidthMetrics screen(std::max(1, metrics_.ScreenCharWidth()));
  std::vector<ParRec*> locals;
  ColumnMeasure measure;
  for (ParRec* p = FirstListedPar(r); p; p = p->next) {
    p->SolnRect = {};
    // A local without a value, or with Show 0, is neither measured nor listed; its rectangle has
    // already been cleared.
    if (p->Value == kNotSet || p->Value == kNoValue || p->Show == 0) continue;
    if (r.UseArrayTable && IsArrayElementName(p->Name)) {
      ArraysLeftOut = true;
      continue;
    }
    locals.push_back(p);
    ++measure.entries;
    bool has_alt = false;
    const int width = EstimatedLocalWidth(func_no, *p, screen, has_alt);
    if (width <= measure.widest) continue;
    measure.widest = width;
    measure.widest_alt = has_alt;
  }
  // Sorting pointers changes the order on the tab while the routine's own linked list stays as it
  // is.
  std::stable_sort(locals.begin(), locals.end(),
                   [](const ParRec* a, const ParRec* b) {
                     return CompareArrayVarNames(a->Name, b->Name) < 0;
                   });
  const int spacing = SizeColumns(measure);
  const int problems = g.FormatInfo.AutoCheckUnits
                           ? CountAt(unit_problems_.Routines, func_no)
                           : 0;
  const bool procedure = IsProcedure(r);
  std::string heading = procedure ? "Procedure " : "Function ";
  heading += r.Name;
  heading += CallsAndTime(r.CallCount, r.AccumulatedTime);
  int xw = 0;
  Advance(1);
  WriteStr(left_column_, Line(), heading, 6, 0, 0, xw);
  header_px_ = std::max(header_px_, SWidth);
  Advance(1);
  if (r.HasUnitInfo) {
    WriteStr(left_column_, Line(),
             "Unit Settings: " + UnitSystemText(r.UnitInfo), 33, 0, 0, xw);
    Advance(1);
  }
  int counter = 0;
  for (ParRec* p : locals) {
    // Passed over before the column test, so that a hidden local neither takes a column nor starts
    // a line.
    if (p->ParVarNo < 0 || HiliteOf(p->Show) == 0) continue;
    if (counter == columns_) {
      counter = 0;
      Advance(1);
      if (lines_.PageRangeDone()) break;
    }
    // The column is counted even when the entry is not written, so the locals on the printed pages
    // stand where they would in the full layout.
    if (OktoPrint())
      WriteLocalEntry(func_no, *p, counter * spacing + left_column_, Line());
    ++counter;
  }
  Advance(1);
  out_.CheckUnitsVisible = false;
  if (problems < 1 || printing_) return;
  Advance(1);
  PlaceCheckUnitsButton(problems, procedure ? "Procedure" : "Function");
}

void SolutionLayout::WriteLocalEntry(std::int32_t func_no, ParRec& p, int col,
                                     int line) {
  const Globals& g = G();
  // The sign of Show is not part of the format code, so its magnitude is unpacked.
  const std::int32_t code = p.Show < 0 ? -p.Show : p.Show;
  std::int32_t FC = 0, BC = 0, Hilite = 0, CS = 0;
  UnpackFormatCode(code, FC, BC, Hilite, CS);
  // The mark is stored in the local itself, so it stays after this layout.
  if (doSelectAll) p.Selected = true;
  const int color_ind = Hilite == kHiliteBold ? 6 : 1;
  // Taken before anything is written: the items from this index on are this entry's, which
  // DecorateEntry needs to know.
  const std::size_t first_item = out_.Items.size();
  const int margin = printing_ ? left_margin_ : 0;
  int c = col;
  DrawVarName(c, line, p.Name, BC, FC, color_ind);
  int right = c * char_width_ + 6;
  int xw = 0;
  std::string value_text = "=";
  value_text.append(LocalValueText(p));
  WriteStr(c, line, value_text, color_ind, FC, BC, xw);
  right = xw;
  const int value_width = SWidth;
  // The units start one character past the value, with the pixel width rounded to whole
  // characters. With 7-pixel characters, 45 pixels leave 3 over and give c + 7; 47 leave 5, more
  // than half, and give c + 8.
  int units_col = c + value_width / char_width_ + 1;
  if (value_width % char_width_ > char_width_ / 2) ++units_col;
  if (!p.IsStringVar && !p.Units.empty()) {
    if (g.FormatInfo.ShowSubscripts) {
      WriteNiceUnits(func_no, p.Units, xw, line, p.AutoSetUnits, false,
                     units_col);
    } else {
      WriteStr(units_col, line, "  " + BracketUnits(func_no, p.Units),
               p.AutoSetUnits ? 9 : 3, 0, 0, xw);
    }
    right = xw;
    if (p.AutoSetUnits) HasAutoSetUnits = true;
  }
  // While an error or warning stands the alternative units are left out, and the box ends at the
  // value or its units.
  if (!p.IsStringVar && !p.AltUnits.empty() && !HasErrorOrWarning(ErrorState())) {
    WriteAltUnitsOf(func_no, p.Value, p.Units, p.AltUnits, line, xw);
    right = xw;
  }
  if (printing_) right += left_margin_ + 10;
  Rect32 box;
  box.Left = col * char_width_ + margin - 3;
  box.Right = right;
  box.Top = LineY(line) - Scaled(2.0L);
  box.Bottom = box.Top + row_height_;
  // With superscripts in the layout the box moves up by the scaled size of one pixel and keeps its
  // height.
  if (HasSuperscripts) {
    box.Top -= Round(pratio_);
    box.Bottom -= Round(pratio_);
  }
  // Bold text gets a box wider by a ninth: 90 pixels become 100.
  if (Hilite == kHiliteBold) box.Right += (box.Right - box.Left) / 9;
  p.SolnRect = {box.Left, box.Top, box.Right, box.Bottom};
  DecorateEntry(box, BC, Hilite, p.Selected, first_item);
}

// The main program must exist, as it is used here without a test. Macro variables are told by
// their InUse code and come in the order of their numbers, one to a line.
void SolutionLayout::BuildMacroVarTab() {
  const Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  Advance(1);
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || v->InUse != kMacroVariableInUse) continue;
    if (OktoPrint()) {
      int col = 2;
      DrawVarName(col, Line(), v->Name, 0, 0, 1);
      const std::string value =
          v->isStringVar ? QuotedStringValue(*v)
                         : FormatValue(v->DisplayF, v->Value);
      int xw = 0;
      WriteStr(col, Line(), " = " + value, 1, 0, 0, xw);
    }
    // Moved on even when the variable was not written, so that the line count, and with it the
    // page, keeps advancing.
    Advance(1);
  }
}
