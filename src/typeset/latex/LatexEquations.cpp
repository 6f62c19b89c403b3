// LatexEquations.cpp - the Equations section of the LaTeX report.
#include "typeset/latex/LatexEquations.h"

#include <algorithm>
#include <string>

#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/TextRoutines.h"
#include "typeset/latex/LatexCalls.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexNames.h"
#include "typeset/latex/LatexPreamble.h"
#include "typeset/latex/LatexStructures.h"
#include "typeset/latex/LatexText.h"

namespace kyv {
namespace {

// A string constant is cut at this length, as the equation text keeps it.
constexpr std::size_t kMaxStringConstant = 255;
// A unit's dash not followed by a number: a product of units.
constexpr char kUnitProduct = '\xB7';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool LatexEquationsIsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool LatexEquationsIsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of Windows-1252 beyond ASCII (the multiplication and division
// signs are not letters).
bool IsLetter(char c) {
  // The cast comes first because char may be signed; codes from 0xC0 up would then compare as
  // negative numbers and no accented letter would pass.
  const auto u = static_cast<unsigned char>(c);
  return LatexEquationsIsAsciiLetter(c) ||
         (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// ReplaceEvery does not search what it has put in, so the replacement may hold `from` itself, as
// "\$" holds "$" and the boxed dash of units holds "-".
void ReplaceChar(std::string& text, char from, std::string_view to) {
  ReplaceEvery(text, std::string_view(&from, 1), to);
}

void LatexEquationsTrimLeadingBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

// The search is held to a slice as long as `prefix`, so a hit at 0 means that the text starts with
// it. The size test makes a shorter text fail first.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         FindNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Slot 1 of CommentColours serves the bold comments, those typed with a leading "!", and slot 0
// the others.
std::string ColourName(const LatexReportContext& ctx, bool bold) {
  return std::string(ColorNameByNumber(ctx.CommentColours[bold ? 1 : 0]));
}

std::string InColour(const LatexReportContext& ctx, bool bold,
                     std::string_view text) {
  std::string out = "{\\color{";
  out += ColourName(ctx, bold);
  out += "} ";
  out += text;
  out += '}';
  return out;
}

// Lines go out through the sink; a text written without a line end (the
// opening of an environment, the end of a verbatim block) waits for the
// next line.
class LatexEquationsSectionWriter {
 public:
  explicit LatexEquationsSectionWriter(LatexReportContext& ctx) : ctx_(ctx) {}
  void Write(std::string_view text) { pending_ += text; }
  void WriteLine(std::string_view line) {
    pending_ += line;
    // Without a sink the line is dropped; the waiting text is cleared either way, so it cannot run
    // into the next line.
    if (ctx_.Sink != nullptr) ctx_.Sink->WriteLine(pending_);
    pending_.clear();
  }

 private:
  LatexReportContext& ctx_;
  // A reference into the section state, not a buffer of its own. Several functions make their own
  // writer, and text left by one writer's Write is finished by the WriteLine of the next.
  std::string& pending_ = ctx_.Equations.LineStart;
};

// The units of a bracket (its characters after "[", up to and without
// "]") as LaTeX in upright type.
std::string UnitsToLatex(std::string body, bool closed) {
  // A letter followed by a dash or a digit is raised to that power.
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    // "s2" becomes "s^2". The insert moves i onto the caret, and the loop then goes on with the
    // digit behind it.
    if (IsLetter(body[i]) &&
        (body[i + 1] == '-' || LatexEquationsIsAsciiDigit(body[i + 1])))
      body.insert(++i, 1, '^');
  }
  // A dash before a digit or a point is a sign and stays. Other dashes, one at the very end
  // included, become the product marker, which has to happen before the remaining dashes are boxed
  // below.
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '-' &&
        (i + 1 == body.size() ||
         !(LatexEquationsIsAsciiDigit(body[i + 1]) || body[i + 1] == '.')))
      body[i] = kUnitProduct;
  }
  ReplaceChar(body, kUnitProduct, " \\! \\cdot \\!");
  // A negative exponent is put in parentheses.
  for (std::size_t p = 0; (p = body.find("^-", p)) != std::string::npos;) {
    // For "s^-1" the digits are "1" and "^-1" becomes "^(-1)", one digit plus 4 characters, so p
    // lands just behind it. The parentheses hold sign and digits together as one operand for
    // SuperscriptToLatex, which takes them off again.
    std::size_t end = p + 2;
    while (end < body.size() && LatexEquationsIsAsciiDigit(body[end])) ++end;
    // With no digit behind the dash the match is stepped over; otherwise the same "^-" would be
    // found without end.
    if (end == p + 2) {
      p += 2;
      continue;
    }
    const std::string digits = body.substr(p + 2, end - p - 2);
    std::string exponent = "^(-";
    exponent.append(digits).append(1, ')');
    body.replace(p, end - p, exponent);
    p += digits.size() + 4;
  }
  // The braces are written as argument markers, which EquationPasses turns into real braces after
  // its superscript and subscript passes.
  std::string dash = " \\mbox";
  dash += kLatexArgumentOpen;
  dash += '-';
  dash += kLatexArgumentClose;
  ReplaceChar(body, '-', dash);
  // The bracket goes in as a marker so that ArrayIndexToSubscript does not read the units as an
  // index; that pass writes "[" back when it has finished.
  std::string out = " \\   \\left";
  out += kLatexPlainBracket;
  out += " \\rm ";
  out += body;
  if (closed) out += " \\right]";
  return out;
}

// An inline comment as it is written inside the equation's environment.
std::string InlineComment(const LatexReportContext& ctx, std::string comment) {
  const bool bold = !comment.empty() && comment[0] == '!';
  if (bold) comment.replace(0, 1, "\\bf ");
  // Braces typed in the comment are escaped before the \mbox group is put around it, because the
  // braces of that group must stay plain.
  ReplaceChar(comment, '{', "\\{");
  ReplaceChar(comment, '}', "\\}");
  comment.insert(0, "\\mbox{\\I ");
  comment += '}';
  // This runs before "<" and ">" are set and before the superscripts; the dollars those steps put
  // in would otherwise be escaped too and would no longer open math.
  for (const char c : {'$', '%', '&', '#'}) {
    std::string escaped = "\\";
    escaped += c;
    ReplaceChar(comment, c, escaped);
  }
  ReplaceChar(comment, '<', "$<$");
  ReplaceChar(comment, '>', "$>$");
  // The first call takes the powers written with "^", the second those written with "|". Both add
  // dollars, since the text stands inside an \mbox.
  SuperscriptToLatex(ctx, comment, false, false);
  SuperscriptToLatex(ctx, comment, false, true);
  UnderscoreToSubscript(comment, false);
  ReplaceChar(comment, kLatexSubscriptSeparator,
              std::string_view(&ctx.ArgumentSeparator, 1));
  if (ctx.Options.Colour) comment = InColour(ctx, bold, comment);
  return comment;
}

// The splitter of the section: statements and comments in text order.
class EquationSplitter {
 public:
  EquationSplitter(LatexReportContext& ctx, std::string_view text)
      : ctx_(ctx), text_(text) {}

