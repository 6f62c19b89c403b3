// ReopenWindowsTest.cpp - the windows after a read: the plan by show
// states, after recovery, plain text and library reads, in distributable
// programs; and the settings sections of whole documents saved, read and
// saved again.
#include "files/ReopenWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "SectionFixture.h"
#include "TempDir.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"
#include "files/WindowPlacements.h"

namespace kyv {
namespace KYV_TEST_UID {

using Step = ReopenStep;
constexpr Step::Kind kShow = Step::Kind::Show;
constexpr Step::Kind kClose = Step::Kind::Close;

// Where two byte strings first differ; the shorter length when one begins
// the other.
std::size_t FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return i;
  }
  return n;
}

class ReopenWindowsTest : public SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    RegisterEmptySections();
    // A fatal failure in SetUp keeps the test body from running, so no test writes or reads files
    // without a folder of its own.
    ASSERT_FALSE(dir_.path().empty());
    // The tests hand bare file names to the reader while the files lie under dir_, so the working
    // folder has to be this directory.
    SettingsState().WorkingFolder = dir_.path();
  }

  // A read context whose placements gave these show states (slots 1..).
  DocumentReadContext Context(std::vector<std::int32_t> states) {
    // The reader gets no bytes: these tests plan from the context's fields, not from a file.
    DocumentReadContext c{ByteReader({})};
    c.ShowState.fill(0);
    for (std::size_t i = 0; i < states.size(); ++i) {
      // The first state belongs to slot 1, so index 0 stays 0. {1, 0, 0, 3} gives slot 1 state 1
      // and slot 4 state 3.
      c.ShowState[i + 1] = states[i];
    }
    return c;
  }

  // Saves the document, reads it back and returns the plan of the read.
  ReopenWindowsPlan SaveAndOpen(bool recovery = false) {
    // EXPECT instead of ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. After a failure the caller still gets whatever plan is stored.
    EXPECT_TRUE(WriteDocumentFile(table_, {"Layout.KYV", false}));
    DocumentOpenRequest request;
    request.FileName = "Layout.KYV";
    request.Recovery = recovery;
    EXPECT_TRUE(ReadDocumentFile(table_, request));
    // The read leaves its plan in the shared window state; the copy returned here stays as it was
    // if that state changes later.
    return WindowLinks().DocumentWindows.Reopen;
  }

  // Slots whose show state is `state`, through the window layout.
  static void SetShowState(std::int32_t slot, std::int32_t state) {
    // Position is the field that comes back as the slot's show state once the document is saved
    // and read.
    WindowLinks().DocumentWindows.Slots[slot].Position = state;
  }

  TempDir dir_;
};

TEST_F(ReopenWindowsTest, PickingTakesTheLargestShowStateFirst) {
  DocumentReadContext c = Context({1, 0, 0, 3, 0, 0, 2, 0, 3});
  // Slots 4 and 9 both have state 3 and the lower slot wins the tie; then come slot 7 with 2 and
  // slot 1 with 1. Each call goes on from the one before on the same context, and 0 means that no
  // slot is left.
  const std::int32_t order[] = {4, 9, 7, 1, 0};
  for (const std::int32_t slot : order) {
    EXPECT_EQ(PickNextWindowSlot(c), slot);
  }
}

TEST_F(ReopenWindowsTest, DiagramAndEquationsReopenWithEquationsInFront) {
  // Slot 7 is the Diagram window with state 2, slot 1 the Equations window with state 1. The
  // larger state is shown first, so the smallest positive one is shown last and ends in front.
  DocumentReadContext c = Context({1, 0, 0, 0, 0, 0, 2});
  const ReopenWindowsPlan plan = ReopenDocumentWindows(c, true, nullptr);
  EXPECT_FALSE(plan.Leave);
  EXPECT_TRUE(plan.CloseAll);
  EXPECT_EQ(plan.Steps, (std::vector<Step>{{kShow, kSlotDiagram}, {kShow, 1}}));
  EXPECT_EQ(plan.Front, kSlotEquations);
  EXPECT_FALSE(plan.Maximise);
}

