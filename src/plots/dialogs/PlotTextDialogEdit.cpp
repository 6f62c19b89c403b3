// PlotTextDialogEdit.cpp - the Format Text Item dialog's text operations:
// style codes around the selection, scripts and new lines, font, colour
// and size codes around part of the text with the codes that meet merged,
// the symbol grids' insertions, and the orientation that mark-up allows.
#include <algorithm>
#include <array>

#include "core/errors/Messages.h"
#include "core/text/NumberText.h"
#include "plots/dialogs/PlotTextDialog.h"

namespace kyv {

// "Please first select the text that is to receive the %%1."
static constexpr int kMsgSelectTextFirst = 498;
static constexpr int kPlotTextDialogEditWarningBox = 4;
// Lengths count the backslash. A font number has one digit, as the list runs from 0 to 7; colours
// and sizes have two, which TwoDigits ensures. Codes are erased by these lengths without reading
// their digits.
static constexpr std::size_t kFontCodeLength = 4;    // "\fn3"
static constexpr std::size_t kColourCodeLength = 5;  // "\fc05"
static constexpr std::size_t kSizeCodeLength = 5;    // "\fs16"
// A selection holding a whole size pair: "\fsNN" + at least one
// character + "\fsNN".
static constexpr std::int32_t kSizePairLength = 10;
static constexpr std::int32_t kDegreeCell = 7;
static constexpr std::int32_t kFirstAccentCell = 22;
static constexpr char kPlotTextDialogEditDegreeSign = '\xB0';  // 1252

// One letter for each of the 24 cells, in cell order: cell 3 is 'g'. The uppercase grid is derived
// from the same string.
static constexpr std::string_view kGreek = "abgdezhqiklmnxoprstufcyw";
static constexpr std::array<unsigned char, 21> kUsefulSymbols = {
    0xB1, 0xA5, 0xD5, 0xE5, 0xF2, 0xA8, 0xB0, 0xB6, 0xB7, 0xB9, 0xBB,
    0xA3, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB3, 0xDB, 0xDE, 0xD0};

struct AccentCell {
  const char* code;  // ends the accented text
  const char* word;  // names it in message 498
};
static constexpr std::array<AccentCell, 3> kAccents = {
    {{"\\.", "dot"}, {"\\_", "bar"}, {"\\^", "hat"}}};

// A number as two characters: a leading 0 below 10, the first two
// characters of a longer one.
static std::string TwoDigits(std::int32_t v) {
  std::string s = std::to_string(v);
  if (s.size() == 1) s.insert(0, 1, '0');
  return s.substr(0, 2);
}

// The bound is needed because compare throws when the start lies beyond the end, and MergeCodes
// asks for places past it. A tail shorter than the tag just does not match.
static bool CodeAt(const std::string& s, std::size_t at, std::string_view tag) {
  return at <= s.size() && s.compare(at, tag.size(), tag) == 0;
}

// Drops every code of `length` characters that another of its kind
// follows at once: the later one wins.
static void MergeCodes(std::string& s, std::string_view tag,
                       std::size_t length) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (CodeAt(s, i, tag) && CodeAt(s, i + length, tag)) {
      // The index stays put after an erasure, so a run of three codes shrinks to the last:
      // "\fn1\fn2\fn3x" becomes "\fn3x".
      s.erase(i, length);
      continue;
    }
    ++i;
  }
}

}  // namespace kyv

std::int32_t kyv::SymbolGridCellSize(std::int32_t dpi) {
  // Whole pixels, rounded down: 18 at 96 dpi, 22 at 120. The minimum of 1 keeps SymbolGridCellAt
  // from dividing by zero.
  return std::max<std::int32_t>(dpi * 18 / 96, 1);
}

