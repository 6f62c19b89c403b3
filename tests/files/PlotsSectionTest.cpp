// PlotsSectionTest.cpp - the plots section of a document: what the full
// and the compatible save write, fixtures of older versions laid out field
// by field, the version defaults, the axis sharing, pictures and
// polylines, the errors of damaged sections and a save-read-save cycle.
#include "files/PlotsSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "StoredPlots.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/WindowLinksArea.h"
#include "files/PlotRecords.h"
#include "plots/Plot3DFixture.h"
#include "platform/Extended80.h"
#include "plots/dialogs/RegressionPlot.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPictures.h"
#include "plots/xyz/XYZGridding.h"
#include "plots/xyz/XYZRecordWriter.h"
#include "tables/LinearRegression.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// --------------------------------------------------------------- layouts

std::size_t LineSize(Real v) {
  // Record size in bytes by document version: 2.5 gives 509, 3.5 gives 180 and 9.5 gives 524. The
  // 5.5 limit is also where AppendLine starts to prefix the record with its length, so the two
  // limits have to move together.
  if (v < 3.0L) return 509;
  return v < 5.5L ? 180 : 524;
}
std::size_t TextSize(Real v) {
  // Version 9.3691, which SaveAndRead uses for the compatible save, lies just under the 9.37 limit
  // and gets 152 bytes; 9.5 gets 408. AppendTexts writes a size field above the same limit.
  if (v < 5.5L) return 122;
  return v > 9.37L ? 408 : 152;
}
std::size_t ObjectSize(Real v) {
  // Sizes of the fixed part alone. The bytes of a picture or the points of a polyline follow their
  // record and are not counted here.
  if (v < 5.5L) return 67;
  return v > 9.37L ? 165 : 115;
}
std::size_t SettingsSize(Real v) {
  // 79 bytes up to version 5.4, 423 in the compatible layout and 1160 above 9.37.
  if (v < 5.5L) return 79;
  return v > 9.37L ? 1160 : 423;
}

// A line record and its X and Y values in the layout of version v.
void AppendLine(PlotBytes& out, Real v, const OffsetRecord& line,
                const std::vector<Real>& x, const std::vector<Real>& y,
                bool extended = true) {
  // From 5.5 on the record carries its length in front, which lets a reader skip a longer record
  // or accept a shorter one. Older records have no length, so the reader must know the size from
  // the version.
  if (v >= 5.5L) {
    out.Prefixed(line);
  } else {
    out.Record(line);
  }
  // Old documents keep each array as 6-byte values followed by four
  // unused bytes a value.
  for (const auto* values : {&x, &y}) {
    // The whole X array comes first and then the whole Y array, not pairs. Line.NPts must match
    // the vector lengths, because no length is written with the values.
    for (const Real value : *values) {
      if (extended) {
        out.Values({value});
        continue;
      }
      // The six bytes are packed without a gap, so the second value starts 6 bytes after the
      // first, not 10.
      const Real48Bytes b = PackReal48(value);
      out.Bytes({b[0], b[1], b[2], b[3], b[4], b[5]});
    }
    // The padding follows the whole array. Two values give 12 bytes of numbers and 8 unused ones,
    // 20 in all, the same room that two 10-byte values take.
    if (!extended) out.Zeros(4 * values->size());
  }
}

// Writes the count, then above 9.37 one size shared by the records, which therefore have no
// prefixes of their own. An empty list still writes its count, and the size too in the newer
// layout: 6 bytes instead of 2. Records passed here must be 408 bytes long above 9.37, or the size
// field is wrong.
void AppendTexts(PlotBytes& out, Real v,
                 const std::vector<OffsetRecord>& texts) {
  out.I16(static_cast<std::int32_t>(texts.size()));
  if (v > 9.37L) out.I32(408);
  for (const OffsetRecord& t : texts) out.Record(t);
}

// Same scheme as AppendTexts with a fixed size of 165. It cannot put data between records, so
// fixtures with pictures or polylines write their object lists by hand.
void AppendObjects(PlotBytes& out, Real v,
                   const std::vector<OffsetRecord>& objects) {
  out.I16(static_cast<std::int32_t>(objects.size()));
  if (v > 9.37L) out.I32(165);
  for (const OffsetRecord& o : objects) out.Record(o);
}

// The settings come last in a plot and follow the prefix rule of the line records, with the change
// at 5.5.
void AppendSettings(PlotBytes& out, Real v, const OffsetRecord& settings) {
  if (v >= 5.5L) {
    out.Prefixed(settings);
  } else {
    out.Record(settings);
  }
}

// Counts from zero: Ramp(3, 2.5) is 0, 2.5, 5. With n = 0 it is empty, which AddLine uses for a
// line without points.
std::vector<Real> Ramp(std::int32_t n, Real step) {
  std::vector<Real> values;
  for (std::int32_t i = 0; i < n; ++i) values.push_back(step * i);
  return values;
}

// The alphabet repeats every 26 characters, which does not divide 80. Pieces cut at 0, 80 and 160
// therefore start with a, c and e, and a text joined in the wrong order cannot pass as the right
// one.
std::string Letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i)
    s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

// Tests fill the global plot state, write it to bytes, and read bytes back into that same state.
// Reading replaces the plots already there: several tests read over existing plots without
// clearing them and expect just the plots of the file.
class PlotsSectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The read errors quote this name; DamagedPlotsAreError801AndDropped looks for "plot 1 in
    // pump.KYV" in the message box.
    DocumentState().DocumentFileName = "pump.KYV";
  }

  // The bytes go into a member before the reader is built on them, so they live as long as the
  // context. new_header is false for the oldest documents, which have no format letter and store a
  // single plot without a plot count.
  void Read(Real v, std::vector<std::uint8_t> bytes, bool new_header = true) {
    bytes_ = std::move(bytes);
    read_ = std::make_unique<DocumentReadContext>(ByteReader(bytes_));
    // Version and header kind have to be set before ReadPlotsSection, since the record sizes and
    // prefixes it expects depend on them.
    read_->V = v;
    read_->NewHeader = new_header;
    ReadPlotsSection(*read_);
  }

  // Returns the section alone, starting at the plot count, so the offsets in the tests are counted
  // from 0. Each call uses a new context, which makes two saves directly comparable.
  std::vector<std::uint8_t> Write(bool compatible) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    WritePlotsSection(context);
    EXPECT_FALSE(context.Failed);
    return context.Out.Take();
  }

  // Writes the plots and reads them back as the version of that save.
  std::vector<std::uint8_t> SaveAndRead(bool compatible) {
    std::vector<std::uint8_t> bytes = Write(compatible);
    // The version has to match the layout just written: 9.3691 stays below the 9.37 limit of the
    // text and object size fields, 9.944 is above it. Swapping them would misplace what follows
    // the lines.
    Read(compatible ? 9.3691L : 9.944L, bytes);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    return bytes;
  }

  static std::vector<std::unique_ptr<MultiplePlotRec>>& Plots() {
    return PlotFormState().PlotList;
  }
  // The checked access makes a plot that was not read fail the test with an exception instead of
  // reading past the list.
  static MultiplePlotRec& PlotAt(std::size_t i) { return *Plots().at(i); }

  // The returned reference stays valid when further lines are added, because the list holds
  // pointers and the record itself does not move. A read replaces the list and ends that validity.
  static PlotInfoRec& AddLine(MultiplePlotRec& plot, std::int32_t n,
                              std::int32_t table_no) {
    auto line = std::make_unique<PlotInfoRec>();
    line->NPts = n;
    line->TableNo = table_no;
    line->XScale = line->YScale = 1;
    // Taken before the line is pushed, so the first line gets 1. The saved uncertainty records
    // refer to their line by the negative of this number.
    line->PlotNo = static_cast<std::int32_t>(plot.PlotInfoList.size()) + 1;
    line->XYData[1] = Ramp(n, 1.0L);
    line->XYData[2] = Ramp(n, 2.5L);
    // Per-axis arrays use index 1 for X and 2 for Y; slot 0 is a filler.
    line->MaxV = {0.0L, 10.0L, 20.0L};
    plot.PlotInfoList.push_back(std::move(line));
    return *plot.PlotInfoList.back();
  }

  static PlotTextRec& AddText(MultiplePlotRec& plot, std::string text) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = std::move(text);
    t->theRect = SmallRect{10, 20, 110, 40};
    plot.PlotTextList.push_back(std::move(t));
    return *plot.PlotTextList.back();
  }

  std::vector<std::uint8_t> bytes_;
  // Kept after Read returns so that tests can check In.remaining(): 0 means that the reader
  // consumed the section exactly.
  std::unique_ptr<DocumentReadContext> read_;
};

