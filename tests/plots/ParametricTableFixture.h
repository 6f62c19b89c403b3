// ParametricTableFixture.h - a Parametric table window holding one table,
// "Table 1", of `rows` runs over columns 1..`columns` whose variables are
// the main block's 1..`columns`, every cell empty (NewDataLink's), as the
// plot tests build it before filling the cells.
#pragma once

#include <cstdint>

#include "TableKindFixture.h"

namespace kyv {

inline MultipleTableRec& MakeParametricTestTable(std::int32_t rows,
                                                 std::int32_t columns) {
  return AddKindTestTable(kParametricKind, "Table 1", rows, columns);
}

}  // namespace kyv
