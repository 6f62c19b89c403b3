// UserFluidFile.cpp - the reader of Martin-Hou user fluid files.
#include "properties/martinhou/UserFluidFile.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {

namespace {

inline constexpr std::string_view kCommentStart = "//";
inline constexpr std::string_view kBlanks = " \t";
// The format number of a blend file, and how near it must be.
inline constexpr Real kBlendFormat = 400.0L;
inline constexpr Real kFormatTolerance = 0.001L;
// Blend files: the last entry of the liquid density, the pairs of bubble
// and dew coefficients (QQ[k], QQ[k + 40]) and the last single entry.
inline constexpr std::int32_t kLastDensityEntry = 7;
inline constexpr std::int32_t kLastPairEntry = 13;
inline constexpr std::int32_t kDewOffset = 40;
inline constexpr std::int32_t kLastBlendSingle = 44;

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(kBlanks) == std::string_view::npos;
}

// The next blank-separated word of `text`, which keeps what follows it.
std::string_view NextWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  std::size_t end = text.find_first_of(kBlanks, start);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

// The lines of a fluid file after its comments, read value by value with
// the line counter of the error message: 1 for the name line, one more for
// each value line read.
class FluidFileLines {
 public:
  explicit FluidFileLines(std::vector<std::string> lines)
      : lines_(std::move(lines)) {
    while (next_ < lines_.size() && lines_[next_].starts_with(kCommentStart))
      ++next_;
    if (next_ < lines_.size()) name_ = lines_[next_++];
  }

  // The first `count` numbers of the next line that is not blank into
  // `out`; with `more_follow` the file must go on after that line. False
  // after raising error 336.
  bool Values(Real* out, int count, bool more_follow) {
    ++line_no_;
    while (next_ < lines_.size() && IsBlankLine(lines_[next_])) ++next_;
    if (next_ >= lines_.size()) return Fail();
    std::string_view text = lines_[next_++];
    for (int k = 0; k < count; ++k) {
      if (!ParsePointNumber(NextWord(text), out[k])) return Fail();
    }
    if (more_follow && next_ >= lines_.size()) return Fail();
    return true;
  }

  bool Value(Real& out) { return Values(&out, 1, /*more_follow=*/true); }

  // The count of a blend's latent-heat list, a whole number of 7..11.
  bool Count(std::int32_t& n) {
    Real value = 0.0L;
    if (!Value(value)) return false;
    if (value != std::floor(value) || value < kMinLatentHeatCount ||
        value > kMaxLatentHeatCount)
      return Fail();
    n = static_cast<std::int32_t>(value);
    return true;
  }

  bool Fail() const {
    SetError(kErrReadingLine, name_, std::to_string(line_no_));
    return false;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;  // index of the next line to read
  std::string name_;      // the name line, for messages
  std::int32_t line_no_ = 1;
};

bool ReadEntries(FluidFileLines& file, QQArray& q, std::int32_t first,
                 std::int32_t last) {
  for (std::int32_t k = first; k <= last; ++k)
    if (!file.Value(q[k])) return false;
  return true;
}

bool ReadBlendEntries(FluidFileLines& file, QQArray& q) {
  if (!ReadEntries(file, q, kQD1, kLastDensityEntry)) return false;
  for (std::int32_t k = kQS1; k <= kLastPairEntry; ++k) {
    Real pair[2] = {};
    if (!file.Values(pair, 2, /*more_follow=*/true)) return false;
    q[k] = pair[0];
    q[k + kDewOffset] = pair[1];
  }
  if (!ReadEntries(file, q, kQR, kLastBlendSingle)) return false;
  q[kQBlend] = 1.0L;
  q[kQBlend + 1] = 0.0L;
  q[kQBlend + 2] = 0.0L;
  std::int32_t n = 0;
  if (!file.Count(n)) return false;
  return ReadEntries(file, q, kQListStart, kQListStart + n - 1);
}

bool ReadTransport(FluidFileLines& file, VCArray& c) {
  for (std::int32_t i = 0; i < kMHTransportCoefUsed; ++i)
    if (!file.Value(c[i])) return false;
  return true;
}

// The whole file into `record`; false after raising its error.
bool ReadRecord(FluidFileLines& file, FreonPropDataRec& record, Real& MW,
                bool& isBlend) {
  QQArray& q = record.QQ;
  if (!file.Values(&MW, 1, /*more_follow=*/false)) return false;
  // Enthalpies and volumes per mole and per mass divide by it.
  if (!(MW > 0.0L)) return file.Fail();
  if (!file.Value(q[0])) return false;
  isBlend = std::fabs(q[0] - kBlendFormat) < kFormatTolerance;
  const bool read = isBlend ? ReadBlendEntries(file, q)
                            : ReadEntries(file, q, kQD1, kQBlend);
  if (!read) return false;
  q[0] = MW;
  return ReadTransport(file, record.VisCoef) &&
         ReadTransport(file, record.ConCoef);
}

void RaiseReadIOError(int io_error, const std::filesystem::path& file) {
  SetError(kErrReadFileIO, std::to_string(io_error),
           Utf8ToCp1252(file.string()));
  G().ErrorText = GetMessageText(kErrReadFileIO);
}

}  // namespace

}  // namespace kyv

void kyv::ReadUserFluidFile(const std::filesystem::path& fileName,
                            std::int32_t index, Real& MW, bool& isBlend) {
  assert(index >= 1 && index <= kMaxMHFluidIndex && "fluid index out of range");
  Globals& g = G();
  std::unique_ptr<FreonPropDataRec>& entry =
      MartinHouRecords().FreonPropDataTable[index];
  if (entry) {
    MW = entry->QQ[0];
    isBlend = entry->QQ[kQBlend] > 0.0L;
    return;
  }
  const auto found = ResolveExisting(fileName.string(), g.WorkingFolder);
  if (!found) {
    RaiseReadIOError(kIOFileNotFound, fileName);
    return;
  }
  std::string bytes;
  if (const int io_error = ReadWholeFile(*found, bytes); io_error != 0) {
    RaiseReadIOError(io_error, fileName);
    return;
  }
  FluidFileLines file(SplitTextLines(PlainTextToCp1252(bytes)));
  auto record = std::make_unique<FreonPropDataRec>();
  Real molar_mass = 0.0L;
  bool blend = false;
  // Nothing is kept until the whole file has been read.
  if (!ReadRecord(file, *record, molar_mass, blend)) return;
  entry = std::move(record);
  MW = molar_mass;
  isBlend = blend;
}