std::int32_t I16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The cast to 16 bits restores the sign: the bytes 0x9D 0xFF make 65437, which becomes -99, the
  // mark of the caption record.
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, so a value with its high bit set is not
  // shifted into the sign of an int.
  return static_cast<std::int32_t>(
      b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
      (static_cast<std::uint32_t>(b.at(at + 3)) << 24));
}
Real ExtAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Values are stored as 10-byte extended reals, so neighbouring values of an array lie 10 bytes
  // apart.
  return UnpackExtended(std::span<const std::uint8_t>(b).subspan(at, 10));
}
std::string CountedAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The first byte is the length and the characters follow it; whatever lies behind them in the
  // fixed field is ignored.
  return std::string(b.begin() + at + 1, b.begin() + at + 1 + b.at(at));
}

// ------------------------------------------------------- what saves write

TEST_F(PlotsSectionTest, PlotWithoutPointsIsWrittenEmptyAndReadAsNoTab) {
  // The text makes sure that a plot is judged by its points: having something else to save does
  // not get it written.
  MultiplePlotRec& empty = *AppendNewPlot(PlotFormState());
  AddLine(empty, 0, 1);
  AddText(empty, "never written");
  AddLine(*AppendNewPlot(PlotFormState()), 2, 2);
  const std::vector<std::uint8_t> bytes = Write(/*compatible=*/false);
  EXPECT_EQ(I16At(bytes, 0), 2);  // two plots
  EXPECT_EQ(I16At(bytes, 2), 0);  // the first has no lines, nothing else
  // The first plot ends at offset 4, the second plot's line count takes 4 and 5, and its first
  // record prefix stands at 6. A line or text of the first plot would have pushed it back.
  EXPECT_EQ(I32At(bytes, 6), 524);

  Read(9.944L, bytes);
  EXPECT_FALSE(HasError());
  ASSERT_EQ(Plots().size(), 1u);
  // The plot moves up to index 0 in the list, but its tab keeps the number 2.
  EXPECT_EQ(PlotFormState().PlotTabs, std::vector<std::string>{"Plot 2"});
  EXPECT_EQ(PlotAt(0).PlotInfoList.at(0)->XYData[2],
            (std::vector<Real>{0.0L, 2.5L}));
}

// The 152-byte text record holds 80 characters, so longer texts are cut into a first record and
// continuations, at most three records a text. The caption and MinMaxVarNo, for which the full
// save has places in the settings, travel in one more text record marked with -99.
TEST_F(PlotsSectionTest, CompatibleSaveSplitsTextsAndKeepsTheCaptionInARecord) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  AddLine(plot, 1, 2);
  const std::string text200 = Letters(200);
  const std::string text250 = Letters(250);
  AddText(plot, text200);
  AddText(plot, text250);
  PlotFormState().PlotTabs[0] = "Pump curve";
  plot.UserCaption = "Pump curve";
  // Twelve different values, so that a slot written to the wrong field shows up.
  for (std::int32_t i = 1; i <= 12; ++i) plot.PlotWInfo.MinMaxVarNo[i] = i;

  const std::vector<std::uint8_t> bytes = Write(/*compatible=*/true);
  // Behind the counts and the line (prefix, record, one X and one Y value)
  // stand T and 152-byte records, with no size Integer.
  const std::size_t t_at = 2 + 2 + 4 + 524 + 20;
  // The offset is 552: plot count 2, line count 2, prefix 4, record 524 and two values of 10
  // bytes. Seven records follow: 80 + 80 + 40 characters, three times 80, and the caption.
  ASSERT_EQ(I16At(bytes, t_at), 3 + 3 + 1);
  const auto record = [&](std::size_t k) { return t_at + 2 + 152 * k; };
  const std::string pieces[] = {
      text200.substr(0, 80), text200.substr(80, 80), text200.substr(160),
      text250.substr(0, 80), text250.substr(80, 80), text250.substr(160, 80)};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(CountedAt(bytes, record(k) + text_at::theText80), pieces[k]);
    // Records 0 and 3 begin a text and have 0; the others continue the record before them. The
    // reader joins texts by this flag, so the record order matters.
    EXPECT_EQ(bytes[record(k) + text_at::isAppend], k % 3 == 0 ? 0 : 1) << k;
  }
  const std::size_t caption = record(6);
  EXPECT_EQ(I16At(bytes, caption + text_at::LegendPlotNo), -99);
  EXPECT_EQ(CountedAt(bytes, caption + text_at::theText80), "Pump curve");
  // Slots 1 to 4 are in the first rectangle and 5 to 8 in the second. ColorNo and StyleNo carry
  // slots 9 and 12, and the loop after the read checks the twelve together.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(I16At(bytes, caption + text_at::theRect + 2 * k),
              static_cast<std::int32_t>(k + 1));
    EXPECT_EQ(I16At(bytes, caption + text_at::myCopyRect + 2 * k),
              static_cast<std::int32_t>(k + 5));
  }
  EXPECT_EQ(I16At(bytes, caption + text_at::ColorNo), 9);
  EXPECT_EQ(I16At(bytes, caption + text_at::StyleNo), 12);
  // Record 7 would be the next one, so its place is the end of the texts. The object count there
  // is followed at once by the settings prefix, as this layout has no object size.
  EXPECT_EQ(I16At(bytes, record(7)), 0);        // no objects
  EXPECT_EQ(I32At(bytes, record(7) + 2), 423);  // settings through TabColor
  EXPECT_EQ(bytes.size(), record(7) + 2 + 4 + 423);

  Read(9.3691L, bytes);
  ASSERT_FALSE(HasError());
  const MultiplePlotRec& back = PlotAt(0);
  ASSERT_EQ(back.PlotTextList.size(), 2u);
  EXPECT_EQ(back.PlotTextList[0]->theText, text200);
  // Three records hold 240 characters, so the last ten of the 250 are lost in a compatible save.
  EXPECT_EQ(back.PlotTextList[1]->theText, text250.substr(0, 240));
  EXPECT_EQ(back.UserCaption, "Pump curve");
  EXPECT_EQ(PlotFormState().PlotTabs[0], "Pump curve");
  for (std::int32_t i = 1; i <= 12; ++i) {
    EXPECT_EQ(back.PlotWInfo.MinMaxVarNo[i], i);
  }
}

