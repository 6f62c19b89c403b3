// DocumentSections.cpp - the section table and the walks over it.
#include "files/DocumentSections.h"

#include <cassert>
#include <string>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"

namespace kyv {

// First version whose documents hold the section (0: every version).
struct SectionVersion {
  std::int32_t number;
  Real first;
};
static constexpr SectionVersion kSectionVersions[] = {
    {11, 3.51L},  {12, 4.42L},  {13, 4.43L}, {14, 4.6L},
    {15, 4.617L}, {16, 5.042L}, {17, 6.38L}, {18, 6.89L},
};

// After these sections a pending error ends the read.
static bool StopsOnError(std::int32_t number) {
  return number == kTablesSection || number == kPlotsSection ||
         number == kDiagramWindowsSection || number == kUncertaintySection;
}

// An error these sections raise themselves ends the read at once: the
// file position behind them is unknown.
static bool StopsOnOwnError(std::int32_t number) {
  return number == kMainVariablesSection ||
         number >= kRoutineParametersSection;
}

// Documents before this version copied plots as bitmaps with setting 1,
// which later versions number 2.
static constexpr Real kBitmapPlotCopyVersion = 6.151L;

static bool WrittenByThen(std::int32_t number, Real v) {
  for (const SectionVersion& s : kSectionVersions) {
    if (s.number == number) return v >= s.first;
  }
  return true;
}

// A library file holds sub-blocks, routine parameters and what follows
// them, directly behind its text.
static bool LibraryCondition(std::int32_t number,
                             const DocumentReadContext& context) {
  if (number == kSubBlocksSection) {
    return !context.Recovery && context.V > 4.6L;
  }
  return number >= kRoutineParametersSection;
}

bool StandardSectionCondition(std::int32_t number,
                              const DocumentReadContext& context) {
  if (context.Library && !LibraryCondition(number, context)) return false;
  if (number == kBoundEquationsSection) {
    return context.Marker == kKeyVarCommentsMarker;
  }
  if (number == kLongStringsSection) {
    return context.Marker == kBoundEquationsMarker;
  }
  if (number < kPlotsSection) return true;
  if (context.Recovery || !WrittenByThen(number, context.V)) return false;
  if (number >= kRoutineParametersSection) return context.In.remaining() > 0;
  return true;
}

void DocumentSectionTable::Register(std::int32_t number,
                                    DocumentSection section) {
  assert(number >= kFirstTableSection && number <= kLastSection &&
         "document sections are numbered 3 to 20");
  sections_[number] = std::move(section);
  present_[number] = true;
}

const DocumentSection* DocumentSectionTable::Find(std::int32_t number) const {
  if (number < kFirstTableSection || number > kLastSection) return nullptr;
  return present_[number] ? &sections_[number] : nullptr;
}

static bool Holds(const DocumentSection* section, std::int32_t number,
                  const DocumentReadContext& context) {
  if (section && section->Condition) return section->Condition(context);
  return StandardSectionCondition(number, context);
}

// Without the key-variable comments of the file, each main-block variable
// gets an empty one.
static void ResetKeyVarComments() {
  DocumentArea& d = DocumentState();
  const std::int32_t n = d.MainBlock ? d.MainBlock->NVars : 0;
  d.KeyVarComments.assign(static_cast<std::size_t>(n) + 1, std::string());
}

static void UpgradeBitmapPlotCopy(const DocumentReadContext& context) {
  FormatInfoRec& f = SettingsState().FormatInfo;
  if (context.V < kBitmapPlotCopyVersion && f.doBitmapPlotCopy >= 1) {
    f.doBitmapPlotCopy = 2;
  }
}

void DocumentSectionTable::AddFinish(SectionFinish finish) {
  finishes_.push_back(std::move(finish));
}

static bool WalkSections(const DocumentSectionTable& table,
                         DocumentReadContext& context) {
  ClearError();
  for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
    if (n == kRoutineParametersSection && !context.Library) {
      UpgradeBitmapPlotCopy(context);
    }
    const DocumentSection* section = table.Find(n);
    if (!Holds(section, n, context)) {
      if (n == kKeyVarCommentsSection) ResetKeyVarComments();
      continue;
    }
    if (!section || !section->Read) return true;
    const bool clear_before = !HasError();
    section->Read(context);
    if (n == kLongStringsSection) context.LongStringsRead = true;
    if (HasError() &&
        (StopsOnError(n) || (clear_before && StopsOnOwnError(n)))) {
      return false;
    }
    if (n == kTablesSection && context.Recovery) return true;
  }
  // An error that no stop above caught (a library's sub-blocks are not
  // followed by the sections that catch it) still ends in a failed read.
  return !HasError();
}

bool ReadDocumentSections(const DocumentSectionTable& table,
                          DocumentReadContext& context) {
  const bool completed = WalkSections(table, context);
  for (const SectionFinish& finish : table.Finishes()) {
    finish(context, completed);
  }
  return completed;
}

bool WriteDocumentSections(const DocumentSectionTable& table,
                           DocumentWriteContext& context) {
  for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
    const DocumentSection* section = table.Find(n);
    if (!section || !section->Write) continue;
    section->Write(context);
    if (context.Failed) return false;
  }
  return true;
}

}  // namespace kyv
