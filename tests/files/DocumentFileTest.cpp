// DocumentFileTest.cpp - documents written to and read from files: the
// records kept in the text, refused headers, merges, distributable
// documents, and damaged files.
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/CharacterSets.h"
#include "files/EquationText.h"
#include "plots/Plot3DFixture.h"
#include "plots/model/PlotList.h"
#include "plots/xyz/XYZRecordWriter.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A document: header text, then the Integer length and the stored text,
// then `rest`.
std::vector<std::uint8_t> DocumentBytes(std::string_view header,
                                        std::string_view stored,
                                        std::string_view rest = {}) {
  ByteWriter w;
  w.PutCounted(header, 15);
  w.PutI32(static_cast<std::int32_t>(stored.size()));
  for (const char c : stored) w.PutU8(static_cast<std::uint8_t>(c));
  for (const char c : rest) w.PutU8(static_cast<std::uint8_t>(c));
  return w.Take();
}

class DocumentFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    SettingsState().WorkingFolder = dir_.path();
  }

  std::string Put(std::string_view name,
                  const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir_.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return std::string(name);
  }

  bool Open(std::string_view name, bool merge = false,
            std::int32_t position = 0) {
    DocumentOpenRequest request;
    request.FileName = std::string(name);
    request.Merge = merge;
    request.MergePosition = position;
    return ReadDocumentFile(table_, request);
  }

  static EquationsTextRec& Editor() { return WindowLinks().EquationsText; }

  TempDir dir_;
  DocumentSectionTable table_;
};

// The records stand at the end of the stored text in their fixed order,
// and the Equations text never holds them.
TEST_F(DocumentFileTest, SaveWritesRecordsAndReadTakesThemBack) {
  DocumentArea& d = DocumentState();
  d.UncheckedEquationList = {"x = y*2", "z = 3 {c}"};
  d.DocumentWorkingFolder = "C:\\Work";
  WindowLinks().ScreenPixelsPerInch = 120;
  Editor().Text = "x = y*2\nz = 3 {c}\n";
  Editor().isReadOnly = true;
  Editor().Password = "opensesame";

  bool ok = false;
  const auto bytes = BuildDocumentBytes(table_, /*compatible=*/false, ok);
  ASSERT_TRUE(ok);
  const std::string stored(bytes.begin() + 20, bytes.end());
  EXPECT_EQ(stored,
            "x = y*2\r\nz = 3 {c}\r\n"
            "{$NC$x = y*2\x01z = 3 {c}\x01}{$WD$ C:\\Work}{$PX$120}"
            "{$PW$ opensesame}");
  EXPECT_EQ(Editor().Text, "x = y*2\nz = 3 {c}\n");

  ASSERT_TRUE(WriteDocumentFile(table_, {"Saved.KYV", false}));
  ResetDocument();
  Editor() = EquationsTextRec{};
  ASSERT_TRUE(Open("saved.kyv"));
  EXPECT_EQ(Editor().Text, "x = y*2\nz = 3 {c}\n");
  EXPECT_EQ(d.UncheckedEquationList,
            (std::vector<std::string>{"x = y*2", "z = 3 {c}"}));
  EXPECT_EQ(d.DocumentWorkingFolder, "C:\\Work");
  EXPECT_EQ(d.DocumentPixelsPerInch, 120);
  EXPECT_TRUE(Editor().isReadOnly);
  EXPECT_EQ(Editor().Password, "opensesame");
  EXPECT_EQ(d.DocumentShortName, "saved");
}

TEST_F(DocumentFileTest, HighlightedTextIsSavedAsRichText) {
  Editor().Text = "a = 1\nb = 2\n";
  Editor().Highlights = {{6, 11, 0x00FFFF}};
  ASSERT_TRUE(WriteDocumentFile(table_, {"Rich.KYV", false}));
  Editor() = EquationsTextRec{};
  ASSERT_TRUE(Open("Rich.KYV"));
  EXPECT_EQ(Editor().Text, "a = 1\nb = 2\n");
  EXPECT_EQ(Editor().Highlights,
            (std::vector<HighlightRun>{{6, 11, 0x00FFFF}}));
}

