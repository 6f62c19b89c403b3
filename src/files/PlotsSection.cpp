// PlotsSection.cpp - the plots section of a document.
#include "files/PlotsSection.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/TableDataArea.h"
#include "core/style/Colours.h"
#include "files/DocumentSections.h"
#include "files/PlotRecords.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Versions at which the stored forms changed.
static constexpr Real kPlotCountVersion = 3.9L;  // a count of plots
static constexpr Real kOldLineVersion = 3.0L;    // 509-byte lines
// Below this, and in documents without a format letter, a value is a 6-byte real at the front of
// the block kept for 10-byte ones; ReadValues undoes this.
static constexpr Real kExtendedValuesVersion = 3.91L;
static constexpr Real kLongRecordsVersion = 5.5L;  // prefixes, 152, 115
// Above this, text and object lists open with one record size for the whole list, and the caption
// is taken from the settings record.
static constexpr Real kPrefixedRecordVersion = 9.37L;
// Below this the error bar fields get defaults, and just Parametric lines are followed by an
// uncertainty record.
static constexpr Real kErrorBarVersion = 6.572L;
static constexpr Real kTabRowVersion = 5.507L;  // tab row above the plot
static constexpr Real kBandedDefaultsVersion = 7.649L;

static constexpr std::size_t kPlotsSectionCaptionCapacity = 80;
// Pieces of a text in a compatible save: 80 characters each, three at
// most.
static constexpr std::size_t kTextPiece = 80;
// Three pieces of 80. A 300-character text is cut to 240 and becomes one record with two
// continuations, which is what WriteTexts counts for it.
static constexpr std::size_t kCompatibleTextLimit = 240;
static constexpr std::size_t kExtendedBytes = 10;
static constexpr std::size_t kReal48Bytes = 6;
static constexpr std::int32_t kFirstBandedY = 11;  // 0-based Y value 12
static constexpr Real kBandedY[] = {-5.0L, 10.0L, 60.0L, 3.0L, 1.0L};
static constexpr Real kNoConstValue = -999.9L;
static constexpr std::int32_t kPictureDpi = 96;

// ================================================================ writing

static bool PlotsSectionWriteChecked(DocumentWriteContext& context,
                                     const std::vector<std::uint8_t>& bytes) {
  // The number of bytes that really reached the buffer is compared with the number meant to, so
  // CheckWrite can tell a short write from a full one.
  const std::size_t before = context.Out.size();
  for (const std::uint8_t b : bytes) context.Out.PutU8(b);
  return CheckWrite(context, bytes.size(), context.Out.size() - before);
}

static bool WriteCheckedI16(DocumentWriteContext& context, std::int32_t v) {
  const std::size_t before = context.Out.size();
  context.Out.PutI16(v);
  return CheckWrite(context, 2, context.Out.size() - before);
}

static bool PlotsSectionWriteCheckedI32(DocumentWriteContext& context,
                                        std::int32_t v) {
  const std::size_t before = context.Out.size();
  context.Out.PutI32(v);
  return CheckWrite(context, 4, context.Out.size() - before);
}

// `n` Extended values of `values`, zeros where it holds fewer.
static bool WriteValues(DocumentWriteContext& context,
                        const std::vector<Real>& values, std::int32_t n) {
  ByteWriter& out = context.Out;
  const std::size_t before = out.size();
  const auto count = static_cast<std::size_t>(n);
  // The block must take exactly n slots of 10 bytes, because the reader works out its length from
  // NPts alone. With n = 5 and three values held, 30 bytes of values and 20 zero bytes go out; a
  // longer vector is cut to n.
  const std::size_t have = std::min(values.size(), count);
  for (std::size_t i = 0; i < have; ++i) out.PutExtended(values[i]);
  out.PutZeros((count - have) * kExtendedBytes);
  return CheckWrite(context, count * kExtendedBytes, out.size() - before);
}

// Entries 1 and 2 are the X and Y axes. One filled axis is enough, since an uncertainty record
// carries both arrays and writes the missing one as zeros.
static bool HasAny(const AxisPair<std::vector<Real>>& arrays) {
  return !arrays[1].empty() || !arrays[2].empty();
}

// The stored table position of a line: its source table's, or for an
// Integral line the one it had while the Integral window can show it.
static std::int32_t StoredTableID(const PlotInfoRec& line) {
  const std::int32_t kind = line.TableNo;
  // TableLists is indexed by kind below, so a number outside the table kinds must leave here. Zero
  // stands for no table, and ResolveSourceTable reads it that way.
  if (kind < kParametricKind || kind > kIntegralKind) return 0;
  const auto count = static_cast<std::int32_t>(
      TableData().TableLists[static_cast<std::size_t>(kind)].size());
  const PlotTableRef& source = line.MTRDataPtr;
  // IDs count from 1. A reference past the end of the current list is not stored, as it would name
  // a table the document does not hold.
  if (source.Kind == kind && source.ID >= 1 && source.ID <= count) {
    return source.ID;
  }
  // Reached when the line has no valid source reference. Zero is accepted in the range below and
  // simply stores no table.
  const bool integral_window = TableForms()[kIntegralKind] != nullptr;
  if (kind == kIntegralKind && integral_window && line.PlotTableID >= 0 &&
      line.PlotTableID <= count) {
    return line.PlotTableID;
  }
  return 0;
}

// Offsets of the fields an uncertainty record changes.
static constexpr std::size_t kPlotNoAt = 153;
static constexpr std::size_t kLineNoAt = 169;
static constexpr std::size_t kSymbolNoAt = 171;
// Two links of 4 bytes, X then Y, in bytes 244 to 251 of the record.
static constexpr std::size_t kMUncertaintyAt = 244;
static constexpr std::size_t kPlotsSectionLinkBytes = 4;

