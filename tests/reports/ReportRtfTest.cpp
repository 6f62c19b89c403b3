// ReportRtfTest.cpp - the Report's RTF: a report of every attribute, each
// reference type, a plot link, an old metafile and an embedded object read
// into the model and written back to the same model; bytes kept while the
// text is unedited; markers stripped from exported text; hostile sources
// refused without harm.
#include "reports/ReportRtf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentHooks.h"
#include "reports/ReportMarkers.h"
#include "reports/ReportModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// A 2 x 2 red PNG, and an old metafile's first bytes (its header).
constexpr char kPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a73"
    "0000001049444154789c63f8cfc000440c100a001fee03fd8b5f14d400000000"
    "49454e44ae426082";
constexpr char kWmfHex[] = "010009000003220000000000";
constexpr char kObject[] =
    "{\\object\\objemb{\\*\\objclass Excel.Sheet.8}\\objw2000\\objh800"
    "{\\*\\objdata 01050000}{\\result{\\pict\\wmetafile8 0100}}}";

// As another version writes a report: tables, a generator group, every
// character and paragraph attribute, a bullet, the six reference types,
// a plot link with its picture, a metafile and an embedded object.
std::string FullReport() {
  return std::string(
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
             "Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fnil"
             "\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;"
             "\\red0\\green0\\blue255;}\r\n{\\*\\generator Riched20 5.50;}"
             "\\viewkind4\\uc1\r\n"
             "\\pard\\qc\\li720\\ri360\\fi-360\\tx1440\\tx2880\\f0\\fs24 Plain "
             "\\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  \\strike "
             "struck\\strike0  \\cf1 red\\cf0  \\highlight2 marked"
             "\\highlight0  \\up6 up\\up0  \\dn4 down\\dn0  \\f1 Times\\f0  "
             "\\f2 a\\f0  \\v hidden\\v0  \\'e9t\\'e9 \\{x\\}\\tab y\\par\r\n"
             "\\pard{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0"
             "{\\pntxtb\\'b7}}\\fi-360\\li360 bullet\\par\r\n"
             "\\pard\\protect\\v ##01_3_\\v0 300\\v ##99\\protect0\\v0 , "
             "\\protect\\v ##02_3_\\v0 300 [K]\\v ##99\\protect0\\v0 , "
             "\\protect\\v ##03_3_\\v0 T=300 [K]\\v ##99\\protect0\\v0 , "
             "\\protect\\v ##04_3_\\v0  [K]\\v ##99\\protect0\\v0 , "
             "\\protect\\v ##05_3_\\v0 T\\v ##99\\protect0\\v0 , "
             "\\protect\\v ##06_12_\\v0 T=300\\v ##99\\protect0\\v0\\par\r\n"
             "\\v ##97_Plot 1_##98\\v0 {\\pict\\pngblip\\picw2\\pich2"
             "\\picwgoal300\\pichgoal300\r\n") +
         kPngHex +
         "}\\par\r\n"
         "{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500\\pichgoal750 " +
         kWmfHex + "}" + kObject + "\\par\r\n}\r\n";
}

ReportDocument Read(std::string_view rtf) {
  ReportDocument doc;
  EXPECT_TRUE(ReadReportRtf(rtf, doc)) << rtf.substr(0, 200);
  return doc;
}

template <typename T>
std::vector<T> ItemsOf(const ReportDocument& doc) {
  std::vector<T> out;
  for (const ReportParagraph& p : doc.Paragraphs)
    for (const ReportItem& item : p.Items)
      if (const auto* x = std::get_if<T>(&item)) out.push_back(*x);
  return out;
}

const ReportRun* RunWithText(const ReportDocument& doc, std::string_view t) {
  for (const ReportParagraph& p : doc.Paragraphs)
    for (const ReportItem& item : p.Items)
      if (const auto* r = std::get_if<ReportRun>(&item); r && r->Text == t)
        return r;
  return nullptr;
}

std::vector<std::uint8_t> Bytes(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
    out.push_back(static_cast<std::uint8_t>(
        std::stoi(std::string(hex.substr(k, 2)), nullptr, 16)));
  return out;
}

