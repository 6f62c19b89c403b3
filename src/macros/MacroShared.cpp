// MacroShared.cpp - the routines every macro statement handler shares.
#include "macros/MacroShared.h"

#include <array>
#include <optional>
#include <system_error>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Turns the words of a macro statement into texts, numbers, folders and plot tabs, and records
// failures as a free-text error that also goes to the macro log. Where a word may name a variable
// of the main program, the lookup goes through the global document; a string variable holds the
// number of a string table entry, from which its text is fetched. Such a lookup clears the global
// error state, so an error a handler wants to keep must be set after it.
inline constexpr std::size_t kFreeTextCapacity = 255;

void LogMacroText(std::string_view text, const MacroStatementContext& context) {
  if (context.LogIt) WriteMacroLog(text);
}

void SetMacroError(std::string_view text) {
  SetError(kErrFreeText);
  ErrorState().ErrorText = CutText(text, kFreeTextCapacity);
  WriteMacroLog(ErrorState().ErrorText);
}

void SetNotWholeNumber(std::string_view word) {
  SetMacroError(std::string(word) + " is not a valid whole number.");
}

bool IsKeywordEnd(std::string_view text, std::size_t n) {
  // The caller has already matched the keyword; this test also makes text[n] valid below. With n =
  // 3, "NEW//x" ends the keyword, "NEWER" does not.
  if (text.size() <= n) return true;
  if (text[n] == ' ' || text[n] == '{') return true;
  return text.substr(n, 2) == "//";
}

static bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == G().DecimalSeparator;
}

// The main program's variable `name`, null when it has none.
static const VariableRec* MainVariable(std::string_view name) {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || name.empty()) return nullptr;
  const std::int32_t n = GetVarNo(*main, name);
  // An unknown name is an ordinary outcome here, told by the null result, so no error from the
  // lookup may remain.
  ClearError();
  return VariableAt(*main, n);
}

// The text of the string variable `name` of the main program; none when
// the program has no such variable.
std::optional<std::string> StringOfVariable(std::string_view name) {
  const VariableRec* v = MainVariable(name);
  if (v == nullptr) return std::nullopt;
  const std::optional<std::int32_t> n = RoundToInt32(v->Value);
  return StringTableText(n.value_or(0));
}

static bool NamesStringVariable(std::string_view text) {
  // Matches a plain name such as A$ and an array element such as A$[2].
  return text.ends_with('$') || text.find("$[") != std::string_view::npos;
}

std::string ResolveStringArg(std::string_view text) {
  std::string s(text);
  if (s.empty()) return s;
  if (NamesStringVariable(s)) {
    if (std::optional<std::string> value = StringOfVariable(s)) s = *value;
  }
  // Runs after the variable is resolved, so a pair of quotes inside the variable's text goes too.
  // A name that is not found stays as the text itself.
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'')
    s = s.substr(1, s.size() - 2);
  return s;
}

std::string ResolveStringArgA(std::string_view text) {
  std::string s(text);
  if (s.empty()) return s;
  if (NamesStringVariable(s)) {
    if (std::optional<std::string> value = StringOfVariable(s)) s = *value;
  }
  return DeleteQuotes(s);
}

Real ResolveNumberArg(std::string_view text) {
  const std::string_view s = TrimSpaces(text);
  if (s.empty()) return kNotSet;
  // A recorded negative bound reads back as the number it was.
  const bool signed_number = s.size() > 1 && s[0] == '-' && IsNumberChar(s[1]);
  // Text that starts like a number is never looked up as a variable: a parse error gives kNotSet
  // at once.
  if (IsNumberChar(s[0]) || signed_number) {
    std::int32_t error_pos = 0;
    const Real value = ParseNumberText(s, error_pos);
    return error_pos == 0 ? value : kNotSet;
  }
  const VariableRec* v = MainVariable(s);
  if (v == nullptr) return kNotSet;
  // A variable holding 2.7 yields 3; a value that does not fit 32 bits yields kNotSet.
  const std::optional<std::int32_t> n = RoundToInt32(v->Value);
  return n ? static_cast<Real>(*n) : kNotSet;
}

std::filesystem::path MacroWorkingFolder() {
  const std::filesystem::path& folder = G().WorkingFolder;
  std::error_code ec;
  // The error_code overload keeps a failing current_path from throwing; the result is then an
  // empty path.
  return folder.empty() ? std::filesystem::current_path(ec) : folder;
}

std::string TextAfter(const std::string& statement, std::size_t n) {
  // substr throws when n lies beyond the end, so short statements are answered here with an empty
  // text.
  return n >= statement.size()
             ? std::string()
             : std::string(TrimLeadingBlanks(statement.substr(n)));
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool ReadWholeNumber(std::string_view text, std::int32_t& value) {
  const std::string_view s = TrimSpaces(text);
  // Nine digits reach at most 999999999, so the sum below cannot overflow. Signs are refused, and
  // `value` is untouched on failure.
  if (s.empty() || s.size() > 9) return false;
  std::int32_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  value = n;
  return true;
}

// The 1-based tab captioned `caption` (any letter case), 0 for none.
static std::int32_t TabWithCaption(std::string_view caption) {
  const std::vector<std::string>& tabs = PlotFormState().PlotTabs;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (EqualsNoCase(tabs[i], caption)) return static_cast<std::int32_t>(i + 1);
  return 0;
}

std::int32_t GetPlotTabNumber(std::string_view text) {
  std::int32_t result = -1;
  if (text.starts_with('\'')) {
    result = TabWithCaption(DeleteQuotes(text));
  } else if (!text.empty() && text[0] >= '1' && text[0] <= '9') {
    std::int32_t n = 0;
    // The number is not compared with the count of tabs, so callers must check the range.
    result = ReadWholeNumber(text, n) ? n : -1;
  } else if (text == "0") {
    result = PlotFormState().CurrentPlot;
  }
  // Comes last so that a variable that is found replaces the result so far, even with 0 when its
  // text is no caption.
  if (text.find('$') != std::string_view::npos) {
    if (std::optional<std::string> caption = StringOfVariable(text))
      result = TabWithCaption(*caption);
  }
  return result;
}

void ClearMacroAssignedMarks() {
  BlockRec* main = G().MainBlock;
  if (main == nullptr) return;
  for (std::int32_t n = 1; n <= main->NVars; ++n) {
    VariableRec* v = VariableAt(*main, n);
    // Only the mark is reset and Value stays; an InUse of 0 is enough for RightSideDefined to
    // refuse the variable.
    if (v != nullptr && v->InUse == -4) v->InUse = 0;
  }
}

}  // namespace kyv
