// FileExtensionsTest.cpp - the extension of a file name and its
// replacement.
#include "core/text/FileExtensions.h"

#include <gtest/gtest.h>

namespace kyv {
namespace KYV_TEST_UID {

TEST(FileExtensions, ReplaceAndReadTheExtensionOfTheLastComponent) {
  struct ExtCase {
    const char* name;
    const char* file;
    const char* replaced;  // with ".VAR"
    const char* extension;
  };
  // A dot at the very start counts too, so ".profile" is all extension and becomes ".VAR". An
  // empty name stays empty instead of gaining the new extension.
  const ExtCase cases[] = {
      {"document", "C:\\Work\\MODEL.KYV", "C:\\Work\\MODEL.VAR", ".KYV"},
      {"two dots", "a.tar.gz", "a.tar.VAR", ".gz"},
      {"no dot: appended, never the file itself", "noext", "noext.VAR", ""},
      {"dot only in a folder name", "C:\\my.dir\\file", "C:\\my.dir\\file.VAR",
       ""},
      {"dot in a Linux folder name", "/home/a.b/doc", "/home/a.b/doc.VAR", ""},
      {"leading dot", ".profile", ".VAR", ".profile"},
      {"empty", "", "", ""},
  };
  for (const ExtCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceFileExt(c.file, ".VAR"), c.replaced);
    EXPECT_EQ(GetFileExtension(c.file), c.extension);
  }
}

}  // namespace
}  // namespace kyv
