// MacroPlotStatements.cpp - NEWXYPLOT (NEWPLOT), OVERLAYPLOT, DUPLICATEPLOT,
// RENAMEPLOT and DELETEPLOT: a line made by the X-Y set-up's model and
// NewPlotLine, as the dialog makes it for a user.
#include "macros/MacroPlotStatements.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/SearchFolders.h"
#include "core/style/ColourNames.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/FixedText.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotTextMetrics.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

namespace {

// Headless runs: an 8 by 16 pixel screen font, and plot text each
// character half its size wide.
class FixedScreen : public ScreenFontMetrics {
 public:
  int AvgCharWidth() const override { return 8; }
  int LineHeight() const override { return 16; }
};
class FixedPlotText : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view text, int, int pixel_size,
                int) const override {
    // Half the pixel size is a whole-number division: at size 13 each character is 6 wide, so
    // three take 18.
    return static_cast<int>(text.size()) * (pixel_size / 2);
  }
  int TextHeight(std::string_view, int, int pixel_size, int) const override {
    return pixel_size + pixel_size / 4;
  }
  int Ascent(int, int pixel_size, int) const override { return pixel_size; }
};

constexpr std::int32_t kSmallestSymbol = 4;
constexpr std::int32_t kLargestSymbol = 18;
constexpr std::int32_t kDefaultSymbolSize = 6;
constexpr std::int32_t kLegendLeft = 50;  // [px] right of the frame
constexpr std::int32_t kLegendStep = 18;  // [px] per line
// Stands for the right and bottom of a legend box whose text has not been measured yet.
constexpr std::int16_t kMacroPlotStatementsUnmeasured = 999;
constexpr std::size_t kDeleteLogChars = 41;
constexpr std::size_t kCaptionChars = 80;

std::string ShortKindName(std::int32_t kind) {
  switch (kind) {
    case kParametricKind: return "Parametric";
    case kLookupKind: return "Lookup";
    case kArraysKind: return "Arrays";
    case kIntegralKind: return "Integral";
    default: return "?";
  }
}

// Looks at the first character only, so -X counts as a number too, and the style, size and colour
// readers then do not look it up as a variable.
bool StartsNumber(std::string_view s) {
  return !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '-' ||
                        s[0] == '+' || s[0] == G().DecimalSeparator);
}

// An empty name or a number outside 1 to the plot count changes nothing. The caption is held in
// the tab, in the stored plot and, while that plot is shown, in form.Shown, which has to be
// written too so that the copies agree.
void SetCaption(PlotFormRec& form, std::int32_t n, const std::string& name) {
  if (name.empty() || n < 1 || n > PlotCount(form)) return;
  const std::string caption = CutText(name, kCaptionChars);
  form.PlotTabs[static_cast<std::size_t>(n - 1)] = caption;
  form.PlotList[static_cast<std::size_t>(n - 1)]->UserCaption = caption;
  if (form.CurrentPlot == n) form.Shown.UserCaption = caption;
  MarkChanged(StatusReason::PlotsEdited);
}

// The text of the string variable `word` names; none (error 256 set)
// when there is no such variable.
std::optional<std::string> StringVariableText(std::string_view word) {
  std::optional<std::string> text = StringOfVariable(word);
  if (!text) SetMacroMessage(kErrNamedNotFound, "String variable " +
                                                    std::string(word));
  return text;
}

// What one X-Y statement reads.
struct XYRequest {
  bool overlay = false;
  std::int32_t plot_no = 0;  // the plot extended or made
  std::int32_t kind = kParametricKind;
  std::string name;
  bool legend = false;
  // Keeps the first such word only. MacroXYPlot reports it after the line is made, so it does not
  // stop the plot.
  std::optional<std::string> pending_321;  // a word no style reads
  PlotInfoRec line;
  std::string echo;
};

