// VarInfoFile.h - the reader of variable-information files (.VAR): one
// tab-separated line per variable with its guess, bounds, display format,
// format code, units and key-variable state, as the Variable Information
// dialog and the SAVEVARINFO directive write them.
#pragma once

#include <filesystem>

namespace kyv {

// Reads `file`, as its caller found it, into the variables of the blocks
// and the locals of the user routines. A variable the equations do not
// use is changed only when `IncludeUnused` is set. A missing file shows
// message 374 and leaves error 374 set; a file that cannot be read leaves
// error 355. A line without a tab ends the reading; a bad number ends its
// line with the error sound, keeping the fields read before it. With
// `AskIfOtherDocument`, a file saved with another document asks message
// 567 first, and No reads nothing. With `ReleaseTies` (the Ctrl key held)
// a guess or bound read from the file is no longer tied to a variable.
void ReadVarInfoFile(const std::filesystem::path& file, bool IncludeUnused,
                     bool AskIfOtherDocument = false, bool ReleaseTies = false);

}  // namespace kyv
