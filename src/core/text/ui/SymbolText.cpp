// SymbolText.cpp - Symbol-font bytes as Unicode text.
#include "core/text/ui/SymbolText.h"

#include "core/text/NameDisplay.h"
#include "platform/Cp1252.h"

// Converts byte by byte: a nonzero SymbolCharToUnicode result is appended as one code point, and 0
// sends that byte through UTF-8 instead, so one string can mix both.
QString kyv::SymbolFontText(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    const char32_t u = SymbolCharToUnicode(static_cast<unsigned char>(c));
    if (u != 0) {
      out += QString::fromUcs4(&u, 1);
      continue;
    }
    const std::string utf8 = Cp1252ToUtf8(std::string_view(&c, 1));
    out += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  }
  return out;
}
