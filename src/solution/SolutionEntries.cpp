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

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/style/FontNumbers.h"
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

static constexpr char kSuperscriptMark = '\x0E';
static constexpr char kSymbolOn = '\x05';   // in units: Symbol font follows
static constexpr char kSymbolOff = '\x06';  // in units: normal font again
static constexpr char kUnaryMinusByte = '\xC0';
static constexpr char kMiddleDot = '\xB7';
static constexpr char kPlusMinus = '\xB1';
static constexpr char kDegree = '\xB0';
static constexpr Real kNearZero = 1e-6L;
static constexpr Real kDegreesPerRadian = 180.0L / 3.14159265359L;
static constexpr DecForm kAltUnitsForm{DecStyle::Auto, 0};
static constexpr std::string_view kAccentCodes = "_^~.:";

static int RoundedInt(Real x) {
  return RoundToInt32(x).value_or(x < 0.0L ? INT32_MIN : INT32_MAX);
}

static void ReplaceAll(std::string& s, std::string_view from,
                       std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos;
       at = s.find(from, at + to.size())) {
    KYV_GCC12_STRING_WARNINGS_OFF
    s.replace(at, from.size(), to);
    KYV_GCC12_STRING_WARNINGS_ON
  }
}

// The name formatter's codes as the name painter reads them: accents as
// "_" and the accent's character, a superscript as "_" and mark 14.
static void RewriteNameCodes(std::string& name) {
  std::string out;
  out.reserve(name.size() + 4);
  const bool subscripts = G().FormatInfo.ShowSubscripts;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char next = i + 1 < name.size() ? name[i + 1] : '\0';
    if (c == '\\' && next != '\0' &&
        kAccentCodes.find(next) != std::string::npos) {
      out += '_';
      out += next;
      ++i;
    } else if (c == '\\' && next == 'd' && subscripts) {
      out += "/d";
      ++i;
    } else if (c == '|') {
      out += '_';
      out += kSuperscriptMark;
    } else {
      out += c;
    }
  }
  name = std::move(out);
}

// A piece of a name formatted on its own: Greek names become letters.
static std::string FormattedPiece(std::string_view piece, bool& greek) {
  std::string text(piece);
  FormatVarNameStr(text, greek);
  if (text.size() >= 2 && text.ends_with(kDrawAfterDelta))
    text.resize(text.size() - kDrawAfterDelta.size());
  return text;
}

// A superscript piece that closes the rest after a "_" moves to its
// front (behind an accent code) so that it stands above the subscript.
static void MoveSuperscriptFront(std::string& rest) {
  const std::size_t sup = rest.rfind(kSuperscriptMark);
  if (sup == std::string::npos || sup == 0 || rest[sup - 1] != '_') return;
  if (rest.find('_', sup) != std::string::npos) return;
  const std::size_t rest_size = rest.size();
  const std::string piece = rest.substr(sup);
  const std::string head = rest.substr(0, sup - 1);
  if (head.empty() || kAccentCodes.find(head.front()) == std::string::npos) {
    rest = piece + "_" + head;
    return;
  }
  rest = head.substr(0, 1) + piece + head.substr(1);
  if (rest_size >= 3 && rest.back() == '_') rest.pop_back();
}

// The rest "@..." behind a leading DELTA, formatted as a name: returns the
// text up to its first "_" and leaves what follows in `rest`.
static std::string DeltaRestHead(std::string& rest, bool& greek) {
  rest.erase(0, 1);
  if (!rest.empty() && rest.back() == '@') rest.pop_back();
  FormatVarNameStr(rest, greek);
  RewriteNameCodes(rest);
  const std::size_t u = rest.find('_');
  std::string head = rest.substr(0, u);
  rest = u == std::string::npos ? std::string() : rest.substr(u + 1);
  return head;
}