// The column `word` of axis `axis` in tables of `kind`: the variable's
// number (Parametric, Integral) or the column's (Lookup, Arrays); 0 when
// there is none.
std::int32_t FindPlotColumn(std::int32_t kind, std::int32_t axis,
                            std::string_view word, PlotInfoRec& line) {
  const std::string upper = UpperAscii(CutText(word, 30));
  const auto a = static_cast<std::size_t>(axis);
  if (kind == kParametricKind || kind == kIntegralKind) {
    BlockRec* main = G().MainBlock;
    const std::int32_t n = main != nullptr ? GetVarNo(*main, upper) : 0;
    ClearError();
    const VariableRec* v = main != nullptr ? VariableAt(*main, n) : nullptr;
    if (v == nullptr) return 0;
    // The axis takes the variable's own spelling, not the typed one. AddPlotLegend later shows the
    // name stored for axis 2.
    line.AxisName[a] = v->Name;
    return n;
  }
  const MultipleTableRec* table = CurrentTableOfKind(kind);
  if (table == nullptr) return 0;
  for (const auto& link : table->Links) {
    const std::string title = link->Title.substr(0, link->Title.find('\r'));
    if (UpperAscii(title) != upper) continue;
    line.AxisName[a] = title;
    return link->Column;
  }
  return 0;
}

// The table a TABLE word names: its kind into `r.kind`, the tab shown.
// False with the error set.
bool ReadTableWord(std::string word, const std::string& statement,
                   XYRequest& r) {
  word = UpperAscii(word);
  const std::size_t dollar = word.find('$');
  // A string variable is turned into a quoted name, so that the branch for quoted names serves
  // both: T$ holding Run 1 becomes 'Run 1'.
  if ((dollar != std::string::npos && dollar + 1 == word.size()) ||
      word.find("$[") != std::string::npos) {
    const std::optional<std::string> text = StringVariableText(word);
    if (!text) return false;
    word = "'" + *text + "'";
  }
  std::int32_t tab = 0;
  const auto number_after = [&](std::size_t n) {
    std::int32_t v = 0;
    return ReadWholeNumber(word.substr(n), v) ? v : 1;
  };
  if (word.starts_with('\'')) {
    const std::string name = DeleteQuotes(word);
    ClearError();
    // The first kind with a table of that name wins, in this order, and a kind without a window is
    // passed over. Integral tables are not searched by name; the INT word reaches them.
    for (const std::int32_t kind : {kParametricKind, kLookupKind, kArraysKind}) {
      if (PlotTableWindow(kind) == nullptr) continue;
      tab = TablePositionNamed(kind, name);
      if (tab > 0) {
        r.kind = kind;
        break;
      }
    }
    if (tab <= 0) {
      SetMacroMessage(kErrNamedNotFound, "Table " + name);
      return false;
    }
  } else if (word.starts_with("PAR")) {
    r.kind = kParametricKind, tab = number_after(3);
  } else if (word.starts_with("LOOK")) {
    r.kind = kLookupKind, tab = number_after(4);
  } else if (word.starts_with("ARR")) {
    r.kind = kArraysKind;
    tab = word.size() > 3 && word[3] >= '1' && word[3] <= '9'
              ? number_after(3) : 1;
  } else if (word.starts_with("INT")) {
    r.kind = kIntegralKind, tab = number_after(3);
  } else {
    SetMacroMessage(kErrPlotOption, statement);
    return false;
  }
  r.line.PlotTableID = tab;
  TableFormRec* form = PlotTableWindow(r.kind);
  // SwitchTableTab counts from 0, and a tab beyond the list switches nothing. Lookup and Arrays
  // columns are searched in the current table, so TABLE must stand before X and Y.
  if (tab > 0 && form != nullptr && form->MultipleTableID() != tab &&
      tab <= static_cast<std::int32_t>(
                 G().TableLists[static_cast<std::size_t>(r.kind)].size()))
    SwitchTableTab(*form, tab - 1);
  // TABLE sets the range back to the full table, so a row range such as 2..5 has to come after it
  // in the statement. The row count is read after the tab switch so that it belongs to the table
  // now shown.
  r.line.FirstRun = 1;
  r.line.LastRun = TableData().TableNR[static_cast<std::size_t>(r.kind)];
  return true;
}

