// XptFile.cpp - the ".XPT" export, written and read line by line. Reals
// carry 21 significant digits and never depend on the locale.
#include "files/XptFile.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SettingRanges.h"
#include "files/EquationText.h"
#include "files/SeparatorConversion.h"
#include "files/TextVariants.h"
#include "platform/AtomicFile.h"
#include "platform/CompilerQuirks.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {

namespace {

// Least width, filled with leading blanks. An ordinary value is longer already: 1 takes 26
// characters with its 20 decimals and exponent, so just shorter texts are padded.
constexpr std::size_t kRealWidth = 20;
// 21 significant digits bring a long double with a 64-bit mantissa back bit for bit.
constexpr int kRealDecimals = 20;  // after the point: 21 significant digits
// Cells strictly between these values are read as empty cells.
constexpr Real kOldEmptyCellLow = 9.98e98L;
constexpr Real kOldEmptyCellHigh = 1e99L;
// Also the length to which a faulty line is cut when an error message quotes it.
constexpr std::size_t kXptFileNameCapacity = 30;
constexpr std::size_t kXptFileUnitsCapacity = 30;
constexpr int kXptIndependents = 20;
constexpr int kOldXptIndependents = 10;
// Format numbers below this, such as -801, carry 20 independent variables; -800 and above carry
// 10.
constexpr std::int32_t kManyIndependentsBelow = -800;
// Compared with the format number without its sign. Smaller ones store one number per Lookup
// column in place of title, style and digits.
constexpr std::int32_t kLookupTitlesFrom = 303;
constexpr std::int32_t kXptFileRepairedIterations = 1000;
constexpr Real kBoundLimit = 1e98L;  // beyond it a bound is unbounded
// The file has no line for the energy unit, so reading sets this one.
constexpr std::uint8_t kXptEnergyUnits = 1;

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

void IntLine(std::string& out, std::int64_t n) { Line(out, std::to_string(n)); }

const MultipleTableRec* CurrentTable(std::int32_t kind) {
  const MultipleTableRec* table = CurrentTableOfKind(kind);
  // A table without rows or columns counts as no table, so CountsLine writes "0 0" for it and no
  // headings or cells follow.
  if (!table || table->NR <= 0 || table->NC <= 0) return nullptr;
  return table;
}

// Writes 36 lines that carry no labels: their place alone tells what they are. XptFileReadSettings
// must ask for them in the same order, so a change here needs the same change there.
void XptFileWriteSettings(std::string& out) {
  SettingsArea& s = SettingsState();
  const DocumentArea& d = DocumentState();
  // The main block's units are copied into the settings first, so exporting also brings the
  // settings up to date.
  if (d.MainBlock) s.UnitInfo = d.MainBlock->UnitInfo;
  const UnitInfoRec& u = s.UnitInfo;
  for (const std::uint8_t n : {u.Units, u.Specific, u.TUnits, u.PUnits, u.Trig})
    IntLine(out, n);
  Line(out, XptReal(u.RDConv));
  const StopCriteriaRec& stop = s.StopCriteria;
  Line(out, XptReal(stop.ResidTol));
  Line(out, XptReal(stop.VarChangeTol));
  IntLine(out, stop.Iterations);
  IntLine(out, stop.Time);
  const MinMaxSettingsRec& m = d.MinMaxSettings;
  IntLine(out, m.Maximise() ? 1 : 0);
  IntLine(out, m.VariableNo());
  IntLine(out, m.MaxIterations());
  Line(out, XptReal(m.Tolerance()));
  IntLine(out, m.IndependentCount());
  // All 20 places are written whatever the count is, so that the lines after them keep their
  // place.
  for (int n = 1; n <= kXptIndependents; ++n) IntLine(out, m.Independent(n));
  IntLine(out, m.Method());
}

void XptFileWriteText(std::string& out) {
  const std::string& text = WindowLinks().EquationsText.Text;
  // The number of lines is one more than the number of line feeds: an empty text is written as a
  // count of 1 and one blank line, and a text ending in a line feed gets a blank last line.
  IntLine(out, std::ranges::count(text, '\n') + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line(text);
    line = line.substr(start, end == std::string::npos ? std::string::npos
                                                       : end - start);
    // Line adds its own CR and LF, so a CR left from the text would be doubled.
    if (line.ends_with('\r')) line.remove_suffix(1);
    Line(out, line);
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

// Writes the variables; `position[v]` becomes the place in the file of
// variable v (1-based), 0 when it is left out.
void WriteVariables(std::string& out, std::vector<std::int32_t>& position) {
  const DocumentArea& d = DocumentState();
  // One of the two blocks must exist. The inner block being edited, when there is one, is exported
  // in place of the main one.
  const BlockRec& block = d.CurrentBlock ? *d.CurrentBlock : *d.MainBlock;
  const auto n = static_cast<std::int32_t>(block.Variable.size());
  std::vector<bool> in_table(static_cast<std::size_t>(n) + 1, false);
  // Columns of the Parametric Table refer to variables by number, so their variables are marked to
  // be kept even if no equation uses them.
  if (const MultipleTableRec* table = CurrentTable(kParametricKind)) {
    for (const auto& link : table->Links) {
      if (link->VarNo >= 1 && link->VarNo <= n)
        in_table[static_cast<std::size_t>(link->VarNo)] = true;
    }
  }
  position.assign(static_cast<std::size_t>(n) + 1, 0);
  std::int32_t written = 0;
  for (std::int32_t v = 1; v <= n; ++v) {
    const VariableRec& var = *block.Variable[static_cast<std::size_t>(v - 1)];
    // The use counts are consulted just while the compiled equations are current; otherwise every
    // variable is written.
    if (CompiledCurrent() && var.InUse == 0 &&
        !in_table[static_cast<std::size_t>(v)])
      continue;
    // Places are numbered without gaps: if the second of three variables is left out, the places
    // are 1, 0, 2. WriteTables uses them for its columns.
    position[static_cast<std::size_t>(v)] = ++written;
  }
  // The count comes before the variables, which is why the selection is a pass of its own.
  IntLine(out, written);
  for (std::int32_t v = 1; v <= n; ++v) {
    if (position[static_cast<std::size_t>(v)] == 0) continue;
    const VariableRec& var = *block.Variable[static_cast<std::size_t>(v - 1)];
    // Each variable takes eight lines: name, four numbers, units, style and digits. ReadVariables
    // counts on that number.
    Line(out, var.Name);
    for (const Real x : {var.Value, var.Guess, var.Lower, var.Upper})
      Line(out, XptReal(x));
    Line(out, var.Units);
    IntLine(out, static_cast<int>(var.DisplayF.Style));
    IntLine(out, var.DisplayF.Digits);
  }
}

// Cells go out row by row, one per line, as a flag, a blank and the value. The flag is 1 for an
// entered cell. A column with too few values is filled up with kNoValue, so the number of lines
// always matches the counts line.
void WriteCells(std::string& out, const MultipleTableRec& table,
                bool with_flags) {
  for (std::int32_t r = 0; r < table.NR; ++r) {
    for (const auto& link : table.Links) {
      const auto i = static_cast<std::size_t>(r);
      const bool entered =
          with_flags && i < link->TableConst.size() && link->TableConst[i];
      const Real x = i < link->Data.size() ? link->Data[i] : kNoValue;
      std::string cell = entered ? "1 " : "0 ";
      cell.append(XptReal(x));
      Line(out, cell);
    }
  }
}

std::string CountsLine(const MultipleTableRec* table) {
  if (!table) return "0 0";
  std::string counts = std::to_string(table->NR);
  counts.push_back(' ');
  counts.append(std::to_string(table->NC));
  return counts;
}

void WriteTables(std::string& out, const std::vector<std::int32_t>& position) {
  const MultipleTableRec* parametric = CurrentTable(kParametricKind);
  Line(out, CountsLine(parametric));
  if (parametric) {
    for (const auto& link : parametric->Links) {
      const bool known =
          link->VarNo >= 1 && static_cast<std::size_t>(link->VarNo) <
                                  position.size();
      // A column whose variable is unknown or was left out gets 0, which ReadParametric reads as
      // no variable.
      IntLine(out, known ? position[static_cast<std::size_t>(link->VarNo)] : 0);
    }
    WriteCells(out, *parametric, /*with_flags=*/true);
  }
  const MultipleTableRec* lookup = CurrentTable(kLookupKind);
  Line(out, CountsLine(lookup));
  if (!lookup) return;
  for (const auto& link : lookup->Links) {
    std::string title = link->Title;
    // A CR inside the title would upset the line structure; ReadLookup puts it back before the
    // "[".
    std::erase(title, '\r');
    Line(out, title);
    IntLine(out, static_cast<int>(link->LForm.Style));
    IntLine(out, link->LForm.Digits);
  }
  WriteCells(out, *lookup, /*with_flags=*/false);
}

locale_t CLocale() {
  // Created on the first call and kept for the whole run, so the callers must not free it.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

std::string XptFileTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of nothing but blanks and tabs gives an empty string, which the number readers then
  // refuse.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The lines in reading order; a line that is missing or not what its
// place asks for stops the read with error 100.
class XptLines {
 public:
  explicit XptLines(std::vector<std::string> lines)
      : lines_(std::move(lines)) {}

  std::size_t Left() const { return lines_.size() - next_; }

  bool Text(std::string& text) {
    if (next_ >= lines_.size()) return Stop("The export file ends too early");
    // The index moves on as the line is taken, so next_ is then the 1-based number of that line,
    // as Bad reports it.
    text = lines_[next_++];
    return true;
  }

  // The trimmed text as a whole number, nothing else on the line.
  static bool WholeNumber(std::string_view text, std::int32_t& value) {
    // from_chars takes no plus sign and reports overflow, so "+5", "3.0" and 3000000000 are all
    // refused; just blanks and tabs around the digits are allowed.
    const std::string digits = XptFileTrimmed(text);
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && end != first;
  }

  bool Int(std::int32_t& value) {
    std::string text;
    // Text has already reported the missing line, so no second message is shown.
    if (!Text(text)) return false;
    if (WholeNumber(text, value)) return true;
    return Bad(text, " is not a whole number");
  }

  bool Number(Real& value) {
    std::string text;
    return Text(text) && ParseReal(text, value);
  }

  bool ParseReal(std::string_view text, Real& value) {
    std::string digits = XptFileTrimmed(text);
    std::string_view view = digits;
    // from_chars does not accept a leading plus sign, though a file may have one.
    if (view.starts_with('+')) view.remove_prefix(1);
    const char* first = view.data();
    const char* last = first + view.size();
    long double v = 0.0L;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range && end == last) {
      // from_chars refuses the subnormal values, which the file may hold.
      const std::string number(first, last);
      char* stop = nullptr;
      v = strtold_l(number.c_str(), &stop, CLocale());
      // Zero here means the number is too small even for a subnormal, and it stays an error. One
      // that is too large comes back as infinity and is refused by the test for finite values
      // below.
      if (stop == number.c_str() + number.size() && v != 0.0L) ec = std::errc();
    }
    // from_chars also accepts "inf" and "nan", hence the separate test for a finite value. The
    // caller's value is left alone on failure.
    if (ec != std::errc() || end != last || end == first || !std::isfinite(v))
      return Bad(text, " is not a number");
    value = v;
    return true;
  }

  // A count of items that take `lines_each` lines each.
  bool Count(std::int32_t& value, std::size_t lines_each) {
    std::string text;
    if (!Text(text)) return false;
    // Bounds the count by the lines still there, which also bounds the callers' loops. Dividing
    // avoids an overflowing product: with 40 lines left and 8 per item, at most 5 items are
    // accepted.
    if (!WholeNumber(text, value) || value < 0 ||
        static_cast<std::size_t>(value) > Left() / lines_each) {
      return Bad(text, " is an invalid count");
    }
    return true;
  }

  // "rows columns" of a table.
  bool Counts(std::int32_t& rows, std::int32_t& columns) {
    std::string text;
    if (!Text(text)) return false;
    const std::string t = XptFileTrimmed(text);
    const std::size_t blank = t.find(' ');
    if (blank == std::string::npos) return Bad(text, " is an invalid count");
    const std::string a = t.substr(0, blank);
    // Trimming again allows several blanks between the two numbers.
    const std::string b = XptFileTrimmed(std::string_view(t).substr(blank + 1));
    const auto ra = std::from_chars(a.data(), a.data() + a.size(), rows);
    const auto rb = std::from_chars(b.data(), b.data() + b.size(), columns);
    const bool whole = ra.ec == std::errc() && ra.ptr == a.data() + a.size() &&
                       rb.ec == std::errc() && rb.ptr == b.data() + b.size() &&
                       !a.empty() && !b.empty();
    if (!whole || rows < 0 || columns < 0) return Bad(text, " is an invalid count");
    // No rows means no table, whatever the column count says; the callers then leave the table
    // alone.
    if (rows == 0) return true;
    // Per column at most three heading lines, then one line per cell.
    const std::size_t need = static_cast<std::size_t>(columns) *
                             (static_cast<std::size_t>(rows) + 1);
    // The test takes one heading line per column as the least: 10 rows of 3 columns need 33 lines.
    // It comes before the table is made, so absurd counts do not lead to a huge table. Rows
    // without columns are refused.
    if (columns == 0 || need > Left()) return Bad(text, " is an invalid count");
    return true;
  }

  bool Bad(std::string_view text, std::string_view what) {
    std::string message = "Line ";
    message.append(std::to_string(next_));
    message.append(" of the export file: \"");
    message.append(CutText(text, kXptFileNameCapacity));
    message.append("\"");
    message.append(what);
    return Stop(message);
  }

  // Sets the free-text error, shows it and returns false, so that callers can report and give up
  // in one return statement.
  static bool Stop(std::string_view text) {
    SetError(kErrFreeText);
    ErrorState().ErrorText = std::string(text);
    ShowMessageDlg(text, 0, /*sound=*/true);
    return false;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// A choice of the unit system; one beyond a byte reads as 255, which is
// outside every choice.
std::uint8_t UnitChoice(std::int32_t n) {
  // A negative number reads as 0.
  return static_cast<std::uint8_t>(std::clamp(n, 0, 255));
}

bool XptFileReadSettings(XptLines& in, std::int32_t format,
                         SettingNotes& notes) {
  SettingsArea& s = SettingsState();
  DocumentArea& d = DocumentState();
  // The units are gathered in a record of their own and stored after the checks, so a bad line
  // among the first six leaves the old units in place. The stop criteria and min/max settings
  // below are filled directly and keep what was read before a failure.
  UnitInfoRec u;
  std::int32_t v[5] = {};
  for (std::int32_t& n : v) {
    if (!in.Int(n)) return false;
  }
  u.Units = UnitChoice(v[0]);
  u.Specific = UnitChoice(v[1]);
  u.TUnits = UnitChoice(v[2]);
  u.PUnits = UnitChoice(v[3]);
  u.Trig = UnitChoice(v[4]);
  if (!in.Number(u.RDConv)) return false;
  // Fields the file does not carry are filled in before the whole record goes to the checks.
  u.EUnits = kXptEnergyUnits;
  u.ExtraU.fill(0);
  CheckUnitInfo(u, s.DefaultUnitInfo, notes);
  CheckAngleFactor(u, s.DefaultUnitInfo, notes);
  s.UnitInfo = u;
  // The main block gets the same units as the settings, since the export takes them from the
  // block.
  if (d.MainBlock) d.MainBlock->UnitInfo = u;
  StopCriteriaRec& stop = s.StopCriteria;
  if (!in.Number(stop.ResidTol) || !in.Number(stop.VarChangeTol) ||
      !in.Int(stop.Iterations) || !in.Int(stop.Time)) {
    return false;
  }
  // Replaced before the general check, which therefore never sees a negative number of iterations.
  if (stop.Iterations < 0) stop.Iterations = kXptFileRepairedIterations;
  CheckStopCriteria(stop, s.DefaultStopCriteria, notes);
  MinMaxSettingsRec& m = d.MinMaxSettings;
  std::int32_t n = 0;
  Real tolerance = 0.0L;
  if (!in.Int(n)) return false;
  m.SetMaximise(n != 0);
  if (!in.Int(n)) return false;
  m.SetVariableNo(n);
  if (!in.Int(n)) return false;
  m.SetMaxIterations(n);
  if (!in.Number(tolerance)) return false;
  m.SetTolerance(tolerance);
  if (!in.Int(n)) return false;
  m.SetIndependentCount(n);
  // The number of lines to read depends on the format. Reading 20 from an older file would take
  // the method and the equation text for independent variables.
  const int independents = format < kManyIndependentsBelow
                               ? kXptIndependents
                               : kOldXptIndependents;
  for (int i = 1; i <= independents; ++i) {
    if (!in.Int(n)) return false;
    m.SetIndependent(i, n);
  }
  if (!in.Int(n)) return false;
  m.SetMethod(n);
  return true;
}

bool ReadText(XptLines& in) {
  std::int32_t n = 0;
  if (!in.Count(n, 1)) return false;
  std::string& text = WindowLinks().EquationsText.Text;
  for (std::int32_t i = 0; i < n; ++i) {
    std::string line;
    if (!in.Text(line)) return false;
    // The line feed goes between lines, not after the last, which reverses the counting in
    // XptFileWriteText.
    if (i > 0) text.push_back('\n');
    text.append(line);
    // Stops joining once the text has passed the editor's limit; the rest of an oversized text is
    // not needed to refuse it.
    if (text.size() > static_cast<std::size_t>(kEditorCharacterLimit)) break;
  }
  if (!FitsEditor(text.size())) {
    // Leaves no cut-off equations in the editor when the read is given up.
    text.clear();
    return false;
  }
  // A leading separator mark, as text documents carry it, names the
  // convention the equations were written in.
  const char written = TakeSeparatorPrefix(text);
  // Zero means that the text has no mark and is kept as it is.
  if (written == 0) return true;
  // The mark stood on a line of its own, so its line feed would leave a blank first line.
  if (text.starts_with('\n')) text.erase(0, 1);
  if (written != SettingsState().DecimalSeparator)
    ConvertDocumentSeparators(text, written);
  return true;
}

// Reads the variables; entry k - 1 of `numbers` is the block's number of
// the k-th variable of the file.
bool ReadVariables(XptLines& in, std::vector<std::int32_t>& numbers,
                   SettingNotes& notes) {
  constexpr std::size_t kLinesPerVariable = 8;
  std::int32_t m = 0;
  if (!in.Count(m, kLinesPerVariable)) return false;
  // The variables go into the main block, which must exist by now.
  BlockRec& block = *DocumentState().MainBlock;
  for (std::int32_t k = 0; k < m; ++k) {
    std::string name;
    if (!in.Text(name)) return false;
    name = CutText(XptFileTrimmed(name), kXptFileNameCapacity);
    // A name the block already has is reused rather than added. If the file repeats a name, the
    // later values replace the earlier ones and both file places lead to the same variable.
    std::int32_t n = GetVarNo(block, name);
    if (n == 0) {
      if (!IsStoredVariableName(name)) {
        std::string text = name;
        text.append(" is an invalid name");
        return XptLines::Stop(text);
      }
      // The new variable comes last in the block, so its number is the new count. The error test
      // must come first, as a failed addition would leave the count at another variable.
      AddVariable(block, name);
      if (HasError()) return false;
      n = block.NVars;
    }
    // Recorded for each variable in file order, because the Parametric Table's columns name
    // variables by that place.
    numbers.push_back(n);
    VariableRec& v = *block.Variable[static_cast<std::size_t>(n - 1)];
    std::string units;
    std::int32_t style = 0;
    if (!in.Number(v.Value) || !in.Number(v.Guess) || !in.Number(v.Lower) ||
        !in.Number(v.Upper) || !in.Text(units) || !in.Int(style) ||
        !in.Int(v.DisplayF.Digits)) {
      return false;
    }
    // Bounds of 1e98 and beyond mean no bound: 1e99 becomes infinity, while 9e97 stays a number.
    if (v.Upper >= kBoundLimit) v.Upper = kInfinity;
    if (v.Lower <= -kBoundLimit) v.Lower = -kInfinity;
    v.Units = CutText(units, kXptFileUnitsCapacity);
    const std::string owner = "variable " + name;
    // The raw style number is checked before it is stored; the format check after it then works on
    // a valid style together with the digits.
    v.DisplayF.Style = CheckDisplayStyle(style, owner, notes);
    CheckDisplayFormat(v.DisplayF, owner, notes);
    CheckUnitsText(v.Units, "units of " + owner, notes);
  }
  return true;
}

// The cells of `table`, row by row: flag, blank, value.
bool ReadCells(XptLines& in, MultipleTableRec& table, bool with_flags) {
  // Takes the cells in the order WriteCells writes them. The table must already have its rows,
  // because values are put in by index and not appended.
  for (std::int32_t r = 0; r < table.NR; ++r) {
    for (const auto& link : table.Links) {
      std::string text;
      if (!in.Text(text)) return false;
      const std::string cell = XptFileTrimmed(text);
      const std::size_t blank = cell.find(' ');
      if (blank == std::string::npos) return in.Bad(text, " is not a cell");
      Real x = 0.0L;
      // ParseReal trims the rest of the line, so the blanks that pad a short value do no harm.
      if (!in.ParseReal(std::string_view(cell).substr(blank + 1), x))
        return false;
      // Older files wrote empty cells just below 1e99.
      if (x > kOldEmptyCellLow && x < kOldEmptyCellHigh) x = kNoValue;
      const auto i = static_cast<std::size_t>(r);
      link->Data[i] = x;
      // Any flag other than "1" counts as not entered.
      if (with_flags && i < link->TableConst.size())
        link->TableConst[i] = cell.substr(0, blank) == "1";
    }
  }
  return true;
}

TableFormRec* MakeTable(std::int32_t kind, std::int32_t rows,
                        std::int32_t columns) {
  // The counts are stored first because neither call below is given them. An existing form is set
  // up anew, a missing one is created, and null reports failure of either.
  TableData().TableNR[static_cast<std::size_t>(kind)] = rows;
  TableData().TableNC[static_cast<std::size_t>(kind)] = columns;
  TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
  if (!form) return CreateTableWindow(kind);
  return MultipleTableSetup(*form) ? form : nullptr;
}

bool ReadParametric(XptLines& in, const std::vector<std::int32_t>& numbers) {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  if (!in.Counts(rows, columns)) return false;
  // Without rows the column list is left as it was.
  if (rows == 0) return true;
  DocumentArea& d = DocumentState();
  d.ParametricColumnVars.clear();
  for (std::int32_t c = 0; c < columns; ++c) {
    std::int32_t k = 0;
    if (!in.Int(k)) return false;
    // Turns the file's place into the block's variable number. Zero, or a place past the variables
    // read, gives a column without a variable.
    const bool known = k >= 1 && static_cast<std::size_t>(k) <= numbers.size();
    d.ParametricColumnVars.push_back(
        known ? numbers[static_cast<std::size_t>(k - 1)] : 0);
  }
  TableFormRec* form = MakeTable(kParametricKind, rows, columns);
  if (!form || HasError()) return false;
  form->TableName() = DefaultTableName(kParametricKind);
  MultipleTableRec& table = *CurrentTableOf(*form);
  // MakeTable has sized the columns by now, which ReadCells relies on.
  if (!ReadCells(in, table, /*with_flags=*/true)) return false;
  // The sums are filled in after the cells, and the refresh comes last so that it shows both.
  if (SettingsState().FormatInfo.ShowSum) {
    for (std::int32_t c = 1; c <= table.NC; ++c) FillSumAvg(*form, c);
  }
  MultipleTableRefresh(*form);
  return true;
}

bool ReadLookup(XptLines& in, std::int32_t format, SettingNotes& notes) {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  if (!in.Counts(rows, columns)) return false;
  if (rows == 0) return true;
  TableFormRec* form = MakeTable(kLookupKind, rows, columns);
  if (!form || HasError()) return false;
  MultipleTableRec& table = *CurrentTableOf(*form);
  // The file keeps no name (saving it warned of the loss): the equations
  // find the table by the default.
  form->TableName() = table.Name = DefaultTableName(kLookupKind);
  for (const auto& link : table.Links) {
    // Such files have one line per column, a variable number, and no titles or formats. Format
    // -250 takes this path, -801 the one below.
    if (std::abs(format) < kLookupTitlesFrom) {
      if (!in.Int(link->VarNo)) return false;
      continue;
    }
    std::string title;
    std::int32_t style = 0;
    if (!in.Text(title) || !in.Int(style) || !in.Int(link->LForm.Digits))
      return false;
    // "name [units]" is shown on two lines: CR before the "[".
    if (const std::size_t bracket = title.find('['); bracket != std::string::npos) {
      KYV_GCC12_STRING_WARNINGS_OFF
      title.insert(bracket, 1, '\r');
      KYV_GCC12_STRING_WARNINGS_ON
    }
    link->Title = title;
    const std::string owner =
        "column " + std::to_string(link->Column) + " of the Lookup Table";
    link->LForm.Style = CheckDisplayStyle(style, owner, notes);
    CheckDisplayFormat(link->LForm, owner, notes);
  }
  // Lookup cells carry a flag too, to keep one cell form for both tables, but it is ignored here.
  if (!ReadCells(in, table, /*with_flags=*/false)) return false;
  MultipleTableRefresh(*form);
  return true;
}

}  // namespace

std::string XptReal(Real x) {
  char buffer[64];
  // to_chars never consults the locale, so the decimal sign is a point. 64 characters hold the
  // longest long double in this form, about 29.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x,
                                       std::chars_format::scientific,
                                       kRealDecimals);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text) c = static_cast<char>(std::toupper(c));
  if (text.size() < kRealWidth) text.insert(0, kRealWidth - text.size(), ' ');
  return text;
}

// The order of the calls is the file format, and ReadXptFile reads the parts in the same order.
// WriteVariables must also come before WriteTables, which needs the places it assigns.
std::string BuildXptText() {
  std::string out;
  IntLine(out, kXptFormat);
  XptFileWriteSettings(out);
  XptFileWriteText(out);
  std::vector<std::int32_t> position;
  WriteVariables(out, position);
  WriteTables(out, position);
  return out;
}

bool WriteXptFile(const std::string& file_name) {
  // Cleared first so that a value left from an earlier call is not reported as the cause. If it is
  // still zero after a failure, the general write error is shown.
  errno = 0;
  if (WriteFileAtomically(
          ResolveForWriting(file_name, SettingsState().WorkingFolder),
          BuildXptText())) {
    return true;
  }
  ShowIOError(errno != 0 ? IoErrorFromErrno(errno) : kIOCannotWrite);
  return false;
}

bool ReadXptFile(std::span<const std::uint8_t> bytes) {
  ClearError();
  XptLines in(TextFileLines(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  // The document is emptied before the first line is examined, so a failed read does not bring the
  // former one back; it leaves what was read up to the bad line.
  ResetDocument();
  EquationsTextRec& editor = WindowLinks().EquationsText;
  // ReadText appends to this text, so it must start empty.
  editor.Text.clear();
  editor.Highlights.clear();
  editor.Modified = false;
  std::int32_t format = 0;
  SettingNotes notes;
  std::vector<std::int32_t> numbers;
  // The steps run in file order and stop at the first that fails. The format number must come
  // first, because the settings and the Lookup Table depend on it.
  const bool read = in.Int(format) && XptFileReadSettings(in, format, notes) &&
                    ReadText(in) && ReadVariables(in, numbers, notes) &&
                    ReadParametric(in, numbers) &&
                    ReadLookup(in, format, notes);
  // Shown even after a failed read, so that repairs made up to that point are still reported.
  notes.Show();
  return read;
}

}  // namespace kyv
