// VariableTable.cpp - the variable table of a block.
#include "core/document/VariableTable.h"

#include <cmath>
#include <new>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "platform/HashProbe.h"

namespace kyv {

// Keeps a block's variables findable by name and gives each new one its starting settings.
// Variable numbers start at 1 and live in three places that must agree: the record at index number
// - 1 of Variable, the hash of upper-case names, and the map from an array name to its first
// element. Lookups turn a name into a hash slot and the slot into a number; AddVariable appends a
// record, layers the defaults on it and then enters it in the hash. The rest resolves string
// variables to their text and rewrites list separators between decimal conventions.
inline constexpr std::int32_t kTooManyVariablesHelp = 628;
inline constexpr char kSeparatorPlaceholder = '\x02';

// The fixed hash of a variable key; see the hash worked values in the tests.
static std::int32_t HashSlotOf(std::string_view key) {
  // The key must not be empty, since its first character is read unconditionally. For "X" the sum
  // is 1024*88 - 32*31 + 16*199 + 56 = 92360, before the reduction to a slot.
  const std::int32_t L = static_cast<std::int32_t>(key.size());
  auto s = [&](std::int32_t i) {
    return static_cast<std::int32_t>(static_cast<unsigned char>(key[i - 1]));
  };
  const std::int32_t c1 = s(1) - 32;
  // A closing bracket tells nothing about an element, so the character two places before it is
  // taken: '1' for Y[12], '[' for Y[3].
  const std::int32_t e = (s(L) == ']' && L >= 3) ? s(L - 2) : s(L);
  const std::int32_t a = L == 1 ? -31 : L - 33;
  const std::int32_t b = L == 1 ? 199 : s(2) - 32;
  std::int32_t h = 1024 * e + 32 * a + 16 * b + c1;
  if (L > 3) h += 3 * s(L - 2) - 20;
  // The remainder plus 1 gives 1 to kVarHashSlots, which leaves 0 free to mean "no slot".
  return std::abs(h % kVarHashSlots) + 1;
}

// A slot returned here is not proof that the name exists: it may hold the match, be empty, or hold
// a removed entry. 0 comes back for an empty key, or when neither a match, an empty slot nor a
// removed one was met.
std::int32_t FindVarHashSlot(const BlockRec& block, std::string_view key) {
  if (key.empty()) return 0;
  const auto& hash = block.VarNameHashHndl;
  std::int32_t slot = HashSlotOf(key);
  const std::int32_t step = ProbeStep(key, kVarHashSlots);
  std::int32_t first_removed = 0;
  // The step is coprime with the slot count, so every slot is visited at
  // most once and a hash filled with removed entries cannot make the probe
  // loop; the first removed slot then serves.
  for (std::int32_t visited = 0; visited < kVarHashSlots;
       ++visited, slot = (slot - 1 + step) % kVarHashSlots + 1) {
    const std::int32_t n = hash[slot];
    if (n == 0) return slot;
    // A negative entry marks a removed variable. The probe must go on past it, because the key may
    // have been stored further along the same chain.
    if (n < 0) {
      if (first_removed == 0) first_removed = slot;
      continue;
    }
    // The test against NVars comes first so that an entry left over from a longer table is passed
    // over instead of indexing beyond the records.
    if (n <= block.NVars && block.Variable[n - 1]->UCName == key) return slot;
  }
  return first_removed;
}

std::int32_t FindVarHashSlot(std::string_view key) {
  return FindVarHashSlot(*G().CurrentBlock, key);
}

static std::int32_t LookUp(const BlockRec& block, const std::string& key) {
  const std::int32_t slot = FindVarHashSlot(block, key);
  if (slot == 0) return 0;
  // Empty (0) and removed (negative) slots both become 0, the number for "not found".
  return std::max(block.VarNameHashHndl[slot], 0);
}

std::int32_t GetVarNo(std::string_view name) {
  return GetVarNo(*G().CurrentBlock, name);
}

std::int32_t GetVarNo(const BlockRec& block, std::string_view name) {
  // Cut and upper-cased as AddVariable does it, so an overlong name still matches its stored,
  // shortened key.
  const std::string key = UpperAscii(CutText(name, kNameCapacity));
  const std::int32_t var_no = LookUp(block, key);
  // Asking for the block's own name sets an error but still returns the number found, so a caller
  // that merely probes for a name has to clear the error itself.
  if (block.Tag > 0 && key == block.UCName) {
    const char* kind = block.isSubProgram ? "Subprogram " : "Module ";
    SetError(kErrBlockVariableName, kind + block.Name, block.Name);
  }
  return var_no;
}

// In a single statement an element with a symbolic index, B[k], stands
// for the array's template B[i].
static std::string SymbolicIndexName(std::string_view name) {
  const std::size_t open = name.find('[');
  if (name.empty() || name.back() != ']' || open == std::string_view::npos ||
      name.find('$') != std::string_view::npos)
    return std::string(name);
  const std::string_view index = name.substr(open + 1, name.size() - open - 2);
  // An index that starts with a digit names a real element, so B[3] stays B[3].
  if (index.empty() || (index[0] >= '0' && index[0] <= '9'))
    return std::string(name);
  const std::string templ = std::string(name.substr(0, open)) + "[i]";
  // B[k] turns into B[i] while the template is absent; once B[i] exists, the name is kept as
  // written.
  if (GetVarNo(templ) != 0) return std::string(name);
  return templ;
}

static int VariableTableLetterIndex(std::string_view name) {
  const char c = name.empty() ? 'A' : UpperAscii(name[0]);
  // 'A' gives 1 and 'B' 2, and "@" shares the entry of 'A'. Anything outside the letters, such as
  // '5' with 53 - 64 = -11, falls back to 1.
  const int index = (c == '@' ? 'A' : c) - 64;
  return (index >= 1 && index <= kLetterCount) ? index : 1;
}

const DefaultVarInfoRec& LetterDefaults(std::string_view name) {
  return G().DefaultVarInfo[VariableTableLetterIndex(name) - 1];
}

// Name and isStringVar must be set before this call, as they choose the letter's entry and the
// string override.
static void ApplyLetterDefaults(VariableRec& v) {
  const DefaultVarInfoRec& d = LetterDefaults(v.Name);
  v.Guess = d.Guess;
  v.Lower = d.Lower;
  v.Upper = d.Upper;
  v.DisplayF = d.DisplayF;
  v.Value = kNoValue;
  v.Show = 1;
  // NoShow as a default becomes the Show flag cleared plus the Auto style, so the variable has a
  // usable format if it is shown later.
  if (d.DisplayF.Style == DecStyle::NoShow) {
    v.Show = 0;
    v.DisplayF.Style = DecStyle::Auto;
  }
  if (v.isStringVar) {
    v.DisplayF = {DecStyle::StrVar, 0};
    v.Guess = 1.0L;
    // A string value is its position in the string table plus 1, and position 0 is never read as
    // text, so 1 stands for "no string yet".
    v.Value = 1.0L;
  }
  v.Units = d.Units;
}

// A link of the array template (to Y[i]) becomes the link of element
// `index` (to Y[index]); a link to a plain variable stays.
static std::int32_t ElementLink(const BlockRec& block, std::int32_t link,
                                const std::string& index) {
  if (link <= 0) return 0;
  const std::string& target = block.Variable[link - 1]->UCName;
  const std::size_t at = target.find("[I]");
  if (at == std::string::npos) return link;
  // With index "[3]" a link to Y[I] becomes the number of Y[3], or 0 when that element has not
  // been added yet.
  return LookUp(block, CutText(target.substr(0, at) + index, kNameCapacity));
}

static void ApplyArrayElementDefaults(BlockRec& block, VariableRec& v) {
  const std::size_t open = v.UCName.find('[');
  const std::string base = v.UCName.substr(0, open);
  const std::string index = v.UCName.substr(open);
  // The array's first element, made before this one.
  const auto first = block.ArrayFirstElement.find(base);
  // NVars already counts the new variable, so a first element at or beyond it is not an earlier
  // record to copy from.
  if (first == block.ArrayFirstElement.end() || first->second >= block.NVars)
    return;
  v.Units = block.Variable[first->second - 1]->Units;
  v.AutoSetUnits = false;
  // The new variable is not in the hash yet, so adding X[i] itself finds no template here and
  // keeps its links as they are.
  const std::int32_t templ =
      LookUp(block, CutText(base + "[I]", kNameCapacity));
  if (templ == 0) return;
  const VariableRec& t = *block.Variable[templ - 1];
  if (t.GuessVarNo > 0) v.GuessVarNo = ElementLink(block, t.GuessVarNo, index);
  if (t.LowerVarNo > 0) v.LowerVarNo = ElementLink(block, t.LowerVarNo, index);
  if (t.UpperVarNo > 0) v.UpperVarNo = ElementLink(block, t.UpperVarNo, index);
}

// Runs last in AddVariable, so guess, bounds and units of a main-program variable of the same name
// win over the letter and array defaults. Display format, value and links are not taken over.
static void TakeMainBlockSettings(const BlockRec& block, VariableRec& v) {
  const BlockRec& main = *G().MainBlock;
  if (&block == &main) return;
  const std::int32_t n = LookUp(main, v.UCName);
  if (n == 0) return;
  const VariableRec& m = *main.Variable[n - 1];
  v.Guess = m.Guess;
  v.Lower = m.Lower;
  v.Upper = m.Upper;
  v.Units = m.Units;
  v.AutoSetUnits = false;
}

static void NoteArrayElement(BlockRec& block, std::int32_t n) {
  const std::string& uc = block.Variable[n - 1]->UCName;
  const std::size_t open = uc.find('[');
  // try_emplace keeps the number already there, so later elements of the array do not displace the
  // first.
  if (open != std::string::npos)
    block.ArrayFirstElement.try_emplace(uc.substr(0, open), n);
}

void AddVariable(std::string_view name_in) {
  AddVariable(*G().CurrentBlock, name_in);
}

// Does not look for an existing variable: adding a name twice makes a second record and moves the
// hash entry to it, so look the name up first.
void AddVariable(BlockRec& block, std::string_view name_in) {
  Globals& g = G();
  const std::string name =
      g.SingleStatementMode ? SymbolicIndexName(name_in) : std::string(name_in);
  if (block.NVars >= kMaxVariables) {
    g.NextHelpContext = kTooManyVariablesHelp;
    SetError(kErrTooManyVariables, "12000");
    return;
  }
  try {
    // Drops records beyond NVars, so the new one lands exactly at index NVars.
    block.Variable.resize(block.NVars);
    block.Variable.push_back(std::make_unique<VariableRec>());
    // The comments are indexed by variable number: with 4 variables the list grows to at least 6
    // entries, making index 5 valid.
    while (static_cast<std::int32_t>(g.KeyVarComments.size()) <=
           block.NVars + 1)
      g.KeyVarComments.emplace_back();
  } catch (const std::bad_alloc&) {
    // NVars has not been raised yet, so cutting back to it leaves count and records in agreement.
    block.Variable.resize(block.NVars);
    ReportOutOfMemory();
    return;
  }
  ++block.NVars;
  VariableRec& v = *block.Variable.back();
  v.Name = CutText(name, kNameCapacity);
  // Both A$ and an element such as A$[1] count as strings; the test uses the shortened name.
  v.isStringVar = (!v.Name.empty() && v.Name.back() == '$') ||
                  v.Name.find("$[") != std::string::npos;
  ApplyLetterDefaults(v);
  v.UCName = UpperAscii(v.Name);
  const std::int32_t slot = FindVarHashSlot(block, v.UCName);
  if (!v.isStringVar && !v.Name.empty() && v.Name.back() == ']' &&
      v.Name.find('[') != std::string::npos)
    ApplyArrayElementDefaults(block, v);
  // Entered after the array defaults; they only look names up, so the slot found above still
  // holds.
  if (slot > 0) block.VarNameHashHndl[slot] = block.NVars;
  NoteArrayElement(block, block.NVars);
  v.HoldValue = v.Value;
  TakeMainBlockSettings(block, v);
}

void RebuildVarNameHash(BlockRec& block) {
  block.VarNameHashHndl.assign(kVarHashSlots + 1, 0);
  block.ArrayFirstElement.clear();
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    NoteArrayElement(block, n);
    const std::int32_t slot =
        FindVarHashSlot(block, block.Variable[n - 1]->UCName);
    // An occupied slot here means an earlier variable has the same name; the lowest number keeps
    // the entry.
    if (slot > 0 && block.VarNameHashHndl[slot] == 0)
      block.VarNameHashHndl[slot] = n;
  }
}

