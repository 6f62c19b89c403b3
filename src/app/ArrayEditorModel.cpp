// ArrayEditorModel.cpp - the Array Editor's grid, its text and its place in
// the Equations text.
#include "app/ArrayEditorModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "compiler/FinishEquation.h"
#include "compiler/VariableNames.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

// Moves an array between the program's variables, a grid of text cells, the clipboard and a marked
// block in the Equations text. ReadArray fills the grid from the main block, while Paste and
// SetCell change it cell by cell. For writing, Check should pass first; WriteEdit then finds the
// old block by its marker lines and returns a replacement for the caller to carry out. The text
// itself is never changed here. Cells stay text throughout, and Name ties the grid to its markers.
static constexpr int kPromptMessage = 422;
static constexpr int kBadNameMessage = 423;
static constexpr int kMissingDataMessage = 429;

// Kept across documents, dropped with the shared area.
ArrayEditorMemory& ArrayEditorRemembered() {
  return OwnedState<ArrayEditorMemory>();
}

static std::string BeginMarker(std::string_view name) {
  return "{Array " + std::string(name) + "}";
}

static std::string EndMarker(std::string_view name) {
  // This equals the begin marker of an array called "name end". Check refuses names with blanks,
  // so the two cannot be confused.
  return "{Array " + std::string(name) + " end}";
}

static bool IsBlank(std::string_view s) {
  return TrimBlanksAndControls(s).empty();
}

// The lines of `text`, without their "\n", each with its start.
struct TextLine {
  // A view into the caller's text, valid only as long as that text is alive and unchanged.
  std::string_view Text;
  std::size_t Start;
};
static std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  // A final line end adds no empty line after it: "a\n" gives one line, and an empty text gives
  // none.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(start, stop - start);
    // Dropping the '\r' lets marker lines match in text with either line ending. Start still
    // counts it, so offsets fit the original text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({line, start});
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The index of the first line from `from` equal to `marker`, ignoring
// case; -1 when none.
static int FindLine(const std::vector<TextLine>& lines, std::string_view marker,
                    std::size_t from) {
  // The whole line has to match, so a marker that is indented or followed by other text is not
  // found.
  const std::string key = UpperAscii(marker);
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (UpperAscii(lines[i].Text) == key) return static_cast<int>(i);
  }
  return -1;
}

// Keeps cells_ at exactly rows_ by cols_, which Cell and SetCell rely on after their range checks.
// New cells are empty, and cells cut off by shrinking are lost.
void ArrayEditorModel::Resize(int rows, int cols) {
  rows_ = std::clamp(rows, 1, kArrayEditorMaxSize);
  cols_ = std::clamp(cols, 1, kArrayEditorMaxSize);
  cells_.resize(static_cast<std::size_t>(rows_));
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols_));
}

const std::string& ArrayEditorModel::Cell(int row, int col) const {
  // Static, so that the reference returned for a position outside the grid stays valid after the
  // call.
  static const std::string kNone;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return kNone;
  return cells_[static_cast<std::size_t>(row - 1)]
               [static_cast<std::size_t>(col - 1)];
}

void ArrayEditorModel::SetCell(int row, int col, std::string text) {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return;
  cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] =
      std::move(text);
}

// Takes the part before '[' of the main block's variable names, so X[1] and X[2] give X once, and
// keeps those whose two markers both occur in the text.
std::vector<std::string> ArrayEditorModel::ListArrays(std::string_view text) {
  std::set<std::string> candidates;
  const BlockRec* block = G().MainBlock;
  if (block == nullptr) return {};
  for (const auto& v : block->Variable) {
    if (v == nullptr || v->Name.empty() || v->Name.front() == '@') continue;
    const std::size_t bracket = v->Name.find('[');
    if (bracket == std::string::npos || bracket == 0) continue;
    candidates.insert(v->Name.substr(0, bracket));
  }
  const std::vector<TextLine> lines = SplitLines(text);
  std::vector<std::string> names;
  std::set<std::string> seen;  // upper case
  for (const std::string& name : candidates) {
    // The set of candidates tells case apart, but array names do not. Of "A" and "a" the first in
    // byte order, "A", is kept.
    if (!seen.insert(UpperAscii(name)).second) continue;
    if (FindLine(lines, BeginMarker(name), 0) >= 0 &&
        FindLine(lines, EndMarker(name), 0) >= 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return UpperAscii(a) < UpperAscii(b);
  });
  return names;
}

