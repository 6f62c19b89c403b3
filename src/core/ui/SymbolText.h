// SymbolText.h - text of the Symbol font as Unicode: its Greek letters and
// signs become their Unicode characters, other bytes read as Windows-1252.
#pragma once

#include <QString>

#include <string_view>

namespace kyv {

QString SymbolFontText(std::string_view text);

}  // namespace kyv
