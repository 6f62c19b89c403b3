// SolutionEntries.cpp - one entry of the Solution window: the name with
// its subscripts, superscripts, accents and Greek letters, the value (real,
// complex, string, with its uncertainty), the units with raised exponents
// and the value in alternative units; and the entry's rectangle.
#include "core/errors/RunPolicies.h"
#include "solution/SolutionLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/style/FontNumbers.h"
#include "core/style/NameUnitRuns.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionText.h"
#include "units/UnitExpression.h"

namespace kyv {

static constexpr RGBColour kBlack{0, 0, 0};
static constexpr RGBColour kBlue{0, 0, 255};
static constexpr RGBColour kPurple{128, 0, 128};

static constexpr char kPlusMinus = '\xB1';
static constexpr char kDegree = '\xB0';
// In Auto style, a real or imaginary part smaller than this in magnitude is left out of a complex
// value.
static constexpr Real kNearZero = 1e-6L;
static constexpr Real kDegreesPerRadian = 180.0L / std::numbers::pi_v<Real>;
// Converted values are shown in Auto form whatever the variable's own DisplayF, whose digits were
// chosen for the main units.
static constexpr DecForm kAltUnitsForm{DecStyle::Auto, 0};

// Rounds for pixel sizes; where RoundToInt32 gives no result, the value saturates at the int32
// limit on its side instead of failing.
static int RoundedInt(Real x) {
  return RoundToInt32(x).value_or(x < 0.0L ? INT32_MIN : INT32_MAX);
}


}  // namespace kyv

using namespace kyv;

// A string variable keeps the number of a string-table entry in its Value, so the number is
// rounded to an index first; one that cannot be rounded falls back to entry 0.
std::string kyv::QuotedStringText(Real value) {
  KYV_GCC12_STRING_WARNINGS_OFF
  std::string text =
      "'" + StringTableText(RoundToInt32(value).value_or(0)) + "'";
  KYV_GCC12_STRING_WARNINGS_ON
  return text;
}

std::string kyv::QuotedStringValue(const VariableRec& v) {
  return QuotedStringText(v.Value);
}

std::string kyv::NiceUnitsText(const BlockRec& block, std::int32_t func_no,
                               std::string_view units) {
  if (units.empty()) return {};
  return UnitsRunText(BracketUnits(block, func_no, units));
}

// Converts `value` in place. An empty `to` is no error and leaves it alone; an empty `from` sets
// the error state and also leaves it alone. The caller therefore has to look at the error state
// before using the result.
void kyv::ConvertValueUnits(const BlockRec& block, std::int32_t func_no,
                            std::string_view from, std::string_view to,
                            Real& value) {
  if (to.empty()) return;
  if (from.empty()) {
    SetError(kErrConstantNoValue);
    return;
  }
  value = ConvertUnitValue(BracketUnits(block, func_no, from), to, value);
}

// `var_no` goes in and out: it is set to 0 when the other part does not exist or is not in use, so
// a caller may test either the result or the number.
bool kyv::PartInUse(const BlockRec& block, std::int32_t& var_no) {
  const VariableRec* v = var_no > 0 ? VariableAt(block, var_no) : nullptr;
  if (v && v->InUse != 0) return true;
  var_no = 0;
  return false;
}

