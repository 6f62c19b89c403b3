// DocumentCommandsTest.cpp - the document commands without windows: the
// equation text written and read back, the save question, saving after a
// compile error, failed writes, the recent-file list, the caption and the
// auto-save backup.
#include "app/DocumentCommands.h"

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "plots/model/PlotList.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocumentCommandsTest : public ProgramTest {
 protected:
  std::string Doc(const std::string& name) const {
    return (docs_.path() / name).string();
  }
  TempDir docs_;
};

// A new document goes out as plain text: the decimal-separator mark on a
// line of its own, the text with "\n" line ends, UTF-8, nothing after
// the text; read back and saved again it is the same byte for byte.
TEST_F(DocumentCommandsTest, EquationTextRoundTripsByteForByte) {
  NewDocument();
  SetEquations("p = 101.325 \"kPa\"\nT = 25 {\xB0" "C}\n");
  ASSERT_TRUE(SaveDocument(Doc("pump.txt"), false, false));
  const std::string expected =
      "{$DS.}\np = 101.325 \"kPa\"\nT = 25 {\xC2\xB0" "C}\n";
  EXPECT_EQ(Bytes(Doc("pump.txt")), expected);

  NewDocument();
  EXPECT_TRUE(G().EquationsText.Text.empty());
  ASSERT_TRUE(ReadaFile(Doc("pump.txt")));
  EXPECT_EQ(G().EquationsText.Text, "p = 101.325 \"kPa\"\nT = 25 {\xB0" "C}\n");
  EXPECT_EQ(G().DocumentFileName, Doc("pump.txt"));
  EXPECT_TRUE(G().DocumentSaved);
  ASSERT_TRUE(SaveDocument(Doc("again.txt"), false, false));
  EXPECT_EQ(Bytes(Doc("again.txt")), expected);
}

// A text file opened and saved again keeps its own form: its line ends,
// its encoding, its separator mark or none; an old file's zero character
// and the line end behind it go.
TEST_F(DocumentCommandsTest, TextDocumentSavesInTheFormItWasRead) {
  struct Case {
    const char* name;
    std::string file;   // as found on disk
    std::string text;   // in the Equations window
    std::string saved;  // after Save with no edit
  };
  const Case cases[] = {
      {"LF with mark line", "{$DS.}\nx = 2\ny = x^2\n", "x = 2\ny = x^2\n",
       "{$DS.}\nx = 2\ny = x^2\n"},
      {"LF without mark", "x = 2\ny = x\n", "x = 2\ny = x\n",
       "x = 2\ny = x\n"},
      {"CR LF", "x = 2\r\ny = x\r\n", "x = 2\ny = x\n",
       "x = 2\r\ny = x\r\n"},
      {"mark before the first line", "{$DS.}x = 2\ny = 3", "x = 2\ny = 3",
       "{$DS.}x = 2\ny = 3"},
      {"old save with zero character",
       std::string("{$DS.}x = 2\r\ny = 3\r\n") + '\0' + "\r\n",
       "x = 2\ny = 3\n", "{$DS.}x = 2\r\ny = 3\r\n"},
      {"Windows-1252 bytes", "T = 20 {\xB0" "C}\n", "T = 20 {\xB0" "C}\n",
       "T = 20 {\xB0" "C}\n"},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBFT = 20 {\xC2\xB0" "C}\n",
       "T = 20 {\xB0" "C}\n", "\xEF\xBB\xBFT = 20 {\xC2\xB0" "C}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    { std::ofstream(Doc("m.txt"), std::ios::binary) << c.file; }
    ASSERT_TRUE(ReadaFile(Doc("m.txt")));
    EXPECT_EQ(G().EquationsText.Text, c.text);
    ASSERT_TRUE(SaveCheckedDocument(Doc("m.txt"), false));
    EXPECT_EQ(Bytes(Doc("m.txt")), c.saved);
  }
}

