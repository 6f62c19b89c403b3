// EquationPrint.cpp - the formatted print of the equations and the print
// of a selection.
#include "editor/EquationPrint.h"

#include <algorithm>
#include <cmath>

#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/Colours.h"
#include "editor/EquationEditor.h"

namespace kyv {

static constexpr std::uint8_t kPrintAsShown = 4;
// Printer tab stops are the editor's widened by this factor.
static constexpr Real kTabStretch = 1.076L;
// Character widths the line numbers take: the text's origin moves left by
// the first, the tab stops right by the second.
static constexpr int kNumberOutdentChars = 5;
// Relative to the left margin, the two shifts leave a tab stop one character width further right
// than without numbers: at a width of 10 the origin moves by -50 and the stops by +60.
static constexpr int kNumberTabChars = 6;
static constexpr int kNumberContinuationChars = 3;
static constexpr std::size_t kNumberWidth = 4;
// A tab of a printed selection.
static constexpr std::string_view kSelectionTab = "     ";

static std::int32_t ToBgr(RGBColour c) {
  return c.Red | (c.Green << 8) | (c.Blue << 16);
}

// Where a formatted row may break: before one of these.
static bool IsRowBreak(char c) {
  switch (c) {
    case '\t':
    case '\r':
    case ' ':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '/':
    case ';':
    case '=':
    case ']':
    case '^':
      return true;
    default:
      return false;
  }
}

// Where a printed selection may break near the right margin.
static bool IsSelectionBreak(char c) {
  // This set differs from IsRowBreak: it has the opening '(' and '{', but no ')', ',' or '='.
  return std::string_view(" +-/*({").find(c) != std::string_view::npos;
}

}  // namespace kyv

bool kyv::PrintsExactly(std::uint8_t print_exactly, bool line_numbers) {
  return print_exactly == kPrintAsShown && !line_numbers;
}

kyv::FormattedEquationPrint::FormattedEquationPrint(
    const FormatInfoRec& prefs, const std::array<std::int32_t, 16>& tab_width_a,
    const EquationPrintPage& page, bool line_numbers,
    EquationPrintTarget& target)
    : prefs_(prefs), page_(page), line_numbers_(line_numbers), target_(target) {
  // The product is formed in Real before the division, so the ratio is not cut to a whole number.
  // From 96 to 600 pixels per inch a stop at 64 becomes 64 * 1.076 * 6.25 = 430.4, rounded to 430.
  // Without a screen resolution only the stretch applies.
  const Real scale = page.ScreenPpi > 0
                         ? kTabStretch * page.PrinterPpi / page.ScreenPpi
                         : kTabStretch;
  const int shift = line_numbers ? kNumberTabChars * page.CharWidth : 0;
  for (int i = 1; i <= kPrintTabStops; ++i) {
    // `tab_width_a` is read from entry 1 on, while tabs_ counts from 0.
    const Real stop = tab_width_a[static_cast<std::size_t>(i)] * scale;
    tabs_[static_cast<std::size_t>(i - 1)] =
        static_cast<int>(std::lround(stop)) + shift;
  }
}

int kyv::FormattedEquationPrint::StyleCodeOf(int kind) const {
  if (kind == kPrintKindEquation) return kPrintStylePlain;
  // The preferences number styles from 0 and the print codes for comments lie one higher, so a
  // stored 2 becomes code 3.
  return Int16GroupAt(prefs_.PrintCommentStyleNo,
                      static_cast<std::size_t>(kind - kPrintKindComment)) +
         1;
}

std::int32_t kyv::FormattedEquationPrint::ColourOf(
    int kind, std::string_view text) const {
  // The run's own first character decides, and this test precedes the PrintColor one, so that
  // preference affects comments only.
  if (kind == kPrintKindEquation)
    return !text.empty() && text.front() == '$' ? kTealColour : 0;
  if (!prefs_.PrintColor) return 0;
  return ToBgr(ColorNoToRGB(Int16GroupAt(
      prefs_.CommentColorNo,
      static_cast<std::size_t>(kind - kPrintKindComment))));
}