// Inserts the "^" of exponents: a letter followed by a digit or by "-" and
// a digit, where the digit is followed by "-", a digit, " " or "]".
static void InsertExponentMarks(std::string& text) {
  const std::size_t initial = text.size();
  static constexpr std::string_view kExponentChars = "-0123456789";
  for (std::size_t i = 0; i + 1 < initial && i + 1 < text.size(); ++i) {
    const char a = UpperAscii(text[i]);
    const char b = text[i + 1];
    const char raw_c = i + 2 < text.size() ? text[i + 2] : '\0';
    const char c = raw_c == ' ' || raw_c == ']' ? '9' : raw_c;
    if (a < 'A' || a > 'Z') continue;
    if (kExponentChars.find(b) == std::string_view::npos) continue;
    if (c == '\0' || kExponentChars.find(c) == std::string_view::npos) continue;
    if (b == '-' && (raw_c < '0' || raw_c > '9')) continue;
    text.insert(i + 1, 1, '^');
  }
}

// The first `word` found without regard to case becomes the Symbol-font
// letter `letter`.
static void SymbolLetterForWord(std::string& text, std::string_view word,
                                char letter) {
  const std::size_t at = UpperAscii(text).find(word);
  if (at == std::string::npos) return;
  text.replace(at, word.size(), std::string{kSymbolOn, letter, kSymbolOff});
}

namespace {

// Draws units character by character: "^" raises an exponent, "_" lowers
// a subscript, bytes 5 and 6 switch the Symbol font on and off, and the
// characters of " ]*/\\-)" and the middle dot end a script.
class UnitsPen {
 public:
  UnitsPen(const SolutionMetrics& metrics, std::vector<DisplayItem>& items,
           RGBColour colour, int up, int down)
      : metrics_(metrics),
        items_(items),
        colour_(colour),
        up_(up),
        down_(down) {}

  void Step(char c);

  int x = 0;  // pixel position of the next character
  int y = 0;

 private:
  int Slot() const {
    if (symbol_) return small_ ? kSlotSmallSymbol : kSlotSymbol;
    return small_ ? kSlotSmall : kSlotNormal;
  }
  void Draw(char c);
  void EndScript();
  void CloseParen(char c);
  void OpenSuperscript();
  void OpenSubscript();

  const SolutionMetrics& metrics_;
  std::vector<DisplayItem>& items_;
  RGBColour colour_;
  int up_;    // rise of an exponent [pixels]
  int down_;  // drop of a subscript [pixels]
  bool super_ = false;
  bool sub_ = false;
  bool symbol_ = false;
  bool small_ = false;
  int depth_ = 0;                // parentheses open
  bool paren_in_super_ = false;  // the innermost opened in an exponent
  int last_width_ = 0;
  char previous_ = '\0';
};

void UnitsPen::Draw(char c) {
  const std::string_view s(&c, 1);
  DisplayItem item;
  item.Box = {x, y, x, y};
  item.Text = std::string(s);
  item.Slot = Slot();
  item.Colour = colour_;
  items_.push_back(std::move(item));
  last_width_ = metrics_.TextWidth(s, Slot());
  x += last_width_;
}

void UnitsPen::EndScript() {
  y += sub_ ? -down_ : up_;
  super_ = false;
  sub_ = false;
  small_ = false;
}

// An exponent opened inside the parentheses ends before ")", one opened
// outside them takes ")" with it.
void UnitsPen::CloseParen(char c) {
  --depth_;
  if (!super_) {
    Draw(c);
  } else if (!paren_in_super_) {
    EndScript();
    Draw(c);
  } else {
    Draw(c);
    EndScript();
  }
}

// An exponent after a subscript stands above it.
void UnitsPen::OpenSuperscript() {
  y -= up_;
  if (sub_) {
    sub_ = false;
    y -= down_;
    x -= last_width_;
  }
  super_ = true;
  small_ = true;
}

void UnitsPen::OpenSubscript() {
  if (sub_) {
    Draw(',');
    return;
  }
  sub_ = true;
  small_ = true;
  y += down_;
}

void UnitsPen::Step(char c) {
  static constexpr std::string_view kEnders = " ]*/\\-)";
  const char before = previous_;
  previous_ = c;
  if (c == kSymbolOn || c == kSymbolOff) {
    symbol_ = c == kSymbolOn;
    return;
  }
  if (c == '(') {
    ++depth_;
    paren_in_super_ = super_;
    Draw(c);
    return;
  }
  if (c == ')' && depth_ > 0) return CloseParen(c);
  if (c == '^') return OpenSuperscript();
  if (c == '_') return OpenSubscript();
  const bool exponent_sign = c == '-' && before == '^';
  const bool inside_super_paren = depth_ > 0 && paren_in_super_ && super_;
  const bool ender =
      kEnders.find(c) != std::string_view::npos || c == kMiddleDot;
  if (exponent_sign || !ender || inside_super_paren || (!super_ && !sub_)) {
    Draw(c);
    return;
  }
  if (c == ')') Draw(c);
  EndScript();
  if (c != ')') Draw(c);
}

}  // namespace

}  // namespace kyv

