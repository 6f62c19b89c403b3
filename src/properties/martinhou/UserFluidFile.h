// UserFluidFile.h - the Martin-Hou user fluid file (.MHE): a refrigerant's
// coefficients as text, one value per line, read into the coefficient
// record of the fluid's substance number.
//
// Layout (comment lines "//" first, not counted; blank lines where a value
// is expected are passed over; a value line holds its number first and
// anything after a blank or tab is ignored; numbers have a decimal point):
//   1 name line (name, optionally "|" and a description); 2 molar mass;
//   3 format number: 400 a blend, anything else a pure fluid.
//   Pure fluid: QQ[1..45], one per line.
//   Blend: QQ[1..7]; six lines of QQ[k] and QQ[k + 40], k = 8..13;
//   QQ[14..44]; the count N (7..11) of the latent-heat list; QQ[55..54+N].
//   Both: VisCoef[0..12], ConCoef[0..12], and at least one line more.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/Real.h"

namespace kyv {

// The count of a blend file's latent-heat list: QQ[55] and the shift and
// coefficients QQ[56..61] that the latent heat reads, at most up to QQ[65].
inline constexpr std::int32_t kMinLatentHeatCount = 7;
inline constexpr std::int32_t kMaxLatentHeatCount = 11;

// Reads `fileName` into the record of fluid `index` (its substance number)
// and gives its molar mass [lb/lbmol] and whether it is a blend. A record
// already there is used without opening the file. Errors: 355 (with the
// input/output error and the file name, and its text in ErrorText) when the
// file cannot be read, 336 (with the name line and the counted line) for a
// line that is missing or holds no number, a count outside 7..11, or a file
// that ends on its last coefficient line. After an error no record is kept
// and `MW` and `isBlend` are unchanged.
void ReadUserFluidFile(const std::filesystem::path& fileName,
                       std::int32_t index, Real& MW, bool& isBlend);

}  // namespace kyv
