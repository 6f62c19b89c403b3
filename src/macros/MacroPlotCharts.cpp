// MacroPlotCharts.cpp - NEWCONTOURPLOT, which fills the X-Y-Z set-up's
// model and presses its OK, and PROPPLOT, which fills the Property Plot
// dialog's remembered choices and presses its OK.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroPlotStatements.h"
#include "macros/MacroRun.h"
#include "platform/FixedText.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// A RESOLUTION outside 0 to 100 is passed over without an error, and the remembered resolution
// then stays in force.
constexpr std::int32_t kResolutionLimit = 100;
// FamilyCount takes 0 to this many values. Its error text spells the 6 out, so the two must change
// together, and the value arrays in MacroPropPlot need a slot for each row up to it.
constexpr std::int32_t kShownFamilyRows = 6;
constexpr std::size_t kSubstanceChars = 30;

// The column of `word` for axis `axis` in the current table of `kind`;
// 0 (error 372 set) when there is none.
std::int32_t FindContourColumn(std::int32_t kind, std::string_view word) {
  // Lookup and Arrays columns are matched by title, the other kinds by the number of the variable
  // the word names. Titles are upper-cased here, so the word must come in upper case already.
  // Neither loop stops at a match, so of two matching columns the last one counts.
  const MultipleTableRec* table = CurrentTableOfKind(kind);
  std::int32_t column = 0;
  if (table != nullptr && (kind == kLookupKind || kind == kArraysKind)) {
    for (const auto& link : table->Links) {
      // Only the text before the first carriage return is compared. A title without one is kept
      // whole, since find then gives npos.
      const std::string title = link->Title.substr(0, link->Title.find('\r'));
      if (UpperAscii(title) == word) column = link->Column;
    }
  } else if (table != nullptr) {
    BlockRec* main = G().MainBlock;
    const std::int32_t n = main != nullptr ? GetVarNo(*main, word) : 0;
    ClearError();
    for (const auto& link : table->Links)
      if (n > 0 && link->VarNo == n) column = link->Column;
  }
  if (column < 1)
    SetMacroError(MessageWithArgs(kErrPlotColumnMissing, word,
                                  TableKindName(kind)));
  return column;
}

// What the words of NEWCONTOURPLOT ask for, gathered by ReadContour and used by MakeContourPlot.
// Column 0, an empty limit and an unset optional mean "not given". The axis arrays use slots 1 to
// 3 and leave slot 0 empty.
struct ContourRequest {
  std::int32_t kind = kParametricKind;
  std::int32_t tab = 0;
  std::string name;
  std::array<std::int32_t, 4> column{};  // by axis 1..3
  std::array<std::array<std::string, 3>, 4> limits;  // min, max, int
  std::optional<ContourKind> plot_kind;
  std::optional<bool> legend;
  std::optional<std::int32_t> resolution;
};

// The TABLE word; false with error 371 set.
bool ContourTable(std::string word, const std::string& statement,
                  ContourRequest& r) {
  // A string variable is told by a $ at the very end or by "$[". In NAME$ the $ is at 4 and the
  // size is 5, so it counts; in A$B the $ is at 1, and 2 is less than 3, so it does not.
  const std::size_t dollar = word.find('$');
  const bool string_variable = (dollar != std::string::npos &&
                                dollar + 1 >= word.size()) ||
                               word.find("$[") != std::string::npos;
  // The tab behind a kind word, or 1 when no whole number can be read there: PAR2 gives 2,
  // PARAMETRIC gives 1.
  const auto number_after = [&](std::size_t n) {
    std::int32_t v = 0;
    return ReadWholeNumber(word.substr(n), v) ? v : 1;
  };
  if (string_variable || word.starts_with('\'')) {
    const std::string name =
        string_variable ? ResolveStringArgA(word) : DeleteQuotes(word);
    ClearError();
    // Parametric tables are searched first, so a name used in both kinds means the Parametric one.
    // The search is skipped for a kind that has no window.
    r.tab = PlotTableWindow(kParametricKind) != nullptr
                ? TablePositionNamed(kParametricKind, name) : 0;
    r.kind = kParametricKind;
    if (r.tab <= 0) {
      r.kind = kLookupKind;
      r.tab = PlotTableWindow(kLookupKind) != nullptr
                  ? TablePositionNamed(kLookupKind, name) : 0;
    }
  } else if (word.starts_with("PAR")) {
    r.kind = kParametricKind, r.tab = number_after(3);
  } else if (word.starts_with("LOOK")) {
    r.kind = kLookupKind, r.tab = number_after(4);
  } else if (word.starts_with("ARR")) {
    r.kind = kArraysKind;
    r.tab = word.size() > 3 && word[3] >= '1' && word[3] <= '9'
                ? number_after(3) : 1;
  } else if (word.starts_with("INT")) {
    r.kind = kIntegralKind, r.tab = number_after(3);
  } else {
    SetMacroMessage(kErrPlotOption, statement);
    return false;
  }
  TableFormRec* form = PlotTableWindow(r.kind);
  const auto tables = static_cast<std::int32_t>(
      G().TableLists[static_cast<std::size_t>(r.kind)].size());
  // The statement counts tabs from 1, SwitchTableTab from 0. A number beyond the tables of the
  // kind switches nothing. X, Y and Z are looked up in the kind's current table, so TABLE has to
  // stand before them in the statement.
  if (form != nullptr && r.tab > 0 && r.tab <= tables &&
      form->MultipleTableID() != r.tab)
    SwitchTableTab(*form, r.tab - 1);
  return true;
}