using namespace kyv;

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

std::string kyv::NiceUnitsText(std::int32_t func_no, std::string_view units) {
  if (units.empty()) return {};
  std::string text = BracketUnits(func_no, units);
  ReplaceAll(text, "**", "^");
  std::replace(text.begin(), text.end(), kUnaryMinusByte, '-');
  InsertExponentMarks(text);
  SymbolLetterForWord(text, "OHM", 'W');
  SymbolLetterForWord(text, "DELTA", 'D');
  return text;
}

void kyv::ConvertValueUnits(std::int32_t func_no, std::string_view from,
                            std::string_view to, Real& value) {
  if (to.empty()) return;
  if (from.empty()) {
    SetError(kErrConstantNoValue);
    return;
  }
  value = ConvertUnitValue(BracketUnits(func_no, from), to, value);
}

bool kyv::PartInUse(std::int32_t& var_no) {
  const BlockRec* block = G().CurrentBlock;
  const VariableRec* v =
      var_no > 0 && block ? VariableAt(*block, var_no) : nullptr;
  if (v && v->InUse != 0) return true;
  var_no = 0;
  return false;
}

std::string kyv::ComplexValueText(const VariableRec& first,
                                  const VariableRec* second,
                                  std::int32_t form) {
  const VariableRec* re = &first;
  const VariableRec* im = second;
  if (first.EType == RealImagType::imagPart) {
    std::swap(re, im);
    form = -1;
  }
  // An imaginary part without its real part shows alone.
  const DecForm re_form = re ? re->DisplayF : im->DisplayF;
  const Real re_v = re ? re->Value : 0.0L;
  const Real im_v = im ? im->Value : 0.0L;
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
  const bool hide_real =
      !re || (re_form.Style == DecStyle::Auto && std::fabs(re_v) < kNearZero &&
              im && std::fabs(im_v) > kNearZero);
  if (!hide_real) text = FormatValue(re_form, re_v) + " ";
  if (im && (im->DisplayF.Style != DecStyle::Auto ||
             std::fabs(im_v) >= kNearZero || form == -1)) {
    text += im_v < 0.0L ? "- " : "+ ";
    text += FormatValue(im->DisplayF, std::fabs(im_v)) + " ";
    text += G().ImagUnitChar;
  }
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
  const TableFormRec* table = g.TableForms[kParametricKind].get();
  if (!table || !u.OverTable || !g.FormatInfo.ShowSum) return {};
  if (TableRowNumber() <= 0 || TableRowNumber() != u.RunNo) return {};
  const MultipleTableRec* current = CurrentTableOf(*table);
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
  for (std::size_t i = 0; i < u.MeasuredVars.size(); ++i) {
    if (u.MeasuredVars[i] != var_no) continue;
    measured = true;
    if (i >= u.UncertaintyVarNo.size()) continue;
    const VariableRec* holder = VariableAt(main, u.UncertaintyVarNo[i]);
    if (holder) uncertainty = holder->Value;
  }
  if (v->RelativeUC) uncertainty *= v->Value;
  std::string text(1, kPlusMinus);
  text += FormatValue(v->DisplayF, uncertainty);
  if (!measured) text += IntegralUncertaintySuffix(var_no, v->DisplayF);
  return text;
}

