// RoutineParSection.cpp - the routine parameter section.
#include "files/RoutineParSection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SettingRanges.h"
#include "platform/FixedText.h"

namespace kyv {

// Stores the parameter records of the document's own routines that carry user settings, and reads
// them back into KeptParSettings. Writing takes two passes over the routines: the first marks and
// counts, the second writes the marked records behind that count. From version 9.37 a record size
// stands between the count and the records; the compatible layout has none and uses 170-byte
// records. Reading checks count and size against the bytes left before it creates any record.
inline constexpr Real kRoutineParSectionSizePrefixVersion = 9.37L;

// Routines of the document itself that have parameter records.
static const FuncProcRec* StoredRoutine(std::int32_t func_no) {
  const FuncProcRec* routine =
      DocumentState().FuncProcTable[static_cast<std::size_t>(func_no)].get();
  if (!routine || routine->FromLibrary || !routine->FirstParHndl) {
    return nullptr;
  }
  return routine;
}

// Units that were set automatically do not count, so a record with only those and Show at 1 or
// less is not stored.
static bool UserSetFormat(const ParRec& p) {
  return (!p.Units.empty() && !p.AutoSetUnits) || p.Show > 1;
}

// Marks (ExtraB1) and counts the records to store.
static std::int32_t SelectParRecs() {
  const DocumentArea& d = DocumentState();
  std::int32_t count = 0;
  for (std::int32_t n = 1; n <= d.NFuncProcs; ++n) {
    const FuncProcRec* routine = StoredRoutine(n);
    if (!routine) continue;
    for (ParRec* p = routine->FirstParHndl; p; p = p->next) {
      // Assigned for every record visited, so a mark from an earlier write cannot survive.
      p->ExtraB1 = UserSetFormat(*p);
      if (p->ExtraB1) ++count;
    }
  }
  return count;
}

void WriteRoutineParRecs(DocumentWriteContext& context) {
  // Must run before the second pass, which relies on the marks and on StoredRoutine choosing the
  // same routines; otherwise the count would not match the records.
  const std::int32_t count = SelectParRecs();
  context.Out.PutI32(count);
  if (!context.Compatible) context.Out.PutI32(kStoredParBytes);
  const std::size_t size =
      context.Compatible ? kCompatibleParBytes : kStoredParBytes;
  const DocumentArea& d = DocumentState();
  ByteWriter record;
  for (std::int32_t n = 1; n <= d.NFuncProcs; ++n) {
    const FuncProcRec* routine = StoredRoutine(n);
    if (!routine) continue;
    for (const ParRec* p = routine->FirstParHndl; p; p = p->next) {
      if (!p->ExtraB1) continue;
      // Works on a copy, so the live record keeps its own UCName.
      ParRec stored = *p;
      stored.UCName = routine->Name;  // in the file only
      record = ByteWriter();
      WriteParRec(record, stored);
      // The compatible layout is the first 170 bytes of the same encoded record, so the codec's
      // first 170 bytes must keep their layout.
      for (std::size_t k = 0; k < size; ++k) {
        context.Out.PutU8(record.bytes()[k]);
      }
    }
  }
}

static void ClearNewerFields(ParRec& p) {
  p.AltUnits.clear();
  p.isInteger = false;
  p.ValueInt = -32766;
  p.ParRecExtraInt.fill(0);
  p.ParRecExtraBool.fill(false);
  p.ParRecExtraExt.fill(kNotSet);
}

static bool ReadOneParRec(DocumentReadContext& context, std::int32_t to_read,
                          std::int32_t excess, ParRec& p) {
  // Zero-filled to full size, so a shorter stored record still gives ReadParRec 296 bytes.
  // ReadSizePrefix caps to_read at that size.
  std::vector<std::uint8_t> buffer(kStoredParBytes, 0);
  for (std::int32_t k = 0; k < to_read; ++k) {
    buffer[static_cast<std::size_t>(k)] = context.In.GetU8();
  }
  SkipBytes(context.In, excess);
  ByteReader record(buffer);
  if (!context.In.ok() || !ReadParRec(record, p)) return false;
  // The string style is kept only for names with a "$"; others fall back to Auto.
  if (p.DisplayF.Style == DecStyle::StrVar &&
      p.Name.find('$') == std::string::npos) {
    p.DisplayF.Style = DecStyle::Auto;
  }
  // Records before 9.37 hold 170 bytes, so these fields get fixed starting values instead of what
  // was decoded.
  if (context.V < kRoutineParSectionSizePrefixVersion) ClearNewerFields(p);
  // The file keeps the routine's name in UCName.
  const std::string owner = "local " + p.Name + " of " + p.UCName;
  CheckDisplayFormat(p.DisplayF, owner, context.Notes);
  CheckUnitsText(p.Units, "units of " + owner, context.Notes);
  CheckUnitsText(p.AltUnits, "alternate units of " + owner, context.Notes);
  return true;
}

void ReadRoutineParRecs(DocumentReadContext& context) {
  auto& pending = DocumentState().KeptParSettings;
  if (!DocumentState().IncludingFile) pending.clear();
  const std::int32_t n = context.In.GetI32();
  if (!context.In.ok() || n < 0) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  // ReadSizePrefix would refuse a size of 296 when fewer bytes remain, so an empty section near
  // the end of the file has to read the number directly.
  if (n == 0) {
    // The size prefix stands alone: no record of that size follows.
    if (context.V >= kRoutineParSectionSizePrefixVersion)
      (void)context.In.GetI32();
    if (!context.In.ok()) SetError(kErrUnexpectedFileRead);
    return;
  }
  std::int32_t to_read = kCompatibleParBytes;
  std::int32_t excess = 0;
  if (context.V >= kRoutineParSectionSizePrefixVersion &&
      !ReadSizePrefix(context.In, kStoredParBytes, kCompatibleParBytes, to_read,
                      excess)) {
    // ReadSizePrefix has already set the error.
    return;
  }
  const std::size_t stored = static_cast<std::size_t>(to_read) +
                             static_cast<std::size_t>(excess);
  // Stops a false count before any allocation: 10 records of 300 bytes need 3000 bytes left.
  if (static_cast<std::size_t>(n) * stored > context.In.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  try {
    for (std::int32_t i = 0; i < n; ++i) {
      auto p = std::make_unique<ParRec>();
      if (!ReadOneParRec(context, to_read, excess, *p)) {
        SetError(kErrUnexpectedFileRead);
        return;
      }
      // Records appended before a later one fails stay in the list.
      pending.push_back(std::move(p));
    }
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
  }
}

}  // namespace kyv