static void Put16At(std::vector<std::uint8_t>& bytes, std::size_t at,
                    std::int32_t v) {
  // Values outside 16 bits are clamped rather than wrapped. The cast then gives two's complement,
  // low byte first: -3 becomes 0xFFFD and is stored as FD FF.
  const auto u = static_cast<std::uint16_t>(std::clamp(v, -32768, 32767));
  bytes[at] = static_cast<std::uint8_t>(u & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// An uncertainty record: the line's record with no line or symbol and its
// number negated, then the two arrays (zeros for an absent one).
static bool WriteUncertaintyRecord(DocumentWriteContext& context,
                                   const PlotInfoRec& line,
                                   std::vector<std::uint8_t> record,
                                   bool measured) {
  // The record arrived by value, so these patches stay in this copy and WriteLine can pass the
  // same unpatched record again for the measured values.
  Put16At(record, kSymbolNoAt, 0);
  Put16At(record, kLineNoAt, 0);
  Put16At(record, kPlotNoAt, -line.PlotNo);
  if (!PlotsSectionWriteChecked(context, record)) return false;
  const auto& arrays = measured ? line.MUncertainty : line.Uncertainty;
  // Both axes are written even when one is empty. The reader steps over the block of an axis whose
  // link was zero, so leaving it out would shift what follows.
  for (std::size_t a = 1; a <= 2; ++a) {
    if (!WriteValues(context, arrays[a], line.NPts)) return false;
  }
  return true;
}

static bool WriteLine(DocumentWriteContext& context, PlotInfoRec& line) {
  // Must come before the record is encoded, or the stored record would carry the table position
  // from an earlier save. It also updates the line in memory.
  line.PlotTableID = StoredTableID(line);
  const bool uncertain = HasAny(line.Uncertainty);
  // Measured values count only beside ordinary uncertainties. WriteLines counts records by the
  // same rule, and the two have to agree.
  const bool measured = uncertain && HasAny(line.MUncertainty);
  std::vector<std::uint8_t> record = EncodePlotInfoRec(line);
  // No measured values follow a line without uncertainty records, so its
  // record does not announce them.
  if (!uncertain) {
    std::fill_n(record.begin() + kMUncertaintyAt, 2 * kPlotsSectionLinkBytes,
                0);
  }
  // A line is stored as its record size, the record, NPts X values and NPts Y values. With 100
  // points that is 4 + 524 + 1000 + 1000 = 2528 bytes before any uncertainty records.
  if (!PlotsSectionWriteCheckedI32(
          context, static_cast<std::int32_t>(kPlotInfoRecBytes)) ||
      !PlotsSectionWriteChecked(context, record) ||
      !WriteValues(context, line.XYData[1], line.NPts) ||
      !WriteValues(context, line.XYData[2], line.NPts)) {
    return false;
  }
  if (!uncertain) return true;
  // The first uncertainty record of a Parametric line has no size prefix, while the measured one
  // below has it for every kind. ReadLineUncertainties makes the same distinction; changing one
  // side alone puts the reader 4 bytes off.
  if (line.TableNo != kParametricKind &&
      !PlotsSectionWriteCheckedI32(
          context, static_cast<std::int32_t>(kPlotInfoRecBytes))) {
    return false;
  }
  if (!WriteUncertaintyRecord(context, line, record, /*measured=*/false)) {
    return false;
  }
  if (!measured) return true;
  return PlotsSectionWriteCheckedI32(
             context, static_cast<std::int32_t>(kPlotInfoRecBytes)) &&
         WriteUncertaintyRecord(context, line, record, /*measured=*/true);
}

static bool WriteLines(DocumentWriteContext& context, MultiplePlotRec& plot) {
  // The stored number counts records, not lines: a line with ordinary and measured uncertainties
  // takes three. One such line and two plain ones give 5, and ReadLines steps its counter in the
  // same way.
  std::int32_t n = 0;
  for (auto& line : plot.PlotInfoList) {
    // A line without points is left out of the count and of the writing loop below. The reader
    // rejects a record whose NPts is below 1.
    if (line->NPts <= 0) continue;
    for (std::size_t a = 1; a <= 2; ++a) {
      // An axis set to no error bars loses its values in the live plot, not just in the file. This
      // happens in the counting pass so that WriteLine later sees the same arrays that were
      // counted.
      if (line->ErrorBarButtonNo[a] == kNoErrorBarValues) {
        line->Uncertainty[a].clear();
      }
    }
    ++n;
    if (!HasAny(line->Uncertainty)) continue;
    ++n;
    if (HasAny(line->MUncertainty)) ++n;
  }
  if (!WriteCheckedI16(context, n)) return false;
  for (auto& line : plot.PlotInfoList) {
    if (line->NPts <= 0) continue;
    if (!WriteLine(context, *line)) return false;
  }
  return true;
}

// Texts that are empty or have no width or height are dropped. The counting loop and the writing
// loop in WriteTexts both ask here, so the stored count matches the records.
static bool IsWrittenText(const PlotTextRec& t) {
  return !t.theText.empty() && t.theRect.Right != t.theRect.Left &&
         t.theRect.Bottom != t.theRect.Top;
}

static std::vector<std::uint8_t> PlotsSectionTextBytes(const PlotTextRec& t,
                                                       std::size_t size) {
  std::vector<std::uint8_t> bytes = EncodePlotTextRec(t);
  // The shorter forms are leading parts of the full record, so cutting the 408 encoded bytes to
  // 152 gives the compatible record.
  bytes.resize(size);
  return bytes;
}

// Older programs keep 80 characters a record: the rest of a long text
// follows in continuation records.
static bool WriteContinuations(DocumentWriteContext& context, PlotTextRec& t) {
  const std::string text = CutText(t.theText, kCompatibleTextLimit);
  // The first piece, put there by WriteTexts, is kept and restored after every record, also when a
  // write fails, so the live text does not end up holding its tail.
  const std::string first = t.theText80;
  // The first 80 characters are already written. For 200 characters the loop writes two more
  // records: positions 80 to 159, then the 40 left from 160.
  for (std::size_t at = kTextPiece; at < text.size(); at += kTextPiece) {
    t.theText80 = text.substr(at, kTextPiece);
    // Set just while this record is encoded. ReadTexts uses the flag to join the piece to the last
    // text it kept, so continuations must directly follow their text.
    t.isAppend = true;
    const bool ok = PlotsSectionWriteChecked(
        context, PlotsSectionTextBytes(t, kCompatibleTextRecBytes));
    t.isAppend = false;
    t.theText80 = first;
    if (!ok) return false;
  }
  return true;
}

static void WritePlotCaptionRecord(DocumentWriteContext& context,
                                   const MultiplePlotRec& plot,
                                   const std::string& caption) {
  // A text record serves as the carrier: the caption is its text, and entries 1 to 12 of
  // MinMaxVarNo travel in its rectangles, colour, size, font and style. The special legend number
  // marks it. ApplyCaptionRecord unpacks the same order, so a change here needs one there.
  const auto& m = plot.PlotWInfo.MinMaxVarNo;
  PlotTextRec c;
  c.theText80 = CutText(caption, kPlotsSectionCaptionCapacity);
  c.theRect = RectToSmallRect({m[1], m[2], m[3], m[4]});
  c.myCopyRect = RectToSmallRect({m[5], m[6], m[7], m[8]});
  c.LegendPlotNo = kCaptionLegendNo;
  c.ColorNo = m[9];
  c.SizeNo = m[10];
  c.FontNo = m[11];
  c.StyleNo = m[12];
  const std::vector<std::uint8_t> bytes =
      PlotsSectionTextBytes(c, kCompatibleTextRecBytes);
  for (const std::uint8_t b : bytes) context.Out.PutU8(b);
}

static bool WriteTexts(DocumentWriteContext& context, MultiplePlotRec& plot,
                       const std::string& caption) {
  const bool compatible = context.Compatible;
  std::int32_t t_count = 0;
  for (const auto& t : plot.PlotTextList) {
    if (!IsWrittenText(*t)) continue;
    ++t_count;
    if (!compatible) continue;
    // These tests mirror the pieces WriteContinuations produces: 80 characters give one record, 81
    // give two, 161 or more give three.
    if (t->theText.size() > kTextPiece) ++t_count;
    if (t->theText.size() > 2 * kTextPiece) ++t_count;
  }
  if (compatible) ++t_count;  // the caption record
  ByteWriter head;
  head.PutI16(t_count);
  // One size serves the whole list, unlike lines, whose records each bring their own. A compatible
  // save leaves it out and relies on the fixed 152 bytes.
  if (!compatible) head.PutI32(static_cast<std::int32_t>(kPlotTextRecBytes));
  if (!PlotsSectionWriteChecked(context, head.Take())) return false;
  const std::size_t size =
      compatible ? kCompatibleTextRecBytes : kPlotTextRecBytes;
  for (auto& t : plot.PlotTextList) {
    if (!IsWrittenText(*t)) continue;
    // Refreshed from the full text on each save, as compatible records and readers below 9.37 take
    // the text from this field.
    t->theText80 = CutText(t->theText, kTextPiece);
    if (!PlotsSectionWriteChecked(context, PlotsSectionTextBytes(*t, size)))
      return false;
    if (compatible && !WriteContinuations(context, *t)) return false;
  }
  if (compatible) WritePlotCaptionRecord(context, plot, caption);
  return true;
}

static bool WriteObjects(DocumentWriteContext& context, MultiplePlotRec& plot,
                         std::int32_t tab_count) {
  const bool compatible = context.Compatible;
  ByteWriter head;
  head.PutI16(static_cast<std::int32_t>(plot.PlotObjectList.size()));
  if (!compatible) head.PutI32(static_cast<std::int32_t>(kPlotObjectRecBytes));
  if (!PlotsSectionWriteChecked(context, head.Take())) return false;
  for (auto& o : plot.PlotObjectList) {
    const bool picture = o->ObjectType == PlotObjecttype::PMeta;
    if (picture) {
      // A picture that refers to a plot window beyond the existing tabs is detached from it.
      // ReadObjectPayload repeats the test against the tabs present when reading.
      if (o->DiagPlotWindowNo > tab_count) o->DiagPlotWindowNo = 0;
      // Set before encoding, so the size inside the record and the one written ahead of the
      // picture bytes are the same.
      o->aMetaSize = static_cast<std::int32_t>(o->aMeta.size());
    }
    std::vector<std::uint8_t> bytes = EncodePlotObjectRec(*o);
    if (compatible) bytes.resize(kCompatibleObjectRecBytes);
    if (!PlotsSectionWriteChecked(context, bytes)) return false;
    ByteWriter& out = context.Out;
    // What follows a record depends on the object type: a polyline adds its size and 4000 bytes, a
    // picture its size and its bytes, and other types nothing. ReadObjectPayload relies on this,
    // since no marker tells the payload's kind.
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      out.PutI32(static_cast<std::int32_t>(kPolyLineBytes));
      for (const std::uint8_t b : EncodePolyLinePoints(o->Pts)) out.PutU8(b);
    } else if (picture) {
      out.PutI32(o->aMetaSize);
      out.PutBytes(o->aMeta);
    }
  }
  return true;
}

static bool WriteSettings(DocumentWriteContext& context,
                          const PlotFormRec& form, MultiplePlotRec& plot) {
  // Even a compatible save carries this size, because settings have had a prefix since 5.5,
  // whereas texts and objects got theirs later.
  const std::size_t size =
      context.Compatible ? kCompatibleWInfoRecBytes : kPlotWInfoRecBytes;
  context.Out.PutI32(static_cast<std::int32_t>(size));
  PlotWInfoRec& w = plot.PlotWInfo;
  // Resolution and caption live outside the settings while the program runs, so they are copied in
  // before encoding. The caption stored here is the plot's own, not the tab's.
  w.XDotsinInch = form.XDotsInInch;
  w.YDotsinInch = form.YDotsInInch;
  w.UserCaption = CutText(plot.UserCaption, kPlotsSectionCaptionCapacity);
  std::vector<std::uint8_t> bytes = EncodePlotWInfoRec(w);
  bytes.resize(size);
  return PlotsSectionWriteChecked(context, bytes);
}

static void WritePlot(DocumentWriteContext& context, PlotFormRec& form,
                      std::size_t i) {
  MultiplePlotRec& plot = *form.PlotList[i];
  if (!WriteLines(context, plot)) return;
  const bool has_lines =
      std::any_of(plot.PlotInfoList.begin(), plot.PlotInfoList.end(),
                  [](const auto& line) { return line->NPts > 0; });
  // With no line to store, WriteLines has written a count of zero and nothing may follow it:
  // ReadPlot returns straight after reading that zero. Such a plot is therefore absent when the
  // document is read again.
  if (!has_lines) return;
  // The tab's caption is preferred, with the plot's own as the fallback when there are fewer tabs
  // than plots. WriteTexts uses it just for the caption record of a compatible save.
  const std::string caption =
      i < form.PlotTabs.size() ? form.PlotTabs[i] : plot.UserCaption;
  const auto tabs = static_cast<std::int32_t>(form.PlotTabs.size());
  if (!WriteTexts(context, plot, caption) ||
      !WriteObjects(context, plot, tabs)) {
    return;
  }
  (void)WriteSettings(context, form, plot);
}

// Bytes the section will take, near enough to grow the buffer once: the
// value arrays are nearly all of it.
static std::size_t PlotsSectionSectionBytesEstimate(const PlotFormRec& form) {
  std::size_t bytes = 2;
  for (const auto& plot : form.PlotList) {
    // The line count, the text and object heads of 2 + 4 bytes, and the settings with their
    // prefix. Texts are taken at three full records to allow for continuations; polyline and
    // picture payloads are not included.
    bytes += 2 + 6 + 6 + 4 + kPlotWInfoRecBytes;
    bytes += plot->PlotTextList.size() * kPlotTextRecBytes * 3;
    bytes += plot->PlotObjectList.size() * (kPlotObjectRecBytes + 4);
    for (const auto& line : plot->PlotInfoList) {
      if (line->NPts <= 0) continue;
      // A plain line of 1000 points adds 4 + 524 + 20 * 1000 = 20528 bytes, and each kind of
      // uncertainty adds as much again.
      const std::size_t records = 1 + (HasAny(line->Uncertainty) ? 1 : 0) +
                                  (HasAny(line->MUncertainty) ? 1 : 0);
      bytes += records * (4 + kPlotInfoRecBytes +
                          2 * kExtendedBytes *
                              static_cast<std::size_t>(line->NPts));
    }
  }
  return bytes;
}

}  // namespace kyv