std::int32_t kyv::SymbolGridCellAt(std::int32_t x, std::int32_t y,
                                   std::int32_t dpi) {
  const std::int32_t c = SymbolGridCellSize(dpi);
  // Left of or above the grid is outside (not the first cell).
  if (x < 0 || y < 0) return 0;
  // The first cell is one pixel wider: at 96 dpi x 0 to 18 is column 0 and 19 starts column 1.
  // With y 40 the row is 39 / 18 = 2, so (19, 40) is cell 2 * 6 + 1 + 1 = 14.
  const std::int32_t column = std::max(x - 1, 0) / c;
  const std::int32_t row = std::max(y - 1, 0) / c;
  if (column >= kSymbolGridColumns || row >= kSymbolGridRows) return 0;
  return row * kSymbolGridColumns + column + 1;
}

char kyv::SymbolGridChar(SymbolGrid grid, std::int32_t cell) {
  if (cell < 1 || cell > kSymbolGridCells) return 0;
  const auto i = static_cast<std::size_t>(cell - 1);
  switch (grid) {
    case SymbolGrid::LowerGreek:
      return kGreek[i];
    case SymbolGrid::UpperGreek:
      return static_cast<char>(kGreek[i] - 'a' + 'A');
    case SymbolGrid::Useful:
      // The table has 21 entries, so cells 22 to 24, the accents, give 0.
      if (i >= kUsefulSymbols.size()) return 0;
      return static_cast<char>(kUsefulSymbols[i]);
  }
  return 0;
}

bool kyv::PlotTextDlgModel::Partial() const {
  const auto size = static_cast<std::int32_t>(c.Text.size());
  return c.SelLength > 0 && !(c.SelStart == 0 && c.SelLength >= size);
}

void kyv::PlotTextDlgModel::ReplaceSelection(const std::string& s) {
  const auto size = static_cast<std::int32_t>(c.Text.size());
  // A selection that no longer fits is cut to the text: start 12 in ten characters becomes 10 with
  // length 0, and the string is appended.
  const std::int32_t start = std::clamp(c.SelStart, 0, size);
  const std::int32_t length = std::clamp(c.SelLength, 0, size - start);
  c.Text.replace(static_cast<std::size_t>(start),
                 static_cast<std::size_t>(length), s);
  c.SelStart = start + static_cast<std::int32_t>(s.size());
  c.SelLength = 0;
  // Called once the new text is in place, since the check for mark-up scans it.
  TextEditChange();
}

void kyv::PlotTextDlgModel::InsertAtCaret(const std::string& s,
                                          std::int32_t caret_after) {
  const auto size = static_cast<std::int32_t>(c.Text.size());
  const std::int32_t p = std::clamp(c.SelStart, 0, size);
  c.Text.insert(static_cast<std::size_t>(p), s);
  // The caret may be left inside the inserted string, not just after it.
  c.SelStart = p + caret_after;
  c.SelLength = 0;
  TextEditChange();
}

void kyv::PlotTextDlgModel::TextEditChange() {
  CheckInclined();
  // From here on OK stores the pending text instead of dropping it.
  applied_ = false;
}

// Mark-up cannot be inclined: a text holding it stands vertical.
void kyv::PlotTextDlgModel::CheckInclined() {
  const bool markup = c.Text.find_first_of("\\_") != std::string::npos;
  // Removing the mark-up enables the angle again but does not bring back an orientation already
  // turned to vertical.
  c.AngleEnabled = !markup;
  if (markup && c.Orientation == PlotTextOrient::Angle)
    c.Orientation = PlotTextOrient::Vertical;
}

void kyv::PlotTextDlgModel::StyleButton(const char* code,
                                        bool& whole_text_flag) {
  if (c.Kind != PlotTextKind::Text) {
    // These kinds take no codes from the buttons; DoOK packs the flags into StyleNo.
    whole_text_flag = !whole_text_flag;
    return;
  }
  // With nothing selected the whole text becomes the selection.
  if (c.SelLength <= 0) {
    c.SelStart = 0;
    c.SelLength = static_cast<std::int32_t>(c.Text.size());
  }
  std::string s = c.Text.substr(static_cast<std::size_t>(c.SelStart),
                                static_cast<std::size_t>(c.SelLength));
  // Has to precede the wrapping, whose codes contain a backslash themselves.
  if (s.find('_') != std::string::npos && s.find('\\') == std::string::npos)
    s.push_back('\\');
  const std::string_view tag(code);
  const std::size_t first = s.find(tag);
  // The style is taken off only when the code occurs twice: "\bword\b" becomes "word", while a
  // single code still leads to wrapping.
  const std::size_t second =
      first == std::string::npos ? first : s.find(tag, first + tag.size());
  if (second != std::string::npos) {
    // The later code goes first, so the position of the earlier one stays valid.
    s.erase(second, tag.size());
    s.erase(first, tag.size());
  } else {
    s = std::string(tag) + s + std::string(tag);
  }
  ReplaceSelection(s);
}