std::string Joined(const std::vector<ReportRun>& runs) {
  std::string s;
  for (const ReportRun& r : runs) s += r.Text;
  return s;
}

TEST(ReportRtf, FullReportReadsIntoTheModel) {
  const ReportDocument doc = Read(FullReport());
  ASSERT_EQ(doc.Paragraphs.size(), 6u);
  const ReportParagraph& first = doc.Paragraphs[0];
  EXPECT_EQ(first.Align, ReportAlign::Center);
  EXPECT_EQ(first.LeftIndent, 720);
  EXPECT_EQ(first.RightIndent, 360);
  EXPECT_EQ(first.FirstIndent, -360);
  EXPECT_EQ(first.Tabs, (std::vector<std::int32_t>{1440, 2880}));
  EXPECT_TRUE(doc.Paragraphs[1].Bullet);
  EXPECT_FALSE(first.Bullet);

  struct Attr {
    const char* text;
    bool (*has)(const ReportCharFormat&);
  };
  const Attr kAttrs[] = {
      {"bold", [](const ReportCharFormat& f) { return f.Bold; }},
      {"italic", [](const ReportCharFormat& f) { return f.Italic; }},
      {"under", [](const ReportCharFormat& f) { return f.Underline; }},
      {"struck", [](const ReportCharFormat& f) { return f.Strike && !f.Hidden; }},
      {"hidden", [](const ReportCharFormat& f) { return f.Hidden && !f.Strike; }},
      {"red", [](const ReportCharFormat& f) {
         return f.Colour == RGBColour{255, 0, 0};
       }},
      {"marked", [](const ReportCharFormat& f) {
         return f.Background == RGBColour{0, 0, 255};
       }},
      {"up", [](const ReportCharFormat& f) { return f.Offset == 6; }},
      {"down", [](const ReportCharFormat& f) { return f.Offset == -4; }},
      {"Times", [](const ReportCharFormat& f) {
         return f.Face == "Times New Roman";
       }},
      {"a", [](const ReportCharFormat& f) {
         return f.Face == "Symbol" && f.Charset == 2;
       }},
      {"Plain ", [](const ReportCharFormat& f) {
         return f.HalfPoints == 24 && !f.Bold && f.Face == "Arial";
       }},
  };
  for (const Attr& a : kAttrs) {
    SCOPED_TRACE(a.text);
    const ReportRun* run = RunWithText(doc, a.text);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(a.has(run->Format));
  }
  ASSERT_NE(RunWithText(doc, " \xe9t\xe9 {x}\ty"), nullptr);

  const auto refs = ItemsOf<ReportVarRef>(doc);
  ASSERT_EQ(refs.size(), 6u);
  const char* kVisible[] = {"300", "300 [K]", "T=300 [K]", " [K]", "T",
                            "T=300"};
  for (std::size_t k = 0; k < refs.size(); ++k) {
    EXPECT_EQ(refs[k].Type, static_cast<std::int32_t>(k + 1));
    EXPECT_EQ(Joined(refs[k].Visible), kVisible[k]);
    EXPECT_TRUE(refs[k].Format.Protected);
  }
  EXPECT_EQ(refs[5].VarNo, 12);

  const auto links = ItemsOf<ReportPlotLink>(doc);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].Caption, "Plot 1");
  ASSERT_TRUE(links[0].Picture);
  EXPECT_EQ(links[0].Picture->Kind, ReportPictureKind::Png);
  EXPECT_EQ(links[0].Picture->Bytes, Bytes(kPngHex));

  const auto pictures = ItemsOf<ReportPicture>(doc);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Kind, ReportPictureKind::Wmf);
  EXPECT_EQ(pictures[0].Bytes, Bytes(kWmfHex));
  EXPECT_EQ(pictures[0].GoalWidth, 1500);

  const auto objects = ItemsOf<ReportObject>(doc);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].Rtf, kObject);
}