void kyv::WritePlotsSection(DocumentWriteContext& context) {
  PlotFormRec& form = PlotFormState();
  // Done before the estimate and the count, so both see the plot as stored. Tab indexes start at 0
  // but the plot number passed here starts at 1; a negative index means no plot is shown.
  if (form.TabIndex >= 0) StoreShownPlot(form, form.TabIndex + 1);
  context.Out.Reserve(PlotsSectionSectionBytesEstimate(form));
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (!WriteCheckedI16(context, count)) return;
  for (std::size_t i = 0; i < form.PlotList.size(); ++i) {
    WritePlot(context, form, i);
    // WritePlot returns nothing, so a failure inside it is noticed through the context. Going on
    // would add plots after a broken one.
    if (context.Failed) return;
  }
}

namespace kyv {

// ================================================================ reading

// The state of one plot being read.
struct PlotRead {
  DocumentReadContext& c;
  PlotFormRec& form;  // the plots read into
  MultiplePlotRec& r;
  // Outlives a single record on purpose. From 3.0 to below 5.5 it stays at 180; later each size
  // prefix replaces it, and an uncertainty record without a prefix is read with the size of the
  // line before it.
  std::size_t line_size = kShortPlotLineBytes;  // record size of lines
  // Set by ReadValues, which still reports success so that the reading position stays right;
  // ReadLines ends the plot once the current line is finished.
  bool out_of_memory = false;
  bool caption_read = false;  // the document gave the tab's caption
};

// Reads `size` bytes over the start of `image` (the rest stays) and skips
// `excess` more. False (error 801) past the end of the file.
[[nodiscard]] static bool ReadImage(ByteReader& in,
                                    std::vector<std::uint8_t>& image,
                                    std::size_t size, std::int32_t excess) {
  // Checked before anything is copied. A record shorter than the image leaves the tail as the
  // caller filled it: a 180-byte line over a 524-byte image keeps bytes 180 to 523. A longer one
  // is copied as far as the image goes and the rest skipped.
  if (size > in.remaining()) return FileCorrupt();
  const std::size_t n = std::min(size, image.size());
  for (std::size_t i = 0; i < n; ++i) image[i] = in.GetU8();
  in.Skip(size - n);
  SkipBytes(in, excess);
  return in.ok() || FileCorrupt();
}

// A size prefix whose record here has `record_size` bytes, and had
// `least_size` before records carried their size.
[[nodiscard]] static bool ReadPrefix(ByteReader& in, std::size_t record_size,
                                     std::size_t least_size, std::size_t& size,
                                     std::int32_t& excess) {
  std::int32_t to_read = 0;
  if (!ReadSizePrefix(in, static_cast<std::int32_t>(record_size),
                      static_cast<std::int32_t>(least_size), to_read,
                      excess)) {
    return false;
  }
  // Reached only on success, so a failed prefix leaves the caller's size as it was.
  size = static_cast<std::size_t>(to_read);
  return true;
}

// `n` values into `values`; on allocation failure message 75, the values
// skipped and the plot marked out of memory.
[[nodiscard]] static bool ReadValues(PlotRead& p, std::vector<Real>& values,
                                     std::int32_t n) {
  ByteReader& in = p.c.In;
  const auto count = static_cast<std::size_t>(n);
  // The slots must be present before memory is asked for, so a wrong count cannot cause a huge
  // allocation. The count must not be negative here, because the cast would turn it into an
  // enormous one.
  if (count * kExtendedBytes > in.remaining()) return FileCorrupt();
  try {
    values.resize(count);
  } catch (const std::bad_alloc&) {
    values.clear();
    ShowMessageDlg(GetMessageText(kErrNotEnoughMemory), 0, /*sound=*/true);
    // The values are still stepped over, which keeps the next record readable, and true is
    // returned with the plot marked.
    in.Skip(count * kExtendedBytes);
    p.out_of_memory = true;
    return true;
  }
  const bool old = p.c.V < kExtendedValuesVersion || !p.c.NewHeader;
  if (old) {
    // 6-byte values, then the unused rest of their 10-byte slots.
    for (Real& v : values) v = in.GetReal48();
    // All the 6-byte values come first and the slack afterwards in one run. For 100 points 600
    // bytes are read and 400 skipped, the same 1000 bytes that 10-byte values take.
    in.Skip(count * (kExtendedBytes - kReal48Bytes));
  } else {
    for (Real& v : values) v = in.GetExtended();
  }
  return in.ok() || FileCorrupt();
}

// Does no length check of its own; the caller compares the block with what remains first.
static void SkipValues(ByteReader& in, std::int32_t n) {
  in.Skip(static_cast<std::size_t>(n) * kExtendedBytes);
}

// ---------------------------------------------------------- line defaults

static std::int32_t TableCount(std::int32_t kind) {
  return static_cast<std::int32_t>(
      TableData().TableLists[static_cast<std::size_t>(kind)].size());
}

static bool IsTableKind(std::int32_t kind) {
  return kind >= kParametricKind && kind <= kIntegralKind;
}

static void OldTableDefaults(PlotInfoRec& l) {
  l.PlotTableID = 0;
  l.MTRDataPtr = PlotTableRef{};
  const bool early_kind =
      l.TableNo == kParametricKind || l.TableNo == kLookupKind;
  // These lines name no table, so an open window of the same kind supplies its first one. The
  // reference is set only if that list has a table, while the position becomes 1 either way.
  if (early_kind &&
      TableForms()[static_cast<std::size_t>(l.TableNo)] !=
          nullptr) {
    if (TableCount(l.TableNo) > 0) l.MTRDataPtr = PlotTableRef{l.TableNo, 1};
    l.PlotTableID = 1;
  }
  l.ContourVarAxisName.clear();
  l.XScale = 1;
  l.ContourVarNo = 0;
  l.PlotAllRowsinTable = false;
  l.IdenticalUpperandLowerUncertainty = true;
  l.BarOffset = 0;
  l.BarPlotNo = 0;
}

static void OldErrorBarDefaults(PlotInfoRec& l, StoredLineLinks& links) {
  // Clears the links as well as the fields, so that ReadLineUncertainties does not look for a
  // measured record these versions did not write.
  links.MUncertainty = {};
  l.IdenticalUpperandLowerUncertainty = true;
  l.ErrorBarButtonNo = {};
  l.UncertValueConst = {};
  l.ErrorBarColumnNo = {};
  l.ErrorBarTableNo = {};
  l.ErrorBarTableIDNo = {};
}

static void OldAxisDefaults(PlotInfoRec& l, Real v) {
  l.XScale = 1;
  l.ContourVarNo = 0;
  for (std::size_t a = 1; a <= 2; ++a) {
    // Derives the step from the tick count: 0 to 10 with 5 major ticks gives 2. Zero ticks would
    // divide by zero, so the step is then 1.
    l.Interval[a] =
        l.MajorTicks[a] == 0 ? 1.0L : (l.MaxV[a] - l.MinV[a]) / l.MajorTicks[a];
  }
  // Below 5.5, OldTableDefaults has just chosen a source table, and clearing it here would undo
  // that.
  if (v >= kLongRecordsVersion) l.MTRDataPtr = PlotTableRef{};
}

static void ResolveSourceTable(PlotInfoRec& l) {
  // The stored position is checked against the tables present now, so they must be in place before
  // the plots are read. If it fits, the reference is rebuilt from it; otherwise both are cleared
  // together and stay consistent.
  if (IsTableKind(l.TableNo) && l.PlotTableID >= 1 &&
      l.PlotTableID <= TableCount(l.TableNo)) {
    l.MTRDataPtr = PlotTableRef{l.TableNo, l.PlotTableID};
    return;
  }
  l.MTRDataPtr = PlotTableRef{};
  l.PlotTableID = 0;
}

static void EarliestDefaults(PlotInfoRec& l, Real v, bool first_record) {
  // Before 3.41 no Y side is taken from the record: the plot's first line goes on side 1 and the
  // later ones on side 2.
  if (v < 3.41L) l.YScale = first_record ? 1 : 2;
  if (v < 3.2L) {
    l.TableNo = kParametricKind;
    const BlockRec* block = DocumentState().CurrentBlock;
    for (std::size_t a = 1; a <= 2; ++a) {
      // Names are looked up from the variables of the current block. Without a block, or for a
      // number that matches no variable, the decoded name stays.
      const VariableRec* var =
          block ? VariableAt(*block, l.AxisVar[a]) : nullptr;
      if (var) l.AxisName[a] = CutText(var->Name, kNameCapacity);
    }
  }
  if (v < 4.04L) l.ConstValue = kNoConstValue;
}

// The defaults of fields that the line's version did not store, in the
// order their versions brought them.
static void ApplyLineDefaults(PlotInfoRec& l, StoredLineLinks& links, Real v,
                              bool first_record) {
  // Runs after decoding and before any values are read, because it also changes the links that
  // decide which arrays follow. Several tests hold at once for an old line, and later steps build
  // on earlier ones.
  if (v < 4.896L) {
    l.SymbolSize = 6;
    l.SymbolShowEvery = 1;
  }
  if (v < kLongRecordsVersion) OldTableDefaults(l);
  if (v < kErrorBarVersion) OldErrorBarDefaults(l, links);
  if (v < 8.665L) l.AxisUnits = {};
  l.XtraString.clear();
  if (v < 9.623L) {
    l.doAltUnits = {};
    l.ExtraB = {};
  }
  if (v < 6.04L) {
    OldAxisDefaults(l, v);
  } else {
    ResolveSourceTable(l);
  }
  EarliestDefaults(l, v, first_record);
  // With both links cleared, ReadLineUncertainties finds nothing to read for such a line.
  if (v < 4.64L) {
    links.Uncertainty = {};
    l.DoUncertainty = {};
  }
}

// An Arrays line finds its columns by title.
static void FindArraysColumns(PlotInfoRec& l) {
  const TableFormRec* form = TableForms()[kArraysKind].get();
  if (l.TableNo != kArraysKind || !form) return;
  const auto& list = TableData().TableLists[kArraysKind];
  // The table is the one the Arrays window reports, counted from 1. Without that window, or with a
  // number outside the list, the stored column numbers stay.
  const std::int32_t id = form->MultipleTableID();
  if (id < 1 || id > static_cast<std::int32_t>(list.size())) return;
  const MultipleTableRec& table = *list[static_cast<std::size_t>(id - 1)];
  for (std::size_t a = 1; a <= 2; ++a) {
    for (const auto& link : table.Links) {
      if (ColumnTitleName(link.get()) != l.AxisName[a]) continue;
      // The first column whose title equals the axis name wins. If no title matches, AxisVar keeps
      // its stored number.
      l.AxisVar[a] = link->Column;
      break;
    }
  }
}

// ---------------------------------------------------------- line records

[[nodiscard]] static bool ReadLineRecord(PlotRead& p, PlotInfoRec& l,
                                         StoredLineLinks& links) {
  ByteReader& in = p.c.In;
  std::vector<std::uint8_t> image(kPlotInfoRecBytes, 0);
  // Three layouts meet here: 509 bytes without a prefix below 3.0, 180 without one up to 5.5, and
  // from 5.5 a size ahead of the record.
  std::size_t size = kOldPlotLineBytes;
  std::int32_t excess = 0;
  if (p.c.V >= kOldLineVersion) {
    if (p.c.V >= kLongRecordsVersion &&
        !ReadPrefix(in, kPlotInfoRecBytes, kShortPlotLineBytes, p.line_size,
                    excess)) {
      return false;
    }
    size = p.line_size;
  }
  if (!ReadImage(in, image, size, excess)) return false;
  if (!DecodePlotInfoRec(image, l, links)) return FileCorrupt();
  if (p.c.V < kOldLineVersion) return true;
  // From here on NPts multiplies sizes and sets array lengths, so it is bounded at once. Lines
  // below 3.0 skip this test and depend on the check for NPts > 0 in ReadLines and the length
  // check in ReadValues.
  if (l.NPts < 1 || l.NPts > kMaxPlotPoints) return FileCorrupt();
  return true;
}

// An uncertainty record (its copy of the line is dropped) and the arrays
// of the axes whose stored link was set.
[[nodiscard]] static bool ReadUncertaintyArrays(
    PlotRead& p, PlotInfoRec& l, AxisPair<std::vector<Real>>& arrays,
    const AxisPair<bool>& stored, bool prefixed) {
  ByteReader& in = p.c.In;
  std::int32_t excess = 0;
  if (prefixed && !ReadPrefix(in, kPlotInfoRecBytes, kShortPlotLineBytes,
                              p.line_size, excess)) {
    return false;
  }
  // Read just to move past the record. The line's own fields, decoded earlier, remain the ones in
  // force.
  std::vector<std::uint8_t> scratch(kPlotInfoRecBytes, 0);
  if (!ReadImage(in, scratch, p.line_size, excess)) return false;
  for (std::size_t a = 1; a <= 2; ++a) {
    if (!stored[a]) {
      // An absent array still occupies its block of zeros, so it is skipped, after checking that
      // the block is really there.
      if (static_cast<std::size_t>(l.NPts) * kExtendedBytes > in.remaining()) {
        return FileCorrupt();
      }
      SkipValues(in, l.NPts);
      continue;
    }
    if (!ReadValues(p, arrays[a], l.NPts)) return false;
  }
  return true;
}

[[nodiscard]] static bool ReadLineUncertainties(PlotRead& p, PlotInfoRec& l,
                                                StoredLineLinks& links,
                                                std::int32_t& k) {
  if (l.TableNo != kParametricKind && p.c.V < kErrorBarVersion) return true;
  // A copy, since the error bar choice removes axes for this decision alone. It follows
  // WriteLines, which empties such arrays before counting records.
  AxisPair<bool> stored = links.Uncertainty;
  for (std::size_t a = 1; a <= 2; ++a) {
    if (l.ErrorBarButtonNo[a] == kNoErrorBarValues) stored[a] = false;
  }
  if (!stored[1] && !stored[2]) return true;
  const bool prefixed = l.TableNo != kParametricKind;
  if (!ReadUncertaintyArrays(p, l, l.Uncertainty, stored, prefixed)) {
    return false;
  }
  // An uncertainty record uses up one of the records announced for the plot, so the loop counter
  // of ReadLines moves on here and again for the measured one.
  ++k;
  if (!links.MUncertainty[1] && !links.MUncertainty[2]) return true;
  if (!ReadUncertaintyArrays(p, l, l.MUncertainty, links.MUncertainty,
                             /*prefixed=*/true)) {
    return false;
  }
  ++k;
  return true;
}

// Banded plots of older versions keep their band settings in Y values 12
// to 16; a shorter line has none to set.
static void SetBandedDefaults(PlotInfoRec& l) {
  std::vector<Real>& y = l.XYData[2];
  // Entries 11 to 15 are set, so at least 16 values are needed. Value 12 becomes -5, then 10, 60,
  // 3 and 1.
  const std::size_t end = kFirstBandedY + std::size(kBandedY);
  if (y.size() < end) return;
  std::copy(std::begin(kBandedY), std::end(kBandedY),
            y.begin() + kFirstBandedY);
}

[[nodiscard]] static bool ReadLines(PlotRead& p, std::int32_t n) {
  // The loop has no step of its own: k counts records, and ReadLineUncertainties raises it
  // further. With n = 5, a line with both kinds of uncertainty takes k from 0 to 3 and two plain
  // lines bring it to 5.
  for (std::int32_t k = 0; k < n;) {
    ++k;
    const bool first_record = k == 1;
    // The line joins the plot before it is read, so a failure leaves it there half filled.
    // DropFailedPlot then removes the whole plot.
    p.r.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
    PlotInfoRec& l = *p.r.PlotInfoList.back();
    StoredLineLinks links;
    if (!ReadLineRecord(p, l, links)) return false;
    ApplyLineDefaults(l, links, p.c.V, first_record);
    FindArraysColumns(l);
    for (std::size_t a = 1; a <= 2 && l.NPts > 0; ++a) {
      if (!ReadValues(p, l.XYData[a], l.NPts)) return false;
    }
    if (!ReadLineUncertainties(p, l, links, k)) return false;
    // Tested after the uncertainties, so one check covers every array of the line.
    if (p.out_of_memory) {
      SetError(kErrNoMemoryForOperation);
      ShowMessageDlg(GetMessageText(kErrNoMemoryForOperation), 0,
                     /*sound=*/true);
      return false;
    }
    if (k == 1 && p.c.V < kBandedDefaultsVersion &&
        l.PlotType == PlotTypeInd::BandedPlot) {
      SetBandedDefaults(l);
    }
  }
  return true;
}

// ---------------------------------------------------------------- texts

static void ApplyCaptionRecord(PlotRead& p, const PlotTextRec& t) {
  p.r.UserCaption = CutText(t.theText, kPlotsSectionCaptionCapacity);
  PlotFormRec& form = p.form;
  // The plot being read is the last one appended, so its tab is taken to be the last.
  if (!form.PlotTabs.empty()) form.PlotTabs.back() = p.r.UserCaption;
  auto& m = p.r.PlotWInfo.MinMaxVarNo;
  const std::int32_t values[] = {t.theRect.Left,     t.theRect.Top,
                                 t.theRect.Right,    t.theRect.Bottom,
                                 t.myCopyRect.Left,  t.myCopyRect.Top,
                                 t.myCopyRect.Right, t.myCopyRect.Bottom,
                                 t.ColorNo,          t.SizeNo,
                                 t.FontNo,           t.StyleNo};
  // Fills entries 1 to 12 and leaves entry 0 alone, in the order WritePlotCaptionRecord packed
  // them.
  std::copy(std::begin(values), std::end(values), m.begin() + 1);
  p.caption_read = true;
}

static void OldTextDefaults(PlotTextRec& t, Real v) {
  if (v < kLongRecordsVersion) {
    t.IsAxisTitle = t.HoldWidth = t.AnimateOrder = t.PointNo = 0;
    t.PointOffsetX = t.PointOffsetY = 0;
    t.ExtraI = {};
    t.isAppend = t.isPolarLabel = t.PolarMoved = false;
    t.ExtraBPT = {};
  }
  if (v < 6.005L) {
    t.VarNo = 0;
    t.ShowVarName = true;
    t.ShowVarUnits = true;
    t.AutoVarUpdate = false;
  }
}

// Documents without a format letter kept no text layout: texts are laid
// out by their place among the plot's records.
static void PlaceUnformattedText(PlotTextRec& t, std::int32_t j) {
  // Here j is the place in the file, counted from 1. The first three texts get fixed places and
  // later ones step down a diagonal: the fourth lands at 25 * 4 + 100 = 200 across and 25 * 4 + 60
  // = 160 down.
  t.SizeNo = 12;
  t.ColorNo = 1;
  t.StyleNo = 1;
  t.theRect.Right = 999;
  t.theRect.Bottom = 999;
  static constexpr PlotPoint kFirstPlaces[] = {
      {240, 280}, {40, 140}, {440, 140}};
  if (j >= 1 && j <= 3) {
    t.theRect.Left = kFirstPlaces[j - 1].X;
    t.theRect.Top = kFirstPlaces[j - 1].Y;
    return;
  }
  t.theRect.Left = 25 * j + 100;
  t.theRect.Top = 25 * j + 60;
}

static void KeepText(PlotRead& p, std::unique_ptr<PlotTextRec> text,
                     std::int32_t j) {
  PlotTextRec& t = *text;
  OldTextDefaults(t, p.c.V);
  if (!p.c.NewHeader) PlaceUnformattedText(t, j);
  t.Selected = false;
  t.AlignB = false;
  if (j == 3 && t.theRect.Left > p.r.PlotWInfo.PlotClipRect.Right) {
    t.Opaque = false;
  }
  // These coordinates do not count the tab row above the plot. Moving top and bottom together
  // keeps the height; objects and the clip rectangle are moved by the same amount, so they stay
  // aligned.
  if (p.c.V < kTabRowVersion) {
    const std::int32_t tab_row = p.form.TabRowHeight;
    t.theRect.Top += tab_row;
    t.theRect.Bottom += tab_row;
  }
  p.r.PlotTextList.push_back(std::move(text));
}

[[nodiscard]] static bool ReadTexts(PlotRead& p) {
  ByteReader& in = p.c.In;
  const std::int32_t count = in.GetI16();
  if (!in.ok()) return FileCorrupt();
  // The size to use when the list has no prefix; a prefix replaces it for all the texts that
  // follow.
  std::size_t size =
      p.c.V < kLongRecordsVersion ? kOldTextRecBytes : kCompatibleTextRecBytes;
  std::int32_t excess = 0;
  if (p.c.V > kPrefixedRecordVersion &&
      !ReadPrefix(in, kPlotTextRecBytes, kCompatibleTextRecBytes, size,
                  excess)) {
    return false;
  }
  if (count < 0) return FileCorrupt();
  // Points at the text itself, which stays where it is when its owner moves into the list, so
  // continuations can still extend it.
  PlotTextRec* last_kept = nullptr;
  for (std::int32_t j = 1; j <= count; ++j) {
    std::vector<std::uint8_t> image(kPlotTextRecBytes, 0);
    if (!ReadImage(in, image, size, excess)) return false;
    auto text = std::make_unique<PlotTextRec>();
    PlotTextRec& t = *text;
    if (!DecodePlotTextRec(image, t)) return FileCorrupt();
    // These records supply their text through the 80-character field. It is copied before the
    // caption and continuation tests, as ApplyCaptionRecord reads theText.
    if (p.c.V < kPrefixedRecordVersion) t.theText = t.theText80;
    if (p.c.V < 6.527L) t.isAppend = false;
    // Caption records are taken out of the list. They still use up a value of j, and so do
    // continuations.
    if (t.LegendPlotNo == kCaptionLegendNo) {
      ApplyCaptionRecord(p, t);
      continue;
    }
    if (t.isAppend) {
      // A continuation with no text before it has nothing to extend.
      if (last_kept) {
        std::string joined = last_kept->theText;
        joined.append(t.theText80);
        last_kept->theText = CutText(joined, kShortTextCapacity);
      }
      continue;
    }
    last_kept = text.get();
    KeepText(p, std::move(text), j);
  }
  return true;
}

// -------------------------------------------------------------- objects

static std::int32_t ColourValue(int colour_no) {
  const RGBColour c = ColorNoToColor(colour_no);
  // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
  return static_cast<std::int32_t>(c.Red | (c.Green << 8) | (c.Blue << 16));
}

static std::int32_t ScaledPictureSide(std::int32_t length, std::int32_t ppi) {
  // Lengths are scaled from 96 dots per inch to the form's resolution: 200 at 120 gives 250. If
  // rounding yields no 32-bit value, the side becomes 0.
  return RoundToInt32(static_cast<Real>(length) * ppi / kPictureDpi)
      .value_or(0);
}

[[nodiscard]] static bool ReadObjectPayload(PlotRead& p, PlotObjectRec& o) {
  ByteReader& in = p.c.In;
  o.aMeta.clear();
  o.Pts.clear();
  if (o.ObjectType == PlotObjecttype::PPolyLine) {
    const std::int32_t n = in.GetI32();
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining()) {
      return FileCorrupt();
    }
    // Starts as zeros, so a shorter stored array yields zero points for the rest, and bytes beyond
    // 4000 are skipped by ReadImage.
    std::vector<std::uint8_t> bytes(kPolyLineBytes, 0);
    if (!ReadImage(in, bytes, static_cast<std::size_t>(n), 0)) return false;
    o.Pts = DecodePolyLinePoints(bytes);
    return true;
  }
  if (o.ObjectType != PlotObjecttype::PMeta) return true;
  const std::int32_t n = in.GetI32();
  if (!in.ok()) return FileCorrupt();
  if (n <= 0) {
    // A picture without bytes is kept as an object of no type, so it holds its place in the list.
    o.ObjectType = PlotObjecttype::pNULL;
    return true;
  }
  if (static_cast<std::size_t>(n) > in.remaining()) return FileCorrupt();
  // Rest does not move the reader, so the Skip after the copy is needed to reach the next object.
  const std::span<const std::uint8_t> rest = in.Rest();
  o.aMeta.assign(rest.begin(), rest.begin() + n);
  in.Skip(static_cast<std::size_t>(n));
  o.aMetaSize = n;
  const PlotFormRec& form = p.form;
  o.aMetaWidth =
      ScaledPictureSide(o.theRect.Right - o.theRect.Left, form.XDotsInInch);
  o.aMetaHeight =
      ScaledPictureSide(o.theRect.Bottom - o.theRect.Top, form.YDotsInInch);
  if (o.DiagPlotWindowNo > static_cast<std::int32_t>(form.PlotTabs.size())) {
    o.DiagPlotWindowNo = 0;
  }
  return true;
}

