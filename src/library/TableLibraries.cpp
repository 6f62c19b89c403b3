// TableLibraries.cpp - a table library's file, the cells of its lookup
// table and the value grid.
#include "library/TableLibraries.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "core/catalog/PropertyUnits.h"
#include "core/lookup/LookupFiles.h"
#include "core/model/ErrorState.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Turns a table library's .TOC file into the page of texts a dialog shows. LoadTableLibrary reads
// the .TOC, resolves the table it names, then builds the grid from that table's cells or, for an
// emissivity library, from a summary of each .LKT beside the .TOC. Cells are fetched through
// TableCell, which reports trouble through the shared error state as well as by its return value.
// A load can therefore return true and still leave an error set, so callers need to look at both.
constexpr std::string_view kSIResistance = "[m^2-K/W]";
constexpr std::string_view kEnglishResistance = "[ft^2-F-hr/Btu]";
// 1 m^2-K/W = 5.678263 ft^2-F-hr/Btu (NIST SP 811).
constexpr Real kResistanceToEnglish = 5.678263L;
// Returned together with error 68. The number alone does not prove a failure, since a column could
// hold -999 as data.
constexpr Real kNoCell = -999;
// Used for both the range values and the heading's unit text, so the numbers and the unit shown
// agree.
constexpr std::int32_t kTemperatureKind = 1;
// A longer text before ":" is no reference label.
constexpr std::size_t kLongestReference = 8;

// std::from_chars does not skip blanks, so they are removed first. Text after the number is
// ignored: "  3 x" gives 3. Empty, non-numeric or overflowing text gives 0, which as a column
// counted from 1 means no column.
std::int32_t ParseInt(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  std::int32_t n = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  return r.ec == std::errc() ? n : 0;
}

}  // namespace

bool ReadTableLibraryFile(const std::filesystem::path& toc,
                          TableLibraryFile& out) {
  std::ifstream in(toc, std::ios::binary);
  if (!in) return false;
  // Filled apart from `out`, so a file that cannot be opened leaves the caller's record as it was.
  // A file with fewer than ten lines still succeeds, with the missing texts empty and the missing
  // columns 0.
  TableLibraryFile read;
  std::string line;
  for (int n = 1; n <= 10 && std::getline(in, line); ++n) {
    // The stream is binary, so a CR LF line ending leaves its CR here. Left in place, it would
    // become part of the table's file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 1) read.caption = line;
    if (n == 7) read.tableFile = line;
    if (n >= 8) read.columns[static_cast<std::size_t>(n - 8)] = ParseInt(line);
  }
  out = std::move(read);
  return true;
}

Real TableCell(std::int32_t column, std::int32_t row, LookupFileRec& table,
               std::int32_t kind, std::size_t maxLength, std::string& text) {
  // Tested before the row is looked at, so the heading rows -2 to -4 need an existing column too,
  // even -3, whose text belongs to the whole table.
  if (column < 0 || static_cast<std::size_t>(column) >= table.Columns.size()) {
    SetErrorNumber(kNoSuchColumnError);
    return kNoCell;
  }
  table.InUse = true;
  const ColumnDataRec& c = table.Columns[static_cast<std::size_t>(column)];
  switch (row) {
    case -2:
      text = c.theColumnName.substr(0, maxLength);
      return 0;
    case -3:
      text = table.theFileName.substr(0, maxLength);
      return 0;
    case -4:
      text = c.theColumnUnits.substr(0, maxLength);
      return 0;
    default:
      break;
  }
  // The heading rows have returned by now, so they work with either kind. A row of -1 gets this
  // far and, if the kind fits, fails the range test below with error 68.
  if ((kind == kTextCell) != c.isStrVar) {
    SetErrorNumber(kColumnKindError);
    return 0;
  }
  if (row < 0 || static_cast<std::size_t>(row) >= c.theData.size()) {
    SetErrorNumber(kNoSuchColumnError);
    return kNoCell;
  }
  return c.theData[static_cast<std::size_t>(row)];
}

TableLibraryGrid BuildTableLibraryGrid(LookupFileRec& table,
                                       const std::array<std::int32_t, 3>& c,
                                       const UnitInfoRec& units,
                                       const DecForm& form) {
  TableLibraryGrid grid;
  const std::int32_t rows = std::max(table.NRows, 0);
  // Row 0 holds the headings, so table row j sits at grid row j and is read from data index j - 1.
  grid.rows.resize(static_cast<std::size_t>(rows) + 1);
  auto& head = grid.rows[0];
  (void)TableCell(c[0] - 1, -2, table, kNumericCell, 255, head[0]);
  (void)TableCell(c[2] - 1, -2, table, kNumericCell, 255, head[2]);
  (void)TableCell(c[1] - 1, -4, table, kNumericCell, 255, head[1]);
  // Decided once from the heading, before that text is replaced, and then used for each value of
  // the middle column. The units text must match exactly, otherwise heading and values stay as
  // stored.
  const bool english = units.Units == Eng && head[1] == kSIResistance;
  if (english) head[1] = std::string(kEnglishResistance);
  for (std::int32_t j = 1; j <= rows; ++j) {
    auto& cells = grid.rows[static_cast<std::size_t>(j)];
    std::string unused;
    const Real s = TableCell(c[0] - 1, j - 1, table, kTextCell, 255, unused);
    // A text column stores numbers that lead into the string table. The test also keeps out the 0
    // and -999 that TableCell returns on failure, so such a name stays blank.
    if (s > 1) cells[0] = StringTableText(static_cast<std::int32_t>(s));
    for (int k = 1; k <= 2; ++k) {
      const std::int32_t col = c[static_cast<std::size_t>(k)];
      Real v = TableCell(col - 1, j - 1, table, kNumericCell, 255, unused);
      // A missing column leaves its cells empty, though TableCell has already set error 68.
      // kNoValue has to be compared before the factor is applied, or the product would no longer
      // match it.
      if (col < 1 || static_cast<std::size_t>(col) > table.Columns.size() ||
          v == kNoValue)
        continue;
      // Only the middle column is converted: 0.5 m^2-K/W becomes 0.5 * 5.678263 = 2.8391315.
      if (k == 1 && english) v *= kResistanceToEnglish;
      cells[static_cast<std::size_t>(k)] = FormatValue(form, v);
    }
  }
  return grid;
}