void SolutionLayout::DrawNameAccent(char code, int x, int top, int w,
                                    char base_first) {
  const Globals& g = G();
  const int r1 = std::max(1, Scaled(1.0L));
  switch (code) {
    case '_': {
      // Capitals and tall letters reach the line's top; the bar sits above.
      const bool low = base_first >= 'a' && base_first <= 'z' &&
                       std::string_view("bdfhklt").find(base_first) ==
                           std::string_view::npos;
      const int y = top + (low ? line_height_ / 4 : r1);
      AddLine(x, y, x + w, y, kBlack, r1);
      return;
    }
    case '^': {
      const int rise = 3 * r1;
      AddLine(x + w / 4, top + rise, x + w / 2, top, kBlack, r1);
      AddLine(x + w / 2, top, x + (3 * w) / 4, top + rise, kBlack, r1);
      return;
    }
    case '~': {
      const int size = FontSizeToPoints(printing_ ? g.FormatInfo.PFontSizeNo
                                                  : g.FormatInfo.SFontSizeNo);
      AddText(x, top - RoundedInt(size * pratio_ * 1.25L / 2.0L), "~",
              kSlotNormal, kBlack);
      return;
    }
    default:
      break;
  }
  int r = Round(pratio_);
  if (!printing_ && g.FormatInfo.SFontSizeNo >= 5) r *= 2;
  if (printing_ && g.FormatInfo.PFontSizeNo >= 5) r = r * 3 / 2;
  const int middle = x + w / 2;
  auto dot = [&](int cx) {
    DisplayItem item;
    item.Kind = DisplayItemKind::Dot;
    item.Box = {cx, top, r, 0};
    item.Colour = kBlack;
    out_.Items.push_back(std::move(item));
  };
  if (code == '.') {
    dot(middle);
    return;
  }
  const int left = middle - (r + Round(pratio_));
  dot(left);
  dot(left + 2 * Round(pratio_) + 2 * r);
}

void SolutionLayout::DrawNamePiece(std::string_view piece, int x, int y, int& w,
                                   bool greek, RGBColour colour,
                                   bool subscript) {
  const int slot = subscript ? (greek ? kSlotSmallSymbol : kSlotSmall)
                             : (greek ? kSlotSymbol : kSlotNormal);
  AddText(x + w, y, piece, slot, colour);
  w += metrics_.TextWidth(piece, slot);
}

// The part of a name after its base, as `rest` (the text after the first
// "_"), drawn from pixel x + w on the line whose top is `top`.
void SolutionLayout::DrawNamePieces(std::string rest, int x, int top, int& w,
                                    bool /*greek*/, RGBColour colour) {
  const int d = HasSuperscripts ? 5 : 3;
  const int sub_y = top + line_height_ / d;
  const int sup_y = top - line_height_ / d - 1;
  if (!rest.empty() && rest.front() == '@') {
    // The letters after a leading DELTA stand on the base line.
    bool greek = false;
    const std::string head = DeltaRestHead(rest, greek);
    DrawNamePiece(head, x, top, w, greek, colour, /*subscript=*/false);
  }
  MoveSuperscriptFront(rest);
  bool after_accent = false;
  if (!rest.empty() && kAccentCodes.find(rest.front()) != std::string::npos) {
    DrawNameAccent(rest.front(), x, top, w, base_first_);
    after_accent = true;
    rest.erase(0, 1);
  }
  int sup_width = 0;
  bool has_sup = false;
  auto draw_superscript = [&](std::string_view text) {
    const int slot = text == "-" ? kSlotNormal : kSlotSmall;
    AddText(x + w, sup_y, text, slot, colour);
    sup_width = metrics_.TextWidth(text, slot);
    has_sup = true;
  };
  for (std::size_t u = rest.find('_'); u != std::string::npos;
       u = rest.find('_')) {
    const std::string piece = rest.substr(0, u);
    rest.erase(0, u + 1);
    if (!piece.empty() && piece.front() == kSuperscriptMark) {
      draw_superscript(std::string_view(piece).substr(1));
      continue;
    }
    bool greek = false;
    std::string text = FormattedPiece(piece, greek);
    if (!after_accent) text += ',';
    DrawNamePiece(text, x, sub_y, w, greek, colour, /*subscript=*/true);
    after_accent = false;
  }
  if (rest.empty()) return;
  if (rest.front() == kSuperscriptMark) {
    draw_superscript(std::string_view(rest).substr(1));
    return;
  }
  bool greek = false;
  const std::string text = FormattedPiece(rest, greek);
  const int before = w;
  if (after_accent) {
    DrawNamePiece(text, x, top, w, greek, colour, /*subscript=*/false);
  } else {
    DrawNamePiece(text, x, sub_y, w, greek, colour, /*subscript=*/true);
  }
  const int drawn = w - before;
  if (has_sup && drawn < sup_width) w += sup_width - drawn;
}