static void FixOldObject(PlotObjectRec& o, Real v,
                         std::int32_t tab_row_height) {
  if (o.ObjectType == PlotObjecttype::PLine) {
    if (v < 5.014L) {
      o.Curvature = 3;
      o.SingleArrow = true;
    } else if (o.Curvature < 1 || o.Curvature > 10) {
      o.Curvature = 3;
    }
    // A line whose two ends coincide gets a width of 10, so that it has some length.
    if (o.theRect.Left == o.theRect.Right &&
        o.theRect.Top == o.theRect.Bottom) {
      o.theRect.Right = o.theRect.Left + 10;
    }
  }
  if (v < 5.042L) {
    // In these versions the two fields hold colour numbers. Each is converted before it is
    // cleared, as Angle would otherwise reach the new meaning with a colour number in it.
    o.FillColor = ColourValue(o.Angle);
    o.Angle = 0;
    o.LineColor = ColourValue(o.oldColorNo);
    o.oldColorNo = 0;
  }
  if (v < kLongRecordsVersion) {
    o.AutoSizeRTF = o.AnimateSkip = o.Hide = false;
    o.HideVarNo = 0;
    o.VarNo = {};
    o.IsZoomPlotObj = o.Smooth = false;
    o.AnimateOrder = 0;
    o.NormalizeH = o.NormalizeV = o.isTransparent = false;
    o.AspectRatio = 1.0L;
  }
  if (v < kTabRowVersion) {
    const std::int32_t tab_row = tab_row_height;
    o.theRect.Top += tab_row;
    o.theRect.Bottom += tab_row;
  }
  if (v < 7.613L) o.IsZoomPlotObj = o.Smooth = false;
}

