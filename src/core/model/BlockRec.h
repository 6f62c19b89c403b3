// BlockRec.h - one program block: the main program (block 0), a SUBPROGRAM
// or a MODULE, with its variables, equation chain, inputs and outputs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/EquationRec.h"
#include "core/model/IntegralRecs.h"
#include "core/model/Routines.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"

namespace kyv {

struct SparseMatrixRecordType;

// Owner of the nodes that RowHead and ColHead link; the solver defines the
// node type and derives its node arena from this.
class SparseNodeStore {
 public:
  virtual ~SparseNodeStore() = default;
};

inline constexpr int kMaxVariables = 12000;   // variables per block
inline constexpr int kVarHashSlots = 16000;   // slots 1..16000 in use
inline constexpr int kMaxBlockInsOuts = 500;  // inputs and outputs
inline constexpr int kMaxIntegralSlots = 15;
inline constexpr int kBlockExtras = 6;
inline constexpr std::int32_t kLargestInteger = 2147483647;

struct BlockRec {
  std::string Name;         // as written
  bool isExternal = false;  // from a library; survives a partial reset
  bool inUse = false;
  bool HasColon = true;       // header separates inputs and outputs by ":"
  bool AppendtoMain = false;  // shown with the main program
  bool isSubProgram = false;  // SUBPROGRAM (true) or MODULE (false)
  bool isPrivate = false;
  bool holdDoComplex = false;
  std::int32_t Tag = 0;  // index in BlockList at creation (0 = main)
  std::int32_t CalledBy = 0;
  std::int32_t NIns = 0;
  std::int32_t NOuts = 0;
  std::int32_t NEqns = 0;
  std::int32_t NVars = 0;
  std::int32_t StartPos = 0;  // character range in the equation text
  std::int32_t EndPos = 0;
  std::array<bool, kBlockExtras> ExtraB{};
  std::array<std::int32_t, kBlockExtras> ExtraI{};
  std::array<Real, kBlockExtras> ExtraE{};
  std::string UCName;             // the key by which blocks are found
  std::vector<Real> HoldGuesses;  // saved guesses (SizeHoldGuesses of them)
  std::string inFileName;         // file the block comes from
  std::string HeaderLine;
  std::string HelpFile;
  EquationRec* FirstEqnHndl = nullptr;  // chain linked by NextEqn
  EquationRec* LastEqnHndl = nullptr;
  std::int32_t CallNo = 0;
  std::array<std::int32_t, kMaxBlockInsOuts> VarNoIns{};
  std::array<std::int32_t, kMaxBlockInsOuts> VarNoOuts{};
  // Entry n-1 is variable n; NVars entries in use.
  std::vector<std::unique_ptr<VariableRec>> Variable;
  // Name hash: slots 0..16000, slot 0 never used; 0 = empty.
  std::vector<std::int32_t> VarNameHashHndl;
  // Upper-case array name (text before "[") -> its first element's number,
  // so a new element finds its array without a scan. Kept with the hash.
  std::unordered_map<std::string, std::int32_t> ArrayFirstElement;
  std::int32_t NAlphaVar = 0;
  std::vector<std::int32_t> AlphaVar;  // alphabetical display order
  std::int32_t NVarRefNo = 0;
  std::vector<std::int32_t> VarRefNo;  // variables the equations reference
  std::int32_t Blocks = 0;
  std::int32_t FirstBlock = 0;
  // Sparse structure of the partition (entries 1..n; entry 0 unused).
  // Allocated for the main block here and for a subprogram or module when
  // it is first solved; the solver sizes them and owns the nodes.
  std::vector<SparseMatrixRecordType*> RowHead;
  std::vector<SparseMatrixRecordType*> ColHead;
  std::vector<bool> LSWR;                        // scratch marks by column
  std::vector<std::int32_t> StartElem;           // last row of block b at [b]
  std::unique_ptr<SparseNodeStore> SparseNodes;  // arena of the nodes
  std::int32_t RowStart = 0;
  std::int32_t RowStop = 0;
  std::array<Real, kMaxBlockInsOuts> CopyBInsOuts{};
  std::int32_t HeaderOffsetX = 0;
  std::int32_t HeaderOffsetY = 0;
  std::int32_t FooterOffsetX = 0;
  std::int32_t FooterOffsetY = 0;
  bool FormatHeaderSelected = false;
  bool FormatFooterSelected = false;
  bool CanShowResiduals = false;
  bool HasError = false;
  bool inEqnWindow = false;
  bool orderB = false;
  std::array<std::int32_t, kMaxIntegralSlots> IntegralOrder{};
  std::int32_t NEqnIntegralVars = 0;
  // Integration variables: entries 1..NEqnIntegralVars (entry 0 unused).
  std::array<IntegralSlot, kMaxIntegralSlots + 1> IntegralInfo{};
  bool ProcessedFirstEqn = false;
  std::int32_t Iteration = 0;
  Real MaxRes = 0.0L;
  Real LastMaxRes = 0.0L;
  Real MaxChange = 0.0L;
  std::int32_t MaxChangeVarNo = 0;
  std::int32_t N = 0;
  std::int32_t Block = 0;
  bool doComplex = false;
  std::int32_t NAt = 0;
  std::vector<std::string> CallStatementList;
  std::unique_ptr<FunctionRefRec> ModuleFuncStack;  // the block's header
  std::int32_t theLineNo = 0;
  std::vector<std::int32_t> CommonVarList;  // variable numbers of COMMONs
  std::int32_t NCalls = 0;
  std::int32_t HoldNCalls = 0;
  std::int32_t LineNoStart = 0;
  bool AutoUpdateGuesses = false;
  std::int32_t AccumulatedTime = 0;
  std::uint32_t TickStart = 0;
  std::int32_t Occurence = 0;
  std::vector<std::string> VarInfoEqnList;
  bool UseArrayTable = false;
  std::string IntegralTableS;
  bool JCProcessed = false;
  UnitInfoRec UnitInfo;
  bool HasUnitInfo = false;  // the block has a unit system of its own
};

// Variable `var_no` (1-based) of `block`, null when out of range.
inline VariableRec* VariableAt(const BlockRec& block, std::int32_t var_no) {
  if (var_no < 1 || var_no > block.NVars ||
      var_no > static_cast<std::int32_t>(block.Variable.size()))
    return nullptr;
  return block.Variable[static_cast<std::size_t>(var_no - 1)].get();
}

// Fills a new block's tables and defaults; the main program's block
// (`is_main`) gets the solver's row and column heads. `unit_info` is the
// unit setting the block starts with.
void InitBlockRec(BlockRec& b, bool is_main, const UnitInfoRec& unit_info);

}  // namespace kyv
