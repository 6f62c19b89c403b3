// MartinHouFluids.h - the built-in Martin-Hou fluids by fluid index: their
// names for messages and their coefficient records, built on first request
// into the shared table and kept until the program ends.
#pragma once

#include <cstdint>
#include <string>

#include "properties/martinhou/MartinHouRecs.h"

namespace kyv {

inline constexpr std::int32_t kMHBuiltInFluids = 28;

// The name of fluid `index` for messages: the built-in names for 1..28,
// the substance table's name for 29..1000 (a user fluid's index is its
// substance number), else empty.
std::string MHFluidName(std::int32_t index);

// Fills `record` with the coefficients known of built-in fluid `index`
// (1..28); entries not known stay 0. True when the record is complete
// enough for the engine.
bool FillBuiltInRecord(std::int32_t index, FreonPropDataRec& record);

// The record of built-in fluid `index`, built on the first request and
// shared by every later one. A fluid without a complete record sets error
// 215 naming the fluid and gets none (null), as does an index outside
// 1..28.
FreonPropDataRec* GetFreonPropData(std::int32_t index);

}  // namespace kyv
