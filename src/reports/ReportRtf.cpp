// ReportRtf.cpp - the Report's RTF reader and writer. Control words are
// those of RTF 1.9.1 as published. The reader keeps one state
// per open group on an explicit stack (no recursion, so deep nesting
// cannot exhaust the call stack) and checks every count against the bytes
// that remain.
#include "reports/ReportRtf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Cp1252.h"
#include "reports/ReportMarkers.h"

namespace kyv {

// Letters in a control word. A longer one makes ReadWord fail, and with it the whole read.
static constexpr std::int32_t kMaxWordLength = 32;
// Ten digits are enough for any 32-bit parameter and fit easily in the int64_t that ReadWord
// converts into, so that conversion cannot overflow.
static constexpr std::int32_t kMaxParamDigits = 10;
static constexpr std::int32_t kDefaultScriptOffset = 6;  // \up, \dn
// Hex digits per line of picture data: 128 digits are 64 bytes. Keep it even, since Picture counts
// in whole bytes with kHexLine / 2.
static constexpr std::size_t kHexLine = 128;

// Groups the Report has no use for in its text.
static constexpr std::array<std::string_view, 16> kSkippedDestinations = {
    "stylesheet", "info",      "generator",   "listtable", "listoverridetable",
    "rsidtbl",    "xmlnstbl",  "mmathPr",     "themedata", "colorschememapping",
    "latentstyles", "datastore", "pgdsctbl",  "pntext",    "nonshppict",
    "userprops"};
// Groups that hold content the reader keeps verbatim.
static constexpr std::array<std::string_view, 8> kVerbatimDestinations = {
    "object", "field", "shp", "shpgrp", "header", "footer", "footnote",
    "annotation"};

template <std::size_t N>
static bool IsOneOf(const std::array<std::string_view, N>& words,
                    std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// ASCII only and independent of the locale. The plain comparisons also take negative char values,
// which std::isalpha does not allow.
static bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The position after the group that opens at `at` ("{"), or npos when it
// does not close or a \bin count runs past the end.
static std::size_t GroupEnd(std::string_view s, std::size_t at) {
  // The character at `at` must be "{". That makes depth 1 before a "}" can lower it; otherwise the
  // unsigned count would wrap.
  std::size_t depth = 0;
  std::size_t i = at;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '{') {
      ++depth;
      ++i;
      continue;
    }
    if (c == '}') {
      ++i;
      if (--depth == 0) return i;
      continue;
    }
    // From here on c is a backslash. Jumping over the character after it keeps \{ and \} out of
    // the depth count.
    if (c != '\\') {
      ++i;
      continue;
    }
    // Binary data may hold braces and backslashes, so it is jumped by its count. In "\bin3 }{}" n
    // becomes 3, the one blank is passed and the three bytes after it are not looked at.
    if (s.substr(i).starts_with("\\bin") && i + 4 < s.size() &&
        s[i + 4] >= '0' && s[i + 4] <= '9') {
      std::size_t j = i + 4;
      std::uint64_t n = 0;
      // Stopping once n reaches the source size keeps a long number from overflowing. Such an n is
      // larger than what remains after j, so the test below turns it down.
      while (j < s.size() && s[j] >= '0' && s[j] <= '9' && n < s.size())
        n = n * 10 + static_cast<std::uint64_t>(s[j++] - '0');
      if (j < s.size() && s[j] == ' ') ++j;
      if (n > s.size() - j) return std::string_view::npos;
      i = j + static_cast<std::size_t>(n);
      continue;
    }
    i += 2;  // a control symbol, or the first letter of a word
  }
  return std::string_view::npos;
}

namespace {

// What characters mean in the current group. Nested groups inherit it, so an entry such as {\f0
// Arial;} inside the font table still counts as font table.
enum class Dest { Body, FontTable, ColourTable, Pict, PnBullet };

// The state a "{" copies and the matching "}" drops, so character formatting set in a group ends
// with it. Paragraph properties are held in para_ instead and outlive the group.
struct GroupState {
  ReportCharFormat Format;
  Dest Where = Dest::Body;
};

struct FontEntry {
  std::string Face;
  std::int32_t Charset = 0;
};

// One control word as read. Name points into the source text. An empty Param tells \b from \b0,
// and each user picks its own default for it.
struct Word {
  std::string_view Name;
  std::optional<std::int64_t> Param;
};

// Reads one RTF text. Read calls Step until the outermost group closes; Step handles one
// character, brace or control word, and the top of stack_ decides where it goes. Text and pictures
// collect in para_, which EndParagraph moves to doc_. The source is only viewed, so it must
// outlive the reader, and a reader serves for one Read.
class RtfReader {
 public:
  explicit RtfReader(std::string_view s) : s_(s) {}
  bool Read(ReportDocument& doc);

