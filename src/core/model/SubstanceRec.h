// SubstanceRec.h - one entry of the substance table, the kinds it carries
// and the table's fixed numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

struct AirPropDataRec;

// Numbers 1..kBuiltInSubstances never change: documents and compiled
// equations store them.
inline constexpr std::int32_t kBuiltInSubstances = 166;
// Room for entries 0..kMaxSubstanceNo.
inline constexpr std::int32_t kMaxSubstanceNo = 999;
// Solids and liquids stored as lookup tables; never an entry of the table.
inline constexpr std::int32_t kIncompressibleSubstanceNo = 1000;

// Values of SubstanceRec::Kind.
inline constexpr std::int32_t kKindNone = 0;           // entry 0
inline constexpr std::int32_t kKindIdealGas = 1;       // built in or .IDG
inline constexpr std::int32_t kKindRealFluid = 2;      // older engines, .MHE
inline constexpr std::int32_t kKindMoistAir = 3;       // AirH2O
inline constexpr std::int32_t kKindHelmholtz = -2;     // Helmholtz engine
inline constexpr std::int32_t kKindAmmoniaWater = -3;  // NH3H2O
inline constexpr std::int32_t kKindBrine = 102;        // composition input
inline constexpr std::int32_t kKindNasaGas = 11;       // added at run time

inline constexpr std::uint8_t kNoOffsetsChoice = 0xFF;

struct SubstanceRec {
  std::string Name;       // as the user writes it, at most 30 characters
  std::string UpperName;  // Name in ASCII upper case; lookups compare it
  std::string LongName;   // descriptive name of a brine, else empty
  std::int32_t Kind = kKindNone;
  // Position in ascending UpperName order among entries 1..NSubstances.
  std::int32_t Rank = 0;
  // Data file of a user-library fluid; empty for built-in and NASA entries.
  std::filesystem::path FileName;
  // Ideal-gas data of a user .IDG file, read by the first object of the
  // gas; every later object takes a copy instead of reading the file.
  std::shared_ptr<const AirPropDataRec> GasData;
  // Help topic (> 0), -n for element n (1-based) of FluidInfoTexts, 0 none;
  // for a NASA gas its record number in the NASA data base.
  std::int32_t HelpContext = 0;
  std::uint8_t RefChoice = 0;  // reference state chosen, 0 default
  Real HOffset = 0.0L;         // enthalpy offset of that reference state
  Real SOffset = 0.0L;         // entropy offset of that reference state
  // The choice and unit settings the two offsets were solved for: every
  // object of a substance makes the same solve, so a new object with both
  // unchanged keeps them. kNoOffsetsChoice: not solved yet.
  std::uint8_t OffsetsChoice = kNoOffsetsChoice;
  UnitInfoRec OffsetsUnits;
  bool InUse = false;          // an equation names the substance
};

}  // namespace kyv