bool TableFileSummary(const std::filesystem::path& file,
                      const UnitInfoRec& units, const DecForm& form,
                      TableFileSummaryRec& out) {
  LookupFileRec table;
  LoadLookupFile(table, file.string(), 0);
  if (HasError() || table.Columns.empty() || table.Columns[0].theData.empty())
    return false;
  const std::vector<Real>& t = table.Columns[0].theData;
  // The range is the first and last entry, not the smallest and largest, so it relies on the
  // column being in order. Both are copies, and the unit conversion leaves the table alone.
  Real first = t.front();
  Real last = t.back();
  FromSIUnits(kTemperatureKind, first, units);
  FromSIUnits(kTemperatureKind, last, units);
  // Only the numbers lose their group separators: the separator may be a
  // blank, and the blanks around "to" stay.
  out.range = "  " + StripThousandSep(FormatValue(form, first)) + " to " +
              StripThousandSep(FormatValue(form, last));
  const std::string& d = table.Description;
  const std::size_t colon = d.find(':');
  std::string label = colon == std::string::npos ? std::string()
                                                 : d.substr(0, colon);
  // "HT 12: steel" gives the label "HT 12". Nine or more characters before the colon give a blank
  // label, not a shortened one.
  if (label.size() > kLongestReference) label.clear();
  out.label = "  " + label;
  return true;
}

// The emissivity library's grid: one row per .LKT of `folder`, by name.
static TableLibraryGrid EmissivityGrid(const std::filesystem::path& folder,
                                       const UnitInfoRec& units,
                                       const DecForm& form) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields no files instead of throwing, and the
  // grid then has its heading row only.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.is_regular_file(ec) &&
        UpperAscii(e.path().extension().string()) == ".LKT")
      files.push_back(e.path());
  }
  // The folder's own order is not stable here, so the files are sorted.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return UpperAscii(a.filename().string()) <
           UpperAscii(b.filename().string());
  });
  TableLibraryGrid grid;
  grid.rows.push_back({"Substance",
                       "    Range [" + PropUnitsText(kTemperatureKind, units) +
                           "]",
                       "  Ref/Page"});
  // A file that does not read keeps its row, empty, and its error is the
  // one left once the others are read.
  std::int32_t first_error = 0;
  for (const auto& f : files) {
    TableFileSummaryRec summary;
    // The call stands first in the condition, so each file is read even after an earlier one has
    // failed.
    if (!TableFileSummary(f, units, form, summary) && first_error == 0)
      first_error = ErrorNumber();
    // Comes after the number is saved, and keeps one file's error from failing the next file's
    // HasError test.
    ClearError();
    grid.rows.push_back({f.stem().string(), summary.range, summary.label});
  }
  if (first_error != 0) SetErrorNumber(first_error);
  return grid;
}

bool LoadTableLibrary(const std::filesystem::path& toc,
                      const UnitInfoRec& units, const DecForm& form,
                      TableLibraryPage& page) {
  TableLibraryFile file;
  if (!ReadTableLibraryFile(toc, file)) return false;
  // The page is reset from here on, except for its grid, which is replaced only once a new one has
  // been built.
  page.caption = file.caption;
  page.helpVisible = false;
  page.autoLoadVisible = true;
  page.helpFile.clear();
  std::filesystem::path table = file.tableFile;
  if (table.is_relative()) table = toc.parent_path() / table;
  std::error_code ec;
  // The empty name needs its own test, because joining it to the folder above still gives a path.
  if (file.tableFile.empty() || !std::filesystem::is_regular_file(table, ec) ||
      UpperAscii(table.extension().string()) != ".LKT") {
    if (UpperAscii(toc.filename().string()).find("EMISSIVITY") !=
        std::string::npos)
      page.grid = EmissivityGrid(toc.parent_path(), units, form);
    return true;
  }
  LookupFileRec* rec = nullptr;
  // Still true, because the .TOC itself was read. The old rows stay and the help button remains
  // hidden.
  if (FindLookupTable(table.string(), rec) == 0 || !rec) return true;
  page.grid = BuildTableLibraryGrid(*rec, file.columns, units, form);
  // The help file sits beside the table under the same stem: "X.LKT" looks for "X.CHM". Finding it
  // swaps the auto-load control for the help one, so the two are not shown together.
  std::filesystem::path help = table;
  help.replace_extension(".CHM");
  if (std::filesystem::is_regular_file(help, ec)) {
    page.helpFile = help;
    page.helpVisible = true;
    page.autoLoadVisible = false;
  }
  return true;
}

}  // namespace kyv
