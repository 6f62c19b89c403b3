// NasaThermoInp.h - conversion of NASA Glenn thermodynamic data in the
// "thermo.inp" text layout into the species records of NASA.DAT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog/NasaSpecies.h"

namespace kyv {

// The gaseous species of the products part of `text` (before "END
// PRODUCTS"), in file order. False, with `error` naming the line, when a
// species entry breaks the layout or does not fit a record.
[[nodiscard]] bool ParseThermoInp(std::string_view text,
                                  std::vector<NASARec>& species,
                                  std::string& error);

// The bytes of NASA.DAT holding `species` in order, kNasaRecordBytes each.
std::vector<std::uint8_t> NasaDatBytes(const std::vector<NASARec>& species);

}  // namespace kyv
