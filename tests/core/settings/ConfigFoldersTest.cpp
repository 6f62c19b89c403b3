// ConfigFoldersTest.cpp - the user's settings folder taken from the
// environment, folder comparison and the splitting of text into lines.
#include "core/settings/ConfigFolders.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive a setenv. A variable that was not set leaves old_ empty, so the destructor removes
    // it again instead of setting it to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object. The tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultConfigFolder, FollowsTheEnvironment) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME set", "/cfg", "/home/u", "/cfg/kyv"},
      {"relative XDG_CONFIG_HOME ignored", "cfg", "/home/u",
       "/home/u/.config/kyv"},
      {"only HOME", nullptr, "/home/u", "/home/u/.config/kyv"},
      {"neither", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both objects end with the loop pass, so each row starts from the real environment and not
    // from the row before.
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultConfigFolder(), c.expected);
  }
}

class ConfigFoldersTest : public CoreTest {};

TEST_F(ConfigFoldersTest, SharedAreaSettingComesFirst) {
  ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(UserConfigFolder(), fs::path("/cfg/kyv"));
  // The variable still says /cfg here, so the changed result can only come from the shared
  // setting, which is returned as it stands.
  G().ConfigFolder = "/elsewhere/kyv";
  EXPECT_EQ(UserConfigFolder(), fs::path("/elsewhere/kyv"));
}

TEST(IsSameFolder, IgnoresCaseSeparatorsAndTrailingSeparator) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // In the third row the backslashes count as slashes, case is ignored and the last separator is
  // dropped. The root row covers a path that is nothing but a separator.
  const Case cases[] = {
      {"/opt/kyv", "/opt/kyv/", true},
      {"/opt/KYV", "/opt/kyv", true},
      {"C:\\KYV\\", "c:/kyv", true},
      {"/opt/kyv", "/opt/kyv2", false},
      {"/", "/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(IsSameFolder(c.a, c.b), c.same);
  }
}

TEST(SplitTextLines, EndsLinesAtAnyLineEnd) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF and CR", "a\nb\rc", {"a", "b", "c"}},
      {"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
  };
  // CR LF is one line end, but LF CR is two and leaves an empty line between them. An end after
  // the last text opens no further line, so "a\r\nb\r\n" gives two lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitTextLines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace kyv