  // statement_ and comment_ fill up until a CR, or a separator under OneEquationPerLine, hands
  // both to EndStatement. Each branch leaves pos_ on the last character it used and the loop steps
  // past it. Line feeds are skipped, so CR LF ends one statement and not two.
  void Run() {
    for (pos_ = 0; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '\0' || c == '\n') continue;
      if (c == '\r') {
        EndStatement();
        continue;
      }
      if (c == '"') {
        ReadQuotedComment(std::string::npos);
        continue;
      }
      if (c == ctx_.StatementSeparator) {
        // Once the statement read so far holds PROCEDURE, a separator is part of its text and does
        // not end it, whatever the options say.
        if (FindNoCase(statement_, "PROCEDURE") != std::string::npos) {
          statement_ += c;
        } else if (ctx_.Options.OneEquationPerLine) {
          EndStatement();
        } else {
          statement_ += c;
          statement_ += " \\I ";
        }
        continue;
      }
      if (c == '[' && IsUnitsBracket(ctx_, text_, pos_)) {
        // Read as a comment from the bracket to just after its "]".
        const std::size_t close = text_.find(']', pos_);
        // For "5 [kPa]" the "]" is at index 6 and the virtual close at 7. Without a "]" npos is
        // passed, and the reading runs on to a double quote or the end of the text.
        ReadQuotedComment(close == std::string_view::npos ? close : close + 1,
                          /*at_bracket=*/true);
        continue;
      }
      if (c == '\\') {
        // A typed backslash is hidden behind a marker, so that the passes cannot take it for the
        // start of a LaTeX command.
        statement_ += kLatexBackslash;
        continue;
      }
      if (c == '{') {
        // The result is the position of the "}" itself, which the loop then steps over, so nothing
        // of a brace comment reaches the output.
        pos_ = SkipBraceComment(text_, pos_);
        continue;
      }
      statement_ += c;
    }
    // The last statement may have no CR behind it.
    EndStatement();
  }