// Deletes from the first `open` through the next `close` after it.
static void DeleteSection(std::string& s, char open, char close) {
  const std::size_t from = s.find(open);
  if (from == std::string::npos) return;
  // Searching from the next character lets the same sign open and close a section. Without a
  // closing sign the text stays whole.
  const std::size_t to = s.find(close, from + 1);
  if (to == std::string::npos) return;
  s.erase(from, to - from + 1);
}

std::string StripBackslashAndBraces(std::string_view name) {
  std::string s(name);
  DeleteSection(s, '\\', '\\');
  DeleteSection(s, '{', '}');
  return CutText(s, kNameCapacity);
}

// The value that string variable `name` holds, false when it has none.
static bool StringVarValue(const BlockRec* block, const std::string& name,
                           std::int32_t func_no, Real& value) {
  if (func_no != 0) {
    std::int32_t in_use = 0;
    const std::int32_t saved_error = ErrorNumber();
    const bool found = FindFuncPar(name, func_no, in_use, value) >= 0;
    SetErrorNumber(saved_error);  // only the value is wanted here
    return found;
  }
  if (block == nullptr) return false;
  const std::int32_t n = GetVarNo(*block, name);
  if (n == 0) return false;
  value = block->Variable[n - 1]->Value;
  return true;
}

