// Identifiers.h - the reader of names in rewritten statement text: it
// decides whether a name is a call (built-in or external function,
// subprogram output, user FUNCTION), a named constant, a system value or
// a variable. Calls are rewritten in the text into a token character and a
// completed argument list for the translator to read next; operands emit
// their tokens at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// The identifier as the reader hands it to the kinds of name.
struct IdentifierRec {
  std::string Typed;      // as it stands in the text, subscripts evaluated
  std::string Upper;      // Typed in upper case
  char Next = '\0';       // the character after it, '\0' at the end
  std::size_t Start = 0;  // index of its first character
  std::size_t End = 0;    // index after its last character
  bool RunTimeSubscript = false;  // a subscript known only at run time
};

// Reads the name that starts at `next` (a letter or "@") and leaves `next`
// on the character to read after it, which is the token character when a
// call was rewritten. Errors 14, 15 (a function not known in the first
// pass; a second pass is asked for), 16, 18, 378 and those of the kinds.
void ReadIdentifier(std::string& text, std::size_t& next);

// The kinds of name, tried in this order after ReadBuiltinCall; each
// returns true when it took the name (or set an error on it) and leaves
// the text unchanged otherwise.
bool ReadExternalFunctionCall(std::string& text, std::size_t& next,
                              IdentifierRec& id);
bool ReadExternalProcedureCall(std::string& text, std::size_t& next,
                               IdentifierRec& id);
bool ReadBlockFunctionCall(std::string& text, std::size_t& next,
                           IdentifierRec& id);
bool ReadUserFunctionCall(std::string& text, std::size_t& next,
                          IdentifierRec& id);
bool ReadNamedConstant(std::string& text, std::size_t& next, IdentifierRec& id);
bool ReadSystemValue(std::string& text, std::size_t& next, IdentifierRec& id);

// Where the name at `index` of the rewritten text stands in EqnText, as
// near as the rewriting lets us know; -1 when the statement has no place.
std::int32_t EditorPosition(std::size_t index);

// Variables of the main program, subprograms and modules (tokens -2, -12,
// -10), and of the FUNCTION or PROCEDURE being compiled (token -3).
void ReadVariable(std::string& text, std::size_t& next, IdentifierRec& id);
void ReadLocalVariable(std::string& text, std::size_t& next, IdentifierRec& id);

// Emits variable `name` (token -2, or -12 for the imaginary part of a
// complex variable) and returns its number; with a run-time subscript the
// name is rewritten as an ARRAYELMT call instead (and 0 is returned).
std::int32_t EmitVariable(std::string& text, std::size_t& next,
                          IdentifierRec& id, std::string_view name);

}  // namespace kyv
