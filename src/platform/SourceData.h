// SourceData.h - where the program's data files (units, constants, fluid
// files, help) are found when no installed copy says otherwise, and the
// version text.
#pragma once

namespace kyv {

// The data folder of the source tree the program was built from.
const char* SourceDataFolder();
// "major.minor.patch".
const char* VersionText();

}  // namespace kyv
