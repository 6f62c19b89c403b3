// SolutionLayout.cpp - the Solution window's coordinates, text writer,
// heading lines, sensitivity grid, the main program's columns and the
// layout of one tab.
#include "solution/SolutionLayout.h"

#include <algorithm>
#include <cmath>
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
#include "core/style/NameUnitRuns.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionText.h"

namespace kyv {

// Turns the solved state held in the globals into a SolutionDisplay: text, line and box items at
// pixel positions, plus click areas, grid text and scroll size. DisplaySolution drives it:
// BeginLayout fixes the measures, then the headings, a routine's tab, the main program's columns
// and the trailer are written in turn. Each part writes at the current line and moves it on with
// Advance, so the order of the calls is the order on the page. WriteStr also leaves the text's top
// in YW and its width in SWidth, and the code that places buttons and click areas reads them
// before the next write.
static constexpr RGBColour kSolutionLayoutBlack{0, 0, 0};
static constexpr RGBColour kRed{255, 0, 0};
static constexpr RGBColour kSolutionLayoutBlue{0, 0, 255};
static constexpr RGBColour kGreen{0, 128, 0};
static constexpr RGBColour kGrey{128, 128, 128};
static constexpr RGBColour kSolutionLayoutPurple{128, 0, 128};

static constexpr int kTopMargin = 10;         // line 0 without a tab strip
static constexpr int kClipTopMargin = 5;      // line 0 of the clipboard picture
static constexpr int kMinScrollWidth = 250;   // [pixels]
static constexpr int kButtonGap = 25;         // text end to the button
static constexpr int kWarningBoxWidth = 190;  // [pixels]
static constexpr int kCellWidth = 135;        // sensitivity grid [pixels]
// Upper limit for the leading blanks CenterInCell adds, however narrow the blank is.
static constexpr int kMaxCellPadding = 40;
static constexpr std::string_view kGreyNotice =
    "Variables in gray type may not have been correctly evaluated.";
static constexpr std::int32_t kMsgArraysLine = 784;
static constexpr DecForm kAutoForm{DecStyle::Auto, 0};

// When the rounding yields no int32 value, the sign of x picks the limit, so an oversized
// coordinate saturates.
static int ClampedRound(Real x) {
  return RoundToInt32(x).value_or(x < 0.0L ? INT32_MIN : INT32_MAX);
}

static std::string IntText(std::int64_t n) { return std::to_string(n); }

}  // namespace kyv

using namespace kyv;

SolutionLayout::SolutionLayout(const TextMetrics& metrics,
                               SolutionLineCounter& lines)
    : metrics_(metrics), lines_(lines) {}

int SolutionLayout::Round(Real x) const { return ClampedRound(x); }

// pratio_ is 1 except on paper, so a pixel constant passes unchanged on the screen and grows with
// the printer's ratio. It needs BeginLayout to have run.
int SolutionLayout::Scaled(Real factor) const {
  return ClampedRound(factor * pratio_);
}

// Columns are counted in character widths: column 2 at 8 pixels per character is 16 on the screen,
// and 16 plus the left margin on paper.
int SolutionLayout::ColumnX(int col) const {
  return col * char_width_ + (printing_ ? left_margin_ : 0);
}

int SolutionLayout::LineY(int line) const {
  return line * line_height_ + out_.SolnTopMargin;
}

// Black-and-white printing is decided here alone. AddText, AddLine and AddBox store the colour
// they are given, so callers must pass theirs through this first.
RGBColour SolutionLayout::Coloured(RGBColour c) const {
  return do_color_ ? c : kSolutionLayoutBlack;
}

// On the screen only lines in or next to the visible part pass. With a scroll position of 100, a
// line height of 20 and a client height of 300, tops from 80 to 400 do. A caller that skips the
// writing must still advance the line, or what follows would shift while scrolling.
bool SolutionLayout::OktoPrint() const {
  if (printing_ || to_clip_) return true;
  const int top = LineY(Line());
  return top >= scroll_y_ - line_height_ && top <= scroll_y_ + client_height_;
}

