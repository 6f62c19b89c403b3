// ArrayAssignment.h - the statement X[a..b] = [v1, v2, ...], which assigns
// a list of values to a range of array elements, expanded into one
// equation per element.
#pragma once

#include <cstddef>
#include <string>

namespace kyv {

// `text` is the rewritten statement "(X[a..b])=([v1,...])" + end mark,
// `index_start` the first character of the index a and `first_point` the
// first point of "..". Removes the statement's own equation record and
// translates X[i]=vi for i = a..b; the first generated equation keeps a
// display copy of the statement. Sets ErrorNo to kArrayAssignmentDone on
// success; errors 14, 751 (too few values), 753 (no bracketed list) and
// those of the generated equations; warning 752 for extra values.
void ExpandArrayAssignment(std::string& text, std::size_t index_start,
                           std::size_t first_point);

}  // namespace kyv