 private:
  bool Step();
  bool OpenGroup();
  bool CloseGroup();
  bool ControlWord();
  bool ControlSymbol();
  bool ReadWord(Word& w);
  void BodyWord(const Word& w);
  void ParagraphWord(const Word& w);
  bool CharWord(const Word& w);
  void PictWord(const Word& w);
  void FontWord(const Word& w);
  void AddChar(char c);
  void AddItem(ReportItem item);
  void EndParagraph();
  void FinishPicture();
  ReportCharFormat DefaultFormat() const;

  GroupState& Top() { return stack_.back(); }

  std::string_view s_;
  std::size_t i_ = 0;
  std::vector<GroupState> stack_;
  bool done_ = false;
  std::map<std::int64_t, FontEntry> fonts_;
  std::int64_t default_font_ = 0;
  std::int64_t font_no_ = 0;  // entry being read
  std::string font_name_;
  std::int32_t font_charset_ = 0;
  // Colour table in source order. An empty entry means the automatic colour, which is usually
  // entry 0.
  std::vector<std::optional<RGBColour>> colours_;
  RGBColour colour_;
  bool colour_set_ = false;
  ReportParagraph para_;
  ReportDocument doc_{{}};
  ReportPicture pict_;
  // High half of a picture byte whose second hex digit has not come yet, or -1.
  int pending_nibble_ = -1;
  std::int64_t uc_ = 1;        // characters that follow \u
  std::int64_t skip_chars_ = 0;
};

}  // namespace

// Looked up at each \plain rather than stored at \deff, because \deff comes before the font table
// that gives its number a meaning. An unknown number leaves the model's own default face.
ReportCharFormat RtfReader::DefaultFormat() const {
  ReportCharFormat f;
  const auto it = fonts_.find(default_font_);
  if (it != fonts_.end()) {
    f.Face = it->second.Face;
    f.Charset = it->second.Charset;
  }
  return f;
}

bool RtfReader::Read(ReportDocument& doc) {
  if (!s_.starts_with("{\\rtf")) return false;
  doc_.Paragraphs.clear();
  while (!done_) {
    if (i_ >= s_.size()) return false;  // ends inside a group
    if (!Step()) return false;
  }
  // What follows the last \par is a paragraph too, even when empty: "a\par b" and "a\par" both
  // give two. The writer matches this by leaving \par off its last paragraph.
  doc_.Paragraphs.push_back(std::move(para_));
  for (ReportParagraph& p : doc_.Paragraphs) RecogniseMarkers(p);
  // The caller's document is replaced only here, so a failed read leaves it as it was.
  doc = std::move(doc_);
  return true;
}

bool RtfReader::Step() {
  const char c = s_[i_];
  if (c == '{') return OpenGroup();
  if (c == '}') return CloseGroup();
  if (c == '\\') {
    // A backslash as the last byte fails. Past this test both ControlWord and ControlSymbol may
    // read the character after the backslash.
    if (i_ + 1 >= s_.size()) return false;
    return IsLetter(s_[i_ + 1]) ? ControlWord() : ControlSymbol();
  }
  ++i_;
  if (c == '\r' || c == '\n') return true;
  if (skip_chars_ > 0) {
    --skip_chars_;
    return true;
  }
  if (Top().Where == Dest::Pict) {
    const int h = HexValue(c);
    if (h < 0) return true;
    // Two digits make a byte, high half first: "4d" gives 4 * 16 + 13 = 77. The first half waits
    // in a member because a line break or blank may stand between the two.
    if (pending_nibble_ < 0) {
      pending_nibble_ = h;
    } else {
      pict_.Bytes.push_back(static_cast<std::uint8_t>(pending_nibble_ * 16 + h));
      pending_nibble_ = -1;
    }
    return true;
  }
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // dropped as control characters.
  if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  AddChar(c);
  return true;
}

