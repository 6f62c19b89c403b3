// SubstanceTable.h - the substance table: the built-in substances, the
// fluid files of the user library and the name order of all entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kyv {

// Builds the table in G(): entry 0 "DEFER", the built-in substances 1..166,
// then the fluids of the user libraries `libraries` (see LoadLibraryFluids)
// from 167 on; sets UpperName and Rank of every entry; empties the
// Martin-Hou record table. Called once at start-up.
void BuildSubstanceTable(
    const std::vector<std::filesystem::path>& libraries = {});

// Adds the fluid files of the user libraries: the additional user-library
// folder of the preferences (when set but missing, nothing at all), then
// each folder of `libraries` (the program's and the user's USERLIB, found
// without regard to the case of its last part) and its "mhe Property
// Files" folder; in each, the .MHE files before the .IDG files. Never the
// working folder's, which would make the folder the program is started in
// change results. Nothing when SkipLibraryFluids.
void LoadLibraryFluids(const std::vector<std::filesystem::path>& libraries);

// Adds every regular file of `Folder` whose name matches `Mask` ("*" and
// "?" wildcards, ASCII case ignored) in ascending case-insensitive name
// order, stopping at the first error, which is then shown in an error box.
void ScanLibraryFluidFiles(const std::filesystem::path& Folder,
                           std::string_view Mask);

// Adds the fluid file `FileName` as entry NSubstances + 1, and drops any
// Martin-Hou record held at that number. On failure sets error 375, 355 or
// 651 with its arguments and ErrorText, and adds nothing.
void AddLibraryFluid(const std::filesystem::path& FileName);

// Sorts positions Low..High of `list`, a list of substance numbers, by the
// UpperName of the entries.
void SortSubstances(std::vector<std::int32_t>& list, std::int32_t Low,
                    std::int32_t High);

}  // namespace kyv
