// MathTypeExport.cpp - LaTeX to MTEF 5, the copy commands of the
// Formatted Equations window, the decoder of the editor's text data.
#include "typeset/MathTypeExport.h"

#include <algorithm>
#include <cctype>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "platform/FixedText.h"
#include "typeset/FormattedPage.h"

namespace kyv {
namespace {

// LatexToMtef copies these bytes to the front of every result before MtefWriter appends its
// records, so they count toward kMtefBufferSize too. The declared size of 191 is also part of
// MtefPreamble's return type and must change with the table.
constexpr std::array<std::uint8_t, 191> kPreamble = {
    // MTEF 5, platform 1, product 0, version 5.2, "DSMT5", options 0
    0x05, 0x01, 0x00, 0x05, 0x02, 0x44, 0x53, 0x4D, 0x54, 0x35, 0x00, 0x00,
    // encoding definition
    0x13, 'W', 'i', 'n', 'A', 'l', 'l', 'B', 'a', 's', 'i', 'c', 'C', 'o',
    'd', 'e', 'P', 'a', 'g', 'e', 's', 0x00,
    // font definitions
    0x11, 0x05, 'T', 'i', 'm', 'e', 's', ' ', 'N', 'e', 'w', ' ', 'R', 'o',
    'm', 'a', 'n', 0x00,
    0x11, 0x03, 'S', 'y', 'm', 'b', 'o', 'l', 0x00,
    0x11, 0x05, 'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', 'N', 'e', 'w', 0x00,
    0x11, 0x04, 'M', 'T', ' ', 'E', 'x', 't', 'r', 'a', 0x00,
    // equation preferences
    0x12, 0x00, 0x08, 0x21, 0x2F, 0x45, 0x8F, 0x44, 0x2F, 0x41, 0x50, 0xF4,
    0x10, 0x0F, 0x47, 0x5F, 0x41, 0x50, 0xF2, 0x1F, 0x1E, 0x41, 0x50, 0xF4,
    0x15, 0x0F, 0x41, 0x00, 0xF4, 0x45, 0xF4, 0x25, 0xF4, 0x8F, 0x42, 0x5F,
    0x41, 0x00, 0xF4, 0x10, 0x0F, 0x43, 0x5F, 0x41, 0x00, 0xF4, 0x8F, 0x45,
    0xF4, 0x2A, 0x5F, 0x48, 0xF4, 0x8F, 0x41, 0x00, 0xF4, 0x10, 0x0F, 0x40,
    0xF4, 0x8F, 0x41, 0x7F, 0x48, 0xF4, 0x10, 0x0F, 0x41, 0x2A, 0x5F, 0x44,
    0x5F, 0x45, 0xF4, 0x5F, 0x45, 0xF4, 0x5F, 0x41, 0x0F, 0x0C, 0x01, 0x00,
    0x01, 0x00, 0x01, 0x02, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x01, 0x01,
    0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00};

// Record tags, template selectors and typefaces of MTEF.
enum : std::uint8_t {
  kEnd = 0,
  kLine = 1,
  kChar = 2,
  kTemplate = 3,
  kEmbell = 6,
  // The four size tags are written as bare records. The first three also serve as values of size_,
  // where a larger number means smaller type.
  kSizeFull = 10,
  kSizeSub = 11,
  kSizeSubSub = 12,
  kSizeSymbol = 13,
};
// Typefaces go into a character record with 128 added, so kFaceVariable is written as 131.
enum : std::uint8_t {
  kFaceText = 1,
  kFaceVariable = 3,
  kFaceGreek = 4,
  kFaceSymbol = 6,
  kFaceNumber = 8,
  kFaceFence = 22,
};
// Open constructs.
enum Construct : int {
  kSuperscript = 1,
  kSubscript = 2,
  kNumerator = 3,
  kDenominator = 4,
  kRoot = 5,
  kFence = 6,
  // A name is in kNameStart until its first character is written and in kNameLetters after that.
  // Only the first character gets the start-of-name option.
  kNameLetters = 8,
  kNameStart = 9,
  kIntegral = 15,
  kIntegralLimits = 16,
  kSum = 17,
  kProduct = 18,
  kGroup = 20,
};
// Push refuses the construct that would be number 101, which bounds the nesting of the input.
constexpr std::size_t kMaxConstructs = 100;
// BracedText cuts a limit to this many characters but still moves past the whole braced group.
constexpr std::size_t kMaxLimitText = 30;
// Stand-ins in the text being converted.
constexpr char kIntegrandEnd = '\x01';
constexpr char kLessEqual = '\x0E';
constexpr char kGreaterEqual = '\x0F';
constexpr char kMathTypeExportInfinity = '\x1E';

// Lower and Upper are the low bytes of the Unicode code, whose high byte is 0x03: 0xB1 stands for
// U+03B1. The Pos fields are the letter's position in the font.
struct GreekRow {
  std::string_view Name;
  std::uint8_t Lower, LowerPos;
  std::uint8_t Upper, UpperPos;  // 0 when the letter has no capital
};
// No name here begins with another one, so MatchGreek may take the first row that fits and the
// order of the rows is free.
constexpr GreekRow kGreek[] = {
    {"ALPHA", 0xB1, 97, 0, 0},     {"BETA", 0xB2, 98, 0, 0},
    {"CHI", 0xC7, 99, 0, 0},       {"DELTA", 0xB4, 100, 0x94, 68},
    {"EPSILON", 0xB5, 101, 0, 0},  {"PHI", 0xC6, 102, 0xA6, 70},
    {"GAMMA", 0xB3, 103, 0x93, 71}, {"ETA", 0xB7, 104, 0, 0},
    {"IOTA", 0xB9, 105, 0, 0},     {"VARPHI", 0xD5, 106, 0, 0},
    {"KAPPA", 0xBA, 107, 0, 0},    {"LAMBDA", 0xBB, 108, 0x9B, 76},
    {"MU", 0xBC, 109, 0, 0},       {"NU", 0xBD, 110, 0, 0},
    {"PI", 0xC0, 112, 0, 0},       {"THETA", 0xB8, 113, 0x98, 81},
    {"RHO", 0xC1, 114, 0, 0},      {"SIGMA", 0xC3, 115, 0xA3, 83},
    {"TAU", 0xC4, 116, 0, 0},      {"UPSILON", 0xC5, 117, 0, 0},
    {"OMEGA", 0xC9, 119, 0xA9, 87}, {"XI", 0xBE, 120, 0x9E, 88},
    {"PSI", 0xC8, 121, 0xA8, 89},  {"ZETA", 0xB6, 122, 0, 0},
};

// Some names begin others, such as \sin and \sinh. MatchFunction takes the longest match, so the
// order does not matter.
constexpr std::string_view kFunctionNames[] = {
    "\\ln",     "\\log",     "\\sin",     "\\cos",     "\\tan",  "\\sinh",
    "\\cosh",   "\\tanh",    "\\min",     "\\max",     "\\arcsin", "\\arccos",
    "\\arctan", "\\arcsinh", "\\arccosh", "\\arctanh", "\\exp"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLetterOrDigit(char c) {
  const char u = UpperAscii(c);
  return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Raised when the data would pass the buffer or the constructs the stack
// holds, or when the text cannot be converted.
struct Refused {
  MtefStatus Status;
};

// Reads the LaTeX once from left to right and appends MTEF records to the caller's vector. Each
// opened construct writes its template header and goes on stack_, and the matching closing sign
// writes the remaining slots and end records according to what is innermost. An object serves one
// Convert, since the position, size, face and limits are not reset. A Refused exception leaves
// partial output, which LatexToMtef clears.
class MtefWriter {
 public:
  explicit MtefWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Convert(std::string text);

 private:
  void Put(std::uint8_t b) {
    if (out_.size() >= kMtefBufferSize) throw Refused{MtefStatus::TooComplicated};
    out_.push_back(b);
  }
  void Put(std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) Put(b);
  }
  // The low byte goes first, so 0x2212 is written as 12 22.
  void Put16(std::uint16_t v) {
    Put(static_cast<std::uint8_t>(v & 0xFF));
    Put(static_cast<std::uint8_t>(v >> 8));
  }
  void Push(int construct) {
    if (stack_.size() == kMaxConstructs) throw Refused{MtefStatus::TooComplicated};
    stack_.push_back(construct);
  }
  int Innermost() const { return stack_.empty() ? 0 : stack_.back(); }
  void Pop() {
    if (!stack_.empty()) stack_.pop_back();
  }
  void Template(std::uint8_t selector, std::uint8_t variation) {
    Put({kTemplate, 0, selector, variation, 0});
  }
  // Raising means going to smaller type: 10, 11, then 12, where it stays for deeper scripts. The
  // size record is written even when the value does not change.
  void RaiseSize() {
    size_ = std::min<std::uint8_t>(size_ + 1, kSizeSubSub);
    Put(size_);
  }
  void LowerSize() {
    if (size_ > kSizeFull) --size_;
    Put(size_);
  }
  // Option 4 announces the font position byte that follows the 16-bit code. No embellishment
  // record is written for a symbol, and a pending mark is dropped here so that it does not reach
  // the next character.
  void Symbol(std::uint16_t code, std::uint8_t position) {
    Put({kChar, 4, kFaceSymbol + 128});
    Put16(code);
    Put(position);
    embellishment_ = 0;
  }
  // Translates the pending mark set by \dot (11), \bar (12), \hat (13) or \ddot (14) to its MTEF
  // number and ends the embellishment list. The mark stays pending, so in \dot{ab} both letters
  // carry it until Close ends the group. The character record before it must have option 1 set.
  void EmbellishmentRecord() {
    std::uint8_t e = 0;
    switch (embellishment_) {
      case 11: e = 2; break;
      case 12: e = 17; break;
      case 13: e = 9; break;
      case 14: e = 3; break;
      default: return;
    }
    Put({kEmbell, 0, e, 0});
  }
  void Character(char c);
  void Greek(const GreekRow& row, bool upper);
  bool MatchGreek();
  bool MatchFunction();
  void Close();
  void CloseLimits(std::uint16_t code, std::uint8_t position);
  void LimitText(std::string_view limit);
  // The text inside the braces after `from`; the position moves past the
  // closing brace.
  std::string BracedText(std::size_t from);
  void SkipPast(char c) {
    const std::size_t at = text_.find(c, pos_);
    pos_ = at == std::string::npos ? text_.size() : at + 1;
  }
  // A command cut short by the end of the text does not match, because compare clips the range. It
  // throws if pos_ is beyond the end, so callers test pos_ first.
  bool At(std::string_view s) const { return text_.compare(pos_, s.size(), s) == 0; }

  std::vector<std::uint8_t>& out_;
  std::string text_;
  std::size_t pos_ = 0;
  std::vector<int> stack_;
  std::uint8_t size_ = kSizeFull;
  std::uint8_t face_ = kFaceVariable;
  int embellishment_ = 0;
  // Lower and upper limits of the open integral, sum and product.
  std::string integral_limits_[2], sum_limits_[2], product_limits_[2];
};

void MtefWriter::Character(char c) {
  const auto u = static_cast<unsigned char>(c);
  switch (c) {
    case '-': Symbol(0x2212, 45); return;
    case '=': case '+': case '<': case '>': Symbol(u, u); return;
    case kLessEqual: Symbol(0x2264, 163); return;
    case kGreaterEqual: Symbol(0x2265, 179); return;
    case kMathTypeExportInfinity:
      Symbol(0x221E, 165);
      return;
    default: break;
  }
  if (u == 0xB0) {
    Symbol(0xB0, 0xB0);
    return;
  }
  const int inner = Innermost();
  const bool in_name = inner == kNameLetters || inner == kNameStart;
  // Option 2 marks the first character of a name and option 1 says that an embellishment record
  // follows. The two can be combined.
  std::uint8_t options = inner == kNameStart ? 2 : 0;
  if (embellishment_ != 0) options |= 1;
  std::uint8_t face = face_;
  // Outside a name, digits and these signs take the number face whatever face_ is. Inside a name
  // they keep face_, so a label in the text face stays uniform.
  if (!in_name && std::string_view("0123456789!:$#%'").find(c) != std::string_view::npos)
    face = kFaceNumber;
  Put({kChar, options, static_cast<std::uint8_t>(face + 128)});
  Put16(u);
  EmbellishmentRecord();
}

// For \alpha the record is 2, 4, 132, 0xB1, 0x03, 97. Option 4 announces the trailing font
// position, and 5 adds the embellishment. The position moves past the backslash and the name.
void MtefWriter::Greek(const GreekRow& row, bool upper) {
  Put({kChar, static_cast<std::uint8_t>(embellishment_ != 0 ? 5 : 4),
       kFaceGreek + 128, upper ? row.Upper : row.Lower, 0x03,
       upper ? row.UpperPos : row.LowerPos});
  EmbellishmentRecord();
  pos_ += 1 + row.Name.size();
}

bool MtefWriter::MatchGreek() {
  const std::string_view next = std::string_view(text_).substr(pos_, 10);
  for (const GreekRow& row : kGreek) {
    std::string name(1, '\\');
    name += Lower(row.Name);
    if (next.starts_with(name)) {
      Greek(row, false);
      return true;
    }
  }
  // The exact lower-case pass must come first, because this one ignores case and would turn \delta
  // into a capital. \Delta fails the first pass and matches here. Letters without a capital row
  // are skipped, so \Alpha is not matched at all.
  const std::string upper = UpperAscii(next);
  for (const GreekRow& row : kGreek) {
    if (row.Upper == 0) continue;
    std::string name = "\\";
    name += row.Name;
    if (std::string_view(upper).starts_with(name)) {
      Greek(row, true);
      return true;
    }
  }
  return false;
}

bool MtefWriter::MatchFunction() {
  std::string_view best;
  for (const std::string_view name : kFunctionNames)
    if (At(name) && name.size() > best.size()) best = name;
  if (best.empty()) return false;
  Push(kNameStart);
  // Starts at 1 to leave out the backslash. After the first letter the construct changes to
  // kNameLetters, so only that letter is marked as the start of the name.
  for (std::size_t i = 1; i < best.size(); ++i) {
    Character(best[i]);
    if (Innermost() == kNameStart) stack_.back() = kNameLetters;
  }
  Pop();
  pos_ += best.size();
  return true;
}

// Nested braces are counted, so for {a_{1}} the result is a_{1} and the position lands after the
// outer brace. If no brace opens, the result is empty and the position goes to the end, which also
// ends Convert's loop. An unclosed group runs to the end of the text.
std::string MtefWriter::BracedText(std::size_t from) {
  const std::size_t open = text_.find('{', from);
  if (open == std::string::npos) {
    pos_ = text_.size();
    return {};
  }
  int depth = 0;
  std::size_t close = open;
  for (; close < text_.size(); ++close) {
    depth += (text_[close] == '{') - (text_[close] == '}');
    if (depth == 0) break;
  }
  std::string inside = text_.substr(open + 1, close - open - 1);
  pos_ = std::min(close + 1, text_.size());
  if (inside.size() > kMaxLimitText) inside.resize(kMaxLimitText);
  return inside;
}

// Limits are written outside the main loop, so only the subscript form _{...} has structure here.
// Spaces and other braces are dropped, and each remaining character goes to Character. T_{1} gives
// T, then a subscript template holding 1.
void MtefWriter::LimitText(std::string_view limit) {
  bool in_subscript = false;
  for (std::size_t i = 0; i < limit.size(); ++i) {
    const char c = limit[i];
    if (c == '_' && i + 1 < limit.size() && limit[i + 1] == '{') {
      Template(27, 0);
      RaiseSize();
      Put({kLine, 0});
      in_subscript = true;
      ++i;
    } else if (c == '}' && in_subscript) {
      Put({kEnd, kLine, 1, kEnd});
      LowerSize();
      in_subscript = false;
    } else if (c != ' ' && c != '{' && c != '}') {
      Character(c);
    }
  }
}

// Closes the body of an integral, sum or product and writes the slots in template order: lower
// limit, upper limit, operator sign. LaTeX gives the limits before the body, which is why they
// were stored when the construct was opened. Pop must stay last, since the innermost construct
// selects the limits.
void MtefWriter::CloseLimits(std::uint16_t code, std::uint8_t position) {
  const std::string* limits = Innermost() == kSum       ? sum_limits_
                              : Innermost() == kProduct ? product_limits_
                                                        : integral_limits_;
  Put({kEnd, kSizeSub, kLine, 0});
  LimitText(limits[0]);
  Put({kEnd, kLine, 0});
  LimitText(limits[1]);
  Put({kEnd, kSizeSymbol});
  Symbol(code, position);
  Put({kSizeFull, kEnd});
  Pop();
}

// Handles a closing brace by what is innermost. Constructs that end by another sign, such as a
// fence, ignore it, and so does an empty stack.
void MtefWriter::Close() {
  switch (Innermost()) {
    case kSuperscript:
      Put({kEnd, kEnd});
      LowerSize();
      Pop();
      return;
    case kSubscript:
      // The template holds a subscript slot and a superscript slot. The line with option 1 is the
      // empty second slot, and the final end record closes the template. A superscript writes its
      // empty slot when it is opened instead.
      Put({kEnd, kLine, 1, kEnd});
      LowerSize();
      Pop();
      return;
    case kNumerator:
      // Ends the numerator's line and opens the denominator's in the same template. Skipping the
      // next opening brace keeps it from being pushed as a group, so in \frac{a}{b} the brace
      // after b finds kDenominator and ends the fraction.
      Put(kEnd);
      stack_.back() = kDenominator;
      SkipPast('{');
      Put({kLine, 0});
      return;
    case kDenominator:
      Put({kEnd, kEnd});
      Pop();
      return;
    case kRoot:
      Put({kEnd, kLine, 1, kEnd});
      Pop();
      return;
    case kNameLetters:
    case kNameStart:
      Pop();
      embellishment_ = 0;
      face_ = kFaceVariable;
      return;
    // A sum or product ends at the first closing brace that finds it innermost. Braces opened
    // inside its term are pushed as groups and pair off first.
    case kSum:
      CloseLimits(0x2211, 229);
      return;
    case kProduct:
      CloseLimits(0x220F, 213);
      return;
    case kGroup:
      Pop();
      embellishment_ = 0;
      return;
    default:
      return;
  }
}

void MtefWriter::Convert(std::string text) {
  // The environment's opening, its label and an indentation are not part
  // of the equation.
  for (const std::string_view opening :
       {"\\begin{displaymath}", "\\begin{equation}"}) {
    if (text.starts_with(opening)) text.erase(0, opening.size());
  }
  const auto skip_layout = [&text] {
    const std::size_t first = text.find_first_not_of(" \r\n");
    text.erase(0, first == std::string::npos ? text.size() : first);
  };
  skip_layout();
  if (text.starts_with("\\label{")) {
    const std::size_t close = text.find('}');
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
    skip_layout();
  }
  for (const std::string_view indent : {"\\mbox{\\hspace{0.20in}}", "\\I "}) {
    while (text.starts_with(indent)) {
      text.erase(0, indent.size());
      skip_layout();
    }
  }
  // The end of the first integral's variable.
  const std::size_t d = text.find("\\mbox{\\ d}");
  if (text.find("\\int") != std::string::npos && d != std::string::npos) {
    std::size_t p = d + std::string_view("\\mbox{\\ d}").size() + 1;
    while (p < text.size() && IsLetterOrDigit(text[p])) ++p;
    text.insert(std::min(p, text.size()), 1, kIntegrandEnd);
  }
  // Opens the outermost line at full size; the first of the end records written after the loop
  // closes it.
  Put({kSizeFull, kLine, 0});
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text = first == std::string::npos ? std::string()
                                    : text.substr(first, last - first + 1);
  for (std::size_t p; (p = text.find("\\leq")) != std::string::npos;)
    text.replace(p, 4, 1, kLessEqual);
  for (std::size_t p; (p = text.find("\\geq")) != std::string::npos;)
    text.replace(p, 4, 1, kGreaterEqual);
  text_ = std::move(text);

  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    const char upper = UpperAscii(c);
    if (c == ' ' || c == '\r' || c == '\n') {
      ++pos_;
    } else if (c == '}') {
      ++pos_;
      Close();
    } else if (c == '_') {
      Push(kSubscript);
      ++pos_;
      while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
      // Steps over the opening brace, so that the closing one finds kSubscript innermost.
      if (pos_ < text_.size()) ++pos_;
      Template(27, 0);
      RaiseSize();
      Put({kLine, 0});
    } else if (c == '^') {
      Push(kSuperscript);
      SkipPast('{');
      Template(28, 0);
      RaiseSize();
      Put({kLine, 1, kLine, 0});
    } else if (At("\\ ")) {
      for (int k = 0; k < 2; ++k) {
        Character(' ');
        if (Innermost() == kNameStart) stack_.back() = kNameLetters;
      }
      pos_ += 2;
    } else if (c == '\\' && MatchGreek()) {
    } else if (At("\\left") && pos_ + 5 < text_.size()) {
      const char f = text_[pos_ + 5];
      Push(kFence);
      // The sign chooses the template, and variation 3 asks for both the left and the right fence.
      // The fence characters themselves are written only at \right, after the contents.
      const std::uint8_t s = f == '(' ? 1 : f == '[' ? 3 : f == '|' ? 4 : 0;
      Template(s, 3);
      Put({kLine, 0});
      if (f == '|') Character(' ');
      pos_ += 6;
    } else if (At("\\right")) {
      const char f = pos_ + 6 < text_.size() ? text_[pos_ + 6] : '\0';
      // A fence closed that was never opened, or by a sign no fence
      // carries, leaves nothing sound to hand over.
      if (Innermost() != kFence) throw Refused{MtefStatus::Failed};
      std::uint16_t left = 0, right = 0;
      switch (f) {
        case ')': left = 0x28; right = 0x29; break;
        case '|': left = 0xEC07; right = 0xEC08; break;
        case ']': left = 0x5B; right = 0x5D; break;
        default: throw Refused{MtefStatus::Failed};
      }
      Pop();
      if (f == '|') Character(' ');
      // The end record closes the contents, the two fence characters follow, and the last end
      // record closes the template. The bars use private-use codes for the left and the right
      // sign.
      Put({kEnd, kChar, 0, kFaceFence + 128});
      Put16(left);
      Put({kChar, 0, kFaceFence + 128});
      Put16(right);
      Put(kEnd);
      if (f == ']') face_ = kFaceVariable;
      pos_ += 7;
    } else if (At("\\frac")) {
      Push(kNumerator);
      SkipPast('{');
      Template(11, 0);
      Put({kLine, 0});
    } else if (At("\\sqrt")) {
      Push(kRoot);
      SkipPast('{');
      Template(10, 0);
      Put({kLine, 0});
    } else if (c == '\\' && MatchFunction()) {
    } else if (c == kIntegrandEnd) {
      ++pos_;
      // The marker closes an integral only when that integral is innermost; otherwise it is
      // skipped without output.
      if (Innermost() == kIntegralLimits) {
        CloseLimits(0x222B, 242);
      } else if (Innermost() == kIntegral) {
        // An integral without limits still needs its next slot, written here as an empty line,
        // before the operator sign.
        Put({kEnd, kLine, 1, kSizeSymbol});
        Symbol(0x222B, 242);
        Put({kSizeFull, kEnd});
        Pop();
      }
    } else if (At("\\it")) {
      face_ = kFaceVariable;
      pos_ += 3;
    } else if (At("\\rm")) {
      face_ = kFaceText;
      pos_ += 3;
    } else if (At("\\cdot")) {
      Symbol(0x22C5, 215);
      pos_ += 5;
    } else if (At("\\times")) {
      Symbol(0xD7, 180);
      pos_ += 6;
    } else if (At("\\ddot")) {
      embellishment_ = 14;
      pos_ += 5;
    } else if (At("\\dot")) {
      embellishment_ = 11;
      pos_ += 4;
    } else if (At("\\bar")) {
      embellishment_ = 12;
      pos_ += 4;
    } else if (At("\\hat")) {
      embellishment_ = 13;
      pos_ += 4;
    } else if (At("\\int_")) {
      Template(15, 113);
      Put({kLine, 0});
      Push(kIntegralLimits);
      // Index 4 is the underscore, so the search finds the lower limit's brace. BracedText moves
      // pos_ past that limit, and the search for the caret starts from there.
      integral_limits_[0] = BracedText(pos_ + 4);
      const std::size_t caret = text_.find('^', pos_);
      integral_limits_[1] = caret == std::string::npos ? std::string()
                                                       : BracedText(caret);
    } else if (At("\\int")) {
      Template(15, 1);
      Put({kLine, 0});
      Push(kIntegral);
      pos_ += 4;
    } else if (At("\\sum") || At("\\prod")) {
      const bool sum = At("\\sum");
      Template(sum ? 16 : 17, 112);
      Put({kLine, 0});
      Push(sum ? kSum : kProduct);
      std::string* limits = sum ? sum_limits_ : product_limits_;
      const std::size_t at = text_.find("\\limits_{", pos_);
      limits[0] = at == std::string::npos ? std::string() : BracedText(at);
      const std::size_t caret =
          at == std::string::npos ? std::string::npos : text_.find('^', pos_);
      limits[1] = caret == std::string::npos ? std::string() : BracedText(caret);
      // With limits present, BracedText has already moved the position past them. Without them the
      // command itself must be stepped over, or the loop would never advance.
      if (at == std::string::npos) pos_ += sum ? 4 : 5;
    } else if (At("\\mbox")) {
      // The text face and the name state last until the closing brace, where Close restores the
      // variable face.
      Push(kNameStart);
      face_ = kFaceText;
      SkipPast('{');
    } else if (At("\\infty")) {
      Character(kMathTypeExportInfinity);
      pos_ += 6;
    } else if (At("\\end")) {
      // Nothing from \end onward belongs to the equation, so the remaining text is left unread.
      break;
    } else if (c == '{') {
      Push(kGroup);
      ++pos_;
    } else if ((upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-+=/,!:;.<>#`$%'").find(c) != std::string_view::npos ||
               c == kLessEqual || c == kGreaterEqual ||
               static_cast<unsigned char>(c) == 0xB0 ||
               static_cast<unsigned char>(c) == 0xB5) {
      Character(c);
      if (Innermost() == kNameStart) stack_.back() = kNameLetters;
      ++pos_;
    } else {
      // Other characters are dropped without output. For an unknown command only the backslash
      // goes, and its letters are then read as ordinary characters.
      ++pos_;
    }
  }
  Put({kEnd, kEnd, kEnd, kEnd});
}

// Message 156 or question 157 for the equation `text`.
void ShowTooComplicated() {
  ShowMessageDlg(GetMessageText(kMsgEquationTooComplicated), 0, true);
}

// The error is set only while the question is built and is cleared before the dialog opens. At
// most 120 characters of the equation are passed on. Returns true only when the user answers yes.
bool AskToContinue(std::string_view text) {
  SetError(kMsgMathTypeNotConverted, text.substr(0, 120));
  const std::string question = GetMessageText(kMsgMathTypeNotConverted);
  ClearError();
  constexpr int kYesNoWarning = 6;
  return ShowMessageDlg(question, kYesNoWarning, true) == kResultYes;
}

}  // namespace

const std::array<std::uint8_t, 191>& MtefPreamble() { return kPreamble; }

// The previous contents of mtef are replaced. After a refusal mtef is empty, so a caller never
// sees a half-written equation. Only Refused is caught; other exceptions, such as a failed
// allocation, pass through.
MtefStatus LatexToMtef(std::string_view latex, std::vector<std::uint8_t>& mtef) {
  mtef.assign(kPreamble.begin(), kPreamble.end());
  try {
    MtefWriter(mtef).Convert(std::string(latex));
  } catch (const Refused& refused) {
    mtef.clear();
    return refused.Status;
  }
  return MtefStatus::Converted;
}

// Turns the editor's text form into decimal byte values, each followed by a space. Four characters
// carry six bits each, lowest bits first, and give three bytes: bcde has the values 1, 2, 3, 4 and
// gives 129 48 16. Empty text still passes through the loop once and gives three zeros.
std::string DecodeMathTypeClipboard(std::string_view text) {
  std::string s(text);
  const std::size_t cr = s.find('\r');
  // A first line with MathType at index 2 is a heading and is removed together with its line end.
  // The length test comes before the comparison.
  if (cr != std::string::npos && cr < 255 && s.size() >= 10 &&
      s.compare(2, 8, "MathType") == 0)
    s.erase(0, std::min(cr + 2, s.size()));
  for (const std::string_view gone : {"% ", "\r\n"})
    for (std::size_t p; (p = s.find(gone)) != std::string::npos;)
      s.erase(p, gone.size());
  // The letter a is digit zero, so this fills up an incomplete last group and keeps s[p + 2] in
  // range even for empty text.
  s += "aaa";
  static constexpr std::string_view kDigits =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
  const auto value = [](char c) {
    const std::size_t k = kDigits.find(c);
    return k == std::string_view::npos ? -1 : static_cast<int>(k);
  };
  std::string out;
  std::size_t p = 0;
  do {
    const int a = value(s[p]), b = value(s[p + 1]), c = value(s[p + 2]),
              d = p + 3 < s.size() ? value(s[p + 3]) : 0;
    // A character outside the digit table has the value -1. The built-in remainder would be
    // negative for it, while this one stays in range: mod(-1, 4) is 3. The mask below brings the
    // final byte into 0 to 255.
    const auto mod = [](int x, int m) { return ((x % m) + m) % m; };
    const auto div = [](int x, int m) { return x < 0 ? -((-x) / m) : x / m; };
    for (const int byte : {a + 64 * mod(b, 4), div(b, 4) + 16 * mod(c, 16),
                           div(c, 16) + 4 * d}) {
      out += std::to_string(byte & 0xFF);
      out += ' ';
    }
    p += 4;
  } while (s.size() - std::min(p, s.size()) > 4);
  return out;
}

// Each equation ends with a line break, and two zero characters end the whole buffer. They are
// part of the string's length, so it must not be handled as a plain C string.
std::string SelectedEquationsBuffer(FormattedPage& page) {
  std::string buffer;
  for (const std::string& text : page.TakeSelectedTexts()) {
    buffer += text;
    buffer += "\r\n";
  }
  buffer += '\0';
  buffer += '\0';
  return buffer;
}

EquationCopy CopyAsLatex(FormattedPage& page, LatexTranslator& translator) {
  EquationCopy copy;
  copy.Latex = translator.Translate(SelectedEquationsBuffer(page));
  page.UnselectAll();
  return copy;
}

// Converts the equations one by one, so a problem with one need not lose the others. One that is
// too complicated is reported and skipped; any other failure asks whether to go on. Equations
// converted before a stop are still returned, and the selection is cleared in each case.
EquationCopy CopyAsMathType(FormattedPage& page, LatexTranslator& translator,
                            MathTypeLink& link) {
  EquationCopy copy;
  for (std::string text : page.TakeSelectedTexts()) {
    if (text.starts_with('~')) text.erase(0, 1);
    // Tested inside the loop, so an empty selection shows no message.
    if (!link.Located()) {
      SetError(kErrFreeText);
      ErrorState().ErrorText = "Mathtype was not located";
      ShowMessageDlg(ErrorState().ErrorText, 0, true);
      ClearError();
      break;
    }
    std::string buffer = text;
    buffer += "\r\n";
    buffer += '\0';
    buffer += '\0';
    const std::string latex = translator.Translate(buffer);
    std::vector<std::uint8_t> mtef;
    const MtefStatus status = LatexToMtef(latex, mtef);
    if (status == MtefStatus::TooComplicated) {
      ShowTooComplicated();
      continue;
    }
    std::vector<std::uint8_t> equation;
    // Any status other than Converted leaves equation empty, so a failed conversion and an empty
    // answer from the link take the same path to the question below.
    if (status == MtefStatus::Converted) equation = link.Transform(mtef);
    if (!equation.empty()) {
      copy.Equations.push_back(std::move(equation));
      continue;
    }
    if (!AskToContinue(text)) break;
  }
  page.UnselectAll();
  return copy;
}

// Each equation becomes an embedded object whose bytes are written as two hex digits, high half
// first, so 0x1C becomes 1c. An empty list still gives a complete RTF document without objects.
std::string EquationsRichText(
    const std::vector<std::vector<std::uint8_t>>& equations) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string rtf = "{\\rtf1\\ansi\\deff0 ";
  for (const std::vector<std::uint8_t>& equation : equations) {
    rtf += "{\\object\\objemb{\\*\\objclass Equation.DSMT4}{\\*\\objdata ";
    for (const std::uint8_t b : equation) {
      rtf += kHex[b >> 4];
      rtf += kHex[b & 15];
    }
    rtf += "}}\\par\\par ";
  }
  rtf += '}';
  return rtf;
}

}  // namespace kyv