// Counterpart of the compatible test: the 408-byte record takes 250 characters in one piece, and
// the caption and MinMaxVarNo have fields of their own in the 1160-byte settings.
TEST_F(PlotsSectionTest, FullSaveKeepsWholeTextsAndTheCaptionInTheSettings) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  AddLine(plot, 1, 2);
  AddText(plot, Letters(250));
  plot.UserCaption = "Pump curve";
  PlotFormState().PlotTabs[0] = "Pump curve";
  plot.PlotWInfo.MinMaxVarNo[12] = 7;
  const std::vector<std::uint8_t> bytes = Write(/*compatible=*/false);
  const std::size_t t_at = 2 + 2 + 4 + 524 + 20;
  EXPECT_EQ(I16At(bytes, t_at), 1);  // no continuation, no caption record
  EXPECT_EQ(I32At(bytes, t_at + 2), 408);
  // Text count and size take 6 bytes, the text 408, and the object count and size another 6
  // although there are no objects. That puts the settings prefix at 552 + 420 = 972.
  const std::size_t settings = t_at + 6 + 408 + 6;
  EXPECT_EQ(I32At(bytes, settings), 1160);
  EXPECT_EQ(CountedAt(bytes, settings + 4 + settings_at::UserCaption),
            "Pump curve");
  // Slot 0 is not stored, so slot 12 is the twelfth 16-bit integer and starts 11 * 2 = 22 bytes
  // into the array.
  EXPECT_EQ(I16At(bytes, settings + 4 + settings_at::MinMaxVarNo + 22), 7);

  Read(9.944L, bytes);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(PlotAt(0).PlotTextList.at(0)->theText, Letters(250));
  EXPECT_EQ(PlotAt(0).UserCaption, "Pump curve");
  EXPECT_EQ(PlotAt(0).PlotWInfo.MinMaxVarNo[12], 7);
}

// Uncertainties are saved as extra line records behind their line. Table number 1 makes a line
// parametric, and its uncertainty record has no length prefix; the record of a lookup line has
// one. A reader or writer that treats both alike would be off by 4 bytes from there on.
TEST_F(PlotsSectionTest,
       UncertaintyRecordsArePrefixedUnlessTheLineIsParametric) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  PlotInfoRec& parametric = AddLine(plot, 2, 1);
  parametric.Uncertainty[1] = {0.1L, 0.2L};
  parametric.Uncertainty[2] = {0.3L, 0.4L};
  PlotInfoRec& lookup = AddLine(plot, 2, 2);
  lookup.Uncertainty[1] = {0.7L, 0.8L};
  lookup.Uncertainty[2] = {0.9L, 1.0L};
  // This button number keeps the X uncertainties out of the file although the values are in
  // memory.
  lookup.ErrorBarButtonNo[1] = -9999;  // the X values are not kept
  lookup.MUncertainty[2] = {0.5L, 0.6L};

  const std::vector<std::uint8_t> b = Write(/*compatible=*/false);
  // The stored count includes the extra records, so it is not the number of lines the plot gets
  // back: five records become two lines here.
  EXPECT_EQ(I16At(b, 2), 5);  // two lines, two uncertainty, one measured
  // Parametric: prefix, record, values, then its uncertainty record at once.
  std::size_t at = 4 + 4 + 524 + 40;
  // PlotNo is found directly at the record start, without the 4 bytes added for a prefix. The -1
  // ties the record to the line with PlotNo 1.
  EXPECT_EQ(I16At(b, at + line_at::PlotNo), -1);
  EXPECT_EQ(I16At(b, at + line_at::SymbolNo), 0);
  EXPECT_EQ(ExtAt(b, at + 524), 0.1L);
  // X takes two values, 20 bytes, so the second Y value starts 30 bytes behind the record.
  EXPECT_EQ(ExtAt(b, at + 524 + 30), 0.4L);
  // Advances by record and values alone, again because there was no prefix.
  at += 524 + 40;
  // Lookup: its uncertainty link for X is gone with the values.
  EXPECT_EQ(I32At(b, at), 524);
  // The record stores a 4-byte link for each axis. Zero says that there are no uncertainties for
  // X, and the nonzero Y link, 4 bytes on, that its values follow.
  EXPECT_EQ(I32At(b, at + 4 + line_at::Uncertainty), 0);
  EXPECT_NE(I32At(b, at + 4 + line_at::Uncertainty + 4), 0);
  at += 4 + 524 + 40;
  EXPECT_EQ(I32At(b, at), 524);  // the uncertainty record's prefix
  EXPECT_EQ(I16At(b, at + 4 + line_at::PlotNo), -2);
  // The X array still takes its 20 bytes, filled with zeros, so the Y values keep their fixed
  // distance from the record.
  EXPECT_EQ(ExtAt(b, at + 4 + 524), 0.0L);  // X: zeros
  EXPECT_EQ(ExtAt(b, at + 4 + 524 + 20), 0.9L);
  at += 4 + 524 + 40;
  EXPECT_EQ(I32At(b, at), 524);  // the measured record's prefix
  EXPECT_EQ(ExtAt(b, at + 4 + 524 + 20), 0.5L);

  Read(9.944L, b);
  ASSERT_FALSE(HasError());
  const PlotInfoRec& p = *PlotAt(0).PlotInfoList.at(0);
  const PlotInfoRec& l = *PlotAt(0).PlotInfoList.at(1);
  EXPECT_EQ(p.Uncertainty[2], (std::vector<Real>{0.3L, 0.4L}));
  // The zeros in the file do not come back as uncertainties of zero: with the X link at 0 the
  // array stays empty.
  EXPECT_TRUE(l.Uncertainty[1].empty());
  EXPECT_EQ(l.Uncertainty[2], (std::vector<Real>{0.9L, 1.0L}));
  EXPECT_TRUE(l.MUncertainty[1].empty());
  EXPECT_EQ(l.MUncertainty[2], (std::vector<Real>{0.5L, 0.6L}));
}

// Lines on the same axis side must agree on limits, interval and digits. The read gives them those
// of the first line on that side, whatever the file holds for the later ones.
TEST_F(PlotsSectionTest, LinesOnOneAxisSideShareTheFirstLinesScale) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  const Real limits[][2] = {{0.0L, 100.0L}, {5.0L, 50.0L}, {10.0L, 20.0L}};
  for (const auto& l : limits) {
    PlotInfoRec& line = AddLine(plot, 2, 2);
    line.MinV[1] = l[0];
    line.MaxV[1] = l[1];
    // Gives 25, 12.5 and 5, so that a line keeping its own interval would be noticed.
    line.Interval[1] = l[1] / 4;
    line.PlotDigits[1] = static_cast<std::int32_t>(l[0]);
  }
  PlotInfoRec& upper = AddLine(plot, 2, 2);
  upper.XScale = 2;
  upper.MinV[1] = 7.0L;
  AddLine(plot, 2, 2).XScale = 0;  // outside 1..2: the lower scale
  SaveAndRead(/*compatible=*/false);
  const auto& lines = PlotAt(0).PlotInfoList;
  ASSERT_EQ(lines.size(), 5u);
  for (const std::size_t i : {1u, 2u, 4u}) {
    EXPECT_EQ(lines[i]->MinV[1], 0.0L) << i;
    EXPECT_EQ(lines[i]->MaxV[1], 100.0L) << i;
    EXPECT_EQ(lines[i]->Interval[1], 25.0L) << i;
    EXPECT_EQ(lines[i]->PlotDigits[1], 0) << i;
  }
  EXPECT_EQ(lines[4]->XScale, 1);
  // The first line on the upper scale has nothing to copy from and keeps its own minimum.
  EXPECT_EQ(lines[3]->MinV[1], 7.0L);
}

// ------------------------------------------------------ fixtures by version