// The form is the document's, learnt when it was read: a file changed on
// disk meanwhile (other line ends, encoding, mark) does not change how the
// document is saved over it.
TEST_F(DocumentCommandsTest, SaveKeepsTheFormReadAtOpenThoughTheFileChanged) {
  struct Case {
    const char* name;
    std::string file;     // as read
    std::string changed;  // written over it by another program meanwhile
    std::string saved;    // after Save with no edit
  };
  const Case cases[] = {
      {"LF with mark, then CR LF with byte-order mark",
       "{$DS.}\nx = 2\ny = x^2\n", "\xEF\xBB\xBFz = 1\r\n",
       "{$DS.}\nx = 2\ny = x^2\n"},
      {"CR LF 1252, then LF UTF-8 with mark", "T = 20 {\xB0" "C}\r\n",
       "{$DS.}\nT = 20 {\xC2\xB0" "C}\n", "T = 20 {\xB0" "C}\r\n"},
      {"gone from disk", "x = 2\r\ny = x\r\n", "", "x = 2\r\ny = x\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    { std::ofstream(Doc("m.txt"), std::ios::binary) << c.file; }
    ASSERT_TRUE(ReadaFile(Doc("m.txt")));
    if (c.changed.empty()) {
      fs::remove(Doc("m.txt"));
    } else {
      std::ofstream(Doc("m.txt"), std::ios::binary) << c.changed;
    }
    ASSERT_TRUE(SaveDocument(Doc("m.txt"), false, false));
    EXPECT_EQ(Bytes(Doc("m.txt")), c.saved);
  }
}

// New starts from the defaults, whatever the document before it set by
// its directives: unit system, stop criteria, complex mode. Water at 20 C
// and 101.325 kPa has a density of 998.21 kg/m^3 (IAPWS-95, as tabulated
// in the NIST Chemistry WebBook); "Water" here is the 1984 steam-table
// formulation, which agrees within 5E-5 relative. At 20 K the old unit
// system would ask for ice, 934.9.
TEST_F(DocumentCommandsTest, NewStartsFromTheDefaults) {
  const Globals& g = G();
  ASSERT_EQ(g.DefaultUnitInfo.TUnits, CF);
  SetEquations(
      "$UnitSystem SI K kPa kJ mass\n$StopCriteria Iterations=7\n"
      "$Complex On\nT = 20\n");
  ASSERT_TRUE(SaveCheckedDocument(Doc("kelvin.txt"), false));
  ASSERT_EQ(g.MainBlock->UnitInfo.TUnits, KR);
  ASSERT_FALSE(g.StopCriteria == g.DefaultStopCriteria);

  NewDocument();
  EXPECT_EQ(g.MainBlock->UnitInfo.TUnits, g.DefaultUnitInfo.TUnits);
  EXPECT_EQ(g.UnitInfo.TUnits, g.DefaultUnitInfo.TUnits);
  EXPECT_FALSE(g.MainBlock->HasUnitInfo);
  EXPECT_FALSE(g.MainBlock->doComplex);
  EXPECT_TRUE(g.StopCriteria == g.DefaultStopCriteria);

  SetEquations("rho = Density(Water, T=20, P=101.325)\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_TRUE(g.CalcDone);
  const std::int32_t rho = GetVarNo("rho");
  ASSERT_GT(rho, 0);
  EXPECT_NEAR(static_cast<double>(VariableAt(*g.MainBlock, rho)->Value),
              998.21, 0.05);
}

// A Solution window a document reopens shows current results only when
// the equations compiled; Open and Merge start with none, also when the
// file choice is then cancelled.
TEST_F(DocumentCommandsTest, ReopenedSolutionIsCurrentOnlyWhenCompiled) {
  Globals& g = G();
  for (const bool compiled : {true, false}) {
    SCOPED_TRACE(compiled);
    g.CompiledOK = compiled;
    g.CalcDone = false;
    EXPECT_EQ(ResumeStoredSolution(), compiled);
    EXPECT_EQ(g.CalcDone, compiled);
  }
  g.CalcDone = true;
  StartFileCommand();
  EXPECT_FALSE(g.CalcDone);
}

// A binary document keeps its text through Save and Open as well.
TEST_F(DocumentCommandsTest, BinaryDocumentRoundTrips) {
  SetEquations("x = 4\ny = x^2\n");
  ASSERT_TRUE(SaveCheckedDocument(Doc("sq.KYV"), false));
  NewDocument();
  ASSERT_TRUE(ReadaFile(Doc("sq.KYV")));
  EXPECT_EQ(G().EquationsText.Text, "x = 4\ny = x^2\n");
}

// Plots go out with the document, New drops them and Open brings them
// back, with the sections behind them still read.
TEST_F(DocumentCommandsTest, PlotsSurviveSaveNewAndOpen) {
  SetEquations("x = 4\n");
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->NPts = 2;
  line->TableNo = 2;
  line->XYData[1] = {1.0L, 2.0L};
  line->XYData[2] = {10.0L, 20.0L};
  plot.PlotInfoList.push_back(std::move(line));
  PlotFormState().PlotTabs[0] = plot.UserCaption = "Pump";
  G().DocumentWindows.Slots[kSlotDiagram].A = 17;
  ASSERT_TRUE(SaveCheckedDocument(Doc("plots.KYV"), false));

  NewDocument();
  EXPECT_TRUE(PlotFormState().PlotList.empty());
  ASSERT_TRUE(ReadaFile(Doc("plots.KYV")));
  ASSERT_EQ(PlotFormState().PlotList.size(), 1u);
  EXPECT_EQ(PlotFormState().PlotTabs, std::vector<std::string>{"Pump"});
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList.at(0)->XYData[2],
            (std::vector<Real>{10.0L, 20.0L}));
  EXPECT_EQ(G().DocumentWindows.PlotTabCount, 1);
  EXPECT_EQ(G().DocumentWindows.DiagramOffsetX, 17);
}

// A kind that keeps only part of the document is written only after one
// question that names what it leaves out; the export is then written
// beside the document, which goes on under ".KYV" and counts as changed.
TEST_F(DocumentCommandsTest, PartialSaveAsksOnceAndKeepsTheDocument) {
  SetEquations("x = 4\n");
  (void)AppendNewPlot(PlotFormState());
  const std::string xpt = Doc("plots.XPT");
  std::string agreed;
  services().answers = {kResultNo};
  EXPECT_FALSE(AgreeToPartialSave(xpt, agreed));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("plots.XPT keeps only part of a "
                                          "document; not saved in it: plots."),
            std::string::npos)
      << services().boxes[0].text;
  EXPECT_TRUE(agreed.empty());

  services().answers = {kResultYes};
  ASSERT_TRUE(AgreeToPartialSave(xpt, agreed));
  ASSERT_TRUE(SaveAsDocument(xpt, false, /*warn_of_losses=*/false));
  EXPECT_TRUE(fs::exists(xpt));
  EXPECT_EQ(G().DocumentFileName, Doc("plots.KYV"));
  EXPECT_FALSE(G().DocumentSaved);  // the plots are not in any file yet
  EXPECT_TRUE(AgreeToPartialSave(xpt, agreed));  // asked once
  EXPECT_EQ(services().boxes.size(), 2u);
  EXPECT_TRUE(G().WarningList.empty());  // the question said it already

  // A kind that holds everything asks nothing; without the question the
  // save warns afterwards, as kyv-cli's does.
  EXPECT_TRUE(AgreeToPartialSave(Doc("plots.KYZ"), agreed));
  EXPECT_EQ(services().boxes.size(), 2u);
  ASSERT_TRUE(SaveCheckedDocument(Doc("other.XPT"), false));
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_NE(G().WarningList[0].find("not saved in it: plots."),
            std::string::npos);
}