// All twelve are reopened: the last try is not passed over.
TEST_F(ReopenWindowsTest, TwelvePositiveShowStatesGiveTwelveWindows) {
  // Falling states make the order of showing equal the slot order: slot 1 with 12 comes first, and
  // slot 12, the Report window, comes last with 1 and so is in front.
  DocumentReadContext c = Context({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  const ReopenWindowsPlan plan = ReopenDocumentWindows(c, true, nullptr);
  ASSERT_EQ(plan.Steps.size(), 12u);
  for (std::int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(plan.Steps[static_cast<std::size_t>(i)], (Step{kShow, i + 1}));
  }
  EXPECT_EQ(plan.Front, kSlotReport);
}

TEST_F(ReopenWindowsTest, ReportComesToTheFrontAfterTheLastActiveSlot) {
  WindowLinks().DocumentWindows.LastActiveSlot = kSlotReport;
  // The Report window has show state 0 here, so its step comes from LastActiveSlot alone and
  // follows the placed windows.
  DocumentReadContext c = Context({1});
  c.Maximised = true;
  const ReopenWindowsPlan plan = ReopenDocumentWindows(c, true, nullptr);
  EXPECT_EQ(plan.Steps, (std::vector<Step>{{kShow, 1}, {kShow, kSlotReport}}));
  EXPECT_EQ(plan.Front, kSlotReport);
  EXPECT_TRUE(plan.ReportCurrent);
  EXPECT_TRUE(plan.Maximise);
}

TEST_F(ReopenWindowsTest, LibraryLoadChangesNoWindow) {
  DocumentState().LoadingLibrary = true;
  // The same states give two steps when no library is loading.
  DocumentReadContext c = Context({1, 0, 0, 0, 0, 0, 2});
  const ReopenWindowsPlan plan = ReopenDocumentWindows(c, true, nullptr);
  EXPECT_TRUE(plan.Leave);
  EXPECT_TRUE(plan.Steps.empty());
}

TEST_F(ReopenWindowsTest, DistributableSettingsShapeThePlan) {
  struct DistributableCase {
    const char* name;
    // The flags stand in the order Diagram foremost, maximised, Equations window present,
    // Formatted Equations window present. An empty initialiser has to leave the last two true, or
    // the plain case would expect close steps.
    DistributableWindowSettings settings;
    // Slot 1 appears twice in the plain case: once from its placement, then as the closing step
    // that brings it to the front. Without an Equations window that last step closes it instead,
    // and a Formatted Equations window is closed before it. Diagram foremost replaces the
    // placements altogether.
    std::vector<Step> steps;
    bool maximise;
  };
  // The document's placements show the Plot window (2) and the Equations
  // window (1).
  const DistributableCase cases[] = {
      {"plain", {}, {{kShow, kSlotPlot}, {kShow, 1}, {kShow, 1}}, false},
      {"Diagram foremost",
       {true, false, true, true},
       {{kShow, kSlotDiagram}},
       false},
      {"maximised",
       {false, true, true, true},
       {{kShow, kSlotPlot}, {kShow, 1}, {kShow, 1}},
       true},
      {"no Equations window",
       {false, false, false, true},
       {{kShow, kSlotPlot}, {kShow, 1}, {kClose, 1}},
       false},
      {"no Formatted Equations window",
       {false, false, true, false},
       {{kShow, kSlotPlot}, {kShow, 1}, {kClose, kSlotFormatted}, {kShow, 1}},
       false},
  };
  for (const DistributableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Picking slots uses up the show states, so each case needs a fresh context. Maximised is not
    // set here, which leaves the settings as the source of plan.Maximise.
    DocumentReadContext context = Context({1, 0, 0, 0, 0, 0, 0, 0, 2});
    const ReopenWindowsPlan plan =
        ReopenDocumentWindows(context, true, &c.settings);
    EXPECT_TRUE(plan.CloseAll);
    EXPECT_EQ(plan.Steps, c.steps);
    EXPECT_EQ(plan.Maximise, c.maximise);
  }
}

TEST_F(ReopenWindowsTest, ReadDocumentReopensByItsPlacements) {
  SetShowState(1, 1);
  SetShowState(kSlotDiagram, 2);
  const ReopenWindowsPlan plan = SaveAndOpen();
  EXPECT_EQ(plan.Steps, (std::vector<Step>{{kShow, kSlotDiagram}, {kShow, 1}}));
}

// A recovery read stops before the placements: the Equations window only.
TEST_F(ReopenWindowsTest, RecoveryReadReopensTheEquationsWindowOnly) {
  // The same states as in the test before, so the recovery flag alone accounts for the missing
  // Diagram step.
  SetShowState(1, 1);
  SetShowState(kSlotDiagram, 2);
  const ReopenWindowsPlan plan = SaveAndOpen(/*recovery=*/true);
  EXPECT_TRUE(plan.CloseAll);
  EXPECT_EQ(plan.Steps, (std::vector<Step>{{kShow, 1}}));
}

TEST_F(ReopenWindowsTest, PlainTextShowsTheEquationsWindowAndClosesNothing) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir_.path() / "plain.txt") << "x = 2\n";
  DocumentOpenRequest request;
  request.FileName = "plain.txt";
  ASSERT_TRUE(ReadDocumentFile(table_, request));
  const ReopenWindowsPlan& plan = WindowLinks().DocumentWindows.Reopen;
  EXPECT_FALSE(plan.Leave);
  EXPECT_FALSE(plan.CloseAll);
  EXPECT_EQ(plan.Steps, (std::vector<Step>{{kShow, 1}}));
  EXPECT_EQ(plan.Front, kSlotEquations);
}

