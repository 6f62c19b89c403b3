// SymbolText.cpp - Symbol-font bytes as Unicode text.
#include "core/ui/SymbolText.h"

#include "core/text/NameDisplay.h"
#include "platform/ui/QtText.h"

// Converts byte by byte: a mapped byte becomes its Unicode character, and one that
// SymbolCharToUnicode() answers with 0 goes through ToQString().
QString kyv::SymbolFontText(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) {
    const char32_t u = SymbolCharToUnicode(static_cast<unsigned char>(c));
    if (u == 0)
      out += ToQString(std::string_view(&c, 1));
    else
      out += QString::fromUcs4(&u, 1);
  }
  return out;
}