// LINE and SYMBOL: a whole number, or a variable's rounded value.
void ReadStyleNumber(const std::string& word, std::int32_t& target,
                     XYRequest& r) {
  // Text that starts like a number but cannot be read as a whole one leaves the target as it was.
  if (StartsNumber(word)) {
    std::int32_t v = 0;
    if (ReadWholeNumber(word, v)) target = v;
    return;
  }
  const Real v = ResolveNumberArg(word);
  if (v != kNotSet) {
    // The cast drops the fraction: a variable of 2.7 gives 2.
    target = static_cast<std::int32_t>(v);
    return;
  }
  if (!r.pending_321) r.pending_321 = word;
}

void ReadSymbolSize(const std::string& word, XYRequest& r) {
  const std::string_view w = TrimLeadingBlanks(word);
  if (StartsNumber(w)) {
    std::int32_t error_pos = 0;
    const Real v = ParseNumberText(w, error_pos);
    if (error_pos == 0 && v >= kSmallestSymbol && v <= kLargestSymbol)
      r.line.SymbolSize = static_cast<std::int32_t>(std::lround(v));
    return;
  }
  const Real v = ResolveNumberArg(w);
  if (v == kNotSet) {
    if (!r.pending_321) r.pending_321 = std::string(w);
    return;
  }
  r.line.SymbolSize = std::clamp(static_cast<std::int32_t>(v), kSmallestSymbol,
                                 kLargestSymbol);
}

// A word is tried as a variable first and as a colour name after that, so a variable with a value
// hides a colour of the same name. Typed numbers go straight to GetColorNumber.
void ReadColour(const std::string& word, XYRequest& r) {
  const std::string upper = UpperAscii(word);
  if (!StartsNumber(upper)) {
    const Real v = ResolveNumberArg(upper);
    if (v != kNotSet) {
      r.line.ColorNo = static_cast<std::int32_t>(v);
      return;
    }
  }
  r.line.ColorNo = GetColorNumber(upper);
}

// The row range "a..b": each side read and kept when within the rows.
bool ReadRowRange(const std::string& word, XYRequest& r) {
  // The caller has already found the two dots. For 2..10 they are at 1, so the sides are 2 and 10.
  const std::size_t at = word.find("..");
  const Real first = ResolveNumberArg(word.substr(0, at));
  const Real last = ResolveNumberArg(word.substr(at + 2));
  if (first == kNotSet || last == kNotSet) {
    SetMacroMessage(kErrPlotOption, "");
    return false;
  }
  const std::int32_t rows =
      TableData().TableNR[static_cast<std::size_t>(r.kind)];
  const auto f = static_cast<std::int32_t>(std::lround(first));
  const auto l = static_cast<std::int32_t>(std::lround(last));
  // Each side is checked by itself. With 20 rows and the range at 1 to 20, the word 5..40 gives
  // rows 5 to 20.
  if (f >= 1 && f <= rows) r.line.FirstRun = f;
  if (l >= 1 && l <= rows) r.line.LastRun = l;
  r.echo += " " + word;
  return true;
}

// The defaults of a new line; an overlay takes the first line's scales.
void StartLine(XYRequest& r, const MultiplePlotRec& plot) {
  // Must run before the words of the statement are read, because it sets PlotTableID, ColorNo and
  // other fields that those words fill.
  PlotInfoRec& l = r.line;
  l.NPts = 0;
  l.HotWire = false;
  l.LineNo = l.SymbolNo = l.ColorNo = 1;
  l.SymbolSize = kDefaultSymbolSize;
  l.XScale = l.YScale = l.TableNo = 1;
  for (std::size_t a = 1; a <= 2; ++a) {
    if (r.overlay && !plot.PlotInfoList.empty()) {
      l.LogLinear[a] = plot.PlotInfoList.front()->LogLinear[a];
      l.Interval[a] = plot.PlotInfoList.front()->Interval[a];
    }
    l.GridLines[a] = l.Ticksat239[a] = l.DoUncertainty[a] = false;
    l.ZeroLine[a] = 0;
    l.MinorTicks[a] = 1;
    l.Style[a] = 3;
    l.PlotDigits[a] = 3;
  }
  l.ConstValue = 0.0L;
  l.PlotTableID = 0;
  l.PlotNo = r.overlay ? static_cast<std::int32_t>(plot.PlotInfoList.size()) + 1
                       : 1;
}