void SolutionLayout::DrawVarName(int& VarCol, int Line, std::string Name,
                                 int BC, int FC, int ColorInd) {
  if (!Name.empty() && Name.back() == ']') {
    Name.pop_back();
    const std::size_t open = Name.find('[');
    if (open != std::string::npos) Name[open] = '_';
  }
  bool greek = false;
  FormatVarNameStr(Name, greek);
  RewriteNameCodes(Name);
  int xw = 0;
  const bool subscripts = G().FormatInfo.ShowSubscripts;
  const std::size_t first = Name.find('_');
  if (first == std::string::npos || !subscripts) {
    WriteStr(VarCol, Line, Name, greek ? 5 : ColorInd, FC, BC, xw);
    VarCol += (char_width_ - 2 + SWidth) / char_width_;
    slot_ = kSlotNormal;
    return;
  }
  PrimeSuffixesToQuotes(Name, static_cast<int>(kShortTextCapacity));
  // A prime that took the name's first "_" keeps a "_" before it.
  if (Name.find('\'') != std::string::npos &&
      (first >= Name.size() || Name[first] != '_'))
    Name.insert(first, 1, '_');
  const std::size_t split = Name.find('_');
  const std::string base = Name.substr(0, split);
  const std::string rest =
      split == std::string::npos ? std::string() : Name.substr(split + 1);
  WriteStr(VarCol, Line, base, greek ? 5 : ColorInd, FC, BC, xw);
  int w = SWidth;
  base_first_ = base.empty() ? ' ' : base.front();
  const RGBColour colour = Coloured(FC > 0 ? FCIndexToColor(FC) : kBlack);
  DrawNamePieces(rest, ColumnX(VarCol), LineY(Line), w, greek, colour);
  VarCol += (char_width_ - 2 + w) / char_width_;
  slot_ = kSlotNormal;
}

void SolutionLayout::WriteNiceUnits(std::int32_t FuncNo, std::string_view Units,
                                    int& XW, int PVPos, bool AutoSetUnits,
                                    bool isAltUnits, int X) {
  if (Units.empty()) return;
  RGBColour colour = kBlue;
  if (AutoSetUnits) colour = kPurple;
  if (isAltUnits) colour = kAltUnitsBrown;
  UnitsPen pen(metrics_, out_.Items, Coloured(colour), Scaled(2.0L),
               Scaled(6.0L));
  pen.x = X * char_width_ + (printing_ ? left_margin_ : 0);
  pen.y = LineY(PVPos);
  for (const char c : NiceUnitsText(FuncNo, Units)) pen.Step(c);
  XW = pen.x;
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
  col += (SWidth + char_width_ - 1) / char_width_;
}

void SolutionLayout::WriteEntryUnits(const VariableRec& v, int& col, int line,
                                     int& xw) {
  if (G().FormatInfo.ShowSubscripts) {
    WriteNiceUnits(0, v.Units, xw, line, v.AutoSetUnits, false, col);
    return;
  }
  const std::string units = BracketUnits(0, v.Units);
  if (!units.empty()) WriteStr(col, line, units, 3, 0, 0, xw);
}

void SolutionLayout::WriteAltUnits(const VariableRec& v, int line, int& xw) {
  WriteAltUnitsOf(0, v.Value, v.Units, v.AltUnits, line, xw);
}

