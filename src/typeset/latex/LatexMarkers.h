// LatexMarkers.h - the control characters that stand in for text while a
// statement is translated to LaTeX: later passes must not see, or must not
// change, what they stand for. None occurs in equation text, and each is
// turned back into text before a line is written.
#pragma once

namespace kyv {

// A text waiting to be put back by the pass that put this in.
inline constexpr char kLatexPending = '\x0B';
// This occurrence of a function name is not a call.
inline constexpr char kLatexNotACall = '\x0C';
// $ % # & { } of the equation text, kept from LaTeX until written escaped.
inline constexpr char kLatexDollar = '\x0E';
inline constexpr char kLatexPercent = '\x0F';
inline constexpr char kLatexHash = '\x10';
inline constexpr char kLatexAmpersand = '\x11';
inline constexpr char kLatexOpenBrace = '\x12';
inline constexpr char kLatexCloseBrace = '\x13';
// "|" of the equation text.
inline constexpr char kLatexBar = '\x16';
// "\infty" of a subscript "_infinity".
inline constexpr char kLatexInfinity = '\x17';
// A separator inside a subscript; written as the argument separator.
inline constexpr char kLatexSubscriptSeparator = '\x18';
// A string constant cut out of the statement.
inline constexpr char kLatexStringConstant = '\x19';
// An apostrophe of the equation text.
inline constexpr char kLatexApostrophe = '\x1A';
// A backslash of the equation text.
inline constexpr char kLatexBackslash = '\x1B';
// "{" and "}" around the arguments of a call or a dash in units.
inline constexpr char kLatexArgumentOpen = '\x1C';
inline constexpr char kLatexArgumentClose = '\x1D';
// "[" that is not an array index.
inline constexpr char kLatexPlainBracket = '\x1E';
// "/" that is not a fraction.
inline constexpr char kLatexPlainSlash = '\x1F';

}  // namespace kyv
