// TextbookMenusTest.cpp - .TXB files read into the textbook menu and the
// Select Problem list, bad files refused or cut short with their
// messages, and where a problem's files are found.
#include "app/TextbookMenus.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/ErrorState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Writes small .TXB books to a temporary folder and checks what the menu reader, the problem list
// and the file lookup make of them. One sample text, kBook, feeds most tests: ReadTextbookMenu
// turns it into numbered items, and ProblemIndex takes such a number to collect that item's
// problems, headers and help file. Message boxes are collected by the scripted services, so a test
// can tell a silent read from a refused one.
class TextbookMenusTest : public CoreTest {
 protected:
  fs::path Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the "\r\n" of the sample as written on every platform. The temporary
    // stream closes at the end of the statement, so the text is on disk before the path is
    // returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  fs::path Book(const std::string& text) {
    return Write(book_dir_ / "book.TXB", text);
  }
  // Must stay ahead of the two paths below: members are initialised in declaration order, and both
  // initialisers call dir_.path(). The subfolders themselves appear only when Write creates them.
  TempDir dir_;
  fs::path program_ = dir_.path() / "program";
  fs::path book_dir_ = dir_.path() / "book";
};

// Caption, format number, three header lines and one unused line come first. A problem line holds
// text, file, help file and figure between bars, and later fields may be absent. The menu lines
// number Chapter 1 as 1, Conduction 2, Convection 3 and Chapter 2 as 4, which are the item numbers
// the tests pass to ProblemIndex.
constexpr const char* kBook =
    "Heat Transfer\r\n"
    "1\r\n"
    "Chapter problems\r\n"
    "http://example.org/book\r\n"
    "Third header\r\n"
    "unused\r\n"
    "> Chapter 1 \r\n"
    ">>Conduction\r\n"
    "P1-1 wall|p1.kyv|p1.htm|\r\n"
    "; a comment\r\n"
    "\r\n"
    ">>Convection\r\n"
    "P2-1 plate|..\\Examples\\p.kyv|\r\n"
    "P2-2 fin|P22.KYV|\r\n"
    "Help only|-|p1.htm|\r\n"
    "@@@@@\r\n"
    "Later header 1\r\n"
    "Later header 2\r\n"
    "Later header 3\r\n"
    "skipped\r\n"
    ">Chapter 2\r\n"
    "P3-1 pipe|p3.kyv|none.htm|fig.png|\r\n";

// ">", ">>", ">>", ">": two items, the first with two sub-items and no
// action of its own; numbers run over every menu line.
TEST_F(TextbookMenusTest, MenuLinesBecomeItemsAndSubItems) {
  const std::optional<TextbookMenu> menu = ReadTextbookMenu(Book(kBook));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->caption, "Heat Transfer");
  ASSERT_EQ(menu->items.size(), 2u);
  const TextbookMenuItem& first = menu->items[0];
  // Trimmed at the ends of the line only: the caption is all after ">".
  EXPECT_EQ(first.caption, " Chapter 1");
  EXPECT_FALSE(first.Opens());
  ASSERT_EQ(first.sub_items.size(), 2u);
  EXPECT_EQ(first.sub_items[0].caption, "Conduction");
  EXPECT_EQ(first.sub_items[0].number, 2);
  EXPECT_EQ(first.sub_items[1].number, 3);
  EXPECT_EQ(menu->items[1].caption, "Chapter 2");
  EXPECT_EQ(menu->items[1].number, 4);
  EXPECT_TRUE(menu->items[1].Opens());
}

