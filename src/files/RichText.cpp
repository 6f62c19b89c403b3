// RichText.cpp - reading and writing the rich-text subset of the Equations
// text. Control words as Microsoft's published description of RTF 1.9.1
// (2008) defines them.
#include "files/RichText.h"

#include <algorithm>
#include <cstdint>

#include "platform/Cp1252.h"

namespace kyv {

namespace {

// Parses RTF into Windows-1252 text plus highlight runs, and writes such text back as RTF. Reading
// is one pass: Parse sends braces to the group stack, backslashes to ControlSymbol or ControlWord,
// and ordinary characters to Append, the single place that adds text and runs. The current
// GroupState decides there whether a character is kept and how it is coloured; opening a group
// saves that state and closing restores it. Writing filters the runs, gathers their distinct
// colours into a colour table, then escapes the text character by character with highlight words
// around each run.
struct GroupState {
  bool skip = false;              // an ignored destination
  bool colours = false;           // inside the colour table
  std::int32_t highlight = 0;     // colour-table index, 0 = none
  std::int32_t unicode_skip = 1;  // \ucN: fallback characters after \uN
};

// Good for one pass: the position, stack and colour table are not reset. It holds a view of the
// input and references to the caller's outputs, so all three must outlive it, and it takes run
// positions from the text's size, so both outputs must start empty.
class RichTextParser {
 public:
  RichTextParser(std::string_view rtf, std::string& text,
                 std::vector<HighlightRun>& runs)
      : rtf_(rtf), text_(text), runs_(runs) {}

  bool Parse();

 private:
  bool OpenGroup();
  bool CloseGroup();
  void ControlSymbol();
  void ControlWord();
  void Append(char c);
  void AppendColourPart(std::string_view word, std::int32_t value);

