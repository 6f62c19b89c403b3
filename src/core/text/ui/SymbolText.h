// SymbolText.h - text of the Symbol font as Unicode: its Greek letters and
// signs become their Unicode characters, other bytes read as Windows-1252.
// Qt without Widgets, so that the plot painter (in kyv-cli too) and the
// desktop's windows draw the same characters.
#pragma once

#include <QString>

#include <string_view>

namespace kyv {

QString SymbolFontText(std::string_view text);

}  // namespace kyv
