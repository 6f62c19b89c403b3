// HostAddressTest.cpp - the computer's name and address.
#include "platform/HostAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// True for "a.b.c.d" with four numbers 0..255.
bool IsDottedQuad(const std::string& text) {
  std::vector<int> parts{0};
  bool digit_seen = false;
  for (const char c : text) {
    if (c == '.') {
      if (!digit_seen) return false;
      parts.push_back(0);
      digit_seen = false;
      continue;
    }
    if (c < '0' || c > '9') return false;
    parts.back() = parts.back() * 10 + (c - '0');
    if (parts.back() > 255) return false;
    digit_seen = true;
  }
  return digit_seen && parts.size() == 4;
}

TEST(HostAddress, NameAndDottedAddress) {
  std::string name = "old name";
  std::string address = "old address";
  std::string error = "untouched";
  ASSERT_TRUE(GetHostNameAndAddress(name, address, error));
  EXPECT_FALSE(name.empty());
  EXPECT_NE(name, "old name");
  // A name the resolver does not know leaves the address empty.
  EXPECT_TRUE(address.empty() || IsDottedQuad(address)) << address;
  EXPECT_EQ(error, "untouched");
}

TEST(HostAddress, DottedQuadHelperRejectsOtherTexts) {
  EXPECT_TRUE(IsDottedQuad("127.0.1.1"));
  for (const char* text : {"", "1.2.3", "1.2.3.256", "1..3.4", "a.b.c.d"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsDottedQuad(text));
  }
}

}  // namespace
}  // namespace kyv