// Measuring (`pieces` null) and printing share this walk, so a row breaks by the same widths it is
// printed with. The pieces are views into `text`, which must stay alive as long as they are used.
int kyv::FormattedEquationPrint::LayOutTabbedRun(
    int x, int origin, std::string_view text, int style_code,
    std::vector<TabbedPiece>* pieces) const {
  int at = x;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', from);
    const std::string_view piece =
        text.substr(from, tab == std::string_view::npos ? std::string_view::npos
                                                        : tab - from);
    if (!piece.empty()) {
      if (pieces != nullptr) pieces->push_back({at, piece});
      at += target_.TextWidth(piece, style_code);
    }
    if (tab == std::string_view::npos) return at;
    // The next stop right of `at`; past the last one, stops go on at the
    // last one's distance from the one before.
    const int rel = at - origin;
    // The stop must lie strictly to the right, so a tab that begins exactly on a stop moves to the
    // next one.
    const auto next = std::find_if(tabs_.begin(), tabs_.end(),
                                   [rel](int stop) { return stop > rel; });
    if (next != tabs_.end()) {
      at = origin + *next;
    } else {
      const int last = tabs_.back();
      // With the last stops at 350 and 400 the step is 50, and a tab at 430 goes to 400 + (30 / 50
      // + 1) * 50 = 450. The lower limits keep the step above zero when the last two stops
      // coincide.
      const int step =
          std::max({1, last - tabs_[kPrintTabStops - 2], page_.CharWidth});
      at = origin + last + ((rel - last) / step + 1) * step;
    }
    from = tab + 1;
  }
}

int kyv::FormattedEquationPrint::PrintTabbedRun(int x, int origin,
                                                std::string_view text) {
  PrintedRun run;
  run.Page = target_.Page();
  run.Line = target_.Line();
  run.X = x;
  run.TabOrigin = origin;
  run.Text = std::string(text);
  run.Kind = kind_;
  run.StyleCode = StyleCodeOf(kind_);
  run.Colour = ColourOf(kind_, text);
  pieces_.clear();
  // Lays out run.Text rather than `text`, so that the pieces point into the string the run itself
  // owns.
  const int end = LayOutTabbedRun(x, origin, run.Text, run.StyleCode, &pieces_);
  target_.Print(run, pieces_);
  return end - x;
}

// state_ counts open comments and depth_ open braces alone, so a quote inside braces is ordinary
// text. These members outlive the line, which lets a comment run on over several lines. A '}' too
// many is brought back to 0.
void kyv::FormattedEquationPrint::NextCommentState(char c, char next) {
  if (c == '{') {
    ++depth_;
    ++state_;
    bang_ = next == '!';
  } else if (c == '}') {
    --state_;
    depth_ = std::max(0, depth_ - 1);
  } else if (c == '"' && depth_ == 0) {
    if (state_ == 1) {
      state_ = 0;
    } else if (state_ == 0) {
      state_ = 1;
      bang_ = next == '!';
    }
  }
  if (state_ < 0) state_ = 0;
}

