// TableDataBlock.cpp - writing and reading the stored table data block.
#include "tables/data/TableDataBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// A column as the block stores it, before it goes to its destination.
struct StoredColumn {
  std::string title;  // with the width and colour bytes, when stored
  std::string equation;
  std::array<std::int32_t, 10> ints{};
  bool show_alt_units = false;
  std::array<bool, 8> bools{};
  std::array<Real, 7> ext{kNotSet, kNotSet, kNotSet, kNotSet,
                          kNotSet, kNotSet, kNotSet};
  std::string alt_units;
  std::vector<Real> values;  // one per row
  std::vector<bool> flags;   // input flag of each row
  DecForm form{DecStyle::Auto, 3};
  bool has_form = false;           // the block stores the column's format
  std::vector<std::string> texts;  // string cells, when the block has them
};

// A row information item as stored, kept raw for its range check.
struct StoredRowInfo {
  std::uint8_t border = 0;
  std::uint8_t extra = 0;
  std::int16_t colour = -1;
};

struct StoredBlock;

// Whether string cells follow column `c`, asked once its title and values
// are read.
using TextColumnTest =
    std::function<bool(StoredBlock&, std::size_t, const StoredColumn&)>;

// Which variants a read expects.
struct BlockLayout {
  Real version = 0.0L;
  bool var_list = false;     // Parametric in a document or .PAR file
  bool first_index = false;  // Arrays in a document
  bool forms = true;         // every column stores its format
  TextColumnTest texts;      // empty: a column of format style 4
};

struct StoredBlock {
  std::int32_t rows = 0;
  std::vector<StoredColumn> columns;
  std::vector<StoredRowInfo> row_info;  // empty when not stored
  std::vector<std::int32_t> var_numbers;
  std::int32_t first_index = 0;
};

}  // namespace

// Titles with the column extras are stored from this version on.
static constexpr Real kLongTitleVersion = 9.37L;
// Alternative units are kept from this version on.
static constexpr Real kAltUnitsVersion = 9.395L;
// Writers of versions strictly between these stored empty cells as a
// value of 1.78e308 or above.
static constexpr Real kHugeEmptyAfter = 9.36925L;
static constexpr Real kHugeEmptyBefore = 9.3694L;
static constexpr Real kHugeEmptyValue = 1.78e308L;
// Writers before this version stored empty cells as 9.99e98.
static constexpr Real kOldEmptyBefore = 4.72L;
static constexpr Real kOldEmptyValue = 9.99e98L;
// An int16 row count of this value announces an int32 count.
static constexpr std::int32_t kLongRowCountMark = -32765;
// Absolute row counts from this one on are written in the int32 form.
static constexpr std::int32_t kLongRowCountFrom = 32760;
static constexpr std::size_t kShortTitleCapacity = 30;
static constexpr std::size_t kTableDataBlockLongTextCapacity = 255;
static constexpr std::size_t kShortTitleBytes = 31;
static constexpr std::size_t kLongTitleBytes = 662;
static constexpr std::size_t kVersionTextCapacity = 15;
static constexpr std::size_t kRowInfoBytes = 4;
static constexpr std::size_t kVarNumberBytes = 2;
static constexpr std::size_t kCellBytes = 10 + 1;  // value and input flag
static constexpr std::size_t kFormBytes = 3;
static constexpr std::size_t kCountBytes = 4;  // before a stored text
// A stored cell text takes at most a length byte and 255 characters.
static constexpr std::int32_t kMaxCellTextBytes = 256;
// Stored column widths outside this range are replaced by the default.
static constexpr std::int32_t kMinStoredWidth = 20;
static constexpr std::int32_t kMaxStoredWidth = 250;
// Widths are stored for a screen of this resolution.
static constexpr std::int32_t kStoredPixelsPerInch = 96;
// Only titles this short carry a width byte in a short title; from the
// long form on, titles shorter than kLongTitleWithWidth do.
static constexpr std::size_t kShortTitleWithWidth = 27;
static constexpr std::size_t kLongTitleWithWidth = 250;
static constexpr std::int32_t kMaxColourIndex = 7;
// Row information beyond these is damaged and read as zeros.
static constexpr std::int32_t kMaxRowColour = 32;
static constexpr std::uint8_t kMaxBorderByte = 1;
// Longest variable name a stored Parametric title can match.
static constexpr std::size_t kMaxVariableName = 30;

