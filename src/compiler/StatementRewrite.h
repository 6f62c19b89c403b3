// StatementRewrite.h - normalising a statement as text before it is
// translated: blanks, string literals, "||", hide/show statements, units
// after parenthesised numbers, complex notations, signs, and the syntax
// errors that can be seen in the text alone. The result has the form
// "(" left ")=(" right ")" followed by the statement end mark.
#pragma once

#include <string>

namespace kyv {

// Removes the blanks of a statement in place. Blanks inside square
// brackets (and between the unit words of CONVERT) become the bracket
// blank mark; blanks inside quotes survive. A blank between two name
// characters is error 9 (244 for a statement that begins with IF). A
// removed leading blank moves StmtStart on by one.
void RemoveStatementBlanks(std::string& text);

// Rewrites a blank-free statement in place into the (lhs)=(rhs) form with
// every unary minus as kUnaryMinusMark. Errors 1, 3, 12, 13, 16, 76, 244,
// 245, 246 and 343; "--" is replaced with warning 805.
// `string_assignment`: the caller declares the statement a string
// assignment, so a string variable on the left may take any right side.
void RewriteStatementText(std::string& text, bool string_assignment = false);

// The steps of the rewrite, each on the text in place.
void MarkBlanksInBrackets(std::string& text);
void MarkBlanksInConvert(std::string& text);
// Contents of quoted strings go to LiteralList and become "&" runs (the
// empty string the empty-literal mark); error 343 for an unpaired quote.
void ProtectStringLiterals(std::string& text);
void RestoreStringLiterals(std::string& text);
// a || b becomes CONCAT$(a,b).
void RewriteConcatOperator(std::string& text);
// name.HIDE and name.SHOW statements become assignments of Hide.
void RewriteHideShow(std::string& text);
// (2+3)[m] becomes ((2+3)*1[m]), so the units attach to a constant.
void RewriteGroupUnits(std::string& text);
// Complex numbers: m<a becomes PolarToRect(m,a).
void RewritePolarNotation(std::string& text);
// Complex numbers: z_R becomes Real(z) (`suffix` 'R'), z_I Imag(z) ('I'),
// except a part that is the whole left side.
void RewriteRealImagSuffix(std::string& text, char suffix);

}  // namespace kyv