 private:
  // From the opening quote at `pos_` (or, for units read as a comment,
  // the bracket, with `virtual_close` the position of the quote the
  // bracket counts as closed by) to the closing quote, where `pos_` is
  // left.
  void ReadQuotedComment(std::size_t virtual_close, bool at_bracket = false) {
    // The quote in front tells StatementToLatex that this is a comment. A length of 1 therefore
    // means that the comment is empty.
    comment_.assign(1, '"');
    if (!at_bracket) ++pos_;
    while (!at_bracket && pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    // A real quote closes the text as well as the virtual one does. The size test guards the read
    // when the virtual close lies just past the end.
    const auto closing = [&](std::size_t p) {
      return p == virtual_close || (p < text_.size() && text_[p] == '"');
    };
    // Units at the start of a comment, as in [kPa] typed right after the quote, belong to the
    // equation: they go to statement_, and what follows them stays comment.
    if (pos_ < text_.size() && text_[pos_] == '[' && !closing(pos_)) {
      std::string body;
      bool closed = false;
      for (++pos_; pos_ < text_.size() && !closing(pos_); ++pos_) {
        const char c = text_[pos_];
        if (c == '\r') break;
        if (c == ']') {
          closed = true;
          ++pos_;
          break;
        }
        // As a marker the slash of "kJ/kg" is not taken for a fraction.
        body += c == '/' ? kLatexPlainSlash : c;
      }
      statement_ += ' ';
      statement_ += UnitsToLatex(std::move(body), closed);
    }
    for (; pos_ < text_.size() && !closing(pos_); ++pos_) {
      const char c = text_[pos_];
      if (c == '\\') {
        comment_ += " \\textbackslash ";
      } else if (c == '\'') {
        // The backquote stands in for the apostrophe until EndStatement makes it a marker. A plain
        // apostrophe could be read by ExtractStringConstants as the edge of a string constant.
        comment_ += '`';
      } else if (c == '\r') {
        comment_ += "\\newline";
      } else {
        comment_ += c;
      }
    }
    // The quote that stands in after "]" is read there; the character
    // at that place is read next.
    if (pos_ == virtual_close) --pos_;
    // Units alone leave no comment (an empty text line would follow the
    // equation).
    if (comment_.size() == 1) comment_.clear();
    const bool has_statement =
        statement_.find_first_not_of(' ') != std::string::npos;
    if (!ctx_.Options.CommentsOnNewLine && has_statement &&
        comment_.size() > 1) {
      // StatementToLatex writes this comment after the equation's line and before the environment
      // is closed. Clearing comment_ keeps EndStatement from writing it a second time.
      ctx_.Equations.PendingComment = InlineComment(ctx_, comment_.substr(1));
      comment_.clear();
    }
  }

  void EndStatement() {
    // Done before the other steps, since the power pass looks for "^" and a "*" left over would
    // later become "\cdot".
    ReplaceEvery(statement_, "**", "^");
    ReplaceEvery(comment_, "**", "^");
    LatexEquationsTrimLeadingBlanks(statement_);
    // WriteDirective empties statement_, so the call of StatementToLatex below returns without
    // writing an equation for it.
    if (!statement_.empty() && statement_[0] == '$') WriteDirective();
    ReplaceChar(statement_, '`', std::string_view(&kLatexApostrophe, 1));
    ReplaceChar(comment_, '`', std::string_view(&kLatexApostrophe, 1));
    // The text is passed by value, so statement_ is unchanged afterwards and can still tell
    // whether the comment stands alone. The equation goes out before its comment.
    StatementToLatex(ctx_, statement_);
    if (statement_.empty() && !comment_.empty()) {
      // A comment standing alone starts a paragraph.
      LatexEquationsSectionWriter out(ctx_);
      out.WriteLine("");
      out.WriteLine("\\vspace{0.10in}");
      out.WriteLine("\\noindent");
    }
    if (!comment_.empty()) StatementToLatex(ctx_, comment_);
    statement_.clear();
    comment_.clear();
  }

  void WriteDirective() {
    std::string line = statement_;
    ReplaceChar(line, kLatexBackslash, "\\");
    // Braces are comments here too, so the line cannot end the block.
    LatexEquationsSectionWriter out(ctx_);
    out.WriteLine("\\begin{verbatim}");
    out.WriteLine(line);
    // No line end is written here: the next WriteLine completes the line, at the latest the empty
    // one at the end of the section.
    out.Write("\\end{verbatim}  ");
    statement_.clear();
  }

  LatexReportContext& ctx_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string statement_;
  std::string comment_;
};

// The order of the passes is part of the result, since each relies on the form the earlier ones
// left. Powers and fractions are read while parentheses are still plain. Accents come before the
// underscore pass, or "_dot" would become a subscript. Names are boxed once the subscripts have
// their braces, because BoxMultiLetterNames skips such groups.
void EquationPasses(LatexReportContext& ctx, std::string& line) {
  ConvertToLatex(ctx, line);
  GreekToLatex(ctx, line, true);
  SuperscriptToLatex(ctx, line, true, false);
  line = FractionsToLatex(ctx, std::move(line));
  FunctionNamesToLatex(ctx, line);
  ReplacePrimes(ctx, line);
  ReplaceChar(line, '(', " \\left( ");
  ReplaceChar(line, ')', " \\right) ");
  static constexpr std::string_view kAccents[][2] = {
      {"_dot", "\\dot "}, {"_tilde", "\\tilde "}, {"_ddot", "\\ddot "},
      {"_bar", "\\bar "}, {"_hat", "\\hat "}};
  for (const auto& accent : kAccents)
    line = AccentToLatex(ctx, std::move(line), accent[0], accent[1], true);
  ReplaceEvery(line, "<=", "\\leq ");
  ReplaceEvery(line, ">=", "\\geq ");
  KeywordsToLatex(ctx, line);
  EscapeDollarBeforeBrace(line);
  PropertyFunctionsToLatex(ctx, line);
  // This has to come before ArrayIndexToSubscript: in "T_a[1]" the index joins the subscript that
  // is already open, where the later pass would put a second subscript on the same name.
  UnderscoreToSubscript(line, true);
  ArrayIndexToSubscript(ctx, line);
  // The pass runs a second time when the first call returns true, and not more than twice.
  if (IntegralToLatex(ctx, line)) IntegralToLatex(ctx, line);
  SumProductToLatex(ctx, "SUM", line);
  SumProductToLatex(ctx, "PRODUCT", line);
  SpaceArgumentSeparators(ctx, line);
  SuperscriptToLatex(ctx, line, true, true);
  ReplaceChar(line, kLatexArgumentOpen, "{");
  ReplaceChar(line, kLatexArgumentClose, "}");
  // It follows both superscript passes, so the "^{" of "\times 10^{5}" is not read as a typed
  // power.
  ExponentToLatex(ctx, line, false);
  ProtectSpecialChars(line, false);
  BoxMultiLetterNames(ctx, line);
  ReplaceChar(line, '*', "\\cdot ");
  DerivativesToLatex(line);
  // The signs are put in after "*" has become "\cdot ", so the star of an exponent stays a star.
  ReplaceEvery(line, "^{plus}", "^{+}");
  ReplaceEvery(line, "^{minus}", "^{-}");
  ReplaceEvery(line, "^{star}", "^{*}");
  ReplaceAring(line, true);
  SqrtToLatex(line);
  AbsToLatex(line);
  NamedArgumentsToLatex(ctx, line);
}

void CommentPasses(const LatexReportContext& ctx, std::string& line) {
  SuperscriptToLatex(ctx, line, false, false);
  SuperscriptToLatex(ctx, line, false, true);
  GreekToLatex(ctx, line, false);
  static constexpr std::string_view kAccents[][2] = {
      {"_dot", "\\dot"}, {"_ddot", "\\ddot"}, {"_bar", "\\bar"},
      {"_hat", "\\hat"}};
  for (const auto& accent : kAccents)
    line = AccentToLatex(ctx, std::move(line), accent[0], accent[1], false);
  // The double arrow goes first because both single arrows are part of it, and the bare "<" and
  // ">" go last because they are part of all three.
  ReplaceEvery(line, "<->", "$\\leftrightarrow$");
  ReplaceEvery(line, "->", "$\\rightarrow$");
  ReplaceEvery(line, "<-", "$\\leftarrow$");
  ReplaceChar(line, '<', "$<$");
  ReplaceChar(line, '>', "$>$");
  // Typed special characters are markers at this point and get their backslash here; the dollars
  // added by the steps above are plain and keep their meaning.
  ProtectSpecialChars(line, false);
  UnderscoreToSubscript(line, false);
  ReplaceChar(line, kLatexBackslash, " \\backslash ");
  ReplaceAring(line, false);
}

// Markers that stand for single characters, written back.
void RestoreMarkers(const LatexReportContext& ctx, std::string& line) {
  // This waits until the passes are done, because a plain "|" or "'" would have a meaning for
  // them.
  ReplaceChar(line, kLatexSubscriptSeparator,
              std::string_view(&ctx.ArgumentSeparator, 1));
  ReplaceChar(line, kLatexApostrophe, "'");
  ReplaceChar(line, kLatexInfinity, "\\infty");
  ReplaceChar(line, kLatexBar, "|");
}

std::string Repeated(std::string_view text, std::int64_t n) {
  std::string out;
  for (std::int64_t i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace

bool IsUnitsBracket(const LatexReportContext& ctx, std::string_view text,
                    std::size_t bracket) {
  // Blanks are passed over first, so "x = [1,2]" is taken for an array constant just as "x=[1,2]"
  // is.
  std::size_t k = bracket;
  while (k > 0 && IsBlank(text[k - 1])) --k;
  if (k > 0 && text[k - 1] == '=') return false;  // an array constant
  // The walk goes back from the bracket: in "5[kPa]" it reaches the start over a digit and the
  // answer is true, in "x1[2]" it meets the letter x behind the digit and the answer is false.
  while (k > 0) {
    --k;
    const char c = text[k];
    if (ctx.DigitChars.find(c) != std::string::npos) continue;
    if (c == 'E' || c == 'e') {
      if (bracket - k > 3) continue;
      // In "1E5[Pa]" the E has a digit on either side, so it is part of the number and the walk
      // goes on.
      const bool exponent =
          k > 0 && ctx.DigitChars.find(text[k - 1]) != std::string::npos &&
          k + 1 < text.size() &&
          (text[k + 1] == '-' || LatexEquationsIsAsciiDigit(text[k + 1]));
      if (exponent) continue;
      return false;
    }
    // An operator, a "]" or a control character such as CR bounds the number on its left, and no
    // letter was met on the way.
    if (ctx.OperatorChars.find(c) != std::string::npos || c == ']' ||
        static_cast<unsigned char>(c) <= 13)
      return true;
    if (IsLetter(c)) return false;
  }
  return true;
}

std::size_t SkipBraceComment(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    depth += (text[i] == '{') - (text[i] == '}');
    if (depth == 0) return i;
  }
  // The caller steps one past the result, so a comment left open swallows the rest of the text and
  // ends its loop.
  return text.empty() ? 0 : text.size() - 1;
}

void ExtractStringConstants(LatexReportContext& ctx, std::string& line) {
  for (;;) {
    // Each round cuts out the first pair of quotes: "a='x'+'y'" leaves two markers in the line and
    // the list x, y, in text order. A quote without a partner ends the loop and stays.
    const std::size_t open = line.find('\'');
    if (open == std::string::npos) return;
    const std::size_t close = line.find('\'', open + 1);
    if (close == std::string::npos) return;
    ctx.Equations.StringConstants.push_back(
        line.substr(open + 1, std::min(close - open - 1, kMaxStringConstant)));
    line.replace(open, close - open + 1, 1, kLatexStringConstant);
  }
}

void RestoreStringConstants(LatexReportContext& ctx, std::string& line) {
  std::vector<std::string>& strings = ctx.Equations.StringConstants;
  std::size_t next = 0;
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    // Markers and strings are matched by their order alone. A marker for which no string is left
    // is dropped.
    if (c != kLatexStringConstant || next == strings.size()) {
      if (c != kLatexStringConstant) out += c;
      continue;
    }
    out += "\\SC{";
    for (const char s : strings[next++]) {
      switch (s) {
        case '%': case '#': case '^': case '_': case '&': case '$':
        case '{': case '}':
          out += '\\';
          out += s;
          break;
        case '|': break;
        // The splitter had turned the backslash into its marker before the constant was cut out.
        // The empty group ends the command, so a letter behind it does not run into its name.
        case kLatexBackslash: out += "\\textbackslash{}"; break;
        default: out += s; break;
      }
    }
    out += '}';
  }
  line = std::move(out);
  // The list has to be empty for the next line, whose first marker takes the first string.
  strings.clear();
}

bool KeywordToLatex(const LatexReportContext& ctx, std::string_view keyword,
                    std::string& text) {
  const std::size_t p = FindNoCase(text, keyword);
  if (p == std::string::npos) return false;
  const auto delimiter = [&](char c) {
    return ctx.NameDelimiters.find(c) != std::string::npos;
  };
  // A brace in front means the keyword is set already, as in "\K{until}". This is also what ends
  // the loop on UNTIL in KeywordsToLatex.
  if (p > 0 && (!delimiter(text[p - 1]) || text[p - 1] == '{')) return false;
  const std::size_t after = p + keyword.size();
  if (after < text.size() && !delimiter(text[after])) return false;
  // This is worked out before the replacement below moves the text that `after` points into.
  const bool has_rest =
      !TrimSpaces(std::string_view(text).substr(after)).empty();
  const bool blank_before = text.find(' ') < p;
  std::string set = blank_before ? "\\KS{" : "\\K{";
  set += LowerAscii(keyword);
  set += '}';
  text.replace(p, keyword.size(), set);
  const auto space_comparisons = [&text] {
    ReplaceChar(text, '<', " <");
    ReplaceChar(text, '>', " >");
  };
  if (keyword == "UNTIL" && StartsWithNoCase(text, "\\K{UNTIL}"))
    space_comparisons();
  if (keyword == "THEN" || keyword == "ELSE") {
    if (StartsWithNoCase(text, "IF ")) {
      text.replace(0, 2, "\\F{If}");
    } else if (text.compare(0, 9, "\\mbox{If}") == 0) {
      // "IF (" read as the IF function by the call pass.
      text.replace(0, 9, "\\F{If}");
    }
    if (text.compare(0, 6, "\\F{If}") == 0) {
      // "\F{If}" becomes "\K{If}", a keyword instead of a function name.
      text[1] = 'K';
      space_comparisons();
    }
    // "IF (x>1) THEN y=2" has a statement behind the keyword, so the result is false and no block
    // opens; "IF (x>1) THEN" alone gives true.
    if (has_rest) return false;
  }
  return true;
}

void KeywordsToLatex(LatexReportContext& ctx, std::string& text) {
  LatexEquationsState& s = ctx.Equations;
  LatexEquationsTrimLeadingBlanks(text);
  // The mark tells whether the block at level IfDepth + ElseCount has reached its ELSE. The clamp
  // lets deeper nesting share the last slot instead of running off the array.
  const auto mark = [&s]() -> bool& {
    const std::int32_t level = std::clamp<std::int32_t>(
        s.IfDepth + s.ElseCount, 0,
        static_cast<std::int32_t>(s.ElseMarks.size()) - 1);
    return s.ElseMarks[static_cast<std::size_t>(level)];
  };
  KeywordToLatex(ctx, "CALL", text);
  KeywordToLatex(ctx, "MODULE", text);
  if (KeywordToLatex(ctx, "PROCEDURE", text)) s.InRoutine = true;
  if (KeywordToLatex(ctx, "FUNCTION", text)) s.InRoutine = true;
  if (text.find("\\F{If}") != std::string::npos) s.InRoutine = true;
  KeywordToLatex(ctx, "GOTO", text);
  KeywordToLatex(ctx, "PRINT", text);
  if (KeywordToLatex(ctx, "REPEAT", text)) ++s.RepeatDepth;
  while (s.RepeatDepth > 0 && KeywordToLatex(ctx, "UNTIL", text))
    --s.RepeatDepth;
  if (KeywordToLatex(ctx, "THEN", text)) {
    ++s.IfDepth;
    mark() = false;
  }
  // ELSE moves one level from IfDepth to ElseCount, so their sum and with it the slot stay the
  // same. After THEN the counts are 1 and 0 with mark false, after ELSE 0 and 1 with mark true,
  // and ENDIF then finds that mark and lowers ElseCount.
  if (KeywordToLatex(ctx, "ELSE", text)) {
    mark() = true;
    if (s.IfDepth > 0) --s.IfDepth;
    ++s.ElseCount;
  }
  if (KeywordToLatex(ctx, "ENDIF", text)) {
    if (!mark()) {
      s.IfDepth = std::max(0, s.IfDepth - 1);
    } else {
      s.ElseCount = std::max(0, s.ElseCount - 1);
    }
  }
  text = ReplaceAllNoCase(" for ", "\\KS{\\ \\mbox{for}}", text);
  text = ReplaceAllNoCase(" to ", "\\KS{\\mbox{to}}", text);
  if (KeywordToLatex(ctx, "DUPLICATE", text)) ++s.DuplicateDepth;
  // END closes an open DUPLICATE first. With none open it ends the routine and zeroes the counts,
  // so a block left open does not indent what follows; SpaceBefore sets the next text apart from
  // the routine.
  if (KeywordToLatex(ctx, "END", text)) {
    if (s.DuplicateDepth > 0) {
      --s.DuplicateDepth;
    } else {
      s.ElseCount = s.IfDepth = s.RepeatDepth = 0;
      s.ElseMarks.fill(false);
      if (s.InRoutine) s.SpaceBefore = true;
      s.InRoutine = false;
    }
  }
}

// StatementToLatex asks for this before KeywordsToLatex has seen the line, so the counts are those
// left by the lines before. A line that opens a block is thus not yet indented by it, and a line
// that closes one has to take its own level off here.
std::string IndentationFor(LatexReportContext& ctx, std::string_view text) {
  LatexEquationsState& s = ctx.Equations;
  std::string upper(TrimSpaces(text));
  for (char& c : upper) c = FoldAscii(c);
  const auto starts = [&upper](std::string_view prefix) {
    return upper.compare(0, prefix.size(), prefix) == 0;
  };
  std::string out;
  if (s.IndentNextOnce) {
    out += "\\I ";
    s.IndentNextOnce = false;
  }
  if (s.InRoutine) {
    const bool routine_end =
        starts("END") && s.IfDepth == 0 && s.ElseCount == 0 &&
        s.RepeatDepth == 0 && s.DuplicateDepth == 0 &&
        (upper.size() == 3 || upper[3] == ' ' || upper[3] == ';' ||
         upper[3] == ':');
    if (!routine_end) out += "\\I ";
    const auto levels = [&](std::int32_t depth, bool skip_innermost) {
      // With two open IF blocks in a routine, an "ENDIF" line gets one "\I " for the routine and 2
      // - 1 = 1 for the blocks, while a plain line gets three.
      out += Repeated("\\I ", skip_innermost ? depth - 1 : depth);
    };
    if (s.IfDepth > 0) levels(s.IfDepth, starts("ELSE") || starts("ENDIF"));
    if (s.ElseCount > 0) levels(s.ElseCount, starts("ENDIF"));
    if (s.RepeatDepth > 0) levels(s.RepeatDepth, starts("UNTIL"));
  }
  if (s.DuplicateDepth > 0)
    out += Repeated("\\I ", starts("END") ? s.DuplicateDepth - 1
                                          : s.DuplicateDepth);
  return out;
}

void StatementToLatex(LatexReportContext& ctx, std::string line) {
  LatexEquationsState& s = ctx.Equations;
  LatexEquationsTrimLeadingBlanks(line);
  if (line.compare(0, 2, "//") == 0) return;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
    line.pop_back();
  const bool is_comment = !line.empty() && line[0] == '"';
  bool bold = false;
  if (is_comment) {
    line.erase(0, 1);
    bold = !line.empty() && line[0] == '!';
    // For a bold comment the "!" is replaced; otherwise the count is 0 and "\rm " is inserted in
    // front.
    line.replace(0, bold ? 1 : 0, bold ? "\\bf " : "\\rm ");
  }
  // String constants leave the line first, so the factorial pass and the protection of special
  // characters do not touch their text. RestoreStringConstants escapes it on the way back.
  ExtractStringConstants(ctx, line);
  FactorialToLatex(ctx, line);
  ProtectSpecialChars(line, true);
  if (line.empty()) {
    s.StringConstants.clear();
    return;
  }
  LatexEquationsSectionWriter out(ctx);
  if (s.SpaceBefore) {
    out.WriteLine("\\vspace{0.1 in}");
    s.SpaceBefore = false;
  }
  // ProtectSpecialChars leaves an "&" plain when it is the last character, and this test depends
  // on that.
  if (line.back() == '&') {
    line.pop_back();
    s.Continued = true;
    std::string left = "\\left";
    left += kLatexPlainBracket;
    ReplaceEvery(line, left, std::string_view(&kLatexPlainBracket, 1));
  }
  bool numbered = false;
  if (!is_comment) {
    // Unnumbered statements are counted too, so the number in a label is the statement's place
    // among all of them.
    ++s.EquationCounter;
    numbered = ctx.Options.EquationNumbers && !s.Continued;
    if (!numbered) {
      out.Write("\\begin{displaymath} ");
      out.Write(IndentationFor(ctx, line));
      if (s.Continued) s.IndentNextOnce = true;
    } else {
      out.Write("\\begin{equation}");
      out.Write(IndentationFor(ctx, line));
      out.Write("\\label{KYV Eqn:");
      out.Write(std::to_string(s.EquationCounter));
      out.Write("}");
    }
    s.Continued = false;
    EquationPasses(ctx, line);
  } else {
    CommentPasses(ctx, line);
  }
  RestoreStringConstants(ctx, line);
  RestoreMarkers(ctx, line);
  if (is_comment) {
    ReplaceChar(line, '\t', " \\hspace{0.20in} ");
    if (ctx.Options.Colour) line = InColour(ctx, bold, line);
  } else {
    // TeX wants a "\right" for each "\left" within one formula. With one "(" too many, " \right."
    // is added, a delimiter that prints nothing; with one ")" too many, "\left. " goes in front.
    const auto opens = std::count(line.begin(), line.end(), '(');
    const auto closes = std::count(line.begin(), line.end(), ')');
    if (opens > closes) line += Repeated(" \\right.", opens - closes);
    if (closes > opens) line = Repeated("\\left. ", closes - opens) + line;
  }
  out.WriteLine(line);
  if (is_comment) return;
  if (!s.PendingComment.empty()) out.WriteLine(s.PendingComment);
  s.PendingComment.clear();
  out.WriteLine(numbered ? "\\end{equation}" : "\\end{displaymath}");
}

void WriteEquationsSection(LatexReportContext& ctx, std::string_view text,
                           bool with_heading) {
  ctx.Equations = LatexEquationsState{};
  LatexEquationsSectionWriter out(ctx);
  if (with_heading) out.WriteLine("\\subsection*{Equations}");
  EquationSplitter(ctx, text).Run();
  // The empty line also flushes text still waiting, such as the end of a verbatim block.
  out.WriteLine("");
  ctx.Equations.StringConstants.clear();
}

void WriteEquationsSection(LatexReportContext& ctx) {
  // The model ends lines with LF alone; the section ends statements at CR.
  std::string text = G().EquationsText.Text;
  std::replace(text.begin(), text.end(), '\n', '\r');
  WriteEquationsSection(ctx, text, true);
}

std::string EquationsLatexText(std::string_view buffer) {
  LatexReportContext ctx = MakeLatexReportContext();
  // A copy is in colour, unnumbered, its equations and comments as the
  // buffer holds them.
  ctx.Options.Colour = true;
  ctx.Options.EquationNumbers = false;
  ctx.Options.OneEquationPerLine = false;
  ctx.Options.CommentsOnNewLine = false;
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WriteEquationsSection(ctx, buffer, false);
  return ExpandLatexText(sink.Text());
}

}  // namespace kyv

void kyv::ReplaceEvery(std::string& text, std::string_view from,
                       std::string_view to) {
  // An empty `from` would match at each position without moving on. When nothing matches, the text
  // is left as it is without a copy.
  if (from.empty() || text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + to.size());
  std::size_t at = 0;
  for (std::size_t p; (p = text.find(from, at)) != std::string::npos;
       at = p + from.size()) {
    out.append(text, at, p - at);
    out += to;
  }
  out.append(text, at, std::string::npos);
  text = std::move(out);
}
