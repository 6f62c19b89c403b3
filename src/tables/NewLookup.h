// NewLookup.h - Lookup tables made without a file: the New Lookup Table
// dialog's model, and the TRACE table that collects the values recorded
// for the variables of the TRACE directive during a calculation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableForm.h"

namespace kyv {

struct MultipleTableRec;
struct TableFormRec;

inline constexpr std::int32_t kMaxNewLookupRows = 9000;
inline constexpr std::int32_t kMaxNewLookupColumns = 1500;
inline constexpr const char* kTraceTableName = "TRACE";

// "Lookup " and the number of Lookup tables plus one; when a table has
// that name, the first of "Lookup 1", "Lookup 2" ... that none has.
std::string ProposedLookupTitle();

// True when a Lookup tab has the name `name` in any case.
bool LookupNameTaken(std::string_view name);

// A new current Lookup table of `rows` x `columns` named `name` on a new
// tab, the window made when there is none; the document is marked
// changed. Null after an error. The caller checks the name first.
MultipleTableRec* SetUpLookupTable(std::int32_t rows, std::int32_t columns,
                                   const std::string& name);

class NewLookupDlgModel {
 public:
  // Takes the undo copy of the current Lookup table, when there is one,
  // and proposes the title.
  void Activate();
  // Adds the empty table named by the trimmed title and makes it current;
  // false, after message 641, for a blank title or a taken name.
  [[nodiscard]] bool Accept();
  // Drops the undo copy.
  void Cancel();

  std::string Title = "Lookup 1";
  std::int32_t Rows = 10;
  std::int32_t Columns = 2;
};

// Replaces the Lookup table "TRACE" by the histories of the traced
// variables: "Iteration" 1, 2 ... and one column per variable titled with
// its name, CR and "Blk " and the block of its last value. False, making
// nothing, without traced variables or recorded values.
bool MakeTraceTable();

}  // namespace kyv