// The scales of the new line from the set-up's proposals.
void ScaleLine(XYRequest& r, PlotFormRec& form, const MultiplePlotRec& plot) {
  PlotInfoRec& l = r.line;
  // The model lives only for this call and is used for its proposals. Its table, row range and
  // right-axis choice have to be in place before MinMax, whose results are read from tMinV, tMaxV
  // and MajorTicksMacro.
  PlotSetupModel m(form);
  m.TN = r.kind;
  m.TableID = l.PlotTableID;
  m.IsOverlay = r.overlay;
  m.isNewPlot = !r.overlay;
  m.aPlotInfo = l;
  m.SpinFirst = l.FirstRun;
  m.SpinLast = l.LastRun;
  // The right-hand axis of an overlay gets a proposal of its own.
  m.YAxis.ScaleBoxIndex = l.YScale == 2 ? 1 : 0;
  const PlotInfoRec* first =
      plot.PlotInfoList.empty() ? nullptr : plot.PlotInfoList.front().get();
  for (std::int32_t axis = 1; axis <= 2; ++axis) {
    const auto a = static_cast<std::size_t>(axis);
    m.MinMax(axis);
    l.MajorTicks[a] = m.MajorTicksMacro;
    // A new plot, or one without lines, takes the proposal as it stands. Limits of 0 and 100 with
    // 5 ticks give an interval of 20; with no ticks the interval is left alone, which avoids a
    // division by zero.
    if (!r.overlay || first == nullptr) {
      l.MinV[a] = m.tMinV[a];
      l.MaxV[a] = m.tMaxV[a];
      if (m.MajorTicksMacro > 0)
        l.Interval[a] = (l.MaxV[a] - l.MinV[a]) / m.MajorTicksMacro;
      continue;
    }
    // An overlay shares the first line's axes, so its own proposal is dropped. Just a Y axis on
    // the right goes on past the test below.
    l.MinV[a] = first->MinV[a];
    l.MaxV[a] = first->MaxV[a];
    l.MajorTicks[a] = first->MajorTicks[a];
    if (axis != 2 || l.YScale != 2) continue;
    // The first line already on the right-hand axis lends its scale, so that lines on that axis
    // share one. Without such a line the proposal from MinMax is used.
    const auto right = std::find_if(
        plot.PlotInfoList.begin(), plot.PlotInfoList.end(),
        [](const auto& p) { return p->YScale == 2; });
    l.MajorTicks[a] = m.MajorTicksMacro;
    if (right != plot.PlotInfoList.end()) {
      l.MinV[a] = (*right)->MinV[a];
      l.MaxV[a] = (*right)->MaxV[a];
      l.MajorTicks[a] = (*right)->MajorTicks[a];
      l.Interval[a] = (*right)->Interval[a];
    } else {
      l.MinV[a] = m.tMinV[a];
      l.MaxV[a] = m.tMaxV[a];
      if (m.MajorTicksMacro > 0)
        l.Interval[a] = (l.MaxV[a] - l.MinV[a]) / m.MajorTicksMacro;
    }
  }
}

// The legend text of the line made last, below the top of the frame.
void AddPlotLegend(PlotFormRec& form, std::int32_t plot_no,
                   const PlotInfoRec& line) {
  // The legend is the Y axis name in the bottom axis's font, one size smaller.
  const FormatInfoRec& f = SettingsState().FormatInfo;
  MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(plot_no - 1)];
  PlotTextRec* t =
      NewText(plot_no, FixedVarName(line.AxisName[2]),
              OrientationType::Horizontal, 0,
              Int16GroupAt(f.AxisFontNo, kSideBottom),
              Int16GroupAt(f.AxisSizeNo, kSideBottom) - 1, 0, 0,
              /*isOpaque=*/true);
  if (t == nullptr) return;
  t->theRect.Left = static_cast<std::int16_t>(plot.H0 + kLegendLeft);
  t->theRect.Top =
      static_cast<std::int16_t>(plot.VMax + kLegendStep * line.PlotNo);
  t->theRect.Right = t->theRect.Bottom = kMacroPlotStatementsUnmeasured;
  t->LegendPlotNo = line.PlotNo;
}