void SolutionLayout::AddText(int x, int y, std::string_view text, int slot,
                             RGBColour c) {
  AppendTextItem(out_.Items, x, y, text, slot, c);
}

void SolutionLayout::AddLine(int x1, int y1, int x2, int y2, RGBColour c,
                             int pen) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Line;
  item.Box = {x1, y1, x2, y2};
  item.Colour = c;
  item.PenWidth = std::max(1, pen);
  out_.Items.push_back(std::move(item));
}

void SolutionLayout::AddBox(DisplayItemKind kind, const Rect32& box,
                            RGBColour c) {
  DisplayItem item;
  item.Kind = kind;
  item.Box = box;
  item.Colour = c;
  out_.Items.push_back(std::move(item));
}

// A "|" in the name of one shown variable is enough, and the search ends there. BeginLayout uses
// the answer to make the lines of the whole layout a third taller than the font.
void SolutionLayout::ComputeHasSuperscripts(const BlockRec& block) {
  HasSuperscripts = false;
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    const VariableRec* v = VariableAt(block, n);
    if (!v || v->Show == 0 || v->Name.find('|') == std::string::npos) continue;
    HasSuperscripts = true;
    return;
  }
}

// Resets what the last layout left behind. The order matters: printing_ and to_clip_ choose the
// ratio and the margins, pratio_ must be set before Scaled is used, and HasSuperscripts must be
// known before the heights are worked out.
void SolutionLayout::BeginLayout(const SolutionLayoutInputs& in) {
  const Globals& g = G();
  out_ = SolutionDisplay{};
  units_block_ = g.MainBlock;
  printing_ = metrics_.Printing();
  to_clip_ = metrics_.ToClip();
  do_color_ = !printing_ || g.FormatInfo.PrintColor;
  pratio_ = printing_ ? metrics_.PRatio() : 1.0L;
  char_width_ = std::max(1, metrics_.CharWidth());
  scroll_y_ = in.ScrollY;
  client_height_ = in.ClientHeight;
  unit_problems_ = in.UnitProblems;
  out_.SolnTopMargin = to_clip_            ? kClipTopMargin
                        : in.TabStripShown ? in.PanelHeight + kTopMargin
                                           : kTopMargin;
  if (g.MainBlock) ComputeHasSuperscripts(*g.MainBlock);
  const int font_height = metrics_.LineHeight();
  if (printing_) {
    // On paper rows are set tighter than text lines. With a font height of 30 and a ratio of 3,
    // row is 30 - 6 = 24 and the line height 32; with superscripts they become 32 and 40. On the
    // screen both heights are the same.
    const int row = font_height - Scaled(2.0L);
    line_height_ =
        HasSuperscripts ? Round(font_height * 4.0L / 3.0L) : font_height + 2;
    row_height_ = HasSuperscripts ? Round(row * 4.0L / 3.0L) : row;
    left_column_ = 0;
    left_margin_ = metrics_.LeftMargin();
  } else {
    line_height_ =
        HasSuperscripts ? Round(font_height * 4.0L / 3.0L) : font_height + 2;
    row_height_ = line_height_;
    left_column_ = 2;
    left_margin_ = 0;
  }
  line_height_ = std::max(1, line_height_);
  slot_ = kSlotNormal;
  Inverted = false;
}

