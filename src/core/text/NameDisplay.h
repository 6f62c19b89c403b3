// NameDisplay.h - the display form of variable names: Greek letter names,
// accent and subscript codes, primes, module prefixes, and the width of a
// name on the screen.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

class ScreenFontMetrics;

// Drawing codes that FormatVarName writes into a name and the name painters
// of the windows read.
inline constexpr std::string_view kDrawDot = "\\.";        // from _DOT
inline constexpr std::string_view kDrawDoubleDot = "\\:";  // from _DDOT
inline constexpr std::string_view kDrawOverbar = "\\_";    // from _BAR
inline constexpr std::string_view kDrawTilde = "\\~";      // from _TILDE
inline constexpr std::string_view kDrawHat = "\\^";        // from _HAT
inline constexpr std::string_view kDrawStar = "*";         // from |STAR
inline constexpr std::string_view kDrawPlus = "|+";        // from |PLUS
inline constexpr std::string_view kDrawMinus = "|-";       // from |MINUS
inline constexpr std::string_view kDrawAfterDelta = "_@";  // DELTAT, Delta
// The Symbol font's infinity character; "_INFINITY" becomes "_" and this.
inline constexpr char kSymbolInfinity = '\xA5';

// The Unicode character that the Symbol font shows for `c`: Greek letters
// for A..Z and a..z, and the signs texts use: infinity 165, the angle 208,
// the partial sign 182, the ellipsis 188, the integral 242, plus-minus,
// degree, product, sum, bullet, diamond, the relations and the arrows; 0
// for characters it does not use.
char32_t SymbolCharToUnicode(unsigned char c);

// The display form of a variable name when ShowSubscripts is set (else the
// name stays as it is and IsGreek is false): a Greek letter name becomes
// its Symbol-font letter (IsGreek set; the caller draws the first character
// in the Symbol font), accent codes after the name become drawing codes,
// and the whole is cut to MaxLen.
void FormatVarName(std::string& Name, int MaxLen, bool& IsGreek);

// FormatVarName for a text of up to 255 characters.
void FormatVarNameStr(std::string& Name, bool& IsGreek);

// Width of a name in pixels: characters times the average character width,
// where, with ShowSubscripts set, subscript marks and the codes they lead
// take no room.
int VarNameWidth(std::string_view Name, const ScreenFontMetrics& metrics);

// "_PRIME", "_DPRIME", "_TPRIME" at the end of a name or before a delimiter
// (not "[") become one, two and three single quotes.
void PrimeSuffixesToQuotes(std::string& Name, int MaxLen);

// A module variable "@<block>\<call>.<name>" shown as "<block name>\<call>:
// <name>" (the block number as written when no such block exists), cut to
// 30 characters; other names are shown as they are.
void ExpandModuleVarName(std::string_view Name, std::string& Display);

}  // namespace kyv