// The settings sections of a document saved, read and saved again come
// out byte for byte, in both forms.
TEST_F(ReopenWindowsTest, SaveReadSaveIsByteIdentical) {
  for (const bool compatible : {false, true}) {
    SCOPED_TRACE(compatible ? "compatible" : "current");
    ResetDocument();
    SettingsArea& s = SettingsState();
    DocumentState().MainBlock->UnitInfo.Units = Eng;
    DocumentState().MainBlock->UnitInfo.Trig = Radians;
    DocumentState().MainBlock->UnitInfo.RDConv = 1.0L;  // as a directive sets
    s.StopCriteria.Iterations = 600;
    s.FormatInfo.ConditionNumberMaxExp = 18;
    s.DefaultVarInfo[4].Units = "ft";
    MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
    m.SetIndividuals(40);
    m.SetGenerations(200);
    m.SetIndependent(2, 5);
    // A byte far into the record that the current form stores and the compatible form does not;
    // after the read it tells the two apart.
    m.Bytes[300] = 0x77;
    DocumentWindowsRec& w = WindowLinks().DocumentWindows;
    // Negative values here and in LastActiveSlot take signed fields through the round trip.
    w.Slots[7] = WindowSlotRec{100, 60, 700, 500, 1, 12, -8, 2, 0, 0};
    w.LastActiveSlot = -7;
    WindowLinks().CustomColors = {"ColorA=FFFFFF", "ColorB=102030"};
    bool ok = false;
    const auto first = BuildDocumentBytes(table_, compatible, ok);
    ASSERT_TRUE(ok);
    {
      // The inner scope closes the file before the read, and binary mode keeps bytes equal to a
      // newline from being translated on Windows.
      std::ofstream out(dir_.path() / "Again.KYV", std::ios::binary);
      out.write(reinterpret_cast<const char*>(first.data()),
                static_cast<std::streamsize>(first.size()));
    }
    // Without this reset the values set above could still be in memory and hide a field that the
    // read failed to bring back.
    ResetDocument();
    ASSERT_TRUE(ReadDocumentFile(table_, {"Again.KYV"}));
    // The units were set on the main block but are checked in the settings, so the read has to
    // carry them there.
    EXPECT_EQ(SettingsState().UnitInfo.Units, Eng);
    EXPECT_EQ(DocumentState().MinMaxSettings.Bytes[300], compatible ? 0 : 0x77);
    const auto second = BuildDocumentBytes(table_, compatible, ok);
    // Comparing the offset makes a failure name the first differing byte. It equals first.size()
    // also when the second result merely begins with the first, so the sizes are compared as well.
    EXPECT_EQ(FirstDifference(first, second), first.size());
    EXPECT_EQ(first.size(), second.size());
  }
}

}  // namespace
}  // namespace kyv
