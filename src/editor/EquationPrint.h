// EquationPrint.h - the Equations window on paper without the window: the
// choice between the exact and the formatted print, the formatted print as
// runs of text (comment styles carried from line to line, line numbers, tab
// stops, long lines broken at operators onto indented rows, teal "$" runs)
// and the printing of a selection in a job of its own. Pages and lines are
// the print job's; widths come from the printer fonts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"

namespace kyv {

// Text kinds of the formatted print.
inline constexpr int kPrintKindEquation = 1;
inline constexpr int kPrintKindComment = 2;      // comment kind 0
inline constexpr int kPrintKindBangComment = 3;  // comment beginning "!"

// Style codes of a run: 1 plain, 2 bold, 3 italic, 4 underline; any other
// code prints plain.
inline constexpr int kPrintStylePlain = 1;
inline constexpr int kPrintStyleBold = 2;
inline constexpr int kPrintStyleItalic = 3;
inline constexpr int kPrintStyleUnderline = 4;

// Indent of the continuation rows of a broken line when the preferences
// ask for one [printer pixels].
inline constexpr int kPrintContinuationIndent = 45;
inline constexpr int kPrintTabStops = 15;

// Whether `Print` takes the exact mode: the preference asks for the print
// as shown (4) and no line numbers are printed.
bool PrintsExactly(std::uint8_t print_exactly, bool line_numbers);

// The page as the formatted print lays it out [printer pixels].
struct EquationPrintPage {
  int PageWidth = 0;
  int LeftMargin = 0;
  int RightMargin = 0;
  int CharWidth = 0;   // average character width of the print font
  int LineHeight = 0;  // one print line
  int PrinterPpi = 0;  // [pixels per inch]
  int ScreenPpi = 96;  // of the screen the editor's tab stops are set on
};

// One run of the formatted print: text of one kind on one row, drawn with
// its top at Line x the line height.
struct PrintedRun {
  std::int32_t Page = 0;
  std::int32_t Line = 0;
  int X = 0;          // [printer pixels]
  int TabOrigin = 0;  // tab stops count from here [printer pixels]
  std::string Text;   // Windows-1252, tabs kept
  int Kind = kPrintKindEquation;
  int StyleCode = kPrintStylePlain;
  std::int32_t Colour = 0;  // 0x00BBGGRR
};

// A piece of a run between its tabs, at its place on the row.
struct TabbedPiece {
  int X = 0;  // [printer pixels]
  std::string_view Text;
};

// Where the formatted print goes: the job's lines and pages, the widths of
// its fonts, the drawing.
class EquationPrintTarget {
 public:
  virtual ~EquationPrintTarget() = default;
  virtual void AdvanceLines(std::int32_t n) = 0;
  virtual std::int32_t Page() const = 0;
  virtual std::int32_t Line() const = 0;
  // The user stopped the job.
  virtual bool Stopped() const = 0;
  // Width of tab-free `text` in the font of `style_code` [printer pixels].
  virtual int TextWidth(std::string_view text, int style_code) const = 0;
  // `pieces` are the run's text between its tabs, placed.
  virtual void Print(const PrintedRun& run,
                     std::span<const TabbedPiece> pieces) = 0;
};

// The formatted print of one text: the comment state and the font kind
// carry from line to line.
class FormattedEquationPrint {
 public:
  // `tab_width_a` entries 1..15 are the editor's tab stops.
  FormattedEquationPrint(const FormatInfoRec& prefs,
                         const std::array<std::int32_t, 16>& tab_width_a,
                         const EquationPrintPage& page, bool line_numbers,
                         EquationPrintTarget& target);

  // Prints every line of `text` (lines end with "\n").
  void PrintText(std::string_view text);
  // Prints one line, starting one line down.
  void PrintEquationLine(std::string_view line);

  // Tab stop i - 1 for i = 1..15, from the tab origin [printer pixels].
  const std::array<int, kPrintTabStops>& TabStops() const { return tabs_; }
  // Places the pieces of `text` drawn from `x`; the x where it ends.
  int LayOutTabbedRun(int x, int origin, std::string_view text, int style_code,
                      std::vector<TabbedPiece>* pieces) const;

 private:
  void NextCommentState(char c, char next);
  int StyleCodeOf(int kind) const;
  std::int32_t ColourOf(int kind, std::string_view text) const;
  // Prints `text` at `x`; its width.
  int PrintTabbedRun(int x, int origin, std::string_view text);

  const FormatInfoRec& prefs_;
  EquationPrintPage page_;
  bool line_numbers_;
  EquationPrintTarget& target_;
  std::array<int, kPrintTabStops> tabs_{};
  std::vector<TabbedPiece> pieces_;  // scratch of PrintTabbedRun
  // Comment state through the text.
  int depth_ = 0;                  // braces open
  int state_ = 0;                  // 0 outside a comment
  int prev_state_ = 0;             // before the character in hand
  bool bang_ = false;              // the comment begins with "!"
  int kind_ = kPrintKindEquation;  // the font selected
};

// The page of the running print job, with the screen the editor uses.
EquationPrintPage JobEquationPrintPage();

// The formatted print into the running print job: measured with its
// printer fonts and drawn as black text in them (normal, bold, italic);
// windows that paint colours override Print.
class JobEquationPrintTarget : public EquationPrintTarget {
 public:
  void AdvanceLines(std::int32_t n) override;
  std::int32_t Page() const override;
  std::int32_t Line() const override;
  bool Stopped() const override;
  int TextWidth(std::string_view text, int style_code) const override;
  void Print(const PrintedRun& run,
             std::span<const TabbedPiece> pieces) override;
};

// The printer font (PrinterFontNo) of a style code.
int PrinterFontOfStyle(int style_code);

// Prints `text` formatted into the running job.
void PrintEquationsFormatted(std::string_view text,
                             const std::array<std::int32_t, 16>& tab_width_a,
                             bool line_numbers, EquationPrintTarget& target);

// Prints `selection` in a print job of its own on the job's PrintCanvas,
// titled `file_name` or "(Untitled)" without one; PrintingActive is set
// while it runs. False when the job did not start (the job has said why).
bool PrintSelectionJob(std::string_view selection, std::string_view file_name);

}  // namespace kyv