// ----------------------------------------------------------------- writing

static const VariableRec* TableDataBlockMainVariable(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

static bool IsStringColumn(const TDataLink& link, std::int32_t kind) {
  if (kind == kParametricKind) {
    const VariableRec* var = TableDataBlockMainVariable(link.VarNo);
    return var && var->isStringVar;
  }
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

static DecForm StoredForm(const TDataLink& link, std::int32_t kind) {
  if (kind != kParametricKind) return link.LForm;
  const VariableRec* var = TableDataBlockMainVariable(link.VarNo);
  return var ? var->DisplayF : link.LForm;
}

// The column width at 96 pixels per inch, or the default width.
static std::int32_t StoredWidth(std::int32_t width) {
  const std::int32_t ppi = G().ScreenPixelsPerInch;
  if (ppi > 0) {
    width = static_cast<std::int32_t>(std::lround(
        static_cast<double>(width) * kStoredPixelsPerInch / ppi));
  }
  if (width < kMinStoredWidth || width > kMaxStoredWidth) {
    return kDefaultColumnWidth;
  }
  return width;
}

// The stored title: the units of a Parametric or Integral variable in a
// stand-alone file, then the width and colour bytes.
static std::string StoredTitle(const TDataLink& link, std::int32_t kind,
                               bool stand_alone, Real version) {
  std::string title = link.Title;
  if (stand_alone && (kind == kParametricKind || kind == kIntegralKind) &&
      link.VarNo != kIntegralColumnVarNo) {
    const VariableRec* var = TableDataBlockMainVariable(link.VarNo);
    if (var && !var->Units.empty()) title += "\r[" + var->Units + "]";
  }
  if (title.size() <= kShortTitleWithWidth ||
      (version > kLongTitleVersion && title.size() < kLongTitleWithWidth)) {
    title += '\n';
    title += static_cast<char>(StoredWidth(link.ColWidth));
  }
  if (link.BackColorIndex > 0 && link.BackColorIndex <= kMaxColourIndex) {
    title += static_cast<char>(link.BackColorIndex);
  }
  return CutText(title, kTableDataBlockLongTextCapacity);
}

static void WriteCellText(ByteWriter& out, Real value) {
  const auto count = static_cast<std::int32_t>(G().StringTable.size());
  std::string text;
  if (value >= 0.0L && value <= static_cast<Real>(count)) {
    const std::optional<std::int32_t> n = RoundToInt32(value);
    if (n) text = StringTableText(*n);
  }
  text = CutText(text, kTableDataBlockLongTextCapacity);
  out.PutI32(static_cast<std::int32_t>(text.size() + 1));
  out.PutU8(static_cast<std::uint8_t>(text.size()));
  for (const char c : text) out.PutU8(static_cast<std::uint8_t>(c));
}

static bool HasRowInfo(const MultipleTableRec& table) {
  for (const TRowInfoItem& item : table.RowInfo) {
    if (item.ColorNo != -1 || item.Border) return true;
  }
  return false;
}

static void WriteRowCount(ByteWriter& out, std::int32_t rows, bool info) {
  const std::int32_t stored = info ? -rows : rows;
  if (rows < kLongRowCountFrom) {
    out.PutI16(stored);
    return;
  }
  out.PutI16(kLongRowCountMark);
  out.PutI32(stored);
}

static void WriteTitle(ByteWriter& out, const TDataLink& link,
                       const std::string& title, Real version) {
  if (version < kLongTitleVersion) {
    out.PutCounted(title, kShortTitleCapacity);
    return;
  }
  out.PutCounted(title, kTableDataBlockLongTextCapacity);
  out.PutCounted(CutText(link.Equation, kTableDataBlockLongTextCapacity),
                 kTableDataBlockLongTextCapacity);
  for (const std::int32_t v : link.DataXTRAInts) out.PutI32(v);
  out.PutBool(link.ShowAltUnits);
  for (const bool b : link.DataXTRABools) out.PutBool(b);
  for (const Real e : link.DataXTRAEXT) out.PutExtended(e);
  out.PutCounted(CutText(link.AltUnits, kShortTitleCapacity),
                 kShortTitleCapacity);
}

struct ColumnWrite {
  std::int32_t kind = 0;
  std::int32_t rows = 0;
  bool stand_alone = true;
  bool with_texts = false;
  Real version = 0.0L;
};

static void WriteColumn(ByteWriter& out, const TDataLink& link,
                        const ColumnWrite& w) {
  WriteTitle(out, link, StoredTitle(link, w.kind, w.stand_alone, w.version),
             w.version);
  for (std::int32_t r = 0; r < w.rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    out.PutExtended(i < link.Data.size() ? link.Data[i] : kNoValue);
  }
  for (std::int32_t r = 0; r < w.rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    out.PutBool(i < link.TableConst.size() && link.TableConst[i]);
  }
  const bool is_string = IsStringColumn(link, w.kind);
  if (w.kind != kParametricKind || w.stand_alone) {
    const DecForm form = StoredForm(link, w.kind);
    out.PutU8(static_cast<std::uint8_t>(is_string ? DecStyle::StrVar
                                                  : form.Style));
    out.PutI16(form.Digits);
  }
  if (!w.with_texts || !is_string) return;
  for (std::int32_t r = 0; r < w.rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    WriteCellText(out, i < link.Data.size() ? link.Data[i] : kNoValue);
  }
}

static std::int32_t ArraysFirstIndexOf(const MultipleTableRec& table) {
  const TableWindowActions& window = TableWindowHooks();
  if (window.ArraysFirstIndex) return window.ArraysFirstIndex(table);
  return table.MinArrayNumber;
}

}  // namespace kyv

void kyv::WriteTableData(ByteWriter& out, const MultipleTableRec& table,
                         std::int32_t kind, bool stand_alone, Real version) {
  const auto columns = static_cast<std::int32_t>(table.Links.size());
  ColumnWrite w{kind, table.NR, stand_alone, false, version};
  for (const auto& link : table.Links) {
    w.with_texts = w.with_texts || IsStringColumn(*link, kind);
  }
  out.PutI16(w.with_texts ? -columns : columns);
  if (columns == 0) return;
  if (w.with_texts) {
    out.PutCounted(CutText("T" + G().VersionText, kVersionTextCapacity),
                   kVersionTextCapacity);
  }
  const bool info = HasRowInfo(table);
  WriteRowCount(out, w.rows, info);
  out.Reserve(static_cast<std::size_t>(w.rows) *
              (kRowInfoBytes + kCellBytes * table.Links.size()));
  if (info) {
    for (std::int32_t r = 0; r < w.rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const TRowInfoItem item =
          i < table.RowInfo.size() ? table.RowInfo[i] : TRowInfoItem{};
      out.PutBool(item.Border);
      out.PutBool(item.Extra);
      out.PutI16(item.ColorNo);
    }
  }
  if (!stand_alone && kind == kParametricKind) {
    for (const auto& link : table.Links) out.PutI16(link->VarNo);
  }
  if (!stand_alone && kind == kArraysKind) {
    out.PutI16(ArraysFirstIndexOf(table));
  }
  for (const auto& link : table.Links) WriteColumn(out, *link, w);
}

void kyv::WriteCurrentTableData(ByteWriter& out, std::int32_t tag,
                                bool stand_alone, Real version) {
  const std::int32_t kind = TagTableKind(tag);
  bool shown = TableWindowView(kind) != nullptr;
  if (shown && kind == kArraysKind) {
    const std::int32_t tab = ArrayTablePosition("Main", nullptr);
    if (tab == 0) shown = false;
    if (shown && TableWindowHooks().ShowTab)
      TableWindowHooks().ShowTab(kind, tab - 1);
  }
  if (shown) StoreShownTable(kind);  // the kind's counts are current
  const MultipleTableRec* table = shown ? CurrentTableOfKind(kind) : nullptr;
  if (!table) {
    out.PutI16(0);
    return;
  }
  WriteTableData(out, *table, kind, stand_alone, version);
  if (kind == kParametricKind) {
    Globals& g = G();
    g.ParametricColumnVars.clear();
    for (const auto& link : table->Links) {
      g.ParametricColumnVars.push_back(link->VarNo);
    }
  }
}

void kyv::WriteTableDataBlock(ByteWriter& out, const MultipleTableRec& table,
                              std::int32_t kind) {
  WriteTableData(out, table, kind, /*stand_alone=*/true, kLktWriteVersion);
}

namespace kyv {

// ----------------------------------------------------------------- reading

static void RaiseDamagedBlock() {
  SetError(kErrUnexpectedFileRead);
  PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

static void ReadLongTitle(ByteReader& in, StoredColumn& column) {
  column.title = in.GetCounted(kTableDataBlockLongTextCapacity);
  column.equation = in.GetCounted(kTableDataBlockLongTextCapacity);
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
  const std::size_t length = in.GetU8();
  if (length > static_cast<std::size_t>(n - 1)) return false;
  text.clear();
  for (std::int32_t i = 1; i < n; ++i) {
    const auto c = static_cast<char>(in.GetU8());
    if (static_cast<std::size_t>(i) <= length) text += c;
  }
  return in.ok();
}

static DecForm ReadForm(ByteReader& in) {
  const std::uint8_t style = in.GetU8();
  const std::int32_t digits = in.GetI16();
  if (style >= kDecStyleCount) return DecForm{DecStyle::Auto, digits};
  return DecForm{static_cast<DecStyle>(style), digits};
}

static bool HasTexts(const BlockLayout& layout, StoredBlock& block,
                     std::size_t c, const StoredColumn& column) {
  if (layout.texts) return layout.texts(block, c, column);
  return column.form.Style == DecStyle::StrVar;
}

static bool ReadColumn(ByteReader& in, const BlockLayout& layout,
                       StoredBlock& block, std::size_t c, bool with_texts) {
  StoredColumn& column = block.columns[c];
  const auto n = static_cast<std::size_t>(block.rows);
  const bool long_title = layout.version >= kLongTitleVersion;
  const std::size_t title_bytes =
      long_title ? kLongTitleBytes : kShortTitleBytes;
  // Checked before the rows are allocated.
  if (in.remaining() <
      title_bytes + n * kCellBytes + (layout.forms ? kFormBytes : 0)) {
    return false;
  }
  if (long_title) {
    ReadLongTitle(in, column);
    if (layout.version < kAltUnitsVersion) column.alt_units.clear();
  } else {
    column.title = ReadShortTitle(in);
  }
  column.values.resize(n);
  for (Real& v : column.values) v = in.GetExtended();
  column.flags.resize(n);
  for (std::size_t r = 0; r < n; ++r) column.flags[r] = in.GetU8() == 1;
  column.has_form = layout.forms;
  if (layout.forms) column.form = ReadForm(in);
  if (!in.ok()) return false;
  // Asked for every column: a Parametric table matched by name finds each
  // column's variable here.
  const bool texts = HasTexts(layout, block, c, column);
  if (HasError()) return false;
  if (!with_texts || !texts) return true;
  // Each text takes at least its count and length byte.
  if (in.remaining() / (kCountBytes + 1) < n) return false;
  column.texts.resize(n);
  for (std::string& text : column.texts) {
    if (!ReadCellText(in, text)) return false;
  }
  return true;
}

static bool ReadRowCount(ByteReader& in, std::int32_t& rows, bool& info) {
  rows = in.GetI16();
  if (rows == kLongRowCountMark) rows = in.GetI32();
  if (!in.ok() || rows == 0 || rows == INT32_MIN) return false;
  info = rows < 0;
  if (info) rows = -rows;
  return true;
}

// Reads the whole block; false for an empty block (no columns) without an
// error, or with the error set for a damaged one.
static bool ReadStoredBlock(ByteReader& in, const BlockLayout& layout,
                            StoredBlock& block) {
  std::int32_t columns = in.GetI16();
  if (!in.ok()) {
    RaiseDamagedBlock();
    return false;
  }
  if (columns == 0) return false;
  const bool with_texts = columns < 0;
  if (with_texts) {
    columns = -columns;
    in.Skip(kVersionTextCapacity + 1);
  }
  bool info = false;
  if (!ReadRowCount(in, block.rows, info)) {
    RaiseDamagedBlock();
    return false;
  }
  const auto n = static_cast<std::size_t>(block.rows);
  const auto c = static_cast<std::size_t>(columns);
  // The rows of every column must fit before anything is allocated.
  const std::size_t row_bytes = (info ? kRowInfoBytes : 0) + c * kCellBytes;
  if (n > in.remaining() / row_bytes) {
    RaiseDamagedBlock();
    return false;
  }
  if (info) {
    block.row_info.resize(n);
    for (StoredRowInfo& item : block.row_info) {
      item.border = in.GetU8();
      item.extra = in.GetU8();
      item.colour = static_cast<std::int16_t>(in.GetI16());
    }
  }
  if (layout.var_list) {
    if (in.remaining() < c * kVarNumberBytes) {
      RaiseDamagedBlock();
      return false;
    }
    block.var_numbers.resize(c);
    for (std::int32_t& v : block.var_numbers) v = in.GetI16();
  }
  if (layout.first_index) block.first_index = in.GetI16();
  block.columns.resize(c);
  for (std::size_t i = 0; i < c; ++i) {
    if (!ReadColumn(in, layout, block, i, with_texts)) {
      if (!HasError()) RaiseDamagedBlock();
      return false;
    }
  }
  return true;
}

// The title without its width byte (behind a line feed) and trailing
// colour byte; `width` gets the stored width in pixels, 0 for none.
static std::string PlainTitle(std::string title, std::int32_t* width,
                              std::int32_t* colour) {
  const std::size_t lf = title.find('\n');
  if (lf != std::string::npos) {
    if (width && lf + 1 < title.size()) {
      *width = static_cast<unsigned char>(title[lf + 1]);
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

// A stored width for this screen; the default for one out of range or a
// default layout.
static std::int32_t ScreenWidth(std::int32_t stored, bool default_layout) {
  if (default_layout || stored < kMinStoredWidth || stored > kMaxStoredWidth) {
    return kDefaultColumnWidth;
  }
  const std::int32_t ppi = G().ScreenPixelsPerInch;
  if (ppi <= 0) return stored;
  return static_cast<std::int32_t>(
      std::lround(static_cast<double>(stored) * ppi / kStoredPixelsPerInch));
}

// Empty cells as older writers stored them.
static Real ConvertedValue(Real v, Real version) {
  if (version > kHugeEmptyAfter && version < kHugeEmptyBefore &&
      v >= kHugeEmptyValue) {
    return kNoValue;
  }
  if (version < kOldEmptyBefore && (std::isnan(v) || v == kOldEmptyValue)) {
    return kNoValue;
  }
  return v;
}

static Real StoredCellValue(const StoredColumn& column, std::size_t r,
                            Real version) {
  if (column.texts.empty()) return ConvertedValue(column.values[r], version);
  return static_cast<Real>(StoreStringValue(column.texts[r]));
}

static void TakeExtras(const StoredColumn& stored, TDataLink& link) {
  link.Equation = stored.equation;
  link.DataXTRAInts = stored.ints;
  link.ShowAltUnits = stored.show_alt_units;
  link.DataXTRABools = stored.bools;
  link.DataXTRAEXT = stored.ext;
  link.AltUnits = stored.alt_units;
}

// Fills a column the table setup made; `kind` decides what the file or
// the column's variable gives.
static void TakeColumn(const StoredColumn& stored, std::int32_t rows,
                       std::int32_t kind, const TableReadOptions& options,
                       TDataLink& link) {
  std::int32_t width = 0;
  std::int32_t colour = 0;
  std::string title = PlainTitle(stored.title, &width, &colour);
  if (width != 0 || options.default_layout) {
    link.ColWidth = ScreenWidth(width, options.default_layout);
  }
  link.BackColorIndex = colour;
  if (kind != kParametricKind) link.Title = std::move(title);
  TakeExtras(stored, link);
  if (stored.has_form) {
    link.LForm = stored.form;
    link.isStrVar = stored.form.Style == DecStyle::StrVar;
  }
  if (kind == kIntegralKind) {
    link.VarNo = kIntegralColumnVarNo;
    link.VarNoCopy = 0;
  }
  for (std::int32_t r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    link.Data[i] = StoredCellValue(stored, i, options.version);
    link.TableConst[i] = stored.flags[i];
  }
}

// A name a stored Parametric title may give a new main-block variable.
static bool IsStorableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxVariableName) return false;
  const char first = name.front();
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
    return false;
  }
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c >= 128) return false;
  }
  return true;
}

// The main-block variable a stored Parametric column names, added when
// new; 0 with the error set for a name no variable can have.
static std::int32_t MatchVariable(const StoredColumn& column) {
  Globals& g = G();
  const std::string name = PlainTitle(column.title, nullptr, nullptr);
  if (!IsStorableName(name) || !g.MainBlock) {
    RaiseDamagedBlock();
    return 0;
  }
  BlockRec& main = *g.MainBlock;
  std::int32_t var_no = GetVarNo(main, name);
  if (var_no > 0 || HasError()) return var_no;
  AddVariable(main, name);
  if (HasError()) return 0;
  return g.MainBlock->NVars;
}

static bool IsStringVariable(std::int32_t var_no) {
  const VariableRec* var = TableDataBlockMainVariable(var_no);
  return var && var->isStringVar;
}

// Parametric columns in a document carry string cells when their
// variable is a string variable; the others by their stored format.
static BlockLayout LayoutOf(std::int32_t kind, Real version) {
  BlockLayout layout;
  layout.version = version;
  layout.var_list = kind == kParametricKind;
  layout.first_index = kind == kArraysKind;
  layout.forms = kind != kParametricKind;
  if (kind != kParametricKind) return layout;
  layout.texts = [](StoredBlock& block, std::size_t c, const StoredColumn&) {
    return IsStringVariable(block.var_numbers[c]);
  };
  return layout;
}

// Row information as stored, with damaged items as zeros.
static void TakeRowInfo(const StoredBlock& block, bool default_layout,
                        MultipleTableRec& table) {
  const std::size_t n =
      std::min(block.row_info.size(), table.RowInfo.size());
  for (std::size_t i = 0; i < n; ++i) {
    const StoredRowInfo& s = block.row_info[i];
    if (default_layout || s.colour > kMaxRowColour ||
        s.border > kMaxBorderByte) {
      table.RowInfo[i] = TRowInfoItem{false, false, 0};
      continue;
    }
    table.RowInfo[i] = TRowInfoItem{s.border != 0, s.extra != 0, s.colour};
  }
}

// The window of `kind` with a new table for the block's counts.
static MultipleTableRec* PrepareTable(std::int32_t kind,
                                      const StoredBlock& block) {
  Globals& g = G();
  const auto k = static_cast<std::size_t>(kind);
  const TableWindowActions& window = TableWindowHooks();
  if (kind == kArraysKind && window.DisposeTables)
    window.DisposeTables(kArraysKind);
  g.TableNR[k] = block.rows;
  g.TableNC[k] = static_cast<std::int32_t>(block.columns.size());
  if (kind == kParametricKind) {
    g.ParametricColumnVars = block.var_numbers;
    g.TableRunFirst = 1;
    g.TableRunLast = block.rows;
  }
  return window.NewTable ? window.NewTable(kind) : nullptr;
}

static MultipleTableRec* BuildTable(std::int32_t kind, const StoredBlock& block,
                                    const TableReadOptions& options) {
  MultipleTableRec* table = PrepareTable(kind, block);
  if (!table) return nullptr;
  const TableWindowActions& window = TableWindowHooks();
  if (kind == kArraysKind && window.ShowArraysFrom)
    window.ShowArraysFrom(block.first_index);
  TakeRowInfo(block, options.default_layout, *table);
  if (table->Links.size() != block.columns.size()) {
    SetError(kErrUnexpectedFileRead);
    return nullptr;
  }
  for (std::size_t c = 0; c < block.columns.size(); ++c) {
    TakeColumn(block.columns[c], block.rows, kind, options, *table->Links[c]);
  }
  if (kind == kParametricKind && G().FormatInfo.ShowSum) {
    if (const TableCellView* view = TableWindowView(kind)) {
      for (const auto& link : table->Links) FillSumAvg(*view, link->Column);
    }
  }
  StoreShownTable(kind);
  return table;
}

// Reads the stored block of a Parametric table matched by name: each
// column's variable is found or made before its string cells are read.
static bool ReadByName(ByteReader& in, Real version, StoredBlock& block) {
  BlockLayout layout = LayoutOf(kParametricKind, version);
  layout.texts = [](StoredBlock& b, std::size_t c,
                    const StoredColumn& column) {
    b.var_numbers[c] = MatchVariable(column);
    return IsStringVariable(b.var_numbers[c]);
  };
  return ReadStoredBlock(in, layout, block);
}

}  // namespace kyv

