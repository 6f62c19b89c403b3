// MixtureFile.cpp - reads .MIX files of either layout, checking every count
// and length against the bytes and lines present.
#include "properties/proplibrary/MixtureFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/Extended80.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

// Turns the bytes of a mixture file into a MixtureRec through two separate parsers, and searches a
// folder with both. Each parser fills a local record and returns nullopt at the first check that
// fails, so a caller gets a complete record or none. They share no state, so the search can run
// one after the other on the same bytes.
static constexpr std::size_t kMixtureNameAt = 1;
static constexpr std::size_t kExtendedBytes = 10;
static constexpr std::string_view kFluidExtension = ".FLD";
static constexpr std::string_view kMixtureExtension = ".MIX";

// The counted string at `at` of `bytes`, holding at most `capacity`
// characters; nullopt when its length exceeds that.
static std::optional<std::string> CountedString(std::string_view bytes,
                                                std::size_t at,
                                                std::size_t capacity) {
  // Without the unsigned cast, a length byte of 128 or more could turn negative and then into a
  // huge size. The offset is not checked here, so callers must first make sure the bytes are
  // present.
  const std::size_t length = static_cast<std::uint8_t>(bytes[at]);
  if (length > capacity) return std::nullopt;
  return std::string(bytes.substr(at + 1, length));
}

std::optional<MixtureRec> ParseBinaryMixture(std::string_view bytes) {
  if (bytes.size() < kMixtureHeaderBytes) return std::nullopt;
  MixtureRec mix;
  // Dereferenced unchecked because one length byte cannot exceed 255, and the header test above
  // covers the whole name field.
  mix.name = *CountedString(bytes, kMixtureNameAt, 255);
  const int count = static_cast<std::uint8_t>(bytes[kMixtureCountAt]) |
                    static_cast<std::uint8_t>(bytes[kMixtureCountAt + 1]) << 8;
  if (count < 1 || count > kMaxMixtureComponents) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(count);
  // Two components need 581 + 2 * 32 = 645 bytes; anything after them is ignored.
  if (bytes.size() < kMixtureHeaderBytes + n * kMixtureComponentBytes)
    return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    // The second fraction starts at 309 + 10 = 319, and the 27th, the last allowed, ends just
    // before 579, inside the header.
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data()) +
                     kMixtureFractionsAt + i * kExtendedBytes;
    mix.fractions.push_back(UnpackExtended({at, kExtendedBytes}));
    auto component =
        CountedString(bytes, kMixtureHeaderBytes + i * kMixtureComponentBytes,
                      kMixtureComponentBytes - 1);
    if (!component) return std::nullopt;
    mix.components.push_back(std::move(*component));
  }
  return mix;
}

static std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // For blank text, substr from npos would throw.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A whole line holding one number in "." notation, whatever the locale.
static std::optional<Real> LineValue(std::string_view line) {
  const std::string_view text = Trimmed(line);
  Real value = 0.0L;
  // from_chars takes no leading blanks, hence the trimming, and it stops at the first character
  // that does not fit, so the end test refuses "0.5 x".
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

static std::string WithoutFluidExtension(std::string_view name) {
  name = Trimmed(name);
  // The size test comes first because the subtraction would wrap for a shorter name.
  if (name.size() >= kFluidExtension.size() &&
      EqualsNoCase(name.substr(name.size() - kFluidExtension.size()),
                   kFluidExtension))
    name.remove_suffix(kFluidExtension.size());
  return std::string(name);
}

std::optional<MixtureRec> ParseTextMixture(std::string_view text) {
  const std::vector<std::string> lines = SplitTextLines(text);
  if (lines.size() < 3) return std::nullopt;
  const auto count = LineValue(lines[2]);
  // A count of 2.5 is refused because it differs from its truncation, 2.
  if (!count || *count < 1.0L ||
      *count > static_cast<Real>(kMaxMixtureComponents) ||
      *count != static_cast<Real>(static_cast<int>(*count)))
    return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(*count);
  // With two components, seven lines are needed: names at indexes 3 and 4, fractions at 5 and 6.
  if (lines.size() < 3 + 2 * n) return std::nullopt;
  MixtureRec mix;
  mix.name = std::string(Trimmed(lines[0]));
  for (std::size_t i = 0; i < n; ++i) {
    mix.components.push_back(WithoutFluidExtension(lines[3 + i]));
    const auto fraction = LineValue(lines[3 + n + i]);
    if (!fraction) return std::nullopt;
    mix.fractions.push_back(*fraction);
  }
  return mix;
}

static bool HasMixtureExtension(const std::filesystem::path& file) {
  return EqualsNoCase(file.extension().string(), kMixtureExtension);
}

// The .MIX files of `folder` in name order; none when it cannot be listed.
static std::vector<std::filesystem::path> MixtureFiles(
    const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code overloads report failures without throwing; if listing stops midway, the files
  // found so far are kept.
  for (std::filesystem::directory_iterator it(folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && HasMixtureExtension(it->path()))
      files.push_back(it->path());
  }
  // Directory order is unspecified, so sorting decides which file wins when two hold the same
  // mixture name.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<MixtureRec> FindMixture(const std::filesystem::path& folder,
                                      std::string_view name) {
  for (const auto& file : MixtureFiles(folder)) {
    std::string bytes;
    if (ReadWholeFile(file, bytes) != 0) continue;
    auto mix = ParseBinaryMixture(bytes);
    // Plain text seldom passes as binary: without zero bytes, its count is at least 256, far above
    // 27.
    if (mix && EqualsNoCase(mix->name, name)) return mix;
    mix = ParseTextMixture(bytes);
    if (mix && EqualsNoCase(mix->name, name)) return mix;
  }
  return std::nullopt;
}

}  // namespace kyv
