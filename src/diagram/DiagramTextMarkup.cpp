// DiagramTextMarkup.cpp - sub/superscript codes and symbol codes typed
// into a text item.
#include "diagram/DiagramTextMarkup.h"

#include <algorithm>

namespace kyv {

// Builds the text that results when the dialog's user presses a script button or picks a symbol
// cell. Both edits begin with a MarkupEdit that holds the text and caret as given, and hand it
// back with Changed false when there is nothing to do. InsertSymbolCell takes its code from
// SymbolCellCode, whose empty string means no edit.
static constexpr std::size_t kDiagramTextMarkupTextCapacity = 255;
static constexpr std::int32_t kDegreeCell = 7;
static constexpr char kDiagramTextMarkupDegreeSign = '\xB0';

}  // namespace kyv

kyv::MarkupEdit kyv::WrapScript(const std::string& text, std::int32_t start,
                                std::int32_t length, bool subscript) {
  MarkupEdit e{text, start, false};
  if (length <= 0 || start < 0 || static_cast<std::size_t>(start) > text.size())
    return e;
  const auto from = static_cast<std::size_t>(start);
  const std::size_t n = std::min(static_cast<std::size_t>(length), text.size() - from);
  e.Text = text.substr(0, from) + (subscript ? "\\d" : "\\u") +
           text.substr(from, n) + "\\" + text.substr(from + n);
  // The 3 counts the two characters of the opening code and the closing backslash: "ab" wrapped
  // from 0 with length 2 becomes "\dab\" and the caret goes to 5, behind it.
  e.Caret = static_cast<std::int32_t>(from + n + 3);
  e.Changed = true;
  return e;
}

std::string kyv::SymbolCellCode(SymbolGrid grid, std::int32_t cell) {
  if (cell < 1 || cell > kSymbolGridCells) return {};
  if (grid == SymbolGrid::Useful) {
    if (cell == kDegreeCell)
      return std::string(1, kDiagramTextMarkupDegreeSign);
    if (cell == 22) return "\\.";
    if (cell == 23) return "\\_";
    if (cell == 24) return "\\^";
  }
  const char c = SymbolGridChar(grid, cell);
  if (c == 0) return {};
  return std::string("\\s") + c + "\\";
}

kyv::MarkupEdit kyv::InsertSymbolCell(const std::string& text,
                                      std::int32_t caret, SymbolGrid grid,
                                      std::int32_t cell) {
  MarkupEdit e{text, caret, false};
  const std::string code = SymbolCellCode(grid, cell);
  if (code.empty()) return e;
  const std::string s = text.substr(0, kDiagramTextMarkupTextCapacity);
  // A negative caret inserts at the start, one past the end appends.
  const std::size_t p = std::min(static_cast<std::size_t>(std::max(caret, 0)), s.size());
  e.Text = s.substr(0, p) + code + s.substr(p);
  e.Caret = static_cast<std::int32_t>(p + code.size());
  e.Changed = true;
  return e;
}
