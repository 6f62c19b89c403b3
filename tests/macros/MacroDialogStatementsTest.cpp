// MacroDialogStatementsTest.cpp - MESSAGEDIALOG's buttons, text and stored
// answer, PAUSE's wait and its stops, BEEP's sounds, LOG OFF and ON,
// ONERROR recovery from a statement that needs the desktop, and SAVEPLOT's
// tab, picture format and write rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "macros/MacroDispatch.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

using MacroDialogTest = MacroTest;

// Each row plays a two-line macro against one scripted press and checks the single box it asks
// for. One bracketed name goes to the middle button and two go to left and right. A third takes
// the rest of the bracket, so [A B Three words] gives A, B and "Three words". Empty or absent
// brackets give OK and Cancel.
TEST_F(MacroDialogTest, MessageDialogButtonsTextAndAnswer) {
  struct Case {
    const char* statement;
    int pressed;
    const char *text, *left, *right, *middle;
    Real stored;  // R, kNotSet when not set
  } cases[] = {
      {"R = MESSAGEDIALOG([Yes No] Continue?)", 2, "Continue?", "Yes", "No",
       "", 2},
      {"R = MessageDialog([A B Three words] Pick)", 3, "Pick", "A", "B",
       "Three words", 3},
      {"MESSAGEDIALOG([Close] Done)", 3, "Done", "", "", "Close", kNotSet},
      {"MESSAGEDIALOG([OK] It's done)", 3, "Its done", "", "", "OK", kNotSet},
      {"R = MESSAGEDIALOG(Plain text)", 1, "Plain text", "OK", "Cancel", "",
       1},
      {"R = MESSAGEDIALOG([] S$)", 1, "from a variable", "OK", "Cancel", "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The services object outlives a row, so without this the second row would count two requests
    // and the size check below would fail.
    services().macro_messages.clear();
    services().macro_message_answers = {c.pressed};
    const MacroOutcome outcome =
        Play({"S$ = 'from a variable'", c.statement});
    ASSERT_EQ(outcome.error, 0) << outcome.error_text;
    ASSERT_EQ(services().macro_messages.size(), 1u);
    const MacroMessageRequest& box = services().macro_messages[0];
    // The text is not passed on verbatim: the lone quote in It's is dropped, and S$ is replaced by
    // the string the first statement stored.
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.right, c.right);
    EXPECT_EQ(box.middle, c.middle);
    // Rows without "R =" carry kNotSet. R may still hold the answer of an earlier row, so it is
    // left unchecked there.
    if (c.stored != kNotSet) {
      EXPECT_EQ(Value("R"), c.stored);
      EXPECT_TRUE(Assigned("R"));
    }
  }
}

// The three faults are buttons without text, a bracket never closed and no argument at all. The
// request list is not cleared between them, so the one check at the end covers all three.
TEST_F(MacroDialogTest, MessageDialogSyntaxErrorsShowNoBox) {
  for (const char* statement :
       {"MESSAGEDIALOG([Yes No])", "MESSAGEDIALOG([Yes No Continue?)",
        "R = MESSAGEDIALOG()"}) {
    SCOPED_TRACE(statement);
    const MacroOutcome outcome = Play({statement});
    EXPECT_EQ(outcome.error, kErrMacroCommandSyntax);
    EXPECT_EQ(outcome.error_text,
              "Syntax error in the MessageDialog macro command.");
  }
  EXPECT_TRUE(services().macro_messages.empty());
}

