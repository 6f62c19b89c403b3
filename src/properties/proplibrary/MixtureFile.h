// MixtureFile.h - the predefined mixtures of the outside fluid-property
// library (.MIX files): a name, the component fluids and their mole
// fractions, in a binary or a text layout.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Binary layout: a header of kMixtureHeaderBytes (byte 0 unused; bytes 1 to
// 256 the name as a counted string; bytes 257-258 the component count,
// 16-bit little-endian; from byte kMixtureFractionsAt one 10-byte Extended
// mole fraction per component), then one kMixtureComponentBytes record per
// component holding its fluid name as a counted string.
inline constexpr std::size_t kMixtureHeaderBytes = 581;
inline constexpr std::size_t kMixtureCountAt = 257;
inline constexpr std::size_t kMixtureFractionsAt = 309;
inline constexpr std::size_t kMixtureComponentBytes = 32;
// As many fractions as the header holds.
inline constexpr int kMaxMixtureComponents =
    (kMixtureHeaderBytes - kMixtureFractionsAt) / 10;

struct MixtureRec {
  std::string name;                     // as the file spells it
  std::vector<std::string> components;  // fluid names, no ".FLD"
  std::vector<Real> fractions;          // mole fractions, one per component
};

// The mixture in `bytes`, read as the binary layout. nullopt when a count
// or length lies outside its range or past the bytes present.
std::optional<MixtureRec> ParseBinaryMixture(std::string_view bytes);

// The mixture in `text`: line 1 the name, line 3 the component count, then
// one line per component with its fluid file name (a trailing ".FLD" in
// any case dropped) and one per component with its mole fraction. nullopt
// when the count or a fraction cannot be read or lines are missing.
std::optional<MixtureRec> ParseTextMixture(std::string_view text);

// The first .MIX file of `folder` (in name order, extension in any case)
// whose mixture is called `name` (ignoring case), read first as the binary
// layout and, when that gives no match, as the text layout. Files that
// cannot be read are skipped.
std::optional<MixtureRec> FindMixture(const std::filesystem::path& folder,
                                      std::string_view name);

}  // namespace kyv