// `first` may be either part of the pair and `second` may be null. `form` above 0 asks for polar,
// otherwise the value is written as real and imaginary parts.
std::string kyv::ComplexValueText(const VariableRec& first,
                                  const VariableRec* second,
                                  std::int32_t form) {
  const VariableRec* re = &first;
  const VariableRec* im = second;
  // Called on the imaginary part, the two change places so that `re` and `im` mean what they say.
  // Form -1 then rules out polar and forces the imaginary part to show even near zero.
  if (first.EType == RealImagType::imagPart) {
    std::swap(re, im);
    form = -1;
  }
  // An imaginary part without its real part shows alone.
  const DecForm re_form = re ? re->DisplayF : im->DisplayF;
  const Real re_v = re ? re->Value : 0.0L;
  const Real im_v = im ? im->Value : 0.0L;
  // Both magnitude and angle use the real part's format. Parts 0 and 2 give magnitude 2 and angle
  // 1.5708, which the degrees form turns into 90. The marker between them is a placeholder that
  // WriteEntryText replaces when drawing.
  if (form > 0) {
    Real r = 0.0L;
    Real angle = 0.0L;
    RectToPolar(r, angle, re_v, im_v);
    if (form == kComplexPolarDegrees) angle *= kDegreesPerRadian;
    std::string text = FormatValue(re_form, r) + kComplexAngleMarker +
                       FormatValue(re_form, angle);
    if (form == kComplexPolarDegrees) text += kDegree;
    return text;
  }
  std::string text;
  // The real part is dropped only when a clearly nonzero imaginary part remains: 1e-9 with 2 shows
  // just the imaginary part, while 0 with 0 keeps the real zero, so the text does not come out
  // empty. A style other than Auto keeps it.
  const bool hide_real =
      !re || (re_form.Style == DecStyle::Auto && std::fabs(re_v) < kNearZero &&
              im && std::fabs(im_v) > kNearZero);
  if (!hide_real) text = FormatValue(re_form, re_v) + " ";
  // The sign is written as an operator, hence the absolute value behind it: 3 and -2 read as 3 - 2
  // followed by the imaginary unit.
  if (im && (im->DisplayF.Style != DecStyle::Auto ||
             std::fabs(im_v) >= kNearZero || form == -1)) {
    text += im_v < 0.0L ? "- " : "+ ";
    text += FormatValue(im->DisplayF, std::fabs(im_v)) + " ";
    text += G().ImagUnitChar;
  }
  // With the real part hidden, the text would start with the joining plus; that one goes, a
  // leading minus carries meaning and stays.
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  return text;
}

// " (±" s " for integral)" after a calculated variable's uncertainty while
// the propagation over the Parametric table is at its recorded run and the
// sum row shows: s is the sum's uncertainty of the variable's column.
static std::string IntegralUncertaintySuffix(std::int32_t var_no,
                                             const DecForm& form) {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  // Each test must pass before a link is looked at: the sum describes the whole table, so it
  // belongs beside a value only while the table stands at the run it was recorded for.
  if (!u.OverTable || !g.FormatInfo.ShowSum) return {};
  if (TableRowNumber() <= 0 || TableRowNumber() != u.RunNo) return {};
  const MultipleTableRec* current = CurrentTableOfKind(kParametricKind);
  if (!current) return {};
  for (const auto& link : current->Links) {
    if (!link || link->VarNo != var_no) continue;
    std::string suffix = " (";
    suffix += kPlusMinus;
    suffix += FormatValue(form, link->SumUncertainty);
    suffix += " for integral)";
    return suffix;
  }
  return {};
}

// Returns an empty text and leaves `uncertainty` untouched when results are not shown, the number
// is outside the main block, or the variable is a string.
std::string kyv::UncertaintyText(std::int32_t var_no, Real& uncertainty) {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  if (!u.Shown || !g.MainBlock) return {};
  const BlockRec& main = *g.MainBlock;
  const VariableRec* v =
      var_no >= 1 && var_no <= main.NVars ? VariableAt(main, var_no) : nullptr;
  if (!v || v->isStringVar) return {};
  uncertainty = v->Uncertainty;
  bool measured = false;
  // MeasuredVars and UncertaintyVarNo run in parallel. A measured variable takes its uncertainty
  // from the Value of the variable named at the same index; where that index or variable is
  // missing, its own Uncertainty field stands. If a number occurs twice, the later usable entry
  // wins.
  for (std::size_t i = 0; i < u.MeasuredVars.size(); ++i) {
    if (u.MeasuredVars[i] != var_no) continue;
    measured = true;
    if (i >= u.UncertaintyVarNo.size()) continue;
    const VariableRec* holder = VariableAt(main, u.UncertaintyVarNo[i]);
    if (holder) uncertainty = holder->Value;
  }
  // A relative uncertainty is a fraction of the value: 0.05 at a value of 200 becomes 10 before
  // formatting.
  if (v->RelativeUC) uncertainty *= v->Value;
  std::string text(1, kPlusMinus);
  text += FormatValue(v->DisplayF, uncertainty);
  // The sum over the table applies to calculated variables, so measured ones get no suffix.
  if (!measured) text += IntegralUncertaintySuffix(var_no, v->DisplayF);
  return text;
}

