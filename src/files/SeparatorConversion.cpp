// SeparatorConversion.cpp - converting an Equations text between the
// decimal-point and decimal-comma conventions in one pass.
#include "files/SeparatorConversion.h"

#include "core/model/SettingsArea.h"
#include "core/settings/CharacterSets.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Where the walk is: comment depth in braces, inside a double-quoted
// comment or an apostrophe string, on a protected directive line, the
// depth of parentheses, and on the rest of an $INTEGRALTABLE line, whose
// first ":" stays.
struct ConversionState {
  int braces = 0;
  bool quoted = false;
  bool string = false;
  bool directive = false;
  int parens = 0;
  bool integral_table = false;
  // The line so far holds only digits and blanks: a ":" there ends a
  // line label.
  bool label = true;

  bool InText() const { return braces == 0 && !quoted && !string; }
  bool Converts() const { return InText() && !directive; }
};

constexpr std::string_view kIntegralTable = "INTEGRALTABLE";

bool Contains(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// The upper-case text of up to `count` characters after position `at`.
std::string UpperAfter(std::string_view text, std::size_t at,
                       std::size_t count) {
  if (at + 1 >= text.size()) return {};
  return UpperAscii(text.substr(at + 1, count));
}

bool AtLineStart(std::string_view text, std::size_t i) {
  return i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
}

char Previous(std::string_view text, std::size_t i) {
  return i == 0 ? '\0' : text[i - 1];
}

char Next(std::string_view text, std::size_t i) {
  return i + 1 < text.size() ? text[i + 1] : '\0';
}

// A separator between digits (or after an operator) that is a decimal
// separator: the character before is not tested at positions 0 and 1.
bool IsDecimalMark(std::string_view text, std::size_t i,
                   std::string_view before) {
  if (i >= 2 && !Contains(before, Previous(text, i))) return false;
  if (i + 1 >= text.size()) return true;
  return Contains("0123456789E", Next(text, i));
}

void TrackNesting(char c, ConversionState& s, bool comma_document) {
  if (c == '"' && s.braces == 0) s.quoted = !s.quoted;
  if (c == '\'' && s.braces == 0 && !s.quoted) s.string = !s.string;
  // A decimal-comma text counts braces only outside double quotes.
  const bool count_braces = !comma_document || !s.quoted;
  if (c == '{' && count_braces) ++s.braces;
  if (c == '}' && count_braces && s.braces > 0) --s.braces;
  if (comma_document && s.braces == 0 && !s.quoted) {
    if (c == '(') ++s.parens;
    if (c == ')' && s.parens > 0) --s.parens;
  }
}

// A "$" outside comments and strings that did not switch the convention.
void StartDirective(std::string_view text, std::size_t i, ConversionState& s,
                    bool comma_document) {
  // $VARINFO holds numbers and element names as the equations write them.
  const std::string word = UpperAfter(text, i, 7);
  const bool converted = word.starts_with("INT") || word == "VARINFO";
  if (comma_document && text.size() - i - 1 > kIntegralTable.size() &&
      UpperAfter(text, i, kIntegralTable.size()) == kIntegralTable) {
    s.integral_table = true;
  }
  if (AtLineStart(text, i) && !converted) s.directive = true;
}

// The document used the decimal comma, the user the point.
void ConvertFromComma(std::string& text, std::size_t i, ConversionState& s,
                      bool after_label, char list_separator) {
  static constexpr std::string_view kBefore = "0123456789(=+-*/^};: ";
  const char c = text[i];
  if (c == ',' && IsDecimalMark(text, i, kBefore)) {
    text[i] = '.';
  } else if (c == ';') {
    text[i] = ',';
  } else if (c == ':' && s.parens == 0) {
    if (s.integral_table) {
      s.integral_table = false;
    } else if (Next(text, i) != '=' && !after_label) {
      text[i] = list_separator;
    }
  }
}

// The document used the decimal point, the user the comma.
void ConvertFromPoint(std::string& text, std::size_t i, char list_separator) {
  static constexpr std::string_view kBefore = "0123456789(=+-*/^};: ";
  const char c = text[i];
  if (c == ',') {
    text[i] = ';';
  } else if (c == '.' && IsDecimalMark(text, i, kBefore)) {
    text[i] = ',';
  } else if (c == ';') {
    text[i] = list_separator;
  }
}

}  // namespace

bool ApplyKeyboardDirective(std::string_view text, std::size_t dollar) {
  static constexpr std::string_view kKeyboard = "KEYBOARD";
  const std::string word = UpperAfter(text, dollar, 13);
  if (!word.starts_with(kKeyboard)) return false;
  const std::string_view rest = std::string_view(word).substr(kKeyboard.size());
  const char user = SettingsState().DecimalSeparator;
  if (user == ',' && rest.find("US") != std::string_view::npos) {
    SetSeparatorCharacterSets('.');
    return true;
  }
  if (user == '.' && rest.find("EU") != std::string_view::npos) {
    SetSeparatorCharacterSets(',');
    return true;
  }
  return false;
}

void ConvertDocumentSeparators(std::string& text, char document_separator) {
  if (document_separator == SettingsState().DecimalSeparator) return;
  const bool comma_document = document_separator == ',';
  const char list_separator = SettingsState().ListSeparator;
  ConversionState s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      s.directive = false;
      s.integral_table = false;
      s.label = true;
      continue;
    }
    const bool after_label = s.label;
    if (c < '0' || c > '9') s.label = s.label && c == ' ';
    TrackNesting(c, s, comma_document);
    if (c == '$' && s.InText()) {
      // A switch can only go to the document's own convention, so the
      // rest of the text is already in the user's.
      if (ApplyKeyboardDirective(text, i)) return;
      StartDirective(text, i, s, comma_document);
      continue;
    }
    if (!s.Converts()) continue;
    if (comma_document) {
      ConvertFromComma(text, i, s, after_label, list_separator);
    } else {
      ConvertFromPoint(text, i, list_separator);
    }
  }
}

}  // namespace kyv
