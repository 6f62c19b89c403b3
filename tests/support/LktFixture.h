// LktFixture.h - small lookup tables written as .LKT files of the
// program's own layout (version 9.369, short column titles), for tests that
// read tables from disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/BinaryIO.h"
#include "platform/Real.h"

namespace kyv {

struct LktColumn {
  std::string name;
  std::vector<Real> cells;  // kNoValue for an empty cell
  // A text column's cells; any text makes the column one.
  std::vector<std::string> texts = {};
};

// Writes the columns to `file`, making its folders; short columns are
// padded with empty cells. A description, when given, follows the window
// rectangle.
inline void WriteLktFile(const std::filesystem::path& file,
                         const std::vector<LktColumn>& columns,
                         const std::string& description = {}) {
  std::size_t rows = 0;
  bool with_texts = false;
  for (const LktColumn& c : columns) {
    rows = std::max({rows, c.cells.size(), c.texts.size()});
    with_texts = with_texts || !c.texts.empty();
  }
  ByteWriter out;
  out.PutCounted("W9.369", 15);
  // Text columns are announced by a negative count and a version text.
  const auto n = static_cast<std::int32_t>(columns.size());
  out.PutI16(with_texts ? -n : n);
  if (with_texts) out.PutCounted("T9.944", 15);
  out.PutI16(static_cast<std::int32_t>(rows));
  for (const LktColumn& c : columns) {
    out.PutCounted(c.name, 30);
    for (std::size_t r = 0; r < rows; ++r)
      out.PutExtended(r < c.cells.size() ? c.cells[r] : kNoValue);
    for (std::size_t r = 0; r < rows; ++r) out.PutBool(false);
    const bool text = !c.texts.empty();
    out.PutU8(text ? 4 : 3);  // string or automatic format, 4 digits
    out.PutI16(4);
    for (std::size_t r = 0; text && r < rows; ++r) {
      const std::string t = r < c.texts.size() ? c.texts[r] : std::string();
      out.PutI32(static_cast<std::int32_t>(t.size() + 1));
      out.PutCounted(t, t.size());
    }
  }
  if (!description.empty()) {
    for (int i = 0; i < 4; ++i) out.PutI16(0);
    out.PutI32(static_cast<std::int32_t>(description.size()));
    out.PutBool(false);
    out.PutBool(false);
    out.PutCounted(description, 255);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.bytes().data()),
          static_cast<std::streamsize>(out.size()));
}

}  // namespace kyv
