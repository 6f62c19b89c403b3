// TableSections.cpp - the table sections of a document.
#include "files/TableSections.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SettingRanges.h"
#include "files/DocumentSections.h"
#include "platform/Extended80.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableDataBlock.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Documents from this version hold one section per table kind.
static constexpr Real kTableSectionsVersion = 5.5L;
// Documents from this version hold an Arrays block among the bare ones.
static constexpr Real kBareArraysVersion = 3.2L;
// Records are size-prefixed from this version on.
static constexpr Real kTableSectionsPrefixedRecordVersion = 9.37L;
// From this version the record's Description is the description; before
// it the field held the file the table was copied from.
static constexpr Real kDescriptionVersion = 6.511L;
static constexpr Real kTabColourVersion = 6.516L;
// Integral sections below this version hold only their count; up to the
// second one they have the legacy form.
static constexpr Real kIntegralSectionVersion = 7.11L;
static constexpr Real kIntegralBlockVersion = 9.125L;
static constexpr std::size_t kLongTextCapacity = 255;
static constexpr std::size_t kPointerBytes = 4;

// --------------------------------------------------------------- records

std::vector<std::uint8_t> EncodeTableRec(const MultipleTableRec& t) {
  ByteWriter out;
  for (const std::int32_t v : {t.ID, t.NR, t.NC, t.RowCount, t.ColCount,
                               t.NExtra, t.LeftCol, t.TopRow, t.WH, t.WW}) {
    out.PutI32(v);
  }
  out.PutZeros(2 * kPointerBytes);  // FirstLink, ExtraLink
  out.PutCounted(CutText(t.Name, kLongTextCapacity), kLongTextCapacity);
  out.PutCounted(CutText(t.Description, kLongTextCapacity),
                 kLongTextCapacity);
  out.PutI32(static_cast<std::int32_t>(t.RowInfo.size()));
  out.PutZeros(kPointerBytes);  // RowInfoPtr
  for (const std::int32_t v :
       {t.SelRect.Left, t.SelRect.Top, t.SelRect.Right, t.SelRect.Bottom,
        t.ECol, t.ERow}) {
    out.PutI32(v);
  }
  for (const bool b : {t.PrintSelected, t.HoldPrintSelected,
                       t.ShowDescriptionHint, t.PrintDescription,
                       t.ShowMTRUncertainty}) {
    out.PutBool(b);
  }
  out.PutI16(t.nousenow);
  out.PutBool(t.Modified);
  out.PutBool(t.AutoResizeMTR);
  for (const bool b : t.ExtraTableB) out.PutBool(b);
  out.PutI32(t.FirstR);
  out.PutI32(t.LastR);
  out.PutDouble(t.DateTime);
  out.PutI32(t.TabColor);
  for (const std::int32_t v : {t.FirstRunVarNo, t.LastRunVarNo,
                               t.MinArrayNumber, t.MaxArrayNumber}) {
    out.PutI16(v);
  }
  for (const std::int32_t v : t.ExtraI) out.PutI32(v);
  assert(out.size() == kShortTableRecBytes && "record fields before the name");
  out.PutCounted(CutText(t.CopyLookupName, kLongTextCapacity),
                 kLongTextCapacity);
  return out.Take();
}

