// DiagramTextMarkup.h - the markup a plain text item's dialog types for
// the user: a selection wrapped in sub- or superscript codes, and a
// symbol grid's cell inserted at the caret as its code.
#pragma once

#include <cstdint>
#include <string>

#include "plots/dialogs/PlotTextDialog.h"

namespace kyv {

// A text and its caret (0-based, the selection's start) after an edit.
struct MarkupEdit {
  std::string Text;
  std::int32_t Caret = 0;
  bool Changed = false;
};

// The selection [start, start + length) replaced by "\d" (subscript) or
// "\u", the selection and "\"; nothing without a selection.
MarkupEdit WrapScript(const std::string& text, std::int32_t start,
                      std::int32_t length, bool subscript);

// What cell `cell` of `grid` inserts: "\s" letter "\", the degree sign as
// the plain character B0, the accents "\.", "\_", "\^"; empty outside.
std::string SymbolCellCode(SymbolGrid grid, std::int32_t cell);

// The code of the cell inserted at `caret` of `text` (cut to 255
// characters; a selection is kept after it), the caret after the code;
// nothing for a cell outside the grid (0).
MarkupEdit InsertSymbolCell(const std::string& text, std::int32_t caret,
                            SymbolGrid grid, std::int32_t cell);

}  // namespace kyv