// Written byte by byte outside this code: a decimal-comma document whose
// rich text highlights "y" and carries its records as escaped text.
TEST_F(DocumentFileTest, ReadsDocumentBuiltOutsideTheCode) {
  const std::string file =
      std::string(KYV_TEST_DATA_DIR) + "/HighlightedComma.KYV";
  ASSERT_TRUE(Open(file));
  EXPECT_EQ(Editor().Text,
            "x = 1.5, y = 2\nT = 20 \xB0"
            "C\n");
  EXPECT_EQ(Editor().Highlights,
            (std::vector<HighlightRun>{{9, 10, 0x00FFFF}}));
  EXPECT_EQ(DocumentState().DocumentPixelsPerInch, 120);
  EXPECT_TRUE(Editor().isReadOnly);
  EXPECT_EQ(Editor().Password, "lock");
  EXPECT_TRUE(SettingsState().FormatInfo.doComplex);
  EXPECT_TRUE(SettingsState().FormatInfo.Usingj);
  EXPECT_EQ(DocumentState().DocumentShortName, "HighlightedComma");
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(DocumentFileTest, MissingFileIs256ThenInputOutputError) {
  Editor().Text = "keep = 1";
  EXPECT_FALSE(Open("Absent.KYV"));
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[0].text, "Absent.KYV was not found.");
  EXPECT_EQ(Editor().Text, "keep = 1");
}

// The limit counts the characters the Equations window would hold, not
// the stored bytes: a text of the limit in lines ended by CR LF, more
// bytes than the limit, is what a save of a full window writes, and
// opens again; one character more is refused with 399.
TEST_F(DocumentFileTest, TextAboveEditorLimitIs399) {
  const auto limit = static_cast<std::size_t>(kEditorCharacterLimit);
  // limit / 2 - 1 lines "a" CR LF, then "ab": the limit in the window.
  std::string crlf_lines;
  for (std::size_t i = 0; i + 1 < limit / 2; ++i) crlf_lines += "a\r\n";
  crlf_lines += "ab";
  ASSERT_GT(crlf_lines.size(), limit);
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;
    bool opens;
  };
  const std::string beyond(limit + 1, 'x');
  const Case cases[] = {
      {"one character beyond", "Big.KYV", DocumentBytes("X9.944", beyond),
       false},
      {"the limit in CR LF lines", "Full.KYV",
       DocumentBytes("X9.944", crlf_lines), true},
      {"plain text beyond", "Big.txt",
       std::vector<std::uint8_t>(beyond.begin(), beyond.end()), false},
      {"plain text of the limit in CR LF lines", "Full.txt",
       std::vector<std::uint8_t>(crlf_lines.begin(), crlf_lines.end()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    Editor().Text = "keep = 1";
    EXPECT_EQ(Open(Put(c.file, c.bytes)), c.opens);
    if (c.opens) {
      EXPECT_EQ(Editor().Text.size(), limit);
      continue;
    }
    EXPECT_TRUE(IsError(kErrEditorCharacterLimit));
    EXPECT_EQ(ErrorState().MessageArgs[0], "1,572,864");
    EXPECT_EQ(Editor().Text, "keep = 1");
  }
}

struct RefusedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int error;  // 0: the user cancelled
};