// Words of the statement into `r`; false when it ends early.
bool ReadContour(std::string rest, const std::string& statement,
                 ContourRequest& r, std::string& echo) {
  // Rows are axes and columns are minimum, maximum and interval, the same layout as
  // ContourRequest::limits and the edits table in MakeContourPlot. Row 0 stays empty and is never
  // compared.
  static constexpr std::string_view kLimitWords[4][3] = {
      {}, {"XMIN", "XMAX", "XINT"}, {"YMIN", "YMAX", "YINT"},
      {"ZMIN", "ZMAX", "ZINT"}};
  while (!TrimSpaces(rest).empty() && !HasError()) {
    const std::string word = GetNextToken(rest);
    bool limit = false;
    for (std::size_t a = 1; a <= 3; ++a)
      for (std::size_t k = 0; k < 3; ++k)
        if (word == kLimitWords[a][k]) {
          r.limits[a][k] = CutText(GetNextToken(rest), 30);
          limit = true;
        }
    if (limit) continue;
    if (word == "NAME") {
      const std::string name = GetNextToken(rest);
      echo += " NAME=" + name;
      r.name = DeleteQuotes(name);
      ClearError();
    } else if (word == "TABLE") {
      const std::string table = GetNextToken(rest);
      if (!ContourTable(table, statement, r)) return false;
      echo += "  TABLE=" + table;
    } else if (word == "X" || word == "Y" || word == "Z") {
      const std::string column = GetNextToken(rest);
      const std::size_t axis = word == "X" ? 1 : word == "Y" ? 2 : 3;
      // Without an earlier TABLE word r.kind is still Parametric, so the column is looked for
      // there.
      const std::int32_t n = FindContourColumn(r.kind, column);
      if (n == 0) {
        WriteMacroLog("error in " + word + " variable for contour = " + column);
        return false;
      }
      r.column[axis] = n;
      echo += "  " + word + "=" + column;
    } else if (word == "TYPE") {
      const std::string type = GetNextToken(rest);
      // A TYPE word turns both 3D choices off whatever its value. They go straight into the shared
      // settings, not into the request, so they stay off even when a later word fails.
      SettingsState().XYZChoices.Contour3DSurface = false;
      SettingsState().XYZChoices.Contour3DPoints = false;
      if (type == "ISOMETRIC") r.plot_kind = ContourKind::Lines;
      if (type.starts_with("COLOR")) r.plot_kind = ContourKind::Bands;
      if (type == "GRADIENT") r.plot_kind = ContourKind::Gradient;
    } else if (word == "LEGEND") {
      const std::string value = GetNextToken(rest);
      if (value == "NO") r.legend = false;
      if (value == "YES") r.legend = true;
    } else if (word == "RESOLUTION") {
      std::int32_t n = -1;
      if (ReadWholeNumber(TrimSpaces(GetNextToken(rest)), n) && n >= 0 &&
          n <= kResolutionLimit)
        r.resolution = n;
    }
  }
  return !HasError();
}