void SolutionLayout::WriteAltUnitsOf(std::int32_t func_no, Real value,
                                     std::string_view units,
                                     std::string_view alt_units, int line,
                                     int& xw) {
  ConvertValueUnits(func_no, units, alt_units, value);
  if (HasErrorOrWarning(ErrorState())) {
    ClearError();
    return;
  }
  int x = xw + char_width_;
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string text = "{" + FormatValue(kAltUnitsForm, value);
  KYV_GCC12_STRING_WARNINGS_ON
  WriteStr(x, line, text, 11, 0, 0, x);
  const int col = (char_width_ / 2 + x) / char_width_ + 1;
  WriteNiceUnits(func_no, alt_units, x, line, false, true, col);
  xw = x + 1;
  WriteStr(xw, line, "}", 11, 0, 0, xw);
}

// The value part of an entry: quoted text, complex value or number.
static std::string EntryValueText(const BlockRec& block, const VariableRec& v,
                                  const VariableRec* partner, std::int32_t CS) {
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
  WriteEntryValue(text.substr(0, angle), col, line, color_ind, FC);
  WriteEntryValue(std::string_view(&kSymbolAngle, 1), col, line, 5, FC);
  WriteEntryValue(text.substr(angle + 1), col, line, color_ind, FC);
}

// The entry's rectangle from its start column and the pixel end of its
// last part, with its underline, frame, background and selection.
void SolutionLayout::FinishEntry(VariableRec& v, int col, int line, int xw,
                                 std::int32_t BC, std::int32_t Hilite,
                                 std::size_t first_item) {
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
    std::rotate(out_.Items.begin() + static_cast<std::ptrdiff_t>(first_item),
                out_.Items.end() - 1, out_.Items.end());
  }
  if (!printing_ && !to_clip_ && selected) {
    AddBox(DisplayItemKind::Invert, box, kBlack);
    Inverted = true;
  }
}

bool SolutionLayout::WriteVariableEntry(BlockRec& block, std::int32_t var_no,
                                        int col, int line) {
  VariableRec* v = VariableAt(block, var_no);
  if (!v) return false;
  const std::int32_t code = v->Show < 0 ? -v->Show : v->Show;
  std::int32_t FC = 0, BC = 0, Hilite = 0, CS = 0;
  UnpackFormatCode(code, FC, BC, Hilite, CS);
  if (Hilite == kHiliteHidden) return false;
  std::int32_t partner = block.doComplex ? v->PVarNo : 0;
  const bool paired = block.doComplex && PartInUse(partner);
  if (paired && v->EType != RealImagType::realPart) return false;
  if (doSelectAll) {
    v->Show = -code;
    LastSelVarNo = var_no;
  }
  const int fc = IsGreyVar(*v) ? 6 : FC;
  const int color_ind = Hilite == kHiliteBold ? 6 : 1;
  const std::size_t first_item = out_.Items.size();
  int c = col;
  std::string name = v->Name;
  if (!name.empty() && name.front() == '@') {
    // A module copy shows under its call's heading by its own name.
    std::int32_t block_no = 0;
    std::int32_t call_no = 0;
    SplitModuleVarName(name, block_no, call_no);
  }
  if (paired && name.size() >= 2) name.resize(name.size() - 2);
  DrawVarName(c, line, name, BC, fc, color_ind);
  const VariableRec* other = paired ? VariableAt(block, partner) : nullptr;
  Real uncertainty = 0.0L;
  WriteEntryText(" = " + EntryValueText(block, *v, other, CS) +
                     UncertaintyText(var_no, uncertainty) + " ",
                 c, line, color_ind, fc);
  int xw = c * char_width_;
  if (!v->isStringVar) {
    WriteEntryUnits(*v, c, line, xw);
    if (!v->AltUnits.empty() && !G().UncertaintyResults.Shown &&
        !HasErrorOrWarning(ErrorState()))
      WriteAltUnits(*v, line, xw);
  }
  FinishEntry(*v, col, line, xw, BC, Hilite, first_item);
  return true;
}