kyv::MultipleTableRec* kyv::ReadTableData(ByteReader& in, std::int32_t tag,
                                          const TableReadOptions& options) {
  const bool by_name = tag == kParametricByNameTag;
  const std::int32_t kind = TagTableKind(by_name ? kParametricTag : tag);
  if (kind == 0) return nullptr;
  try {
    StoredBlock block;
    const bool read =
        by_name ? ReadByName(in, options.version, block)
                : ReadStoredBlock(in, LayoutOf(kind, options.version),
                                  block);
    if (!read) return nullptr;
    return BuildTable(kind, block, options);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}

namespace kyv {

// Fresh values and flags for `slots` cells; what the column carried of
// another run goes.
static void RenewColumn(TDataLink& link, std::size_t slots) {
  link.Data.assign(slots, kNoValue);
  link.TableConst.assign(slots, true);
  link.UncertaintyPos = kNoUncertaintyPos;
  link.UncertData.clear();
  link.Equation.clear();
  link.CopyData.clear();
  link.CopyTableConst.clear();
}

}  // namespace kyv

kyv::MultipleTableRec* kyv::ReadLegacyIntegralBlock(
    ByteReader& in, const TableReadOptions& options) {
  Globals& g = G();
  try {
    StoredBlock block;
    if (!ReadStoredBlock(in, LayoutOf(kIntegralKind, options.version),
                         block)) {
      return nullptr;
    }
    MultipleTableRec* table = TableWindowView(kIntegralKind)
                                  ? CurrentTableOfKind(kIntegralKind)
                                  : nullptr;
    if (!table) return nullptr;
    if (block.columns.size() > table->Links.size()) {
      RaiseDamagedBlock();
      return nullptr;
    }
    g.TableNR[kIntegralKind] = block.rows;
    const TableWindowActions& window = TableWindowHooks();
    if (window.IntegralRunsFrom) window.IntegralRunsFrom(g.TableRunFirst);
    table->RowInfo.clear();
    if (window.FitRowInfo) window.FitRowInfo(kIntegralKind);
    const std::size_t n = std::min(block.row_info.size(), table->RowInfo.size());
    for (std::size_t i = 0; i < n; ++i) {
      const StoredRowInfo& s = block.row_info[i];
      table->RowInfo[i] = TRowInfoItem{s.border != 0, s.extra != 0, s.colour};
    }
    const auto slots = static_cast<std::size_t>(block.rows) + 1;
    for (const auto& link : table->Links) RenewColumn(*link, slots);
    for (std::size_t c = 0; c < block.columns.size(); ++c) {
      TakeColumn(block.columns[c], block.rows, kIntegralKind, options,
                 *table->Links[c]);
    }
    StoreShownTable(kIntegralKind);
    return table;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}

std::unique_ptr<kyv::MultipleTableRec> kyv::ReadLookupTableBlock(
    ByteReader& in, Real version) {
  try {
    StoredBlock block;
    if (!ReadStoredBlock(in, LayoutOf(kLookupKind, version), block)) {
      if (!HasError()) RaiseDamagedBlock();
      return nullptr;
    }
    auto table = std::make_unique<MultipleTableRec>();
    table->NR = block.rows;
    table->NC = static_cast<std::int32_t>(block.columns.size());
    table->RowInfo.assign(static_cast<std::size_t>(block.rows) + 1,
                          TRowInfoItem{});
    if (!block.row_info.empty()) TakeRowInfo(block, false, *table);
    const TableReadOptions options{version, false};
    for (std::size_t c = 0; c < block.columns.size(); ++c) {
      std::unique_ptr<TDataLink> link = NewDataLink(block.rows, kLookupTag);
      if (!link) return nullptr;
      link->Column = static_cast<std::int32_t>(c + 1);
      link->VarNo = link->Column;
      link->ColWidth = kDefaultColumnWidth;
      TakeColumn(block.columns[c], block.rows, kLookupKind, options, *link);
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
  file.Columns.clear();
  try {
    StoredBlock block;
    if (!ReadStoredBlock(in, LayoutOf(kLookupKind, version), block)) {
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
      const std::string title = stored.title.substr(0, stored.title.find('\n'));
      const std::size_t cr = title.find('\r');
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
        // A lookup file keeps its values as stored.
        column.theData[r] = stored.texts.empty()
                                ? stored.values[r]
                                : static_cast<Real>(
                                      StoreStringValue(stored.texts[r]));
      }
      if (HasError()) return;
    }
  } catch (const std::bad_alloc&) {
    file.Columns.clear();
    ReportOutOfMemory();
  }
}
