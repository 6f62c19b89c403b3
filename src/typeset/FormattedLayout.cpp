// FormattedLayout.cpp - the typesetter: the walk over an equation's postfix
// code with a stack of item chains, and the group operations every
// construct uses (append, shift, head, centre line, align, shrink, the
// operator and sum tests, parentheses).
#include "typeset/FormattedLayout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ConstantRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "typeset/FormattedChain.h"
#include "units/NamedConstants.h"

namespace kyv {

namespace {

// Longest item text in chars. CutItemText drops what goes beyond it, and the name-formatting
// routines are given the same limit, so text is measured at the length that is kept.
constexpr std::size_t kFormattedLayoutItemTextCapacity = 30;
// PI compiles to this constant, which is shown as the letter.
constexpr Real kPiConstant = std::numbers::pi_v<Real>;
// The test against this is strict: a magnitude of exactly 1000000 still takes the digit search in
// TypesetNumberText, only larger ones take the floating form.
constexpr Real kFloatingAbove = 1000000.0L;
constexpr int kFewestDigits = 2;
constexpr int kMostDigits = 8;
constexpr int kFallbackDigits = 4;
constexpr int kFloatingDigits = 5;

// Walks the items outside exponent groups: from an item marked 12 up to
// the one marked -12 nothing counts.
template <typename Visit>
void ForEachOutsideExponents(const SItemRec* chain, Visit visit) {
  // A one-item exponent never sets this, since its only mark is the closing one; the branch for
  // that mark must therefore skip the item itself as well as end the group.
  bool inside = false;
  for (const SItemRec* p = chain; p; p = p->next.get()) {
    if (p->Operator == kOpExponent) {
      inside = true;
      continue;
    }
    // A one-item exponent carries only the closing mark.
    if (p->Operator == -kOpExponent) {
      inside = false;
      continue;
    }
    if (!inside) visit(*p);
  }
}

// Height on which neighbours are lined up. A lone item gives the middle of its box. A longer chain
// gives the middle of the union of its items with width, exponents left out, so x with a raised 2
// still lines up on the x.
int CentreLine(const SItemRec* chain, int sY) {
  if (!chain->next) return (chain->Box.Top + chain->Box.Bottom) / 2;
  bool any = false;
  Rect32 r;
  const SItemRec* widest_bar = nullptr;
  ForEachOutsideExponents(chain, [&](const SItemRec& p) {
    if (p.Width <= 0) return;
    if (!any) r = p.Box;
    formatted_chain::Unite(r, p.Box);
    any = true;
    if (p.SpecialChar == kItemFractionBar &&
        (!widest_bar || p.Width > widest_bar->Width))
      widest_bar = &p;
  });
  // With nothing of positive width outside exponents, r was never set, so the first item's box
  // stands in.
  if (!any) r = chain->Box;
  // The widest fraction bar decides, the first one on a tie. The offset matches Fraction: with a
  // FontHeight of 16 and sY of 1 its line lies at top + 12 - 3, that is 9 below the bar's Top, so
  // operands beside a fraction centre on the line and not on the middle of numerator and
  // denominator.
  if (widest_bar) return widest_bar->Box.Top + 9 * sY;
  return (r.Top + r.Bottom) / 2;
}

// Moves only `chain`, by the difference of the two centre lines; `to` keeps its place. Horizontal
// positions do not change, so callers set those separately.
void Align(SItemRec* chain, const SItemRec* to, int sY) {
  formatted_chain::ShiftDown(chain, CentreLine(to, sY) - CentreLine(chain, sY));
}

// Used on the parts of built-up fractions, on exponents, radicands and absolute-value arguments,
// so that these groups hold no breakable items. The inline fraction keeps its marks.
void ClearBreakMarks(SItemRec* chain) {
  for (SItemRec* p = chain; p; p = p->next.get())
    if (p->SpecialChar == kItemBreakable) p->SpecialChar = kItemText;
}

// A text parenthesis counts only when it is the item's whole text; one inside a longer text does
// not change the depth.
bool OpensGroup(const SItemRec& p) {
  return p.S == "(" || p.SpecialChar == kItemOpenParen ||
         p.SpecialChar == 5;
}
bool ClosesGroup(const SItemRec& p) {
  return p.S == ")" || p.SpecialChar == kItemCloseParen ||
         p.SpecialChar == 6;
}

// An operator outside every parenthesis. Drawn parentheses count like
// text ones, so a group already enclosed is not enclosed twice.
bool HasTopLevelOperator(const SItemRec* chain) {
  // An empty chain answers false, which Power relies on when nothing follows a function name.
  // Exponent marks are not operators here: a raised to 2 needs no parentheses, a + b does, and ( a
  // + b ) does not because its plus is met at depth 1.
  int depth = 0;
  for (const SItemRec* p = chain; p; p = p->next.get()) {
    if (OpensGroup(*p)) {
      ++depth;
    } else if (ClosesGroup(*p)) {
      --depth;
    } else if (depth == 0 && p->Operator != 0 &&
               std::abs(p->Operator) != kOpExponent) {
      return true;
    }
  }
  return false;
}

// Whether a plus or minus shows at the top of the chain: a parenthesis
// opened before the first plus or minus hides what it holds.
bool PassesSumTest(const SItemRec* chain) {
  // Traces: a + b gives true. ( a + b ) sets early_open, then answer at the plus, and the closing
  // parenthesis takes the answer back to false. ( a + b ) + c ends true through the second plus.
  // In a + ( b + c ) the first sign is already met, so the parenthesis hides nothing.
  bool answer = false;
  bool met = false;
  bool early_open = false;
  bool ended_closing = false;
  int depth = 0;
  for (const SItemRec* p = chain; p; p = p->next.get()) {
    ended_closing = false;
    if (OpensGroup(*p)) {
      // Only a parenthesis at depth 0 before any sign starts hiding; nested ones just change the
      // depth, and the outer one's close ends the hiding.
      if (!met && depth == 0) early_open = true;
      ++depth;
    } else if (ClosesGroup(*p)) {
      --depth;
      ended_closing = true;
      if (early_open && depth == 0) {
        answer = false;
        early_open = false;
      }
    } else if (p->Operator == kOpPlus || p->Operator == kOpMinus) {
      answer = true;
      met = true;
    }
  }
  // Reached when the chain ends on a closing parenthesis while the early one is still open, that
  // is with unbalanced parentheses; the signs met inside then do not count.
  if (ended_closing && early_open) return false;
  return answer;
}

// A plus or minus outside drawn parentheses (text ones are not counted).
bool HasSumOutsideDrawnParens(const SItemRec* chain) {
  // The depth is updated before the sign test on the same item. A null chain gives false.
  int depth = 0;
  for (const SItemRec* p = chain; p; p = p->next.get()) {
    if (p->SpecialChar == kItemOpenParen) ++depth;
    if (p->SpecialChar == kItemCloseParen) --depth;
    if (depth == 0 && (p->Operator == kOpPlus || p->Operator == kOpMinus))
      return true;
  }
  return false;
}

// Scales positions as well as sizes, about the origin and not about the chain's own corner, so
// callers place the chain again afterwards. A box from 8 to 24 becomes 7 to 21 with a width of 14.
// Edges that touched still touch, since equal coordinates round alike.
void Shrink(SItemRec* chain) {
  for (SItemRec* p = chain; p; p = p->next.get()) {
    // Sizes of 5 or less stay as they are, which also keeps the -1 that Power looks for when it
    // steps to a function name.
    if (p->Size > 5) p->Size -= 3;
    p->Box.Left = p->Box.Left * 7 / 8;
    p->Box.Top = p->Box.Top * 7 / 8;
    p->Box.Right = p->Box.Right * 7 / 8;
    p->Box.Bottom = p->Box.Bottom * 7 / 8;
    p->Width = p->Box.Right - p->Box.Left;
  }
}

bool IsSingleDigit(const SItemRec* chain) {
  return !chain->next && chain->S.size() == 1 && chain->S[0] >= '0' &&
         chain->S[0] <= '9';
}

// Sets the chain's left edge to `left`.
void MoveLeftTo(SItemRec* chain, int left) {
  // The shift is measured from the first item's box and applied to the whole chain, so the spacing
  // between items is kept.
  formatted_chain::ShiftRight(chain, left - chain->Box.Left);
}

std::string CutItemText(std::string text) {
  if (text.size() > kFormattedLayoutItemTextCapacity)
    text.resize(kFormattedLayoutItemTextCapacity);
  return text;
}

// Changes the first occurrence only and leaves the string alone when there is none.
void ReplaceFirst(std::string& s, std::string_view from, std::string_view to) {
  const std::size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
}

}  // namespace

SItemRec::~SItemRec() {
  // Frees the chain in a loop. Left to the members, each item's destructor would call the next
  // one's, and a long chain would use stack in proportion to its length. Here an item has already
  // given up its `next` when it is destroyed.
  SItemChain rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

// Picks a digit format by magnitude, then tidies the exponent in an order that matters. With a
// point as separator, 3.00000E+07 becomes 3.E+07 by dropping zeros, 3.E+7 by shortening the
// exponent, 3E+7 by dropping the bare point and 3E7 at the end.
std::string TypesetNumberText(Real value) {
  std::string text;
  if (std::fabs(value) > kFloatingAbove) {
    text = FormatNumber({DecStyle::FloatDecimal, kFloatingDigits}, value);
    std::size_t e = text.find_first_of("Ee");
    // Removes mantissa zeros just before the exponent letter. The index moves back with each erase
    // so that it keeps pointing at that letter.
    while (e != std::string::npos && e > 0 && text[e - 1] == '0') {
      text.erase(e - 1, 1);
      --e;
    }
  } else {
    // Takes the fewest digits whose text reads back as exactly the same value, so a short decimal
    // shows without needless digits.
    for (int d = kFewestDigits; d <= kMostDigits && text.empty(); ++d) {
      std::string t = AutoStyleText(value, d);
      Real back = 0;
      if (StrToExtended(t, back) && back == value) text = t;
    }
    // A value such as 1/3 never reads back equal within the tried digits and gets the fallback
    // count, so its text is rounded.
    if (text.empty()) text = AutoStyleText(value, kFallbackDigits);
  }
  for (char& c : text)
    if (c == 'e') c = 'E';
  ReplaceFirst(text, "E-0", "E-");
  const std::size_t plus0 = text.find("E+0");
  // An exponent of just E+0 is removed whole; otherwise one leading zero goes, as in E+07 to E+7.
  if (plus0 != std::string::npos) {
    if (plus0 + 3 == text.size())
      text.erase(plus0);
    else
      text.erase(plus0 + 2, 1);
  }
  ReplaceFirst(text, std::string(1, SettingsState().DecimalSeparator) + "E",
               "E");
  ReplaceFirst(text, "E+", "E");
  // Catches a zero exponent written with two digits: E+00 became E+0 and then E0 in the steps
  // above.
  if (text.size() >= 2 && text.ends_with("E0")) text.resize(text.size() - 2);
  return text;
}

// Strips outer brackets and, when subscripts are shown, turns the first caret into a raised part
// between kRaiseOn and kRaiseOff. So m^2/s is raised from the 2 and lowered again before the
// slash. Later carets stay as text.
std::string TypesetUnitsText(std::string_view units) {
  std::string t(TrimBlanksAndControls(units));
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
    t = std::string(TrimBlanksAndControls(t.substr(1, t.size() - 2)));
  if (!SettingsState().FormatInfo.ShowSubscripts) return t;
  const std::size_t caret = t.find('^');
  if (caret == std::string::npos) return t;
  t[caret] = kRaiseOn;
  // A slash, plus or minus after the caret keeps the parentheses: m^(1/2) stays enclosed, while
  // m^(2) loses them and shows a plain raised 2.
  const bool has_break = t.find_first_of("/+-", caret) != std::string::npos;
  if (caret + 1 < t.size() && t[caret + 1] == '(' && t.back() == ')' &&
      !has_break) {
    t.pop_back();
    t.erase(caret + 1, 1);
  }
  int depth = 0;
  for (std::size_t i = caret + 1; i < t.size(); ++i) {
    const char c = t[i];
    // The test below uses the character read before this replacement, so a unary minus shows as a
    // minus sign without ending the raised part.
    if (c == kUnaryMinusMark) t[i] = '-';
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Separators inside parentheses belong to the exponent, so only one at depth 0 ends it.
    if (depth != 0) continue;
    if (c == '\t' || c == ' ' || c == '*' || c == '-' || c == '/' ||
        c == ']' || c == kMiddleDot) {
      t.insert(i, 1, kRaiseOff);
      break;
    }
  }
  // With no separator found, the raised part runs to the end and is closed there, so kRaiseOn
  // always has its partner.
  if (t.find(kRaiseOff) == std::string::npos) t.push_back(kRaiseOff);
  return t;
}

FormattedTypesetter::FormattedTypesetter(const TypesetMetrics& metrics)
    : metrics_(metrics) {}

// The block set on the typesetter wins, then the current block, then the main block. The result
// can be null, and NameItem checks for that.
const BlockRec* FormattedTypesetter::BlockShown() const {
  if (Block) return Block;
  const Globals& g = G();
  return g.CurrentBlock ? g.CurrentBlock : g.MainBlock;
}

// Converts points to pixels at 96 per inch in whole numbers: 10 points give 960 / 72 = 13.
// FontSize must be set before the height is measured, and the height before the pitch: a height of
// 16 gives a pitch of 13.
void FormattedTypesetter::SetupFonts(int points, int avg_char_width) {
  FontSize = std::min(points * 96 / 72, kLargestFontSize);
  FontHeight = metrics_.TextHeight(FontSize, kItemStylePlain);
  PrintLinePitch = FontHeight * 3 / 4 + 1;
  IndentIf = 3 * avg_char_width;
}

// Adds up single characters, so kerning plays no part. Format marks add no width but switch the
// smaller size on and off, and accent markers are taken out first, the first one of each kind.
int FormattedTypesetter::MeasureWidth(std::string_view text, int size,
                                      int style) const {
  std::string s(text);
  if (s.find('\\') != std::string::npos) {
    for (std::string_view marker : {"\\.", "\\:", "\\*", "\\_", "\\^", "\\~"})
      ReplaceFirst(s, marker, "");
  }
  int width = 0;
  bool small = false;
  for (const char c : s) {
    // Nothing from a vertical bar on is counted.
    if (c == '|') break;
    if (c == '_' || c == kRaiseOn || c == kBracketSubOn) {
      small = true;
      continue;
    }
    if (c == kRaiseOff || c == kBracketSubOff || c == ']') {
      small = false;
      continue;
    }
    if (c == kBlueOn || c == kBlueOff) continue;
    const int w = metrics_.TextWidth(std::string_view(&c, 1), size, style);
    // Small characters are scaled one by one with rounding down: a width of 7 counts as 6.
    width += small ? w * 8 / 9 : w;
  }
  return width;
}

// Builds one item at x = 0 and at the current vpos_; callers then move it into place. The text is
// changed and cut before it is measured, so the width fits what is kept.
SItemChain FormattedTypesetter::NewSItem(std::string_view text, int size,
                                         int style) {
  auto item = std::make_unique<SItemRec>();
  std::string s(text);
  int dashes = 0;
  // Text that starts with kBlueOn, as the units from JoinUnits do, keeps its hyphens; elsewhere
  // they become en dashes, and each one replaced widens the item by 2 * ScaleX.
  if (s.empty() || s.front() != kBlueOn) {
    for (char& c : s) {
      if (c != '-') continue;
      c = kEnDash;
      ++dashes;
    }
  }
  // Only a name with "_" can carry a prime suffix.
  if (s.find('_') != std::string::npos)
    PrimeSuffixesToQuotes(s,
                          static_cast<int>(kFormattedLayoutItemTextCapacity));
  item->S = CutItemText(std::move(s));
  item->Size = size;
  item->Style = style;
  item->Font = FontNo;
  item->Height = size == -1 ? FontHeight : metrics_.TextHeight(size, style);
  // Must come before the box is set, so that Height and the box agree.
  if (item->Height == 15) item->Height = 16;
  // An empty text gets neither margin nor measured width. Callers that use one as a bar,
  // parenthesis or spacer set the width themselves.
  if (!item->S.empty())
    item->Width = 3 * ScaleX + MeasureWidth(item->S, size, style) +
                  2 * ScaleX * dashes;
  item->Box = {0, vpos_, item->Width, vpos_ + item->Height};
  return item;
}

void FormattedTypesetter::AlignTo(SItemRec* chain, const SItemRec* to) const {
  Align(chain, to, ScaleY);
}

bool FormattedTypesetter::IsSingleDigitChain(const SItemRec* chain) {
  return IsSingleDigit(chain);
}

bool FormattedTypesetter::PassesSumTestChain(const SItemRec* chain) {
  return PassesSumTest(chain);
}

// Gives the rightmost edge counted from x = 0, not the extent: an item at 10 with a width of 20
// gives 30. Callers subtract the chain's left edge to get its own width. Items without a positive
// size are passed over.
int FormattedTypesetter::GetWidth(const SItemRec* chain) {
  int width = 0;
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) width = std::max(width, p->Box.Left + p->Width);
  return width;
}

// Exponents are left out, so a raised part does not by itself make the parentheses around a group
// taller. If no item counts, the first box is used.
int FormattedTypesetter::GetHeight(const SItemRec* chain) {
  if (!chain) return 0;
  bool any = false;
  Rect32 r;
  ForEachOutsideExponents(chain, [&](const SItemRec& p) {
    if (p.Size <= 0) return;
    if (!any) r = p.Box;
    formatted_chain::Unite(r, p.Box);
    any = true;
  });
  if (!any) r = chain->Box;
  return r.Bottom - r.Top;
}

void FormattedTypesetter::ShiftV(SItemRec* chain, int amount) {
  formatted_chain::ShiftDown(chain, amount);
}

// Takes ownership of the chain and returns it enclosed. The first item's box is used as the extent
// of the whole chain, so it must be a lone item or a group whose first box spans the rest.
SItemChain FormattedTypesetter::Parenthesize(SItemChain chain) {
  const int h = GetHeight(chain.get());
  SItemChain open;
  SItemChain close;
  // Only a chain within one pixel of the normal text height gets text parentheses; other heights
  // get drawn ones.
  if (std::abs(h - FontHeight) < 2) {
    open = NewSItem("(", FontSize, kItemStylePlain);
    open->Width += ScaleX;
    close = NewSItem(")", FontSize, kItemStylePlain);
  } else {
    // A fifth of the height, but at least 7 * ScaleX: at scale 1 a height of 50 gives 10 and a
    // height of 30 gives 7.
    const int w = std::max(h / 5, 7 * ScaleX);
    open = NewSItem("", h, kItemStylePlain);
    close = NewSItem("", FontSize, kItemStylePlain);
    for (SItemRec* p : {open.get(), close.get()}) {
      p->Height = h;
      p->Width = w;
      p->SpecialChar = doConvertBars ? kItemConvertBar : kItemOpenParen;
    }
    if (!doConvertBars) close->SpecialChar = kItemCloseParen;
  }
  // Copied before the chain is shifted, because the opening parenthesis takes over the chain's old
  // left edge.
  const Rect32 head = chain->Box;
  open->Box = {head.Left, head.Bottom - h, head.Left + open->Width,
               head.Bottom};
  formatted_chain::ShiftRight(chain.get(), open->Width);
  // Read after the shift, so it already includes the room made for the opening parenthesis.
  const int right = chain->Box.Right + ScaleX;
  close->Box = {right, head.Bottom - h, right + close->Width, head.Bottom};
  formatted_chain::Append(open, std::move(chain));
  formatted_chain::Append(open, std::move(close));
  return formatted_chain::Group(std::move(open), FontNo);
}

// Chains a narrow spacer, the operand, a blank and the units in that order. With an empty units
// text the last two are still added, as empty items.
SItemChain FormattedTypesetter::JoinUnits(SItemChain operand,
                                          std::string_view units_text,
                                          bool of_constant) {
  std::string text;
  if (!units_text.empty()) {
    text.push_back(kBlueOn);
    if (of_constant) text.push_back(' ');
    text += "[";
    text += units_text;
    text += "]";
    text.push_back(kBlueOff);
  }
  SItemChain units = NewSItem(text, FontSize, kItemStylePlain);
  units->SpecialChar = kItemUnits;
  SItemChain sep = NewSItem(text.empty() ? "" : " ", FontSize, kItemStylePlain);
  const int right = operand->Box.Right;
  MoveLeftTo(sep.get(), right);
  sep->Box.Right = right + sep->Width;
  Align(sep.get(), operand.get(), ScaleY);
  MoveLeftTo(units.get(), sep->Box.Right);
  Align(units.get(), sep.get(), ScaleY);
  SItemChain lead = NewSItem("", FontSize, kItemStyleBold);
  // The spacer takes the operand's present left edge, so this must happen before the operand is
  // shifted right by the same 2 * ScaleX.
  lead->Width = 2 * ScaleX;
  lead->Box.Left = operand->Box.Left;
  lead->Box.Right = lead->Box.Left + lead->Width;
  Align(lead.get(), operand.get(), ScaleY);
  formatted_chain::Append(operand, std::move(sep));
  formatted_chain::Append(operand, std::move(units));
  formatted_chain::ShiftRight(operand.get(), 2 * ScaleX);
  formatted_chain::Append(lead, std::move(operand));
  return formatted_chain::Group(std::move(lead), FontNo);
}

// The comparison with pi is exact, so a nearby value shows as digits. The letter is returned
// before the units are looked at, so pi carries none.
SItemChain FormattedTypesetter::NumberItem(Real value, std::int32_t units_no) {
  if (value == kPiConstant) {
    SItemChain pi = NewSItem("p", FontSize, kItemStyleGreek);
    pi->SpecialChar = kItemPi;
    return pi;
  }
  const std::string text = TypesetNumberText(value);
  SItemChain item = NewSItem(text, FontSize, kItemStylePlain);
  if (text.find('E') != std::string::npos) {
    item->SpecialChar = kItemENotation;
    // The text keeps its E, but the width allows for "x10 " in its place, and the box grows by 2 *
    // ScaleY above and below.
    item->Width = item->Width +
                  metrics_.TextWidth("x10 ", FontSize, kItemStylePlain) + ScaleX -
                  metrics_.TextWidth("E", FontSize, kItemStylePlain);
    item->Box.Right = item->Box.Left + item->Width;
    item->Box.Top -= 2 * ScaleY;
    item->Box.Bottom += 2 * ScaleY;
  }
  if (!ShowConstantUnits || units_no <= 0) return item;
  std::string units = StringTableText(units_no);
  // The search ignores case, while the replacement is made in the original text: kOhm keeps its k,
  // and the other letters become a W between the Greek marks.
  const std::size_t ohm = UpperAscii(units).find("OHM");
  if (ohm != std::string::npos)
    units.replace(ohm, 3, std::string{kGreekOn, 'W', kGreekOff});
  return JoinUnits(std::move(item), TypesetUnitsText(units), true);
}

// Formats the subscript part of `s` from `from` to the next "_" (or the
// end) as a name; true when it became a Greek letter.
static bool FormatSubscriptPart(std::string& s, std::size_t from) {
  // A missing "_" makes the part run to the end. Only a part that became Greek is written back;
  // any other formatting of it is dropped with the local copy.
  const std::size_t end = s.find('_', from);
  const std::size_t len =
      end == std::string::npos ? std::string::npos : end - from;
  std::string part = s.substr(from, len);
  bool greek = false;
  FormatVarName(part, static_cast<int>(kFormattedLayoutItemTextCapacity),
                greek);
  if (greek) s.replace(from, len == std::string::npos ? s.size() : len, part);
  return greek;
}

SItemChain FormattedTypesetter::NameItem(std::string name,
                                         std::string_view units,
                                         bool greek_ok) {
  const bool subscripts = SettingsState().FormatInfo.ShowSubscripts;
  // An index is shown as a subscript: x[i] loses its last bracket and becomes x_i before the name
  // is formatted.
  if (subscripts && name.ends_with(']')) {
    name.pop_back();
    const std::size_t open = name.find('[');
    if (open != std::string::npos) name[open] = '_';
  }
  bool greek = false;
  FormatVarName(name, static_cast<int>(kFormattedLayoutItemTextCapacity),
                greek);
  bool greek1 = false;
  bool greek2 = false;
  const std::size_t first = name.find('_');
  if (subscripts && first != std::string::npos && first + 1 < name.size() &&
      name[first + 1] != '@') {
    greek1 = FormatSubscriptPart(name, first + 1);
    // Searched again after the first part was formatted, since replacing it can change the length
    // and move the second "_".
    const std::size_t second = name.find('_', first + 1);
    if (second != std::string::npos && second + 1 < name.size())
      greek2 = FormatSubscriptPart(name, second + 1);
  }
  SItemChain item = NewSItem(
      name, FontSize, greek && greek_ok ? kItemStyleGreek : kItemStylePlain);
  item->IsGreek1 = greek1;
  item->IsGreek2 = greek2;
  // Tested on the item's text, where NewSItem has already turned hyphens into en dashes.
  item->OperatorisSubscript =
      item->S.find_first_of("-+*/\x96") != std::string::npos;
  if (!ShowVariableUnits || units.empty()) return item;
  std::string shown(units);
  if (shown.size() > 1 && shown.back() == '$') {
    // Units named by a string variable: its string, "-" while it has none.
    const BlockRec* block = BlockShown();
    const VariableRec* s =
        block ? VariableAt(*block, GetVarNo(*block, shown)) : nullptr;
    // The string variable's value is rounded to a number in the string table. No block, no such
    // variable, a value that does not fit or one below 1 all show as "-".
    const std::optional<std::int32_t> n =
        s ? RoundToInt32(s->Value) : std::nullopt;
    shown = !n || *n < 1 ? std::string("-") : StringTableText(*n);
  }
  return JoinUnits(std::move(item), TypesetUnitsText(shown), false);
}

// An operand with a sum is enclosed first, so the minus applies to all of it: a + b becomes -(a +
// b). The dash takes the operand's old left edge, and the operand moves right by the dash's width.
SItemChain FormattedTypesetter::UnaryMinus(SItemChain arg) {
  if (HasSumOutsideDrawnParens(arg.get())) arg = Parenthesize(std::move(arg));
  SItemChain dash = NewSItem(std::string(1, kEnDash), FontSize, kItemStylePlain);
  dash->Width += 2 * ScaleX;
  MoveLeftTo(dash.get(), arg->Box.Left);
  dash->Box.Right = dash->Box.Left + dash->Width;
  Align(dash.get(), arg.get(), ScaleY);
  formatted_chain::ShiftRight(arg.get(), dash->Width);
  formatted_chain::Append(dash, std::move(arg));
  return formatted_chain::Group(std::move(dash), FontNo);
}

// The inline form sets N, slash and D side by side on N's centre line. The built-up form stacks
// them and chains numerator, bar, denominator in that order, with the bar placed from N's position
// before N moves.
SItemChain FormattedTypesetter::Fraction(SItemChain N, SItemChain D,
                                         bool inline_form) {
  const int sX = ScaleX;
  const int sY = ScaleY;
  if (inline_form) {
    SItemChain slash = NewSItem(" / ", FontSize, kItemStylePlain);
    slash->Operator = kOpInlineSlash;
    slash->Width += 2 * sX;
    MoveLeftTo(slash.get(), N->Box.Right + sX);
    slash->Box.Right = slash->Box.Left + slash->Width;
    Align(slash.get(), N.get(), sY);
    MoveLeftTo(D.get(), slash->Box.Right);
    Align(D.get(), N.get(), sY);
    formatted_chain::Append(N, std::move(slash));
    formatted_chain::Append(N, std::move(D));
    return formatted_chain::Group(std::move(N), FontNo);
  }
  ClearBreakMarks(N.get());
  ClearBreakMarks(D.get());
  const int wn = GetWidth(N.get()) - N->Box.Left;
  const int wd = GetWidth(D.get()) - D->Box.Left;
  SItemChain bar = NewSItem("", FontSize, kItemStylePlain);
  bar->SpecialChar = kItemFractionBar;
  bar->Operator = kOpFractionBar;
  // Widths of 20 and 30 at scale 1 give a bar of 34; the numerator then moves in by 7 and the
  // denominator by 2, so both are centred.
  bar->Width = std::max(wn, wd) + 4 * sY;
  bar->Height = sX;
  const int left = N->Box.Left;
  const int top = N->Box.Bottom - FontHeight;
  bar->Box = {left, top, left + bar->Width, top + sY};
  // The bar is drawn 3 * sY above three quarters of the text height below
  // its top: the numerator ends there, the denominator starts below it.
  const int line = top + FontHeight * 3 / 4 - 3 * sY;
  formatted_chain::ShiftDown(
      N.get(), line - sY - formatted_chain::ChainUnion(N.get()).Bottom);
  MoveLeftTo(N.get(), left + (bar->Width - wn) / 2);
  formatted_chain::ShiftDown(
      D.get(), line + 2 * sY - formatted_chain::ChainUnion(D.get()).Top);
  MoveLeftTo(D.get(), left + (bar->Width - wd) / 2);
  formatted_chain::Append(N, std::move(bar));
  formatted_chain::Append(N, std::move(D));
  SItemChain head = formatted_chain::Group(std::move(N), FontNo);
  head->SpecialChar = kItemFractionHead;
  return head;
}

// The exponent is shrunk and enclosed before it is marked and placed, because both steps change
// its size and which items are its first and last.
SItemChain FormattedTypesetter::Power(SItemChain B, SItemChain E) {
  const int sY = ScaleY;
  ClearBreakMarks(E.get());
  Shrink(E.get());
  if (HasTopLevelOperator(E.get())) {
    E = Parenthesize(std::move(E));
    formatted_chain::ShiftRight(E.get(), -1);
  }
  E->Operator = kOpExponent;
  // For a one-item exponent this overwrites the opening mark just set, which is the form
  // ForEachOutsideExponents expects.
  formatted_chain::Last(E.get())->Operator = -kOpExponent;
  // The power of a function call goes on the function's name: sin²(x).
  SItemRec* name = B.get();
  while (name && name->Size == -1) name = name->next.get();
  // An operator outside parentheses after the name means the base is more than the call, so sin(x)
  // + 1 takes the ordinary path and is enclosed.
  if (name && name->UnaryFunction && !HasTopLevelOperator(name->next.get())) {
    MoveLeftTo(E.get(), name->Box.Right);
    formatted_chain::ShiftDown(
        E.get(), name->Box.Top + 3 * sY - CentreLine(E.get(), sY));
    // The argument is detached so that the exponent can go between it and the name; it is moved to
    // the exponent's right edge before the pieces are joined again.
    SItemChain rest = std::move(name->next);
    if (rest)
      formatted_chain::ShiftRight(
          rest.get(),
          formatted_chain::ChainUnion(E.get()).Right - rest->Box.Left);
    formatted_chain::Append(E, std::move(rest));
    name->next = std::move(E);
    return formatted_chain::Group(std::move(B), FontNo);
  }
  if (HasTopLevelOperator(B.get())) B = Parenthesize(std::move(B));
  const Rect32 base = formatted_chain::ChainUnion(B.get());
  MoveLeftTo(E.get(), base.Right);
  formatted_chain::ShiftDown(E.get(),
                             base.Top + 3 * sY - CentreLine(E.get(), sY));
  const int centre = CentreLine(B.get(), sY);
  const int bottom = formatted_chain::ChainUnion(E.get()).Bottom;
  // Keeps a tall exponent from hanging beside the base: with a centre of 20 and sY of 1, a bottom
  // of 23 stays, while one of 26 is lifted by 6 to end on the centre line.
  if (bottom > centre + 3 * sY)
    formatted_chain::ShiftDown(E.get(), centre - bottom);
  formatted_chain::Append(B, std::move(E));
  return formatted_chain::Group(std::move(B), FontNo);
}

// The sign's box encloses the argument, and its slanted part needs room in proportion to the
// height: an argument 16 high at scale 1 gives h = 19 and an indent of 11.
SItemChain FormattedTypesetter::Radical(SItemChain arg) {
  ClearBreakMarks(arg.get());
  SItemChain radical = NewSItem("", FontSize, kItemStylePlain);
  radical->SpecialChar = kItemRadical;
  const Rect32 box = formatted_chain::ChainUnion(arg.get());
  radical->Box = {box.Left, box.Top - 2 * ScaleY, box.Right,
                  box.Bottom + ScaleY};
  const int h = radical->Box.Bottom - radical->Box.Top;
  const int indent = h / 2 + 2 * ScaleX;
  formatted_chain::ShiftRight(arg.get(), indent);
  // Both terms after the indent are read after the shift, so it cancels out and leaves the
  // argument's own width.
  radical->Width = indent + GetWidth(arg.get()) - arg->Box.Left;
  radical->Box.Right = radical->Box.Left + radical->Width;
  radical->Height = h;
  formatted_chain::Append(radical, std::move(arg));
  return formatted_chain::Group(std::move(radical), FontNo);
}

SItemChain FormattedTypesetter::AbsoluteValue(SItemChain arg) {
  ClearBreakMarks(arg.get());
  const Rect32 box = formatted_chain::ChainUnion(arg.get());
  const int h = box.Bottom - box.Top;
  const int B = box.Bottom;
  SItemChain open = NewSItem("", h, kItemStylePlain);
  SItemChain close = NewSItem("", h, kItemStylePlain);
  for (SItemRec* p : {open.get(), close.get()}) {
    p->Width = 7 * ScaleX;
    p->Height = h;
    p->SpecialChar = kItemAbsBar;
  }
  close->Box = {box.Right, B + 2 * ScaleY - h, box.Right + close->Width,
                B + 2 * ScaleY};
  open->Box = {box.Left, B + 4 * ScaleY - h, box.Left + open->Width,
               B + 2 * ScaleY};
  // The closing bar is joined before the shift so that it moves with the argument; the opening bar
  // keeps the old left edge, and the shift equals its width.
  formatted_chain::Append(arg, std::move(close));
  formatted_chain::ShiftRight(arg.get(), 7 * ScaleX);
  formatted_chain::Append(open, std::move(arg));
  return formatted_chain::Group(std::move(open), FontNo);
}

}  // namespace kyv