TEST_F(PlotsSectionTest,
       RecordsLongerThanOursAreSkippedShorterOnesKeepDefaults) {
  // A version with prefixed lines and settings and with size fields for texts and objects, so
  // sizes other than our own can be stored in each place.
  const Real v = 9.5L;
  PlotBytes b;
  b.I16(1).I16(1);
  OffsetRecord line = StoredLine(2, 2, 600);
  // The 76 surplus bytes are filled with a visible value. A reader that went on at byte 524 would
  // take them for the X values.
  for (std::size_t i = 524; i < 600; ++i) line.U8(i, 0xEE);
  AppendLine(b, v, line, {1.0L, 2.0L}, {3.0L, 4.0L});
  OffsetRecord text = StoredText("Efficiency", 420);
  for (std::size_t i = 408; i < 420; ++i) text.U8(i, 0xEE);
  // Written by hand because AppendTexts always announces 408 bytes.
  b.I16(1).I32(420).Record(text);
  OffsetRecord box = StoredObject(1, 115);  // the size before prefixes
  // AspectRatio is a 4-byte single, low byte first; these bytes are 2.0, as checked after the
  // read.
  box.Raw(object_at::AspectRatio, std::vector<std::uint8_t>{0, 0, 0, 0x40});
  b.I16(1).I32(115).Record(box);
  OffsetRecord settings(79);  // ends at ShowToolBar
  PutRect(settings, settings_at::PlotClipRect, 50, 60, 350, 260);
  b.Prefixed(settings);
  Read(v, b.Take());
  ASSERT_FALSE(HasError()) << ErrorNumber();
  // Nothing is left over, so the surplus of each longer record was skipped and no shorter one was
  // read beyond its end.
  EXPECT_EQ(read_->In.remaining(), 0u);
  const MultiplePlotRec& r = PlotAt(0);
  EXPECT_EQ(r.PlotInfoList.at(0)->XYData[2], (std::vector<Real>{3.0L, 4.0L}));
  EXPECT_EQ(r.PlotTextList.at(0)->theText, "Efficiency");
  EXPECT_EQ(r.PlotObjectList.at(0)->AspectRatio, 2.0L);
  EXPECT_EQ(r.PlotObjectList.at(0)->ObjectType, PlotObjecttype::PBox);
  EXPECT_EQ(r.PlotWInfo.PlotClipRect, (SmallRect{50, 60, 350, 260}));
  // The fields behind the stored ones keep what the new plot had.
  const FormatInfoRec& f = SettingsState().FormatInfo;
  EXPECT_EQ(r.PlotWInfo.PlotWindowWidth, f.PlotWidth + f.PlotLeft + 105);
  EXPECT_EQ(r.PlotWInfo.TabColor, kButtonFaceColour);
}

// The layout a compatible save writes, built by hand here so that the reader is tested apart from
// the writer.
TEST_F(PlotsSectionTest, Version9369HasNoTextOrObjectPrefixes) {
  const Real v = 9.3691L;
  PlotBytes b;
  b.I16(1).I16(1);
  AppendLine(b, v, StoredLine(2, 2), {1.0L, 2.0L}, {3.0L, 4.0L});
  OffsetRecord head = StoredText(Letters(80), 152);
  OffsetRecord tail = StoredText("tail", 152);
  // Marks the record as a continuation, to be joined to the 80 characters of the one before.
  tail.U8(text_at::isAppend, 1);
  OffsetRecord caption(152);
  caption.Counted(text_at::theText80, "Old save")
      .I16(text_at::LegendPlotNo, -99);
  // StyleNo of the caption record is slot 12 of MinMaxVarNo, the same mapping that the compatible
  // save uses.
  caption.I16(text_at::StyleNo, 4);
  AppendTexts(b, v, {head, tail, caption});
  AppendObjects(b, v, {StoredObject(2, 115)});
  AppendSettings(b, v, OffsetRecord(423));
  Read(v, b.Take());
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(read_->In.remaining(), 0u);
  const MultiplePlotRec& r = PlotAt(0);
  // Three stored records become one text: the tail joins the head, and the caption record is taken
  // out of the list.
  ASSERT_EQ(r.PlotTextList.size(), 1u);
  EXPECT_EQ(r.PlotTextList[0]->theText, Letters(80) + "tail");
  EXPECT_EQ(r.UserCaption, "Old save");
  EXPECT_EQ(PlotFormState().PlotTabs.at(0), "Old save");
  EXPECT_EQ(r.PlotWInfo.MinMaxVarNo[12], 4);
  EXPECT_EQ(r.PlotObjectList.at(0)->ObjectType, PlotObjecttype::PCircle);
}

