// SolutionUncertainty.cpp - the Uncertainty Results tab of the Solution
// window: each calculated variable with its uncertainty, and under it every
// measured variable with the partial derivative and the share of the
// uncertainty it causes.
#include "solution/SolutionLayout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/UncertaintyAnalysis.h"
#include "core/text/NumberText.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionText.h"

namespace kyv {

// This byte is the partial sign only in the Symbol font, so UncertaintyRows writes it by a
// WriteStr call of its own, with 7 where the text around it passes 1.
static constexpr char kPartialSign = '\xB6';  // in the Symbol font
static constexpr std::string_view kVariableHeading =
    "Variable\xB1"
    "Uncertainty";
static constexpr std::string_view kPartialHeading = "Partial derivative";
static constexpr std::string_view kShareHeading = "% of uncertainty";
static constexpr DecForm kShareForm{DecStyle::FixedDecimal, 2};

// Entry text of variable `n` after its name: " = " value, its "±" part, " "
// and the units in brackets.
static std::string EntryTail(const VariableRec& v, std::int32_t n) {
  Real uncertainty = 0.0L;
  // BuildUncertaintyTab takes only the length of this text, to estimate a column width. It has to
  // hold the same parts as WritePlainEntry draws, or the width no longer fits the entry.
  std::string text = " = ";
  text += FormatValue(v.DisplayF, v.Value);
  text += UncertaintyText(n, uncertainty);
  text += " ";
  text += BracketUnits(*G().MainBlock, 0, v.Units);
  return text;
}

}  // namespace kyv

using namespace kyv;

// `c` and `m` are positions from 1 in CalculatedVars and MeasuredVars, not variable numbers. A
// position below 1 or an index past the stored derivatives gives 0.
Real kyv::UncertaintyPartialDerivative(std::int32_t c, std::int32_t m) {
  const auto& d = G().UncertaintyResults.PartialDerivatives;
  if (c < 1 || m < 1) return 0.0L;
  const std::size_t at = DerivativeIndex(c, m);
  return at < d.size() ? d[at] : 0.0L;
}

// The squared ratio of d * um to uc in percent, so the sign of the derivative has no effect. With
// d = -2, um = 0.3 and uc = 1, part is -0.6 and the share 36.
Real kyv::UncertaintyShare(Real d, Real um, Real uc) {
  // A calculated variable with zero uncertainty would otherwise cause a division by zero.
  if (uc == 0.0L) return 0.0L;
  const Real part = d * um;
  return part * part / (uc * uc) * 100.0L;
}

int SolutionLayout::WritePlainEntry(std::int32_t var_no, int col, int line,
                                    bool set_rect) {
  // The pointer is used unchecked: the caller must have found the variable in the main block
  // first, as UncertaintyRows does.
  VariableRec& v = *VariableAt(*G().MainBlock, var_no);
  int c = col;
  DrawVarName(c, line, v.Name, 0, 0, 1);
  Real uncertainty = 0.0L;
  int xw = 0;
  WriteStr(c, line,
           " = " + FormatValue(v.DisplayF, v.Value) +
               UncertaintyText(var_no, uncertainty) + " ",
           1, 0, 0, xw);
  // Rounded up to whole columns so that the units start clear of the value: 50 pixels at 8 per
  // character take 7 columns.
  c += (SWidth + char_width_ - 1) / char_width_;
  xw = c * char_width_;
  WriteEntryUnits(v, c, line, xw);
  // A repeated listing leaves SolnRect alone, so the rectangle stays with the listing that set it.
  if (!set_rect) return xw;
  const int margin = printing_ ? left_margin_ : 0;
  TRect r;
  r.Left = col * char_width_ + margin - 3;
  r.Right = xw + 6 + margin;
  r.Top = LineY(line) - Scaled(2.0L);
  r.Bottom = r.Top + row_height_;
  v.SolnRect = r;
  return xw;
}

