// ArrayRanges.h - array ranges X[a..b] in argument lists: splitting an
// argument text into arguments and expanding a range into the names of
// its elements. Inside these routines ".." is written as kRangeMark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kyv {

// Element names of an expanded range, in index order.
using ArgumentList = std::deque<std::string>;

// Index of the "[" or argument separator that opens the range whose mark
// stands at `mark`; npos when there is none.
std::size_t FindRangeStart(std::string_view name, std::size_t mark);

// Appends the element names of the first range of `name` (at most 30
// characters each) to `list`; a second range is expanded too. Errors 14
// (a bound is missing) and 75 (more than MaxVariables elements).
void ExpandRangeToList(std::string_view name, ArgumentList& list);

// Removes and returns the first name of `list`; "?" when it is empty.
std::string TakeFirstListItem(ArgumentList& list);

// The next argument: the next element of `list` when it holds any
// (`string_no` -1); otherwise the next argument cut off `args` (which
// keeps the rest after its separator), cut to `capacity`. An argument
// holding a range is expanded into `list`, its first element returned and
// `string_no` is the string number of the range text. Error 18 for a name
// longer than 30 characters.
void NextArgument(ArgumentList& list, std::string& name, std::size_t capacity,
                  std::int32_t& string_no, std::string& args);

void FreeArgumentList(ArgumentList& list);

}  // namespace kyv