TEST(ReportRtf, WrittenModelReadsBackTheSame) {
  const ReportDocument doc = Read(FullReport());
  const std::string written = WriteReportRtf(doc);
  EXPECT_EQ(Read(written), doc);
  // Written twice, the text is stable.
  EXPECT_EQ(WriteReportRtf(Read(written)), written);
  // Strike-out is written as itself, never as hidden text.
  EXPECT_NE(written.find("\\strike struck"), std::string::npos) << written;
}

TEST(ReportRtf, MarkerLikeTextThatIsNotWholeStaysText) {
  struct Case {
    const char* name;
    const char* body;
    const char* text;  // the one run expected
  };
  const Case kCases[] = {
      {"visible header", "##01_3_300##99", "##01_3_300##99"},
      {"no end marker", "\\v ##01_3_\\v0 300", "300"},
      {"letter for a number", "\\v ##01_x_\\v0 300\\v ##99\\v0", "300"},
      {"link without end", "\\v ##97_Plot 1\\v0 after", "after"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ReportDocument doc =
        Read(std::string("{\\rtf1\\ansi ") + c.body + "}");
    EXPECT_TRUE(ItemsOf<ReportVarRef>(doc).empty());
    EXPECT_TRUE(ItemsOf<ReportPlotLink>(doc).empty());
    EXPECT_NE(RunWithText(doc, c.text), nullptr);
    // Whatever is not recognised travels back unchanged.
    EXPECT_EQ(Read(WriteReportRtf(doc)), doc);
  }
}

class ReportBytesTest : public CoreTest {};

// Read and written without an edit, a report keeps every byte, spacing
// and groups the writer would not make included; an edit writes the model.
TEST_F(ReportBytesTest, UneditedReportIsWrittenBackByteForByte) {
  const std::string source = FullReport() + "\r\n";
  LoadReportRtf({source.begin(), source.end()});
  const std::vector<std::uint8_t>& bytes = ReportRtfBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), source);

  auto& doc = ReportState().Doc;
  std::get<ReportRun>(doc.Paragraphs[1].Items.front()).Text = "edited";
  MarkReportEdited();
  const std::vector<std::uint8_t>& again = ReportRtfBytes();
  const std::string text(again.begin(), again.end());
  EXPECT_NE(text, source);
  EXPECT_NE(text.find("edited"), std::string::npos);
  // The metafile's bytes come back identical through the model.
  ReportDocument back;
  ASSERT_TRUE(ReadReportRtf(text, back));
  EXPECT_EQ(ItemsOf<ReportPicture>(back).at(0).Bytes, Bytes(kWmfHex));
}

TEST_F(ReportBytesTest, UnreadableReportKeepsItsBytes) {
  const std::string source = "{\\rtf1 never closed";
  LoadReportRtf({source.begin(), source.end()});
  EXPECT_TRUE(ReportState().Unreadable);
  EXPECT_TRUE(IsEmptyReport(ReportState().Doc));
  const std::vector<std::uint8_t>& bytes = ReportRtfBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), source);
}