// X is a column and Y a line number, except that X is in pixels for ColorInd 11. XW returns the
// pixel position where the text ends. A slot_ set by the caller survives only for codes that
// choose no slot themselves, such as 0 and 9; codes 1 to 4 first reset it to normal. After the
// write slot_ is normal again, so a preset lasts for one call.
void SolutionLayout::WriteStr(int X, int Y, std::string_view S, int ColorInd,
                              int FC, int /*BC*/, int& XW) {
  if (ColorInd > 0 && ColorInd < 5) slot_ = kSlotNormal;
  RGBColour colour = kSolutionLayoutBlack;
  switch (ColorInd) {
    case 2:
      colour = kRed;
      break;
    case 3:
      colour = kSolutionLayoutBlue;
      break;
    case 4:
      colour = kGreen;
      break;
    case 5:
    case 7:
      slot_ = kSlotSymbol;
      break;
    case 6:
      slot_ = kSlotBold;
      break;
    case 8:
      slot_ = kSlotNormal;
      colour = kGrey;
      break;
    case 9:
      colour = kSolutionLayoutPurple;
      break;
    case 11:
      slot_ = kSlotNormal;
      colour = kAltUnitsBrown;
      break;
    case 33:
      slot_ = kSlotBold;
      colour = kSolutionLayoutBlue;
      break;
    default:
      break;
  }
  // A positive FC overrides the colour chosen by ColorInd but leaves the font slot as it is.
  if (FC > 0) colour = FCIndexToColor(FC);
  YW = LineY(Y);
  XW = ColorInd == 11 ? X + (printing_ ? left_margin_ : 0) : ColumnX(X);
  AddText(XW, YW, S, slot_, Coloured(colour));
  SWidth = metrics_.TextWidth(S, slot_);
  XW += SWidth;
  // The margin is taken off again so that XW can be passed back as the X of a ColorInd 11 text,
  // which adds it once more.
  if (printing_) XW -= left_margin_;
  slot_ = kSlotNormal;
}

// Needs a main block; DisplaySolution returns early when there is none. In complex mode the unit
// system is left out of the line.
std::string kyv::UnitSettingsLine() {
  const BlockRec& main = *G().MainBlock;
  if (main.doComplex) return "Complex Number Mode:";
  return "Unit Settings: " + UnitSystemText(main.UnitInfo);
}

// The first two method numbers each stand for two algorithms, and the count of independent
// variables tells which one ran. An unknown number adds nothing to the heading.
static std::string MinMaxMethodText(const MinMaxStateRec& m) {
  const bool one = m.IndependentVarNos.size() == 1;
  switch (m.Method) {
    case kMinMaxGoldenOrConjugate:
      return one ? "  Golden Section method" : "  Conjugate Directions method";
    case kMinMaxQuadraticOrMetric:
      return one ? " Quadratic Approximations method"
                 : " Variable Metric method";
    case kMinMaxGenetic:
      // The generations end the search, not a test of the optimum.
      return "  Genetic method (" + IntText(m.PopulationSize) +
             " individuals, " + IntText(m.Generations) +
             " generations): best point sampled, last improved in "
             "generation " + IntText(m.BestGeneration);
    case kMinMaxNelderMead:
      return "  Nelder-Mead method";
    case kMinMaxDirect:
      // Its end is a sampled centre whose rectangle is still 3^-k wide.
      if (m.DirectSideLevel < 0) return "  DIRECT method";
      return "  DIRECT method: best point sampled, in a rectangle of sides "
             "up to 3^-" + IntText(m.DirectSideLevel) + " of the ranges";
    default:
      return {};
  }
}

// Builds a line such as "Minimization of F(x,y) = 3.2    14 iterations:" followed by the method. A
// negative SignFactor marks a maximization. The line is empty when the objective variable is not
// found.
std::string kyv::MinMaxHeaderLine() {
  const Globals& g = G();
  const MinMaxStateRec& m = g.MinMaxState;
  const BlockRec& main = *g.MainBlock;
  const VariableRec* objective = VariableAt(main, m.ObjectiveVarNo);
  if (!objective) return {};
  std::string text =
      m.SignFactor < 0.0L ? "Maximization of " : "Minimization of ";
  text += objective->Name + "(";
  for (const std::int32_t n : m.IndependentVarNos) {
    const VariableRec* v = VariableAt(main, n);
    if (v) text += v->Name + ",";
  }
  // The comma after the last name becomes the closing bracket. If no independent variable was
  // found the text still ends with "(", and the bracket is appended instead.
  if (text.back() == ',')
    text.back() = ')';
  else
    text += ")";
  text += " = " + FormatValue(objective->DisplayF, objective->Value);
  text += "    " + IntText(m.Iterations) + " iterations:";
  text += MinMaxMethodText(m);
  if (m.CallLimitReached)
    text += "; stopped at the call limit: best point so far, no optimum";
  return text;
}