  std::string_view rtf_;
  std::string& text_;
  std::vector<HighlightRun>& runs_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  GroupState state_;
  // Colour table entries as 0x00BBGGRR; the entry being read.
  std::vector<std::int32_t> colour_table_;
  std::int32_t colour_ = 0;
  // Fallback characters still to drop after a \uN.
  std::int32_t pending_skip_ = 0;
  bool done_ = false;
};

// Destinations whose contents are not text.
constexpr std::string_view kSkippedDestinations[] = {"fonttbl",
                                                     "stylesheet",
                                                     "info",
                                                     "pict",
                                                     "object",
                                                     "header",
                                                     "footer",
                                                     "headerl",
                                                     "headerr",
                                                     "footerl",
                                                     "footerr",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "generator",
                                                     "filetbl",
                                                     "revtbl",
                                                     "xmlnstbl",
                                                     "themedata",
                                                     "colorschememapping",
                                                     "latentstyles",
                                                     "datastore",
                                                     "footnote",
                                                     "field",
                                                     "fldinst"};

// Named characters with a Windows-1252 byte.
struct NamedCharacter {
  std::string_view word;
  char byte;
};
// Paragraph and line breaks both become "\n", and the wide spaces become an ordinary one, so
// writing the text back does not restore those words.
constexpr NamedCharacter kNamedCharacters[] = {
    {"emdash", '\x97'}, {"endash", '\x96'},    {"lquote", '\x91'},
    {"rquote", '\x92'}, {"ldblquote", '\x93'}, {"rdblquote", '\x94'},
    {"bullet", '\x95'}, {"tab", '\t'},         {"par", '\n'},
    {"line", '\n'},     {"emspace", ' '},      {"enspace", ' '}};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool RichTextParser::Parse() {
  while (pos_ < rtf_.size() && !done_) {
    const char c = rtf_[pos_++];
    if (c == '{') {
      if (!OpenGroup()) return false;
    } else if (c == '}') {
      if (!CloseGroup()) return false;
    } else if (c == '\\') {
      // A lone backslash at the end fails the read; this test also lets ControlSymbol take its
      // first character without a check.
      if (pos_ >= rtf_.size()) return false;
      if (IsLetter(rtf_[pos_])) {
        ControlWord();
      } else {
        ControlSymbol();
      }
    } else if (c == ';' && state_.colours) {
      // Each ";" completes an entry, so a table that begins with ";" gets black as entry 0 and its
      // first real colour as entry 1.
      colour_table_.push_back(colour_);
      colour_ = 0;
    } else if (c != '\r' && c != '\n') {
      Append(c);
    }
  }
  // Only the closing brace of the outermost group sets this, so empty input or a group left open
  // gives false.
  return done_;
}

bool RichTextParser::OpenGroup() {
  // With 64 groups open, the next "{" is refused.
  if (static_cast<int>(stack_.size()) >= kMaxRichTextDepth) return false;
  stack_.push_back(state_);
  return true;
}

bool RichTextParser::CloseGroup() {
  if (stack_.empty()) return false;
  state_ = stack_.back();
  stack_.pop_back();
  // The outermost group ends the document; anything behind it is ignored.
  if (stack_.empty()) done_ = true;
  return true;
}

void RichTextParser::ControlSymbol() {
  const char c = rtf_[pos_++];
  switch (c) {
    case '\\':
    case '{':
    case '}':
      Append(c);
      return;
    case '\'': {
      const int high = pos_ < rtf_.size() ? HexValue(rtf_[pos_]) : -1;
      const int low = pos_ + 1 < rtf_.size() ? HexValue(rtf_[pos_ + 1]) : -1;
      // Without two hex digits only the \' is dropped, and what follows is read as usual. With
      // them, \'e9 gives 14 * 16 + 9 = 233.
      if (high < 0 || low < 0) return;
      pos_ += 2;
      Append(static_cast<char>(high * 16 + low));
      return;
    }
    case '*':
      // Skips the rest of this group, whatever destination follows. Its braces are still parsed,
      // so nesting stays balanced.
      state_.skip = true;
      return;
    case '~':
      Append('\xA0');
      return;
    case '_':
      Append('-');
      return;
    case '\r':
    case '\n':
      // A backslash before a raw line break means a paragraph end, while a bare line break in the
      // file is ignored by Parse.
      Append('\n');
      return;
    default:
      return;
  }
}

void RichTextParser::ControlWord() {
  const std::size_t start = pos_;
  while (pos_ < rtf_.size() && IsLetter(rtf_[pos_])) ++pos_;
  const std::string_view word = rtf_.substr(start, pos_ - start);
  bool has_value = false;
  bool negative = false;
  std::int64_t value = 0;
  if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  // Parameters are at most a 32-bit value; longer digit runs are clamped.
  while (pos_ < rtf_.size() && rtf_[pos_] >= '0' && rtf_[pos_] <= '9') {
    has_value = true;
    // Clamping at each digit keeps the 64-bit product from overflowing, and the INT32_MAX limit
    // means the negated value fits 32 bits too.
    value =
        std::min<std::int64_t>(value * 10 + (rtf_[pos_++] - '0'), INT32_MAX);
  }
  if (negative) value = -value;
  // One space ends a control word and belongs to it; a second space is text.
  if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
  const auto v = static_cast<std::int32_t>(value);

  if (std::ranges::find(kSkippedDestinations, word) !=
      std::end(kSkippedDestinations)) {
    state_.skip = true;
    return;
  }
  if (word == "colortbl") {
    state_.colours = true;
    // Keeps stray characters of the table out of the text; Parse looks at ";" before Append would
    // drop it.
    state_.skip = true;
    colour_table_.clear();
    return;
  }
  // Inside the table every remaining word is taken as a colour part, so \par there adds no line.
  if (state_.colours) {
    AppendColourPart(word, v);
    return;
  }
  if (word == "highlight") {
    state_.highlight = has_value ? v : 0;
    return;
  }
  if (word == "plain") {
    state_.highlight = 0;
    return;
  }
  if (word == "uc") {
    state_.unicode_skip = std::max(0, v);
    return;
  }
  if (word == "u" && has_value) {
    // RTF writes the parameter as a signed 16-bit number, so codes above 32767 arrive negative:
    // -4064 stands for 61472.
    const char32_t code = static_cast<char32_t>(v < 0 ? v + 65536 : v);
    const int byte = CodePointToCp1252(code);
    Append(byte < 0 ? static_cast<char>(kUnmappableByte)
                    : static_cast<char>(byte));
    pending_skip_ = state_.unicode_skip;
    return;
  }
  for (const NamedCharacter& named : kNamedCharacters) {
    if (named.word == word) {
      Append(named.byte);
      return;
    }
  }
}

void RichTextParser::AppendColourPart(std::string_view word,
                                      std::int32_t value) {
  const std::int32_t part = std::clamp(value, 0, 255);
  // Each part replaces its own byte: \red255\green255\blue0 gives 0x00FFFF.
  if (word == "red") colour_ = (colour_ & ~0xFF) | part;
  if (word == "green") colour_ = (colour_ & ~0xFF00) | (part << 8);
  if (word == "blue") colour_ = (colour_ & ~0xFF0000) | (part << 16);
}

void RichTextParser::Append(char c) {
  // Counted before the skip test, so fallback characters in a skipped group are used up as well.
  // An escape such as \'80 counts as one character because it arrives here once.
  if (pending_skip_ > 0) {
    --pending_skip_;
    return;
  }
  if (state_.skip) return;
  const auto at = static_cast<std::int32_t>(text_.size());
  text_.push_back(c);
  const std::int32_t h = state_.highlight;
  // Index 0 or one beyond the table means no highlight. The lookup is made as the character
  // arrives, so the colour table has to come before the text that uses it.
  if (h <= 0 || static_cast<std::size_t>(h) >= colour_table_.size()) return;
  const std::int32_t colour = colour_table_[h];
  // Stop is exclusive, so a neighbour of the same colour extends the run: three such characters
  // from position 0 make one run 0 to 3, even across a group boundary.
  if (!runs_.empty() && runs_.back().Stop == at &&
      runs_.back().Colour == colour) {
    ++runs_.back().Stop;
    return;
  }
  runs_.push_back(HighlightRun{at, at + 1, colour});
}

}  // namespace

bool IsRichText(std::string_view bytes) { return bytes.starts_with("{\\rtf"); }

bool ReadRichText(std::string_view rtf, std::string& text,
                  std::vector<HighlightRun>& runs) {
  text.clear();
  runs.clear();
  RichTextParser parser(rtf, text, runs);
  // On false, the text and runs read up to the failure remain in the outputs.
  return parser.Parse();
}

static void AppendColour(std::string& out, std::int32_t colour) {
  // The low byte is red, matching AppendColourPart; 0x00FFFF becomes \red255\green255\blue0 and
  // the ";" that ends the entry.
  out += "\\red" + std::to_string(colour & 0xFF);
  out += "\\green" + std::to_string((colour >> 8) & 0xFF);
  out += "\\blue" + std::to_string((colour >> 16) & 0xFF) + ";";
}

static void AppendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Unsigned, because a plain char may be negative from 0x80 up, which would spoil the range test
  // and the index into kHex.
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\n') {
    // The CR LF only breaks the file's lines; Parse ignores it, so a reread gives one "\n".
    out += "\\par\r\n";
  } else if (c == '\t') {
    out += "\\tab ";
  } else if (c == '\\' || c == '{' || c == '}') {
    out += '\\';
    out += c;
  } else if (byte < 0x20 || byte >= 0x80) {
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  } else {
    out += c;
  }
}

