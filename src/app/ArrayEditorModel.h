// ArrayEditorModel.h - the Array Editor without its window: a grid of
// typed cells named as an array, read back from the current block's
// variables, and written into the Equations text as a block between the
// marker comments "{Array name}" and "{Array name end}", in range or
// element notation. Writing replaces the old block in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr int kArrayEditorHelpContext = 220;
inline constexpr int kArrayEditorMaxSize = 200;
inline constexpr std::string_view kArrayNamePrompt = "-> Enter Array Name";

// Kept while the program runs: the array used last and the dialog's place
// at the last OK (all 0 until then).
struct ArrayEditorMemory {
  std::string LastName;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
ArrayEditorMemory& ArrayEditorRemembered();

// One replacement in the Equations text.
struct TextEdit {
  std::int32_t Pos = 0;
  std::int32_t Removed = 0;
  std::string Inserted;
};

// A refusal of OK: a numbered message with its arguments; 0 when none.
struct ArrayEditorRefusal {
  int Message = 0;
  std::string Arg1, Arg2;
};

class ArrayEditorModel {
 public:
  ArrayEditorModel() { Resize(11, 2); }

  // Data rows and columns, each clamped to 1..200; cells kept where they
  // still fit.
  void Resize(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // 1-based cells.
  const std::string& Cell(int row, int col) const;
  void SetCell(int row, int col, std::string text);

  std::string Name;
  bool RangeNotation = true;

  // The arrays of the main program with both marker lines in `text`, in
  // alphabetical order, each once.
  static std::vector<std::string> ListArrays(std::string_view text);
  // Sizes the grid to the largest indexes of `name`'s elements in the
  // main program and shows the values set to constants; the others stay
  // empty. False when no element was found (the grid stays).
  bool ReadArray(std::string_view name);

  // The lines of the block: begin marker, array lines, end marker; no
  // lines when every cell is empty. `width` is the editor's width in
  // characters, where element notation starts a new line.
  std::vector<std::string> BlockLines(int width) const;

  // Why OK is refused (422 the prompt, 423 a bad name, 429 a gap in range
  // notation); Message 0 when OK may go on.
  ArrayEditorRefusal Check() const;
  // The edit that puts the block into `text` (lines ended by "\n"): over
  // the old block, above an old begin marker without its end marker, or
  // at the end.
  TextEdit WriteEdit(std::string_view text, int width) const;

  // Pastes tab- and line-separated numbers from the 1-based cell; false
  // (with the error sound) when an item is not a number, the cells before
  // it kept.
  bool Paste(std::string_view clip, int row, int col);
  // The block of cells as rows of tab-separated cells, "\r\n" between rows.
  std::string CopyText(int row1, int col1, int row2, int col2) const;

 private:
  std::string ElementName(int row, int col) const;

  int rows_ = 0, cols_ = 0;
  std::vector<std::vector<std::string>> cells_;  // [row-1][col-1]
};

}  // namespace kyv