// The header is judged before anything of the current document changes.
TEST_F(DocumentFileTest, RefusedOpenKeepsCurrentDocument) {
  SettingsState().VersionText = "9.369";
  std::vector<std::uint8_t> long_length = DocumentBytes("X9.944", "a = 1");
  long_length[0] = 16;
  std::vector<std::uint8_t> short_text = DocumentBytes("X9.3", "a = 1");
  short_text.resize(short_text.size() - 2);
  const RefusedCase cases[] = {
      {"64-bit program", DocumentBytes("D9.944", "a = 1"), kErrWritten64Bit},
      {"length byte above 15", long_length, kErrUnexpectedFileRead},
      {"version is no number", DocumentBytes("Xnine", "a = 1"),
       kErrUnexpectedFileRead},
      {"text longer than the file", short_text, kErrUnexpectedFileRead},
      {"broken rich text", DocumentBytes("X9.3", "{\\rtf1 {a = 1}"),
       kErrUnexpectedFileRead},
      {"newer version cancelled", DocumentBytes("c9.944,L", "a = 1"), 0},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    Editor().Text = "keep = 1";
    DocumentState().DocumentShortName = "Current";
    services().boxes.clear();
    services().answers = {kResultCancel};
    EXPECT_FALSE(Open(Put("Refused.KYV", c.bytes)));
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(Editor().Text, "keep = 1");
    EXPECT_EQ(DocumentState().DocumentShortName, "Current");
    ASSERT_EQ(services().boxes.size(), 1u);
  }
  EXPECT_EQ(services().boxes[0].text,
            "This file was saved with KYV version 9.944.  You are using "
            "version 9.369.  KYV may be able to read the file, but you "
            "should consider updating your version of KYV.");
}

// Complex with j, decimal comma and landscape: answered OK, the newer
// document is read and converted to the user's decimal point.
TEST_F(DocumentFileTest, NewerVersionReadOnOk) {
  SettingsState().VersionText = "9.369";
  WindowLinks().PrinterInstalled = true;
  services().answers = {kResultOk};
  ASSERT_TRUE(Open(
      Put("New.KYV", DocumentBytes("c9.944,L", "x = 1,5; y = f(2,5; 3)"))));
  EXPECT_EQ(Editor().Text, "x = 1.5, y = f(2.5, 3)");
  EXPECT_TRUE(SettingsState().FormatInfo.doComplex);
  EXPECT_TRUE(DocumentState().MainBlock->doComplex);
  EXPECT_TRUE(SettingsState().FormatInfo.Usingj);
  EXPECT_EQ(SettingsState().ImagUnitChar, 'j');
  EXPECT_TRUE(WindowLinks().PrinterLandscape);
  EXPECT_EQ(DocumentState().DocumentDecimalSeparator, ',');
}

TEST_F(DocumentFileTest, SeparatorPrefixConvertsText) {
  ASSERT_TRUE(Open(
      Put("Ds.KYV", DocumentBytes("X9.944", "{$DS,}x = 1,5; y = f(2,5; 3)"))));
  EXPECT_EQ(Editor().Text, "x = 1.5, y = f(2.5, 3)");
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(DocumentFileTest, PointDocumentForCommaUser) {
  SetSeparatorCharacterSets(',');
  ASSERT_TRUE(Open(Put("Pt.KYV", DocumentBytes("X9.944", "x = 1.5, y = 2"))));
  EXPECT_EQ(Editor().Text, "x = 1,5; y = 2");
}

// Plain equation text as the program writes it ("{$DS" c "}", the text, a
// zero character and a line end) and as people write it, UTF-8 or 1252.
TEST_F(DocumentFileTest, PlainTextFilesRead) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"comma prefix for a point user",
       std::string("{$DS,}x = 1,5; y = f(2,5; 3)\r\n") + '\0' + "\r\n",
       "x = 1.5, y = f(2.5, 3)\n"},
      {"ends in NUL CR LF", std::string("a = 2\r\n") + '\0' + "\r\n",
       "a = 2\n"},
      {"UTF-8 degree sign", "T = 20 [\xC2\xB0" "C]\n", "T = 20 [\xB0" "C]\n"},
      {"1252 degree sign", "T = 20 [\xB0" "C]\n", "T = 20 [\xB0" "C]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    ASSERT_TRUE(Open(Put("plain.txt", bytes)));
    EXPECT_EQ(Editor().Text, c.text);
  }
}

