// SubstanceTable.h - the substance table: the built-in substances, the
// fluid files of the user library and the name order of all entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace kyv {

// The argument of a substance entry hook when the whole table is built
// anew.
inline constexpr std::int32_t kAllSubstances = -1;

// Adds what an owner of records kept by substance number (an engine's
// coefficients) does when the table is built anew or an entry is given
// to another fluid: forget what it holds for that entry (all of them for
// kAllSubstances). Once per shared area.
void RegisterSubstanceEntryHook(
    std::function<void(std::int32_t substance_no)> hook);

// Builds the table in G(): entry 0 "DEFER", the built-in substances 1..166,
// then the fluids of the user libraries `libraries` (see LoadLibraryFluids)
// from 167 on; sets UpperName and Rank of every entry; runs the substance
// entry hooks with kAllSubstances. Called once at start-up.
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

// Adds the fluid file `FileName` as entry NSubstances + 1, and runs the
// substance entry hooks with that number. On failure sets error 375, 355 or
// 651 with its arguments and ErrorText, and adds nothing.
void AddLibraryFluid(const std::filesystem::path& FileName);

// Sorts positions Low..High of `list`, a list of substance numbers, by the
// UpperName of the entries.
void SortSubstances(std::vector<std::int32_t>& list, std::int32_t Low,
                    std::int32_t High);

}  // namespace kyv