[[nodiscard]] static bool ReadObjects(PlotRead& p) {
  // Such documents have no object list, not even a count, so nothing may be read here.
  if (p.c.V <= 4.015L) return true;
  ByteReader& in = p.c.In;
  const std::int32_t count = in.GetI16();
  if (!in.ok()) return FileCorrupt();
  std::size_t size = p.c.V < kLongRecordsVersion ? kOldObjectRecBytes
                                                 : kCompatibleObjectRecBytes;
  std::int32_t excess = 0;
  if (p.c.V > kPrefixedRecordVersion &&
      !ReadPrefix(in, kPlotObjectRecBytes, kCompatibleObjectRecBytes, size,
                  excess)) {
    return false;
  }
  auto& list = p.r.PlotObjectList;
  for (std::int32_t j = 1; j <= count; ++j) {
    std::vector<std::uint8_t> image(kPlotObjectRecBytes, 0);
    if (!ReadImage(in, image, size, excess)) return false;
    list.push_back(std::make_unique<PlotObjectRec>());
    PlotObjectRec& o = *list.back();
    if (!DecodePlotObjectRec(image, o)) return FileCorrupt();
    o.Selected = false;
    // The payload is read even if the object is dropped below, because the next record begins
    // after it.
    if (!ReadObjectPayload(p, o)) return false;
    FixOldObject(o, p.c.V, p.form.TabRowHeight);
    // Tested after FixOldObject, which moves old rectangles down by the tab row and clears
    // IsZoomPlotObj where it was not stored. Objects left of the window or above it go, but a zoom
    // plot object may lie above.
    if (o.theRect.Right < 0 || (o.theRect.Bottom < 0 && !o.IsZoomPlotObj)) {
      list.pop_back();
    }
  }
  return true;
}