void DecodeTableRec(const std::vector<std::uint8_t>& image,
                    MultipleTableRec& t) {
  std::vector<std::uint8_t> bytes = EncodeTableRec(t);
  std::copy(image.begin(),
            image.begin() + static_cast<std::ptrdiff_t>(
                                std::min(image.size(), bytes.size())),
            bytes.begin());
  ByteReader in(bytes);
  for (std::int32_t* v : {&t.ID, &t.NR, &t.NC, &t.RowCount, &t.ColCount,
                          &t.NExtra, &t.LeftCol, &t.TopRow, &t.WH, &t.WW}) {
    *v = in.GetI32();
  }
  in.Skip(2 * kPointerBytes);
  t.Name = in.GetCounted(kLongTextCapacity);
  t.Description = in.GetCounted(kLongTextCapacity);
  in.Skip(4 + kPointerBytes);  // NRInfo and RowInfoPtr: from the block
  for (std::int32_t* v : {&t.SelRect.Left, &t.SelRect.Top, &t.SelRect.Right,
                          &t.SelRect.Bottom, &t.ECol, &t.ERow}) {
    *v = in.GetI32();
  }
  for (bool* b : {&t.PrintSelected, &t.HoldPrintSelected,
                  &t.ShowDescriptionHint, &t.PrintDescription,
                  &t.ShowMTRUncertainty}) {
    *b = in.GetBool();
  }
  t.nousenow = static_cast<std::int16_t>(in.GetI16());
  t.Modified = in.GetBool();
  t.AutoResizeMTR = in.GetBool();
  for (bool& b : t.ExtraTableB) b = in.GetBool();
  t.FirstR = in.GetI32();
  t.LastR = in.GetI32();
  t.DateTime = static_cast<double>(in.GetDouble());
  t.TabColor = in.GetI32();
  for (std::int16_t* v : {&t.FirstRunVarNo, &t.LastRunVarNo,
                          &t.MinArrayNumber, &t.MaxArrayNumber}) {
    *v = static_cast<std::int16_t>(in.GetI16());
  }
  for (std::int32_t& v : t.ExtraI) v = in.GetI32();
  t.CopyLookupName = in.GetCounted(kLongTextCapacity);
}

// -------------------------------------------------------------- writing

static Real BlockWriteVersion(const DocumentWriteContext& context) {
  return context.Compatible ? kLktWriteVersion
                            : SettingsState().ProgramVersion;
}

static bool TableSectionsWriteChecked(DocumentWriteContext& context,
                                      const std::vector<std::uint8_t>& bytes) {
  const std::size_t before = context.Out.size();
  for (const std::uint8_t b : bytes) context.Out.PutU8(b);
  return CheckWrite(context, bytes.size(), context.Out.size() - before);
}

static void WriteRecord(DocumentWriteContext& context,
                        const MultipleTableRec& table) {
  std::vector<std::uint8_t> bytes = EncodeTableRec(table);
  if (context.Compatible) {
    bytes.resize(kShortTableRecBytes);
  } else {
    ByteWriter prefix;
    prefix.PutI32(static_cast<std::int32_t>(kStoredTableRecBytes));
    if (!TableSectionsWriteChecked(context, prefix.bytes())) return;
  }
  (void)TableSectionsWriteChecked(context, bytes);
}

static void TableSectionsWriteBlock(DocumentWriteContext& context,
                                    std::int32_t kind) {
  ByteWriter block;
  WriteCurrentTableData(block, TableKindTag(kind), /*stand_alone=*/false,
                        BlockWriteVersion(context));
  (void)TableSectionsWriteChecked(context, block.bytes());
}

}  // namespace kyv

void kyv::WriteTableSection(DocumentWriteContext& context, std::int32_t kind) {
  TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
  auto& list = TableData().TableLists[static_cast<std::size_t>(kind)];
  ByteWriter head;
  if (!form) {
    head.PutI32(0);
    (void)TableSectionsWriteChecked(context, head.bytes());
    return;
  }
  MultipleTableRefresh(*form);
  const bool records = !list.empty() && kind != kArraysKind;
  const std::int32_t current = form->MultipleTableID();
  head.PutI32(records ? static_cast<std::int32_t>(list.size()) : 1);
  head.PutBool(records);
  head.PutI32(records ? current : 1);
  if (!TableSectionsWriteChecked(context, head.bytes())) return;
  if (!records) {
    TableSectionsWriteBlock(context, kind);
    return;
  }
  for (std::size_t i = 0; i < list.size() && !context.Failed; ++i) {
    WriteRecord(context, *list[i]);
    if (context.Failed) break;
    SwitchTableTab(*form, static_cast<std::int32_t>(i));
    TableSectionsWriteBlock(context, kind);
  }
  SwitchTableTab(*form, current - 1);
}

