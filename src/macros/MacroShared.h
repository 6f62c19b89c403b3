// MacroShared.h - what the statement handlers share: the statement's
// context, logging, free-text errors, the end of a keyword, arguments
// read as texts or numbers (a variable of the main program may stand in
// their place), colour names and plot tabs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// What the dispatcher hands every handler for one statement.
struct MacroStatementContext {
  bool Handled = false;   // the statement was recognised (also when it failed)
  bool LogIt = true;      // statements of a running macro are logged
  std::string UpperText;  // the statement in upper case, as it came
};

// Writes `text` to the macro log when the statement is logged.
void LogMacroText(std::string_view text, const MacroStatementContext& context);

// Error 100 with `text` (at most 255 characters) as its free text, which
// also goes to the log.
void SetMacroError(std::string_view text);

// Error 100 "<word> is not a valid whole number.".
void SetNotWholeNumber(std::string_view word);

// Whether the keyword of length `n` at the start of `text` ends there: at
// the end, before a blank or "{", or before "//".
bool IsKeywordEnd(std::string_view text, std::size_t n);

// `text`, or the text of the string variable of the main program it names,
// without enclosing single quotes.
std::string ResolveStringArg(std::string_view text);
// The same for texts of any length; every quote is removed (error 343 when
// there are neither 0 nor 2).
std::string ResolveStringArgA(std::string_view text);

// The text of the string variable `name` of the main program; none when
// there is no such variable.
std::optional<std::string> StringOfVariable(std::string_view name);

// A number typed (a leading minus sign allowed), or the value of the main
// program's variable it names rounded to a whole number; kNotSet when it
// is neither.
Real ResolveNumberArg(std::string_view text);

// The 1-based plot tab a quoted caption, a tab number, 0 (the current
// plot) or a string variable names; 0 when no tab has the caption, -1 for
// a text that names none of these.
std::int32_t GetPlotTabNumber(std::string_view text);

// Every variable of the main program the macros set becomes unset again.
void ClearMacroAssignedMarks();

// The folder relative names are taken from: the working folder.
std::filesystem::path MacroWorkingFolder();

// `statement` from character `n` (0-based) on, leading blanks removed.
std::string TextAfter(const std::string& statement, std::size_t n);

// `text` without its leading blanks.
std::string_view TrimLeadingBlanks(std::string_view text);

// The whole number `text` reads as, none for any other text.
bool ReadWholeNumber(std::string_view text, std::int32_t& value);

}  // namespace kyv
