// Routines.h - call references (FunctionRefRec) and user FUNCTION and
// PROCEDURE records (FuncProcRec).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ParRec.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsRecs.h"

namespace kyv {

struct EquationRec;

// theFuncNo of the head of a routine and of a subprogram or module.
inline constexpr std::int32_t kRoutineHeadFuncNo = -1;
inline constexpr std::int32_t kBlockHeadFuncNo = -20;
inline constexpr int kMaxRefArgCounts = 500;

// One call of a user function, procedure, external routine or block head.
struct FunctionRefRec {
  std::string FuncName;
  std::int32_t theFuncNo = 0;  // routine slot, or a head marker above
  std::int32_t NIns = 0;
  std::int32_t NOuts = 0;
  std::int32_t NArgs = 0;
  std::int32_t ArgArraySize = 0;       // allocated size in bytes
  std::vector<std::int32_t> ArgArray;  // ArgArraySize / 4 entries
  std::int32_t NActualArgs = 0;
  std::array<std::int32_t, kMaxRefArgCounts> ArgCount{};
  FunctionRefRec* next = nullptr;  // next reference (not owned)
};

// A call reference with an argument area of `arg_bytes` bytes.
std::unique_ptr<FunctionRefRec> NewFunctionRef(const std::string& name,
                                               std::int32_t func_no,
                                               std::int32_t arg_bytes);

inline constexpr int kNumExtraParChains = 10;

// One user FUNCTION or PROCEDURE.
struct FuncProcRec {
  std::string Name;
  std::string HeadText;                 // the head statement as written
  EquationRec* FirstEqnHndl = nullptr;  // the routine's equation chain
  // Parameter chain: result, inputs, outputs, locals, linked by
  // ParRec::next; the records belong to the shared ParStore.
  ParRec* FirstParHndl = nullptr;
  std::int32_t NIns = 0;
  std::int32_t NOuts = 0;
  std::int32_t NInArgs = 0;
  std::int32_t NOutArgs = 0;
  std::int32_t HeadEnd = 0;
  std::int32_t HeadStart = 0;
  std::int32_t LineNo = 0;
  std::int32_t EndStart = 0;
  std::array<ParRec*, kNumExtraParChains> ExtraParChains{};
  bool FromLibrary = false;  // survives a purge that is not a full reset
  std::string LibFileName;
  std::string HelpFileName;
  std::string UCName;          // the key by which routines are found
  std::int32_t HeadPos = 0;    // head's start offset in the latest compile
  std::int32_t ColonPos = -1;  // colon of a procedure head, -1 = function
  std::int32_t NParRecs = 0;
  std::int32_t ParHashSize = 0;   // 4 * NParRecs
  std::vector<ParRec*> ParArray;  // the chain's records in order
  std::vector<ParRec*> ParHash;   // slots 1..ParHashSize
  bool DefinedInPass = false;
  bool NameAssigned = false;     // a statement assigns the routine's name
  bool CalledInCompile = false;  // a statement of this compile calls it
  bool UsesTableRunNo = false;   // reads TABLERUN# or draws: never cached
  bool HasNegativeParVarNo = false;
  std::string CommonText;  // the COMMON list as last compiled
  bool IsPrivate = false;
  std::unique_ptr<FunctionRefRec> FuncRef;
  // Released with the record.
  std::unique_ptr<PropertyObjectRec> OwnedObject;
  std::int32_t RequiredOuts = 0;  // 0 = all outputs
  std::int32_t LabelCount = 0;    // labels its DUPLICATE loops took
  std::int32_t MaxCalls = 2147483647;
  UnitInfoRec UnitInfo;
  bool HasUnitInfo = false;    // $UNITSYSTEM in the body set UnitInfo
  bool UseArrayTable = false;  // $ARRAYS ON: its arrays in the Arrays table
  // Files PRINT has written to (upper case): the first print to a file
  // replaces it, later ones append.
  std::vector<std::string> PrintFiles;
  // Calls while calculating. ExtraParChains are the result cache: each
  // slot a copy of the parameter chain of one earlier call.
  bool Called = false;            // a call ran since the compile
  bool CallCacheable = true;      // the call in hand may use the cache
  std::int32_t EvalCount = 0;     // calls that ran the statements
  std::int32_t CallCount = 0;     // calls counted against MaxCalls
  std::uint32_t AccumulatedTime = 0;  // [ms] spent in its calls
  std::int32_t NextCacheSlot = 0;     // 0-based cache slot filled next
  bool LastCacheHit = false;
  std::int32_t CacheRunNo = 0;  // table run the cache belongs to
};

}  // namespace kyv