void kyv::WriteTablesSection(DocumentWriteContext& context) {
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    WriteTableSection(context, kind);
    if (context.Failed) return;
  }
  ByteWriter end;
  end.PutI32(0);
  (void)TableSectionsWriteChecked(context, end.bytes());
}

namespace kyv {

// -------------------------------------------------------------- reading

static TableReadOptions ReadOptions(const DocumentReadContext& context) {
  return TableReadOptions{context.V, context.DefaultTableLayout};
}

static bool ReadRecord(DocumentReadContext& context,
                       MultipleTableRec& stored) {
  std::vector<std::uint8_t> image = EncodeTableRec(stored);
  if (context.V < kTableSectionsPrefixedRecordVersion) {
    if (context.In.remaining() < kShortTableRecBytes) {
      SetError(kErrUnexpectedFileRead);
      return false;
    }
    for (std::size_t i = 0; i < kShortTableRecBytes; ++i) {
      image[i] = context.In.GetU8();
    }
  } else if (!ReadSizePrefixedRecord(context.In, image, kShortTableRecBytes)) {
    return false;
  }
  DecodeTableRec(image, stored);
  return true;
}

// The stored record's fields that a read takes, into the new table and
// the window.
static void ApplyRecord(TableFormRec& form, MultipleTableRec& table,
                        const MultipleTableRec& stored, Real v) {
  form.TableName() = stored.Name;
  table.LeftCol = stored.LeftCol;
  table.TopRow = stored.TopRow;
  form.AutoResize = stored.AutoResizeMTR;
  if (v < kDescriptionVersion) {
    table.CopyLookupName = stored.Description;
    table.Description.clear();
  } else {
    table.Description = stored.Description;
    table.PrintDescription = stored.PrintDescription;
    table.CopyLookupName.clear();
  }
  table.TabColor = v >= kTabColourVersion ? stored.TabColor : kButtonFaceColour;
  table.DateTime = stored.DateTime;
  MultipleTableRefresh(form);
  table.FirstR = stored.FirstR;
  table.LastR = stored.LastR;
  table.FirstRunVarNo = stored.FirstRunVarNo;
  table.LastRunVarNo = stored.LastRunVarNo;
  form.FirstVarNo = stored.FirstRunVarNo;
  form.LastVarNo = stored.LastRunVarNo;
  table.nousenow = 0;
  // The table just read is the current one: its range is the one in
  // force, or the next tab change would store the reader's 1..rows over it.
  if (form.TN == kParametricKind) {
    G().TableRunFirst = stored.FirstR;
    G().TableRunLast = stored.LastR;
  }
}

// The display format and alternate units of each column of `table`
// within their ranges.
static void CheckColumns(MultipleTableRec& table, std::int32_t kind,
                         SettingNotes& notes) {
  for (const auto& link : table.Links) {
    const std::string owner = "column " + std::to_string(link->Column) +
                              " of the " + TableKindName(kind);
    CheckDisplayFormat(link->LForm, owner, notes);
    CheckUnitsText(link->AltUnits, "alternate units of " + owner, notes);
  }
}

static void NameByDefault(TableFormRec& form, std::int32_t kind) {
  form.TableName() = DefaultTableName(kind);
  MultipleTableRefresh(form);
}

// One table: its record when present, then its block. False when an error
// ends the section.
static bool ReadOneTable(DocumentReadContext& context, std::int32_t kind,
                         bool with_record) {
  MultipleTableRec stored;
  if (with_record && !ReadRecord(context, stored)) return false;
  MultipleTableRec* table =
      ReadTableData(context.In, TableKindTag(kind), ReadOptions(context));
  if (HasError()) return false;
  if (table) CheckColumns(*table, kind, context.Notes);
  TableFormRec* form =
      TableForms()[static_cast<std::size_t>(kind)].get();
  if (!table || !form) return true;
  if (with_record) {
    ApplyRecord(*form, *table, stored, context.V);
  } else {
    NameByDefault(*form, kind);
  }
  return true;
}

// The count, flag and current table behind the count.
struct SectionHead {
  std::int32_t count = 0;
  bool records = false;
  std::int32_t current = 1;
};

static bool ReadHead(DocumentReadContext& context, SectionHead& head) {
  head.records = context.In.GetBool();
  head.current = context.In.GetI32();
  if (!context.In.ok()) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  return true;
}

static constexpr std::size_t kLegacyColumnHeadBytes = 172;
static constexpr std::size_t kShortTitleCapacity = 30;
static constexpr std::uint8_t kLastIncType =
    static_cast<std::uint8_t>(IncType::LastValuelog);

// One 172-byte column head of the legacy Integral section: the stored
// image of the leading fields of a column record. The rest of the column
// takes the defaults of a new one; `marker` is set when the column had
// integral data lists.
static TDataLink ReadLegacyColumnHead(ByteReader& in, bool& marker) {
  TDataLink head;
  head.Column = in.GetI32();
  head.VarNo = in.GetI32();
  head.ColWidth = in.GetI32();
  head.HoldColWidth = in.GetI32();
  head.shortTitle = in.GetCounted(kShortTitleCapacity);
  head.Title = head.shortTitle;
  in.Skip(2 * kPointerBytes);  // Data, TableConst
  DecForm form;
  if (ReadDecForm(in, form)) head.LForm = form;
  in.Skip(3 * kPointerBytes);  // CopyData, CopyTableConst, Next
  head.Mark = in.GetI32();
  in.Skip(2 * 4);  // SizeData, SizeTableConst: the buffers are made anew
  head.BackColorIndex = in.GetI32();
  head.isStrVar = in.GetBool();
  head.MaxColWidth = in.GetI32();
  const std::uint8_t inc = in.GetU8();
  head.theIncType = inc <= kLastIncType ? static_cast<IncType>(inc)
                                        : IncType::LastValue;
  head.LastIntegralValue = in.GetExtended();
  if (in.GetU32() != 0) marker = true;
  head.Selected = in.GetBool();
  head.VarNoCopy = in.GetI32();
  head.RepeatApplyChecked = in.GetBool();
  head.RepeatApplyItemIndex = in.GetI32();
  head.RepeatApplyRows = in.GetI32();
  head.FirstValueField = in.GetExtended();
  head.IncorLastValueField = in.GetExtended();
  head.SumUncertainty = in.GetExtended();
  head.LastSumRow = in.GetI32();
  head.LastSum = in.GetExtended();
  head.UncertaintyPos = in.GetI32();
  in.Skip(kPointerBytes);  // UncertData
  return head;
}

// The legacy Integral section's counts, window rectangle, tab names and
// column heads: the Integral window is made anew from them, one table
// named "Main" whose tabs are the stored names. False when the error ends
// the section; `marker` as ReadLegacyColumnHead sets it.
static bool ReadLegacyIntegralHeads(DocumentReadContext& context,
                                    std::int32_t count, bool& marker) {
  Globals& g = G();
  ByteReader& in = context.In;
  const std::int32_t columns = in.GetI32();
  const std::int32_t rows = in.GetI32();
  WindowRectRec rect;
  for (std::int32_t* side : {&rect.Left, &rect.Top, &rect.Right,
                             &rect.Bottom}) {
    *side = in.GetI32();
  }
  const std::size_t names =
      static_cast<std::size_t>(count) * (kLongTextCapacity + 1);
  if (!in.ok() || columns < 0 || rows < 0 || names > in.remaining() ||
      static_cast<std::size_t>(columns) >
          (in.remaining() - names) / kLegacyColumnHeadBytes) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  // The heads free what the set-up allocates, so it allocates no rows.
  DisposeAll(kIntegralKind);
  g.TableNC[kIntegralKind] = columns;
  g.TableNR[kIntegralKind] = 0;
  TableFormRec* form = CreateTableWindow(kIntegralKind);
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table || HasError()) {
    if (!HasError()) SetError(kErrUnexpectedFileRead);
    return false;
  }
  g.TableNR[kIntegralKind] = rows;
  form->TableName() = DefaultTableName(kIntegralKind);
  MultipleTableRefresh(*form);
  WindowLinks().DocumentWindows.Place[kSlotIntegral] = PlacedWindowRec{
      rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
      true};
  form->IntegralTabs.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    form->IntegralTabs.push_back(in.GetCounted(kLongTextCapacity));
  }
  for (const auto& link : table->Links) {
    *link = ReadLegacyColumnHead(in, marker);
  }
  if (!in.ok()) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  return true;
}