// Each hostile source is refused and leaves the model as it was.
TEST(ReportRtf, HostileSourcesAreRefused) {
  const std::string deep = "{\\rtf1" + std::string(10000, '{') + "x" +
                           std::string(10000, '}') + "}";
  const std::string deep_objects = [] {
    std::string s = "{\\rtf1";
    for (int k = 0; k < 10000; ++k) s += "{\\*\\x";
    return s;
  }();
  struct Case {
    const char* name;
    std::string rtf;
  };
  const Case kCases[] = {
      {"not rtf", "hello"},
      {"empty", ""},
      {"unclosed", "{\\rtf1\\ansi text"},
      {"10000 nested groups", deep},
      {"10000 open skipped groups", deep_objects},
      {"bin beyond the end", "{\\rtf1{\\pict\\bin4294967295 ab}}"},
      {"bin too many digits", "{\\rtf1{\\pict\\bin99999999999999 ab}}"},
      {"negative bin", "{\\rtf1{\\pict\\bin-5 ab}}"},
      {"bin in a kept object", "{\\rtf1{\\object\\bin900 ab}}"},
      {"cut hex escape", "{\\rtf1 \\'4"},
      {"cut control word", "{\\rtf1 \\"},
      {"word too long",
       "{\\rtf1 \\" + std::string(100, 'a') + " x}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ReportDocument doc;
    doc.Paragraphs[0].Items.emplace_back(ReportRun{"kept", {}});
    const ReportDocument before = doc;
    EXPECT_FALSE(ReadReportRtf(c.rtf, doc));
    EXPECT_EQ(doc, before);
  }
}

// Numbers of ten digits read whole: a script offset past the range of the
// model stops at the largest one, in either direction (a negated
// 2147483648 was once taken from INT_MIN).
TEST(ReportRtf, ScriptOffsetsOfHugeNumbersAreBounded) {
  struct Case {
    const char* word;
    std::int32_t offset;
  };
  const Case kCases[] = {
      {"\\up9999999999", kMaxScriptOffset},
      {"\\dn2147483648", -kMaxScriptOffset},
      {"\\dn-2147483648", kMaxScriptOffset},
      {"\\up-9999999999", -kMaxScriptOffset},
      {"\\dn12", -12},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    ReportDocument doc;
    ASSERT_TRUE(ReadReportRtf(std::string("{\\rtf1 ") + c.word + " x}", doc));
    ASSERT_EQ(doc.Paragraphs.size(), 1u);
    ASSERT_EQ(doc.Paragraphs[0].Items.size(), 1u);
    const auto& run = std::get<ReportRun>(doc.Paragraphs[0].Items[0]);
    EXPECT_EQ(run.Format.Offset, c.offset);
  }
}

// Tab stops hold until \pard, so each paragraph carries them: the model
// stays in proportion to the source however many a paragraph sets (20,000
// stops before 2,000 paragraph marks once made 40 million).
TEST(ReportRtf, TabStopsStayInProportionToTheSource) {
  std::string rtf = "{\\rtf1 ";
  for (int k = 0; k < 20000; ++k) rtf += "\\tx" + std::to_string(k + 1);
  rtf += " a";
  for (int k = 0; k < 2000; ++k) rtf += "\\par b";
  rtf += "}";
  ReportDocument doc;
  ASSERT_TRUE(ReadReportRtf(rtf, doc));
  ASSERT_EQ(doc.Paragraphs.size(), 2001u);
  std::size_t stops = 0;
  for (const ReportParagraph& p : doc.Paragraphs) stops += p.Tabs.size();
  EXPECT_LE(stops, rtf.size());
  // The first stops are kept, in order.
  ASSERT_EQ(doc.Paragraphs.back().Tabs.size(),
            static_cast<std::size_t>(kMaxRtfTabStops));
  EXPECT_EQ(doc.Paragraphs.back().Tabs.front(), 1);
  EXPECT_EQ(doc.Paragraphs.back().Tabs.back(), kMaxRtfTabStops);
}

// Every prefix of a full report is a truncated source: refused, no harm.
TEST(ReportRtf, EveryTruncationIsRefused) {
  const std::string full = FullReport();
  const std::size_t end = full.rfind('}');
  for (std::size_t n = 0; n < end; ++n) {
    ReportDocument doc;
    ASSERT_FALSE(ReadReportRtf(std::string_view(full).substr(0, n), doc)) << n;
  }
}

TEST(ReportMarkers, StripLeavesVisibleText) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;
  };
  const Case kCases[] = {
      {"reference", "T is ##03_12_T=300 [K]##99 now", "T is T=300 [K] now"},
      {"plot link", "see ##97_Plot 1_##98!", "see _Plot 1_!"},
      {"lone hashes", "## and #1 ##x_y", "## and #1 ##x_y"},
      {"hashes then a header", "a ## b ##01_7_v##99", "a ## b v"},
      {"header at the very end", "x##0", "x##0"},
      {"end marker cut", "x##9", "x"},
      {"no second underscore", "##01_7 rest", "##01_7 rest"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    StripReportMarkers(text);
    EXPECT_EQ(text, c.want);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