TEST_F(TextbookMenusTest, EachItemListsItsProblemsUnderItsHeaders) {
  const fs::path book = Book(kBook);
  Write(book_dir_ / "p1.htm", "help");
  // A list of exactly one problem starts with it selected, so items 2 and 4 expect 0. Item 3 has
  // three problems and item 1 has none before the next menu line, so both expect -1 and a disabled
  // OK.
  const struct {
    int item;
    std::vector<std::string> texts;
    std::array<std::string, 3> headers;
    int selected;
  } cases[] = {
      {2, {"P1-1 wall"},
       {"Chapter problems", "http://example.org/book", "Third header"}, 0},
      // Menu line 3 is the second sub-item.
      {3, {"P2-1 plate", "P2-2 fin", "Help only"},
       {"Chapter problems", "http://example.org/book", "Third header"}, -1},
      // "@@@@@" swaps the three header lines for the items after it.
      {4, {"P3-1 pipe"},
       {"Later header 1", "Later header 2", "Later header 3"}, 0},
      {1, {}, {"Chapter problems", "http://example.org/book", "Third header"},
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const ProblemIndex index(book, c.item, program_);
    std::vector<std::string> texts;
    for (const TextbookProblem& p : index.Problems())
      texts.push_back(p.menu_text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(index.Headers(), c.headers);
    EXPECT_EQ(index.Selected(), c.selected);
    EXPECT_EQ(index.OkEnabled(), c.selected >= 0);
  }
  EXPECT_TRUE(ProblemIndex::IsLink("HTTP://x"));
  EXPECT_TRUE(ProblemIndex::IsLink("https://x"));
  EXPECT_FALSE(ProblemIndex::IsLink("Third header"));
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(TextbookMenusTest, HelpShowsOnlyForHelpFilesThatExist) {
  const fs::path book = Book(kBook);
  Write(book_dir_ / "p1.htm", "help");
  ProblemIndex one(book, 2, program_);
  EXPECT_EQ(one.HelpFile(), book_dir_ / "p1.htm");
  ProblemIndex three(book, 3, program_);
  three.Select(2);  // the help-only entry
  EXPECT_EQ(three.Problems()[2].file, "-");
  EXPECT_EQ(three.HelpFile(), book_dir_ / "p1.htm");
  // The help file follows the selection: P2-1 plate names none, so the path found for the previous
  // entry must not remain.
  three.Select(0);
  EXPECT_TRUE(three.HelpFile().empty());
  ProblemIndex four(book, 4, program_);
  EXPECT_EQ(four.Problems()[0].figure, "fig.png");
  EXPECT_TRUE(four.HelpFile().empty());  // none.htm does not exist
}

TEST_F(TextbookMenusTest, ProblemFilesLieUnderTheProgramOrBesideTheBook) {
  const fs::path book = Book(kBook);
  Write(program_ / "Examples" / "p.kyv", "");
  Write(book_dir_ / "p22.kyv", "");
  // The leading ".." leads into the program folder, and letter case may differ from the disk:
  // P22.KYV yields the stored name p22.kyv. A file found nowhere still gets a path beside the
  // book, spelled as asked.
  const struct {
    const char* name;
    fs::path expected;
  } cases[] = {
      {"..\\Examples\\p.kyv", program_ / "Examples" / "p.kyv"},
      {"..\\examples\\P.KYV", program_ / "Examples" / "p.kyv"},
      {"P22.KYV", book_dir_ / "p22.kyv"},
      {"missing.kyv", book_dir_ / "missing.kyv"},
      {"", fs::path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextbookFilePath(c.name, book, program_), c.expected);
  }
}

TEST_F(TextbookMenusTest, BadFilesGiveTheirMessagesAndKeepWhatWasRead) {
  std::string wrong_format = kBook;
  // The line breaks around the 1 make the search hit the format line and not a digit elsewhere;
  // the five characters replaced are those breaks and the digit.
  wrong_format.replace(wrong_format.find("\r\n1\r\n"), 5, "\r\n2\r\n");
  EXPECT_FALSE(ReadTextbookMenu(Book(wrong_format)));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "Incorrect textbook file format.");

  std::string no_bars = kBook;
  no_bars.replace(no_bars.find("P2-2 fin|P22.KYV|"), 17, "P2-2 fin P22.KYV");
  const fs::path book = Book(no_bars);
  const ProblemIndex index(book, 3, program_);
  // Reading ends at the line without bars, so the good "Help only" line after it is not listed
  // either, while P2-1 before it stays.
  ASSERT_EQ(index.Problems().size(), 1u);
  EXPECT_EQ(index.Problems()[0].menu_text, "P2-1 plate");
  // The boxes were not cleared, so this counts the format message and the new one.
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[1].text, "Error in file " + book.string() + ".");
  EXPECT_FALSE(HasError());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
