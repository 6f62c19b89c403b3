// TableClipboard.cpp - table copy, cut and paste through the clipboard.
#include "tables/TableClipboard.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/Services.h"
#include "tables/ColumnProperties.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// Message box kinds.
static constexpr int kTableClipboardErrorBox = 0;
static constexpr int kYesNoWarning = 6;

static constexpr char kTab = '\t';
// ReadField ends a line at the line feed and drops the carriage return before it, so copied text
// reads back line by line.
static constexpr char kLineEnd[] = "\r\n";

// The units header of `col`: "[units]" of the Parametric column variable
// ("" without units), else the title after its line break.
static std::string UnitsHeader(TableFormRec& form, const TDataLink& link) {
  if (form.TN == kParametricKind) {
    std::string units;
    bool is_input = false;
    (void)GetMyCell(form, form.MultipleTableID(), kUnitsRow, link.Column, units,
                    is_input, CellMode::TextOnly);
    return units.empty() ? std::string() : "[" + units + "]";
  }
  // PutHeader joins name and units with the same carriage return: "Flow\r[kg/s]" gives "[kg/s]"
  // here.
  const std::size_t cr = link.Title.find('\r');
  return cr == std::string::npos ? std::string() : link.Title.substr(cr + 1);
}

static void AppendHeaderLine(std::string& out, TableFormRec& form,
                             MultipleTableRec& table, const TRect& sel,
                             bool units) {
  for (std::int32_t col = sel.Left; col <= sel.Right; ++col) {
    // The tab is written before the link is looked up, so a column without a link still takes up
    // an empty field and later headers stay above their columns.
    if (col > sel.Left) out += kTab;
    const TDataLink* link = FindLink(&table, col);
    if (!link) continue;
    out += units ? UnitsHeader(form, *link) : TitleNamePart(link->Title);
  }
  out += kLineEnd;
}

std::string BuildClipboardText(TableFormRec& form, const TRect& sel,
                               bool with_headers) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return {};
  std::string out;
  if (with_headers) {
    // Names come first and units second, the order in which a paste with Special 2 reads its two
    // header lines.
    AppendHeaderLine(out, form, *table, sel, /*units=*/false);
    AppendHeaderLine(out, form, *table, sel, /*units=*/true);
  }
  for (std::int32_t row = sel.Top; row <= sel.Bottom; ++row) {
    // Line ends stand between rows, not after the last: two rows of two cells give "1\t2\r\n3\t4".
    // A header line, in contrast, ends with its own.
    if (row > sel.Top) out += kLineEnd;
    for (std::int32_t col = sel.Left; col <= sel.Right; ++col) {
      if (col > sel.Left) out += kTab;
      std::string text;
      bool is_input = false;
      (void)GetMyCell(form, form.MultipleTableID(), row, col, text, is_input,
                      CellMode::PlainText);
      out += text;
    }
  }
  return out;
}

static std::string TableClipboardKindWord(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "ParametricTable ";
    case kLookupKind:
      return "LookupTable ";
    case kArraysKind:
      return "ArrayTable ";
    case kIntegralKind:
      return "IntegralTable ";
    default:
      return {};
  }
}

void CopyTtoClip(TableFormRec& form, bool with_headers, bool eformat) {
  Globals& g = G();
  // Both flags are kept on the form while the texts are built and are reset at the end, so an
  // early return added in between would leave them set.
  form.doingCopytoClip = true;
  form.doEFormat = eformat;
  TRect sel = form.Selection;
  // The selection may reach into the heading row or column 0; only real cells are copied, and the
  // right edge stops at the last column.
  sel.Left = std::max(sel.Left, 1);
  sel.Top = std::max(sel.Top, 1);
  sel.Right = std::min(sel.Right, g.TableNC[static_cast<std::size_t>(form.TN)]);
  if (g.MacroMemoAdd)
    g.MacroMemoAdd(
        "Copy " + TableClipboardKindWord(form.TN) + "'" + form.TableName() +
        "'" + " R" + std::to_string(sel.Top) + " C" + std::to_string(sel.Left) +
        " R" + std::to_string(sel.Bottom) + " C" + std::to_string(sel.Right));
  std::vector<ClipboardFormat> formats{
      {kMimePlainText, BuildClipboardText(form, sel, with_headers)}};
  // The second text is built from the same cells with doEFormat set and goes under the table data
  // type, which a paste prefers to the plain text. When `eformat` is already set, the plain text
  // alone is offered.
  if (!eformat) {
    form.doEFormat = true;
    formats.push_back({kMimeTableData, BuildClipboardText(form, sel,
                                                          with_headers)});
  }
  g.services->SetClipboardFormats(formats);
  // The selection shrinks to its top left cell, which is why CutToClip keeps a copy of it.
  form.Selection = TRect{sel.Left, sel.Top, sel.Left, sel.Top};
  form.doingCopytoClip = false;
  form.doEFormat = false;
  form.CopyWithShift = false;
}

