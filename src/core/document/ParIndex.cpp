// ParIndex.cpp - the parameter index of user routines.
#include "core/document/ParIndex.h"

#include <cstdlib>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "platform/FixedText.h"

namespace kyv {

// Smallest hash that is searched at all.
inline constexpr std::int32_t kMinParHashSize = 5;
// Two parameters give 8 slots. A single one gives 4, fewer than kMinParHashSize, so
// FindFuncProcVarSlot answers 0 for it.
inline constexpr std::int32_t kParHashSlotsPerPar = 4;

static FuncProcRec* ParIndexRoutineAt(std::int32_t func_no) {
  auto& table = DocumentState().FuncProcTable;
  // Slot 0 of the table counts as no routine, just like a number past its end.
  if (func_no < 1 || func_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[func_no].get();
}

// Goes through unsigned char so that Windows-1252 letters above 127 count as 128 to 255 even where
// char is signed.
static std::int32_t Code(char c) { return static_cast<unsigned char>(c); }

// The hash key of a name: an array element hashes the sum of the codes of
// its index text instead of its last character.
static std::int32_t ParHashValue(std::string_view key) {
  // The key must not be empty, since its first and last characters are read; FindFuncProcVarSlot
  // sees to that.
  const auto length = static_cast<std::int32_t>(key.size());
  std::int32_t last = Code(key.back());
  if (key.back() == ']') {
    const std::size_t open = key.rfind('[');
    const std::size_t from = open == std::string_view::npos ? 0 : open + 1;
    last = 0;
    // Stops before the closing bracket: X[12] sums 49 + 50 = 99. X[21] gives the same sum, and the
    // probe tells the two apart by name.
    for (std::size_t i = from; i + 1 < key.size(); ++i) last += Code(key[i]);
  }
  const std::int32_t a = length == 1 ? -31 : length - 33;
  // A name of one character has no key[1], so a fixed number stands in. AB hashes to 66 * 1024 -
  // 31 * 32 + 34 * 16 + 33 = 67169.
  const std::int32_t b = length == 1 ? 199 : Code(key[1]) - 32;
  std::int32_t h = last * 1024 + a * 32 + b * 16 + (Code(key[0]) - 32);
  if (length > 3) h += 3 * Code(key[length - 3]) - 20;
  return h;
}

std::int32_t FindFuncProcVarSlot(std::string_view name, std::int32_t func_no) {
  const FuncProcRec* routine = ParIndexRoutineAt(func_no);
  if (!routine || routine->ParHashSize < kMinParHashSize) return 0;
  const std::string_view key = name.substr(0, kNameCapacity);
  if (key.empty()) return 0;
  const std::int32_t size = routine->ParHashSize;
  if (static_cast<std::int32_t>(routine->ParHash.size()) <= size) return 0;
  // The remainder lies between -(size - 1) and size - 1, so abs cannot overflow and the slot falls
  // in 1 to size. For AB with 8 slots, 67169 % 8 = 1 gives slot 2.
  std::int32_t slot = std::abs(ParHashValue(key) % size) + 1;
  // An empty slot ends the probe, so entries must not be removed one by one: a gap would hide the
  // names stored behind it.
  while (const ParRec* held = routine->ParHash[slot]) {
    if (held->UCName == key) return slot;
    if (++slot > size) return 0;
  }
  return slot;
}

void BuildFuncParIndex(std::int32_t func_no) {
  FuncProcRec* routine = ParIndexRoutineAt(func_no);
  if (!routine) return;
  std::int32_t count = 0;
  for (const ParRec* p = routine->FirstParHndl; p; p = p->next) ++count;
  routine->NParRecs = count;
  try {
    routine->ParArray.assign(count, nullptr);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  try {
    // Size and empty slots must both stand before the loop below, because FindFuncProcVarSlot
    // reads them to place each parameter.
    routine->ParHashSize = kParHashSlotsPerPar * count;
    routine->ParHash.assign(routine->ParHashSize + 1, nullptr);
  } catch (const std::bad_alloc&) {
    // A size of 0 makes every later look-up answer 0 instead of probing a hash that was not built.
    routine->ParHashSize = 0;
    routine->ParHash.clear();
    ReportOutOfMemory();
    return;
  }
  routine->HasNegativeParVarNo = false;
  std::int32_t k = 0;
  // Two parameters of the same name share one hash slot, where the later one replaces the earlier;
  // ParArray keeps both in chain order.
  for (ParRec* p = routine->FirstParHndl; p; p = p->next, ++k) {
    routine->ParArray[k] = p;
    if (p->ParVarNo < 0) routine->HasNegativeParVarNo = true;
    // Slot 0 takes what finds no place; look-ups never read it.
    routine->ParHash[FindFuncProcVarSlot(p->UCName, func_no)] = p;
  }
  if (!routine->HasNegativeParVarNo) routine->CommonText.clear();
}

void FreeFuncProcEquationTexts(std::int32_t func_no) {
  const FuncProcRec* routine = ParIndexRoutineAt(func_no);
  if (!routine) return;
  for (EquationRec* e = routine->FirstEqnHndl; e; e = e->NextEqn) {
    e->PEqn.clear();
    // clear() alone would keep the capacity; this asks for the memory back. The equation records
    // stay in the chain.
    e->PEqn.shrink_to_fit();
  }
}

}  // namespace kyv