// Makes the line the statement asked for.
void MakeLine(XYRequest& r, PlotFormRec& form) {
  if (PlotTableWindow(r.kind) == nullptr) {
    SetMacroMessage(kErrPlotTableMissing, ShortKindName(r.kind));
    return;
  }
  PlotInfoRec& l = r.line;
  if (l.AxisVar[1] <= 0 || l.AxisVar[2] <= 0) {
    SetMacroError("A plot line needs an X and a Y column.");
    return;
  }
  MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(r.plot_no - 1)];
  // A first row of 0 cannot come from TABLE or a row range, so it stands for "not given" and the
  // whole table is taken.
  if (l.FirstRun == 0) {
    l.FirstRun = 1;
    l.LastRun = TableData().TableNR[static_cast<std::size_t>(r.kind)];
  }
  l.SymbolShowEvery = 1;
  // ScaleLine writes limits and ticks into l, so it has to run before l is copied into the set-up.
  ScaleLine(r, form, plot);
  l.TableNo = r.kind;
  NewPlotLineSetup setup;
  setup.aPlotInfo = l;
  setup.SpinFirst = l.FirstRun;
  setup.SpinLast = l.LastRun;
  setup.Offset = 0;
  setup.doPlotDataWarnings = false;
  if (!NewPlotLine(form, r.plot_no, setup, MacroScreenMetrics())) {
    if (!HasError()) SetMacroError("The plot line could not be made.");
    return;
  }
  // PlotInfoPtr is read only after NewPlotLine has succeeded. The legend goes into the stored plot
  // before ShowPlotTab is called for it.
  if (r.legend) AddPlotLegend(form, r.plot_no, *setup.PlotInfoPtr);
  ShowPlotTab(form, r.plot_no);
  SetCaption(form, r.plot_no, r.name);
  form.Visible = true;
  StoreShownPlot(form, r.plot_no);
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
}

// Logs the statement before reading it, so a rename that fails is in the log too. With no plots at
// all it ends without an error; an unknown plot word sets one.
void RenamePlot(std::string& rest, MacroStatementContext& context,
                const std::string& statement) {
  LogMacroText(statement, context);
  PlotFormRec& form = PlotFormState();
  if (form.PlotList.empty()) return;
  const std::string word = GetNextToken(rest);
  const std::int32_t n = GetPlotTabNumber(word);
  if (n <= 0 || n > PlotCount(form)) {
    SetMacroMessage(kErrNamedNotFound, "Plot " + word);
    return;
  }
  SetCaption(form, n, ResolveStringArg(GetNextToken(rest)));
  RunHost().PlotsChanged();
}

// A DUPLICATEPLOT name: quoted, a string variable's text, or as it is.
std::optional<std::string> DuplicateName(const std::string& word) {
  if (word.starts_with('\'')) return DeleteQuotes(word);
  if (word.find('$') != std::string::npos) return StringVariableText(word);
  std::string out = word;
  std::erase(out, '\'');
  return out;
}

// NAME is optional before the source. Both names are resolved before anything is copied, so a name
// that cannot be resolved leaves the plots as they were.
void DuplicatePlot(std::string& rest, MacroStatementContext& context) {
  LogMacroText("DUPLICATEPLOT " + rest, context);
  PlotFormRec& form = PlotFormState();
  if (form.PlotList.empty()) return;
  std::string word = GetNextToken(rest);
  if (UpperAscii(word) == "NAME") word = GetNextToken(rest);
  const std::optional<std::string> name = DuplicateName(word);
  if (!name) return;
  const std::optional<std::string> copy_name = DuplicateName(GetNextToken(rest));
  if (!copy_name) return;
  const std::string upper = UpperAscii(*name);
  std::int32_t source = -1;
  // Tab names are compared without regard to case, and the first match is the one copied.
  for (std::size_t i = 0; i < form.PlotTabs.size(); ++i)
    if (UpperAscii(form.PlotTabs[i]) == upper) {
      source = static_cast<std::int32_t>(i);
      break;
    }
  if (source < 0) {
    SetMacroMessage(kErrNamedNotFound, "Plot " + *name);
    return;
  }
  // Puts the shown plot's present state back into the list first, so that the copy has it when
  // that plot is the source.
  if (form.CurrentPlot > 0) StoreShownPlot(form, form.CurrentPlot);
  if (MakeDuplicate(form, source, /*isZoom=*/false) == nullptr) return;
  const std::int32_t n = PlotCount(form);
  ShowPlotTab(form, n);
  SetCaption(form, n, *copy_name);
  StoreShownPlot(form, n);
  RunHost().PlotsChanged();
}

}  // namespace