void kyv::PlotTextDlgModel::BoldButtonClick() { StyleButton("\\b", bold_on_); }

void kyv::PlotTextDlgModel::ItalicButtonClick() {
  StyleButton("\\i", italic_on_);
}

void kyv::PlotTextDlgModel::UnderlineButtonClick() {
  StyleButton("\\-", underline_on_);
}

void kyv::PlotTextDlgModel::SubscriptBClick() {
  // A script needs a selection. With the "2" of "x2" selected the text becomes "x\d2\n".
  if (c.SelLength <= 0) return;
  ReplaceSelection("\\d" + c.Text.substr(static_cast<std::size_t>(c.SelStart),
                                         static_cast<std::size_t>(c.SelLength)) +
                   "\\n");
}

void kyv::PlotTextDlgModel::SuperscriptBClick() {
  if (c.SelLength <= 0) return;
  ReplaceSelection("\\u" + c.Text.substr(static_cast<std::size_t>(c.SelStart),
                                         static_cast<std::size_t>(c.SelLength)) +
                   "\\n");
}

void kyv::PlotTextDlgModel::NewLineBClick() {
  // Dropping the selection keeps its characters; the break goes in before them.
  c.SelLength = 0;
  InsertAtCaret("\\m", 2);
}

void kyv::PlotTextDlgModel::SFontBoxChange() {
  // Without a partial selection no code is written, and the number becomes the base that later
  // codes return to.
  if (!Partial()) {
    last_font_no_ = c.FontNo;
    return;
  }
  const std::string s = c.Text.substr(static_cast<std::size_t>(c.SelStart),
                                      static_cast<std::size_t>(c.SelLength));
  // With base 0, font 3 over "ab" gives "\fn3ab\fn0".
  ReplaceSelection("\\fn" + std::to_string(c.FontNo) + s + "\\fn" +
                   std::to_string(last_font_no_));
  // DoOK stores this box as the font of the whole text, so it goes back to the base after a part
  // was changed.
  c.FontNo = last_font_no_;
  // A part next to one already coded leaves two codes in a row: "\fn3a\fn0\fn3b\fn0" becomes
  // "\fn3a\fn3b\fn0". The text may get shorter, hence the limit on the caret below.
  MergeCodes(c.Text, "\\fn", kFontCodeLength);
  c.SelStart = std::min(c.SelStart, static_cast<std::int32_t>(c.Text.size()));
}

void kyv::PlotTextDlgModel::ColorBoxChange() {
  if (!Partial()) {
    last_color_no_ = c.ColorNo;
    return;
  }
  const std::string s = c.Text.substr(static_cast<std::size_t>(c.SelStart),
                                      static_cast<std::size_t>(c.SelLength));
  ReplaceSelection("\\fc" + TwoDigits(c.ColorNo) + s + "\\fc" +
                   TwoDigits(last_color_no_));
  // Back to the base, as this is the colour DoOK gives the whole text.
  c.ColorNo = last_color_no_;
  MergeCodes(c.Text, "\\fc", kColourCodeLength);
  c.SelStart = std::min(c.SelStart, static_cast<std::int32_t>(c.Text.size()));
}