// Open reads only regular files, up to the most their kind may hold: a
// plain text holds equations, a document much more. A device or FIFO is
// refused at once, as is a file beyond the limit, before a byte is read.
TEST_F(DocumentFileTest, OpenReadsOnlyRegularFilesOfTheirKindsSize) {
  ASSERT_EQ(mkfifo((dir_.path() / "pipe.KYV").c_str(), 0600), 0);
  const auto sparse = [&](const char* name, std::uintmax_t mib) {
    std::ofstream(dir_.path() / name, std::ios::binary) << "x = 1\n";
    std::filesystem::resize_file(dir_.path() / name, (mib << 20) + 1);
    return std::string(name);
  };
  struct Case {
    const char* name;
    std::string file;
    int error;
    std::string text;
  };
  const Case cases[] = {
      {"FIFO", "pipe.KYV", kErrNotRegularFile,
       "pipe.KYV is not a regular file (a device, FIFO or socket) and is "
       "not read."},
      {"device", "/dev/zero", kErrNotRegularFile,
       "/dev/zero is not a regular file (a device, FIFO or socket) and is "
       "not read."},
      {"text beyond 16 MiB", sparse("big.txt", 16), kErrFileTooLarge,
       "big.txt is larger than 16 MiB, the most a file of its kind may "
       "hold, and is not read."},
      {"document beyond 128 MiB", sparse("big.KYV", 128), kErrFileTooLarge,
       "big.KYV is larger than 128 MiB, the most a file of its kind may "
       "hold, and is not read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor().Text = "keep = 1";
    services().boxes.clear();
    ClearError();
    EXPECT_FALSE(Open(c.file));
    EXPECT_EQ(ErrorNumber(), c.error);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.text);
    EXPECT_EQ(Editor().Text, "keep = 1");
  }
}

TEST_F(DocumentFileTest, OldHeaderTextHasBareCarriageReturns) {
  ASSERT_TRUE(Open(Put("Old.KYV", DocumentBytes("3.2", "a = 1\rb = 2\r"))));
  EXPECT_EQ(Editor().Text, "a = 1\nb = 2\n");
  EXPECT_NEAR(DocumentState().DocumentVersion, 3.2001L, 1e-12L);
}

TEST_F(DocumentFileTest, RecordTypedInTextStaysText) {
  ASSERT_TRUE(
      Open(Put("Typed.KYV", DocumentBytes("X9.944",
                                          "x = 1 {$PW$ secret}\r\ny = 2\r\n"
                                          "{$PX$96}"))));
  EXPECT_EQ(Editor().Text, "x = 1 {$PW$ secret}\ny = 2\n");
  EXPECT_FALSE(Editor().isReadOnly);
  EXPECT_TRUE(Editor().Password.empty());
}

struct PixelsCase {
  const char* name;
  const char* record;
  std::int32_t ppi;
};

TEST_F(DocumentFileTest, PixelsRecordOutsideRangeMeans96) {
  const PixelsCase cases[] = {
      {"zero would divide", "{$PX$0}", 96},
      {"not a number", "{$PX$abc}", 96},
      {"too large", "{$PX$1201}", 96},
      {"negative", "{$PX$-120}", 96},
      {"high-density screen", "{$PX$144}", 144},
      {"largest", "{$PX$1200}", 1200},
  };
  for (const PixelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentState().DocumentPixelsPerInch = 0;
    ASSERT_TRUE(Open(
        Put("Px.KYV",
            DocumentBytes("X9.944", std::string("a = 1\r\n") + c.record))));
    EXPECT_EQ(DocumentState().DocumentPixelsPerInch, c.ppi);
    EXPECT_EQ(Editor().Text, "a = 1\n");
  }
}