bool RtfReader::OpenGroup() {
  // The outermost group starts from the default format. Read has already checked that it opens
  // with \rtf, so there is no destination to look for.
  if (stack_.empty()) {
    stack_.push_back({ReportCharFormat{}, Dest::Body});
    ++i_;
    return true;
  }
  // Bounds the stack's memory. Groups passed with GroupEnd are not pushed and do not count.
  if (std::ssize(stack_) >= kMaxRtfGroupDepth) return false;
  // Look at the group's first control word: destinations decide here.
  std::size_t j = i_ + 1;
  bool starred = false;
  if (s_.substr(j).starts_with("\\*")) {
    starred = true;
    j += 2;
    while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\r' || s_[j] == '\n'))
      ++j;
  }
  std::string_view word;
  if (j + 1 < s_.size() && s_[j] == '\\' && IsLetter(s_[j + 1])) {
    std::size_t k = j + 1;
    while (k < s_.size() && IsLetter(s_[k])) ++k;
    word = s_.substr(j + 1, k - j - 1);
  }
  // A starred group with an unknown word is kept verbatim, so that saving does not lose it.
  // \shppict and \pn are the starred groups opened normally, as the reader uses the picture and
  // the bullet inside them.
  const bool verbatim = IsOneOf(kVerbatimDestinations, word) ||
                        (starred && word != "shppict" && word != "pn" &&
                         !IsOneOf(kSkippedDestinations, word));
  if (IsOneOf(kSkippedDestinations, word) || verbatim) {
    const std::size_t end = GroupEnd(s_, i_);
    if (end == std::string_view::npos) return false;
    // Outside the body there is no text position to keep the group at, so it is passed over
    // without an item.
    if (verbatim && Top().Where == Dest::Body)
      AddItem(ReportObject{std::string(s_.substr(i_, end - i_))});
    i_ = end;
    return true;
  }
  // The new group starts as a copy of its parent. push_back may take a reference to the vector's
  // own element, even when it has to grow.
  stack_.push_back(Top());
  ++i_;
  return true;
}

bool RtfReader::CloseGroup() {
  ++i_;
  // Taken before the pop, as the tests below compare the closed group with its parent.
  const Dest where = Top().Where;
  stack_.pop_back();
  if (stack_.empty()) {
    done_ = true;
    return true;
  }
  // Nested groups inherit Pict, so only the brace that leaves the picture altogether finishes it.
  // An inner group's brace must not cut it in two.
  if (where == Dest::Pict && Top().Where != Dest::Pict) FinishPicture();
  // Saves a last font whose name had no closing ";". With the ";" AddChar has already stored it
  // and emptied font_name_.
  if (where == Dest::FontTable && Top().Where != Dest::FontTable &&
      !font_name_.empty()) {
    fonts_[font_no_] = {font_name_, font_charset_};
    font_name_.clear();
  }
  return true;
}

bool RtfReader::ReadWord(Word& w) {
  std::size_t j = i_ + 1;
  const std::size_t start = j;
  while (j < s_.size() && IsLetter(s_[j])) ++j;
  if (j - start > kMaxWordLength) return false;
  w.Name = s_.substr(start, j - start);
  // A minus sign belongs to the word only when a digit follows; otherwise j stays on it and it is
  // read as text.
  const bool negative = j < s_.size() && s_[j] == '-';
  const std::size_t digits = negative ? j + 1 : j;
  std::size_t k = digits;
  while (k < s_.size() && s_[k] >= '0' && s_[k] <= '9') ++k;
  if (k - digits > kMaxParamDigits) return false;
  if (k > digits) {
    std::int64_t v = 0;
    std::from_chars(s_.data() + digits, s_.data() + k, v);
    w.Param = negative ? -v : v;
    j = k;
  }
  // One blank ends the word and is part of it. A second blank is text.
  if (j < s_.size() && s_[j] == ' ') ++j;
  i_ = j;
  return true;
}

bool RtfReader::ControlWord() {
  Word w;
  if (!ReadWord(w)) return false;
  // Handled before the skip count and the destination: the raw bytes must be jumped wherever they
  // stand, or the braces among them would be read as groups.
  if (w.Name == "bin") {
    const std::int64_t n = w.Param.value_or(0);
    if (n < 0 || static_cast<std::uint64_t>(n) > s_.size() - i_) return false;
    const std::string_view data = s_.substr(i_, static_cast<std::size_t>(n));
    if (Top().Where == Dest::Pict)
      pict_.Bytes.insert(pict_.Bytes.end(), data.begin(), data.end());
    i_ += static_cast<std::size_t>(n);
    return true;
  }
  if (skip_chars_ > 0 && Top().Where == Dest::Body) {
    --skip_chars_;
    return true;
  }
  switch (Top().Where) {
    case Dest::FontTable:
      FontWord(w);
      return true;
    case Dest::ColourTable: {
      const auto part = static_cast<std::uint8_t>(
          std::clamp<std::int64_t>(w.Param.value_or(0), 0, 255));
      // Marks the entry as having a colour of its own. An entry with no words before its ";" stays
      // the automatic colour.
      colour_set_ = true;
      if (w.Name == "red") colour_.Red = part;
      if (w.Name == "green") colour_.Green = part;
      if (w.Name == "blue") colour_.Blue = part;
      return true;
    }
    case Dest::Pict:
      PictWord(w);
      return true;
    // Bullet groups share the body's words so that \pnlvlblt reaches ParagraphWord. Their text is
    // dropped later, in AddChar.
    case Dest::PnBullet:
    case Dest::Body:
      BodyWord(w);
      return true;
  }
  return true;
}