void kyv::PlotTextDlgModel::SizeVExit() {
  std::int32_t v = 0;
  // A box without an integer changes nothing here; DoOK is what refuses it.
  if (!ShortStrToInt(c.SizeText, v)) return;
  if (!Partial()) {
    last_font_size_ = v;
    return;
  }
  std::int32_t p = c.SelStart;
  std::int32_t n = c.SelLength;
  std::string s = c.Text.substr(static_cast<std::size_t>(p),
                                static_cast<std::size_t>(n));
  // A selection over a whole size pair is narrowed to what the pair
  // holds; the old codes then meet the new ones and give way.
  if (n > kSizePairLength && CodeAt(s, 0, "\\fs") &&
      CodeAt(s, static_cast<std::size_t>(n) - kSizeCodeLength, "\\fs")) {
    // "\fs16ab\fs12" selected has n = 12: "ab" remains, p moves on by 5 and n becomes 2. The old
    // codes now lie just outside the piece and are erased below.
    s = s.substr(kSizeCodeLength,
                 static_cast<std::size_t>(n - kSizePairLength));
    p += static_cast<std::int32_t>(kSizeCodeLength);
    n -= kSizePairLength;
  }
  const std::string piece =
      "\\fs" + TwoDigits(v) + s + "\\fs" + TwoDigits(last_font_size_);
  c.Text.replace(static_cast<std::size_t>(p), static_cast<std::size_t>(n),
                 piece);
  // Codes that now meet the piece's ends give way to it.
  const std::size_t after = static_cast<std::size_t>(p) + piece.size();
  // The code behind is erased first, as that moves nothing before it and leaves `p` and `after`
  // valid. Erasing the one in front then pulls the caret back by five.
  if (CodeAt(c.Text, after, "\\fs")) c.Text.erase(after, kSizeCodeLength);
  std::int32_t end = static_cast<std::int32_t>(after);
  if (p >= static_cast<std::int32_t>(kSizeCodeLength) &&
      CodeAt(c.Text, static_cast<std::size_t>(p) - kSizeCodeLength, "\\fs")) {
    c.Text.erase(static_cast<std::size_t>(p) - kSizeCodeLength,
                 kSizeCodeLength);
    end -= static_cast<std::int32_t>(kSizeCodeLength);
  }
  c.SelStart = end;
  c.SelLength = 0;
  // DoOK reads this box as the size of the whole text, so it returns to the base.
  c.SizeText = std::to_string(last_font_size_);
  TextEditChange();
}

void kyv::PlotTextDlgModel::SizeUpDownClick(std::int32_t position) {
  // The two values must agree: DoOK adds the number in the box to the edited text, and
  // WriteSeveral adds `chg_size_` to the others.
  chg_size_ = position;
  c.SizeText = std::to_string(position);
}

bool kyv::PlotTextDlgModel::SymbolCellClick(SymbolGrid grid,
                                            std::int32_t cell) {
  // A cell outside the grid does nothing yet returns true, because false means that an accent
  // lacked its selection.
  if (cell < 1 || cell > kSymbolGridCells) return true;
  // Handled ahead of the general case, so the degree sign goes in as a plain character without the
  // Symbol font codes.
  if (grid == SymbolGrid::Useful && cell == kDegreeCell) {
    c.SelLength = 0;
    InsertAtCaret(std::string(1, kPlotTextDialogEditDegreeSign), 1);
    return true;
  }
  if (grid == SymbolGrid::Useful && cell >= kFirstAccentCell) {
    const AccentCell& a =
        kAccents[static_cast<std::size_t>(cell - kFirstAccentCell)];
    if (c.SelLength <= 0) {
      ShowMessageDlg(MessageWithArgs(kMsgSelectTextFirst, a.word),
                     kPlotTextDialogEditWarningBox, /*sound=*/false);
      return false;
    }
    const std::string s =
        c.Text.substr(static_cast<std::size_t>(c.SelStart),
                      static_cast<std::size_t>(c.SelLength));
    ReplaceSelection(std::string("\\\x01") + s + a.code);
    return true;
  }
  // The code is five characters long, and a caret offset of 3 falls after the symbol and before
  // the closing "\n".
  std::string code("\\s");
  code.append(1, SymbolGridChar(grid, cell)).append("\\n");
  c.SelLength = 0;
  InsertAtCaret(code, 3);  // typing goes on in the Symbol font
  return true;
}
