// HelpTopicsTest.cpp - the help context table and opening its pages.
#include "core/dialogs/HelpTopics.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kyv {
namespace KYV_TEST_UID {

TEST(HelpTopics, TableLines) {
  const char* table =
      "// comment 37 x.html\n"
      "\n"
      "37 units.html#si\n"
      "  38   stop.html  \n"
      "380 other.html\n"
      "39\n";
  struct LineCase {
    int context;
    bool found;
    const char* file;
    const char* anchor;
  };
  const LineCase cases[] = {{37, true, "units.html", "si"},
                            {38, true, "stop.html", ""},
                            {380, true, "other.html", ""},
                            {39, false, "", ""},
                            {3, false, "", ""}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.context);
    const auto page = HelpPageIn(table, c.context);
    ASSERT_EQ(page.has_value(), c.found);
    if (!page) continue;
    EXPECT_EQ(page->file, c.file);
    EXPECT_EQ(page->anchor, c.anchor);
  }
}

class HelpTopicsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = temp_.path();
    std::filesystem::create_directories(temp_.path() / "help");
    std::ofstream(temp_.path() / "help" / "HelpPages.txt")
        << "37 units.html#si\n38 missing.html\n";
    std::ofstream(temp_.path() / "help" / "units.html") << "<html></html>";
  }
  TempDir temp_;
};

TEST_F(HelpTopicsTest, OpensThePageOfAContext) {
  ShowHelpTopic(37);
  ASSERT_EQ(services().help_pages.size(), 1u);
  EXPECT_EQ(services().help_pages[0].page,
            temp_.path() / "help" / "units.html");
  EXPECT_EQ(services().help_pages[0].anchor, "si");
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(HelpTopicsTest, SaysSoWhenThereIsNoPage) {
  struct MissingCase {
    const char* name;
    int context;
  };
  const MissingCase cases[] = {{"no line", 999}, {"no file", 38}};
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ShowHelpTopic(c.context);
    EXPECT_TRUE(services().help_pages.empty());
    ASSERT_EQ(services().boxes.size(), 1u);
    // The user never sees the internal context number.
    EXPECT_EQ(services().boxes[0].text,
              "No help page is available for this topic.");
  }
}

// Every context the dialogs open has a page among the shipped files.
TEST(HelpTopics, ShippedTableCoversTheDialogs) {
  ResetGlobals(std::make_unique<ScriptedServices>(),
               std::make_unique<ManualClock>());
  G().ProgramFolder = SourceDataFolder();
  const int contexts[] = {18,  37,  38,  41,  210, 211, 212,
                          213, 214, 215, 233, 430, 548};
  for (const int context : contexts) {
    SCOPED_TRACE(context);
    const auto page = HelpPageFor(context);
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::path(SourceDataFolder()) / "help" / page->file));
  }
}

}  // namespace
}  // namespace kyv