// ------------------------------------------------------------- settings

// The caption older documents derive from the first line's axes or the
// plot's substance.
static std::string OldCaption(const MultiplePlotRec& r) {
  // A first line drawn from a table gives Y against X: with axis names T and P for X and Y, the
  // caption is "P vs T". Otherwise the substance decides.
  if (!r.PlotInfoList.empty() && r.PlotInfoList.front()->TableNo > 0) {
    const PlotInfoRec& l = *r.PlotInfoList.front();
    std::string caption = l.AxisName[2];
    caption.append(" vs ");
    caption.append(l.AxisName[1]);
    return CutText(caption, kPlotsSectionCaptionCapacity);
  }
  const std::int32_t s = r.PlotWInfo.SubstanceNo;
  const auto& substances = ProgramTables().SubstanceTable;
  // Entry 0 is not accepted as a substance. The empty result tells EarlySettingsDefaults to keep
  // the caption the plot has.
  if (s <= 0 || static_cast<std::size_t>(s) >= substances.size()) return {};
  std::string caption = substances[static_cast<std::size_t>(s)].Name;
  caption.append(" property plot");
  return CutText(caption, kPlotsSectionCaptionCapacity);
}

static void OldSettingsDefaults(PlotRead& p) {
  PlotWInfoRec& w = p.r.PlotWInfo;
  const Real v = p.c.V;
  if (v < 6.807L) {
    w.Animate = 0;
    w.AnimatePanelLeft = w.AnimatePanelTop = 0;
    w.AnimateInterval = 50;
  }
  if (v < 7.765L) w.ReverseScale = {};
  if (v < 7.448L) w.Angle = {};
  if (v < 6.516L) w.TabColor = kButtonFaceColour;
  if (v < 6.511L) w.Description.clear();
  if (v < 6.04L) w.PlotWindowBackgroundColor = w.AxisColorNo[0];
  // Comes before the toolbar is placed, which uses this rectangle. With a clip top of 40 and a tab
  // row of 24, the toolbar's top becomes 64.
  if (v < kTabRowVersion) {
    const std::int32_t tab_row = p.form.TabRowHeight;
    w.PlotClipRect.Top += tab_row;
    w.PlotClipRect.Bottom += tab_row;
  }
  if (v < 4.882L) {
    w.ShowToolBar = true;
    w.ToolBar_Left = w.PlotClipRect.Right + 50;
    w.ToolBar_Top = w.PlotClipRect.Top;
  }
  if (v < 5.182L) w.AutoAxisScaling = {};
  if (v < 8.865L) w.ScaleAxisBy = {};
}

