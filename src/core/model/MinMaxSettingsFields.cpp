// MinMaxSettingsFields.cpp - the optimisation's own fields of the Min/Max
// settings block.
#include "core/model/MinMaxSettingsFields.h"

#include <algorithm>

namespace kyv {

// Offsets in the block: the limits as the record's accessors know them,
// then the fields after the independent variables' numbers.
inline constexpr std::size_t kCallsMadeAt = 51;
inline constexpr std::size_t kGenerationsDoneAt = 55;
inline constexpr std::size_t kProgressAtBestAt = 59;
// 73 + 2 * 80 = 233, the first byte behind the 80 independent variables' numbers.
inline constexpr std::size_t kLongCallsAt = 233;
inline constexpr std::size_t kSensitivitiesAt = 237;
inline constexpr std::size_t kSensitivityPercentAt = 238;
inline constexpr std::size_t kLogModeAt = 239;
// With the longest name the field ends at byte 240 + 255 = 495, inside the 512 of the block.
inline constexpr std::size_t kLogNameAt = 240;  // length byte, then text

static void PutI32(MinMaxSettingsRec& m, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i)
    m.Bytes[at + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

std::int32_t MinMaxMaxCalls(const MinMaxSettingsRec& m) {
  const std::int32_t short_limit = m.MaxIterations();
  // Below the cap the 16-bit field decides alone, whatever the 32-bit one holds.
  if (short_limit < kMinMaxShortCallsCap) return short_limit;
  // The larger value wins, so a 32-bit field still at 0 does not wipe out the limit.
  return std::max(short_limit, m.MaxIterationsLong());
}

// Writes both fields so that they agree: 100000 calls are stored as 65534 and 100000, and
// MinMaxMaxCalls returns 100000; 400 is stored as 400 in both.
void SetMinMaxMaxCalls(MinMaxSettingsRec& m, std::int32_t calls) {
  m.SetMaxIterations(std::min(calls, kMinMaxShortCallsCap));
  PutI32(m, kLongCallsAt, calls);
}

void SetMinMaxCallsMade(MinMaxSettingsRec& m, std::int32_t calls) {
  PutI32(m, kCallsMadeAt, calls);
}

void SetMinMaxGenerationsDone(MinMaxSettingsRec& m, std::int32_t done) {
  PutI32(m, kGenerationsDoneAt, done);
}

std::int32_t MinMaxProgressAtBest(const MinMaxSettingsRec& m) {
  // Collected unsigned, so that a top byte of 80 hex or more can be shifted into the sign bit's
  // place before the cast.
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(m.Bytes[kProgressAtBestAt + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

void SetMinMaxProgressAtBest(MinMaxSettingsRec& m, std::int32_t generation) {
  PutI32(m, kProgressAtBestAt, generation);
}

bool MinMaxShowsSensitivities(const MinMaxSettingsRec& m) {
  return m.Bytes[kSensitivitiesAt] != 0;
}

void SetMinMaxShowsSensitivities(MinMaxSettingsRec& m, bool on) {
  m.Bytes[kSensitivitiesAt] = on ? 1 : 0;
}

std::int32_t MinMaxSensitivityPercent(const MinMaxSettingsRec& m) {
  return m.Bytes[kSensitivityPercentAt];
}

void SetMinMaxSensitivityPercent(MinMaxSettingsRec& m, std::int32_t percent) {
  // Clamped before narrowing: 300 becomes 50, where the cast alone would give 44, and -5 becomes
  // 0. The getter does not clamp, so a block filled in another way can return up to 255.
  m.Bytes[kSensitivityPercentAt] =
      static_cast<std::uint8_t>(std::clamp(percent, 0, 50));
}

MinMaxLogging MinMaxLogMode(const MinMaxSettingsRec& m) {
  switch (m.Bytes[kLogModeAt]) {
    case 1:
      return MinMaxLogging::EveryPoint;
    case 2:
      return MinMaxLogging::NewBest;
    // A byte that matches no mode reads as Off and stays unchanged in the block.
    default:
      return MinMaxLogging::Off;
  }
}

void SetMinMaxLogMode(MinMaxSettingsRec& m, MinMaxLogging mode) {
  m.Bytes[kLogModeAt] = static_cast<std::uint8_t>(mode);
}

std::string MinMaxLogFile(const MinMaxSettingsRec& m) {
  // One byte gives at most 255, so the loop cannot run past the block whatever the length byte
  // holds.
  const std::size_t n = m.Bytes[kLogNameAt];
  std::string name;
  for (std::size_t i = 0; i < n; ++i)
    name += static_cast<char>(m.Bytes[kLogNameAt + 1 + i]);
  return name;
}

void SetMinMaxLogFile(MinMaxSettingsRec& m, std::string_view name) {
  // A longer name is cut without notice, which keeps the length within its single byte. After a
  // shorter name the old characters stay behind it, but MinMaxLogFile stops at the length.
  const std::size_t n = std::min(name.size(), kMinMaxLogNameBytes);
  m.Bytes[kLogNameAt] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i)
    m.Bytes[kLogNameAt + 1 + i] = static_cast<std::uint8_t>(name[i]);
}

}  // namespace kyv