// Each table of the legacy Integral section: a block into the table the
// heads made, which keeps the name "Main"; when the columns had integral
// data or there are several tabs, each block's values are appended to
// every column's integral data list.
static void ReadLegacyIntegralTables(DocumentReadContext& context,
                                     std::int32_t count, bool keep_lists) {
  for (std::int32_t i = 0; i < count; ++i) {
    MultipleTableRec* table =
        ReadLegacyIntegralBlock(context.In, ReadOptions(context));
    if (HasError()) return;
    if (table) CheckColumns(*table, kIntegralKind, context.Notes);
    TableFormRec* form = TableForms()[kIntegralKind].get();
    if (!form) return;
    NameByDefault(*form, kIntegralKind);
    if (!table || !keep_lists) continue;
    try {
      for (const auto& link : table->Links) {
        if (!link->IntegralDataList) link->IntegralDataList.emplace();
        link->IntegralDataList->push_back(IntegralDataItem{
            std::to_string(link->Data.size() * sizeof(ExtendedBytes)),
            link->Data});
      }
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      return;
    }
  }
}

static void SelectCurrent(std::int32_t kind, std::int32_t current,
                          std::int32_t count) {
  TableFormRec* form =
      TableForms()[static_cast<std::size_t>(kind)].get();
  if (!form) return;
  if (current < 1 || current > count) current = 1;
  SwitchTableTab(*form, current - 1);
}

}  // namespace kyv