TEST_F(DocumentCommandsTest, SaveQuestion) {
  struct Case {
    const char* name;
    bool saved;
    MacroRunKind macro;
    bool remote;
    const char* file;  // "" untitled
    int answer;
    bool save_succeeds;
    const char* question;  // null: no question
    bool expected;
  };
  const std::string named = "File " + Doc("a.txt") + " has changed.  Save?";
  const Case kCases[] = {
      {"saved", true, MacroRunKind::None, false, "a.txt", kResultYes, true,
       nullptr, true},
      {"macro", false, MacroRunKind::FromFile, false, "a.txt", kResultCancel,
       true, nullptr, true},
      {"macro window", false, MacroRunKind::InWindow, false, "a.txt",
       kResultCancel, true, nullptr, true},
      {"remote command", false, MacroRunKind::None, true, "a.txt",
       kResultCancel, true, nullptr, true},
      {"yes, saved", false, MacroRunKind::None, false, "a.txt", kResultYes,
       true, named.c_str(), true},
      {"yes, save failed", false, MacroRunKind::None, false, "a.txt",
       kResultYes, false, named.c_str(), false},
      {"no", false, MacroRunKind::None, false, "a.txt", kResultNo, true,
       named.c_str(), true},
      {"cancel", false, MacroRunKind::None, false, "a.txt", kResultCancel,
       true, named.c_str(), false},
      {"untitled", false, MacroRunKind::None, false, "", kResultCancel, true,
       "Untitled file has changed. Save?", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    services().answers = {c.answer};
    G().DocumentSaved = c.saved;
    G().MacroRunning = c.macro;
    G().RemoteCommandRunning = c.remote;
    G().DocumentFileName = *c.file ? Doc(c.file) : "";
    int saves = 0;
    const bool result = CanClear([&] {
      ++saves;
      G().DocumentSaved = c.save_succeeds;
    });
    G().MacroRunning = MacroRunKind::None;
    G().RemoteCommandRunning = false;
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(saves, c.question && c.answer == kResultYes ? 1 : 0);
    if (c.question == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1u);
    const MessageBoxRequest& box = services().boxes[0];
    EXPECT_EQ(box.text, c.question);
    EXPECT_EQ(box.caption, "File Changed");
    EXPECT_EQ(box.buttons, kButtonYes | kButtonNo | kButtonCancel);
  }
}

// A compile error asks whether to save anyway; No writes nothing and
// leaves the document unsaved, Yes writes.
TEST_F(DocumentCommandsTest, CompileErrorAsksBeforeSaving) {
  for (const int answer : {kResultNo, kResultYes}) {
    SCOPED_TRACE(answer == kResultYes ? "yes" : "no");
    SetEquations("x = 3 = 4\n");
    G().CompiledOK = false;
    G().DocumentSaved = false;
    services().boxes.clear();
    services().answers = {kResultOk, answer};
    const std::string file = Doc(answer == kResultYes ? "yes.txt" : "no.txt");
    EXPECT_EQ(SaveCheckedDocument(file, false), answer == kResultYes);
    ASSERT_FALSE(services().boxes.empty());
    EXPECT_EQ(services().boxes.back().text,
              "An error was encountered while checking the equations.  "
              "Continue the Save operation?");
    EXPECT_EQ(fs::exists(file), answer == kResultYes);
    EXPECT_EQ(G().DocumentSaved, answer == kResultYes);
  }
}

// A write that fails (the name is a folder, which even the superuser
// cannot write over) leaves the document unsaved, so the save question
// answered Yes keeps it.
TEST_F(DocumentCommandsTest, FailedWriteLeavesTheDocumentUnsaved) {
  for (const char* name : {"folder.txt", "folder.KYV"}) {
    SCOPED_TRACE(name);
    fs::create_directories(Doc(name));
    SetEquations("x = 1\n");
    G().DocumentSaved = false;
    G().DocumentFileName = Doc(name);
    EXPECT_FALSE(SaveDocument(Doc(name), false, false));
    EXPECT_FALSE(G().DocumentSaved);
    EXPECT_TRUE(fs::is_directory(Doc(name)));
    services().answers = {kResultYes};
    EXPECT_FALSE(CanClear([&] {
      (void)SaveDocument(G().DocumentFileName, false, false);
    }));
  }
}

// Makes every write of a file in `folder` fail while it lives: the folder
// loses its write permission, or, for the superuser whom permissions do
// not stop, files may not grow past a few bytes.
class FailingWrites {
 public:
  explicit FailingWrites(fs::path folder) : folder_(std::move(folder)) {
    if (geteuid() != 0) {
      fs::permissions(folder_, fs::perms::owner_write,
                      fs::perm_options::remove);
      return;
    }
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = kLimitBytes;
    setrlimit(RLIMIT_FSIZE, &small);
    limited_ = true;
  }
  ~FailingWrites() {
    if (!limited_) {
      fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
      return;
    }
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  static constexpr rlim_t kLimitBytes = 64;
  fs::path folder_;
  bool limited_ = false;
  rlimit saved_{};
  void (*old_handler_)(int) = SIG_DFL;
};

// A save that cannot be written keeps the old document and its backup, and
// the document stays unsaved.
TEST_F(DocumentCommandsTest, FailedSaveKeepsTheOldFile) {
  const fs::path folder = docs_.path() / "locked";
  fs::create_directories(folder);
  const std::string doc = (folder / "doc.KYV").string();
  const std::string backup = (folder / "~doc.KYV").string();
  std::ofstream(doc, std::ios::binary) << "old document";
  std::ofstream(backup, std::ios::binary) << "old backup";
  // Long enough that every kind, zipped too, passes the superuser's limit.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "x" + std::to_string(i * 7919) + " = 1\n";
  SetEquations(text);
  G().DocumentSaved = false;
  {
    const FailingWrites failing(folder);
    for (const char* name :
         {"doc.KYV", "doc.KYZ", "doc.txt", "doc.KYV_", "doc.LIB", "doc.XPT"}) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(SaveDocument((folder / name).string(), false, false));
      EXPECT_FALSE(G().DocumentSaved);
    }
  }
  EXPECT_EQ(Bytes(doc), "old document");
  EXPECT_EQ(Bytes(backup), "old backup");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder),
                          fs::directory_iterator()),
            2);
}

