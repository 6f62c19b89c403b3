// BlockVariablesSection.cpp - block variables and sub-blocks of a document.
#include "files/BlockVariablesSection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/BlockTabName.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SettingRanges.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"

namespace kyv {

// Versions from which stored variables carry what the name says.
inline constexpr Real kCompatibleRecordVersion = 3.2L;  // 122-byte records
// AdjustReadVariable gives documents older than this Show = 1, whatever their record holds.
inline constexpr Real kShowCodeVersion = 3.34L;
inline constexpr Real kInfiniteBoundsVersion = 4.72L;
inline constexpr Real kKeyVariablesVersion = 6.89L;
inline constexpr Real kSizePrefixVersion = 9.37L;
inline constexpr Real kMinMaxCheckVersion = 9.572L;
inline constexpr Real kKeyVarCommentFlagVersion = 9.608L;

// Old documents stored "no bound" as 9E98 and beyond.
inline constexpr Real kOldBoundLimit = 9e98L;

// Compares addresses, not names, so a sub-block that happens to carry the main block's name is
// still a sub-block.
static bool IsMainBlock(const BlockRec& block) {
  return &block == DocumentState().MainBlock;
}

// A string variable's name ends in "$" (F$), or has "$[" where an array index starts (F$[3]). In
// complex mode the real part counts too (F$_r). An empty name is tested first because back() needs
// a character.
static bool IsStringVariableName(const std::string& name, bool complex) {
  if (name.empty()) return false;
  return name.back() == '$' || name.find("$[") != std::string::npos ||
         (complex && name.find("$_r") != std::string::npos);
}

// Array indices are separated by "," under the point convention and by
// ";" under the comma convention.
static void ConvertIndexSeparators(std::string& name) {
  // With the user on "," and the document on ".", X[1,2] becomes X[1;2]; the other way round
  // X[1;2] becomes X[1,2]. Equal conventions leave the name alone.
  const char user = SettingsState().DecimalSeparator;
  if (user == DocumentState().DocumentDecimalSeparator) return;
  if (user == ',') std::ranges::replace(name, ',', ';');
  if (user == '.') std::ranges::replace(name, ';', ',');
}

// Gives the reserve fields their unset state, for documents too old to have stored them and for
// variables outside the main block.
static void ClearReserves(VariableRec& v) {
  v.isKeyVarComment = false;
  v.VariableRecBoolean.fill(false);
  v.VariableRecExtended.fill(kNotSet);
}

static void RepairOldBounds(VariableRec& v) {
  // "!(x < limit)" also catches a bound that does not compare.
  if (!(v.Upper < kOldBoundLimit)) v.Upper = kInfinity;
  // The same test mirrored: -9E98 and below, or a bound that does not compare, becomes minus
  // infinity, while -1E50 stays.
  if (!(v.Lower > -kOldBoundLimit)) v.Lower = -kInfinity;
}

// "variable T", "variable T of BLOCK" in a sub-block.
static std::string VariableOwner(const VariableRec& v, const BlockRec& block) {
  std::string owner = "variable " + v.Name;
  if (!IsMainBlock(block)) owner += " of " + block.Name;
  return owner;
}

// The display format and units of a stored variable within their ranges.
static void CheckVariableSettings(VariableRec& v, const BlockRec& block,
                                  SettingNotes& notes) {
  const std::string owner = VariableOwner(v, block);
  CheckDisplayFormat(v.DisplayF, owner, notes);
  CheckUnitsText(v.Units, "units of " + owner, notes);
  CheckUnitsText(v.AltUnits, "alternate units of " + owner, notes);
}

// What a stored variable must not carry over: work fields, links outside
// the list and the fields older versions did not store.
static void AdjustReadVariable(VariableRec& v, const BlockRec& block,
                               std::int32_t nv, Real version) {
  v.UCName = UpperAscii(CutText(v.Name, kNameCapacity));
  ConvertIndexSeparators(v.Name);
  // The upper-case name has to be taken after the separators change, or it would no longer match
  // Name for array elements.
  v.UCName = UpperAscii(CutText(v.Name, kNameCapacity));
  if (version < kShowCodeVersion) v.Show = 1;
  // The string flag is worked out from the name and not taken from the record. Style is then
  // brought into line both ways: a string variable gets StrVar, and a number that was stored with
  // StrVar falls back to Auto.
  v.isStringVar = IsStringVariableName(v.Name, block.doComplex);
  if (v.isStringVar) {
    v.Value = 1.0L;
    v.Guess = 1.0L;
    v.DisplayF.Style = DecStyle::StrVar;
  } else if (v.DisplayF.Style == DecStyle::StrVar) {
    v.DisplayF.Style = DecStyle::Auto;
  }
  // The check is given a copy, so v.Guess changes here only by being replaced with 1.
  Real guess = v.Guess;
  if (!ValidateExtended(guess)) v.Guess = 1.0L;
  // These links are 1-based variable numbers within the same list, with 0 for no link. For nv = 10
  // a link of 10 stays, while 11 or -1 becomes 0, so later indexing by link - 1 stays inside the
  // list.
  for (std::int32_t* link : {&v.GuessVarNo, &v.LowerVarNo, &v.UpperVarNo}) {
    if (*link < 1 || *link > nv) *link = 0;
  }
  v.DebugUse = 0;
  v.DebugBlock = 0;
  v.ArrayNo = kNotArrayElement;
  v.AutoSetUnits = false;
  v.CommonVarNo = 0;
  v.SolnRect = TRect{};
  // Records before this version are shorter than the current layout. ReadOneVariable fills the
  // rest from the live variable when it reads in place, so these fields are reset here and do not
  // keep values from before the read.
  if (version < kSizePrefixVersion) {
    v.Uncertainty = kNoValue;
    v.UncertaintyPos = kNoUncertaintyPos;
    v.RelativeUC = false;
    v.IFBlock = v.IFXTRA = v.IFVarNo = 0;
    v.AltUnits.clear();
  }
  v.UCXTra = 0;
  v.showedWarning = false;
  v.EType = RealImagType::realPart;
  v.PVarNo = 0;
  v.IntegralColWidth = 0;
  // Value is final by now, including the 1 set for strings. StoredVariable falls back on HoldValue
  // when Value is not set, so the two start out equal.
  v.HoldValue = v.Value;
  // Key variable numbers belong to the main block; a sub-block's variables lose theirs whatever
  // the version.
  if (version < kKeyVariablesVersion || !IsMainBlock(block)) v.KeyVarNo = 0;
  if (version < kInfiniteBoundsVersion) RepairOldBounds(v);
  if (version < kMinMaxCheckVersion) v.MMChecked = false;
  if (version < kKeyVarCommentFlagVersion || !IsMainBlock(block)) {
    ClearReserves(v);
  }
}

namespace {

// The stored size of each record of a list and the part of it read.
struct RecordLayout {
  // to_read bytes are decoded and the excess bytes after them are skipped. With to_read 338 and
  // excess 12 the records lie 350 bytes apart, which is what Stored() returns.
  std::int32_t to_read = 0;
  std::int32_t excess = 0;
  std::size_t Stored() const {
    return static_cast<std::size_t>(to_read) +
           static_cast<std::size_t>(excess);
  }
};

}  // namespace

// Finds the record size from the document version: 124 bytes before 3.2, then 122 bytes, and from
// 9.37 on a size prefix in the file. Only the last case consumes input, so this must run after the
// count is read and before the first record.
static bool ReadVariableLayout(DocumentReadContext& context,
                               RecordLayout& layout) {
  if (context.V < kCompatibleRecordVersion) {
    layout.to_read = kOldVariableBytes;
    return true;
  }
  if (context.V < kSizePrefixVersion) {
    layout.to_read = kCompatibleVariableBytes;
    return true;
  }
  return ReadSizePrefix(context.In, kStoredVariableBytes,
                        kCompatibleVariableBytes, layout.to_read,
                        layout.excess);
}

// Reads one stored record over `v`: the stored bytes replace the leading
// bytes of `v`'s own layout (zeros for a new record).
static bool ReadOneVariable(ByteReader& in, const RecordLayout& layout,
                            bool in_place, VariableRec& v,
                            std::vector<std::uint8_t>& buffer) {
  // Starting from the variable's own encoded bytes lets fields beyond a short stored record keep
  // their current values. A new record starts from 338 zero bytes instead.
  if (in_place) {
    ByteWriter w;
    WriteVariableRec(w, v);
    buffer = w.Take();
  } else {
    buffer.assign(kStoredVariableBytes, 0);
  }
  const std::span<const std::uint8_t> rest = in.Rest();
  // The smallest of the three sizes keeps the copy inside both buffers. For a 122-byte record,
  // bytes 0 to 121 come from the file and 122 to 337 keep what the buffer was filled with.
  const std::size_t copied = std::min(
      {rest.size(), buffer.size(), static_cast<std::size_t>(layout.to_read)});
  std::copy_n(rest.begin(), copied, buffer.begin());
  // Rest() does not move the reader, so the whole stored size is skipped here, excess included, to
  // reach the next record. The in.ok() below then tells whether the input really held that record.
  in.Skip(layout.Stored());
  ByteReader record(buffer);
  return in.ok() && ReadVariableRec(record, v);
}

// A count equal to MaxVariables still passes; one more sets the error with the count as its text.
static bool WithinVariableLimit(std::int32_t nv) {
  if (nv <= SettingsState().MaxVariables) return true;
  ErrorState().NextHelpContext = 0;
  SetError(kErrDocumentVariableLimit, std::to_string(nv));
  return false;
}

static bool CheckVariableCount(std::int32_t nv, const RecordLayout& layout,
                               const ByteReader& in) {
  // Tested before records are allocated, so a damaged count cannot ask for more than the input
  // could fill: 200 records of 122 bytes need 24400 bytes left. The caller has already refused a
  // negative nv, which the cast would turn into a huge number.
  if (static_cast<std::size_t>(nv) * layout.Stored() > in.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  return true;
}

// Reads the count, checks it against the limit, finds the record size and checks the total before
// it touches `block`; an error up to that point leaves the block as it was. A later error keeps
// the variables read so far.
void ReadMainVariables(DocumentReadContext& context, BlockRec& block) {
  const std::int32_t m = block.NVars;
  const std::int32_t nv = context.In.GetI16();
  if (!context.In.ok() || nv < 0) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  if (!WithinVariableLimit(nv)) return;
  RecordLayout layout;
  if (!ReadVariableLayout(context, layout)) return;
  if (!CheckVariableCount(nv, layout, context.In)) return;
  // Equal counts alone are not enough: the list must also hold nv records, because the in-place
  // path indexes it directly. Overwriting in place keeps the record objects, so pointers to them
  // stay valid.
  const bool in_place =
      nv == m && block.Variable.size() >= static_cast<std::size_t>(nv);
  // New records are gathered here, and the block keeps its old list until the loop has ended.
  std::vector<std::unique_ptr<VariableRec>> fresh;
  std::vector<std::uint8_t> buffer;
  try {
    if (!in_place) fresh.reserve(static_cast<std::size_t>(nv));
    for (std::int32_t i = 1; i <= nv && !HasError(); ++i) {
      if (!in_place) fresh.push_back(std::make_unique<VariableRec>());
      VariableRec& v = in_place ? *block.Variable[i - 1] : *fresh.back();
      // Saved before the read because the stored bytes may overwrite it; for a new record the
      // value is not used again.
      const std::int32_t in_use = v.InUse;
      if (!ReadOneVariable(context.In, layout, in_place, v, buffer)) {
        // The half-read record is dropped, so that the new list holds no variable that was not
        // decoded.
        if (!in_place) fresh.pop_back();
        SetError(kErrUnexpectedFileRead);
        break;
      }
      AdjustReadVariable(v, block, nv, context.V);
      CheckVariableSettings(v, block, context.Notes);
      if (in_place) v.InUse = in_use;
    }
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
  }
  if (in_place) {
    block.NVars = nv;
  } else {
    // The count comes from the list and not from the file. If reading stops after 7 of 10 records,
    // NVars becomes 7 and still matches Variable.
    block.Variable = std::move(fresh);
    block.NVars = static_cast<std::int32_t>(block.Variable.size());
  }
  // Needed after an error too, since records may have been renamed or replaced by then and the old
  // hash would no longer fit them.
  RebuildVarNameHash(block);
}

// Each Parametric column remembers its variable's position in the file.
static void FollowVariablePositions() {
  BlockRec& main = *DocumentState().MainBlock;
  for (const auto& table : TableData().TableLists[kParametricKind]) {
    for (const auto& column : table->Links) {
      if (column->VarNo < 1 || column->VarNo > main.NVars) {
        // A column whose number lies outside the list is looked up by the name part of its title.
        // One that still finds no variable is passed over and keeps its VarNoCopy.
        column->VarNo = GetVarNo(main, TitleNamePart(column->Title));
        if (column->VarNo <= 0) continue;
      }
      const std::int32_t position = main.Variable[column->VarNo - 1]->DebugUse;
      if (position != 0) column->VarNoCopy = position;
    }
  }
}

// The stored form of one variable: the value a calculation has not
// replaced is kept, automatic units are not.
static VariableRec StoredVariable(const VariableRec& live) {
  // Works on a copy, so saving does not alter the live variable. A Value of 300 is stored as both
  // Value and HoldValue; an unset Value with a HoldValue of 25 is stored as 25 in both.
  VariableRec copy = live;
  if (copy.Value != kInputNotSet) {
    copy.HoldValue = copy.Value;
  } else {
    copy.Value = copy.HoldValue;
  }
  if (copy.AutoSetUnits) copy.Units.clear();
  return copy;
}

void WriteBlockVariables(DocumentWriteContext& context, BlockRec& block) {
  // Cleared for the whole list first, so that if a write fails part way, the variables not reached
  // hold 0 and not a position from an earlier save.
  for (std::int32_t i = 1; i <= block.NVars; ++i) {
    block.Variable[i - 1]->DebugUse = 0;
    block.Variable[i - 1]->Extra = 0;
  }
  std::size_t before = context.Out.size();
  context.Out.PutI16(block.NVars);
  if (!CheckWrite(context, 2, context.Out.size() - before)) return;
  std::size_t size = kCompatibleVariableBytes;
  // The prefix stands once, between the count and the first record, where ReadVariableLayout looks
  // for it. The compatible form has none, and its 122 bytes are implied by the version.
  if (!context.Compatible) {
    context.Out.PutI32(kStoredVariableBytes);
    size = kStoredVariableBytes;
  }
  context.Out.Reserve(static_cast<std::size_t>(block.NVars) * size);
  ByteWriter scratch;
  for (std::int32_t i = 1; i <= block.NVars; ++i) {
    VariableRec& live = *block.Variable[i - 1];
    // Set before StoredVariable copies the record, so the copy carries the new position as well.
    live.DebugUse = i;
    before = context.Out.size();
    if (context.Compatible) {
      // The short form is the beginning of the full one: the record is encoded whole and its first
      // 122 bytes are kept. Reordering the leading fields in WriteVariableRec would therefore
      // break both forms.
      scratch = ByteWriter();
      WriteVariableRec(scratch, StoredVariable(live));
      for (std::size_t k = 0; k < size; ++k) {
        context.Out.PutU8(scratch.bytes()[k]);
      }
    } else {
      WriteVariableRec(context.Out, StoredVariable(live));
    }
    if (!CheckWrite(context, size, context.Out.size() - before)) return;
  }
  if (IsMainBlock(block)) FollowVariablePositions();
}

// The stored head of a block: its leading fields, cut after 133 bytes.
static void WriteBlockHeader(ByteWriter& out, const BlockRec& b) {
  // The order of these calls is the file format. Name takes bytes 0 to 30, isExternal 31 and inUse
  // 32, which puts HasColon at 33 and AppendtoMain at 34, the offsets ReadBlockHeader uses. The
  // fields together must give at least 133 bytes, since the loop at the end copies that many.
  ByteWriter w;
  w.PutCounted(b.Name, kNameCapacity);
  for (const bool flag : {b.isExternal, b.inUse, b.HasColon, b.AppendtoMain,
                          b.isSubProgram, b.isPrivate, b.holdDoComplex}) {
    w.PutBool(flag);
  }
  for (const std::int32_t n :
       {b.Tag, b.CalledBy, b.NIns, b.NOuts, b.NEqns, b.NVars}) {
    w.PutI16(n);
  }
  w.PutI32(b.StartPos);
  w.PutI32(b.EndPos);
  for (const bool flag : b.ExtraB) w.PutBool(flag);
  for (const std::int32_t n : b.ExtraI) w.PutI16(n);
  for (const Real e : b.ExtraE) w.PutExtended(e);
  for (std::int32_t k = 0; k < kBlockHeaderBytes; ++k) {
    out.PutU8(w.bytes()[static_cast<std::size_t>(k)]);
  }
}

// Empty slots in the block list are allowed and count as not stored.
static bool IsStoredSubBlock(const BlockRec* b) {
  return b && b->inEqnWindow && !b->isExternal;
}

void WriteSubBlocks(DocumentWriteContext& context) {
  DocumentArea& d = DocumentState();
  // The count and the writing loop both skip entry 0 and use the same test, so the number written
  // matches the blocks that follow. BlockList must have at least that first entry.
  const auto stored = static_cast<std::int32_t>(
      std::count_if(d.BlockList.begin() + 1, d.BlockList.end(),
                    [](const auto& b) { return IsStoredSubBlock(b.get()); }));
  std::size_t before = context.Out.size();
  context.Out.PutI16(stored);
  if (!CheckWrite(context, 2, context.Out.size() - before)) return;
  // Written even when no block follows; ReadSubBlocks consumes it in that case too.
  if (!context.Compatible) context.Out.PutI32(kBlockHeaderBytes);
  for (std::size_t i = 1; i < d.BlockList.size() && !context.Failed; ++i) {
    BlockRec* block = d.BlockList[i].get();
    if (!IsStoredSubBlock(block)) continue;
    before = context.Out.size();
    WriteBlockHeader(context.Out, *block);
    if (!CheckWrite(context, kBlockHeaderBytes, context.Out.size() - before)) {
      break;
    }
    // Gives no result of its own; a failure inside it reaches the loop through context.Failed.
    WriteBlockVariables(context, *block);
  }
}

// Offsets in the stored block head.
inline constexpr std::size_t kHasColonOffset = 33;
inline constexpr std::size_t kAppendtoMainOffset = 34;

// Reads one stored head and gives its block; null on an error.
static BlockRec* ReadBlockHeader(DocumentReadContext& context,
                                 const RecordLayout& layout) {
  // Starts as zeros, so a stored head shorter than 133 bytes reads as false flags. to_read must
  // not exceed 133, as the loop indexes this buffer with it.
  std::vector<std::uint8_t> head(kBlockHeaderBytes, 0);
  for (std::int32_t k = 0; k < layout.to_read; ++k) {
    head[static_cast<std::size_t>(k)] = context.In.GetU8();
  }
  SkipBytes(context.In, layout.excess);
  ByteReader fields(head);
  const std::string name = fields.GetCounted(kNameCapacity);
  // Checked before the block is looked up, so a cut-off head does not create a block. Only the
  // name and two flags are used from the head; the variable count comes from the list behind it.
  if (!context.In.ok() || !fields.ok()) {
    SetError(kErrUnexpectedFileRead);
    return nullptr;
  }
  // A block that already exists under this name is reused, and ReadMainVariables may then
  // overwrite its variables in place.
  BlockRec* block = FindOrCreateModuleBlock(name);
  if (!block) return nullptr;
  block->Name = name;
  block->inEqnWindow = false;
  block->theLineNo = -1;
  block->HasColon = head[kHasColonOffset] != 0;
  block->AppendtoMain = head[kAppendtoMainOffset] != 0;
  return block;
}

// The number of variable `name` of `block`, added when new; 0 when the
// name cannot be a variable.
static std::int32_t FindOrAddBlockVariable(BlockRec& block,
                                           const std::string& name) {
  if (name.empty()) return 0;
  const std::int32_t n = GetVarNo(block, name);
  if (n != 0 || HasError()) return n;
  AddVariable(block, name);
  // A variable just added is taken to be the last of the block, so its number is the new count.
  return HasError() ? 0 : block.NVars;
}

static BlockRec* BlockOfTab(const std::string& tab) {
  for (const auto& block : DocumentState().BlockList) {
    if (block && IsBlockTab(*block, tab)) return block.get();
  }
  return nullptr;
}

// Integral columns made before their block's variables were known carry
// a placeholder number; they find their variable by title now. The walk
// ends at the first table whose block is missing.
static void RelinkIntegralColumns() {
  if (!TableForms()[kIntegralKind]) return;
  for (const auto& table : TableData().TableLists[kIntegralKind]) {
    BlockRec* block = BlockOfTab(table->Name);
    if (!block) break;
    for (const auto& column : table->Links) {
      // Columns that already have a real variable number are left alone.
      if (column->VarNo != kIntegralColumnVarNo) continue;
      // Cut to the length of a variable name, so that a long title finds its variable and does not
      // add a second one.
      const std::string title =
          CutText(TitleNamePart(column->Title), kNameCapacity);
      const std::int32_t n = FindOrAddBlockVariable(*block, title);
      if (n > 0) column->VarNo = n;
    }
  }
}

// Reads the count and the size of the heads, then for each block its head followed directly by its
// variable list. An error ends the reading, and the blocks read up to then remain.
void ReadSubBlocks(DocumentReadContext& context) {
  const std::int32_t n = context.In.GetI16();
  if (!context.In.ok() || n < 0) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  RecordLayout layout{kBlockHeaderBytes, 0};
  if (context.V > kSizePrefixVersion && n == 0) {
    // The size stands alone: no record of it follows, and in a library
    // fewer bytes than a record may follow.
    (void)context.In.GetI32();
    if (!context.In.ok()) {
      SetError(kErrUnexpectedFileRead);
      return;
    }
  } else if (context.V > kSizePrefixVersion &&
             !ReadSizePrefix(context.In, kBlockHeaderBytes, kBlockHeaderBytes,
                             layout.to_read, layout.excess)) {
    return;
  }
  // Covers the heads alone; each variable list checks its own size when it is reached.
  if (static_cast<std::size_t>(n) * layout.Stored() > context.In.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  for (std::int32_t i = 0; i < n && !HasError(); ++i) {
    BlockRec* block = ReadBlockHeader(context, layout);
    if (!block) return;
    ReadMainVariables(context, *block);
    // ReadBlockHeader may have changed the spelling of Name, so the upper-case form is renewed.
    block->UCName = UpperAscii(block->Name);
  }
  // Waits for the last block, because an Integral table can belong to whichever block in the
  // section.
  if (!HasError()) RelinkIntegralColumns();
}

}  // namespace kyv