bool RtfReader::ControlSymbol() {
  const char c = s_[i_ + 1];
  i_ += 2;
  switch (c) {
    case '\'': {
      if (i_ + 2 > s_.size()) return false;
      const int hi = HexValue(s_[i_]);
      const int lo = HexValue(s_[i_ + 1]);
      i_ += 2;
      // Two characters that are no hex number are passed over without failing the read.
      if (hi < 0 || lo < 0) return true;
      // The escape counts as one fallback character although it takes four bytes of source.
      if (skip_chars_ > 0) {
        --skip_chars_;
        return true;
      }
      AddChar(static_cast<char>(hi * 16 + lo));
      return true;
    }
    case '\\':
    case '{':
    case '}':
      AddChar(c);
      return true;
    case '~':
      AddChar('\xA0');
      return true;
    case '_':
      AddChar('-');
      return true;
    case '\r':
    case '\n':
      EndParagraph();
      return true;
    default:
      return true;  // \- \* \: and the rest carry no text here
  }
}

void RtfReader::FontWord(const Word& w) {
  if (w.Name == "f") font_no_ = w.Param.value_or(0);
  if (w.Name == "fcharset")
    font_charset_ = static_cast<std::int32_t>(w.Param.value_or(0));
}

void RtfReader::PictWord(const Word& w) {
  const auto p = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(w.Param.value_or(0), INT32_MIN, INT32_MAX));
  if (w.Name == "pngblip") pict_.Kind = ReportPictureKind::Png;
  else if (w.Name == "jpegblip") pict_.Kind = ReportPictureKind::Jpeg;
  else if (w.Name == "emfblip") pict_.Kind = ReportPictureKind::Emf;
  else if (w.Name == "wmetafile") {
    pict_.Kind = ReportPictureKind::Wmf;
    pict_.MapMode = p;
  } else if (w.Name == "dibitmap" || w.Name == "wbitmap" ||
             w.Name == "macpict" || w.Name == "pmmetafile") {
    // The control word is kept with its number, for example "wbitmap0", because the writer puts
    // Blip back as it stands.
    pict_.Kind = ReportPictureKind::Other;
    pict_.Blip = std::string(w.Name);
    if (w.Param) pict_.Blip += std::to_string(*w.Param);
  } else if (w.Name == "picw") pict_.Width = p;
  else if (w.Name == "pich") pict_.Height = p;
  else if (w.Name == "picwgoal") pict_.GoalWidth = p;
  else if (w.Name == "pichgoal") pict_.GoalHeight = p;
  else if (w.Name == "picscalex") pict_.ScaleX = p;
  else if (w.Name == "picscaley") pict_.ScaleY = p;
}

void RtfReader::FinishPicture() {
  AddItem(std::move(pict_));
  pict_ = ReportPicture{};
  // An odd last hex digit is dropped here, so it cannot become half of the next picture's first
  // byte.
  pending_nibble_ = -1;
}

void RtfReader::ParagraphWord(const Word& w) {
  const auto p = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(w.Param.value_or(0), INT32_MIN, INT32_MAX));
  // \pard may come after text of the same paragraph. It resets alignment, indents, tabs and
  // bullet, but the items read so far have to stay.
  if (w.Name == "pard") {
    // Moved, not copied: a paragraph may hold many \pard.
    std::vector<ReportItem> items = std::move(para_.Items);
    para_ = ReportParagraph{};
    para_.Items = std::move(items);
  } else if (w.Name == "ql") para_.Align = ReportAlign::Left;
  else if (w.Name == "qc") para_.Align = ReportAlign::Center;
  else if (w.Name == "qr") para_.Align = ReportAlign::Right;
  else if (w.Name == "qj") para_.Align = ReportAlign::Justify;
  else if (w.Name == "li") para_.LeftIndent = p;
  else if (w.Name == "ri") para_.RightIndent = p;
  else if (w.Name == "fi") para_.FirstIndent = p;
  // Every later paragraph carries the stops: a bounded number keeps the
  // model in proportion to the source.
  else if (w.Name == "tx" && std::ssize(para_.Tabs) < kMaxRtfTabStops)
    para_.Tabs.push_back(p);
  else if (w.Name == "pnlvlblt") para_.Bullet = true;
}