// Centres by leading blanks only. A text 35 pixels wide with blanks of 5 leaves 100 pixels, half
// of which is 10 blanks, less one gives 9. Text that leaves no more than one blank's room comes
// back unchanged, and the test for s <= 0 also keeps the division below from dividing by zero.
std::string kyv::CenterInCell(std::string_view text,
                              const TextMetrics& metrics) {
  if (text.empty()) return {};
  const int w = metrics.TextWidth(text, kSlotNormal);
  const int s = metrics.TextWidth(" ", kSlotNormal);
  if (s <= 0 || s >= kCellWidth - w) return std::string(text);
  const int blanks =
      ClampedRound(static_cast<Real>(kCellWidth - w) / 2.0L / s) - 1;
  if (blanks <= 0) return std::string(text);
  return std::string(
             static_cast<std::size_t>(std::min(blanks, kMaxCellPadding)), ' ') +
         std::string(text);
}

// A grid value by `form`; the not-computed marker leaves the cell empty.
static std::string GridValue(const DecForm& form, Real x) {
  if (x == kInputNotSet) return {};
  return FormatValue(form, x);
}

// The first row holds the centred headings, and each independent variable that is found adds one
// row. Variable values use that variable's own format, objective values the objective's, or the
// automatic format when there is no objective.
SensitivityGridText kyv::FillSensitivityGrid(const TextMetrics& metrics) {
  const Globals& g = G();
  const MinMaxStateRec& m = g.MinMaxState;
  const SensitivityResultRec& s = g.SensitivityResult;
  const BlockRec& main = *g.MainBlock;
  const VariableRec* objective = VariableAt(main, m.ObjectiveVarNo);
  const std::string objective_name = objective ? objective->Name : "";
  const DecForm objective_form = objective ? objective->DisplayF : kAutoForm;
  const std::string p = FormatValue(kAutoForm, s.StepPercent);
  SensitivityGridText grid;
  std::vector<std::string> header = {"Vary",    "-" + p + "%", objective_name,
                                     "Optimum", "+" + p + "%", objective_name};
  for (std::string& cell : header) cell = CenterInCell(cell, metrics);
  grid.Cells.push_back(std::move(header));
  for (std::size_t i = 0; i < m.IndependentVarNos.size(); ++i) {
    const VariableRec* v = VariableAt(main, m.IndependentVarNos[i]);
    if (!v) continue;
    // Results are matched by position in IndependentVarNos, not by grid row, because a variable
    // that is not found leaves no row. A result list that is too short is filled up with a default
    // row.
    const SensitivityRow row = i < s.Rows.size() ? s.Rows[i] : SensitivityRow{};
    grid.Cells.push_back({v->Name, GridValue(v->DisplayF, row.VariableLower),
                          GridValue(objective_form, row.ObjectiveLower),
                          GridValue(v->DisplayF, v->Value),
                          GridValue(v->DisplayF, row.VariableUpper),
                          GridValue(objective_form, row.ObjectiveUpper)});
  }
  return grid;
}

// The ticks are milliseconds, cut down to tenths: 1290 gives 12 and so "1.2", while 340 gives "03"
// and so "0.3", with the user's decimal separator. An end before the start counts as zero.
std::string kyv::CalculationTimeText(std::uint32_t start, std::uint32_t end) {
  const std::uint32_t tenths = end >= start ? (end - start) / 100 : 0;
  std::string digits = IntText(tenths);
  // Under a second the whole part is written as "0".
  if (digits.size() == 1) digits.insert(0, 1, '0');
  digits.insert(digits.size() - 1, 1, G().DecimalSeparator);
  return "Calculation time = " + digits + " sec.";
}

