// DocumentSections.h - the table of a binary document's sections behind
// its header and text: for each section number its reading condition, its
// reader and its writer. The subsystems that own a section's records
// register it; the reader and writer walk the table in section order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "files/SectionIO.h"

namespace kyv {

// Sections behind the header (1) and the equation text (2), in file order.
inline constexpr std::int32_t kFirstTableSection = 3;
inline constexpr std::int32_t kLastSection = 20;

// Sections the walk treats specially.
inline constexpr std::int32_t kTablesSection = 7;  // recovery reads stop here
inline constexpr std::int32_t kPlotsSection = 8;
inline constexpr std::int32_t kDiagramWindowsSection = 11;
inline constexpr std::int32_t kMainVariablesSection = 6;
inline constexpr std::int32_t kStringListSection = 12;
inline constexpr std::int32_t kDiagramObjectsSection = 13;
inline constexpr std::int32_t kSubBlocksSection = 14;
inline constexpr std::int32_t kUncertaintySection = 15;
inline constexpr std::int32_t kCustomColoursSection = 16;
inline constexpr std::int32_t kRoutineParametersSection = 17;
inline constexpr std::int32_t kKeyVarCommentsSection = 18;
inline constexpr std::int32_t kBoundEquationsSection = 19;
inline constexpr std::int32_t kLongStringsSection = 20;

// Markers the sections 18 and 19 leave: section 19 is read behind marker
// 1, section 20 behind marker -2.
inline constexpr std::int32_t kKeyVarCommentsMarker = 1;
inline constexpr std::int32_t kBoundEquationsMarker = -2;
inline constexpr std::int32_t kLongStringsMarker = -3;

using SectionCondition = std::function<bool(const DocumentReadContext&)>;
// A reader raises its error through the error state; a writer sets
// Failed through CheckWrite.
using SectionReader = std::function<void(DocumentReadContext&)>;
using SectionWriter = std::function<void(DocumentWriteContext&)>;
// Runs when the walk over a document's sections ends; `completed` is
// false when an error stopped it.
using SectionFinish = std::function<void(DocumentReadContext&, bool completed)>;

struct DocumentSection {
  SectionCondition Condition;  // empty: the standard one of its number
  SectionReader Read;
  SectionWriter Write;
};

// Whether a binary document holds section `number` for the reader: by the
// version it was written with, the recovery option, the end of the file
// and the markers.
bool StandardSectionCondition(std::int32_t number,
                              const DocumentReadContext& context);

class DocumentSectionTable {
 public:
  // Sets section `number` (3..20); a section already there is replaced.
  void Register(std::int32_t number, DocumentSection section);

  // Section `number`, or null when nothing registered it.
  const DocumentSection* Find(std::int32_t number) const;

  // Adds a step run at the end of every walk, after those already there.
  void AddFinish(SectionFinish finish);
  const std::vector<SectionFinish>& Finishes() const { return finishes_; }

 private:
  std::array<DocumentSection, kLastSection + 1> sections_;
  std::array<bool, kLastSection + 1> present_{};
  std::vector<SectionFinish> finishes_;
};

// Reads sections 3 to 20 of a binary document under their conditions,
// with the stops after an error, then runs the finishing steps. The walk ends quietly at the first
// section the file holds that no reader is registered for, since its
// length is unknown. Returns false when an error stopped it.
bool ReadDocumentSections(const DocumentSectionTable& table,
                          DocumentReadContext& context);

// Writes every registered section in order; false when a write check
// failed (the writer stops at once).
bool WriteDocumentSections(const DocumentSectionTable& table,
                           DocumentWriteContext& context);

}  // namespace kyv
