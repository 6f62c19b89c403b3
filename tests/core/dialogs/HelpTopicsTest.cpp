// HelpTopicsTest.cpp - the help context table and opening its pages.
#include "core/dialogs/HelpTopics.h"
#include "core/dialogs/HelpContexts.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Each row pins one rule of HelpPageIn(): the number must match as a whole, blanks around number
// and page are dropped, the part after "#" becomes the anchor, and a number without a page counts
// as not found.
TEST(HelpTopics, TableLines) {
  // The order matters: the comment line naming 37 stands before the real 37 line, so a search for
  // the number anywhere would return x.html. 3 is asked for because it begins 37, 38 and 39 and
  // must match none of them.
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
    // Rows that expect no page end here, as reading through an empty optional is undefined.
    if (!page) continue;
    EXPECT_EQ(page->file, c.file);
    EXPECT_EQ(page->anchor, c.anchor);
  }
}

// A program folder with a two-line table but only one page on disk: 37 can be opened, while 38 has
// its line but no file. Context 999 has neither.
class HelpTopicsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = temp_.path();
    std::filesystem::create_directories(temp_.path() / "help");
    // The unnamed stream closes at the end of the statement, so the table is on disk before a test
    // reads it. Opening truncates, so a second SetUp() writes the same two lines rather than
    // appending.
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
    // Both rows expect exactly one box, so the second must not see the box of the first. Calling
    // the fixture's SetUp() again starts each row afresh.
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
    // ASSERT rather than EXPECT, since the next check reads through page; the first context
    // without a page ends the test.
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::path(SourceDataFolder()) / "help" / page->file));
  }
}