std::int32_t kyv::WarningCount() {
  return static_cast<std::int32_t>(CalculationState().WarningList.size());
}

// Writes either the problem count in red with its button, or the all-clear in green, and then the
// suggested units on the main tabs. Each line written is followed by an Advance, so the caller
// continues on a free line.
void SolutionLayout::UnitProblemLines(const SolutionLayoutInputs& in,
                                      int problems) {
  const Globals& g = G();
  const bool key_tab = tab_name_ == kKeyVariablesTabCaption;
  if (key_tab) return;
  int xw = 0;
  if (problems > 0) {
    const std::string text =
        MessageWithArgs(kMsgUnitProblemCount, IntText(problems),
                        problems == 1 ? " was" : "s were");
    WriteStr(left_column_, Line(), text, 2, 0, 0, xw);
    // xw and YW come from the WriteStr just above. The button is centred on that line even if it
    // is taller: a line height of 20 and a button height of 26 put its top 3 pixels above the
    // text's.
    out_.CheckUnitsButton.Left = xw + kButtonGap;
    out_.CheckUnitsButton.Top = YW + (line_height_ - in.ButtonHeight) / 2;
    out_.CheckUnitsButton.Right = out_.CheckUnitsButton.Left + in.ButtonWidth;
    out_.CheckUnitsButton.Bottom = out_.CheckUnitsButton.Top + in.ButtonHeight;
    Advance(1);
    // The rectangle is filled in either way. On tabs other than Main and Solution the button shows
    // only while the routines' locals are not displayed.
    out_.CheckUnitsVisible = tab_name_ == kMainTabCaption ||
                             tab_name_ == kSolutionTabCaption ||
                             !g.FormatInfo.ShowLocal;
  } else {
    WriteStr(left_column_, Line(), MessageWithArgs(kMsgNoUnitProblems, {}), 4,
             0, 0, xw);
    Advance(1);
  }
  const bool main_tab =
      tab_name_ == kMainTabCaption || tab_name_ == kSolutionTabCaption;
  if (main_tab && HasAutoSetUnits && !HasAutoSetUnitString.empty()) {
    WriteStr(left_column_, Line(),
             MessageWithArgs(kMsgSuggestedUnits, HasAutoSetUnitString), 9, 0, 0,
             xw);
    Advance(1);
  }
}

void SolutionLayout::TimeAndWarningLines(const SolutionLayoutInputs& /*in*/) {
  const Globals& g = G();
  // With unit checking on, UnitProblemLines has already moved to a free line, so one step is
  // enough to leave a gap.
  Advance(g.FormatInfo.AutoCheckUnits ? 1 : 2);
  int xw = 0;
  WriteStr(left_column_, Line(),
           CalculationTimeText(g.CalcStartTicks, g.CalcEndTicks), 4, 0, 0, xw);
  out_.WarningBox = {};
  const std::int32_t n = WarningCount();
  if (n > 0) {
    const std::string text =
        IntText(n) + " warning" + (n > 1 ? "s" : "") + "  (Click to show)";
    // SWidth still holds the width of the time text and must be read before the next WriteStr. A
    // width of 203 at 8 pixels per character rounds to 25 columns; the left column and a gap of 2
    // make it column 29.
    const int col =
        Round(static_cast<Real>(SWidth) / char_width_) + left_column_ + 2;
    WriteStr(col, Line(), text, 9, 0, 0, xw);
    // The click area has a fixed width and does not follow the length of the text. It stays empty
    // when there are no warnings.
    out_.WarningBox = {char_width_ * col - 5, YW - 5,
                       char_width_ * col + kWarningBoxWidth - 5, YW + 24};
  }
  if (g.FirstUnsolvedBlock > 0) {
    Advance(1);
    WriteStr(left_column_, Line(), kGreyNotice, 1, 6, 0, xw);
  }
}

