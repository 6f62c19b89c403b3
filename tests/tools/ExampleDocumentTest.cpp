// ExampleDocumentTest.cpp - each example document with plots is what
// tools/example-document writes from its description in
// examples/documents/: a description or export changed without the
// document written again fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// so the test checks that the shipped document exists before comparing.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExampleDocument, ShippedDocumentsAreWhatTheirDescriptionsWrite) {
#ifndef KYV_EXAMPLE_DOCUMENT_TOOL
  GTEST_SKIP() << "the tool needs Qt, and this build has none";
#else
  TempDir out;
  int documents = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(KYV_EXAMPLES_DIR) / "documents")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const fs::path made = out.path() / (name + ".KYV");
    // The offscreen platform lets Qt run without a display, and the single quotes keep a path with
    // spaces as one argument.
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") +
                                KYV_EXAMPLE_DOCUMENT_TOOL + "' '" +
                                entry.path().string() + "' '" + made.string() +
                                "' 2>/dev/null";
    // A failed run ends the whole test, since there would be no document to compare.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path shipped = fs::path(KYV_EXAMPLES_DIR) / (name + ".KYV");
    ASSERT_TRUE(fs::exists(shipped)) << shipped.string();
    // Comparing inside EXPECT_TRUE keeps the bytes of both documents out of the failure message.
    EXPECT_TRUE(Bytes(made) == Bytes(shipped))
        << shipped.string() << " is not what " << entry.path().string()
        << " writes: run the tool as its first lines say";
    ++documents;
  }
  // Without this count, a folder with no descriptions would pass with nothing compared.
  EXPECT_GE(documents, 2);
#endif
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