// A merge inserts the text at the caret, applies none of the merged
// file's records and leaves the clipboard alone.
TEST_F(DocumentFileTest, MergeInsertsTextOnly) {
  Put("Part.KYV",
      DocumentBytes("X9.944,", "c = 3,5\r\n{$NC$c\x01}{$PX$120}{$PW$ pw}"));
  Editor().Text = "a = 1\nb = 2\n";
  Editor().Highlights = {{0, 1, 0x00FFFF}, {6, 7, 0x00FF00}};
  DocumentState().DocumentShortName = "Current";
  services().clipboard = "clip";
  // The merged text was written with the decimal comma.
  ASSERT_TRUE(Open("Part.KYV", /*merge=*/true, /*position=*/6));
  EXPECT_EQ(Editor().Text, "a = 1\nc = 3.5\nb = 2\n");
  EXPECT_EQ(Editor().Highlights,
            (std::vector<HighlightRun>{{0, 1, 0x00FFFF}, {14, 15, 0x00FF00}}));
  EXPECT_FALSE(Editor().isReadOnly);
  EXPECT_TRUE(DocumentState().UncheckedEquationList.empty());
  EXPECT_EQ(DocumentState().DocumentPixelsPerInch, 96);
  EXPECT_EQ(DocumentState().DocumentShortName, "Current");
  EXPECT_EQ(services().clipboard, "clip");
}

TEST_F(DocumentFileTest, FailedWriteShowsErrorOnceAndWritesNothing) {
  Editor().Text = "a = 1\n";
  EXPECT_FALSE(WriteDocumentFile(table_, {"NoSuchFolder/Doc.KYV", false}));
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_FALSE(fs::exists(dir_.path() / "NoSuchFolder"));
}

TEST_F(DocumentFileTest, CompatibleSaveWritesVersion9369) {
  Editor().Text = "a = 1\n";
  bool ok = false;
  const auto bytes = BuildDocumentBytes(table_, /*compatible=*/true, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7),
            std::string("\x06X9.369"));
  EXPECT_LT(DocumentState().DocumentVersion, 9.37L);
}

// Document 2 is absent, so document 1 is read; its text is stored with
// each byte inverted, and no version question is asked.
TEST_F(DocumentFileTest, DistributableFallsBackToLowerDocument) {
  SettingsState().VersionText = "9.369";
  std::string inverted = "z = 4\r\n";
  for (char& c : inverted)
    c = static_cast<char>(255 - static_cast<unsigned char>(c));
  std::vector<std::uint8_t> program(100, 0x90);
  const auto doc = DocumentBytes("X9.944", inverted);
  program.insert(program.end(), doc.begin(), doc.end());
  DistributableSource source;
  source.Bytes = program;
  source.DocumentOffsets = {100, 0};
  source.DocumentNo = 2;
  ASSERT_TRUE(ReadDistributableDocument(table_, source));
  EXPECT_EQ(Editor().Text, "z = 4\n");
  EXPECT_TRUE(services().boxes.empty());
}

// Sections that read records the way real ones do, so damage reaches
// them too.
DocumentSectionTable RecordSections() {
  DocumentSectionTable table;
  table.Register(3, {{},
                     [](DocumentReadContext& c) {
                       std::vector<std::uint8_t> record(28, 0);
                       if (!ReadSizePrefixedRecord(c.In, record, 28)) {
                         return;
                       }
                     },
                     [](DocumentWriteContext& c) {
                       c.Out.PutI32(28);
                       c.Out.PutZeros(28);
                     }});
  table.Register(
      4, {{},
          [](DocumentReadContext& c) {
            const std::string name = c.In.GetCounted(30);
            if (!c.In.ok()) SetError(kErrUnexpectedFileRead);
          },
          [](DocumentWriteContext& c) { c.Out.PutCounted("Main", 30); }});
  return table;
}

