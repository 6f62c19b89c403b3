// PrintJobHooksTest.cpp - what the program hands the print job at start-up:
// the document reset of its print settings, and whether it runs as a
// distributable program, which the page header asks.
#include "core/print/PrintJob.h"

#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "core/print/RecordingPrintDevice.h"

#include <gtest/gtest.h>

namespace kyv {
namespace KYV_TEST_UID {

class PrintJobHooksTest : public ProgramTest {};

TEST_F(PrintJobHooksTest, ANewDocumentPrintsEveryPageAndHasNoItemsChosen) {
  PrintJobState& s = PrintJob();
  s.AllPages = false;
  s.PageInRange = false;
  s.PageRangeText = "2-3";
  s.PrintWhich[1] = 1;
  s.PrintWhich[13] = 0;
  NewDocument();
  EXPECT_TRUE(s.AllPages);
  EXPECT_TRUE(s.PageInRange);
  EXPECT_EQ(s.PageRangeText, "");
  for (int tag = 1; tag <= kPrintItemCount; ++tag) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(s.PrintWhich[tag], -1);
  }
}

TEST_F(PrintJobHooksTest, ADistributableProgramHeadsPageOneWithTheVersionOnly) {
  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  G().DistributableMode = true;
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  EndPrintJob(false);
  ASSERT_EQ(device.Pages.size(), 1u);
  ASSERT_EQ(device.Pages[0].Texts.size(), 1u);
  EXPECT_EQ(device.Pages[0].Texts[0].Text.rfind("KYV Ver. ", 0), 0u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
