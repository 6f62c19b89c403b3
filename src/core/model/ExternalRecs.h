// ExternalRecs.h - the records of loaded external functions and procedures:
// routines in shared libraries that equations call by name, and the two
// procedure entries the program runs itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kyv_external.h"
#include "platform/SharedLibrary.h"

namespace kyv {

// Longest routine name a record keeps.
inline constexpr std::size_t kExternalNameCapacity = 30;
// Longest folder or file name a record keeps; a longer one is refused.
inline constexpr std::size_t kExternalPathCapacity = 255;
// Longest help-file name a record keeps.
inline constexpr std::size_t kExternalHelpCapacity = 100;

// What every routine record holds about where its code comes from.
struct ExternalRoutineBase {
  std::string HelpFile;   // full name of its help file, empty when none
  std::string DLLFolder;  // folder of its library, current around calls
  std::string DLLFile;    // full name of its library
  // The library the entry lives in; null for the built-in entries.
  const SharedLibrary* Module = nullptr;
  // Set on the one record whose loading opened the library; the library
  // is unloaded when that record goes.
  std::unique_ptr<SharedLibrary> OwnedModule;
  std::string Name;           // as listed, at most kExternalNameCapacity
  std::string UCName;         // upper case, what calls are matched with
  std::int32_t RoutineNumber = 0;  // 1, 2, ... in load order, never reused

  bool OwnsModule() const { return OwnedModule != nullptr; }
};

struct ExternalFunctionRec : ExternalRoutineBase {
  KyvFunction Entry = nullptr;
};

struct ExternalProcedureRec : ExternalRoutineBase {
  KyvProcedure Entry = nullptr;        // list form
  KyvArrayProcedure FortranEntry = nullptr;  // array form
  bool IsFortran = false;              // the array calling form
  // Counts of the latest compiled CALL (numeric inputs, outputs).
  std::int32_t SyntaxInputCount = 0;
  std::int32_t SyntaxOutputCount = 0;
  // The latest call: its inputs and outputs, the string number of its
  // text argument (-1: no call yet, so nothing is reused) and its counts.
  std::vector<double> CachedInputs;
  std::vector<double> CachedOutputs;
  bool HasCachedOutputs = false;
  std::int32_t CachedString = -1;
  std::int32_t LastInputCount = 0;
  std::int32_t LastOutputCount = 0;
};

// The program-wide lists: records in load order; the counts of records
// created so far (a failed load still takes its number); the upper-case
// names of the multi-routine libraries that supplied routines.
struct ExternalRoutineLists {
  std::vector<ExternalFunctionRec> Functions;
  std::int32_t NExternalFunctions = 0;
  std::vector<ExternalProcedureRec> Procedures;
  std::int32_t NExternalProcedures = 0;
  std::vector<std::string> DLLList;
};

}  // namespace kyv