// A document with a 3-D plot, its view turned and zoomed, saves as it
// was read, byte for byte.
TEST_F(DocumentFileTest, DocumentWithA3DPlotSavesAsItWasRead) {
  const DocumentSectionTable& table = ProgramSectionTable();
  Editor().Text = "z = x*y\n";
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotInfoList.push_back(Make3DSurfaceLine(
      4, [](int i, int j) { return (i * j) / 16.0L; },
      [](int i, int) { return i / 4.0L; }));
  Preset3DView(plot);
  View3DState& view = plot.PlotWInfo.View3D;
  view.Perspective = 1;
  view.FocalLength = 240;
  view.XGridPosition = 125;
  view.SpareInt = 7;
  ASSERT_TRUE(WriteDocumentFile(table, {"Turned.KYV", false}));
  const auto reread_and_save = [this, &table](const char* from,
                                              const char* to) {
    ResetDocument();
    ASSERT_TRUE(Open(from));
    ASSERT_EQ(PlotFormState().PlotList.size(), 1u);
    const View3DState& read = PlotFormState().PlotList[0]->PlotWInfo.View3D;
    EXPECT_EQ(read.FocalLength, 240);
    EXPECT_EQ(read.XGridPosition, 125);
    EXPECT_EQ(read.Perspective, 1);
    EXPECT_EQ(read.SpareInt, 7);
    ASSERT_TRUE(WriteDocumentFile(table, {to, false}));
  };
  reread_and_save("Turned.KYV", "Saved.KYV");
  reread_and_save("Saved.KYV", "Again.KYV");
  const auto bytes = [this](const char* name) {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes("Again.KYV"), bytes("Saved.KYV"));
}

// Every truncation and many random byte flips of a small document end in
// a numbered error or a read, never in a crash or a read past the end.
// A plot that cannot be read is reported once, naming the plot; the
// reader does not add its own message about the same failure.
TEST_F(DocumentFileTest, DamagedPlotIsReportedOnce) {
  const DocumentSectionTable& table = ProgramSectionTable();
  bool ok = false;
  const auto without = BuildDocumentBytes(table, /*compatible=*/false, ok);
  ASSERT_TRUE(ok);
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->NPts = 2;
  line->XYData[1] = {1.0L, 2.0L};
  line->XYData[2] = {3.0L, 4.0L};
  plot.PlotInfoList.push_back(std::move(line));
  auto bytes = BuildDocumentBytes(table, /*compatible=*/false, ok);
  ASSERT_TRUE(ok);
  // The plot's bytes start where the two files part; the file ends 40
  // bytes before the plot does, inside its settings.
  const auto first_difference = static_cast<std::size_t>(
      std::mismatch(without.begin(), without.end(), bytes.begin()).first -
      without.begin());
  bytes.resize(first_difference + (bytes.size() - without.size()) - 40);
  ResetDocument();
  services().boxes.clear();
  DocumentOpenRequest request;
  request.FileName = Put("Damaged.KYV", bytes);
  EXPECT_FALSE(ReadDocumentFile(table, request));
  EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("plot 1 in Damaged.KYV"),
            std::string::npos)
      << services().boxes[0].text;
}

TEST_F(DocumentFileTest, DamagedDocumentsEndInErrorOrRead) {
  const DocumentSectionTable table = RecordSections();
  Editor().Text = "x = 1,5 {c}\ny = 'a'\n$KEYBOARD EU\n";
  Editor().Highlights = {{0, 5, 0x00FFFF}};
  DocumentState().UncheckedEquationList = {"x = 1"};
  bool ok = false;
  const auto good = BuildDocumentBytes(table, false, ok);
  ASSERT_TRUE(ok);

  auto read_ends_well = [&](const std::vector<std::uint8_t>& bytes) {
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    SettingsState().WorkingFolder = dir_.path();
    DocumentOpenRequest request;
    request.FileName = Put("Damaged.KYV", bytes);
    const bool read = ReadDocumentFile(table, request);
    return read || ErrorNumber() > 0;
  };
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(read_ends_well(
        std::vector<std::uint8_t>(good.begin(), good.begin() + n)));
  }
  std::mt19937 random(20261215);
  std::uniform_int_distribution<std::size_t> at(0, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> bytes = good;
    for (int flips = 1 + round % 4; flips > 0; --flips) {
      bytes[at(random)] = static_cast<std::uint8_t>(byte(random));
    }
    SCOPED_TRACE(round);
    EXPECT_TRUE(read_ends_well(bytes));
  }
}

}  // namespace
}  // namespace kyv