// StringVarText in `block` (null: none, so that a routine's names still
// resolve without a block in hand).
static std::string StringVarTextIn(const BlockRec* block,
                                   std::string_view name_in,
                                   std::int32_t func_no, bool strip) {
  std::string result(TrimSpaces(CutText(name_in, kNameCapacity)));
  if (result == "-") result.clear();
  Real value = 0.0L;
  // When any of these tests fails, the name itself is the result, so plain text passes through.
  // The size limit keeps the value well within what llround can return.
  if (result.size() > 1 && result.back() == '$' &&
      StringVarValue(block, result, func_no, value) && std::isfinite(value) &&
      std::fabs(value) < 1e9L) {
    // A value of 5 reads entry 4 of the string table; a value of 1 gives 0 and is refused below.
    const long long k = std::llround(value) - 1;
    const auto& table = G().StringTable;
    if (k > 0 && k < static_cast<long long>(table.size()))
      result = CutText(table[k], kNameCapacity);
  }
  return strip ? StripBackslashAndBraces(result) : result;
}

std::string StringVarText(std::string_view name, std::int32_t func_no,
                          bool strip) {
  return StringVarTextIn(G().CurrentBlock, name, func_no, strip);
}

std::string StringVarText(const BlockRec& block, std::string_view name,
                          std::int32_t func_no, bool strip) {
  return StringVarTextIn(&block, name, func_no, strip);
}