// The set-up filled as its view would be and OK pressed.
void MakeContourPlot(const ContourRequest& r, PlotFormRec& form) {
  XYZPlotChoices& choices = SettingsState().XYZChoices;
  const bool has_z = r.column[3] > 0;
  choices.Contour2DTable = !has_z;
  if (r.resolution) choices.ContourResolution = *r.resolution;
  // The set-up is worked by hand as a user would work it: open, table kind, tab, table or columns,
  // rows, columns, plot kind, limits, OK. The kind, tab and mode choices are each followed by a
  // direct call of their handler, and the two must stay paired.
  TContourSetup m(form);
  m.isUpdate = false;
  m.isOverlay = false;
  m.SetMode(ContourSetupMode::NewPlot);
  m.FormActivate();
  m.WhichTableBox.ItemIndex = m.WhichTableBox.IndexOfCode(r.kind);
  if (m.WhichTableBox.ItemIndex >= 0) m.WhichTableBoxChange(/*ctrl=*/true);
  // The tab is checked against the items the box holds once the kind is chosen, so this has to
  // follow WhichTableBoxChange.
  if (r.tab > 0 && r.tab <= static_cast<std::int32_t>(m.TableIDBox.Items.size())) {
    m.TableIDBox.ItemIndex = r.tab - 1;
    m.TableIDBoxChange(/*ctrl=*/true);
  }
  if (!has_z && !m.TableRB.Checked) {
    m.TableRB.Checked = true;
    m.ColumnsRB.Checked = false;
    m.TableRBClick(/*ctrl=*/true);
  } else if (has_z && !m.ColumnsRB.Checked) {
    m.ColumnsRB.Checked = true;
    m.TableRB.Checked = false;
    m.ColumnsRBClick(/*ctrl=*/true);
  }
  const std::int32_t rows = TableData().TableNR[static_cast<std::size_t>(r.kind)];
  m.aPlotInfo.FirstRun = 1;
  m.aPlotInfo.LastRun = rows;
  m.SpinFirst.Value = 1;
  m.SpinLast.Value = rows;
  for (std::int32_t axis = 1; axis <= (has_z ? 3 : 2); ++axis) {
    SetupList& list = m.List(axis);
    const auto column = r.column[static_cast<std::size_t>(axis)];
    // The list is searched by column number first. If it has no such entry, the number itself
    // gives the position: column 3 becomes index 2.
    const std::int32_t at = list.IndexOfCode(column);
    list.ItemIndex = at >= 0 ? at : column - 1;
  }
  if (r.plot_kind) {
    m.PlotKindClick(*r.plot_kind);
    choices.ContourBanded = *r.plot_kind == ContourKind::Bands;
  }
  if (r.legend) m.LegendBox.Checked = *r.legend;
  if (r.resolution) m.ResolutionInd.Value = *r.resolution;
  // MinMax has to run before the statement's limits are written below, so that its own values
  // cannot replace them.
  for (std::int32_t axis = 1; axis <= (has_z ? 3 : 2); ++axis) m.MinMax(axis);
  std::array<std::array<SetupEdit*, 3>, 4> edits = {{
      {},
      {&m.XAxis.MinV, &m.XAxis.MaxV, &m.XAxis.Interval},
      {&m.YAxis.MinV, &m.YAxis.MaxV, &m.YAxis.Interval},
      {&m.MinZV, &m.MaxZV, &m.IntervalVZ},
  }};
  for (std::size_t a = 1; a <= 3; ++a)
    for (std::size_t k = 0; k < 3; ++k) {
      if (r.limits[a][k].empty()) continue;
      // The flag marks the limit as changed, as typing would. For XMAX both a and k are 1, so the
      // text goes to XAxis.MaxV and MaxChanged[1] is set.
      edits[a][k]->Text = r.limits[a][k];
      (k == 0 ? m.MinChanged : k == 1 ? m.MaxChanged : m.IntChanged)[a] = true;
    }
  const ContourOkContext context{MacroScreenMetrics(), {}};
  if (!m.OKBtnClick(context)) {
    if (!HasError()) SetMacroError("NEWCONTOURPLOT could not make the plot.");
    return;
  }
  const std::int32_t n = form.CurrentPlot;
  // CurrentPlot counts from 1, the lists from 0. The name goes to the tab, the stored plot and the
  // shown copy so that the three agree.
  if (!r.name.empty() && n >= 1 &&
      n <= static_cast<std::int32_t>(form.PlotTabs.size())) {
    form.PlotTabs[static_cast<std::size_t>(n - 1)] = r.name;
    form.PlotList[static_cast<std::size_t>(n - 1)]->UserCaption = r.name;
    form.Shown.UserCaption = r.name;
  }
  form.Visible = true;
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
}

