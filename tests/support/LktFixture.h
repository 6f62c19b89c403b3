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
};

// Writes the columns to `file`, making its folders; short columns are
// padded with empty cells.
inline void WriteLktFile(const std::filesystem::path& file,
                         const std::vector<LktColumn>& columns) {
  std::size_t rows = 0;
  for (const LktColumn& c : columns) rows = std::max(rows, c.cells.size());
  ByteWriter out;
  out.PutCounted("W9.369", 15);
  out.PutI16(static_cast<std::int32_t>(columns.size()));
  out.PutI16(static_cast<std::int32_t>(rows));
  for (const LktColumn& c : columns) {
    out.PutCounted(c.name, 30);
    for (std::size_t r = 0; r < rows; ++r)
      out.PutExtended(r < c.cells.size() ? c.cells[r] : kNoValue);
    for (std::size_t r = 0; r < rows; ++r) out.PutBool(false);
    out.PutU8(3);  // automatic format, 4 digits
    out.PutI16(4);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.bytes().data()),
          static_cast<std::streamsize>(out.size()));
}

}  // namespace kyv
