// LatexSectionText.cpp - escaping and captions for the report's
// section writers.
#include "reports/latex/LatexSectionText.h"

#include <array>
#include <utility>

#include "platform/CompilerQuirks.h"
#include "typeset/latex/LatexNames.h"

namespace kyv {

// The text-mode form of a character TeX reads as a command; null for any
// other.
static const char* TextModeSpecial(char c) {
  // The empty braces end the command. Without them "\^" and "\~" would put their accent on the
  // next letter, and "\textbackslash" would run into a letter that follows it.
  switch (c) {
    case '\\': return "\\textbackslash{}";
    case '$': return "\\$";
    case '%': return "\\%";
    case '#': return "\\#";
    case '&': return "\\&";
    case '{': return "\\{";
    case '}': return "\\}";
    case '_': return "\\_";
    case '^': return "\\^{}";
    case '~': return "\\~{}";
    default: return nullptr;
  }
}

std::string EscapeLatexText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    if (const char* special = TextModeSpecial(c))
      out += special;
    else
      out += c;
  }
  return out;
}

// "_" and "^" pass unchanged and keep their math meaning of subscript and superscript. The blank
// after "\backslash" and "\sim" ends the command name: "a\b" becomes "a\backslash b", not the
// unknown "\backslashb".
std::string EscapeLatexMath(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\backslash "; break;
      case '~': out += "\\sim "; break;
      case '$': case '%': case '#': case '&': case '{': case '}':
        out += '\\';
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string DescriptionToLatex(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only a CR directly followed by LF makes a line break, and the extra step skips that LF. A
    // lone CR or LF is copied as it is.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += " \\newline ";
      ++i;
    } else if (c == '\\') {
      out += "$\\backslash$";
    } else if (const char* special = TextModeSpecial(c)) {
      out += special;
    } else {
      out += c;
    }
  }
  return out;
}

static void CutTo(std::string& text, std::size_t max_length) {
  if (text.size() > max_length) text.resize(max_length);
}

void CaptionToLatex(const LatexReportContext& ctx, std::string& text,
                    std::size_t max_length) {
  // Characters a heading cannot take as they are; "%" and "&" follow.
  std::string safe;
  // "_" must stay bare here because the accent suffixes below, such as "_dot", are found by it.
  // "&" and the remaining "_" are left for CaptionSubscripts, which therefore has to run after
  // this routine.
  for (const char c : text) {
    if (c == '%' || c == '&' || c == '_') {
      safe += c;
    } else if (const char* special = TextModeSpecial(c)) {
      safe += special;
    } else {
      safe += c;
    }
  }
  text = std::move(safe);
  CutTo(text, max_length);
  // Blanks are replaced after the escaping; the other way round, the backslash of each "\;" would
  // itself be escaped.
  ReplaceEvery(text, " ", "\\;");
  CutTo(text, max_length);
  // Headings are text: accents come as pieces of math.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5>
      kAccents{{{"_dot", "\\dot "},
                {"_tilde", "\\tilde "},
                {"_ddot", "\\ddot "},
                {"_bar", "\\bar "},
                {"_hat", "\\hat "}}};
  for (const auto& [suffix, accent] : kAccents) {
    text = AccentToLatex(ctx, std::move(text), suffix, accent,
                         /*math_mode=*/false);
    CutTo(text, max_length);
  }
  ReplaceEvery(text, "%", "\\%");
  CutTo(text, max_length);
}

void CaptionSubscripts(std::string& text, std::size_t max_length) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An "&" or "_" that already has a backslash before it counts as escaped and is left alone.
    if (text[i] == '&' && (i == 0 || text[i - 1] != '\\')) {
      text.insert(i, 1, '\\');
      ++i;
    } else if (text[i] == '_' && (i == 0 || text[i - 1] != '\\')) {
      std::size_t end = text.find(' ', i + 1);
      // A blank is "\;" by now: the subscript also ends there.
      const std::size_t space = text.find("\\;", i + 1);
      if (space < end) end = space;
      if (end == std::string::npos) end = text.size();
      // For "T_in\;x" the subscript ends at the "\;", and the text becomes "T{$_{in}$}\;x".
      const std::string group =
          "{$_{" + text.substr(i + 1, end - i - 1) + "}$}";
      text.replace(i, end - i, group);
      // Moves to the closing brace of the group. Going on from the old position would meet the "_"
      // inside the group and wrap it again.
      i += group.size() - 1;
    }
    CutTo(text, max_length);
  }
}

std::string HeadingCaption(const LatexReportContext& ctx,
                           std::string_view name) {
  static constexpr std::size_t kMaxCaption = 255;
  std::string text;
  // An empty name gives an empty caption, without the leading blank that CaptionToLatex turns into
  // "\;".
  if (!name.empty()) {
    KYV_GCC12_STRING_WARNINGS_OFF
    text = " " + std::string(name);
    KYV_GCC12_STRING_WARNINGS_ON
    CaptionToLatex(ctx, text, kMaxCaption);
  }
  CaptionSubscripts(text, kMaxCaption);
  return text;
}

}  // namespace kyv