static void EarlySettingsDefaults(PlotRead& p) {
  PlotWInfoRec& w = p.r.PlotWInfo;
  // Runs after OldSettingsDefaults, so where both set a field the value given here stands.
  w.PrintSelected = w.HoldPrintSelected = false;
  w.ID = 0;
  w.ShiftAxis = {};
  w.View3D = {};
  w.SidebySideBars = false;
  w.ReverseScale = {};
  w.PlotWindowWidth = 400;
  w.PlotWindowHeight = 300;
  w.Angle = {};
  w.AnimateInterval = w.AnimatePanelLeft = w.AnimatePanelTop = 0;
  if (p.caption_read) return;
  const std::string caption = OldCaption(p.r);
  if (!caption.empty()) p.r.UserCaption = caption;
}

[[nodiscard]] static bool ReadSettings(PlotRead& p) {
  ByteReader& in = p.c.In;
  std::size_t size = kOldWInfoRecBytes;
  std::int32_t excess = 0;
  if (p.c.V >= kLongRecordsVersion &&
      !ReadPrefix(in, kPlotWInfoRecBytes, kOldWInfoRecBytes, size, excess)) {
    return false;
  }
  // Starts from the plot's present settings instead of zeros, so fields beyond the end of a
  // shorter record keep the values the plot had: a 79-byte record replaces just the first 79
  // bytes.
  std::vector<std::uint8_t> image = EncodePlotWInfoRec(p.r.PlotWInfo);
  if (!ReadImage(in, image, size, excess)) return false;
  if (!DecodePlotWInfoRec(image, p.r.PlotWInfo)) return FileCorrupt();
  // The caption in the settings record overrides one from a caption record, since settings are
  // read after the texts.
  if (p.c.V > kPrefixedRecordVersion) {
    p.r.UserCaption = p.r.PlotWInfo.UserCaption;
    p.caption_read = true;
  }
  OldSettingsDefaults(p);
  if (p.c.V < kLongRecordsVersion) EarlySettingsDefaults(p);
  return true;
}