TEST_F(PlotsSectionTest, OldDocumentKeepsItsValuesAsSixByteReals) {
  // No format letter, version 3.5: one plot without a count, 180-byte
  // lines, 6-byte values each in a 10-byte slot, 122-byte texts, no
  // objects, 79 bytes of settings.
  const Real v = 3.5L;
  PlotBytes b;
  // This 1 is the number of lines; with no format letter there is no plot count in front of it.
  b.I16(1);
  AppendLine(b, v, StoredLine(2, 1, 180), {1.0L, -2.5L}, {0.75L, 10.0L},
             /*extended=*/false);
  AppendTexts(b, v, {StoredText("T", 122)});
  AppendSettings(b, v, OffsetRecord(79));
  std::vector<std::uint8_t> bytes = b.Take();
  // The X values as the format gives them, independent of the codec.
  const std::size_t x_at = 2 + 180;
  EXPECT_EQ(
      std::vector<std::uint8_t>(bytes.begin() + x_at, bytes.begin() + x_at + 6),
      (std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0}));
  // -2.5 is -1.25 * 2: the first byte holds the exponent, one more than for 1.0, and the last byte
  // the sign bit 0x80 together with 0x20 for the fraction .25. The second value starts at byte 6,
  // which confirms the tight packing.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + x_at + 6,
                                      bytes.begin() + x_at + 12),
            (std::vector<std::uint8_t>{0x82, 0, 0, 0, 0, 0xA0}));
  // The old header is announced as well as the old version. The bytes can be moved away now
  // because the checks on them are done.
  Read(v, std::move(bytes), /*new_header=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(read_->In.remaining(), 0u);
  const PlotInfoRec& l = *PlotAt(0).PlotInfoList.at(0);
  EXPECT_EQ(l.XYData[1], (std::vector<Real>{1.0L, -2.5L}));
  EXPECT_EQ(l.XYData[2], (std::vector<Real>{0.75L, 10.0L}));
  EXPECT_EQ(l.ConstValue, -999.9L);  // before 4.04
  // Texts of documents without a format letter are laid out anew; the
  // first stands at (240, 280) below the tab row.
  const PlotTextRec& t = *PlotAt(0).PlotTextList.at(0);
  EXPECT_EQ(t.theRect, (SmallRect{240, 280 + kDefaultTabRowHeight, 999,
                                  999 + kDefaultTabRowHeight}));
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(PlotAt(0).PlotWInfo.SubstanceNo, -1);
}

// A stored line's table number, the substance number in the settings and the caption that the
// reader should make of them.
struct OldCaptionCase {
  std::int32_t table_no;
  std::int32_t substance_no;
  const char* caption;
};

// Documents of this age store no caption, so the reader derives one: from the axis names for a
// table's line, from the substance for a property plot, and from the plot number when neither
// gives a name.
TEST_F(PlotsSectionTest, OldDocumentsNameTheirPlotsFromAxesOrSubstance) {
  auto& substances = ProgramTables().SubstanceTable;
  // Substance 3 is used directly as an index, so four entries are needed for it to exist.
  substances.resize(4);
  substances[3].Name = "R134a";
  const OldCaptionCase cases[] = {
      {1, 0, "P vs T"},
      {-11, 3, "R134a property plot"},
      {-11, 0, "Plot 1"},  // nothing to name it by
  };
  const Real v = 4.5L;
  for (const OldCaptionCase& c : cases) {
    PlotBytes b;
    b.I16(1).I16(1);
    AppendLine(b, v, StoredLine(1, c.table_no, 180), {1.0L}, {2.0L});
    // At version 4.5 an empty list is just its 2-byte count.
    AppendTexts(b, v, {});
    AppendObjects(b, v, {});
    OffsetRecord settings(79);
    settings.I16(settings_at::SubstanceNo, c.substance_no);
    AppendSettings(b, v, settings);
    Read(v, b.Take());
    ASSERT_FALSE(HasError()) << c.caption;
    EXPECT_EQ(PlotAt(0).UserCaption, c.caption);
    EXPECT_EQ(PlotFormState().PlotTabs.at(0), c.caption);
  }
}

// Stored values that every version's defaults may replace.
std::vector<std::uint8_t> PlotOfVersion(Real v) {
  // Stores the same telling values whatever the version, in records of that version's sizes. A
  // value that comes back different was therefore replaced by the reader, or did not fit in the
  // shorter record.
  PlotBytes b;
  b.I16(1).I16(1);
  OffsetRecord line = StoredLine(2, 2, LineSize(v));
  line.I16(line_at::SymbolSize, 9).I16(line_at::SymbolShowEvery, 2);
  line.Counted(line_at::AxisUnits, "K").U8(line_at::doAltUnits, 1);
  line.I16(line_at::ErrorBarButtonNo, 3).Counted(line_at::XtraString, "junk");
  AppendLine(b, v, line, {1.0L, 2.0L}, {3.0L, 4.0L});
  OffsetRecord text = StoredText("Head", TextSize(v));
  text.I16(text_at::VarNo, 7).I16(text_at::IsAxisTitle, 2);
  AppendTexts(b, v, {text});
  // Up to 4.015 there is no object section at all, not even a count of 0. Writing one would shift
  // the settings by 2 bytes.
  if (v > 4.015L) {
    OffsetRecord pline = StoredObject(0, ObjectSize(v));
    pline.I16(object_at::Curvature, 5);
    pline.Raw(object_at::AspectRatio, std::vector<std::uint8_t>{0, 0, 0, 0x40});
    AppendObjects(b, v, {pline});
  }
  OffsetRecord s(SettingsSize(v));
  s.U8(settings_at::Animate, 2).U8(settings_at::ReverseScale, 1);
  s.I16(settings_at::Angle, 45).I16(settings_at::AnimateInterval, 7);
  s.I32(settings_at::TabColor, 0x123456).Counted(settings_at::Description, "d");
  s.I16(settings_at::ScaleAxisBy, 3);
  AppendSettings(b, v, s);
  return b.Take();
}

// One version and what reading PlotOfVersion should give for it, either the value stored there or
// the default that takes its place.
struct VersionDefaultsCase {
  Real v;
  std::int32_t symbol_size;
  const char* axis_units;
  std::int32_t error_bar_button;
  std::int32_t text_var_no;
  std::int32_t is_axis_title;
  std::size_t objects;
  Real aspect_ratio;
  std::uint8_t animate;
  std::int32_t animate_interval;
  bool reverse;
  std::int32_t angle;
  bool stored_tab_colour;
  const char* description;
  std::int32_t scale_by;
};

TEST_F(PlotsSectionTest, VersionDefaultsOfLinesTextsObjectsAndSettings) {
  // Read down a column to see when a stored value starts to count: the symbol size 9 is replaced
  // by 6 at 4.0 and kept from 5.4, the units "K" are kept at 9.6 alone. The rows are samples, so
  // the exact limit of a rule lies somewhere between two of them.
  const VersionDefaultsCase cases[] = {
      // 4.0: no objects; 180-byte lines, 122-byte texts, 79-byte settings.
      {4.0L, 6, "", 0, 0, 0, 0, 0.0L, 0, 0, false, 0, false, "", 0},
      {5.4L, 9, "", 0, 0, 0, 1, 1.0L, 0, 0, false, 0, false, "", 0},
      {6.5L, 9, "", 0, 7, 2, 1, 2.0L, 0, 50, false, 0, false, "", 0},
      {7.5L, 9, "", 3, 7, 2, 1, 2.0L, 2, 7, false, 45, true, "d", 0},
      {9.6L, 9, "K", 3, 7, 2, 1, 2.0L, 2, 7, true, 45, true, "d", 3},
  };
  for (const VersionDefaultsCase& c : cases) {
    const double v = static_cast<double>(c.v);
    Read(c.v, PlotOfVersion(c.v));
    ASSERT_FALSE(HasError()) << v << " " << ErrorNumber();
    // Guards the sizes in the layout helpers: with a wrong one, bytes would be left over or
    // missing even where the checked fields happen to agree.
    EXPECT_EQ(read_->In.remaining(), 0u) << v;
    const MultiplePlotRec& r = PlotAt(0);
    const PlotInfoRec& l = *r.PlotInfoList.at(0);
    EXPECT_EQ(l.SymbolSize, c.symbol_size) << v;
    EXPECT_EQ(l.AxisUnits[1], c.axis_units) << v;
    EXPECT_FALSE(l.doAltUnits[1]) << v;  // always before 9.623
    EXPECT_EQ(l.ErrorBarButtonNo[1], c.error_bar_button) << v;
    EXPECT_EQ(l.XtraString, "") << v;
    const PlotTextRec& t = *r.PlotTextList.at(0);
    EXPECT_EQ(t.VarNo, c.text_var_no) << v;
    // The one expectation given as a limit instead of a table column: texts from before 6.005 get
    // the flag set.
    EXPECT_EQ(t.ShowVarName, c.v < 6.005L) << v;
    EXPECT_EQ(t.IsAxisTitle, c.is_axis_title) << v;
    ASSERT_EQ(r.PlotObjectList.size(), c.objects) << v;
    if (c.objects > 0) {
      const PlotObjectRec& o = *r.PlotObjectList[0];
      EXPECT_EQ(o.AspectRatio, c.aspect_ratio) << v;
      EXPECT_EQ(o.Curvature, 5) << v;
    }
    const PlotWInfoRec& w = r.PlotWInfo;
    EXPECT_EQ(w.Animate, c.animate) << v;
    // The stored interval is 7. At 6.5 it comes back as 50, a default of its own, while the two
    // older versions give 0.
    EXPECT_EQ(w.AnimateInterval, c.animate_interval) << v;
    EXPECT_EQ(w.ReverseScale[0], c.reverse) << v;
    EXPECT_EQ(w.Angle[0], c.angle) << v;
    EXPECT_EQ(w.TabColor, c.stored_tab_colour ? 0x123456 : kButtonFaceColour)
        << v;
    EXPECT_EQ(w.Description, c.description) << v;
    EXPECT_EQ(w.ScaleAxisBy[0], c.scale_by) << v;
  }
}

// Number of points, document version, and whether the reader should overwrite Y values 12 to 16.
struct BandedCase {
  std::int32_t points;
  Real v;
  bool banded_values;
};

TEST_F(PlotsSectionTest, OldBandedPlotsGetBandValuesOnlyWhereTheLineHasThem) {
  // Sixteen points are just enough to hold the values up to 16, five are too few, and at 7.7 the
  // stored values stand although the line is long enough. Each of the last two cases turns off one
  // condition.
  const BandedCase cases[] = {
      {16, 7.0L, true}, {5, 7.0L, false}, {16, 7.7L, false}};
  for (const BandedCase& c : cases) {
    PlotBytes b;
    b.I16(1).I16(1);
    OffsetRecord line = StoredLine(c.points, 2);
    line.U8(line_at::PlotType, 5);  // BandedPlot
    AppendLine(b, c.v, line, Ramp(c.points, 1.0L), Ramp(c.points, 1.0L));
    AppendTexts(b, c.v, {});
    AppendObjects(b, c.v, {});
    AppendSettings(b, c.v, OffsetRecord(SettingsSize(c.v)));
    Read(c.v, b.Take());
    ASSERT_FALSE(HasError()) << c.points;
    std::vector<Real> y = Ramp(c.points, 1.0L);
    if (c.banded_values) {
      // Y values 12 to 16.
      const Real bands[] = {-5.0L, 10.0L, 60.0L, 3.0L, 1.0L};
      // Value 12 counted from one is index 11, and the five numbers fill indices 11 to 15, the end
      // of a 16-point line.
      std::copy(std::begin(bands), std::end(bands), y.begin() + 11);
    }
    EXPECT_EQ(PlotAt(0).PlotInfoList.at(0)->XYData[2], y) << c.points;
  }
}

TEST_F(PlotsSectionTest, PicturesAndPolylinesTakeTheirStoredBytes) {
  // Chosen different from 96 so that the scaling shows: 96 * 120 / 96 = 120 wide and 48 * 120 / 96
  // = 60 high.
  WindowLinks().ScreenPixelsPerInch = 120;
  const Real v = 9.5L;
  PlotBytes b;
  b.I16(1).I16(1);
  AppendLine(b, v, StoredLine(1, 2), {1.0L}, {2.0L});
  AppendTexts(b, v, {});
  // Laid out by hand because the picture and polyline bytes stand between the records.
  b.I16(4).I32(165);
  b.Record(StoredObject(3, 165)).I32(0);  // a picture of no bytes
  OffsetRecord picture = StoredObject(3, 165);
  picture.I16(object_at::DiagPlotWindowNo, 5);  // beyond the one tab
  b.Record(picture).I32(3).Bytes({7, 8, 9});
  // The array holds 500 points of two 4-byte integers, 4000 bytes, and 4100 are announced. The
  // reader must fill the array and still step over the other 100.
  b.Record(StoredObject(9, 165)).I32(4100);  // 100 bytes beyond the array
  for (std::int32_t i = 0; i < 500; ++i) b.I32(i).I32(-i);
  b.Zeros(100);
  // A plain object behind the polyline: it is recognised as a box only if the reader stopped at
  // the right byte.
  b.Record(StoredObject(1, 165));
  AppendSettings(b, v, OffsetRecord(1160));
  Read(v, b.Take());
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(read_->In.remaining(), 0u);
  const auto& objects = PlotAt(0).PlotObjectList;
  ASSERT_EQ(objects.size(), 4u);
  // The empty picture keeps its place in the list as an object without a kind, so the count of
  // four and the later indices hold.
  EXPECT_EQ(objects[0]->ObjectType, PlotObjecttype::pNULL);
  EXPECT_EQ(objects[1]->aMeta, (std::vector<std::uint8_t>{7, 8, 9}));
  EXPECT_EQ(objects[1]->aMetaSize, 3);
  EXPECT_EQ(objects[1]->DiagPlotWindowNo, 0);
  // 96 x 48 stored pixels on a 120-pixel-per-inch screen.
  EXPECT_EQ(objects[1]->aMetaWidth, 120);
  EXPECT_EQ(objects[1]->aMetaHeight, 60);
  ASSERT_EQ(objects[2]->Pts.size(), 500u);
  EXPECT_EQ(objects[2]->Pts[499], (PlotPoint{499, -499}));
  EXPECT_EQ(objects[3]->ObjectType, PlotObjecttype::PBox);
}

// ------------------------------------------------------------------ errors

struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
};

// Builds a version 9.5 plot from the given counts; DamagedPlot(2, 0, 8, 8) is the sound one. The
// data stays the same whatever the arguments say: values for two points, no text records, and 8
// bytes each for polyline and picture. Any other count thus contradicts the bytes that follow it.
std::vector<std::uint8_t> DamagedPlot(std::int32_t n_pts, std::int32_t texts,
                                      std::int32_t polyline_bytes,
                                      std::int32_t picture_bytes,
                                      std::int32_t text_size = 408) {
  const Real v = 9.5L;
  PlotBytes b;
  b.I16(1).I16(1);
  b.Prefixed(StoredLine(n_pts, 2));
  b.Values({1.0L, 2.0L, 3.0L, 4.0L});  // two points' worth
  b.I16(texts).I32(text_size);
  b.I16(2).I32(165);
  b.Record(StoredObject(9, 165)).I32(polyline_bytes).Zeros(8);
  b.Record(StoredObject(3, 165)).I32(picture_bytes).Zeros(8);
  AppendSettings(b, v, OffsetRecord(1160));
  return b.Take();
}

TEST_F(PlotsSectionTest, DamagedPlotsAreError801AndDropped) {
  // The whole section is 2102 bytes. 200 points would need 200 * 2 * 10 = 4000 and so run past its
  // end, as do the 90000 bytes of the polyline and picture cases.
  const DamageCase cases[] = {
      {"no points", DamagedPlot(0, 0, 8, 8)},
      {"more points than a line holds", DamagedPlot(32767, 0, 8, 8)},
      {"points beyond the file", DamagedPlot(200, 0, 8, 8)},
      {"negative text count", DamagedPlot(2, -1, 8, 8)},
      {"negative polyline bytes", DamagedPlot(2, 0, -8, 8)},
      {"polyline beyond the file", DamagedPlot(2, 0, 90000, 8)},
      {"picture beyond the file", DamagedPlot(2, 0, 8, 90000)},
      // Records of no bytes: any count of them would fit the file.
      {"most texts of size 0", DamagedPlot(2, 32767, 8, 8, 0)},
      {"texts shorter than any version's", DamagedPlot(2, 1, 8, 8, 151)},
  };
  // Without this check a mistake in the builder itself could make the damaged cases fail for the
  // wrong reason.
  Read(9.5L, DamagedPlot(2, 0, 8, 8));
  ASSERT_FALSE(HasError()) << "the undamaged plot reads";
  for (const DamageCase& c : cases) {
    // Emptied for each case, so that the count of one below means one message for one damaged
    // plot.
    services().boxes.clear();
    Read(9.5L, c.bytes);
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead) << c.what;
    EXPECT_TRUE(Plots().empty()) << c.what;
    // Tabs and plots are parallel lists, so dropping the plot must remove its tab as well.
    EXPECT_TRUE(PlotFormState().PlotTabs.empty()) << c.what;
    ASSERT_EQ(services().boxes.size(), 1u) << c.what;
    EXPECT_NE(services().boxes[0].text.find("plot 1 in pump.KYV"),
              std::string::npos)
        << c.what;
  }
}

// A sound plot, an empty one and a damaged one in a row: the error ends the read, but what was
// read completely stays.
TEST_F(PlotsSectionTest, FailedPlotKeepsThePlotsBeforeItAndDropsItsOwnRecord) {
  const Real v = 9.5L;
  PlotBytes b;
  b.I16(3);
  b.I16(1);
  AppendLine(b, v, StoredLine(1, 2), {1.0L}, {2.0L});
  AppendTexts(b, v, {});
  AppendObjects(b, v, {});
  AppendSettings(b, v, OffsetRecord(1160));
  b.I16(0);  // an empty plot: no record, no tab
  // A line of no points is an error when the plot claims to have a line, unlike the plot with no
  // lines just before it.
  b.I16(1).Prefixed(StoredLine(0, 2));
  Read(v, b.Take());
  EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  ASSERT_EQ(Plots().size(), 1u);
  EXPECT_EQ(PlotFormState().PlotTabs.size(), 1u);
  // CurrentPlot counts from one, so it points at the plot that is left.
  EXPECT_EQ(PlotFormState().CurrentPlot, 1);
  ASSERT_EQ(services().boxes.size(), 1u);
  // The number in the message counts the plots in the file, the empty one included, and not those
  // in the list.
  EXPECT_EQ(services().boxes[0].text,
            "Unexpected error  occurred while reading plot 3 in pump.KYV.");
}

// The section is given up with a notice and without setting an error.
TEST_F(PlotsSectionTest, PlotsOfVersionsBefore3AreNotRead) {
  const Real v = 2.5L;
  PlotBytes b;
  // The number of lines, as in the version 3.5 fixture; this header has no plot count.
  b.I16(1);
  AppendLine(b, v, StoredLine(1, 1, 509), {1.0L}, {2.0L}, /*extended=*/false);
  Read(v, b.Take(), /*new_header=*/false);
  EXPECT_FALSE(HasError());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The plot from this old version of KYV was not read.");
}

