// QtText.h - the one crossing between the engine's Windows-1252 strings
// and QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kyv {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);

}  // namespace kyv