// ----------------------------------------------------------------- plots

// One plot; false when an error ended it.
static bool ReadPlot(DocumentReadContext& c, PlotFormRec& form) {
  ByteReader& in = c.In;
  const std::int32_t n = in.GetI16();
  if (!in.ok() || n < 0) return FileCorrupt();
  // A zero count is a complete entry: no plot is appended and nothing more is read, matching what
  // WritePlot leaves for a plot without points.
  if (n == 0) return true;
  MultiplePlotRec* r = AppendNewPlot(form);
  if (!r) return false;
  PlotRead p{c, form, *r};
  if (!ReadLines(p, n)) return false;
  // For these documents reading stops after the lines. The user gets a message, and the result is
  // still true, so this does not count as a failed plot.
  if (c.V < kOldLineVersion) {
    ShowMessageDlg(GetMessageText(kMsgOldPlotNotRead), 0, /*sound=*/true);
    return true;
  }
  if (!ReadTexts(p) || !ReadObjects(p) || !ReadSettings(p)) return false;
  if (!form.PlotTabs.empty()) form.PlotTabs.back() = r->UserCaption;
  if (c.V < 4.04L) r->PlotWInfo.SubstanceNo = -1;
  // Taken after ReadSettings has read the rectangle and moved it for the tab row. Vertical
  // positions grow downwards, which is why the top gives VMax and the bottom V0.
  const SmallRect& clip = r->PlotWInfo.PlotClipRect;
  r->H0 = clip.Left;
  r->VMax = clip.Top;
  r->HMax = clip.Right;
  r->V0 = clip.Bottom;
  // Needs the complete set of lines, since the first line on an axis side sets the scale for the
  // others.
  ShareAxisSettings(*r);
  return true;
}

// Drops what a failed plot left and says which plot it was.
static void DropFailedPlot(DocumentReadContext& context, PlotFormRec& form,
                           std::int32_t i, std::size_t plots_before) {
  std::string where = "plot ";
  where.append(std::to_string(i));
  where.append(" in ");
  where.append(DocumentState().DocumentFileName);
  ShowMessageDlg(MessageWithArgs(kErrUnexpectedRead, "", where), -4,
                 /*sound=*/true);
  context.ErrorShown = true;
  // ReadPlot can fail before it appends a plot, for example on a bad count. Comparing sizes keeps
  // an earlier, good plot from being deleted in that case.
  if (form.PlotList.size() > plots_before) {
    DeletePlotTab(form, static_cast<std::int32_t>(form.PlotTabs.size()) - 1);
    DeleteLastPlot(form);
  }
  // With plots left, the first one is shown again, as the shown index might refer to the plot just
  // deleted.
  if (form.PlotList.empty()) return;
  form.TabIndex = 0;
  PlotTabControlChange(form);
}

}  // namespace kyv

void kyv::ReadPlotsSection(DocumentReadContext& context) {
  PlotFormRec& form = PlotFormState();
  DisposeAllPlots(form);
  // These documents hold a single plot and no count, so the first number in the section is already
  // that plot's record count.
  if (context.V < kPlotCountVersion || !context.NewHeader) {
    (void)ReadPlot(context, form);
    return;
  }
  const std::int32_t count = context.In.GetI16();
  if (!context.In.ok()) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    // Errors are judged plot by plot: one left from earlier would make HasError reject a plot that
    // was read well.
    ClearError();
    const std::size_t before = form.PlotList.size();
    if (ReadPlot(context, form) && !HasError()) continue;
    DropFailedPlot(context, form, i, before);
    // After a failure the start of the next plot is unknown, so reading ends here and the plots
    // read before it are kept.
    return;
  }
}

void kyv::ShareAxisSettings(MultiplePlotRec& plot) {
  struct Shared {
    bool seen = false;
    Real min = 0.0L, max = 0.0L, interval = 0.0L;
    std::int32_t digits = 0;
    std::uint8_t style = 0;
  };
  // Sides 1 and 2 of each axis (entry 0 unused), X then Y.
  std::array<std::array<Shared, 3>, 3> sides{};
  for (auto& line : plot.PlotInfoList) {
    PlotInfoRec& l = *line;
    // An X side out of range is corrected in the line itself, whereas a Y side is corrected below
    // just for the lookup and keeps its stored value.
    if (l.XScale < 1 || l.XScale > 2) l.XScale = 1;
    for (std::size_t a = 1; a <= 2; ++a) {
      std::int32_t side = a == 1 ? l.XScale : l.YScale;
      if (side < 1 || side > 2) side = 1;  // a Y side is read as is
      Shared& s = sides[a][static_cast<std::size_t>(side)];
      // The first line on a side sets its limits, step, digits and style, and later lines on that
      // side take them over. With Y sides 1, 2, 1 the third line gets the first one's Y settings
      // and the second keeps its own.
      if (!s.seen) {
        s = Shared{true,          l.MinV[a],       l.MaxV[a],
                   l.Interval[a], l.PlotDigits[a], l.Style[a]};
        continue;
      }
      l.MinV[a] = s.min;
      l.MaxV[a] = s.max;
      l.Interval[a] = s.interval;
      l.PlotDigits[a] = s.digits;
      l.Style[a] = s.style;
    }
  }
}

void kyv::RegisterPlotsSection(DocumentSectionTable& table) {
  // Reader and writer are entered together because they share one layout: a change to a record, a
  // count or a prefix has to be made in both.
  table.Register(kPlotsSection, {{}, ReadPlotsSection, WritePlotsSection});
}
