// TableDataBlock.cpp - writing and reading the stored table data block.
#include "tables/TableDataBlock.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/TableColumns.h"

namespace kyv {

namespace {

// A column as the block stores it, before it goes to its destination.
struct StoredColumn {
  std::string title;  // with the width and colour bytes, when stored
  std::string equation;
  // The defaults from here to ext stand when a block older than 9.37 is read, since its short
  // titles bring none of these extras.
  std::array<std::int32_t, 10> ints{};
  bool show_alt_units = false;
  std::array<bool, 8> bools{};
  std::array<Real, 7> ext{kNotSet, kNotSet, kNotSet, kNotSet,
                          kNotSet, kNotSet, kNotSet};
  std::string alt_units;
  std::vector<Real> values;  // one per row
  std::vector<bool> flags;   // input flag of each row
  DecForm form{DecStyle::Auto, 3};
  std::vector<std::string> texts;  // string cells, when the block has them
};

// The parsed block between the byte reader and its two destinations, a Lookup table or a lookup
// file. ReadStoredBlock fills it completely before a column is handed on, so a block that breaks
// off halfway is refused as a whole.
struct StoredBlock {
  std::int32_t rows = 0;
  std::vector<StoredColumn> columns;
  std::vector<TRowInfoItem> row_info;  // empty when not stored
};

}  // namespace

// Titles with the column extras are stored from this version on.
static constexpr Real kLongTitleVersion = 9.37L;
// Alternative units are kept from this version on.
static constexpr Real kAltUnitsVersion = 9.395L;
// An int16 row count of this value announces an int32 count.
static constexpr std::int32_t kLongRowCountMark = -32765;
// Absolute row counts from this one on are written in the int32 form.
static constexpr std::int32_t kLongRowCountFrom = 32760;
static constexpr std::size_t kShortTitleCapacity = 30;
static constexpr std::size_t kLongTextCapacity = 255;
// The length byte and 30 characters; the title takes this room however short its text is.
static constexpr std::size_t kShortTitleBytes = 31;
// The sum of what ReadLongTitle consumes: 256 for the title, 256 for the equation, 40 for ten
// integers, 1 + 8 for the booleans, 70 for seven extended values and 31 for the alternative units.
// A change to that method has to change this number too.
static constexpr std::size_t kLongTitleBytes = 662;
static constexpr std::size_t kVersionTextCapacity = 15;
// Border byte, Extra byte and a two-byte colour number.
static constexpr std::size_t kRowInfoBytes = 4;
static constexpr std::size_t kCellBytes = 10 + 1;  // value and input flag
// One style byte and two bytes for the digits.
static constexpr std::size_t kFormBytes = 3;
static constexpr std::size_t kCountBytes = 4;       // before a stored text
// A stored cell text takes at most a length byte and 255 characters.
static constexpr std::int32_t kMaxCellTextBytes = 256;
// Stored column widths outside this range are replaced by the default.
static constexpr std::int32_t kMinStoredWidth = 20;
// The limit also keeps a width within the single byte it is stored in.
static constexpr std::int32_t kMaxStoredWidth = 250;
static constexpr std::int32_t kDefaultColumnWidth = 80;  // [pixel]
// Only titles this short carry a width byte in a short title.
static constexpr std::size_t kShortTitleWithWidth = 27;
// Colour bytes 1 to 7 lie below the line feed, the carriage return and the printable characters,
// so PlainTitle can recognise one at the end of a title.
static constexpr std::int32_t kMaxColourIndex = 7;

// ----------------------------------------------------------------- writing

static bool IsStringColumn(const TDataLink& link, std::int32_t kind) {
  // A Parametric column takes its type from its main-block variable, and a column whose variable
  // is not found counts as numeric. The other kinds carry the type in the link itself.
  if (kind == kParametricKind) {
    const VariableRec* var = VariableAt(*G().MainBlock, link.VarNo);
    return var && var->isStringVar;
  }
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

// The display format follows the same split as IsStringColumn: the variable's for a Parametric
// column, with the link's own as the fallback when there is no variable.
static DecForm StoredForm(const TDataLink& link, std::int32_t kind) {
  if (kind != kParametricKind) return link.LForm;
  const VariableRec* var = VariableAt(*G().MainBlock, link.VarNo);
  return var ? var->DisplayF : link.LForm;
}

// The stored title: the units of a Parametric or Integral variable, then
// the width and colour bytes that fit the short form.
static std::string StoredTitle(const TDataLink& link, std::int32_t kind) {
  std::string title = link.Title;
  if (kind == kParametricKind || kind == kIntegralKind) {
    const VariableRec* var =
        kind == kParametricKind ? VariableAt(*G().MainBlock, link.VarNo)
                                : nullptr;
    // The carriage return separates name and units, as in "Speed\r[m/s]"; ReadLookupFileBlock
    // splits the title there again.
    if (var && !var->Units.empty()) title += "\r[" + var->Units + "]";
  }
  // A title of 27 characters plus line feed, width byte and colour byte comes to exactly the 30
  // that the short form holds. From 28 characters on the width is left out, and a reader falls
  // back to the default.
  if (title.size() <= kShortTitleWithWidth) {
    std::int32_t width = link.ColWidth;
    if (width < kMinStoredWidth || width > kMaxStoredWidth) {
      width = kDefaultColumnWidth;
    }
    title += '\n';
    title += static_cast<char>(width);
  }
  if (link.BackColorIndex > 0 && link.BackColorIndex <= kMaxColourIndex) {
    title += static_cast<char>(link.BackColorIndex);
  }
  return CutText(title, kLongTextCapacity);
}

// Writes the text behind a string number rather than the number, because numbers refer to the
// string table of the running program and StoredCellValue assigns new ones on reading. A value
// that is no valid number is written as an empty text.
static void WriteCellText(ByteWriter& out, Real value) {
  const auto count = static_cast<std::int32_t>(G().StringTable.size());
  std::string text;
  // String numbers start at 1, so the table's size is itself a valid number. The test keeps cells
  // without a value, and numbers beyond the table, away from the lookup.
  if (value >= 0.0L && value <= static_cast<Real>(count)) {
    const std::optional<std::int32_t> n = RoundToInt32(value);
    if (n) text = StringTableText(*n);
  }
  text = CutText(text, kLongTextCapacity);
  // The count includes the length byte: "abc" is written as 4, 3 and the three characters, an
  // empty text as 1 and 0.
  out.PutI32(static_cast<std::int32_t>(text.size() + 1));
  out.PutU8(static_cast<std::uint8_t>(text.size()));
  for (const char c : text) out.PutU8(static_cast<std::uint8_t>(c));
}

// Row info is stored when at least one row has a colour or a border; Extra alone does not cause
// it. A colour number of -1 means no colour.
static bool HasRowInfo(const MultipleTableRec& table) {
  for (const TRowInfoItem& item : table.RowInfo) {
    if (item.ColorNo != -1 || item.Border) return true;
  }
  return false;
}

// The sign of the count tells the reader whether row info follows: 10 rows are stored as 10, or as
// -10 with info. 40000 rows become the mark followed by 40000 or -40000 as int32.
static void WriteRowCount(ByteWriter& out, std::int32_t rows, bool info) {
  const std::int32_t stored = info ? -rows : rows;
  // The int16 form ends at 32759, so a negated count cannot be mistaken for the mark -32765.
  if (rows < kLongRowCountFrom) {
    out.PutI16(stored);
    return;
  }
  out.PutI16(kLongRowCountMark);
  out.PutI32(stored);
}

// Column order in the block is title, all values, all input flags, style, digits and then the
// texts. ReadColumn reads in the same order, so the two must change together.
static void WriteColumn(ByteWriter& out, const TDataLink& link,
                        std::int32_t kind, std::int32_t rows,
                        bool with_texts) {
  out.PutCounted(StoredTitle(link, kind), kShortTitleCapacity);
  for (std::int32_t r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    // The row count comes from the table and not from this vector, so a shorter column is filled
    // up with empty cells to keep its size in the block.
    out.PutExtended(i < link.Data.size() ? link.Data[i] : kNoValue);
  }
  for (std::int32_t r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    out.PutBool(i < link.TableConst.size() && link.TableConst[i]);
  }
  const DecForm form = StoredForm(link, kind);
  const bool is_string = IsStringColumn(link, kind);
  // A string column is marked with the StrVar style whatever its own format says, since ReadColumn
  // decides by this byte whether texts follow.
  out.PutU8(static_cast<std::uint8_t>(is_string ? DecStyle::StrVar
                                                : form.Style));
  out.PutI16(form.Digits);
  if (!with_texts || !is_string) return;
  for (std::int32_t r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    WriteCellText(out, i < link.Data.size() ? link.Data[i] : kNoValue);
  }
}

}  // namespace kyv

// Writes column count, optional version text, row count, optional row info and the columns. The
// signs of the two counts announce the optional parts, so both must be known before the first byte
// goes out.
void kyv::WriteTableDataBlock(ByteWriter& out, const MultipleTableRec& table,
                              std::int32_t kind) {
  const auto columns = static_cast<std::int32_t>(table.Links.size());
  bool with_texts = false;
  for (const auto& link : table.Links) {
    with_texts = with_texts || IsStringColumn(*link, kind);
  }
  // With three columns of which one holds strings, -3 is written. The negative sign covers the
  // whole block; each column's style then tells whether it has texts.
  out.PutI16(with_texts ? -columns : columns);
  // A table without columns is stored as this zero count alone.
  if (columns == 0) return;
  if (with_texts) {
    out.PutCounted(CutText("T" + G().VersionText, kVersionTextCapacity),
                   kVersionTextCapacity);
  }
  const std::int32_t rows = table.NR;
  const bool info = HasRowInfo(table);
  WriteRowCount(out, rows, info);
  if (info) {
    for (std::int32_t r = 0; r < rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const TRowInfoItem item =
          i < table.RowInfo.size() ? table.RowInfo[i] : TRowInfoItem{};
      out.PutBool(item.Border);
      out.PutBool(item.Extra);
      out.PutI16(item.ColorNo);
    }
  }
  for (const auto& link : table.Links) {
    WriteColumn(out, *link, kind, rows, with_texts);
  }
}

namespace kyv {

// ----------------------------------------------------------------- reading

static void RaiseDamagedBlock() {
  // Sets the error and plays its sound but does not stop anything: the caller still has to return.
  // Sound numbers start at 1, hence the index.
  SetError(kErrUnexpectedFileRead);
  PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

// The fields have a fixed order and together fill kLongTitleBytes, the amount ReadColumn has
// checked for beforehand.
static void ReadLongTitle(ByteReader& in, StoredColumn& column) {
  column.title = in.GetCounted(kLongTextCapacity);
  column.equation = in.GetCounted(kLongTextCapacity);
  for (std::int32_t& v : column.ints) v = in.GetI32();
  column.show_alt_units = in.GetBool();
  for (bool& b : column.bools) b = in.GetBool();
  for (Real& e : column.ext) e = in.GetExtended();
  column.alt_units = in.GetCounted(kShortTitleCapacity);
}

// A short title whose length byte exceeds its 30 characters is taken as 30.
static std::string ReadShortTitle(ByteReader& in) {
  const std::size_t n = in.GetU8();
  std::string title;
  // All 30 characters are consumed whatever the length byte says, because the first cell value
  // starts right behind them.
  for (std::size_t i = 0; i < kShortTitleCapacity; ++i) {
    title += static_cast<char>(in.GetU8());
  }
  title.resize(n < kShortTitleCapacity ? n : kShortTitleCapacity);
  return title;
}

// One stored cell text; false for a damaged count.
static bool ReadCellText(ByteReader& in, std::string& text) {
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n < 1 || n > kMaxCellTextBytes ||
      static_cast<std::size_t>(n) > in.remaining()) {
    return false;
  }
  // The length byte is part of the count, so a count of 4 allows a length of at most 3.
  const std::size_t length = in.GetU8();
  if (length > static_cast<std::size_t>(n - 1)) return false;
  text.clear();
  // Consumes the full count but keeps just the first `length` characters, so the next text is
  // found even when this one has spare bytes behind it.
  for (std::int32_t i = 1; i < n; ++i) {
    const auto c = static_cast<char>(in.GetU8());
    if (static_cast<std::size_t>(i) <= length) text += c;
  }
  return in.ok();
}

// An unknown style becomes Auto. The digits are read before the style is judged, which keeps the
// reader in step with the block.
static DecForm ReadForm(ByteReader& in) {
  const std::uint8_t style = in.GetU8();
  const std::int32_t digits = in.GetI16();
  if (style >= kDecStyleCount) return DecForm{DecStyle::Auto, digits};
  return DecForm{static_cast<DecStyle>(style), digits};
}

// Reads one column, with the title form chosen by `version`. Ten rows under a short title need 31
// + 110 + 3 = 144 bytes before any texts.
static bool ReadColumn(ByteReader& in, StoredColumn& column, std::int32_t rows,
                       Real version, bool with_texts) {
  const auto n = static_cast<std::size_t>(rows);
  const std::size_t title_bytes =
      version >= kLongTitleVersion ? kLongTitleBytes : kShortTitleBytes;
  // Checked before the rows are allocated.
  if (in.remaining() < title_bytes + n * kCellBytes + kFormBytes) return false;
  if (version >= kLongTitleVersion) {
    ReadLongTitle(in, column);
    // Blocks from 9.37 up to 9.395 have the field in their bytes, so it must be read, but its
    // content is not used.
    if (version < kAltUnitsVersion) column.alt_units.clear();
  } else {
    column.title = ReadShortTitle(in);
  }
  column.values.resize(n);
  for (Real& v : column.values) v = in.GetExtended();
  column.flags.resize(n);
  for (std::size_t r = 0; r < n; ++r) column.flags[r] = in.GetU8() == 1;
  column.form = ReadForm(in);
  if (!in.ok()) return false;
  // The same condition as in WriteColumn: texts follow when the block announces them and this
  // column has the string style.
  if (!with_texts || column.form.Style != DecStyle::StrVar) return true;
  // Each text takes at least its count and length byte.
  if (in.remaining() < n * (kCountBytes + 1)) return false;
  column.texts.resize(n);
  for (std::string& text : column.texts) {
    if (!ReadCellText(in, text)) return false;
  }
  return true;
}

// Undoes WriteRowCount. The mark has to be tested before the sign, being negative itself. A stored
// -10 gives 10 rows with row info.
static bool ReadRowCount(ByteReader& in, std::int32_t& rows, bool& info) {
  rows = in.GetI16();
  if (rows == kLongRowCountMark) rows = in.GetI32();
  // Zero rows are refused, and so is INT32_MIN, whose negation below would overflow.
  if (!in.ok() || rows == 0 || rows == INT32_MIN) return false;
  info = rows < 0;
  if (info) rows = -rows;
  return true;
}

// Reads the whole block; false for an empty block (no columns) without an
// error, or with the error set for a damaged one.
static bool ReadStoredBlock(ByteReader& in, Real version, StoredBlock& block) {
  std::int32_t columns = in.GetI16();
  if (!in.ok()) {
    RaiseDamagedBlock();
    return false;
  }
  // No error is set here; both callers turn the empty block into one.
  if (columns == 0) return false;
  const bool with_texts = columns < 0;
  if (with_texts) {
    columns = -columns;
    // The version text takes 15 characters and a length byte and is not evaluated; the variant
    // depends on `version` alone.
    in.Skip(kVersionTextCapacity + 1);
  }
  bool info = false;
  if (!ReadRowCount(in, block.rows, info)) {
    RaiseDamagedBlock();
    return false;
  }
  const auto n = static_cast<std::size_t>(block.rows);
  // The rows of every column must fit before anything is allocated.
  const std::size_t row_bytes = (info ? kRowInfoBytes : 0) +
                                static_cast<std::size_t>(columns) * kCellBytes;
  // Dividing the remaining bytes avoids a product that could overflow with a damaged row count.
  // Three columns with row info need 4 + 33 = 37 bytes per row, and the divisor cannot be zero
  // because there is at least one column.
  if (n > in.remaining() / row_bytes) {
    RaiseDamagedBlock();
    return false;
  }
  if (info) {
    block.row_info.resize(n);
    for (TRowInfoItem& item : block.row_info) {
      item.Border = in.GetU8() != 0;
      item.Extra = in.GetU8() != 0;
      item.ColorNo = static_cast<std::int16_t>(in.GetI16());
    }
  }
  block.columns.resize(static_cast<std::size_t>(columns));
  for (StoredColumn& column : block.columns) {
    // The check above covered the cells alone; ReadColumn tests again with title, format and texts
    // included.
    if (!ReadColumn(in, column, block.rows, version, with_texts)) {
      RaiseDamagedBlock();
      return false;
    }
  }
  return true;
}

// Splits off the width byte behind a line feed and a trailing colour byte.
static std::string PlainTitle(std::string title, std::int32_t* width,
                              std::int32_t* colour) {
  // For "Speed", line feed, width 100 and colour 3, the line feed and width are taken out first;
  // the colour then stands at the end and is removed, leaving "Speed". Units behind a carriage
  // return stay in the title.
  const std::size_t lf = title.find('\n');
  if (lf != std::string::npos) {
    // Without a width byte the target is left as it is, so the caller must have put a default
    // there.
    if (width && lf + 1 < title.size()) {
      const auto w = static_cast<unsigned char>(title[lf + 1]);
      *width = w < kMinStoredWidth || w > kMaxStoredWidth
                   ? kDefaultColumnWidth
                   : static_cast<std::int32_t>(w);
    }
    title.erase(lf, 2);
  }
  while (!title.empty() && title.back() == '\0') title.pop_back();
  if (!title.empty() && title.back() >= 1 && title.back() <= kMaxColourIndex) {
    if (colour) *colour = title.back();
    title.pop_back();
  }
  return title;
}

// Texts are present just for string columns of a block with texts; they enter the string table
// here and the cell gets the new number. Callers check HasError after each column.
static Real StoredCellValue(const StoredColumn& column, std::size_t r) {
  if (column.texts.empty()) return column.values[r];
  return static_cast<Real>(StoreStringValue(column.texts[r]));
}

// Needs a link whose Data and TableConst already hold `rows` entries; they are assigned by index
// and not enlarged.
static void TakeColumn(const StoredColumn& stored, std::int32_t rows,
                       std::int32_t number, TDataLink& link) {
  link.Column = number;
  link.VarNo = number;
  // Set before PlainTitle, which changes the width just when the title carries one.
  link.ColWidth = kDefaultColumnWidth;
  link.Title = PlainTitle(stored.title, &link.ColWidth, &link.BackColorIndex);
  link.Equation = stored.equation;
  link.DataXTRAInts = stored.ints;
  link.ShowAltUnits = stored.show_alt_units;
  link.DataXTRABools = stored.bools;
  link.DataXTRAEXT = stored.ext;
  link.AltUnits = stored.alt_units;
  link.LForm = stored.form;
  link.isStrVar = stored.form.Style == DecStyle::StrVar;
  for (std::int32_t r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    link.Data[i] = StoredCellValue(stored, i);
    link.TableConst[i] = stored.flags[i];
  }
}

}  // namespace kyv

// The caller must start with no error set: an older one would keep an empty block from being
// reported and would make the check after the first column give up a good table.
std::unique_ptr<kyv::MultipleTableRec> kyv::ReadLookupTableBlock(
    ByteReader& in, Real version) {
  try {
    StoredBlock block;
    if (!ReadStoredBlock(in, version, block)) {
      if (!HasError()) RaiseDamagedBlock();
      return nullptr;
    }
    auto table = std::make_unique<MultipleTableRec>();
    table->NR = block.rows;
    table->NC = static_cast<std::int32_t>(block.columns.size());
    table->RowInfo = std::move(block.row_info);
    for (std::size_t c = 0; c < block.columns.size(); ++c) {
      std::unique_ptr<TDataLink> link = NewDataLink(block.rows, kLookupTag);
      if (!link) return nullptr;
      TakeColumn(block.columns[c], block.rows,
                 static_cast<std::int32_t>(c + 1), *link);
      if (HasError()) return nullptr;
      // The table takes over the link; on an early return the columns gathered so far are freed
      // with it.
      table->Links.push_back(std::move(link));
    }
    return table;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}

void kyv::ReadLookupFileBlock(ByteReader& in, LookupFileRec& file,
                              Real version) {
  // Emptied first, so that a block refused below leaves no columns of an earlier read behind.
  file.Columns.clear();
  try {
    StoredBlock block;
    if (!ReadStoredBlock(in, version, block)) {
      if (!HasError()) RaiseDamagedBlock();
      return;
    }
    file.NRows = block.rows;
    file.NColumns = static_cast<std::int32_t>(block.columns.size());
    file.LastReloadCheck = G().clock->TickCount();
    file.Columns.resize(block.columns.size());
    for (std::size_t c = 0; c < block.columns.size(); ++c) {
      const StoredColumn& stored = block.columns[c];
      ColumnDataRec& column = file.Columns[c];
      column.ColumnNo = static_cast<std::int32_t>(c + 1);
      // Cuts the title at the line feed, which drops the width byte and whatever follows it. A
      // title without a line feed is taken whole.
      const std::string title = stored.title.substr(0, stored.title.find('\n'));
      const std::size_t cr = title.find('\r');
      // "Speed\r[m/s]" gives the name "Speed" and the units "[m/s]", brackets included. Without a
      // carriage return the whole title is the name and the units stay unset.
      column.theColumnName = CutText(title.substr(0, cr), kShortTitleCapacity);
      if (cr != std::string::npos) {
        column.theColumnUnits =
            CutText(title.substr(cr + 1), kShortTitleCapacity);
      }
      column.DataXTRAInts = stored.ints;
      column.ShowAltUnits = stored.show_alt_units;
      column.DataXTRABools = stored.bools;
      column.DataXTRAEXT = stored.ext;
      column.theDisplay = stored.form;
      column.isStrVar = stored.form.Style == DecStyle::StrVar;
      column.theData.resize(static_cast<std::size_t>(block.rows));
      for (std::size_t r = 0; r < column.theData.size(); ++r) {
        column.theData[r] = StoredCellValue(stored, r);
      }
      if (HasError()) return;
    }
  } catch (const std::bad_alloc&) {
    // Memory may run out after some columns are filled, so the partial result is dropped before
    // the report.
    file.Columns.clear();
    ReportOutOfMemory();
  }
}