void CutToClip(TableFormRec& form) {
  if (form.TN != kParametricKind && form.TN != kLookupKind) return;
  // The undo copy has to be made while the cells still hold their values.
  MakeUndo(form);
  const TRect sel = form.Selection;
  CopyTtoClip(form, /*with_headers=*/false, /*eformat=*/true);
  // CopyTtoClip has reduced the selection to one cell; without this line only that cell would be
  // cleared.
  form.Selection = sel;
  ClearSelectedCells(form, form.Selection);
  ClearSelection(form);
}

// ------------------------------------------------------------- fields

// Character `p` (1-based) of `text`.
static char TableClipboardAt(std::string_view text, std::int64_t p) {
  // No bounds check: the caller keeps `p` between 1 and the length of the text.
  return text[static_cast<std::size_t>(p - 1)];
}

// Characters `from` .. `to` (1-based, inclusive) of `text`.
static std::string_view Span(std::string_view text, std::int64_t from,
                             std::int64_t to) {
  // An empty range gives empty text, as between two neighbouring separators. Otherwise both ends
  // count: 2 to 3 of "abcd" is "bc".
  if (to < from) return {};
  return text.substr(static_cast<std::size_t>(from - 1),
                     static_cast<std::size_t>(to - from + 1));
}

// NextClipboardField without the decimal comma made a point.
static std::string ReadField(std::string_view text, std::int64_t& pos,
                             bool& more, bool string_column,
                             bool text_has_tab) {
  // `pos` is the 1-based position of the last character used up, 0 at the start and -1 once
  // nothing is left. `more` tells that a tab or blank, not a line end, closed the field. "1\t\t3"
  // gives "1" (pos 2), "" (pos 3) and "3" (pos 5), and the next call sets pos to -1.
  more = false;
  // `pos` does not move for empty text, so a loop waiting for -1 would not end; PasteRun::Run
  // deals with empty text beforehand.
  if (text.empty()) return {};
  const auto n = static_cast<std::int64_t>(text.size());
  // A tab right at the start means an empty cell, which must still be reported so that the
  // following fields keep their columns.
  if (pos + 1 <= n && TableClipboardAt(text, pos + 1) == kTab) {
    more = true;
    ++pos;
    return {};
  }
  std::string field;
  // Leading blanks are passed over so that they do not count as separators. The field itself is
  // still cut from pos + 1 and keeps them.
  std::int64_t k = pos + 1;
  while (k <= n && TableClipboardAt(text, k) == ' ') ++k;
  bool quoted = false;
  bool ended = false;
  for (; k <= n && !ended; ++k) {
    const char c = TableClipboardAt(text, k);
    // Quotes protect blanks only; a tab or line feed ends the field even inside them.
    if (c == '\'') {
      quoted = !quoted;
    } else if (c == kTab ||
               (c == ' ' && !quoted && !string_column && !text_has_tab)) {
      field = Span(text, pos + 1, k - 1);
      more = true;
      pos = k;
      // In a numeric column the blanks after a separator belong to it, so they do not produce
      // empty fields.
      if (!string_column)
        while (pos + 1 <= n && TableClipboardAt(text, pos + 1) == ' ') ++pos;
      ended = true;
    } else if (c == '\n') {
      field = Span(text, pos + 1, k - 1);
      // For an empty line or a blank last cell the field is just "\r", and removing it leaves an
      // empty field.
      if (!field.empty() && field.back() == '\r') field.pop_back();
      pos = k;
      ended = true;
    }
  }
  if (!ended) {
    field = Span(text, pos + 1, n);
    // Text that stops without a line end still yields its last field, and only the next call
    // reports the end. After a closing line end nothing remains, so -1 comes at once and no extra
    // row is made.
    pos = field.empty() ? -1 : n + 1;
  }
  const std::string trimmed = TrimLeadingSpaces(field);
  // Only a field that begins with a quote has its quotes removed. DeleteQuotes can raise the
  // unmatched quotes error, which PasteRun::Field picks up.
  if (!trimmed.empty() && trimmed.front() == '\'')
    field = DeleteQuotes(trimmed);
  return field;
}