// Save As over a read-only file says so and leaves the file as it was:
// the rename of a new file would replace it whatever its permissions.
TEST_F(DocumentCommandsTest, ReadOnlyTargetIsRefused) {
  SetEquations("x = 1\n");
  for (const char* name : {"ro.KYV", "ro.KYZ", "ro.txt", "ro.KYV_", "ro.XPT"}) {
    SCOPED_TRACE(name);
    std::ofstream(Doc(name), std::ios::binary) << "old";
    fs::permissions(Doc(name), fs::perms::owner_read | fs::perms::group_read |
                                   fs::perms::others_read);
    services().boxes.clear();
    G().DocumentSaved = false;
    EXPECT_FALSE(SaveCheckedDocument(Doc(name), false));
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, MessageTemplate(kErrFileAccessDenied));
    EXPECT_EQ(Bytes(Doc(name)), "old");
    EXPECT_FALSE(G().DocumentSaved);
  }
}

// A backup newer than the document does not stop a manual save: the
// document is written in place and the backup goes.
TEST_F(DocumentCommandsTest, ManualSaveOverANewerBackupDeletesIt) {
  std::ofstream(Doc("doc.KYV"), std::ios::binary) << "old document";
  std::ofstream(Doc("~doc.KYV"), std::ios::binary) << "newer backup";
  fs::last_write_time(Doc("doc.KYV"), fs::last_write_time(Doc("~doc.KYV")) -
                                          std::chrono::hours(1));
  SetEquations("y = 2\n");
  ASSERT_TRUE(SaveDocument(Doc("doc.KYV"), false, false));
  EXPECT_FALSE(fs::exists(Doc("~doc.KYV")));
  NewDocument();
  ASSERT_TRUE(ReadaFile(Doc("doc.KYV")));
  EXPECT_EQ(G().EquationsText.Text, "y = 2\n");
}