void SolutionLayout::WriteArraysLine() {
  int xw = 0;
  WriteStr(left_column_, Line(), MessageTemplate(kMsgArraysLine), 3, 0, 0, xw);
  // The click area spans the text just measured. It carries no left margin because MainTrailer
  // calls this only off paper.
  const int left = left_column_ * char_width_;
  out_.ArraysBox = {left, YW - 5, left + SWidth, YW + 24};
}

void SolutionLayout::MainTrailer(const SolutionLayoutInputs& in) {
  Globals& g = G();
  out_.JumptoCheckUnits = -1;
  const bool key_tab = tab_name_ == kKeyVariablesTabCaption;
  const bool units = g.FormatInfo.AutoCheckUnits && !to_clip_;
  int problems = 0;
  if (units) {
    problems = unit_problems_.Main;
    Advance(1);
    out_.JumptoCheckUnits = Line();
    Advance(1);
  }
  if (!key_tab && ArraysLeftOut && !printing_) {
    // Without the unit lines it would share the last variables' line.
    if (!units) Advance(2);
    WriteArraysLine();
    Advance(2);
  }
  if (units) UnitProblemLines(in, problems);
  if (!printing_ && !to_clip_ && !key_tab) TimeAndWarningLines(in);
}

// The header length is recorded even when OktoPrint skips the writing, so the scroll width does
// not change as the heading scrolls out of view. The unit settings appear on the first tab only
// and not in the clipboard picture.
void SolutionLayout::MainHeadings(const SolutionLayoutInputs& in,
                                  int& header_chars) {
  const Globals& g = G();
  int xw = 0;
  if (!in.TabStripShown || in.SelectedTabIndex == 0) {
    if (!to_clip_) {
      Advance(1);
      const std::string line = UnitSettingsLine();
      if (OktoPrint()) WriteStr(left_column_, Line(), line, 33, 0, 0, xw);
      header_chars = static_cast<int>(line.size());
    }
  }
  if (!g.MinMaxState.IsResult) return;
  Advance(1);
  const std::string line = MinMaxHeaderLine();
  if (OktoPrint()) WriteStr(left_column_, Line(), line, 4, 0, 0, xw);
  header_chars = std::max(header_chars, static_cast<int>(line.size()));
  if (in.SelectedTabIndex != 0 || !g.SensitivityResult.Computed) return;
  Advance(1);
  out_.GridVisible = true;
  out_.GridTop = LineY(Line());
  out_.Grid = FillSensitivityGrid(metrics_);
  // Sets aside one text line per grid row, headings included, so that the variables start further
  // down.
  Advance(out_.Grid.RowCount());
}

// The bold slot is set just before each WriteStr, and colour code 0 is used because it leaves that
// slot alone.
void SolutionLayout::PrintHeading() {
  const Globals& g = G();
  int xw = 0;
  if (tab_name_ == kMainTabCaption) {
    Advance(1);
    slot_ = kSlotBold;
    WriteStr(0, Line(), "SOLUTION", 0, 0, 0, xw);
  } else if (tab_name_ == kKeyVariablesTabCaption) {
    Advance(g.FormatInfo.AutoCheckUnits ? 1 : 2);
    slot_ = kSlotBold;
    WriteStr(0, Line(), "KEY VARIABLES", 0, 0, 0, xw);
  }
}

