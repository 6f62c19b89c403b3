// SourceData.h - where the program's data files (units, constants, fluid
// files, help) are found when no installed copy says otherwise, and the
// version text.
#pragma once

namespace kyv {

// The data folder of the source tree the program was built from.
const char* SourceDataFolder();
// The data folder of the build tree: files that differ between builds of
// one source tree (the shipped procedures, compiled with each build's
// options) are made there, so that no build loads another's.
const char* BuiltDataFolder();
// "major.minor.patch".
const char* VersionText();

}  // namespace kyv
