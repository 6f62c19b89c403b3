// EquationFile.h - reading an equation text file for kyv-cli: UTF-8 or
// Windows-1252 in, the engine's Windows-1252 with "\n" line ends out.
#pragma once

#include <filesystem>
#include <string>

#include "core/model/TextFileForm.h"

namespace kyv {

// Reads `file` into `text`, and the form of the file (line ends, encoding,
// marks) into `form`. The desktop program's own text files are
// read too: the text before their closing zero character, in the user's
// decimal convention when their "{$DS" c "}" names another. On failure
// returns false and `problem` says why, in words for the console: the
// file is missing, is a folder, cannot be read, or is not text (it holds
// a NUL byte with more than line ends behind it, as binary files do); a
// file that is not a regular one, or larger than an equation file may be,
// is refused unread with its numbered error.
[[nodiscard]] bool ReadEquationFile(const std::filesystem::path& file,
                                    std::string& text, TextFileForm& form,
                                    std::string& problem);

// Reads standard input, a pipe or a terminal as well as a file, as
// ReadEquationFile reads a file.
[[nodiscard]] bool ReadEquationInput(std::string& text, std::string& problem);

}  // namespace kyv