TEST_F(MacroDialogTest, PauseWaitsItsMillisecondsAndStops) {
  EXPECT_EQ(Play({"PAUSE 1.5", "PAUSE 0.0004", "A = 1"}).error, 0);
  // Seconds become whole milliseconds: 1.5 gives 1500, while 0.0004 is 0.4 ms and gives 0. The
  // zero wait is still requested, and the run goes on to A = 1.
  EXPECT_EQ(services().pauses, (std::vector<std::uint32_t>{1500, 0}));
  EXPECT_EQ(Value("A"), 1);

  const std::string needs_seconds =
      "The PAUSE command in the Macro file must be followed by a numerical "
      "value equal to the number of seconds that KYV is to pause.";
  for (const char* statement : {"PAUSE", "PAUSE x", "PAUSE  "}) {
    SCOPED_TRACE(statement);
    const MacroOutcome outcome = Play({statement});
    EXPECT_EQ(outcome.error, 100);
    EXPECT_EQ(outcome.error_text, needs_seconds);
  }
  // PAUSEX is no PAUSE statement.
  EXPECT_EQ(Play({"PAUSEX 1"}).error, kErrUnrecognizedCommand);

  // Escape ends the run silently before the next statement.
  services().escape_in_pause = true;
  (void)Boxes();
  const MacroOutcome stopped = Play({"PAUSE 2", "B = 1"});
  EXPECT_EQ(stopped.error, kErrUserStop);
  // The list was emptied just before this run, so a box found here could only come from the stop
  // itself.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Value("B"), kNotSet);
}