// The integer at the front of `s` (after blanks); 0 when none.
static int LeadingInt(std::string_view s) {
  s = TrimSpaces(s);
  int value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

bool ArrayEditorModel::ReadArray(std::string_view name) {
  const BlockRec* block = G().MainBlock;
  if (block == nullptr) return false;
  // The bracket is part of the key, so looking for X does not also pick up XY[1].
  const std::string head = UpperAscii(name) + "[";
  struct Element {
    int Row, Col;
    std::string Text;
  };
  std::vector<Element> found;
  int max_row = 0, max_col = 0;
  for (const auto& v : block->Variable) {
    if (v == nullptr || v->Name.empty() || v->Name.front() == '@') continue;
    const std::string uc = UpperAscii(v->Name);
    if (uc.compare(0, head.size(), head) != 0) continue;
    const std::size_t close = uc.find(']', head.size());
    const std::string_view inside =
        std::string_view(uc).substr(head.size(), close == std::string::npos
                                                      ? std::string::npos
                                                      : close - head.size());
    const std::size_t comma = inside.find(',');
    // "X[3,2]" gives row 3, column 2. "X[3]" has no comma: the whole inside is the row, and the
    // column is 1.
    const int row = LeadingInt(inside.substr(0, comma));
    const int col = comma == std::string_view::npos
                        ? 1
                        : LeadingInt(inside.substr(comma + 1));
    if (row < 1 || col < 1) continue;
    max_row = std::max(max_row, row);
    max_col = std::max(max_col, col);
    found.push_back({row, col,
                     v->InUse == kFixedInUse ? FormatValue(v->DisplayF, v->Value)
                                             : std::string()});
  }
  // Leaving before the clear keeps the present grid when nothing matched.
  if (found.empty()) return false;
  // Resize keeps cells that still fit, so without this the previous array's texts would show
  // through. Elements beyond the size limit are dropped by SetCell's range check.
  cells_.clear();
  Resize(max_row, max_col);
  for (const Element& e : found) SetCell(e.Row, e.Col, e.Text);
  return true;
}

std::string ArrayEditorModel::ElementName(int row, int col) const {
  // The column index appears only when the grid has several columns: X[2,1] with a comma as
  // separator, but X[2] in a one-column grid.
  std::string s = Name + "[" + std::to_string(row);
  if (cols_ > 1) s += G().ArgSeparator + std::to_string(col);
  return s + "]";
}

// Range notation writes one line per column, such as X[1..3,2]=[4,5,6]; element notation writes
// one assignment per filled cell. Gaps are skipped only in element notation, so Check has to rule
// them out for ranges.
std::vector<std::string> ArrayEditorModel::BlockLines(int width) const {
  bool any = false;
  for (const auto& row : cells_) {
    for (const std::string& c : row) any = any || !IsBlank(c);
  }
  if (!any) return {};
  const Globals& g = G();
  const char sep = g.ArgSeparator;
  std::vector<std::string> lines{BeginMarker(Name)};
  if (RangeNotation) {
    for (int j = 1; j <= cols_; ++j) {
      std::string line = Name + "[1.." + std::to_string(rows_);
      if (cols_ > 1) line += sep + std::to_string(j);
      line += "]=[";
      for (int i = 1; i <= rows_; ++i) {
        if (i > 1) line += sep;
        line += Cell(i, j);
      }
      lines.push_back(line + "]");
    }
  } else {
    const std::string joint = std::string(1, g.ListSeparator) + "  ";
    std::string line;
    for (int i = 1; i <= rows_; ++i) {
      for (int j = 1; j <= cols_; ++j) {
        const std::string_view value = TrimBlanksAndControls(Cell(i, j));
        if (value.empty()) continue;
        // The length is tested before adding, so a line can run past the width by its last item.
        // With width 10, "X[1]=5" has 6 characters and still takes ";  X[2]=7", making 15; the
        // next item starts a new line.
        if (!line.empty() && static_cast<int>(line.size()) > width) {
          lines.push_back(line);
          line.clear();
        }
        if (!line.empty()) line += joint;
        line += ElementName(i, j) + "=" + std::string(value);
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  lines.push_back(EndMarker(Name));
  return lines;
}

// The name check lets blanks and operators through; a block named with
// them would not compile.
static bool IsPlainName(std::string_view name) {
  const auto plain = [](char c) {
    // The cast is needed because isalnum is undefined for negative char values, which non-ASCII
    // letters can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
  };
  return !name.empty() &&
         !std::isdigit(static_cast<unsigned char>(name.front())) &&
         std::all_of(name.begin(), name.end(), plain);
}

// Tests the name before the cells and returns the first problem found. In element notation gaps
// are accepted, even a wholly empty grid, for which WriteEdit then removes the old block.
ArrayEditorRefusal ArrayEditorModel::Check() const {
  // The leading '-' catches the prompt text when it still stands in place of a name.
  if (Name.empty() || Name.front() == '-') return {kPromptMessage, {}, {}};
  // CheckVariableName reports through the global error state. Clearing it first keeps an older
  // error from being blamed on this name, and clearing it afterwards leaves none behind.
  ClearError();
  CheckVariableName(Name);
  const bool bad =
      ErrorNumber() != 0 || Name.find('[') != std::string::npos ||
      !IsPlainName(Name);
  ClearError();
  if (bad) return {kBadNameMessage, {}, {}};
  if (RangeNotation) {
    // Goes down each column in turn. With gaps at row 3 of column 1 and row 1 of column 2, the
    // first is reported.
    for (int j = 1; j <= cols_; ++j) {
      for (int i = 1; i <= rows_; ++i) {
        if (!IsBlank(Cell(i, j))) continue;
        return {kMissingDataMessage, std::to_string(i),
                cols_ > 1 ? " column " + std::to_string(j) : std::string()};
      }
    }
  }
  return {};
}

// Computes the edit without applying it. An empty block with both old markers present gives a pure
// removal; with no old block it gives an edit that changes nothing.
TextEdit ArrayEditorModel::WriteEdit(std::string_view text, int width) const {
  const std::vector<TextLine> lines = SplitLines(text);
  TextEdit edit;
  std::string block;
  for (const std::string& line : BlockLines(width)) block += line + "\n";
  const int begin = FindLine(lines, BeginMarker(Name), 0);
  if (begin >= 0) {
    const std::size_t at = lines[static_cast<std::size_t>(begin)].Start;
    edit.Pos = static_cast<std::int32_t>(at);
    // The search starts at the begin marker, so a stray end marker above it is not taken. Without
    // an end marker Removed stays 0, and no old text is lost.
    const int end =
        FindLine(lines, EndMarker(Name), static_cast<std::size_t>(begin));
    if (end >= 0) {
      const std::size_t next = static_cast<std::size_t>(end) + 1;
      const std::size_t stop =
          next < lines.size() ? lines[next].Start : text.size();
      // Counts up to the start of the line after the end marker. For "{Array X}\nX[1]=1\n{Array X
      // end}\ny=2\n" that is 10 + 7 + 14 = 31 characters, and y=2 stays.
      edit.Removed = static_cast<std::int32_t>(stop - at);
      // The old last line had no line end: neither has the new one.
      if (next >= lines.size() && text.back() != '\n' && !block.empty())
        block.pop_back();
    }
  } else {
    edit.Pos = static_cast<std::int32_t>(text.size());
    // An unfinished last line needs a line end first, or the begin marker would join it and
    // FindLine could not find it later.
    if (!text.empty() && text.back() != '\n' && !block.empty())
      block.insert(block.begin(), '\n');
  }
  edit.Inserted = std::move(block);
  return edit;
}

// The next item of `s` up to a tab or line feed, trimmed; `ender` is the
// character that ended it (0 at the end).
static std::string_view NextPasteItem(std::string_view& s, char& ender) {
  const std::size_t at = s.find_first_of("\t\n");
  std::string_view item = s.substr(0, at);
  if (at == std::string_view::npos) {
    ender = 0;
    s = {};
  } else {
    ender = s[at];
    s.remove_prefix(at + 1);
  }
  // Only a tab and '\n' split items, so the '\r' of a "\r\n" line end is left to the trim.
  return TrimBlanksAndControls(item);
}

// Fills cells to the right and down, each new line starting again in the first column pasted to.
// In a 2 by 2 grid, "1\t2\t3\n4" puts 1 and 2 in row 1, skips 3 and puts 4 in row 2.
bool ArrayEditorModel::Paste(std::string_view clip, int row, int col) {
  row = std::max(row, 1);
  col = std::max(col, 1);
  std::string_view s = TrimBlanksAndControls(clip);
  if (!s.empty() && s.back() == ';') s.remove_suffix(1);
  const int start_col = col;
  while (row <= rows_) {
    char ender = 0;
    const std::string_view item = NextPasteItem(s, ender);
    // An empty item ends the paste as a success, whether the text is used up or has a gap:
    // "1\t\t3" stores just the 1.
    if (item.empty()) return true;
    std::int32_t error_pos = 0;
    // Parsed only to test it; the cell receives the text as it was pasted, so its notation and
    // digits are kept.
    ParseNumberText(item, error_pos);
    if (error_pos != 0) {
      PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
      return false;
    }
    SetCell(row, col, std::string(item));
    if (ender == '\t') {
      ++col;
      if (col > cols_) {  // the rest of this line does not fit
        const std::size_t nl = s.find('\n');
        s = nl == std::string_view::npos ? std::string_view{} : s.substr(nl + 1);
        ++row;
        col = start_col;
      }
    } else {
      ++row;
      col = start_col;
    }
  }
  // Reached when the grid runs out of rows; the remaining lines are dropped without an error.
  return true;
}

// Both corners are included and expected in ascending order; a reversed row range gives an empty
// text. Positions outside the grid come out as empty fields, and no line end follows the last row.
std::string ArrayEditorModel::CopyText(int row1, int col1, int row2,
                                       int col2) const {
  std::string out;
  for (int i = row1; i <= row2; ++i) {
    if (i > row1) out += "\r\n";
    for (int j = col1; j <= col2; ++j) {
      if (j > col1) out += '\t';
      out += Cell(i, j);
    }
  }
  return out;
}

}  // namespace kyv
