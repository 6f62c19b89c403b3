// ZippedDocumentTest.cpp - zipped documents (".KYZ"): packed and unpacked
// in memory, so the folder keeps its other files; the entry read whatever
// its name; damaged and oversized archives refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "files/BlockSections.h"
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"
#include "files/SettingsSections.h"
#include "files/TableSections.h"
#include "platform/FileRead.h"
#include "platform/ZipArchive.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// An unreadable file gives an empty string, the same as an empty file, so callers that need the
// file to exist check that separately.
std::string Bytes(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(file, bytes) != 0) return {};
  return std::string(bytes.begin(), bytes.end());
}

// Binary mode keeps every byte as given, and the temporary stream closes at the end of the
// statement, so the file is complete before anything opens it. An existing file is replaced.
void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Zip headers store numbers low byte first, so the loop starts at the highest byte: 50 4B 01 02
// gives 0x02014B50. Without the unsigned cast, a byte from 0x80 up could sign-extend and spoil the
// upper bits.
std::uint32_t U32At(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// Overwrites four bytes in place, low byte first, so 0x7FFFFFFF becomes FF FF FF 7F. The length
// stays the same and offsets found earlier remain valid.
void PutU32At(std::string& s, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> 8 * i);
}

class ZippedDocumentTest : public CoreTest {
 protected:
  // The tests hand bare names to the reader and writer but use dir_ in Put and Bytes; the working
  // folder has to be dir_ for both to meet the same files.
  void SetUp() override {
    CoreTest::SetUp();
    ResetDocument();
    SettingsState().WorkingFolder = dir_.path();
    RegisterSettingsSections(table_);
    RegisterBlockSections(table_);
    RegisterTableSections(table_);
    WindowLinks().EquationsText.Text = "x^2 = 4\ny = 2*x\n";
    AddVariable("x");
    // The guess is kept with the variable and not in the equations, so finding -3 after a read
    // shows that more than the text came back.
    DocumentState().MainBlock->Variable[0]->Guess = -3.0L;
  }

  // Keyed by name, so two snapshots compare equal whatever order the directory is listed in, and
  // differ if a file's name or content does.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_.path()))
      files[e.path().filename().string()] = Bytes(e.path());
    return files;
  }

  // The marker text replaces what the test saved: a successful read must overwrite it, and a
  // refused one must leave it standing.
  bool Open(const std::string& name) {
    ResetDocument();
    WindowLinks().EquationsText.Text = "replaced";
    return ReadDocumentFile(table_, {name});
  }

  TempDir dir_;
  DocumentSectionTable table_;
};

TEST_F(ZippedDocumentTest, SaveAndOpenLeaveTheFolderAlone) {
  Put(dir_.path() / "doc.KYV", "the document beside the archive");
  Put(dir_.path() / "doc.~YV", "a file of the old moved-aside name");
  std::map<std::string, std::string> before = Folder();
  ASSERT_TRUE(WriteDocumentFile(table_, {"doc.KYZ", false}));
  std::map<std::string, std::string> after = Folder();
  // Checked before the erase, which does nothing for a missing key and would let a save that wrote
  // no archive pass.
  ASSERT_EQ(after.count("doc.KYZ"), 1u);
  after.erase("doc.KYZ");
  EXPECT_EQ(after, before);

  // The new snapshot includes the archive, so opening may neither change it nor leave an unpacked
  // copy beside it.
  before = Folder();
  ASSERT_TRUE(Open("doc.KYZ"));
  EXPECT_EQ(Folder(), before);
  EXPECT_EQ(WindowLinks().EquationsText.Text, "x^2 = 4\ny = 2*x\n");
  ASSERT_EQ(DocumentState().MainBlock->NVars, 1);
  EXPECT_EQ(DocumentState().MainBlock->Variable[0]->Guess, -3.0L);
}

// The entry is named after the archive; a renamed archive keeps it and
// still opens.
TEST_F(ZippedDocumentTest, RenamedArchiveOpens) {
  ASSERT_TRUE(WriteDocumentFile(table_, {"first.KYZ", false}));
  const std::string archive = Bytes(dir_.path() / "first.KYZ");
  // A local header has 30 fixed bytes before the name, and its method field is at offset 8. The
  // explicit length 2 below is needed because the literal contains a zero byte.
  EXPECT_EQ(archive.substr(30, 9), "first.KYV") << "local header's name";
  EXPECT_EQ(archive.substr(8, 2), std::string("\x08\0", 2)) << "deflate";
  fs::rename(dir_.path() / "first.KYZ", dir_.path() / "second.kyz");
  ASSERT_TRUE(Open("second.kyz"));
  EXPECT_EQ(WindowLinks().EquationsText.Text, "x^2 = 4\ny = 2*x\n");
}