// A file that cannot be read leaves the current document, its name and
// its saved state alone: a later Save must not write it over that file.
TEST_F(DocumentCommandsTest, UnreadableFileKeepsTheDocument) {
  std::ofstream(Doc("broken.KYV"), std::ios::binary) << "not a document";
  SetEquations("keep = 1\n");
  G().DocumentFileName = Doc("mine.txt");
  G().DocumentSaved = false;
  G().FormatInfo.NFileList = 8;
  G().RecentFiles.clear();
  EXPECT_FALSE(ReadaFile(Doc("broken.KYV")));
  EXPECT_EQ(G().EquationsText.Text, "keep = 1\n");
  EXPECT_EQ(G().DocumentFileName, Doc("mine.txt"));
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_TRUE(G().RecentFiles.empty());
}

// Every kind of file is written by its extension.
TEST_F(DocumentCommandsTest, EachKindIsWrittenByItsExtension) {
  SetEquations("x = 1\n");
  struct Case {
    const char* name;
    const char* starts;
  };
  const Case cases[] = {
      {"out.XPT", "-854\r\n"},
      {"out.KYV_", "A1.03\t"},
      {"out.LIB", "$SB2-X"},
      {"out.KYZ", "PK\x03\x04"},
      {"out.KYV", "X"},
      {"out.eqn", "{$DS.}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DocumentSaved = false;
    ASSERT_TRUE(SaveDocument(Doc(c.name), false, false));
    // Binary headers lead with a length byte.
    EXPECT_NE(Bytes(Doc(c.name)).substr(0, 8).find(c.starts), std::string::npos);
    EXPECT_TRUE(G().DocumentSaved);
  }
}

// The list keeps at most MaxRecentFiles names, newest last; opening a name
// again moves it to the end.
TEST_F(DocumentCommandsTest, RecentFilesKeepTheNewestEight) {
  G().FormatInfo.NFileList = 8;
  G().RecentFiles.clear();
  std::vector<std::string> names;
  for (int i = 1; i <= 9; ++i) {
    names.push_back(Doc("doc" + std::to_string(i) + ".txt"));
    std::ofstream(names.back()) << "x = " << i << "\n";
    ASSERT_TRUE(ReadaFile(names.back()));
  }
  EXPECT_EQ(G().RecentFiles,
            std::vector<std::string>(names.begin() + 1, names.end()));
  ASSERT_TRUE(ReadaFile(names[4]));
  EXPECT_EQ(G().RecentFiles.back(), names[4]);
  EXPECT_EQ(G().RecentFiles.size(), 8u);
  AddRecentFile("a.b");  // too short to keep
  EXPECT_EQ(G().RecentFiles.back(), names[4]);
  G().FormatInfo.NFileList = 0;
  AddRecentFile(names[0]);
  EXPECT_TRUE(G().RecentFiles.empty());
}

TEST_F(DocumentCommandsTest, CaptionShowsComplexMode) {
  SetEquations("x = 1\n");
  ASSERT_TRUE(SaveCheckedDocument(Doc("c.txt"), false));
  EXPECT_EQ(MainWindowCaption("/d/c.txt"), "KYV: /d/c.txt");
  G().MainBlock->doComplex = true;
  EXPECT_EQ(MainWindowCaption("/d/c.txt"), "KYV: /d/c.txt -  (Complex Mode)");
}

TEST_F(DocumentCommandsTest, CaptionOfANewDocumentSaysUntitled) {
  NewDocument();
  EXPECT_EQ(MainWindowCaption(""), "KYV: Untitled");
}

class AutoSaveTest : public DocumentCommandsTest {
 protected:
  void SetUp() override {
    DocumentCommandsTest::SetUp();
    std::ofstream(Doc("pump.txt")) << "x = 1\n";
    ASSERT_TRUE(ReadaFile(Doc("pump.txt")));
    SetEquations("x = 2\n");
    G().DocumentSaved = false;
  }
};

// The backup of a named document is "~" + its name in its folder; the
// document's own file, name and saved state stay.
TEST_F(AutoSaveTest, NamedDocumentWritesItsBackup) {
  EXPECT_EQ(AutoSaveTick(/*editor_modified=*/true, /*dialog_active=*/false),
            AutoSaveStep::Saved);
  EXPECT_EQ(Bytes(Doc("~pump.txt")), "x = 2\n");
  EXPECT_EQ(Bytes(Doc("pump.txt")), "x = 1\n");
  EXPECT_EQ(G().DocumentFileName, Doc("pump.txt"));
  EXPECT_EQ(G().AutoSaveFileName, Doc("~pump.txt"));
  EXPECT_FALSE(G().DocumentSaved);

  // A save of the document removes its backup.
  ASSERT_TRUE(SaveDocument(Doc("pump.txt"), false, false));
  EXPECT_FALSE(fs::exists(Doc("~pump.txt")));
}

TEST_F(AutoSaveTest, NothingHappensWhileOthersWork) {
  struct Case {
    const char* name;
    bool modified;
    bool dialog;
    MacroRunKind macro;
    bool recording;
    bool remote;
  };
  const Case kCases[] = {
      {"not modified", false, false, MacroRunKind::None, false, false},
      {"dialog open", true, true, MacroRunKind::None, false, false},
      {"macro", true, false, MacroRunKind::FromFile, false, false},
      {"macro window", true, false, MacroRunKind::InWindow, false, false},
      {"recording", true, false, MacroRunKind::None, true, false},
      {"remote command", true, false, MacroRunKind::None, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    G().MacroRunning = c.macro;
    G().RemoteCommandRunning = c.remote;
    if (c.recording) G().MacroMemoAdd = [](const std::string&) {};
    EXPECT_EQ(AutoSaveTick(c.modified, c.dialog), AutoSaveStep::Nothing);
    G().MacroRunning = MacroRunKind::None;
    G().RemoteCommandRunning = false;
    G().MacroMemoAdd = nullptr;
    EXPECT_FALSE(fs::exists(Doc("~pump.txt")));
  }
}

TEST_F(AutoSaveTest, UntitledDocumentAsksForAName) {
  NewDocument();
  SetEquations("x = 3\n");
  EXPECT_EQ(AutoSaveTick(true, false), AutoSaveStep::AskForName);
  EXPECT_TRUE(G().AutoSaveFileName.empty());
}

// The backup goes when another document is opened and at New.
TEST_F(AutoSaveTest, BackupGoesAtOpenAndNew) {
  std::ofstream(Doc("other.txt")) << "y = 1\n";
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "new");
    ASSERT_EQ(AutoSaveTick(true, false), AutoSaveStep::Saved);
    ASSERT_TRUE(fs::exists(Doc("~pump.txt")));
    if (open) {
      ASSERT_TRUE(ReadaFile(Doc("other.txt")));
    } else {
      NewDocument();
    }
    EXPECT_FALSE(fs::exists(Doc("~pump.txt")));
    EXPECT_TRUE(G().AutoSaveFileName.empty());
    ASSERT_TRUE(ReadaFile(Doc("pump.txt")));
  }
}

// A failed backup leaves no file behind.
TEST_F(AutoSaveTest, FailedBackupLeavesNoPartialFile) {
  fs::create_directories(docs_.path() / "~pump.txt" / "inside");
  EXPECT_EQ(AutoSaveTick(true, false), AutoSaveStep::Failed);
  EXPECT_TRUE(fs::is_directory(docs_.path() / "~pump.txt" / "inside"));
  EXPECT_FALSE(G().DocumentSaved);
  for (const auto& entry : fs::directory_iterator(docs_.path()))
    EXPECT_TRUE(entry.path().filename() == "pump.txt" ||
                entry.path().filename() == "~pump.txt")
        << entry.path();
}

}  // namespace
}  // namespace kyv
