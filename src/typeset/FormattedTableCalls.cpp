// FormattedTableCalls.cpp - the typesetter's rules for the functions that
// read tables (Lookup and its kin, the interpolation functions), for
// INTEGRAL with its sign and limits, and for SUM and PRODUCT shown as a
// sigma or a pi over the term as written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/NameDisplay.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"
#include "typeset/FormattedChain.h"
#include "typeset/FormattedLayout.h"
#include "typeset/FormattedWalk.h"

namespace kyv {

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Table codes of the table functions.
constexpr std::int32_t kLastLookupFileNo = 36000;
// The code that marks the parametric table. TableName tries a lookup table under this number
// first, while ColumnText looks for the parametric table first.
constexpr std::int32_t kParametricCode = -1501;
constexpr std::int32_t kTableMissingHelp = 8;
constexpr std::string_view kUnknownTable = "??";
constexpr std::string_view kParametricName = "'PARAMETRIC'";
// Interpolate cuts a column's text to this many characters, both in the argument list and in the
// label before a given value.
constexpr std::size_t kColumnTextCapacity = 30;
constexpr int kNameGap = 3;  // after a table function's name [pixels]
constexpr char kNoBreakSpace = '\xA0';
// The character whose measured width sizes the integral sign. The item is marked kItemIntegral as
// well.
constexpr char kIntegralMeasure = '\xBA';
constexpr int kSumSignSize = 24;

// Lookup puts this text behind the table's name by hand, while Join puts it between the remaining
// arguments.
std::string FormattedTableCallsArgSeparatorText() {
  return std::string(1, SettingsState().ArgSeparator) + " ";
}

std::string Quote(std::string_view text) {
  std::string out(1, '\'');
  out += text;
  out += '\'';
  return out;
}

// Both kinds of slash count, so "data/steam.txt" and "data\steam.txt" both give steam.txt. A path
// without a slash comes back whole.
std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A column given as '#n': its number, when the text is one.
std::optional<std::int32_t> ColumnNumber(std::string_view text) {
  // The operand arrives with its opening quote, so '#' is looked for at index 1. For '#12' in
  // quotes the rest is 12 and a closing quote, the cut at the quote leaves 12, and the loop builds
  // 1 and then 12. Anything that is not a plain whole number gives nullopt, and ColumnText then
  // keeps the text as it is.
  if (text.size() < 3 || text[1] != '#') return std::nullopt;
  std::string_view digits = text.substr(2);
  const std::size_t quote = digits.find('\'');
  if (quote != std::string_view::npos) digits = digits.substr(0, quote);
  if (digits.empty()) return std::nullopt;
  const char first = digits.front();
  if (!IsDigitChar(first) && first != SettingsState().DecimalSeparator)
    return std::nullopt;
  if (digits.find_first_of(".Ee") != std::string_view::npos)
    return std::nullopt;
  std::int32_t n = 0;
  for (const char c : digits) {
    if (!IsDigitChar(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------- tables

std::string CallLayout::TableName(std::int32_t code) {
  // The range of the code selects the kind of table: 1 to kLastLookupFileNo is a one-based place
  // in LookupFiles, high codes are string table entries or string variables, and negative codes
  // are window tables. Whatever fits none of these is shown as two question marks.
  const Globals& g = G();
  if (code > 0 && code <= kLastLookupFileNo) {
    const auto& files = g.LookupFiles;
    if (code > static_cast<std::int32_t>(files.size()) ||
        !files[static_cast<std::size_t>(code - 1)]) {
      // The empty result is no usable name. Lookup and Interpolate therefore test HasError right
      // after the call and give up before they lay out anything.
      SetError(kErrLookupTableMissing);
      G().NextHelpContext = kTableMissingHelp;
      return {};
    }
    return Quote(
        FileNamePart(files[static_cast<std::size_t>(code - 1)]->theFileName));
  }
  // This test stands before the one for kTableStringVarCode because both are open upward: a code
  // high enough for both is read as text.
  if (code >= kUnitTextCode)
    return Quote(StringTableText(code - kUnitTextCode));
  if (code >= kTableStringVarCode) {
    // The table is named by a string variable, so its name is shown without quotes. In a routine n
    // counts steps along the parameter list, 0 being the first parameter; otherwise it is the
    // variable's number in the block shown.
    const std::int32_t n = code - kTableStringVarCode;
    if (w_.open_function > 0) {
      const auto& table = g.FuncProcTable;
      const auto f = static_cast<std::size_t>(w_.open_function);
      const ParRec* p =
          f < table.size() && table[f] ? table[f]->FirstParHndl : nullptr;
      // The walk stops at the end of the list, so a number beyond the last parameter ends as the
      // unknown table.
      for (std::int32_t i = 0; p && i < n; ++i) p = p->next;
      return p ? p->Name : std::string(kUnknownTable);
    }
    const BlockRec* block = ts_.BlockShown();
    const VariableRec* v = block ? VariableAt(*block, n) : nullptr;
    return v ? v->Name : std::string(kUnknownTable);
  }
  if (code < 0) {
    // The sign is dropped to get the table's number: code -3 asks for lookup table 3.
    if (const MultipleTableRec* t = TableOfKind(kLookupKind, -code))
      return Quote(t->Name);
    if (code == kParametricCode) return std::string(kParametricName);
  }
  return std::string(kUnknownTable);
}

// A column operand's text: a '#n' column of a window table by its title.
std::string CallLayout::ColumnText(std::string text, std::int32_t table) {
  const std::optional<std::int32_t> n = ColumnNumber(text);
  if (!n) return text;
  // The parametric table is tried first for its own code. When it is not found, t stays null and
  // the code is still looked up as a lookup table's.
  MultipleTableRec* t = nullptr;
  if (table == kParametricCode) t = TableOfKind(kParametricKind, 1);
  if (!t && table < 0) t = TableOfKind(kLookupKind, -table);
  const TDataLink* link = t ? FindLink(t, *n) : nullptr;
  // Without a matching column the bare number remains, so a quoted '#3' is shown as 3.
  if (!link) return std::to_string(*n);
  std::string title = TitleNamePart(link->Title);
  // The title is rewritten to the underscore form that TermPieces also uses for subscripts. T[1]
  // first becomes T_1] and then T_1 with a no-break space at the end, so the length stays the
  // same.
  if (SettingsState().FormatInfo.ShowSubscripts) {
    const std::size_t open = title.find('[');
    if (open != std::string::npos) title[open] = '_';
    if (!title.empty() && title.back() == ']') title.back() = kNoBreakSpace;
  }
  return Quote(title);
}

bool CallLayout::Lookup(std::int32_t token) {
  // Lookup and LookupRow pass a flag behind their column argument.
  const std::size_t n = token == kTokLookupCol ? 3 : 4;
  // The arguments come off before the code that PopCode reads. Entry 0 is the table, and v keeps
  // its own copy of the values for the table code.
  Args args = PopArgs(n);
  const std::vector<std::optional<Real>> v = values_;
  const std::int32_t sub = PopCode().value_or(1);
  // With fewer than two arguments there is nothing to set beside a table name, so what was popped
  // is pushed back as a plain list. The code below relies on args[1] being there.
  if (args.size() < 2) return Push(Join(std::move(args), ", ", kItemText));
  std::string_view name = token == kTokLookup      ? "Lookup"
                          : token == kTokLookupCol ? "LookupCol"
                                                   : "LookupRow";
  if (token == kTokLookup && sub == 2) name = "Lookup$";
  if (token == kTokLookupRow && sub == 2) name = "Lookup$Row";
  // A value that is missing or cannot be rounded to 32 bits makes the code 0, which names neither
  // a lookup file nor a window table.
  const std::int32_t table = v[0] ? RoundToInt32(*v[0]).value_or(0) : 0;
  std::string table_text = TableName(table);
  if (HasError()) return false;
  // The flag goes: the row or column and the value remain.
  if (token == kTokLookup && args.size() == 4) args.pop_back();
  // LookupRow's flag is the third of its four arguments, whereas Lookup's is the last. After the
  // erase the value searched for moves down to index 2.
  if (token == kTokLookupRow && args.size() == 4) args.erase(args.begin() + 2);
  // The index of the column operand once the flag is gone: 2 for Lookup with code 1, 1 for
  // LookupRow. Since index 0 is the table itself, 0 can stand for no column to retitle, as with
  // LookupCol.
  const std::size_t column = token == kTokLookup && sub == 1 ? 2
                             : token == kTokLookupRow        ? 1
                                                             : 0;
  if (column > 0 && column < args.size()) {
    const std::string text = TextOf(args[column].get());
    const std::string shown = ColumnText(text, table);
    // ColumnText hands back other text unchanged, so an operand that is no '#n' column keeps the
    // layout it came with.
    if (shown != text) Retext(args[column], shown);
  }
  table_text += FormattedTableCallsArgSeparatorText();
  SItemChain head = Item(table_text);
  ts_.AlignTo(head.get(), args[1].get());
  // Saved before the shift, because the title is later placed where this argument began.
  const int old_left = args[1]->Box.Left;
  // The shift is the distance to the head's right edge plus a ninth of it. With the argument at 0
  // and the head ending at 90 it moves by 100, which leaves 10 pixels between them.
  formatted_chain::ShiftRight(args[1].get(),
                              (head->Box.Right - old_left) * 10 / 9);
  Args rest;
  rest.push_back(std::move(args[1]));
  if (args.size() > 2) rest.push_back(std::move(args[2]));
  SItemChain list =
      Join(std::move(rest), FormattedTableCallsArgSeparatorText(), kItemText);
  formatted_chain::Append(head, std::move(list));
  list = ts_.Parenthesize(formatted_chain::Group(std::move(head), ts_.FontNo));
  // The title is made last and put at the old left edge. The finished list is then moved as one
  // piece to the title's right edge, which already holds kNameGap.
  SItemChain title = Item(name, kItemStyleBold);
  title->Box.Left = old_left;
  title->Box.Right = old_left + title->Width + kNameGap;
  ts_.AlignTo(title.get(), list.get());
  formatted_chain::ShiftRight(list.get(), title->Box.Right - list->Box.Left);
  formatted_chain::Append(title, std::move(list));
  return Push(formatted_chain::Group(std::move(title), ts_.FontNo));
}

// In the two-dimensional form the table is at 0, the columns are at 1 to 3, the numbers that pick
// a column are at 4 and 5, and the given values at 6 and 7. Otherwise the columns are at 1 and 2
// and the value at 4. The other slots are not shown.
bool CallLayout::Interpolate(std::int32_t token) {
  const bool two_d = token == kTokInterpolate2D;
  Args args = PopArgs(two_d ? 9 : 5);
  const std::vector<std::optional<Real>> v = values_;
  const std::int32_t sub = PopCode().value_or(0);
  // The order is that of the member code, so code 1 is entry 0. The two-dimensional form has a
  // single name and does not look at the code.
  constexpr std::string_view kNames[] = {"Interpolate1",   "Interpolate2",
                                         "Interpolate",    "Differentiate1",
                                         "Differentiate2", "Differentiate"};
  std::string_view name = "Interpolate2D";
  if (!two_d) {
    // A missing code was turned into 0 above, so it fails here too, before kNames is indexed.
    if (sub < 1 || sub > 6) {
      SetError(kErrSyntaxNameBlank);
      return false;
    }
    name = kNames[sub - 1];
  }
  // The fixed indexes used below, up to args[7], need the full number of arguments.
  if (args.size() < (two_d ? 9u : 5u)) {
    SetError(kErrSyntax);
    return false;
  }
  const std::int32_t table = v[0] ? RoundToInt32(*v[0]).value_or(0) : 0;
  const std::string table_text = TableName(table);
  if (HasError()) return false;
  const std::size_t n_columns = two_d ? 3 : 2;
  std::vector<std::string> columns;
  Args shown;
  shown.push_back(Item(table_text));
  for (std::size_t k = 1; k <= n_columns; ++k) {
    std::string text = ColumnText(TextOf(args[k].get()), table);
    if (text.size() > kColumnTextCapacity) text.resize(kColumnTextCapacity);
    // The text is kept apart from the item because args[k] is moved into the list, while given
    // still needs the column's name for its label.
    columns.push_back(text);
    Retext(args[k], text);
    shown.push_back(std::move(args[k]));
  }
  // Each given value labelled with its column.
  auto given = [&](std::size_t column, SItemChain value) {
    std::string label = columns[std::min(column, columns.size() - 1)];
    // The quotes go for the label: a column 'T' with the value 300 reads T = 300. A text of two
    // quotes alone is too short to be stripped.
    if (label.size() > 2 && label.front() == '\'' && label.back() == '\'')
      label = label.substr(1, label.size() - 2);
    SItemChain item = Item(label + " = ");
    formatted_chain::ShiftRight(value.get(), item->Box.Right - value->Box.Left);
    ts_.AlignTo(value.get(), item.get());
    formatted_chain::Append(item, std::move(value));
    return formatted_chain::Group(std::move(item), ts_.FontNo);
  };
  if (two_d) {
    for (std::size_t k = 0; k < 2; ++k) {
      // The pick is one-based and held to 1 to 3, so a pick of 2 labels the value with columns[1].
      // Without a known value the first column is taken.
      const std::int32_t pick =
          v[4 + k] ? RoundToInt32(*v[4 + k]).value_or(1) : 1;
      shown.push_back(
          given(static_cast<std::size_t>(std::clamp(pick, 1, 3)) - 1,
                std::move(args[6 + k])));
    }
  } else {
    // Index 1 is the second column, so the value given is labelled with that one and not with the
    // first.
    shown.push_back(given(1, std::move(args[4])));
  }
  SItemChain list =
      Join(std::move(shown), FormattedTableCallsArgSeparatorText(), kItemText);
  list = ts_.Parenthesize(std::move(list));
  SItemChain title = Item(name, kItemStyleBold);
  title->Box.Right = title->Box.Left + title->Width + kNameGap;
  ts_.AlignTo(title.get(), list.get());
  formatted_chain::ShiftRight(list.get(), title->Box.Right - list->Box.Left);
  formatted_chain::Append(title, std::move(list));
  return Push(formatted_chain::Group(std::move(title), ts_.FontNo));
}

// ------------------------------------------------------------- integrals

bool CallLayout::Integral() {
  // The record number stands behind the integrand and the variable, with
  // the limits and the step after it in the differential form.
  std::size_t depth = 0;
  std::optional<std::int32_t> id;
  // The search goes down from the top of the stack, at most seven entries, and the first number in
  // the record range wins. Its depth tells how many entries lie above it: none without limits,
  // three with two limits and a step.
  for (std::size_t k = 0; k < w_.values.size() && k < 7 && !id; ++k) {
    const std::optional<Real> val = w_.values[w_.values.size() - 1 - k];
    if (val && *val > kFirstIntegralRecordNo - 1 &&
        *val <= kLastIntegralRecordNo) {
      id = RoundToInt32(*val);
      depth = k;
    }
  }
  const IntegralRec* rec = nullptr;
  // Without an id the loop does not run, so rec stays null and the same error covers both a
  // missing number and a number no record has.
  for (const IntegralRec* r = w_.eqn.FirstIntegral; r && id; r = r->Next)
    if (r->IntegralId == *id) rec = r;
  if (!rec) {
    SetError(kErrIntegralsNested);
    return false;
  }
  // The entries above the record number, plus the number itself, the variable and the integrand. A
  // depth of 3 takes six: integrand, variable, number, low, high, step.
  Args args = PopArgs(depth + 3);
  (void)PopCode();  // the member
  if (args.size() < 3) {
    SetError(kErrSyntax);
    return false;
  }
  // Fractions after the last integral of the equation are stacked again.
  if (!rec->Next) ts_.EqnBasedIntegral = false;
  // Five arguments are enough for both limits at 3 and 4. A step at index 5 is popped but not
  // drawn.
  const bool limits = args.size() >= 5;
  SItemChain low = limits ? std::move(args[3]) : nullptr;
  SItemChain high = limits ? std::move(args[4]) : nullptr;
  return Push(IntegralSign(std::move(args[0]), rec->VarNo, std::move(low),
                           std::move(high)));
}

// The limits at a smaller size, narrowed about their first item's left.
static void NarrowLimit(SItemRec* chain) {
  const int left = chain->Box.Left;
  for (SItemRec* p = chain; p; p = p->next.get()) {
    // Items of size 4 or less, among them those with size -1, keep their size, so the subtraction
    // cannot bring a size to zero or below.
    if (p->Size > 4) p->Size -= 4;
    // With the first item at 10, an item whose left edge is at 30 moves to 10 + 14 = 24. Box edges
    // are scaled; the Width fields are not touched.
    p->Box.Left =
        left + static_cast<int>(std::lround(0.7 * (p->Box.Left - left)));
    p->Box.Right =
        left + static_cast<int>(std::lround(0.7 * (p->Box.Right - left)));
  }
}

// Works from the inside out. The integrand, the d and the variable's name form the body, the
// body's height gives the size of the sign, the body is moved to the right of the sign, and the
// limits are placed against the sign's box at the end.
SItemChain CallLayout::IntegralSign(SItemChain integrand, std::int32_t var_no,
                                    SItemChain low, SItemChain high) {
  const int sX = ts_.ScaleX;
  const int sY = ts_.ScaleY;
  const BlockRec* block = ts_.BlockShown();
  const VariableRec* var = block ? VariableAt(*block, var_no) : nullptr;
  SItemChain body = ts_.Parenthesize(std::move(integrand));
  SItemChain blank = Item(" ");
  blank->Box.Left = body->Box.Right;
  blank->Box.Right = blank->Box.Left + blank->Width;
  ts_.AlignTo(blank.get(), body.get());
  SItemChain d = Item("d");
  d->Box.Left = blank->Box.Right;
  d->Box.Right = d->Box.Left + d->Width;
  ts_.AlignTo(d.get(), blank.get());
  SItemChain x = ts_.NameItem(var ? var->Name : "?", "", true);
  formatted_chain::ShiftRight(x.get(), d->Box.Right + sX - x->Box.Left);
  ts_.AlignTo(x.get(), d.get());
  // The d is placed from the blank and the name from the d, so the three are handed over only
  // after the last one has its position.
  formatted_chain::Append(body, std::move(blank));
  formatted_chain::Append(body, std::move(d));
  formatted_chain::Append(body, std::move(x));
  body = formatted_chain::Group(std::move(body), ts_.FontNo);
  // The size of the sign grows with the body: at a vertical scale of 1 a height of 60 gives 60 * 2
  // / 3 + 12 = 52. A low body still gets two sizes more than the text.
  const int C =
      std::max(FormattedTypesetter::GetHeight(body.get()) * 2 / sY / 3 + 12,
               ts_.FontSize + 2);
  SItemChain sign =
      ts_.NewSItem(std::string(1, kIntegralMeasure), C, kItemStylePlain);
  sign->SpecialChar = kItemIntegral;
  sign->Width =
      ts_.MeasureWidth(std::string(1, kIntegralMeasure), C, kItemStylePlain) /
          4 +
      4 * sX;
  sign->Height = ts_.metrics_.TextHeight(C, kItemStylePlain);
  // The box covers three quarters of the full Height. The limits below are placed partly by this
  // box and partly by Height.
  sign->Box.Bottom = sign->Box.Top + sign->Height * 3 / 4;
  ts_.AlignTo(sign.get(), body.get());
  // A third of the size is added to the right of the sign as room for the limits. For size 52 that
  // is 104 / 6 = 17 units of sX.
  sign->Box.Right = sign->Box.Left + (C * 2 / 6) * sX + sign->Width;
  formatted_chain::ShiftRight(body.get(), sign->Box.Right - body->Box.Left);
  const Rect32 s = sign->Box;
  const int sign_width = sign->Width;
  if (high) {
    NarrowLimit(high.get());
    // The first box is widened to the whole limit, since the shift that follows measures from this
    // box and not from the chain.
    high->Box = formatted_chain::ChainUnion(high.get());
    formatted_chain::ShiftRight(high.get(),
                                s.Left + sign_width + sX - high->Box.Left);
    // The foot of the upper limit comes to half of the sign's Height. With the top at 0 and a
    // Height of 80 it stands at 40.
    formatted_chain::ShiftDown(
        high.get(), s.Top + sign->Height / 2 -
                        formatted_chain::ChainUnion(high.get()).Bottom);
    high->Box.Top -= 4 * sX;
  }
  if (low) {
    NarrowLimit(low.get());
    low->Box = formatted_chain::ChainUnion(low.get());
    formatted_chain::ShiftRight(low.get(), s.Left + sign_width - low->Box.Left);
    // The lower limit goes three quarters of the way from its top to the sign's bottom, and a
    // sixth of the size further. From 20, with the bottom at 60 and size 52 at scale 1, it moves 8
    // + 30 and starts at 58.
    formatted_chain::ShiftDown(
        low.get(), (C / 6) * sX + (s.Bottom - low->Box.Top) * 3 / 4);
  }
  // Sign, lower limit, upper limit, body: SumProduct appends its pieces in this same order.
  formatted_chain::Append(sign, std::move(low));
  formatted_chain::Append(sign, std::move(high));
  formatted_chain::Append(sign, std::move(body));
  return formatted_chain::Group(std::move(sign), ts_.FontNo);
}

// ------------------------------------------------------------------- sums

// The term as written, in the typesetter's spacing: operators spaced, the
// multiplication a blank, parentheses padded.
static std::string SpacedTerm(std::string_view term) {
  std::string out;
  for (char c : term) {
    // Blanks as typed are dropped first, so that the spacing comes from the operators alone:
    // a*x[i]+ 2 becomes a x[i] + 2.
    if (c == ' ') continue;
    if (c == kUnaryMinusMark) c = '-';
    switch (c) {
      case '+':
        out += " + ";
        break;
      case '-':
        out += std::string{' ', kEnDash, ' '};
        break;
      case '/':
        out += " / ";
        break;
      case '*':
        out += ' ';
        break;
      case '(':
        out += "( ";
        break;
      case ')':
        out += " )";
        break;
      default:
        out += c;
    }
  }
  return out;
}

SItemChain CallLayout::TermPieces(std::string_view term) {
  const int sX = ts_.ScaleX;
  const std::string text = SpacedTerm(term);
  SItemChain chain;
  int right = 0;
  bool exponent = false;
  std::size_t i = 0;
  auto add = [&](SItemChain item) {
    // The first item starts at 0 and later ones follow one sX behind the one before.
    item->Box.Left = right == 0 ? 0 : right + sX;
    item->Box.Right = item->Box.Left + item->Width;
    right = item->Box.Right;
    formatted_chain::Append(chain, std::move(item));
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      SItemChain blank = Item(" ");
      blank->SpecialChar = kItemBreakable;
      add(std::move(blank));
      ++i;
      continue;
    }
    // The caret is not drawn. It sets a flag that raises the piece after it, so x^2 gives an x and
    // a small 2.
    if (c == '^') {
      exponent = true;
      ++i;
      continue;
    }
    // A stop character ends the piece only outside brackets. SpacedTerm puts blanks around
    // operators inside brackets too, and the depth count keeps x[i + 1] in one piece.
    std::size_t end = i;
    int depth = 0;
    while (end < text.size()) {
      const char e = text[end];
      if (e == '[') ++depth;
      if (e == ']') --depth;
      if (depth == 0 &&
          (e == ' ' || e == '\t' || e == '/' || e == '=' || e == '^'))
        break;
      ++end;
    }
    // A stop character at the very start, such as a slash, becomes a piece of its own. Without
    // this step the loop would not advance.
    if (end == i) ++end;
    std::string piece(text.substr(i, end - i));
    i = end;
    if (exponent) {
      SItemChain e = ts_.NewSItem(piece, ts_.FontSize - 3, kItemStylePlain);
      e->Operator = kOpExponent;
      e->Width += sX;
      formatted_chain::ShiftDown(e.get(), -ts_.FontHeight / 4);
      add(std::move(e));
      // The empty item with the negated operator code marks where the exponent ends.
      SItemChain close = ts_.NewSItem("", ts_.FontSize - 3, kItemStylePlain);
      close->Operator = -kOpExponent;
      add(std::move(close));
      exponent = false;
      continue;
    }
    // The index is turned into a subscript: x[i] becomes x_i with a no-break space in place of the
    // closing bracket.
    std::replace(piece.begin(), piece.end(), '[', '_');
    std::replace(piece.begin(), piece.end(), ']', kNoBreakSpace);
    bool greek = false;
    FormatVarName(piece, 30, greek);
    SItemChain item = Item(piece, greek ? kItemStyleGreek : kItemStylePlain);
    const std::size_t us = item->S.find('_');
    item->OperatorisSubscript =
        us != std::string::npos &&
        item->S.find_first_of("*+-/\xC0", us) != std::string::npos;
    add(std::move(item));
  }
  // An empty term still gives one empty item, because SumProduct reads the box of what it gets.
  if (!chain) chain = Item("");
  if (!chain->next) return chain;
  return formatted_chain::Group(std::move(chain), ts_.FontNo);
}

// Passes the compiled copies of the term up to the second of the two
// marks that end them, counting the constants and strings on the way.
void CallLayout::SkipExpansion() {
  const auto& code = w_.eqn.PolArray;
  std::size_t p = w_.pos + 1;
  for (; p < code.size(); ++p) {
    const std::int32_t t = code[p];
    // A single mark does not end the expansion; two in a row do.
    if (t == kTokExpansionEnd && p + 1 < code.size() &&
        code[p + 1] == kTokExpansionEnd) {
      ++p;
      break;
    }
    // Operand takes constants and strings by running number. If those in the skipped copies were
    // not counted, the first constant after the sum would show a value out of the expansion.
    if (t == kTokConstant) ++w_.next_constant;
    if (t == kTokString) ++w_.next_string;
    // The word behind such a token is an index. It is passed over so that it is not taken for a
    // token or an end mark.
    if (TokenHasOperandWord(t)) ++p;
  }
  // Stands on the second mark, and RunWalk's own step then moves past it. Without the marks this
  // is the end of the code and the walk stops.
  w_.pos = p;
}

bool CallLayout::SumProduct(std::int32_t token) {
  // The records are used up in the order in which the walk meets the sums, so the list is moved on
  // at once.
  const SumProdInfoRec* info = w_.next_sum;
  if (!info) {
    SetError(kErrSyntax);
    return false;
  }
  w_.next_sum = info->next.get();
  const int sX = ts_.ScaleX;
  const int sY = ts_.ScaleY;
  const int small = ts_.FontSize - 3;
  SItemChain lower =
      ts_.NewSItem(info->Index + "=" + info->FirstS, small, kItemStylePlain);
  SItemChain upper = ts_.NewSItem(info->LastS, small, kItemStylePlain);
  const bool sum = token == kTokSum;
  SItemChain sign =
      ts_.NewSItem(sum ? "S" : "P", kSumSignSize, kItemStyleGreek);
  sign->SpecialChar = sum ? kItemSum : kItemProduct;
  if (!sum) sign->Width += 2 * sX;
  // The sign is made at least as wide as the lower limit, so a long index text such as index=100
  // does not reach into the term.
  sign->Width = std::max(sign->Width, lower->Width) + 3 * sX;
  sign->Box.Right = sign->Box.Left + sign->Width;
  const Rect32 s = sign->Box;
  for (SItemRec* limit : {lower.get(), upper.get()}) {
    const int h = limit->Box.Bottom - limit->Box.Top;
    // Centred on the sign and then moved 2 sX to the left: a limit 20 wide under a sign 40 wide
    // starts at 10 - 2 = 8 when sX is 1.
    limit->Box.Left = s.Left + (sign->Width - limit->Width) / 2 - 2 * sX;
    limit->Box.Right = limit->Box.Left + limit->Width;
    limit->Box.Bottom =
        limit == lower.get() ? s.Bottom + 8 * sY : s.Top + 4 * sY;
    limit->Box.Top = limit->Box.Bottom - h;
  }
  // The term is laid out from its stored text and not from the compiled copies, which
  // SkipExpansion passes over below.
  SItemChain term = ts_.Parenthesize(TermPieces(info->Term));
  ts_.AlignTo(term.get(), sign.get());
  formatted_chain::ShiftRight(term.get(), s.Right + 4 * sX - term->Box.Left);
  SkipExpansion();
  formatted_chain::Append(sign, std::move(lower));
  formatted_chain::Append(sign, std::move(upper));
  formatted_chain::Append(sign, std::move(term));
  return Push(formatted_chain::Group(std::move(sign), ts_.FontNo));
}

}  // namespace kyv