TEST_F(MacroDialogTest, BeepPlaysASettingOrThePlainBeep) {
  G().ProgramFolder = folder_.path();
  fs::create_directory(folder_.path() / "Sounds");
  Touch("Sounds/7.wav");
  // BEEP n reads the n-th entry counted from 1: BEEP 3 finds 7 and plays Sounds/7.wav. BEEP 2
  // finds 0 and is silent, without even the plain beep. No number, 0, 9 (past the five entries)
  // and a word fall back to the plain beep.
  G().FormatInfo.Sounds = {0, 0, 7, 0, 0};
  struct Case {
    const char* statement;
    int beeps;
    bool sound;  // Sounds/7.wav played
  } cases[] = {
      {"BEEP 3", 0, true}, {"BEEP", 1, false},  {"BEEP 0", 1, false},
      {"BEEP 9", 1, false}, {"BEEP 2", 0, false}, {"beep x", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Several rows in succession expect a plain beep, so the test clock has to move on before each
    // or the throttle could swallow one.
    clock().AdvanceMs(2000);  // past the beep's throttle
    services().beeps = 0;
    services().sounds_played.clear();
    EXPECT_EQ(Play({c.statement}).error, 0);
    EXPECT_EQ(services().beeps, c.beeps);
    EXPECT_EQ(services().sounds_played.size(), c.sound ? 1u : 0u);
  }
  EXPECT_EQ(Play({"BEEPX"}).error, kErrUnrecognizedCommand);
}

TEST_F(MacroDialogTest, LogOffLeavesTextOutAndOnErrorRecovers) {
  services().macro_message_answers = {0, 0};  // no box can be shown
  // The first MESSAGEDIALOG fails under ONERROR GOTO 100, so the run jumps to 100:, skipping A = 1
  // and setting B. ONERROR GOTO 0 then ends the trapping, and the second failure stops the run
  // before C = 3.
  const MacroOutcome outcome = RunFile({
      "S$ = 'from S'", "LOG before", "LOG OFF", "LOG hidden", "LOG ON",
      "LOG S$", "ONERROR GOTO 100", "MESSAGEDIALOG([OK] Hello)",
      "A = 1", "100:", "B = 2", "ONERROR GOTO 0", "MESSAGEDIALOG([OK] Again)",
      "C = 3"});
  EXPECT_EQ(outcome.error, kErrNeedsDesktop);  // the second one
  EXPECT_EQ(Value("A"), kNotSet);
  EXPECT_EQ(Value("B"), 2);
  EXPECT_EQ(Value("C"), kNotSet);
  EXPECT_TRUE(Logged("before"));
  EXPECT_FALSE(Logged("hidden"));
  EXPECT_TRUE(Logged("from S"));
}

// Three plot tabs and a writer that records what it was asked.
class MacroSavePlotTest : public MacroTest {
 protected:
  // The captions are overwritten so that the tests can name tabs by fixed text; tab numbers count
  // from 1 in the order appended.
  void SetUp() override {
    MacroTest::SetUp();
    for (const char* caption : {"Plot 1", "Plot 2", "Results"}) {
      ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
      PlotFormState().PlotTabs.back() = caption;
    }
    // Stands in for the picture writer, so no file is produced. It notes which tab is current at
    // the moment of the call, and it cuts the path down to the test folder so that expected names
    // stay short.
    PlotHooks().ExportShownPlot = [this](const PlotExportJob& job) {
      jobs_.push_back({PlotFormState().CurrentPlot, job.Format, job.Quality,
                       job.File.lexically_relative(folder_.path()).string()});
    };
  }
  // The hook captures this fixture, so it must be cleared before the fixture goes away. The
  // warning flag is reset too, because ErrorsWriteNothing leaves it set.
  void TearDown() override {
    PlotHooks().ExportShownPlot = nullptr;
    PlotHooks().ExportOnlyWarns = false;
    MacroTest::TearDown();
  }
  struct Job {
    std::int32_t tab, format, quality;
    std::string file;
    // Lets EXPECT_EQ compare whole job lists, order included.
    bool operator==(const Job&) const = default;
  };
  std::vector<Job> jobs_;
};

// A tab may be given by number or by caption in any letter case, and the file by a bare name or a
// string variable. The extension picks the format, and only the jpg job carries a quality, 99. A
// .emf name is changed to .svg and shares format 3 with .png.
TEST_F(MacroSavePlotTest, WritesTheTabByTheNamesExtension) {
  const MacroOutcome outcome = Play({
      "SAVEPLOT 'Plot 2' p2.jpg", "SAVEPLOT 1 p.emf", "SAVEPLOT 3 p.png",
      "F$ = 'f.bmp'", "SAVEPLOT 'results' F$"});
  ASSERT_EQ(outcome.error, 0) << outcome.error_text;
  EXPECT_EQ(jobs_, (std::vector<Job>{{2, 2, 99, "p2.jpg"},
                                    {1, 3, 0, "p.svg"},
                                    {3, 3, 0, "p.png"},
                                    {3, 1, 0, "f.bmp"}}));
  EXPECT_TRUE(Logged(
      "Pictures in the format of p.emf are not written here: the plot was "
      "written as the SVG picture p.svg."));
}

TEST_F(MacroSavePlotTest, ErrorsWriteNothing) {
  struct Case {
    const char* statement;
    int error;
    const char* text;
  } cases[] = {
      {"SAVEPLOT 'Nope' x.bmp", kErrNamedNotFound, "Plot NOPE was not found."},
      {"SAVEPLOT 7 x.bmp", kErrNamedNotFound, "Plot 7 was not found."},
      {"SAVEPLOT 1 'x.bmp", kErrUnmatchedQuotes, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const MacroOutcome outcome = Play({c.statement});
    EXPECT_EQ(outcome.error, c.error);
    if (c.text != nullptr) {
      EXPECT_EQ(outcome.error_text, c.text);
    }
  }
  // With this flag set even a well-formed statement ends in an error before the writer is called,
  // so the empty job list holds for all four statements.
  PlotHooks().ExportOnlyWarns = true;
  EXPECT_EQ(Play({"SAVEPLOT 1 x.png"}).error, kErrNeedsDesktop);
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(MacroSavePlotTest, OutsideTheFolderAsksOncePerRun) {
  // Only one answer is queued for two files outside the folder: the Yes to the first must also
  // cover the second.
  services().answers = {kResultYes};
  const MacroOutcome outcome =
      Play({"SAVEPLOT 1 ../p.png", "SAVEPLOT 2 ../q.png"});
  ASSERT_EQ(outcome.error, 0) << outcome.error_text;
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(jobs_.size(), 2u);
}

}  // namespace
}  // namespace kyv