void kyv::FormattedEquationPrint::PrintEquationLine(std::string_view line) {
  const int x0 = line_numbers_
                     ? page_.LeftMargin - kNumberOutdentChars * page_.CharWidth
                     : page_.LeftMargin;
  int ci = prefs_.PrintIndentEquations ? kPrintContinuationIndent : 0;
  // With line numbers this indent replaces the one from the preferences, even when that is
  // switched off.
  if (line_numbers_) ci = kNumberContinuationChars * page_.CharWidth;
  const int width = page_.PageWidth - page_.LeftMargin - page_.RightMargin;
  target_.AdvanceLines(1);
  int indent = 0;             // of the row
  int printed = 0;            // width printed on the row after its indent
  std::size_t run = 0;        // first character not printed
  std::size_t row_start = 0;  // first character of the row
  std::size_t i = 0;
  // Prints what is pending up to, but not including, `to`, all in the current kind_. It must
  // therefore run before kind_ changes.
  const auto print = [&](std::size_t to) {
    if (to <= run) return;
    printed +=
        PrintTabbedRun(x0 + indent + printed, x0, line.substr(run, to - run));
    run = to;
  };
  for (; i < line.size() && !target_.Stopped(); ++i) {
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    NextCommentState(line[i], next);
    const bool ended = state_ == 0 && prev_state_ != 0;
    const bool begun = state_ == 1 && prev_state_ == 0;
    prev_state_ = state_;
    if (ended) {  // the closing character joins the comment
      print(i + 1);
      kind_ = kPrintKindEquation;
      continue;
    }
    // The text before the opening character is still of the old kind and goes out first. bang_ is
    // read only here, so a nested '{' cannot change the kind of the comment around it.
    if (begun) {
      print(i);
      kind_ = bang_ ? kPrintKindBangComment : kPrintKindComment;
    }
    // The whole pending run is measured again for each character, since a tab's width depends on
    // where it begins.
    const int x = x0 + indent + printed;
    const int end = LayOutTabbedRun(x, x0, line.substr(run, i + 1 - run),
                                    StyleCodeOf(kind_), nullptr);
    if (printed + (end - x) <= width - indent) continue;
    // Break the row before the last break character that leaves at least
    // one character in it; without one, before this character, or after
    // it when it is the row's only one.
    std::size_t b = i + 1;
    // Looks back from the current character, but not before `run`, as printed text cannot move to
    // the next row, and not at the row's first character, which would leave the row empty.
    for (std::size_t k = i + 1; k-- > std::max(run, row_start + 1);) {
      if (IsRowBreak(line[k])) {
        b = k;
        break;
      }
    }
    std::size_t resume;
    if (b <= i) {
      print(b);
      // A blank at the break is dropped, while other break characters open the next row: "aa bb"
      // splits into "aa" and "bb", "aa+bb" into "aa" and "+bb".
      resume = line[b] == ' ' ? b + 1 : b;
    } else if (i > row_start) {
      print(i);
      resume = i;
    } else {
      print(i + 1);
      resume = i + 1;
    }
    run = resume;
    row_start = resume;
    // Advances only if something is left, so a line that ends exactly at a break adds no empty
    // row.
    if (resume < line.size()) target_.AdvanceLines(1);
    indent = ci;
    printed = 0;
  }
  print(i);
}

void kyv::FormattedEquationPrint::PrintText(std::string_view text) {
  std::int32_t n = 0;
  std::size_t from = 0;
  std::string numbered;
  // `<=` lets the piece behind a final '\n' count as a line: "a\n" gives two lines, and empty text
  // gives one.
  while (from <= text.size() && !target_.Stopped()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    from = end + 1;
    ++n;
    if (line_numbers_) {
      std::string number = std::to_string(n);
      // The min keeps the unsigned difference from wrapping once a number has more than four
      // digits: 12 is padded to "  12", while 12345 stands unpadded.
      numbered.assign(kNumberWidth - std::min(kNumberWidth, number.size()),
                      ' ');
      numbered += number;
      numbered += ":  ";
      numbered += line;
      // `line` now points into `numbered`, which stays unchanged until the next round. A numbered
      // line is never empty, so it takes the PrintEquationLine path.
      line = numbered;
    }
    if (!line.empty()) {
      PrintEquationLine(line);
      continue;
    }
    target_.AdvanceLines(1);
    PrintTabbedRun(page_.LeftMargin, page_.LeftMargin, " ");
  }
}

kyv::EquationPrintPage kyv::JobEquationPrintPage() {
  const PrintJobState& s = PrintJob();
  EquationPrintPage page;
  page.PageWidth = s.PageWidth;
  page.LeftMargin = s.LeftMargin;
  page.RightMargin = s.RightMargin;
  page.CharWidth = s.CharWidth;
  page.LineHeight = s.LineHeight;
  page.PrinterPpi = s.PrintDPI;
  page.ScreenPpi = WindowLinks().ScreenPixelsPerInch;
  return page;
}