// Under a decimal comma, its first comma becomes a point.
static std::string PointDecimal(std::string field) {
  if (G().DecimalSeparator == '.') return field;
  const std::size_t comma = field.find(',');
  if (comma != std::string::npos) field[comma] = '.';
  return field;
}

std::string NextClipboardField(std::string_view text, std::int64_t& pos,
                               bool& more, bool string_column,
                               bool text_has_tab) {
  std::string field =
      ReadField(text, pos, more, string_column, text_has_tab);
  // String columns keep their commas, since there a comma is text and not a decimal sign.
  return string_column ? field : PointDecimal(std::move(field));
}

// ------------------------------------------------------------- paste

// `text` without blanks at either end.
static std::string TrimBlanks(std::string_view text) {
  std::string s = TrimLeadingSpaces(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every run of blanks made one blank.
static std::string SingleBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Only blanks are joined. Tabs and line ends stay as they are, because they mark cells and
    // rows.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The value of a number written with a decimal point and nothing else.
static bool PointNumber(std::string_view s, Real& value) {
  // std::from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const std::size_t first = s.empty() || s.front() != '-' ? 0 : 1;
  // A digit or point must follow the sign. This keeps out "inf" and "nan", which std::from_chars
  // would read as numbers, and a lone "-".
  if (first >= s.size() ||
      !(std::isdigit(static_cast<unsigned char>(s[first])) || s[first] == '.'))
    return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text has to be used up, so "12 kg" is no number although it starts with one; a value
  // out of range fails too.
  return ec == std::errc() && end == s.data() + s.size();
}

// `field` without its first digit-group separator, when that is neither
// its first nor its last character.
static std::string WithoutGroupSeparator(std::string field) {
  // Under a decimal comma the text arrives with its comma already made a point: "1.234,5" has
  // become "1.234.5", and dropping the first point gives "1234.5". Under a decimal point "1,234"
  // gives "1234".
  const char group = G().DecimalSeparator == '.' ? ',' : '.';
  const std::size_t at = field.find(group);
  if (at == std::string::npos || at == 0 || at + 1 == field.size())
    return field;
  field.erase(at, 1);
  return field;
}

static bool IsStringStyle(const TDataLink& link) {
  // Either mark makes a string column; PutNumber sets both when it converts one.
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

namespace {

// One paste: the text, where it stands in it and in the table, and what
// was agreed or changed on the way.
class PasteRun {
 public:
  PasteRun(TableFormRec& form, const PasteOptions& options)
      : form_(form), options_(options) {}

  void Run();

 private:
  std::int32_t Kind() const { return form_.TN; }
  std::int32_t Rows() const {
    return G().TableNR[static_cast<std::size_t>(Kind())];
  }
  std::int32_t Columns() const {
    return G().TableNC[static_cast<std::size_t>(Kind())];
  }
  std::string ClipboardData() const;
  std::string Field();
  void PasteFields();
  [[nodiscard]] bool PutField(const std::string& field);
  void PutHeader(const std::string& field);
  [[nodiscard]] bool PutNumber(const std::string& field);
  // Before a numeric column becomes a string column: its numbers become
  // string cells of the texts they show, so no cell changes its text.
  void KeepCellsAsText();
  void Store(Real value, bool input);
  void NewLine();
  void SkipLine();
  [[nodiscard]] bool NextColumn();
  [[nodiscard]] bool AddColumn();
  [[nodiscard]] bool RoomForLine();
  [[nodiscard]] bool AgreeRows();
  std::int32_t LinesLeft() const;
  void Finish(bool ended_early);

  TableFormRec& form_;
  const PasteOptions options_;
  std::string text_;
  bool has_tab_ = false;
  // Counted as in ReadField: the last character used up, 1-based, and -1 at the end of the text.
  std::int64_t pos_ = 0;
  bool more_ = false;
  std::int32_t x_ = 1;  // start column
  std::int32_t y_ = 1;  // start row, 0 for the header row
  std::int32_t i_ = 1;  // row of the field
  std::int32_t j_ = 1;  // column of the field
  // Belongs to column j_ and must be looked up again whenever j_ changes. Field reads it to decide
  // how to split, so it has to be right before the next field is read.
  TDataLink* link_ = nullptr;
  // 0 while names are read, 1 while units are read; it has meaning only while i_ is 0.
  std::int32_t header_line_ = 0;
  // A yes to added rows or columns holds for the rest of the paste, so it is not asked for again.
  bool rows_agreed_ = false;
  bool columns_agreed_ = false;
  std::int32_t rows_before_ = 0;
  std::int32_t last_row_ = 0;  // the last row a field went into
  bool quotes_unmatched_ = false;  // a field's quotes did not pair
  std::string unmatched_field_;    // the last such field
};

}  // namespace

std::string PasteRun::ClipboardData() const {
  Services& services = *G().services;
  // The table data format comes before the plain text. One closing zero byte, if present, is not
  // part of the text and is removed.
  if (auto data = services.ClipboardFormatBytes(kMimeTableData)) {
    if (!data->empty() && data->back() == '\0') data->pop_back();
    return *data;
  }
  return services.ClipboardText();
}

std::string PasteRun::Field() {
  const bool strings = link_ && IsStringStyle(*link_);
  std::string field = TrimBlanks(ReadField(text_, pos_, more_, strings,
                                           has_tab_));
  // The error is noted and cleared so that the paste can go on. Finish shows one message at the
  // end, with the last such field.
  if (IsError(kErrUnmatchedQuotes)) {
    quotes_unmatched_ = true;
    unmatched_field_ = field;
    ClearError();
  }
  return field;
}

void PasteRun::Run() {
  // This must come before any cell, title or column style changes.
  MakeUndo(form_);
  rows_before_ = Rows();
  x_ = std::max(form_.Selection.Left, 1);
  // With headers the paste starts in row 0, whatever row is selected; the data then begins in row
  // 1.
  y_ = options_.Special > 0 ? 0 : std::max(form_.Selection.Top, 1);
  text_ = ClipboardData();
  if (text_.empty()) {
    Finish(/*ended_early=*/false);
    return;
  }
  // A single tab anywhere makes tabs the only separators within a line, so blanks inside a cell do
  // not split it.
  has_tab_ = text_.find(kTab) != std::string::npos;
  text_ = SingleBlanks(text_);
  link_ = FindLink(CurrentTableOf(form_), x_);
  if (!link_) {
    Finish(/*ended_early=*/true);
    return;
  }
  PasteFields();
}

void PasteRun::PasteFields() {
  i_ = y_;
  j_ = x_;
  if (!RoomForLine()) {
    Finish(/*ended_early=*/true);
    return;
  }
  std::string field = Field();
  // Each field is stored first, then the target moves on, and only then is the next field read,
  // because a string column splits its text differently from a numeric one.
  while (pos_ >= 0) {
    if (!PutField(field)) {
      Finish(/*ended_early=*/true);
      return;
    }
    const auto n = static_cast<std::int64_t>(text_.size());
    bool new_line = true;
    // A separator that is the very last character has no field after it and is treated as the end
    // of the line.
    if (more_ && pos_ < n) {
      new_line = !NextColumn();
      // There is no column for the rest of this line, so it is dropped and the paste goes on with
      // the next line.
      if (new_line) SkipLine();
    } else {
      NewLine();
    }
    // Room is asked for only when text remains, so a closing line end neither adds a row nor
    // brings up the question.
    if (new_line && pos_ >= 0 && pos_ < n && !RoomForLine()) {
      Finish(/*ended_early=*/true);
      return;
    }
    field = Field();
  }
  Finish(/*ended_early=*/false);
}

bool PasteRun::PutField(const std::string& field) {
  if (i_ == 0) {
    PutHeader(field);
    return true;
  }
  // Header fields do not count here; Finish uses this to tell which added rows were filled.
  last_row_ = std::max(last_row_, i_);
  if (IsStringStyle(*link_)) {
    if (field.empty()) {
      // An empty field clears the cell and its input mark instead of leaving the old value.
      Store(kNoValue, /*input=*/false);
      return true;
    }
    Store(StoreStringValue(field), /*input=*/true);
    return true;
  }
  if (field.empty()) {
    Store(kNoValue, /*input=*/false);
    return true;
  }
  return PutNumber(field);
}

void PasteRun::PutHeader(const std::string& field) {
  if (header_line_ == 0) {
    // The first header line replaces the whole title, including any old units; the second line
    // appends to it.
    link_->Title = field;
    return;
  }
  if (field.empty()) return;
  std::string units = field;
  // Units may come with or without brackets: "[kg]" and "kg" both end up as "\r[kg]". An empty
  // field leaves the title without a units part.
  if (units.size() >= 2 && units.front() == '[' && units.back() == ']')
    units = units.substr(1, units.size() - 2);
  link_->Title += "\r[" + units + "]";
}

bool PasteRun::PutNumber(const std::string& field) {
  std::string point = PointDecimal(field);
  Real value = 0;
  bool converted = PointNumber(point, value);
  // The text is tried as it stands first, so a separator is dropped only when the field is not a
  // number otherwise.
  if (!converted) converted = PointNumber(WithoutGroupSeparator(point), value);
  if (converted) {
    Store(value, /*input=*/true);
    return true;
  }
  // The cell is emptied before the question. A no ends the paste with the cell empty, and after a
  // yes KeepCellsAsText passes over it.
  Store(kNoValue, /*input=*/false);
  Globals& g = G();
  g.NextHelpContext = 0;
  const std::string message = MessageWithArgs(
      kMsgNonNumericCell, "'" + field + "'",
      "row " + std::to_string(i_) + " column " + std::to_string(j_));
  if (ShowMessageDlg(message, kYesNoWarning, /*sound=*/true) != kResultYes)
    return false;
  // GetMyCell must read the cells while the column is still numeric, so the style changes only
  // after this.
  KeepCellsAsText();
  link_->LForm.Style = DecStyle::StrVar;
  link_->isStrVar = true;
  Store(StoreStringValue(field), /*input=*/true);
  return true;
}

void PasteRun::KeepCellsAsText() {
  const std::int32_t rows = Rows();
  for (std::int32_t row = 1; row <= rows; ++row) {
    const auto at = static_cast<std::size_t>(row - 1);
    // Data can hold fewer cells than the table has rows.
    if (at >= link_->Data.size()) break;
    std::string text;
    bool is_input = false;
    (void)GetMyCell(form_, form_.MultipleTableID(), row, j_, text, is_input,
                    CellMode::PlainText);
    // Empty cells stay as they are, and the input marks in TableConst are not touched.
    if (!text.empty()) link_->Data[at] = StoreStringValue(text);
  }
}

void PasteRun::Store(Real value, bool input) {
  // Row 1 is element 0, so i_ must be at least 1; PutField sends row 0 to PutHeader instead. A row
  // beyond Data is ignored.
  const auto at = static_cast<std::size_t>(i_ - 1);
  if (at >= link_->Data.size()) return;
  link_->Data[at] = value;
  if (at < link_->TableConst.size()) link_->TableConst[at] = input;
  if (Kind() == kLookupKind) CurrentTableOf(form_)->Modified = true;
}

void PasteRun::NewLine() {
  // With Special 2 the first line end stays in row 0 and moves on to units; the second leads to
  // row 1. With Special 1 the first line end already does.
  if (i_ == 0 && options_.Special == 2 && header_line_ == 0) {
    header_line_ = 1;
  } else {
    ++i_;
  }
  j_ = x_;
  link_ = FindLink(CurrentTableOf(form_), x_);
}

void PasteRun::SkipLine() {
  // The 1-based position of the last used character is also the 0-based index of the next one. In
  // "1 2\n3" with pos_ 2 the search starts at '2', finds index 3 and sets pos_ to 4, the line feed
  // itself. Without a line feed pos_ becomes the text length, and the next read reports the end.
  const std::size_t from = static_cast<std::size_t>(pos_);
  const std::size_t lf = text_.find('\n', from);
  pos_ = lf == std::string::npos ? static_cast<std::int64_t>(text_.size())
                                 : static_cast<std::int64_t>(lf) + 1;
  NewLine();
}

bool PasteRun::NextColumn() {
  ++j_;
  // Past the last column a new one is needed, and false makes PasteFields skip the rest of the
  // line.
  if (j_ > Columns() && !AddColumn()) return false;
  link_ = FindLink(CurrentTableOf(form_), j_);
  return link_ != nullptr;
}

bool PasteRun::AddColumn() {
  // Only Lookup tables gain columns by pasting; in the other kinds the surplus fields are dropped
  // without a question.
  if (Kind() != kLookupKind) return false;
  if (!columns_agreed_) {
    G().NextHelpContext = 0;
    const std::string message =
        MessageWithArgs(kMsgClipboardTooLarge, "columns");
    if (ShowMessageDlg(message, kYesNoWarning, /*sound=*/true) != kResultYes)
      return false;
    columns_agreed_ = true;
  }
  std::string name = "Column" + std::to_string(j_);
  // Asks for one column after the last, and counts as done only if exactly one was added.
  return ChangeLookupColumns(Columns(), 1, name,
                             /*free_equation_caches=*/true, "A") == 1;
}

// Lines from the one after position pos_ to the end of the text.
std::int32_t PasteRun::LinesLeft() const {
  const auto from = static_cast<std::ptrdiff_t>(pos_);
  // The last character is left out of the count, so a closing line feed adds no line: "1\n2\n"
  // from position 0 is two lines, and so is "1\n2".
  const auto last = static_cast<std::ptrdiff_t>(text_.size()) - 1;
  if (from > last) return 0;
  return 1 + static_cast<std::int32_t>(std::count(
                 text_.begin() + from, text_.begin() + last, '\n'));
}

bool PasteRun::RoomForLine() {
  // The header row 0 always fits.
  if (i_ <= Rows()) return true;
  return AgreeRows();
}

bool PasteRun::AgreeRows() {
  if (!rows_agreed_) {
    bool yes = false;
    // A running macro is not stopped by a question; its own option decides.
    if (MacroRuns()) {
      yes = options_.MacroAddRows;
    } else {
      G().NextHelpContext = 0;
      const std::string message =
          MessageWithArgs(kMsgClipboardTooLarge, "rows");
      yes = ShowMessageDlg(message, kYesNoWarning, /*sound=*/true) ==
            kResultYes;
    }
    if (!yes) return false;
    rows_agreed_ = true;
  }
  // Every row the remaining lines need, in one step.
  const std::int32_t rows = Rows();
  // The current line is one of those left, hence the minus one. In a table of 10 rows, with the
  // paste at row 11 and 3 lines left, 11 + 3 - 1 - 10 = 3 rows are added. If the count is zero or
  // less nothing needs adding.
  const std::int32_t needed = i_ + LinesLeft() - 1 - rows;
  return needed <= 0 || InsertDeleteTableRows(Kind(), needed, rows);
}

void PasteRun::Finish(bool ended_early) {
  Globals& g = G();
  // Rows are added for all remaining lines at once, so a paste that stops early takes the unused
  // ones back. A table grown from 10 to 13 rows with the last field in row 11 keeps 11, and the
  // change passed is -2. Rows that were there before are not removed.
  const std::int32_t kept = std::max(rows_before_, last_row_);
  if (ended_early && rows_agreed_ && Rows() > kept)
    (void)InsertDeleteTableRows(Kind(), kept - Rows(), kept);
  form_.EditRow = -1;
  const bool has_macro_form = Kind() == kParametricKind || Kind() == kLookupKind;
  if (g.MacroMemoAdd && has_macro_form)
    g.MacroMemoAdd(std::string("Paste ") +
                   (Kind() == kParametricKind ? "Parametric '" : "Lookup '") +
                   form_.TableName() + "'" + " R" + std::to_string(y_) + " C" +
                   std::to_string(x_));
  MarkChanged(StatusReason::TablesEdited);
  // The extra rows hold figures worked out from the column, so they are filled again for every
  // column after the paste.
  if (Kind() == kParametricKind && form_.NExtraRows() > 0)
    for (std::int32_t col = 1; col <= Columns(); ++col) FillSumAvg(form_, col);
  if (quotes_unmatched_) {
    // The error was cleared while reading, so it is set again just long enough to build the
    // message with its field.
    SetError(kErrUnmatchedQuotes, unmatched_field_);
    (void)ShowMessageDlg(GetMessageText(kErrUnmatchedQuotes),
                         kTableClipboardErrorBox,
                         /*sound=*/true);
    ClearError();
  }
}

void Paste(TableFormRec& form, const PasteOptions& options) {
  // Without a current table nothing happens, not even an undo copy; the rest of the paste relies
  // on there being one.
  if (!CurrentTableOf(form)) return;
  PasteRun run(form, options);
  run.Run();
}

}  // namespace kyv