// ------------------------------------------------------- save, read, save

void BuildRichPlot() {
  // Fills one plot with every line type from 0 to 8 and a mix of texts, objects and settings for
  // the save cycles. The values are picked so that the reader has nothing to correct; a value it
  // would adjust makes the second save differ.
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  for (std::uint8_t type = 0; type <= 8; ++type) {
    auto line = std::make_unique<PlotInfoRec>();
    PlotInfoRec& l = *line;
    l.NPts = 3;
    l.PlotType = static_cast<PlotTypeInd>(type);
    // Even types are parametric and odd ones are not, so the uncertainty records of types 0, 3 and
    // 6 cover both the form without a prefix and the one with it.
    l.TableNo = type % 2 == 0 ? 1 : -11;
    l.XScale = 1 + type % 2;
    l.YScale = 1 + type % 2;
    l.PlotNo = type + 1;
    l.XYData[1] = {1.0L, 2.0L, kNoValue};
    l.XYData[2] = {0.1L * type, 3.25L, -7.0L};
    // Limits and intervals are the same in the nine lines. The sharing of an axis side on reading
    // therefore changes nothing, though the lines alternate between both scales.
    l.MinV = {0.0L, -1.0L, -2.0L};
    l.MaxV = {0.0L, 10.0L, 20.0L};
    l.Interval = {0.0L, 2.5L, 5.0L};
    l.AxisName = {"", "T", "P"};
    l.AxisUnits = {"", "C", "kPa"};
    l.ConstValue = 101.325L;
    l.SymbolSize = 6;
    l.LineNo = 1;
    l.SymbolNo = type;
    l.ColorNo = type;
    l.DoUncertainty = {false, true, true};
    l.doAltUnits = {false, true, false};
    l.ContourVarAxisName = "Z";
    l.UncertValueConst = {0.0L, 0.01L, 0.02L, 0.0L, 0.0L};
    if (type % 3 == 0) {
      l.Uncertainty[1] = {0.1L, 0.2L, 0.3L};
      l.Uncertainty[2] = {0.4L, 0.5L, 0.6L};
    }
    if (type == 3) l.MUncertainty[1] = {0.7L, 0.8L, 0.9L};
    plot.PlotInfoList.push_back(std::move(line));
  }
  // 5 characters fit one compatible record and 200 need three. Both stay within the 240 that such
  // a save keeps, so no text is shortened.
  for (const std::size_t n : {5u, 200u}) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = Letters(n);
    t->theRect = SmallRect{10, 20, 110, 40};
    t->LegendPlotNo = 2;
    t->MarkIt = 0.5L;
    t->Orientation = OrientationType::Inclined;
    t->Angle = 30;
    t->ShowVarUnits = true;
    plot.PlotTextList.push_back(std::move(t));
  }
  const PlotObjecttype types[] = {PlotObjecttype::PLine, PlotObjecttype::PBox,
                                  PlotObjecttype::PPolyLine,
                                  PlotObjecttype::PMeta, PlotObjecttype::PRTF};
  for (const PlotObjecttype type : types) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = type;
    o->theRect = SmallRect{30, 40, 126, 88};
    o->Curvature = 3;
    o->LineColor = 0x0000FF;
    o->AspectRatio = 1.5L;
    o->RotatedRect[4] = PlotPoint{3, 4};
    if (type == PlotObjecttype::PPolyLine) {
      o->NPts = 2;
      // The array has its full 500 points with two in use, the size in which a read gives it back.
      o->Pts.assign(500, PlotPoint{});
      o->Pts[1] = PlotPoint{5, 6};
    }
    if (type == PlotObjecttype::PMeta) o->aMeta = {1, 2, 3, 4, 5};
    plot.PlotObjectList.push_back(std::move(o));
  }
  PlotWInfoRec& w = plot.PlotWInfo;
  w.Description = "all kinds";
  w.SubstanceNo = 3;
  w.Animate = 1;
  w.ReverseScale = {true, false, true, false};
  // Eight single bytes, the two spare bytes and seven integers, in stored order and mostly
  // different from each other.
  w.View3D = {1, 0, 1, 3, 1, 2, 2, 1, {5, 6}, 1, 2, 3, 4, 5, 6, 7};
  w.MinMaxVarNo[3] = 4;
  plot.UserCaption = "Everything";
  // Tab and caption are set alike because a read names the tab from the caption.
  PlotFormState().PlotTabs[0] = "Everything";
}

