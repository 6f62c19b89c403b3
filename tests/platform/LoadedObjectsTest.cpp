// LoadedObjectsTest.cpp - the shared objects of this process, as the
// loader lists them.
#include "platform/LoadedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace kyv {
namespace KYV_TEST_UID {

// Files only, each once, the C library among them; the program itself and
// the vDSO are not listed.
TEST(LoadedObjectsTest, ListsTheLoadedFilesOnce) {
  const auto objects = LoadedSharedObjects();
  ASSERT_FALSE(objects.empty());
  std::set<std::filesystem::path> seen;
  for (const auto& file : objects) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(file.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(seen.insert(file).second);
    EXPECT_NE(file, std::filesystem::read_symlink("/proc/self/exe"));
  }
  EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const auto& f) {
    return f.filename().string().starts_with("libc.so");
  }));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