std::int32_t PlotCount(const PlotFormRec& form) {
  return static_cast<std::int32_t>(form.PlotList.size());
}

// Plots count from 1, TabIndex from 0. The plot being left is stored before the tab changes, so
// that its shown state is kept. The change handler is called here by hand after the index is set.
void ShowPlotTab(PlotFormRec& form, std::int32_t n) {
  if (form.CurrentPlot > 0 && form.CurrentPlot != n)
    StoreShownPlot(form, form.CurrentPlot);
  form.TabIndex = n - 1;
  PlotTabControlChange(form);
}

// The range test guards the array index. The pointer is borrowed from the table forms, which keep
// ownership, and is null when the kind has no form.
TableFormRec* PlotTableWindow(std::int32_t kind) {
  if (kind < kParametricKind || kind > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

// The host's metrics are used when it has them. The fixed ones are static, so the reference stays
// valid after the return; the same holds for MacroPlotTextMetrics.
const ScreenFontMetrics& MacroScreenMetrics() {
  static const FixedScreen fixed;
  const ScreenFontMetrics* host = RunHost().ScreenMetrics();
  return host != nullptr ? *host : fixed;
}

const PlotTextMetrics& MacroPlotTextMetrics() {
  static const FixedPlotText fixed;
  const PlotTextMetrics* host = RunHost().PlotMetrics();
  return host != nullptr ? *host : fixed;
}

// Sets the error and writes the same message to the macro log, so callers need no log line of
// their own.
void SetMacroMessage(int number, std::string_view arg1, std::string_view arg2) {
  SetError(number, arg1, arg2);
  WriteMacroLog(MessageWithArgs(number, arg1, arg2));
}

// The keyword-end test keeps longer words out: PROPPLOTS begins with PROPPLOT but is another word.
// The text must be upper case, as the keywords are.
bool FirstWordIs(std::string_view upper, std::string_view keyword) {
  return upper.starts_with(keyword) && IsKeywordEnd(upper, keyword.size());
}

bool IsXYPlotStatement(std::string_view upper) {
  for (const std::string_view k :
       {"NEWXYPLOT", "NEWPLOT", "OVERLAYPLOT", "DUPLICATEPLOT", "RENAMEPLOT"})
    if (FirstWordIs(upper, k)) return true;
  return false;
}

void MacroXYPlot(std::string& statement, MacroStatementContext& context) {
  // The words come from the statement as typed, not from UpperText, so that names keep their case;
  // each keyword is upper-cased for its test.
  std::string rest = statement;
  const std::string first = UpperAscii(GetNextToken(rest));
  if (first == "RENAMEPLOT") {
    context.Handled = true;
    RenamePlot(rest, context, statement);
    return;
  }
  if (first == "DUPLICATEPLOT") {
    context.Handled = true;
    DuplicatePlot(rest, context);
    return;
  }
  PlotFormRec& form = PlotFormState();
  XYRequest r;
  if (first == "OVERLAYPLOT") {
    context.Handled = true;
    std::string word = GetNextToken(rest);
    if (UpperAscii(word) == "NAME") word = GetNextToken(rest);
    const std::int32_t n = GetPlotTabNumber(word);
    if (n < 1 || n > PlotCount(form)) {
      SetMacroMessage(kErrPlotWindowMissing, word);
      return;
    }
    ShowPlotTab(form, n);
    r.overlay = true;
    r.plot_no = n;
    r.echo = "OVERLAYXYPlot " +
             std::to_string(form.PlotList[static_cast<std::size_t>(n - 1)]
                                ->PlotInfoList.size()) + " ";
  } else if (first == "NEWXYPLOT" || first == "NEWPLOT") {
    context.Handled = true;
    // The plot is appended before its words are read, so it is already in the list when a later
    // word fails.
    if (AppendNewPlot(form) == nullptr) return;
    r.plot_no = PlotCount(form);
    ShowPlotTab(form, r.plot_no);
    r.echo = "NEWXYPLOT ";
  } else {
    return;
  }
  // Refers to the record held by the plot list, so it must not be used after drop_new_plot has
  // removed the plot.
  const MultiplePlotRec& plot =
      *form.PlotList[static_cast<std::size_t>(r.plot_no - 1)];
  StartLine(r, plot);
  // The loop below stops on an error, so one left from before would keep the words from being
  // read.
  ClearError();
  // Ends the statement: a new plot that got no line goes again after a
  // missing Y column.
  const auto drop_new_plot = [&] {
    if (!r.overlay) DisposePlot(form, r.plot_no);
  };
  while (!TrimSpaces(rest).empty() && !HasError()) {
    const std::string word = GetNextToken(rest);
    const std::string upper = UpperAscii(word);
    if (upper == "NAME") {
      std::string name = GetNextToken(rest);
      if (!name.starts_with('\'') && name.find('$') != std::string::npos) {
        const std::optional<std::string> text = StringVariableText(name);
        if (!text) return;
        name = *text;
      }
      r.name = name.starts_with('\'') ? DeleteQuotes(name) : name;
      ClearError();
      r.echo += " NAME=" + r.name;
    } else if (upper == "TABLE") {
      const std::string table = GetNextToken(rest);
      r.echo += "  TABLE=" + table;
      if (!ReadTableWord(table, statement, r)) return;
    } else if (upper == "X" || upper == "Y") {
      const std::string column = GetNextToken(rest);
      const std::int32_t axis = upper == "X" ? 1 : 2;
      r.echo += "  " + upper + "=" + column;
      const std::int32_t n = FindPlotColumn(r.kind, axis, column, r.line);
      if (n == 0) {
        SetMacroMessage(kErrPlotColumnMissing, column, ShortKindName(r.kind));
        // A missing Y column ends with the message in the log and no error set, while a missing X
        // column leaves the error standing.
        if (axis == 2) {
          drop_new_plot();
          ClearError();
        }
        return;
      }
      r.line.AxisVar[static_cast<std::size_t>(axis)] = n;
    } else if (upper.find("..") != std::string::npos) {
      if (!ReadRowRange(word, r)) return;
    } else if (upper == "LINE" || upper == "SYMBOL") {
      const std::string value = GetNextToken(rest);
      r.echo += "  " + upper + "=" + value;
      ReadStyleNumber(value, upper == "LINE" ? r.line.LineNo : r.line.SymbolNo,
                      r);
    } else if (upper == "SYMBOLSIZE") {
      ReadSymbolSize(GetNextToken(rest), r);
    } else if (upper == "COLOR") {
      const std::string value = GetNextToken(rest);
      r.echo += "  COLOR=" + value;
      ReadColour(value, r);
    } else if (upper == "RIGHT") {
      // In a new plot the word has no effect. ScaleLine later takes a YScale of 2 as the
      // right-hand axis.
      if (r.overlay) r.line.YScale = 2;
    } else if (upper == "LEGEND") {
      r.legend = true;
    }
  }
  if (HasError()) return;
  MakeLine(r, form);
  LogMacroText(r.echo, context);
  // The line has been tried by now. The unread style word is reported last and gives way to an
  // error from MakeLine.
  if (r.pending_321 && !HasError())
    SetMacroMessage(kErrNotDefinedYet, *r.pending_321);
}

void MacroDeletePlot(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  if (!FirstWordIs(context.UpperText, "DELETEPLOT")) return;
  context.Handled = true;
  std::string rest = context.UpperText.substr(10);
  std::string word = GetNextToken(rest);
  if (word == "NAME") word = GetNextToken(rest);
  word = CutText(word, 30);
  PlotFormRec& form = PlotFormState();
  const std::int32_t n = GetPlotTabNumber(word);
  // A plot that is not found gets a log line but no error, so an error left by the search is
  // dropped.
  ClearError();
  if (n <= 0 || n > PlotCount(form)) {
    LogMacroText(CutText("DELETEPLOT " + word, kDeleteLogChars) +
                     " failed.  Plot not found",
                 context);
    return;
  }
  DisposePlot(form, n);
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
  LogMacroText("DELETEPLOT " + word, context);
}

}  // namespace kyv