// Sizes of the pieces after a name's base in this layout's fonts.
static NameRunGeometry NameGeometry(int line_height, bool has_superscripts,
                                    bool printing, Real pratio) {
  const Globals& g = G();
  NameRunGeometry geometry;
  geometry.LineHeight = line_height;
  geometry.SubscriptDivisor = has_superscripts ? 5 : 3;
  // The pen width is held at 1 or more, since a small ratio would round to 0.
  geometry.Pen = std::max(1, RoundedInt(pratio));
  const int size = FontSizeToPoints(printing ? g.FormatInfo.PFontSizeNo
                                             : g.FormatInfo.SFontSizeNo);
  geometry.TildeRise = RoundedInt(size * pratio * 1.25L / 2.0L);
  // The dot grows with the larger font sizes, doubled on screen and by half in print. The print
  // step is integer arithmetic: 3 becomes 4.
  int r = RoundedInt(pratio);
  if (!printing && g.FormatInfo.SFontSizeNo >= 5) r *= 2;
  if (printing && g.FormatInfo.PFontSizeNo >= 5) r = r * 3 / 2;
  geometry.DotRadius = r;
  geometry.DotGap = RoundedInt(pratio);
  return geometry;
}

// Draws the base with WriteStr, appends the pieces after it, and moves VarCol to the column where
// the next text starts.
void SolutionLayout::DrawVarName(int& VarCol, int Line, std::string Name,
                                 int BC, int FC, int ColorInd) {
  const DisplayName name =
      SplitDisplayName(std::move(Name), G().FormatInfo.ShowSubscripts);
  int xw = 0;
  // Index 5 selects the Symbol font, as for the angle sign in WriteEntryText, so it overrides the
  // caller's index for a Greek base.
  WriteStr(VarCol, Line, name.Base, name.Greek ? 5 : ColorInd, FC, BC, xw);
  int w = SWidth;
  if (name.Pieces) {
    const char base_first = name.Base.empty() ? ' ' : name.Base.front();
    const RGBColour colour = Coloured(FC > 0 ? FCIndexToColor(FC) : kBlack);
    AppendNamePieces(out_.Items, metrics_,
                     NameGeometry(line_height_, HasSuperscripts, printing_,
                                  pratio_),
                     name.Rest, ColumnX(VarCol), LineY(Line), w, base_first,
                     colour);
  }
  // Rounds pixels up to columns but tolerates one pixel of overhang: at a character width of 8, a
  // name 17 wide takes 2 columns and one 18 wide takes 3.
  VarCol += (char_width_ - 2 + w) / char_width_;
  slot_ = kSlotNormal;
}

// `X` is a column, while `XW` receives the pixel where the units end. Empty units leave XW as it
// was, so callers give it a sensible value beforehand.
void SolutionLayout::WriteNiceUnits(std::int32_t FuncNo, std::string_view Units,
                                    int& XW, int PVPos, bool AutoSetUnits,
                                    bool isAltUnits, int X) {
  if (Units.empty()) return;
  // The later test wins: alternative units are brown even if the units were also set
  // automatically.
  RGBColour colour = kBlue;
  if (AutoSetUnits) colour = kPurple;
  if (isAltUnits) colour = kAltUnitsBrown;
  XW = AppendUnitsRuns(out_.Items, metrics_, NiceUnitsText(*units_block_, FuncNo, Units),
                       X * char_width_ + (printing_ ? left_margin_ : 0),
                       LineY(PVPos), Coloured(colour), Scaled(2.0L),
                       Scaled(6.0L));
  // The start position included the print margin. It is taken off again because FinishEntry adds
  // it to the right edge; without this the margin would count twice.
  if (printing_) XW -= left_margin_;
  slot_ = kSlotNormal;
}

bool SolutionLayout::IsGreyVar(const VariableRec& v) const {
  return IsUnsolvedVariable(v);
}

void SolutionLayout::WriteEntryValue(std::string_view text, int& col, int line,
                                     int color_ind, int FC) {
  int xw = 0;
  WriteStr(col, line, text, color_ind, FC, 0, xw);
  // Unlike in DrawVarName, any started column counts in full: a text 17 pixels wide at character
  // width 8 takes 3 columns.
  col += (SWidth + char_width_ - 1) / char_width_;
}

