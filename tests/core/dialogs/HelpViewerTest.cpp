// HelpViewerTest.cpp - help requests: the help context of a ".CHM" name,
// help comments of library files, text files, listings of library files
// and the links of a text.
#include "core/dialogs/HelpViewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Checks what SetupHelpView makes of a request: an outcome, plus lines, a caption, a context
// number or a document path. The fixture sets both the working and the program folder to one
// temporary folder, so the files a test writes are found by their bare names. Opened pages and
// message boxes are recorded by services() and read back from there. Plain help requests go
// through Help(), while the listing tests fill in the request themselves because they need
// doViewLibFile. The tests of links in a text use no fixture, since those functions take only a
// string.
class HelpViewerTest : public CoreTest {
 protected:
  void SetUp() override {
    // The folders are set after the base set-up, so that nothing it does to the globals can
    // replace them.
    CoreTest::SetUp();
    G().WorkingFolder = dir_.path();
    G().ProgramFolder = dir_.path();
    fs::create_directory(dir_.path() / "help");
    // The help service's table: 0 stands for a help file's default topic.
    Write("help/HelpPages.txt", "0 lib-index.html\n120 lib-topic.html\n");
    Write("help/lib-index.html", "<html></html>");
    Write("help/lib-topic.html", "<html></html>");
  }

  // Binary mode keeps line ends and control bytes as given. The stream closes on return, so the
  // file is complete before the code under test opens it. A folder in the name must exist already,
  // because a stream does not create one.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_.path() / name, std::ios::binary);
    out << bytes;
  }

  // Sets three fields; the others, doViewLibFile among them, keep the values a new HelpRequestRec
  // starts with.
  static HelpViewRec Help(const std::string& file, const std::string& func,
                          bool lib_file) {
    HelpRequestRec request;
    request.FileName = file;
    request.FuncName = func;
    request.LibFile = lib_file;
    return SetupHelpView(request);
  }

  TempDir dir_;
};

TEST_F(HelpViewerTest, CompiledHelpOpensThePageOfItsContext) {
  Write("F.CHM", "");
  // A line of the context file is a number followed by a name. "MyFunc" finds the second line in
  // spite of its case and the words after it, which gives 77.
  Write("F.CTX", "12 OTHER topic\n77 myfunc and its arguments\n");
  struct ChmCase {
    const char* name;
    const char* file;
    const char* func;
    std::int32_t context;
    const char* page;  // opened by the services; "" none
  };
  // The number after "@" wins over the context file: MYFUNC stands there with 77, yet "F.CHM@120"
  // gives 120 and so the page lib-topic.html. "12x" is not cut down to 12; it counts as 0 and
  // leads to the default topic, lib-index.html.
  const ChmCase cases[] = {
      {"a context after @", "F.CHM@120", "MYFUNC", 120, "lib-topic.html"},
      {"the context file names it", "F.CHM", "MyFunc", 77, ""},
      {"no line in the context file: the default topic", "F.CHM", "CUBE", 0,
       "lib-index.html"},
      {"a number that does not read", "F.CHM@12x", "CUBE", 0, "lib-index.html"},
  };
  for (const ChmCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one services() record, so the page opened by the case before must go, or the
    // count of one below would fail.
    services().help_pages.clear();
    const HelpViewRec view = Help(c.file, c.func, false);
    EXPECT_EQ(view.context, c.context);
    if (std::string(c.page).empty()) {
      // Context 77 has no page: the dialog says so.
      EXPECT_FALSE(view.isWindowsHLP);
      // The text repeats the name as the caller spelled it, MyFunc, and not as the context file
      // has it.
      EXPECT_EQ(view.lines,
                std::vector<std::string>{
                    "Help information is not available for MyFunc in file "
                    "F.CHM.  (Error 2)"});
      EXPECT_TRUE(services().help_pages.empty());
      continue;
    }
    EXPECT_TRUE(view.isWindowsHLP);
    EXPECT_EQ(view.outcome, HelpOutcome::OpenedPage);
    // ASSERT, because the next line reads entry 0.
    ASSERT_EQ(services().help_pages.size(), 1u);
    EXPECT_EQ(services().help_pages[0].page.filename(), c.page);
  }
}