// A parameter has at most ten digits, so `offset` and its negation fit.
static std::int32_t ScriptOffset(std::int64_t offset) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(offset, -kMaxScriptOffset, kMaxScriptOffset));
}

bool RtfReader::CharWord(const Word& w) {
  ReportCharFormat& f = Top().Format;
  // A toggle without a number switches on, \b0 switches off.
  const bool on = w.Param.value_or(1) != 0;
  const std::int64_t p = w.Param.value_or(0);
  // A number outside the table gives no colour, the same as an automatic entry.
  const auto colour = [this](std::int64_t n) -> std::optional<RGBColour> {
    if (n < 0 || n >= std::ssize(colours_)) return std::nullopt;
    return colours_[static_cast<std::size_t>(n)];
  };
  if (w.Name == "plain") {
    f = DefaultFormat();
  } else if (w.Name == "f") {
    // An unknown font number leaves the face and charset as they were.
    const auto it = fonts_.find(p);
    if (it != fonts_.end()) {
      f.Face = it->second.Face;
      f.Charset = it->second.Charset;
    }
  } else if (w.Name == "fs") {
    f.HalfPoints = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(w.Param.value_or(kDefaultHalfPoints), 1,
                                 3276));
  } else if (w.Name == "b") f.Bold = on;
  else if (w.Name == "i") f.Italic = on;
  else if (w.Name == "ul") f.Underline = on;
  else if (w.Name == "ulnone") f.Underline = false;
  else if (w.Name == "strike") f.Strike = on;
  else if (w.Name == "v") f.Hidden = on;
  else if (w.Name == "protect") f.Protected = on;
  else if (w.Name == "cf") f.Colour = colour(p);
  else if (w.Name == "highlight" || w.Name == "cb") f.Background = colour(p);
  else if (w.Name == "up")
    f.Offset = ScriptOffset(w.Param.value_or(kDefaultScriptOffset));
  else if (w.Name == "dn")
    f.Offset = ScriptOffset(-w.Param.value_or(kDefaultScriptOffset));
  else if (w.Name == "super") f.Offset = kDefaultScriptOffset;
  else if (w.Name == "sub") f.Offset = -kDefaultScriptOffset;
  else if (w.Name == "nosupersub") f.Offset = 0;
  else return false;
  return true;
}

void RtfReader::BodyWord(const Word& w) {
  // Words that stand for one character, given as Windows-1252 bytes, the code page the model's
  // text is in. \line becomes a vertical tab, which AppendEscaped turns back.
  static constexpr std::array<std::pair<std::string_view, char>, 9> kChars = {{
      {"tab", '\t'}, {"line", '\v'}, {"emdash", '\x97'}, {"endash", '\x96'},
      {"bullet", '\x95'}, {"lquote", '\x91'}, {"rquote", '\x92'},
      {"ldblquote", '\x93'}, {"rdblquote", '\x94'}}};
  // This changes the state of the current group only, so the parent's destination is back as soon
  // as the group closes.
  if (w.Name == "fonttbl") {
    Top().Where = Dest::FontTable;
    return;
  }
  if (w.Name == "colortbl") {
    Top().Where = Dest::ColourTable;
    return;
  }
  if (w.Name == "pict") {
    Top().Where = Dest::Pict;
    pict_ = ReportPicture{};
    pending_nibble_ = -1;
    return;
  }
  if (w.Name == "pn") {
    Top().Where = Dest::PnBullet;
    return;
  }
  if (w.Name == "deff") default_font_ = w.Param.value_or(0);
  if (w.Name == "uc") uc_ = std::clamp<std::int64_t>(w.Param.value_or(1), 0, 8);
  if (w.Name == "u") {
    const std::int64_t v = w.Param.value_or('?');
    const auto cp = static_cast<char32_t>(v < 0 ? v + 65536 : v);
    const int b = CodePointToCp1252(cp);
    AddChar(b < 0 ? '?' : static_cast<char>(b));
    skip_chars_ = uc_;
    return;
  }
  if (w.Name == "par") {
    if (Top().Where == Dest::Body) EndParagraph();
    return;
  }
  for (const auto& [name, ch] : kChars) {
    if (w.Name == name) {
      AddChar(ch);
      return;
    }
  }
  if (CharWord(w)) return;
  ParagraphWord(w);
}