// Draws the units as runs with raised exponents, or as plain bracketed text when subscripts are
// off. Either way `xw` keeps the caller's value if there are none.
void SolutionLayout::WriteEntryUnits(const VariableRec& v, int& col, int line,
                                     int& xw) {
  if (G().FormatInfo.ShowSubscripts) {
    WriteNiceUnits(0, v.Units, xw, line, v.AutoSetUnits, false, col);
    return;
  }
  const std::string units = BracketUnits(*units_block_, 0, v.Units);
  if (!units.empty()) WriteStr(col, line, units, 3, 0, 0, xw);
}

void SolutionLayout::WriteAltUnits(const VariableRec& v, int line, int& xw) {
  WriteAltUnitsOf(0, v.Value, v.Units, v.AltUnits, line, xw);
}

// `value` is a copy, so the conversion does not touch the record. A failed conversion drops the
// braces altogether and clears the error, because a display extra must not stop the layout.
void SolutionLayout::WriteAltUnitsOf(std::int32_t func_no, Real value,
                                     std::string_view units,
                                     std::string_view alt_units, int line,
                                     int& xw) {
  ConvertValueUnits(*units_block_, func_no, units, alt_units, value);
  if (HasErrorOrWarning(ErrorState())) {
    ClearError();
    return;
  }
  int x = xw + char_width_;
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string text = "{" + FormatValue(kAltUnitsForm, value);
  KYV_GCC12_STRING_WARNINGS_ON
  WriteStr(x, line, text, 11, 0, 0, x);
  // WriteNiceUnits starts at whole columns, so the pixel end of the number is rounded to the
  // nearest column and one is added as a gap: x 45 at width 8 gives column 7, pixel 56.
  const int col = (char_width_ / 2 + x) / char_width_ + 1;
  WriteNiceUnits(func_no, alt_units, x, line, false, true, col);
  xw = x + 1;
  WriteStr(xw, line, "}", 11, 0, 0, xw);
}

// The value part of an entry: quoted text, complex value or number.
static std::string EntryValueText(const BlockRec& block, const VariableRec& v,
                                  const VariableRec* partner, std::int32_t CS) {
  // Strings are tested first, so in complex mode they still print as quoted text.
  if (v.isStringVar) return QuotedStringValue(v);
  if (block.doComplex) return ComplexValueText(v, partner, CS);
  return FormatValue(v.DisplayF, v.Value);
}

// " = ", the value, its uncertainty and a blank; the angle marker of a
// polar value is drawn as the Symbol font's angle sign.
void SolutionLayout::WriteEntryText(std::string_view text, int& col, int line,
                                    int color_ind, int FC) {
  const std::size_t angle = text.find(kComplexAngleMarker);
  if (angle == std::string_view::npos) {
    WriteEntryValue(text, col, line, color_ind, FC);
    return;
  }
  // Three writes share `col`, each starting where the one before it ended, because the sign needs
  // another font than the numbers around it.
  WriteEntryValue(text.substr(0, angle), col, line, color_ind, FC);
  WriteEntryValue(std::string_view(&kSymbolAngle, 1), col, line, 5, FC);
  WriteEntryValue(text.substr(angle + 1), col, line, color_ind, FC);
}

// The entry's rectangle from its start column and the pixel end of its
// last part, with its underline, frame, background and selection.
void SolutionLayout::FinishEntry(VariableRec& v, int col, int line, int xw,
                                 std::int32_t BC, std::int32_t Hilite,
                                 std::size_t first_item) {
  // `xw` arrives relative to the margin. On screen, width 8, column 5 and xw 100 give a rectangle
  // from 37 to 106, slightly wider than the text.
  const int margin = printing_ ? left_margin_ : 0;
  TRect r;
  r.Left = col * char_width_ + margin - 3;
  r.Right = xw + 6 + margin;
  r.Top = LineY(line) - Scaled(2.0L);
  r.Bottom = r.Top + row_height_;
  if (HasSuperscripts) {
    r.Top -= Round(pratio_);
    r.Bottom -= Round(pratio_);
  }
  // The mouse hit test reads this rectangle, so it has to be stored on each layout, whether or not
  // any decoration is drawn.
  v.SolnRect = r;
  DecorateEntry(Rect32{r.Left, r.Top, r.Right, r.Bottom}, BC, Hilite,
                IsSelectedShow(v.Show), first_item);
}