bool IsNumberSeparatorAt(std::int32_t pos, std::string_view text) {
  const std::int32_t len = static_cast<std::int32_t>(text.size());
  // `pos` counts from 1, so text[pos - 2] is the character before the separator and text[pos] the
  // one after. A missing neighbour at either end does not disqualify it: ",5" passes, "a,5" does
  // not.
  if (pos > 1 && std::string_view("01234567890+-").find(text[pos - 2]) ==
                     std::string_view::npos)
    return false;
  if (pos < len && std::string_view("0123456789E+-").find(text[pos]) ==
                       std::string_view::npos)
    return false;
  return true;
}

// Each `from` inside a number becomes `to`; the others are kept.
static void ConvertNumberSeparators(std::string& s, char from, char to) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != from) continue;
    s[i] = IsNumberSeparatorAt(static_cast<std::int32_t>(i + 1), s)
               ? to
               : kSeparatorPlaceholder;
  }
}

static void ReplaceAll(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}

void ConvertListSeparators(std::string& text, char written_decimal) {
  const char current = G().DecimalSeparator;
  if (current == written_decimal) return;
  text = std::string(TrimSpaces(text));
  if (text.empty()) return;
  if (current == '.') {
    // The order matters: decimals go first, before semicolons turn into commas, and colons last,
    // or they would end as commas too. "1,5;2:7" becomes "1.5;2:7", "1.5,2:7" and then "1.5,2;7".
    ConvertNumberSeparators(text, ',', '.');
    ReplaceAll(text, ';', ',');
    ReplaceAll(text, ':', ';');
    ReplaceAll(text, kSeparatorPlaceholder, ',');
    return;
  }
  // The same steps backwards, freeing each sign before it is reused: "1.5,2;7" becomes "1.5,2:7",
  // "1.5;2:7" and then "1,5;2:7".
  ReplaceAll(text, ';', ':');
  ReplaceAll(text, ',', ';');
  ConvertNumberSeparators(text, '.', ',');
  ReplaceAll(text, kSeparatorPlaceholder, '.');
}

}  // namespace kyv