TEST_F(PlotsSectionTest, SaveReadSaveIsByteIdentical) {
  BuildRichPlot();
  const std::vector<std::uint8_t> first = SaveAndRead(/*compatible=*/false);
  // The second save is made from the plots just read, so a field lost or altered on either way
  // shows as a differing byte, even one that no test names.
  EXPECT_EQ(Write(/*compatible=*/false), first);
  const auto& lines = PlotAt(0).PlotInfoList;
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3]->MUncertainty[1], (std::vector<Real>{0.7L, 0.8L, 0.9L}));
  // The marker for a missing value must come back exactly, as it is recognised by comparison.
  EXPECT_EQ(lines[1]->XYData[1][2], kNoValue);
}

// The 3-D view's panel sits in the settings' spare bytes and integers:
// each named field at its stored place, and the spare ones kept, so a
// document with a 3-D plot saves as it was read.
TEST_F(PlotsSectionTest, View3DStateKeepsItsStoredBytes) {
  OffsetRecord image(kPlotWInfoRecBytes);
  image.Raw(settings_at::View3DBytes,
            std::array<std::uint8_t, 10>{1, 0, 1, 3, 1, 2, 2, 0, 7, 9});
  // The seven integers include a negative one, and the last, 42, has no panel field and lands in
  // SpareInt.
  const std::array<std::int32_t, 7> ints{-500, 250, 17, 150, 60, 800, 42};
  for (std::size_t k = 0; k < ints.size(); ++k) {
    image.I32(settings_at::View3DInts + 4 * k, ints[k]);
  }
  PlotWInfoRec w;
  ASSERT_TRUE(DecodePlotWInfoRec(image.bytes(), w));
  const View3DState& v = w.View3D;
  EXPECT_EQ(v.XGridPlane, 1);
  EXPECT_EQ(v.YGridPlane, 0);
  EXPECT_EQ(v.AxisLabels, 3);
  EXPECT_EQ(v.ShowAxes, 2);
  EXPECT_EQ(v.GridLines, 2);
  EXPECT_EQ(v.Colour, 0);
  EXPECT_EQ(v.XGridPosition, -500);
  EXPECT_EQ(v.FocalLength, 150);
  EXPECT_EQ(v.ColourBar, 800);
  // Compares the whole record, so the spare bytes 7 and 9 and the last integer must survive
  // although the decoder gives them no meaning.
  EXPECT_EQ(EncodePlotWInfoRec(w), image.bytes());

  // A whole 3-D plot, as the X-Y-Z set-up presets it, saved twice.
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotInfoList.push_back(Make3DSurfaceLine(
      3, [](int i, int j) { return (i + j) / 6.0L; },
      [](int i, int) { return i / 3.0L; }));
  plot.PlotInfoList.front()->XScale = 1;  // as a read gives it
  Preset3DView(plot);
  // Set by hand to see that the spare integer passes through a complete document save, not just
  // through the record codec.
  plot.PlotWInfo.View3D.SpareInt = 42;
  const std::vector<std::uint8_t> first = SaveAndRead(/*compatible=*/false);
  EXPECT_EQ(PlotAt(0).PlotWInfo.View3D.FocalLength, 150);
  EXPECT_EQ(PlotAt(0).PlotWInfo.View3D.SpareInt, 42);
  EXPECT_EQ(Write(/*compatible=*/false), first);
}