void RtfReader::AddChar(char c) {
  switch (Top().Where) {
    case Dest::FontTable:
      // A ";" ends the font entry. Leading blanks are dropped and inner ones kept, so " Times New
      // Roman;" is stored as "Times New Roman".
      if (c == ';') {
        fonts_[font_no_] = {font_name_, font_charset_};
        font_name_.clear();
        font_charset_ = 0;
      } else if (!(c == ' ' && font_name_.empty())) {
        font_name_ += c;
      }
      return;
    case Dest::ColourTable:
      if (c != ';') return;
      // Each ";" adds one entry, in the order \cf counts them: ";\red255;" gives an automatic
      // entry 0 and red as entry 1.
      colours_.push_back(colour_set_ ? std::optional(colour_) : std::nullopt);
      colour_ = RGBColour{};
      colour_set_ = false;
      return;
    case Dest::Pict:
    case Dest::PnBullet:
      return;
    case Dest::Body:
      break;
  }
  const ReportCharFormat& f = Top().Format;
  // Text of the same format joins the last run. A picture, an object or a change of format starts
  // a new one.
  if (!para_.Items.empty()) {
    if (auto* run = std::get_if<ReportRun>(&para_.Items.back());
        run && run->Format == f) {
      run->Text += c;
      return;
    }
  }
  para_.Items.emplace_back(ReportRun{std::string(1, c), f});
}

void RtfReader::AddItem(ReportItem item) {
  para_.Items.push_back(std::move(item));
}

void RtfReader::EndParagraph() {
  // Paragraph properties hold until \pard, so the next paragraph starts with this one's, tabs and
  // bullet included, but without its items.
  ReportParagraph next = para_;
  next.Items.clear();
  doc_.Paragraphs.push_back(std::move(para_));
  para_ = std::move(next);
}

// ---------------------------------------------------------------- writer

namespace {

// Writes one document. CollectTables numbers the fonts and colours first, then each paragraph
// appends its items to out_, with Format looking those numbers up. The document is held by
// reference and must outlive the writer. Write is for one call: it adds to the tables and moves
// out_ away.
class RtfWriter {
 public:
  explicit RtfWriter(const ReportDocument& doc) : doc_(doc) {}
  std::string Write();

 private:
  void CollectTables();
  void Paragraph(const ReportParagraph& p, bool last);
  void Item(const ReportItem& item);
  void Run(const ReportRun& run);
  void Format(const ReportCharFormat& f);
  void Picture(const ReportPicture& pict);
  std::int32_t FontNo(const ReportCharFormat& f) const;
  std::int32_t ColourNo(const std::optional<RGBColour>& c) const;

  const ReportDocument& doc_;
  std::vector<FontEntry> fonts_;
  std::vector<RGBColour> colours_;
  // The format last written in this paragraph, empty when the next run must write its own in full.
  std::optional<ReportCharFormat> current_;
  std::string out_;
};

}  // namespace

// Has to reach every format that Run is given. One left out would get font 0, or a colour number
// past the table. Marker runs need no visit of their own, as they differ from their item's format
// only in Hidden.
static void ForEachFormat(const ReportDocument& doc, auto&& f) {
  for (const ReportParagraph& p : doc.Paragraphs) {
    for (const ReportItem& item : p.Items) {
      if (const auto* r = std::get_if<ReportRun>(&item)) f(r->Format);
      if (const auto* v = std::get_if<ReportVarRef>(&item)) {
        f(v->Format);
        for (const ReportRun& r : v->Visible) f(r.Format);
      }
      if (const auto* l = std::get_if<ReportPlotLink>(&item)) f(l->Format);
    }
  }
}

void RtfWriter::CollectTables() {
  // Entry 0 is the default face, which \deff0 in the header names.
  fonts_.push_back({ReportCharFormat{}.Face, 0});
  const auto add_colour = [this](const std::optional<RGBColour>& c) {
    if (c && std::find(colours_.begin(), colours_.end(), *c) == colours_.end())
      colours_.push_back(*c);
  };
  ForEachFormat(doc_, [&](const ReportCharFormat& f) {
    const bool known = std::any_of(fonts_.begin(), fonts_.end(),
                                   [&f](const FontEntry& e) {
                                     return e.Face == f.Face &&
                                            e.Charset == f.Charset;
                                   });
    if (!known) fonts_.push_back({f.Face, f.Charset});
    add_colour(f.Colour);
    add_colour(f.Background);
  });
}

