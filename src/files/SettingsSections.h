// SettingsSections.h - the document sections of the settings records: the
// unit system, the stop criteria, the variable defaults by initial letter,
// the Min/Max settings block and the custom colours; and the registration
// of these and the window placements in the section table.
#pragma once

#include <cstdint>

#include "core/model/MinMaxSettings.h"
#include "files/DocumentSections.h"
#include "files/SectionIO.h"

namespace kyv {

inline constexpr std::int32_t kUnitInfoSection = 3;
inline constexpr std::int32_t kStopCriteriaSection = 4;
inline constexpr std::int32_t kDefaultVarArraySection = 5;
inline constexpr std::int32_t kMinMaxSection = 9;
inline constexpr std::int32_t kWindowPlacementSection = 10;

// Radians per degree as documents of every version keep it.
inline constexpr Real kDocumentDegreeFactor = 0.017453293L;

void ReadUnitInfoSection(DocumentReadContext& context);
void WriteUnitInfoSection(DocumentWriteContext& context);
void ReadStopCriteriaSection(DocumentReadContext& context);
void WriteStopCriteriaSection(DocumentWriteContext& context);
void ReadDefaultVarArray(DocumentReadContext& context);
void WriteDefaultVarArray(DocumentWriteContext& context);
void ReadSettingsBlock(DocumentReadContext& context);
void WriteSettingsBlock(DocumentWriteContext& context);
void ReadCustomColors(DocumentReadContext& context);
void WriteCustomColors(DocumentWriteContext& context);

// The genetic-size code of the older Min/Max layout for `settings`'
// individuals and generations, and the sizes a code stands for.
std::int32_t GeneticSizeCodeOf(const MinMaxSettingsRec& settings);
void ApplyGeneticSizeCode(std::int32_t code, MinMaxSettingsRec& settings);

// Registers sections 3, 4, 5, 9, 10 and 16.
void RegisterSettingsSections(DocumentSectionTable& table);

}  // namespace kyv