void SolutionLayout::BuildUncertaintyTab() {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  const BlockRec& main = *g.MainBlock;
  // At least 1, because the widths below are divided by it.
  const int cw = std::max(1, metrics_.ScreenCharWidth());
  auto entry_width = [&](std::int32_t n) {
    const VariableRec* v = VariableAt(main, n);
    return v ? EstimatedEntryTextWidth(v->Name, EntryTail(*v, n).size(), cw)
             : 0;
  };
  int first = 5;     // [pixels], then [characters]
  int second = 125;  // [pixels], then [characters]
  for (std::size_t ci = 0; ci < u.CalculatedVars.size(); ++ci) {
    const VariableRec* c = VariableAt(main, u.CalculatedVars[ci]);
    if (!c) continue;
    first = std::max(first, entry_width(u.CalculatedVars[ci]) + 5);
    for (std::size_t mi = 0; mi < u.MeasuredVars.size(); ++mi) {
      const VariableRec* m = VariableAt(main, u.MeasuredVars[mi]);
      if (!m) continue;
      // A measured variable's entry reads the same in each group, so its width is taken once; the
      // derivative depends on both variables and is measured for each pair.
      if (ci == 0) first = std::max(first, entry_width(u.MeasuredVars[mi]) + 5);
      // partial sign, "/", partial sign, " = ", value, " "
      const std::size_t chars =
          6 + FormatValue(m->DisplayF,
                          UncertaintyPartialDerivative(
                              static_cast<std::int32_t>(ci + 1),
                              static_cast<std::int32_t>(mi + 1)))
                  .size();
      const int w = EstimatedEntryTextWidth(c->Name, chars, cw) +
                    EstimatedEntryTextWidth(m->Name, 0, cw);
      second = std::max(second, w + 5);
    }
  }
  // From here both widths count characters, with 10 and 5 to spare: 165 pixels at 8 per character
  // make (80 + 165) / 8 = 30.
  first = (10 * cw + first) / cw;
  second = (5 * cw + second) / cw;
  int xw = 0;
  const std::string title = TableRunTitle();
  if (!title.empty()) {
    Advance(1);
    WriteStr(left_column_, Line(), title, 6, 0, 0, xw);
  }
  Advance(1);
  WriteStr(left_column_, Line(), kVariableHeading, 6, 0, 0, xw);
  // SWidth still belongs to the heading just written, so it has to be read before the next
  // WriteStr.
  const int heading_chars = SWidth / char_width_ + 6;
  // The next heading starts 5 columns after `first`, so a smaller excess still fits: with first =
  // 20, a heading of 24 changes nothing, while one of 25 moves the next heading to column 30.
  if (heading_chars - first >= 5) first = heading_chars;
  WriteStr(first + 5, Line(), kPartialHeading, 6, 0, 0, xw);
  WriteStr(first + second + 5, Line(), kShareHeading, 6, 0, 0, xw);
  UncertaintyRows(first, second);
}

void SolutionLayout::UncertaintyRows(int first, int second) {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  const BlockRec& main = *g.MainBlock;
  const int share_heading = metrics_.TextWidth(kShareHeading, kSlotNormal);
  int xw = 0;
  for (std::size_t ci = 0; ci < u.CalculatedVars.size(); ++ci) {
    const std::int32_t cn = u.CalculatedVars[ci];
    VariableRec* c = VariableAt(main, cn);
    if (!c) continue;
    if (ci > 0) Advance(1);
    Advance(1);
    // Cleared first, so that an entry that is not written keeps no click target from an earlier
    // layout.
    c->SolnRect = {};
    if (WriteVariableEntry(*G().MainBlock, cn, left_column_, Line()) &&
        HiliteOf(c->Show) != kHiliteUnderline) {
      // Underlines the calculated variable as head of its group; a highlight that already
      // underlines gets no second line.
      const TRect& r = c->SolnRect;
      AddLine(r.Left, r.Bottom - 2, r.Right, r.Bottom - 2, RGBColour{});
    }
    Real uc = 0.0L;
    (void)UncertaintyText(cn, uc);
    for (std::size_t mi = 0; mi < u.MeasuredVars.size(); ++mi) {
      const std::int32_t mn = u.MeasuredVars[mi];
      const VariableRec* m = VariableAt(main, mn);
      if (!m) continue;
      Advance(1);
      const int line = Line();
      (void)WritePlainEntry(mn, 2, line, /*set_rect=*/ci == 0);
      // Positions in the two lists, not cn and mn, so a skipped variable does not shift the
      // derivatives of those after it.
      const Real d =
          UncertaintyPartialDerivative(static_cast<std::int32_t>(ci + 1),
                                       static_cast<std::int32_t>(mi + 1));
      int col = first + 5;
      WriteStr(col, line, std::string_view(&kPartialSign, 1), 7, 0, 0, xw);
      col = (xw + char_width_ - 1) / char_width_;
      DrawVarName(col, line, c->Name, 0, 0, 1);
      WriteStr(col, line, "/", 1, 0, 0, xw);
      WriteStr(col + 1, line, std::string_view(&kPartialSign, 1), 7, 0, 0, xw);
      col = (xw + char_width_ - 1) / char_width_;
      DrawVarName(col, line, m->Name, 0, 0, 1);
      WriteStr(col, line, " = " + FormatValue(m->DisplayF, d) + " ", 1, 0, 0,
               xw);
      Real um = 0.0L;
      (void)UncertaintyText(mn, um);
      const std::string share =
          FormatValue(kShareForm, UncertaintyShare(d, um, uc)) + " %";
      // Centres the share under its heading, estimating its width as its characters plus one. For
      // a heading of 130 pixels, 8 per character and "36.00 %", the offset is (130 - 64) / 2 = 33
      // pixels.
      const int share_x =
          (share_heading -
           (static_cast<int>(share.size()) + 1) * char_width_) / 2 +
          (first + second + 7) * char_width_;
      WriteStr(share_x / char_width_, line, share, 1, 0, 0, xw);
    }
  }
}