// Every registered help context (windows, dialogs, menu commands) has
// its page among the shipped files, and the place it names is on the page.
TEST(HelpTopics, EveryRegisteredContextHasAPage) {
  ResetGlobals(std::make_unique<ScriptedServices>(),
               std::make_unique<ManualClock>());
  G().ProgramFolder = SourceDataFolder();
  const std::filesystem::path help =
      std::filesystem::path(SourceDataFolder()) / "help";
  for (const HelpContextRec& r : RegisteredHelpContexts()) {
    SCOPED_TRACE(testing::Message() << r.context << " " << r.topic);
    const auto page = HelpPageFor(r.context);
    ASSERT_TRUE(page.has_value()) << "no page";
    std::ifstream in(help / page->file);
    ASSERT_TRUE(in.good()) << page->file;
    const std::string text((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
    // An empty anchor means the page as a whole, so there is no place to look for.
    if (!page->anchor.empty()) {
      // The closing quote is part of the search, so anchor "si" is not satisfied by id="size".
      EXPECT_NE(text.find("id=\"" + page->anchor + "\""), std::string::npos)
          << page->file << "#" << page->anchor;
    }
  }
}

// FNV-1a, 64 bits, as the page generator stamps each page.
static std::string Fnv1a64(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    // The xor comes before the multiply, which is what sets FNV-1a apart from FNV-1. Without the
    // cast, a byte above 0x7F would be sign-extended where char is signed and change the upper
    // bits of the hash too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  // Sixteen digits and the closing null. The format pads with zeros, so a hash with leading zeros
  // still has the full width the stamp is compared at.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// The count of leading "#" when a space follows, else 0: "## Units" gives 2, while "##Units", "##"
// and plain text give 0.
static int HeadingLevel(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == '#') ++n;
  return n > 0 && n < line.size() && line[n] == ' ' ? static_cast<int>(n) : 0;
}

// Each page is cut from a section of the user's guide: its stamp is the
// hash of that section as the guide holds it now, so an edit of the guide
// without writing the pages again (tools/guide-help.py) fails here.
TEST(HelpTopics, PagesAreInStepWithTheGuide) {
  const std::filesystem::path data(SourceDataFolder());
  std::ifstream guide(data.parent_path() / "docs" / "guide.md");
  ASSERT_TRUE(guide.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(guide, line);) lines.push_back(line);
  const std::string mark = "<!-- help-page: ";
  int pages = 0;
  // Starts at 1 because the heading is read from the line before the mark.
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (!lines[n].starts_with(mark)) continue;
    const std::string rest = lines[n].substr(mark.size());
    const std::string name = rest.substr(0, rest.find(' '));
    SCOPED_TRACE(name);
    const int level = HeadingLevel(lines[n - 1]);
    ASSERT_GT(level, 0) << "the mark follows a heading";
    std::size_t end = n + 1;
    // Deeper headings stay in the section: under a level 2 heading, "### More" is taken in, and
    // the next "## " or "# " line ends it.
    while (end < lines.size() &&
           !(HeadingLevel(lines[end]) > 0 && HeadingLevel(lines[end]) <= level))
      ++end;
    // Blank lines before the next heading are left out of the hash, so changing their number does
    // not put a page out of step.
    while (end > n && lines[end - 1].find_first_not_of(" \t") == std::string::npos)
      --end;
    std::string section;
    // Begins at the heading, so heading and mark are hashed too. Lines are joined by "\n" with
    // none after the last; another joining would change every hash.
    for (std::size_t k = n - 1; k < end; ++k)
      section += (k > n - 1 ? "\n" : "") + lines[k];
    std::ifstream page(data / "help" / (name + ".html"));
    ASSERT_TRUE(page.good()) << "no page " << name << ".html";
    const std::string html((std::istreambuf_iterator<char>(page)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("name=\"kyv-guide-hash\" content=\"" + Fnv1a64(section) +
                        "\""),
              std::string::npos)
        << name << ".html is out of step with docs/guide.md: run "
        << "tools/guide-help.py";
    ++pages;
  }
  // Without this count, a guide in which no mark was recognised would pass with nothing checked.
  EXPECT_GE(pages, 20);
}

// The viewer's search: the pages holding every word typed, case ignored;
// every page for nothing typed; the contents page first.
TEST(HelpTopics, SearchListsThePagesHoldingEveryWord) {
  const std::vector<HelpPageText> pages =
      ReadHelpPages(std::filesystem::path(SourceDataFolder()) / "help");
  ASSERT_GE(pages.size(), 20u);
  EXPECT_EQ(pages.front().file, "index.html");
  // Turns the indices SearchHelpPages() returns into file names, keeping their order, so the
  // checks below don't depend on a page's position.
  const auto files = [&](std::string_view words) {
    std::vector<std::string> names;
    for (const std::size_t i : SearchHelpPages(pages, words))
      names.push_back(pages[i].file);
    return names;
  };
  EXPECT_EQ(files("").size(), pages.size());
  EXPECT_EQ(files("xyzzy"), std::vector<std::string>{});
  // Typed in capitals to show that case is ignored. The whole list is compared, so a second page
  // holding both words fails here.
  const std::vector<std::string> grid = files("UNSPECIFIED greater");
  EXPECT_EQ(grid, std::vector<std::string>{"uncertainty.html"});
  // Only one page that must be listed and one that must not are checked, leaving other pages free
  // to mention the word.
  const std::vector<std::string> cascade = files("cascade");
  EXPECT_NE(std::find(cascade.begin(), cascade.end(), "windows-menu.html"),
            cascade.end());
  EXPECT_EQ(std::find(cascade.begin(), cascade.end(), "curve-fit.html"),
            cascade.end());
  // A guide section without contexts of its own is listed and searched
  // too, under context 0, which still opens the contents.
  EXPECT_EQ(files("falling.xpt"),
            std::vector<std::string>{"guide-parametric-tables.html"});
  std::ifstream in(std::filesystem::path(SourceDataFolder()) / "help" /
                   "HelpPages.txt");
  const std::string table((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  ASSERT_TRUE(HelpPageIn(table, 0).has_value());
  EXPECT_EQ(HelpPageIn(table, 0)->file, "index.html");
}

}  // namespace
}  // namespace kyv
