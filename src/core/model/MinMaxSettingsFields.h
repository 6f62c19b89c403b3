// MinMaxSettingsFields.h - the fields of the Min/Max settings block that
// the optimisation itself reads and changes: the call limit over its 16-
// and 32-bit fields, the calls made, the sensitivity study and the log.
// They live in the block's bytes after the independent variables, so a
// document keeps them with the rest of its settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/MinMaxSettings.h"

namespace kyv {

// The 16-bit call limit holds this when the 32-bit one is larger.
inline constexpr std::int32_t kMinMaxShortCallsCap = 65534;
// The longest log file name the block holds.
inline constexpr std::size_t kMinMaxLogNameBytes = 255;

// What the optimisation's log file receives.
enum class MinMaxLogging : std::uint8_t {
  Off = 0,
  EveryPoint = 1,
  NewBest = 2,
};

// The function-call limit: the 16-bit field, or the 32-bit one when the
// 16-bit field holds its cap.
std::int32_t MinMaxMaxCalls(const MinMaxSettingsRec& m);
void SetMinMaxMaxCalls(MinMaxSettingsRec& m, std::int32_t calls);
// The calls the last optimisation made.
void SetMinMaxCallsMade(MinMaxSettingsRec& m, std::int32_t calls);
// The generations the last genetic search began (LastGenerations).
void SetMinMaxGenerationsDone(MinMaxSettingsRec& m, std::int32_t done);
// The genetic method's generation, as the progress display showed it, when
// the best point was last improved (ProgressAtBest).
std::int32_t MinMaxProgressAtBest(const MinMaxSettingsRec& m);
void SetMinMaxProgressAtBest(MinMaxSettingsRec& m, std::int32_t generation);
// Sensitivities after a single optimisation, each independent variable
// moved by a percentage (0..50) of its range.
bool MinMaxShowsSensitivities(const MinMaxSettingsRec& m);
void SetMinMaxShowsSensitivities(MinMaxSettingsRec& m, bool on);
std::int32_t MinMaxSensitivityPercent(const MinMaxSettingsRec& m);
void SetMinMaxSensitivityPercent(MinMaxSettingsRec& m, std::int32_t percent);
MinMaxLogging MinMaxLogMode(const MinMaxSettingsRec& m);
void SetMinMaxLogMode(MinMaxSettingsRec& m, MinMaxLogging mode);
// The log file's name (a length byte and up to 255 characters).
std::string MinMaxLogFile(const MinMaxSettingsRec& m);
void SetMinMaxLogFile(MinMaxSettingsRec& m, std::string_view name);

}  // namespace kyv
