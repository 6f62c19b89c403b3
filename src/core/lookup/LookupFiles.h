// LookupFiles.h - how equations name tables: a tab of the Lookup table
// window, the Parametric table or a lookup file on disk (loaded once and
// reloaded when it changes), possibly through a string variable; columns by
// title or "#n"; and the names of property inputs for messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct LookupFileRec;

// Table number of the Parametric table; tab k (0-based) of the Lookup
// window is -(k + 1); a lookup file is its 1-based position; 0 is failure.
inline constexpr std::int32_t kParametricTableNo = -1501;

// Where a string-variable name is resolved.
struct StringNameScope {
  // The routine being compiled (its slot), 0 outside routines.
  std::int32_t func_no = 0;
  // The text of the equation being compiled, which a resolved name marks
  // as not reusable; null outside a compile.
  std::string* compiling_text = nullptr;
  // The block whose string variables name tables; null: the block in hand.
  const BlockRec* block = nullptr;
};

// The table number of `name` and, for a lookup file, its record (null for
// window tables). Loads the file when it is not loaded yet and reloads it
// when it changed. 0 with the error set on failure (354 when nothing of
// that name exists).
std::int32_t FindLookupTable(std::string_view name, LookupFileRec*& file,
                             const StringNameScope& scope = {});

// Fills `file` from the lookup file `name` (".LKT" when it has no
// extension) and gives it `number`. On failure the error is set and the
// record is left for the caller to drop or keep.
void LoadLookupFile(LookupFileRec& file, std::string_view name,
                    std::int32_t number);

// Reads the text or CSV lookup file `name` into `file`.
void LoadLookupTextFile(std::string_view name, LookupFileRec& file);

// Reloads `file` when its modification time changed, looking at most once
// every 100 ms. A failed reload keeps the old data and sets the error.
void ReloadLookupFileIfChanged(LookupFileRec& file);

// The number of the column `name` (any case) of `file`, or with no file
// of the window table `table`; 0 with the error set when there is none.
std::int32_t FindTableColumn(std::string_view name, const LookupFileRec* file,
                             std::int32_t table);

// The column given by string number `n`: "#" and a number gives that
// number, any other text is a column name (FindTableColumn).
Real GetColumnNumber(std::int32_t n, const LookupFileRec* file,
                     std::int32_t table);

// The text that the string variable `name` holds, with its string number
// in `string_no` (0 when unresolved); names that are not string names come
// back unchanged.
std::string ResolveStringName(std::string_view name, std::int32_t& string_no,
                              const StringNameScope& scope = {});

// Puts the not-reusable mark "~" in front of `text` (nothing for null or
// a text that has it).
void PrefixTilde(std::string* text);

// Name of property-input code `code` for messages, empty when unknown.
std::string GetPropertyInputName(std::int32_t code);

}  // namespace kyv
