// DirectiveText.h - what the directive handlers share: the argument and the
// switch word of a directive's text, the owner number of a queued request,
// and the syntax message after which the compile goes on. Private to the
// compiler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kyv {

// The text after the first blank of `text`, blanks removed at its start;
// empty when `text` has no blank.
std::string DirectiveArgument(std::string_view text);

// The switch word of a directive ("ON", "OFF" ...): its argument with every
// blank removed; nullopt when the text has no blank.
std::optional<std::string> SwitchWord(std::string_view upper);

// A FUNCTION or PROCEDURE body is being compiled.
bool InRoutineBody();

// `argument` as a queued request: the owner number in decimal (minus the
// routine's slot inside a routine body, else the Tag of CurrentBlock), the
// character 1, then `argument`.
std::string OwnedRequest(std::string_view argument);

// Message 607 ("Syntax error in the %%1 directive.") for `what` as a box of
// `kind` with the error sound. The error state is left alone, so the
// compile goes on unless the caller stops it.
void ShowDirectiveSyntaxMessage(std::string_view what, int kind);

}  // namespace kyv