void kyv::ReadTableSection(DocumentReadContext& context, std::int32_t kind) {
  SectionHead head;
  head.count = context.In.GetI32();
  if (!context.In.ok() || head.count < 0) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  if (head.count == 0) return;
  const bool legacy_integral = kind == kIntegralKind;
  if (legacy_integral && context.V < kIntegralSectionVersion) return;
  if (!ReadHead(context, head)) return;
  if (legacy_integral && context.V < kIntegralBlockVersion) {
    bool marker = false;
    if (!ReadLegacyIntegralHeads(context, head.count, marker)) return;
    ReadLegacyIntegralTables(context, head.count, marker || head.count > 1);
    if (TableFormRec* form = TableForms()[kIntegralKind].get())
      SelectIntegralTab(*form, std::clamp(head.current, 1, head.count) - 1);
    return;
  }
  for (std::int32_t i = 0; i < head.count; ++i) {
    if (!ReadOneTable(context, kind, head.records)) return;
  }
  SelectCurrent(kind, head.current, head.count);
}

namespace kyv {

// A document below 5.5: bare blocks of the Parametric, Lookup and (from
// 3.2) Arrays tables.
static void ReadBareBlocks(DocumentReadContext& context) {
  std::vector<std::int32_t> kinds = {kParametricKind, kLookupKind};
  if (context.V >= kBareArraysVersion) kinds.push_back(kArraysKind);
  for (const std::int32_t kind : kinds) {
    if (!ReadOneTable(context, kind, /*with_record=*/false)) return;
  }
}

}  // namespace kyv

void kyv::ReadTablesSection(DocumentReadContext& context) {
  // The document's tables replace any left from before.
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    DisposeAll(kind);
  }
  if (context.V < kTableSectionsVersion) {
    ReadBareBlocks(context);
    return;
  }
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    ReadTableSection(context, kind);
    if (HasError()) return;
  }
  (void)context.In.GetI32();
}

void kyv::RegisterTableSections(DocumentSectionTable& table) {
  table.Register(kTablesSection, {{}, ReadTablesSection, WriteTablesSection});
}