TEST_F(HelpViewerTest, TextFilesGiveTheirHelpLines) {
  // The comment for a name starts at "{$" plus the name and runs to "}". For CUBE the rest of the
  // first line keeps its leading blank, and the line with the brace alone gives the last " " of
  // the expected list. ONELINE closes on its own line, so no such extra line follows.
  Write("MYLIB.LIB",
        "FUNCTION CUBE(x)\n"
        "  {$CUBE returns the cube of x.\n"
        "Use it for volumes\n"
        "}\n"
        "  CUBE := x^3\n"
        "END\n"
        "{$ONELINE squares}\n");
  // A plain text file comes back without a blank line in front or a blank added to its lines, but
  // with two blank lines at its end.
  Write("NOTES.TXT", "first\nsecond\n");
  Write("OLD.HLP", "?_\x03\x00 old help");
  struct TextCase {
    const char* name;
    const char* file;
    const char* func;
    bool lib_file;
    std::vector<std::string> lines;
  };
  // Each help line ends in one blank, a sentence in two; an empty line is
  // one blank; the list begins with a blank line.
  const TextCase cases[] = {
      {"a library help comment",
       "MYLIB.LIB",
       "CUBE",
       true,
       {" ", " returns the cube of x.  ", "Use it for volumes ", " "}},
      {"a one-line comment", "mylib.lib", "ONELINE", true, {" ", " squares "}},
      {"no comment for the name",
       "MYLIB.LIB",
       "SQUARE",
       true,
       {" ", "Help has not been provided for SQUARE."}},
      {"a plain text file",
       "NOTES.TXT",
       "NOTES",
       false,
       {"first", "second", " ", " "}},
      {"a missing file",
       "NOFILE.LIB",
       "CUBE",
       true,
       {"Help information is not available for CUBE in file NOFILE.LIB.  "
        "(Error 2)"}},
      {"an old compiled help file",
       "OLD.HLP@5",
       "CUBE",
       false,
       {"Help information is not available for CUBE in file OLD.HLP."}},
  };
  // One case asks for "mylib.lib" although the file is MYLIB.LIB, so the file must be found in
  // either case, also where the file system tells them apart.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HelpViewRec view = Help(c.file, c.func, c.lib_file);
    EXPECT_EQ(view.outcome, HelpOutcome::ShowText);
    EXPECT_FALSE(view.isWindowsHLP);
    EXPECT_EQ(view.lines, c.lines);
  }
  // The caption depends on the name asked for: NEWFEATURES has a fixed caption of its own, other
  // names follow "Help for".
  EXPECT_EQ(Help("MYLIB.LIB", "CUBE", true).caption, "Help for CUBE");
  EXPECT_EQ(Help("NOTES.TXT", "NEWFEATURES", false).caption,
            "KYV New Features List");
}

TEST_F(HelpViewerTest, PdfAndWebPagesOpenOutsideTheDialog) {
  // The page is known by its content, not by its extension: an empty line and two blanks come
  // before the tag, and the name ends in .TXT.
  Write("PAGE.TXT", "\n  <html>\n<body>help</body></html>\n");
  Write("MANUAL.PDF", "%PDF-1.4");
  for (const char* file : {"PAGE.TXT", "MANUAL.PDF"}) {
    SCOPED_TRACE(file);
    const HelpViewRec view = Help(file, "CUBE", false);
    EXPECT_EQ(view.outcome, HelpOutcome::OpenDocument);
    // The flag is set for a PDF and a web page too, so it means that the dialog has no text to
    // show, not that the file is a Windows help file.
    EXPECT_TRUE(view.isWindowsHLP);
    // The request held a bare name; the view must carry the full path, since the document is
    // opened outside the dialog.
    EXPECT_EQ(view.document, dir_.path() / file);
  }
}