// PROPPLOT's pieces: each ends at the next blank.
class Pieces {
 public:
  explicit Pieces(std::string text) : rest_(std::move(text)) {}
  // The next piece; none when no blank follows.
  std::optional<std::string> Next() {
    // A word at the very end has no blank after it and is not handed out. Of "A TS 0" Next gives
    // A, then TS, then none, with 0 still in rest_.
    const std::size_t at = rest_.find(' ');
    if (at == std::string::npos) return std::nullopt;
    std::string piece = rest_.substr(0, at);
    // The new string is built before the assignment because the view looks into rest_ itself.
    // Dropping the leading blanks keeps the following piece from being empty.
    rest_ = std::string(TrimLeadingBlanks(std::string_view(rest_).substr(at)));
    return piece;
  }
  // The next piece, or the rest when no blank follows (none when empty).
  std::optional<std::string> NextOrRest() {
    if (std::optional<std::string> p = Next()) return p;
    if (TrimSpaces(rest_).empty()) return std::nullopt;
    std::string piece(TrimSpaces(rest_));
    rest_.clear();
    return piece;
  }
  std::string& Rest() { return rest_; }

 private:
  std::string rest_;
};

// A missing piece gives none without an error; a bad or too large count gives none with one.
// MacroPropPlot stops in either case, while a count of 0 goes on with an empty family.
std::optional<std::int32_t> FamilyCount(const std::optional<std::string>& p) {
  if (!p) return std::nullopt;
  std::int32_t n = 0;
  if (!ReadWholeNumber(*p, n) || n < 0) {
    SetNotWholeNumber(*p);
    return std::nullopt;
  }
  if (n > kShownFamilyRows) {
    SetMacroError("PROPPLOT: a family of " + std::to_string(n) +
                  " values; at most 6 can be drawn.");
    return std::nullopt;
  }
  return n;
}

// A value piece as the dialog shows it.
std::string ValueText(const std::string& piece) {
  const Real v = ResolveNumberArg(piece);
  if (v == kNotSet) return piece;
  return FormatValue(DecForm{DecStyle::Auto, 0}, v);
}

}  // namespace

void MacroNewContourPlot(std::string& statement,
                         MacroStatementContext& context) {
  (void)statement;
  if (!FirstWordIs(context.UpperText, "NEWCONTOURPLOT")) return;
  context.Handled = true;
  PlotFormRec& form = PlotFormState();
  if (PlotCount(form) > 0) ShowPlotTab(form, PlotCount(form));
  std::string echo = "NEWCONTOURPLOT ";
  ContourRequest r;
  if (!ReadContour(context.UpperText.substr(14), context.UpperText, r, echo))
    return;
  if (PlotTableWindow(r.kind) == nullptr) {
    SetMacroMessage(kErrPlotTableMissing, TableKindName(r.kind));
    return;
  }
  if (r.column[1] == 0 || r.column[2] == 0) {
    SetMacroError("NEWCONTOURPLOT needs X and Y columns.");
    return;
  }
  MakeContourPlot(r, form);
  LogMacroText(echo, context);
}