// Lays out one tab and returns the finished display. While a calculation is busy, or without a
// main block, the result is an empty display, since Drawn is set only after that test.
SolutionDisplay SolutionLayout::DisplaySolution(
    const SolutionLayoutInputs& in) {
  Globals& g = G();
  if (g.CalcBusy || !g.MainBlock) {
    out_ = SolutionDisplay{};
    return out_;
  }
  SolutionLayoutInputs tabs = in;
  // With tabs and none selected, the first is.
  if (tabs.SelectedTabIndex < 0 && !tabs.TabCaptions.empty())
    tabs.SelectedTabIndex = 0;
  // BeginLayout replaces out_ with a new display, so fields of out_ may be filled in only after
  // this call.
  BeginLayout(tabs);
  out_.Drawn = true;
  out_.SelectedTabIndex = tabs.SelectedTabIndex;
  width_chars_ = tabs.Width;
  column_chars_ = 0;
  columns_ = 0;
  ColumnsChanged = false;
  button_width_ = tabs.ButtonWidth;
  button_height_ = tabs.ButtonHeight;
  const bool selected =
      tabs.SelectedTabIndex >= 0 &&
      tabs.SelectedTabIndex < static_cast<int>(tabs.TabCaptions.size());
  tab_name_ = selected ? tabs.TabCaptions[tabs.SelectedTabIndex]
                       : std::string(kMainTabCaption);
  if (printing_) PrintHeading();
  int header_chars = 0;
  MainHeadings(tabs, header_chars);
  header_px_ = header_chars * std::max(1, metrics_.ScreenCharWidth());
  slot_ = kSlotNormal;
  // PrintHeading and MainHeadings have run by now; from here on a window without tabs is treated
  // as the Main tab, whatever caption was selected.
  if (!tabs.TabStripShown) tab_name_ = std::string(kMainTabCaption);
  const bool show_local = g.FormatInfo.ShowLocal;
  AllDone = !show_local && !printing_;
  if (show_local) {
    AllDone = false;
    BuildFuncProcTab();
    const auto blocks = static_cast<std::int32_t>(g.BlockList.size());
    // The search starts at entry 1 and lays out the first block that was called, is internal, in
    // use and free of errors, and bears the tab's name.
    for (std::int32_t b = 1; b < blocks && !AllDone; ++b) {
      const BlockRec* block = g.BlockList[b].get();
      if (!block || block->NCalls <= 0 || block->isExternal ||
          block->HasError || !block->inUse || block->Name != tab_name_)
        continue;
      BuildBlockTab(b);
      // On paper the Main tab may follow in the same job.
      if (!printing_) AllDone = true;
      break;
    }
  }
  units_block_ = g.MainBlock;
  const bool uncertainty = g.UncertaintyResults.Shown;
  const bool main_layout = !tabs.TabStripShown ||
                           tab_name_ == kMainTabCaption ||
                           tab_name_ == kKeyVariablesTabCaption || uncertainty;
  if (main_layout) {
    if (!uncertainty) {
      BuildVariableTab(0, 0);
    } else if (tab_name_ == kUncertaintyTabCaption) {
      BuildUncertaintyTab();
    } else {
      // The flag is switched off so that BuildVariableTab lays out the tab as an ordinary
      // solution, and must be set again afterwards because it is shared state that the next layout
      // reads.
      g.UncertaintyResults.Shown = false;
      BuildVariableTab(0, 0);
      g.UncertaintyResults.Shown = true;
    }
    MainTrailer(tabs);
  }
  slot_ = kSlotNormal;
  if (tab_name_ == kMacroVariablesTabCaption) BuildMacroVarTab();
  YW = std::max(0, (Line() + 2) * line_height_ + line_height_ / 2);
  // Takes the widest of the headings, the columns and the minimum, then widens for a visible
  // button or grid so that these can be scrolled to. Three columns of 30 characters at 8 pixels
  // give 720 + 25 = 745.
  int scroll_width = std::max(
      header_px_,
      column_chars_ * columns_ * std::max(1, metrics_.ScreenCharWidth()) + 25);
  scroll_width = std::max(scroll_width, kMinScrollWidth);
  if (out_.CheckUnitsVisible)
    scroll_width = std::max(scroll_width, out_.CheckUnitsButton.Right + 5);
  if (out_.GridVisible)
    scroll_width = std::max(scroll_width, tabs.GridWidth + 5);
  out_.ScrollWidth = scroll_width;
  out_.ScrollHeight = YW;
  return out_;
}