// A library file: the tag "$SB" as a short string of 31 bytes, the 32-bit
// length of the text, then the text.
std::string LibraryFile(const std::string& text, std::uint32_t length) {
  // Byte 0 is the length of the short string, 3, and the tag fills bytes 1 to 3; the other 27
  // bytes stay zero. The length is a parameter of its own so that a test can write one that
  // disagrees with the text.
  std::string bytes(31, '\0');
  bytes[0] = 3;
  bytes.replace(1, 3, "$SB");
  // The lowest byte comes first: 1000 is 0x3E8 and gives E8 03 00 00. With these four bytes the
  // text starts at offset 35.
  for (int k = 0; k < 4; ++k)
    bytes.push_back(static_cast<char>((length >> (8 * k)) & 0xFF));
  return bytes + text;
}

TEST_F(HelpViewerTest, AListingShowsTheLibraryTextFromTheLineSought) {
  const std::string text = "x = 1\nFUNCTION Cube(x)\n  Cube := x^3\nEND\n";
  Write("CUBE.LIB", LibraryFile(text, text.size()));
  HelpRequestRec request;
  request.FileName = "CUBE.LIB";
  request.FuncName = "CUBE";
  // The search text is in lower case and still finds "FUNCTION Cube(x)", so case does not matter.
  request.CSearchFor = "function cube";
  request.doViewLibFile = true;
  const HelpViewRec view = SetupHelpView(request);
  EXPECT_EQ(view.caption, "Listing of CUBE");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"x = 1", "FUNCTION Cube(x)",
                                                  "  Cube := x^3", "END"}));
  EXPECT_EQ(view.found_line, 1);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(HelpViewerTest, AListingReadsALongTextWhole) {
  // 20,000 lines of 10 bytes: 200,000 bytes, more than a fixed buffer of
  // 131,072 bytes would hold.
  std::string text;
  // Counting from 10000 keeps the number at five digits, so the lines are equally long. The last
  // is 10000 + 19999 = 29999.
  for (int i = 0; i < 20000; ++i)
    text += "a = " + std::to_string(10000 + i) + "\n";
  Write("BIG.LIB", LibraryFile(text, text.size()));
  HelpRequestRec request;
  request.FileName = "BIG.LIB";
  request.doViewLibFile = true;
  const HelpViewRec view = SetupHelpView(request);
  // ASSERT, because back() on an empty vector is undefined.
  ASSERT_EQ(view.lines.size(), 20000u);
  EXPECT_EQ(view.lines.back(), "a = 29999");
}

TEST_F(HelpViewerTest, ALibraryLengthBeyondTheFileIsAReadError) {
  // The header promises 1000 bytes but only six follow.
  Write("CUT.LIB", LibraryFile("x = 1\n", 1000));
  HelpRequestRec request;
  request.FileName = "CUT.LIB";
  request.doViewLibFile = true;
  const HelpViewRec view = SetupHelpView(request);
  // Reported means that a message box has told the user already. This differs from a missing help
  // file, where the message comes back as the text to show.
  EXPECT_EQ(view.outcome, HelpOutcome::Reported);
  EXPECT_TRUE(view.lines.empty());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "Error in reading CUT.LIB");
}

TEST(TextLinks, FindsWebAndMailAddresses) {
  struct LinkCase {
    const char* text;
    std::vector<std::string> addresses;
  };
  const LinkCase cases[] = {
      {"See www.example.org.", {"http://www.example.org"}},
      {"(https://example.org/a?b=1) or mailto:help@example.org, please",
       {"https://example.org/a?b=1", "mailto:help@example.org"}},
      {"HTTP://EXAMPLE.ORG", {"HTTP://EXAMPLE.ORG"}},
      {"nowww.example.org and ftp://example.org and http:// alone", {}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> addresses;
    for (const TextLink& link : FindTextLinks(c.text)) {
      addresses.push_back(link.address);
      EXPECT_LE(link.start + link.length, std::string(c.text).size());
    }
    EXPECT_EQ(addresses, c.addresses);
  }
}

TEST(TextLinks, OnlyWebAndMailLinksOpenWithoutAsking) {
  struct OpenCase {
    const char* address;
    bool direct;
  };
  const OpenCase cases[] = {
      {"http://example.org", true},   {"HTTPS://example.org", true},
      {"mailto:a@example.org", true}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false}, {"example.org", false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(OpensWithoutAsking(c.address), c.direct);
  }
}

}  // namespace
}  // namespace kyv