// The runs that lie inside a text of `n` characters, in order and not
// overlapping.
static std::vector<HighlightRun> UsableRuns(
    const std::vector<HighlightRun>& runs, std::int32_t n) {
  std::vector<HighlightRun> usable;
  std::int32_t end = 0;
  for (const HighlightRun& run : runs) {
    // Touching runs are kept, since Start may equal the previous Stop. Runs are taken in the given
    // order: after 5 to 9, a run 2 to 4 is dropped. The single cursor in WriteRichText relies on
    // this.
    if (run.Start < end || run.Stop <= run.Start || run.Stop > n) continue;
    usable.push_back(run);
    end = run.Stop;
  }
  return usable;
}

std::string WriteRichText(std::string_view text,
                          const std::vector<HighlightRun>& all_runs) {
  const auto n = static_cast<std::int32_t>(text.size());
  const std::vector<HighlightRun> runs = UsableRuns(all_runs, n);
  std::vector<std::int32_t> colours;
  for (const HighlightRun& run : runs) {
    if (std::ranges::find(colours, run.Colour) == colours.end()) {
      colours.push_back(run.Colour);
    }
  }
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier "
      "New;}}\r\n{\\colortbl ;";
  for (const std::int32_t colour : colours) AppendColour(out, colour);
  out += "}\r\n\\f0 ";
  out.reserve(out.size() + text.size() + text.size() / 8 + 16);
  std::size_t next_run = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (next_run < runs.size() && runs[next_run].Start == i) {
      // The header's leading ";" takes entry 0, which the reader treats as no highlight, so the
      // first colour is written as \highlight1.
      const auto index =
          std::ranges::find(colours, runs[next_run].Colour) - colours.begin();
      out += "\\highlight" + std::to_string(index + 1) + " ";
    }
    AppendEscaped(out, text[static_cast<std::size_t>(i)]);
    // The run is closed after its last character and before the next one is examined, so a run
    // that starts right at Stop opens on the following pass.
    if (next_run < runs.size() && runs[next_run].Stop == i + 1) {
      out += "\\highlight0 ";
      ++next_run;
    }
  }
  out += "}";
  return out;
}

}  // namespace kyv