void SolutionLayout::DecorateEntry(const Rect32& box, std::int32_t BC,
                                   std::int32_t Hilite, bool selected,
                                   std::size_t first_item) {
  if (Hilite == kHiliteUnderline)
    AddLine(box.Left, box.Bottom - 2, box.Right, box.Bottom - 2, kBlack);
  if (Hilite == kHiliteBox) AddBox(DisplayItemKind::Frame, box, kBlack);
  if (BC != 0 && do_color_) {
    // The background goes under the entry's text.
    AddBox(DisplayItemKind::Fill, box, BCIndexToColor(BC));
    // AddBox put the fill last; the rotate moves that single item to `first_item` and shifts the
    // others back by one. Name, value, fill becomes fill, name, value, so an underline or frame
    // added above stays visible too.
    std::rotate(out_.Items.begin() + static_cast<std::ptrdiff_t>(first_item),
                out_.Items.end() - 1, out_.Items.end());
  }
  // Selection belongs to the screen: print and clipboard output show the entry without inversion.
  if (!printing_ && !to_clip_ && selected) {
    AddBox(DisplayItemKind::Invert, box, kBlack);
    Inverted = true;
  }
}

// Returns false when the entry takes no place: unknown number, hidden, or a part that is drawn
// together with its real part.
bool SolutionLayout::WriteVariableEntry(BlockRec& block, std::int32_t var_no,
                                        int col, int line) {
  VariableRec* v = VariableAt(block, var_no);
  if (!v) return false;
  // The sign of Show marks selection and the magnitude holds the format, so it is stripped before
  // unpacking.
  const std::int32_t code = v->Show < 0 ? -v->Show : v->Show;
  std::int32_t FC = 0, BC = 0, Hilite = 0, CS = 0;
  UnpackFormatCode(code, FC, BC, Hilite, CS);
  if (Hilite == kHiliteHidden) return false;
  std::int32_t partner = block.doComplex ? v->PVarNo : 0;
  const bool paired = block.doComplex && PartInUse(block, partner);
  if (paired && v->EType != RealImagType::realPart) return false;
  // Comes after the hidden and paired exits, so only entries that are really drawn get selected,
  // and before FinishEntry, which reads the sign.
  if (doSelectAll) {
    v->Show = -code;
    LastSelVarNo = var_no;
  }
  const int fc = IsGreyVar(*v) ? 6 : FC;
  const int color_ind = Hilite == kHiliteBold ? 6 : 1;
  // Taken before anything is drawn: it marks where the background fill has to be inserted.
  const std::size_t first_item = out_.Items.size();
  int c = col;
  std::string name = v->Name;
  if (!name.empty() && name.front() == '@') {
    // A module copy shows under its call's heading by its own name.
    std::int32_t block_no = 0;
    std::int32_t call_no = 0;
    SplitModuleVarName(name, block_no, call_no);
  }
  // A pair is shown under its common name, without the two-character part suffix: Z_r is written
  // as Z.
  if (paired && name.size() >= 2) name.resize(name.size() - 2);
  DrawVarName(c, line, name, BC, fc, color_ind);
  const VariableRec* other = paired ? VariableAt(block, partner) : nullptr;
  Real uncertainty = 0.0L;
  WriteEntryText(" = " + EntryValueText(block, *v, other, CS) +
                     UncertaintyText(var_no, uncertainty) + " ",
                 c, line, color_ind, fc);
  // The right edge defaults to the end of the value; it is what remains for strings and for
  // variables without units.
  int xw = c * char_width_;
  if (!v->isStringVar) {
    WriteEntryUnits(*v, c, line, xw);
    // WriteAltUnits clears the error state when its conversion fails. Skipping it while an error
    // is already pending keeps that earlier error from being lost.
    if (!v->AltUnits.empty() && !G().UncertaintyResults.Shown &&
        !HasErrorOrWarning(ErrorState()))
      WriteAltUnits(*v, line, xw);
  }
  FinishEntry(*v, col, line, xw, BC, Hilite, first_item);
  return true;
}
