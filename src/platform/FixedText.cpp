// FixedText.cpp - capacity and ASCII case helpers.
#include "platform/FixedText.h"

namespace kyv {

// Case is folded byte by byte, so only a to z change and UTF-8 bytes pass through; the comparison
// folds as it goes and needs no copies.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

int CompareUpperAscii(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // The shared part is equal here, so the shorter text sorts first: "ab" against "ABC" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace kyv