TEST_F(ZippedDocumentTest, SaveReadSaveIsIdentical) {
  for (const char* name : {"a.KYV", "a.KYZ"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteDocumentFile(table_, {name, false}));
    const std::string first = Bytes(dir_.path() / name);
    ASSERT_TRUE(Open(name));
    // The second save must match byte for byte, so nothing that varies between saves, such as a
    // clock time in a zip header, may enter the file.
    ASSERT_TRUE(WriteDocumentFile(table_, {name, false}));
    EXPECT_EQ(Bytes(dir_.path() / name), first);
  }
}

// A damaged archive is a damaged document (801), not a zip capability that
// is missing; one whose document is larger than a document may be is
// refused before it is unpacked.
TEST_F(ZippedDocumentTest, DamagedArchiveIsADamagedDocument) {
  ASSERT_TRUE(WriteDocumentFile(table_, {"doc.KYZ", false}));
  const std::string good = Bytes(dir_.path() / "doc.KYZ");
  const std::size_t central = good.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  const std::uint32_t size = U32At(good, 22);
  // The unpacked size stands at offset 22 of the local header and 24 of the central one; their
  // agreement also confirms that the signature search hit a real header.
  ASSERT_EQ(size, U32At(good, central + 24));
  // Both headers are patched alike, so these cases test the size itself and not a disagreement
  // between the two.
  std::string huge = good;
  PutU32At(huge, 22, 0x7FFFFFFFu);
  PutU32At(huge, central + 24, 0x7FFFFFFFu);
  std::string understated = good;
  PutU32At(understated, 22, size / 2);
  PutU32At(understated, central + 24, size / 2);
  const auto flipped = [&](std::size_t at) {
    std::string bytes = good;
    // XOR with a nonzero mask is sure to change the byte, and working on a copy leaves the good
    // archive for the next case.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
  };
  // The deflated data start behind the local header and its name.
  const std::size_t data = 30 + (U32At(good, 26) & 0xFFFF);
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), kErrUnexpectedFileRead},
      {"inflates past its size", understated, kErrUnexpectedFileRead},
      {"no zip", "PK not really", kErrUnexpectedFileRead},
      {"central directory's CRC", flipped(central + 16),
       kErrUnexpectedFileRead},
      {"central directory's signature", flipped(central + 1),
       kErrUnexpectedFileRead},
      {"deflated data", flipped(data + (central - data) / 2),
       kErrUnexpectedFileRead},
      {"declares 2 GiB", huge, kErrFileTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(dir_.path() / "bad.KYZ", c.bytes);
    // The fixture is set up once for the whole loop, so boxes and the error number of the previous
    // case must go before this one is counted.
    services().boxes.clear();
    ClearError();
    EXPECT_FALSE(Open("bad.KYZ"));
    EXPECT_EQ(ErrorNumber(), c.error);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, GetMessageText(c.error));
    EXPECT_EQ(WindowLinks().EquationsText.Text, "replaced");
  }
  // The message is requested by number alone yet names bad.KYZ, so it relies on state left by the
  // last open; the oversized case therefore has to stay last in the list.
  EXPECT_EQ(GetMessageText(kErrFileTooLarge),
            "bad.KYZ is larger than 128 MiB, the most a file of its kind may "
            "hold, and is not read.");
}

TEST(ZipArchive, UnzipsWhatItZips) {
  // The pattern repeats every 251 bytes (index 36 gives 252 % 251 = 1), so a lost or shifted
  // stretch shows up in the comparison.
  std::vector<std::uint8_t> data(100000);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i * 7 % 251);
  std::vector<std::uint8_t> archive;
  ASSERT_TRUE(ZipOneEntry("d\xC3\xA9.KYV", data, archive));
  std::vector<std::uint8_t> back;
  ASSERT_EQ(UnzipFirstEntry(archive, data.size(), back),
            UnzipResult::Unpacked);
  EXPECT_EQ(back, data);
  // The limit is inclusive: exactly 100000 bytes unpack above, while a limit of 99999 is refused.
  // The buffer still holds the earlier result here, so the refusal must empty it.
  EXPECT_EQ(UnzipFirstEntry(archive, data.size() - 1, back),
            UnzipResult::TooLarge);
  EXPECT_TRUE(back.empty());
}

}  // namespace
}  // namespace kyv