int kyv::PrinterFontOfStyle(int style_code) {
  if (style_code == kPrintStyleBold) return kPrintFontBold;
  if (style_code == kPrintStyleItalic) return kPrintFontItalic;
  return kPrintFontNormal;
}

void kyv::JobEquationPrintTarget::AdvanceLines(std::int32_t n) {
  kyv::AdvancePrintLines(n);
}

std::int32_t kyv::JobEquationPrintTarget::Page() const {
  return PrintJob().PageNumber;
}

std::int32_t kyv::JobEquationPrintTarget::Line() const {
  return PrintJob().PrintLine;
}

bool kyv::JobEquationPrintTarget::Stopped() const {
  const PrintJobState& s = PrintJob();
  // Relies on the order of the preview states: each one past kPreviewNext ends the output.
  return s.Aborted || s.PreviewState > kPreviewNext;
}

int kyv::JobEquationPrintTarget::TextWidth(std::string_view text,
                                           int style_code) const {
  const PrintJobState& s = PrintJob();
  if (s.PrintCanvas == nullptr) return 0;
  return s.PrintCanvas->TextWidth(text, PrinterFontOfStyle(style_code));
}

void kyv::JobEquationPrintTarget::Print(const PrintedRun& run,
                                        std::span<const TabbedPiece> pieces) {
  PrintJobState& s = PrintJob();
  // The height comes from the line stored in the run, so a run prints where the job stood when the
  // run was made.
  for (const TabbedPiece& piece : pieces)
    s.PrintText(piece.X, run.Line * s.LineHeight, piece.Text,
                PrinterFontOfStyle(run.StyleCode));
}

void kyv::PrintEquationsFormatted(
    std::string_view text, const std::array<std::int32_t, 16>& tab_width_a,
    bool line_numbers, EquationPrintTarget& target) {
  FormattedEquationPrint print(SettingsState().FormatInfo, tab_width_a,
                               JobEquationPrintPage(), line_numbers, target);
  print.PrintText(text);
}

bool kyv::PrintSelectionJob(std::string_view selection,
                            std::string_view file_name) {
  PrintJobState& s = PrintJob();
  s.PreviewState = kPreviewWaiting;
  s.PreviewTargetPage = 0;
  s.PrintPreview = false;
  s.Printing = true;
  const std::string_view title = file_name.empty() ? "(Untitled)" : file_name;
  // BeginPrintJob comes before the margins and the canvas are read below. If it fails, Printing
  // must be taken back, since EndPrintJob is not reached.
  if (!BeginPrintJob(title, 1)) {
    s.Printing = false;
    return false;
  }
  AdvancePrintLines(1);
  const int left = s.LeftMargin;
  const int right = s.PageWidth - s.RightMargin;
  int x = left;
  const auto new_line = [&] {
    AdvancePrintLines(1);
    x = left;
  };
  // A piece moves to a new line only if something already stands on the current one, so a piece
  // wider than the line is still printed instead of being preceded by an empty line.
  const auto print = [&](std::string_view text) {
    const int width = s.PrintCanvas->TextWidth(text, kPrintFontNormal);
    // A run without a break character breaks at the right margin rather
    // than running off the page.
    if (x > left && x + width > right) new_line();
    s.PrintText(x, s.PrintLine * s.LineHeight, text);
    x += width;
  };
  for (std::size_t i = 0; i < selection.size(); ++i) {
    const char c = selection[i];
    if (c == '\r') continue;
    if (c == '\n') {
      new_line();
      continue;
    }
    // Breaking starts early, once x exceeds PageWidth - 2 * left: with a page of 1000 and a left
    // margin of 100, from 801 on. A blank there is dropped; another break character begins the new
    // line.
    if (s.PageWidth < 2 * left + x && IsSelectionBreak(c)) {
      new_line();
      if (c == ' ') continue;
    }
    print(c == '\t' ? kSelectionTab : selection.substr(i, 1));
  }
  EndPrintJob(/*aborted=*/false);
  s.Printing = false;
  return true;
}
