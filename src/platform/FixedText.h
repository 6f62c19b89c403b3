// FixedText.h - the one helper that enforces the fixed text capacities of
// names (30), short texts (255) and message arguments (120), and the ASCII
// case helpers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kyv {

inline constexpr std::size_t kNameCapacity = 30;
inline constexpr std::size_t kShortTextCapacity = 255;
inline constexpr std::size_t kMessageArgCapacity = 120;

// `text` cut to at most `capacity` bytes.
inline std::string CutText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

// ASCII-only upper case; never depends on the locale.
constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperAscii(std::string_view text);

// -1, 0 or 1 as UpperAscii(a) sorts before, with or after UpperAscii(b)
// (bytes unsigned, as std::string compares); allocates nothing.
int CompareUpperAscii(std::string_view a, std::string_view b);

// Whether `a` and `b` are equal ignoring ASCII case; allocates nothing.
constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// Upper-case copies of the `name` fields of a constant table, built at
// compile time, for tables that hand out string_views into them.
template <std::size_t Capacity, class Row, std::size_t N>
constexpr auto UpperNamesOf(const Row (&rows)[N]) {
  std::array<std::array<char, Capacity>, N> upper{};
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < rows[i].name.size() && j < Capacity; ++j)
      upper[i][j] = UpperAscii(rows[i].name[j]);
  return upper;
}

}  // namespace kyv