// An old metafile picture, which nothing here draws, is drawn as the
// placeholder and saved again with its bytes as they were read.
TEST_F(PlotsSectionTest, MetafilePictureDrawnAndSavedUnchanged) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  // Intervals of their own, which the drawing keeps as they are.
  AddLine(plot, 3, 1).Interval = {0.0L, 2.0L, 4.0L};
  auto o = std::make_unique<PlotObjectRec>();
  o->ObjectType = PlotObjecttype::PMeta;
  o->theRect = SmallRect{30, 40, 126, 88};
  o->aMeta.assign(120, 0x5A);
  o->aMeta[0] = 1;  // an enhanced metafile's header record
  // The signature of an enhanced metafile stands at byte 40 of its header, which is enough to make
  // these bytes look like one; the rest is filler.
  std::copy_n(" EMF", 4, o->aMeta.begin() + 40);
  o->aMetaWidth = 96;
  o->aMetaHeight = 48;
  plot.PlotObjectList.push_back(std::move(o));
  // Read back before drawing, so the picture that is drawn and saved again is the one from the
  // file.
  const std::vector<std::uint8_t> first = SaveAndRead(/*compatible=*/false);
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(PlotAt(0), canvas, out, window);
  const auto& items = canvas.Items();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const DisplayItem& i) {
    return i.Kind == DisplayItemKind::TextAt &&
           i.Text == kPicturePlaceholderLabel;
  }));
  // This save comes after the drawing, so it also shows that DisplayPlot left the plot as it was.
  EXPECT_EQ(Write(/*compatible=*/false), first);
}

// The compatible layout cannot hold everything, so the first save may differ from the plot in
// memory. From the second save on nothing more may change.
TEST_F(PlotsSectionTest, CompatibleSaveIsStableAfterOneCycle) {
  BuildRichPlot();
  SaveAndRead(/*compatible=*/true);
  const std::vector<std::uint8_t> second = SaveAndRead(/*compatible=*/true);
  EXPECT_EQ(Write(/*compatible=*/true), second);
  EXPECT_EQ(PlotAt(0).UserCaption, "Everything");
  EXPECT_EQ(PlotAt(0).PlotTextList.at(1)->theText, Letters(200));
}

// A regression's predicted-versus-actual plot is an ordinary plot of the
// document: its lines, values and titles come back from a save.
TEST_F(PlotsSectionTest, RegressionPlotSurvivesSaveAndRead) {
  MultipleTableRec& t = *AddLookupTable(5, 2);
  t.Links[0]->Title = "x";
  // A carriage return and a bracket in the title: the plot's axis title turns the first into a
  // space and puts a backslash before the closing bracket.
  t.Links[1]->Title = "y\r[m]";
  const Real ys[] = {2, 4, 5, 4, 5};
  for (int r = 0; r < 5; ++r) {
    t.Links[0]->Data[r] = r + 1;
    t.Links[1]->Data[r] = ys[r];
  }
  LinearRegression fit;
  ASSERT_TRUE(fit.FormActivate(kLookupKind));
  // Column 1, y, is fitted against column 0, x. The variables and the order have to be set before
  // MakeEqn, and the equation must exist before the fit over rows 1 to 5.
  fit.SetVariables(1, {0});
  fit.PolyOrder = 1;
  fit.MakeEqn(false);
  ASSERT_EQ(fit.OKBtnClick(1, 5), FitOutcome::Fitted);
  ASSERT_TRUE(DoRegressionPlot(fit, FixedWidthPlotTextMetrics(), 16));
  // A copy, because the read below replaces the plot list and the original record with it.
  const PlotInfoRec before = *PlotAt(0).PlotInfoList.at(0);

  SaveAndRead(/*compatible=*/false);
  ASSERT_EQ(Plots().size(), 1u);
  const auto& lines = PlotAt(0).PlotInfoList;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->TableNo, kRegressionDataLine);
  EXPECT_EQ(lines[1]->TableNo, kCorrelationLine);
  EXPECT_EQ(lines[0]->XYData[1], before.XYData[1]);
  EXPECT_EQ(lines[0]->XYData[2], before.XYData[2]);
  EXPECT_EQ(lines[0]->MaxV[2], before.MaxV[2]);
  EXPECT_EQ(lines[1]->AxisName[1], "Line of perfect correlation");
  ASSERT_EQ(PlotAt(0).PlotTextList.size(), 2u);
  EXPECT_EQ(PlotAt(0).PlotTextList[1]->theText, "y [m\\] (predicted)");
}

// Undo copies live beside the plot, never in its document.
TEST_F(PlotsSectionTest, SaveAfterAnUndoCopyIsByteIdentical) {
  // The test makes an undo copy, alters it and stores the shown plot back; none of this may reach
  // the saved bytes.
  BuildRichPlot();
  for (const auto& t : PlotAt(0).PlotTextList) t->MarkIt = 0.0L;  // shown
  // Loads the current plot into the shown state, from which MakeUndo copies and which
  // StoreShownPlot writes back.
  PlotTabControlChange(PlotFormState());
  const std::vector<std::uint8_t> before = Write(/*compatible=*/false);
  MakeUndo(PlotFormState(), kUPlotText | kUPlotObjects | kUPlotPlots);
  // Makes the copy differ from the plot. If StoreShownPlot or the save took the copy by mistake,
  // the description would change the bytes.
  PlotFormState().Shown.UndoPlotWInfo.Description = "the undo copy";
  StoreShownPlot(PlotFormState(), PlotFormState().CurrentPlot);
  // Confirms that the undo copy was still there during the comparison, so equal bytes are not due
  // to a missing copy.
  EXPECT_EQ(PlotFormState().Shown.UndoType,
            kUPlotText | kUPlotObjects | kUPlotPlots);
  EXPECT_EQ(Write(/*compatible=*/false), before);
}

// A band record as the X-Y-Z set-up writes it (z = x on 57 intervals)
// comes back from a save with every value, and saves to the same bytes.
TEST_F(PlotsSectionTest, BandRecordOfTheSetupSurvivesSaveAndRead) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  // Starts without points; StoreBandedGrid fills in the values and the count.
  PlotInfoRec& line = AddLine(plot, 0, 1);
  line.PlotType = PlotTypeInd::BandedPlot;
  line.MinV = {0.0L, 0.0L, 0.0L};
  line.MaxV = {0.0L, 1.0L, 1.0L};
  XYZGrid grid;
  grid.NX = 57;
  // 57 intervals have 58 nodes a side, so this pushes 58 * 58 = 3364 values. The outer index gives
  // the height, from 0 to 1, and the inner one repeats it.
  for (std::int32_t i = 0; i <= 57; ++i)
    for (std::int32_t j = 0; j <= 57; ++j) grid.Z.push_back(i / 57.0L);
  StoreBandedGrid(grid, line, {0.0L, 1.0L, 0.125L}, {1, 2, 3, 3},
                  /*gradient=*/true, /*existing=*/nullptr);
  StoreBandSetupChoices(line, {0, 1, 2, 3});
  // Copied before the cycle, since the reference into the old plot does not outlive the read.
  const PlotInfoRec written = line;
  const std::vector<std::uint8_t> first = SaveAndRead(/*compatible=*/false);
  EXPECT_EQ(Write(/*compatible=*/false), first);
  const PlotInfoRec& read = *PlotAt(0).PlotInfoList.at(0);
  // Three more than the 3364 grid nodes, so the record holds more than the bare grid and the
  // additional values must be saved too.
  EXPECT_EQ(read.NPts, 3367);
  EXPECT_EQ(read.XYData[1], written.XYData[1]);
  EXPECT_EQ(read.XYData[2], written.XYData[2]);
}

}  // namespace
}  // namespace kyv