std::int32_t RtfWriter::FontNo(const ReportCharFormat& f) const {
  for (std::size_t k = 0; k < fonts_.size(); ++k)
    if (fonts_[k].Face == f.Face && fonts_[k].Charset == f.Charset)
      return static_cast<std::int32_t>(k);
  return 0;
}

std::int32_t RtfWriter::ColourNo(const std::optional<RGBColour>& c) const {
  if (!c) return 0;
  const auto it = std::find(colours_.begin(), colours_.end(), *c);
  // The written table opens with an empty entry 0, so colours_[0] is \cf1. This relies on
  // CollectTables having listed the colour.
  return static_cast<std::int32_t>(it - colours_.begin()) + 1;
}

// Appends control word `word` with its number.
static void AppendWord(std::string& out, std::string_view word,
                       std::int64_t n) {
  out += word;
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

static bool IsPlainRtfChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x80 && c != '\\' && c != '{' && c != '}';
}

static void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain stretches are copied in one piece. After one, i stands on the character that ended it,
    // which is escaped below in the same pass.
    std::size_t j = i;
    while (j < text.size() && IsPlainRtfChar(text[j])) ++j;
    if (j > i) {
      out.append(text.substr(i, j - i));
      i = j;
      if (i == text.size()) break;
    }
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      // The blank ends the control word; without it a following letter would become part of the
      // word. The reader takes it as the delimiter, not as text.
      out += "\\tab ";
    } else if (c == '\v') {
      out += "\\line ";
    } else if (u >= 0x80 || u < 0x20) {
      // Other bytes go out as two hex digits, keeping the file 7-bit: 0xE9 becomes \'e9.
      out += "\\'";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
}

std::string RtfWriter::Write() {
  CollectTables();
  out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    out_ += "{\\f" + std::to_string(k) + "\\fnil\\fcharset" +
            std::to_string(fonts_[k].Charset) + ' ';
    AppendEscaped(out_, fonts_[k].Face);
    out_ += ";}";
  }
  out_ += "}\r\n";
  if (!colours_.empty()) {
    out_ += "{\\colortbl ;";
    for (const RGBColour& c : colours_)
      out_ += "\\red" + std::to_string(c.Red) + "\\green" +
              std::to_string(c.Green) + "\\blue" + std::to_string(c.Blue) +
              ';';
    out_ += "}\r\n";
  }
  out_ += "\\viewkind4\\uc1";
  for (std::size_t k = 0; k < doc_.Paragraphs.size(); ++k)
    Paragraph(doc_.Paragraphs[k], k + 1 == doc_.Paragraphs.size());
  out_ += "}\r\n";
  return std::move(out_);
}

void RtfWriter::Paragraph(const ReportParagraph& p, bool last) {
  // Needed for every paragraph, since a reader carries the previous one's properties on.
  out_ += "\\pard";
  static constexpr std::array<std::string_view, 4> kAlign = {"", "\\qc", "\\qr",
                                                             "\\qj"};
  // Indexed by the enum's value, so the table must keep the order of ReportAlign. Left needs no
  // word after \pard.
  out_ += kAlign[static_cast<std::size_t>(p.Align)];
  if (p.LeftIndent) AppendWord(out_, "\\li", p.LeftIndent);
  if (p.RightIndent) AppendWord(out_, "\\ri", p.RightIndent);
  if (p.FirstIndent) AppendWord(out_, "\\fi", p.FirstIndent);
  for (const std::int32_t t : p.Tabs) AppendWord(out_, "\\tx", t);
  if (p.Bullet) out_ += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}";
  // Forgetting the format makes the first run of each paragraph write \plain and its attributes
  // again.
  current_.reset();
  for (const ReportItem& item : p.Items) Item(item);
  if (!last) out_ += "\\par\r\n";
}

