// RecordCodec.h - the packed file layout of the shared records, written and
// read field by field. Readers fail (return false) when the bytes run out
// or a counted text is longer than its field.
#pragma once

#include "core/model/ParRec.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "platform/BinaryIO.h"

namespace kyv {

// Stored sizes in bytes.
inline constexpr std::size_t kDecFormBytes = 3;
inline constexpr std::size_t kStopCriteriaRecBytes = 28;
inline constexpr std::size_t kUnitInfoRecBytes = 32;
inline constexpr std::size_t kFormatInfoRecBytes = 254;
inline constexpr std::size_t kDefaultVarInfoRecBytes = 64;
inline constexpr std::size_t kVariableRecBytes = 338;
inline constexpr std::size_t kParRecBytes = 296;

void WriteDecForm(ByteWriter& w, const DecForm& f);
[[nodiscard]] bool ReadDecForm(ByteReader& r, DecForm& f);

void WriteStopCriteriaRec(ByteWriter& w, const StopCriteriaRec& s);
[[nodiscard]] bool ReadStopCriteriaRec(ByteReader& r, StopCriteriaRec& s);

void WriteUnitInfoRec(ByteWriter& w, const UnitInfoRec& u);
[[nodiscard]] bool ReadUnitInfoRec(ByteReader& r, UnitInfoRec& u);

void WriteFormatInfoRec(ByteWriter& w, const FormatInfoRec& f);
[[nodiscard]] bool ReadFormatInfoRec(ByteReader& r, FormatInfoRec& f);

void WriteDefaultVarInfoRec(ByteWriter& w, const DefaultVarInfoRec& d);
[[nodiscard]] bool ReadDefaultVarInfoRec(ByteReader& r, DefaultVarInfoRec& d);

void WriteVariableRec(ByteWriter& w, const VariableRec& v);
[[nodiscard]] bool ReadVariableRec(ByteReader& r, VariableRec& v);

// The chain link is stored as 0 and read back as null.
void WriteParRec(ByteWriter& w, const ParRec& p);
[[nodiscard]] bool ReadParRec(ByteReader& r, ParRec& p);

}  // namespace kyv
