// ArrayRanges.cpp - argument splitting and array range expansion.
#include "compiler/ArrayRanges.h"

#include <algorithm>

#include "compiler/CompilerSupport.h"
#include "compiler/IndexExpressions.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"

namespace kyv {

// "]" of a range name as it is stored with the range text.
inline constexpr char kStoredRangeClose = '\x0B';

// Scans backwards from the character before the mark. A separator counts as an opener as well as
// "[", because a later index may hold the range: with a comma as separator, the range in X[2,3..4]
// starts at the comma.
std::size_t FindRangeStart(std::string_view name, std::size_t mark) {
  const char sep = SettingsState().ArgSeparator;
  // The test reads k before lowering it, so the body sees mark-1 down to 0 and an empty prefix is
  // skipped without the unsigned index wrapping.
  for (std::size_t k = std::min(mark, name.size()); k-- > 0;)
    if (name[k] == '[' || name[k] == sep) return k;
  return std::string_view::npos;
}

void ExpandRangeToList(std::string_view name, ArgumentList& list) {
  SettingsArea& g = SettingsState();
  const std::size_t mark = name.find(kRangeMark);
  if (mark == std::string_view::npos) {
    list.push_back(CutText(name, kNameCapacity));
    return;
  }
  const std::size_t start = FindRangeStart(name, mark);
  // The range ends at the nearest separator or "]", so later indices stay in the tail untouched.
  const std::size_t end =
      name.find_first_of(std::string("]") + g.ArgSeparator, mark + 1);
  if (start == std::string_view::npos || end == std::string_view::npos) {
    SetError(kErrBadSubscript);
    return;
  }
  const std::int32_t low = EvalIndexExpression(name, start + 1, mark);
  if (HasError()) return;
  const std::int32_t high = EvalIndexExpression(name, mark + 1, end);
  if (HasError()) return;
  // Counted in 64 bits because high - low can exceed 32. Reversed bounds pass this check: X[5..3]
  // gives -1, the loop below adds no name, and NextArgument then returns "?".
  const std::int64_t count = std::int64_t{high} - low + 1;
  if (count > g.MaxVariables) {
    SetError(kErrNotEnoughMemory);
    return;
  }
  // The head keeps the opening character and the tail the closing one, so an element is head,
  // number, tail. X[1..2,3..4] first gives X[1,3..4], whose remaining range is expanded by
  // recursion; the list becomes X[1,3], X[1,4], X[2,3], X[2,4], last index fastest.
  const std::string_view head = name.substr(0, start + 1);
  const std::string_view tail = name.substr(end);
  for (std::int32_t i = low; i <= high; ++i) {
    const std::string element =
        std::string(head) + std::to_string(i) + std::string(tail);
    if (element.find(kRangeMark) != std::string::npos) {
      // Each level replaces one range by a number, which is what ends the recursion.
      ExpandRangeToList(element, list);
      if (HasError()) return;
    } else {
      list.push_back(CutText(element, kNameCapacity));
    }
    // Nested ranges multiply; the whole list is bounded as well.
    if (static_cast<std::int64_t>(list.size()) > g.MaxVariables) {
      SetError(kErrNotEnoughMemory);
      return;
    }
  }
}

std::string TakeFirstListItem(ArgumentList& list) {
  if (list.empty()) return "?";
  std::string first = std::move(list.front());
  list.pop_front();
  return first;
}

// End (exclusive) of the first argument of `args`: the separator or ":"
// at depth 0, or the ")" that closes the list.
static std::size_t ArgumentEnd(std::string_view args) {
  const char sep = SettingsState().ArgSeparator;
  int depth = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const char c = args[k];
    if (c == '(' || c == '[') ++depth;
    // A closing bracket at depth 0 belongs to the enclosing list and ends the argument; any other
    // only lowers the depth. In "X[1,2],Y)" the inner comma is skipped and the result is 6.
    if ((c == ')' || c == ']') && depth-- == 0) return k;
    if (depth == 0 && (c == sep || c == ':')) return k;
  }
  return args.size();
}

void NextArgument(ArgumentList& list, std::string& name, std::size_t capacity,
                  std::int32_t& string_no, std::string& args) {
  // Waiting elements go out before `args` is read again, so a caller must pass the same `list` and
  // `args` from call to call.
  if (!list.empty()) {
    name = TakeFirstListItem(list);
    string_no = -1;
    return;
  }
  string_no = 0;
  const std::size_t end = ArgumentEnd(args);
  const std::string arg = args.substr(0, end);
  args = end < args.size() ? args.substr(end + 1) : std::string();
  // Only text without an operator is held to the name limit; a longer one with an operator is
  // taken as an expression.
  if (arg.size() > kNameCapacity &&
      arg.find_first_of("*/+-(^") == std::string::npos) {
    SetError(kErrNameTooLong, CutText(arg, kNameCapacity));
    return;
  }
  if (arg.find(kRangeMark) == std::string::npos) {
    name = CutText(arg, capacity);
    return;
  }
  ExpandRangeToList(arg, list);
  if (HasError()) return;
  // Only this copy loses its brackets; the names in `list` keep theirs. It is stored after the
  // expansion succeeded, so a failed range leaves no string behind.
  std::string stored = arg;
  std::replace(stored.begin(), stored.end(), '[', '_');
  std::replace(stored.begin(), stored.end(), ']', kStoredRangeClose);
  string_no = StoreStringValue(stored);
  name = CutText(TakeFirstListItem(list), capacity);
}

void FreeArgumentList(ArgumentList& list) { list.clear(); }

}  // namespace kyv
