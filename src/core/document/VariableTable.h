// VariableTable.h - the variables of the current block: the name hash and
// its probe, creation of a variable with its defaults, look-up by name, and
// the small name routines around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

struct BlockRec;
struct DefaultVarInfoRec;

// The slot (1..16000) of CurrentBlock's hash that holds the variable whose
// UCName equals `key` (already upper case), else the empty slot where the
// key belongs.
std::int32_t FindVarHashSlot(std::string_view key);
std::int32_t FindVarHashSlot(const BlockRec& block, std::string_view key);

// The number of variable `name` in CurrentBlock (any letter case), 0 when
// there is none. Error 253 when a subprogram or module names a variable
// like itself.
std::int32_t GetVarNo(std::string_view name);
// GetVarNo in `block` instead of the block in hand.
std::int32_t GetVarNo(const BlockRec& block, std::string_view name);

// Appends variable `name` (new and valid) to CurrentBlock with the
// defaults of its initial letter; it becomes number NVars. Error 70 when
// the block is full.
void AddVariable(std::string_view name);
// AddVariable to `block` instead of the block in hand.
void AddVariable(BlockRec& block, std::string_view name);

// The defaults a new variable `name` takes: those of its initial letter.
const DefaultVarInfoRec& LetterDefaults(std::string_view name);

// Rebuilds `block`'s name hash from its variables, dropping the entries of
// removed variables so probes stay short.
void RebuildVarNameHash(BlockRec& block);

// `name` without its first "\...\" section and its first "{...}" section.
std::string StripBackslashAndBraces(std::string_view name);

// The text of string variable `name` (of routine `func_no`, 0 for the
// variables of `block`), or the trimmed name when it has none.
std::string StringVarText(const BlockRec& block, std::string_view name,
                          std::int32_t func_no, bool strip);
// StringVarText in the block in hand.
std::string StringVarText(std::string_view name, std::int32_t func_no,
                          bool strip);

// Rewrites the decimal, argument and list separators of `text`, written
// with `written_decimal` as decimal separator, to the current convention.
void ConvertListSeparators(std::string& text, char written_decimal);

// Whether the separator at 1-based `pos` of `text` sits inside a number.
bool IsNumberSeparatorAt(std::int32_t pos, std::string_view text);

}  // namespace kyv