void RtfWriter::Format(const ReportCharFormat& f) {
  if (current_ && *current_ == f) return;
  current_ = f;
  // \plain clears all attributes, so only those that are set have to follow, and an offset of 0
  // needs no word.
  AppendWord(out_, "\\plain\\f", FontNo(f));
  AppendWord(out_, "\\fs", f.HalfPoints);
  if (f.Bold) out_ += "\\b";
  if (f.Italic) out_ += "\\i";
  if (f.Underline) out_ += "\\ul";
  if (f.Strike) out_ += "\\strike";
  if (f.Protected) out_ += "\\protect";
  if (f.Hidden) out_ += "\\v";
  if (f.Colour) AppendWord(out_, "\\cf", ColourNo(f.Colour));
  if (f.Background)
    AppendWord(out_, "\\highlight", ColourNo(f.Background));
  if (f.Offset > 0) AppendWord(out_, "\\up", f.Offset);
  if (f.Offset < 0) AppendWord(out_, "\\dn", -f.Offset);
  // Ends the last control word, so the run's text may start with a letter, a digit or a blank of
  // its own.
  out_ += ' ';
}

void RtfWriter::Run(const ReportRun& run) {
  // An empty run writes nothing, not even its format, and current_ stays true to what is in out_.
  if (run.Text.empty()) return;
  Format(run.Format);
  AppendEscaped(out_, run.Text);
}

void RtfWriter::Picture(const ReportPicture& pict) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += "{\\pict";
  switch (pict.Kind) {
    case ReportPictureKind::Png:
      out_ += "\\pngblip";
      break;
    case ReportPictureKind::Jpeg:
      out_ += "\\jpegblip";
      break;
    case ReportPictureKind::Emf:
      out_ += "\\emfblip";
      break;
    case ReportPictureKind::Wmf:
      AppendWord(out_, "\\wmetafile", pict.MapMode);
      break;
    case ReportPictureKind::Other:
      out_ += '\\' + pict.Blip;
      break;
  }
  AppendWord(out_, "\\picw", pict.Width);
  AppendWord(out_, "\\pich", pict.Height);
  if (pict.GoalWidth) AppendWord(out_, "\\picwgoal", pict.GoalWidth);
  if (pict.GoalHeight) AppendWord(out_, "\\pichgoal", pict.GoalHeight);
  if (pict.ScaleX != 100) AppendWord(out_, "\\picscalex", pict.ScaleX);
  if (pict.ScaleY != 100) AppendWord(out_, "\\picscaley", pict.ScaleY);
  out_ += "\r\n";
  const std::size_t n = pict.Bytes.size();
  std::size_t at = out_.size();
  // Sized once for two digits a byte and a line break after every 64 bytes: 100 bytes take 200 + 2
  // * 1 = 202 characters. The loop must write exactly this many.
  out_.resize(at + 2 * n + 2 * (n / (kHexLine / 2)));
  for (std::size_t k = 0; k < n; ++k) {
    out_[at++] = kHex[pict.Bytes[k] >> 4];
    out_[at++] = kHex[pict.Bytes[k] & 15];
    if ((k + 1) % (kHexLine / 2) == 0) {
      out_[at++] = '\r';
      out_[at++] = '\n';
    }
  }
  out_ += '}';
}

void RtfWriter::Item(const ReportItem& item) {
  if (const auto* run = std::get_if<ReportRun>(&item)) {
    Run(*run);
  } else if (const auto* pict = std::get_if<ReportPicture>(&item)) {
    Picture(*pict);
  } else if (const auto* obj = std::get_if<ReportObject>(&item)) {
    // A whole group with its own braces, as the reader cut it out, so it goes in unescaped.
    out_ += obj->Rtf;
  } else if (const auto* ref = std::get_if<ReportVarRef>(&item)) {
    // A reference is saved as its visible runs between two hidden marker runs. The markers keep
    // the reference's font and colours, so the tables already hold them.
    ReportCharFormat marker = ref->Format;
    marker.Hidden = true;
    Run({VarRefHeader(ref->Type, ref->VarNo), marker});
    for (const ReportRun& r : ref->Visible) Run(r);
    Run({kVarRefEnd, marker});
  } else if (const auto* link = std::get_if<ReportPlotLink>(&item)) {
    ReportCharFormat marker = link->Format;
    marker.Hidden = true;
    // The link's identity is its hidden text; the picture after it is optional, so a link without
    // one still survives saving.
    Run({std::string(kPlotLinkStart) + link->Caption + '_' + kPlotLinkEnd,
         marker});
    if (link->Picture) Picture(*link->Picture);
  }
}

}  // namespace kyv

// False means that the text is no RTF, is cut short or breaks one of the reader's limits; doc is
// then unchanged.
bool kyv::ReadReportRtf(std::string_view rtf, ReportDocument& doc) {
  RtfReader reader(rtf);
  return reader.Read(doc);
}

std::string kyv::WriteReportRtf(const ReportDocument& doc) {
  RtfWriter writer(doc);
  return writer.Write();
}
