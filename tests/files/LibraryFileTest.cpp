// LibraryFileTest.cpp - library files (".LIB"): the header with its
// decimal and compatible marks, the plain text behind it, and the header
// of the 64-bit program that is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "files/BlockSections.h"
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"
#include "platform/FileRead.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The fixture saves library files into a temporary folder and reads them back through the same
// section table. One test compares the bytes of the header and text, another saves, reads and
// saves again, and the remaining ones alter or shorten a good file and expect a particular error.
// The version text is fixed because it becomes part of the header.
class LibraryFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetDocument();
    SettingsState().WorkingFolder = dir_.path();
    SettingsState().VersionText = "10.125";
    RegisterBlockSections(table_);
  }

  // Checks in here are EXPECT, since ASSERT cannot be used in a function that returns a value.
  // After a failed save it therefore carries on and returns whatever could be read.
  std::string Save(const std::string& name, bool compatible) {
    EXPECT_TRUE(WriteDocumentFile(table_, {name, compatible}));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(dir_.path() / name, bytes), 0);
    return std::string(bytes.begin(), bytes.end());
  }

  TempDir dir_;
  DocumentSectionTable table_;
};

// The header is a string[30]: length byte, text, padding to 31 bytes.
TEST_F(LibraryFileTest, HeaderCarriesMarksAndVersion) {
  struct Case {
    const char* name;
    char separator;
    bool compatible;
    const char* header;
  };
  // A decimal comma adds a comma before the X. The compatible form changes the digit after $SB to
  // 1 and writes 9.369 in place of the program's version. The closing CR counts towards the
  // length, so the first header is 13 bytes long.
  const Case cases[] = {
      {"point", '.', false, "$SB2-X10.125\r"},
      {"compatible", '.', true, "$SB1-X9.369\r"},
      {"comma", ',', false, "$SB2-,X10.125\r"},
  };
  WindowLinks().EquationsText.Text = "y = 2*x\nx = 3";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsState().DecimalSeparator = c.separator;
    const std::string bytes = Save("lib.LIB", c.compatible);
    const std::string header = c.header;
    ASSERT_GT(bytes.size(), 35u);
    EXPECT_EQ(static_cast<std::size_t>(bytes[0]), header.size());
    EXPECT_EQ(bytes.substr(1, header.size()), header);
    // A 4-byte length, lowest byte first, sits between the 31-byte header and the text at byte 35.
    // These texts are short enough for the lowest byte to hold it all, so the other three must be
    // zero.
    const auto n = static_cast<std::size_t>(bytes[31]);
    EXPECT_EQ(bytes.substr(32, 3), std::string(3, '\0'));
    EXPECT_TRUE(bytes.substr(35, n).starts_with("y = 2*x\r\nx = 3"))
        << "plain text with CR LF";
  }
}

TEST_F(LibraryFileTest, SaveReadSaveIsIdentical) {
  SettingsState().DecimalSeparator = ',';
  WindowLinks().EquationsText.Text = "FUNCTION f(a)\n  f := a*1,5\nEND\n";
  const std::string first = Save("lib.LIB", false);
  ResetDocument();
  // Emptied by hand, so that the comparison below can pass only with text that came from the file.
  WindowLinks().EquationsText.Text.clear();
  ASSERT_TRUE(ReadDocumentFile(table_, {"lib.LIB"})) << ErrorNumber();
  EXPECT_EQ(WindowLinks().EquationsText.Text,
            "FUNCTION f(a)\n  f := a*1,5\nEND\n");
  EXPECT_NEAR(DocumentState().DocumentVersion, 10.1251L, 1e-12L);
  // The second save uses another file name and must still match byte for byte, so nothing that
  // depends on the name or the time may be written.
  EXPECT_EQ(Save("again.LIB", false), first);
}

TEST_F(LibraryFileTest, LibraryOfThe64BitProgramIsRefused) {
  std::string bytes = Save("lib.LIB", false);
  // Byte 0 is the length, so "$SB" fills bytes 1 to 3 and the format digit is byte 4.
  bytes[4] = '3';  // "$SB3-"
  std::ofstream(dir_.path() / "new.LIB", std::ios::binary) << bytes;
  WindowLinks().EquationsText.Text = "kept = 1";
  EXPECT_FALSE(ReadDocumentFile(table_, {"new.LIB"}));
  EXPECT_EQ(ErrorNumber(), kErrWritten64Bit);
  // The refusal comes from the header alone, before the open document is replaced.
  EXPECT_EQ(WindowLinks().EquationsText.Text, "kept = 1");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("new.LIB was written by the 64-bit"),
            std::string::npos)
      << services().boxes[0].text;
}

// An empty library, or one cut short, is a damaged document: not the
// empty text of no equations, nor a plain text of header bytes.
TEST_F(LibraryFileTest, EmptyOrCutLibraryIsDamaged) {
  WindowLinks().EquationsText.Text = "y = 2*x\nx = 3";
  const std::string good = Save("lib.LIB", false);
  const std::size_t text_end = 35 + static_cast<std::uint8_t>(good[31]);
  // Something must follow the text, or the last case below would cut nothing off.
  ASSERT_LT(text_end, good.size());
  struct Case {
    const char* name;
    std::size_t size;
  };
  // The header ends at 31 and the text begins at 35, so a cut at 40 leaves only the 5 bytes "y =
  // 2" of the text.
  const Case cases[] = {
      {"no bytes", 0},         {"length byte only", 1},
      {"inside the tag", 3},   {"inside the header", 20},
      {"inside the text", 40}, {"sections missing", text_end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_.path() / "cut.LIB", std::ios::binary)
        << good.substr(0, c.size);
    ResetDocument();
    WindowLinks().EquationsText.Text = "kept = 1";
    // Each round must raise the error itself; one left from the round before would satisfy the
    // check.
    ClearError();
    EXPECT_FALSE(ReadDocumentFile(table_, {"cut.LIB"}));
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  }
}

}  // namespace
}  // namespace kyv