void MacroPropPlot(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  if (!FirstWordIs(context.UpperText, "PROPPLOT")) return;
  context.Handled = true;
  PropPlotChoices& choices = SettingsState().PropPlot;
  Pieces pieces(TextAfter(context.UpperText, 8));
  std::string echo = "PROPPLOT ";
  const std::optional<std::string> substance_piece = pieces.Next();
  const std::optional<std::string> type = pieces.Next();
  if (!substance_piece || !type) return;
  const std::string substance = ResolveStringArg(*substance_piece);
  ClearError();
  echo += substance + " " + *type + " ";
  // The numbers are the values stored in PropPlotKind; PSY is 4, which the later branches test
  // for. An unknown type keeps the remembered kind.
  static constexpr std::pair<std::string_view, std::int32_t> kTypes[] = {
      {"TS", 0}, {"TV", 1}, {"PV", 2}, {"PH", 3}, {"HS", 5}, {"TH", 6},
      {"PSY", 4}};
  std::int32_t kind = choices.PropPlotKind;
  for (const auto& [word, ordinal] : kTypes)
    if (*type == word) kind = ordinal;
  const std::optional<std::int32_t> first_count = FamilyCount(pieces.Next());
  if (!first_count) return;
  echo += std::to_string(*first_count) + " ";
  // Rows count from 1 and slot 0 is unused. The values wait here, so a statement broken off half
  // way leaves the remembered ones unchanged.
  std::array<std::string, kPropPlotRememberedRows + 1> values1;
  std::array<std::string, kPropPlotRememberedRows + 1> values2;
  for (std::int32_t i = 1; i <= *first_count; ++i) {
    const std::optional<std::string> p = pieces.Next();
    if (!p) return;
    values1[static_cast<std::size_t>(i)] = ValueText(*p);
    echo += values1[static_cast<std::size_t>(i)] + " ";
  }
  // The count may be the last word of the statement. Next would give none for it without a blank
  // behind; GetNextToken reads it either way.
  const std::optional<std::int32_t> second_count =
      FamilyCount(GetNextToken(pieces.Rest()));
  if (!second_count) return;
  echo += std::to_string(*second_count) + " ";
  // Next ends a piece at the first blank, so a leading blank would give an empty value.
  pieces.Rest() = std::string(TrimLeadingBlanks(pieces.Rest()));
  for (std::int32_t i = 1; i <= *second_count; ++i) {
    const std::optional<std::string> p = pieces.NextOrRest();
    if (!p) return;
    values2[static_cast<std::size_t>(i)] = ValueText(*p);
    echo += values2[static_cast<std::size_t>(i)] + " ";
  }
  std::string& rest = pieces.Rest();
  std::optional<std::string> pressure;
  bool mollier = false;
  bool quality = false;
  const std::string word = GetNextToken(rest);
  if (kind == 4) {
    if (word == "P") pressure = GetNextToken(rest);
    mollier = GetNextToken(rest).find("MOLLIER") != std::string::npos;
  } else {
    quality = word == "DOQLINES";
    if (quality) echo += "DOQLines";
  }
  LogMacroText(echo, context);
  // Everything read: the choices change only now.
  choices.PropPlotKind = kind;
  // Rows are switched off first so that none from an earlier chart stays on. With counts of 2 and
  // 0, rows 1 and 2 of the first family are on and the second family is off.
  choices.PropPlotOn1.fill(false);
  choices.PropPlotOn2.fill(false);
  for (std::int32_t i = 1; i <= *first_count; ++i) {
    choices.PropPlotValues1[static_cast<std::size_t>(i)] =
        values1[static_cast<std::size_t>(i)];
    choices.PropPlotOn1[static_cast<std::size_t>(i)] = true;
  }
  for (std::int32_t i = 1; i <= *second_count; ++i) {
    choices.PropPlotValues2[static_cast<std::size_t>(i)] =
        values2[static_cast<std::size_t>(i)];
    choices.PropPlotOn2[static_cast<std::size_t>(i)] = true;
  }
  if (kind != 4) choices.PropPlotQualityLines = quality;
  // Macro mode must be on while the model runs and off afterwards, so a return placed between here
  // and the reset would leave it on.
  choices.PropPlotMacroMode = true;
  choices.PropPlotSubstance = CutText(substance, kSubstanceChars);
  choices.PropPlotListIndex = 1;
  bool made = false;
  {
    PropertyPlotModel d;
    d.PlotAction = [&made](PropertyPlotModel& m) {
      made = BuildPropertyPlot(
          m, PropPlotOkContext{MacroScreenMetrics(), MacroPlotTextMetrics()});
      return made;
    };
    d.FormActivate();
    // Set after FormActivate, so that opening the dialog cannot put its own values over them.
    d.MollierCB.Checked = mollier;
    if (pressure) d.PressureV = *pressure;
    (void)d.OKBtnClick();
  }
  choices.PropPlotMacroMode = false;
  if (!made) {
    if (!HasError())
      SetMacroError("PROPPLOT " + substance + ": no chart was drawn.");
    return;
  }
  PlotFormState().Visible = true;
  MarkChanged(StatusReason::PlotsEdited);
  RunHost().PlotsChanged();
}

}  // namespace kyv
