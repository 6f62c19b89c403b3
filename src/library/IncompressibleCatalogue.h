// IncompressibleCatalogue.h - what the Function Information dialog knows
// of the solid and liquid tables: the property list with its units, the
// scan of the listed tables for one property (kept per file and
// modification time), and the information of one table (its grid rows,
// limits and references) that the information dialog shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "library/FuncInfoModel.h"
#include "platform/Real.h"

namespace kyv {

struct IncompressibleList;

inline constexpr std::string_view kSolidLiquidCaption =
    "Property Information for XXX";

// The properties of the message texts from 1101 up to "done", with their
// units in `units`.
std::vector<IncompressiblePropertyRec> IncompressiblePropertyList(
    const UnitInfoRec& units);

// The column a property reads: its upper-case name and, for a name such as
// "CONSTANTS[6]", the row (1-based; 0 for a whole column).
struct SoughtColumn {
  std::string name;
  std::int32_t row = 0;
};
SoughtColumn ParseSoughtColumn(std::string_view column);

// What the scan keeps of one table.
struct ScannedTable {
  std::filesystem::file_time_type stamp{};
  std::uintmax_t size = 0;
  std::int32_t error = 0;  // the read's error number, 0 when it was read
  std::int32_t rows = 0;
  std::vector<std::string> columns;      // upper case, in table order
  std::vector<std::vector<Real>> values;  // per column; empty for texts
};

// The listed tables searched for a property. A table is read again only
// when its modification time or size changed; one that cannot be read is
// reported once (message 1971) and left out.
class IncompressibleTableScan {
 public:
  // The substances of `list` whose tables hold `property`, the main
  // folder's first: every table for category 0, else those of category
  // `category`. Equal names are listed once.
  std::vector<std::string> SubstancesWithProperty(
      const IncompressibleList& list, std::size_t category,
      const IncompressiblePropertyRec& property);

  // Files read since the scan was made (for the cache's tests and bench).
  std::size_t Reads() const { return reads_; }
  // What was kept of `file`, null when it was never scanned.
  const ScannedTable* Scanned(const std::filesystem::path& file) const;

 private:
  const ScannedTable& Table(const std::filesystem::path& file);
  std::map<std::string, ScannedTable> tables_;
  std::size_t reads_ = 0;
};

// One property row of the information dialog.
struct SolidLiquidRow {
  std::string column;  // the table's column name
  std::string description;
  std::string function;
  std::string lower;
  std::string upper;
};

// A table described for the information dialog.
struct SolidLiquidInfo {
  bool found = false;
  std::string caption{kSolidLiquidCaption};
  std::int32_t columns = 0;  // NC
  bool has_references = false;
  std::int32_t reference_column = 0;  // RefColNo
  std::vector<SolidLiquidRow> rows;   // grid rows 1 and on
  // Reference texts 1 and on (element 0 is text 1, the general one).
  std::vector<std::string> references;
};

// Description and function name of a table column (any case); empty for
// columns without a property.
struct ColumnProperty {
  std::string_view description;
  std::string_view function;
};
ColumnProperty SolidLiquidColumnProperty(std::string_view column);

// The unit letter of the limits' headings: "K", "C", "R" or "F".
std::string_view TemperatureLetter(const UnitInfoRec& units);

// Texts of heading cell `column` (0..3): one or two lines.
std::vector<std::string> SolidLiquidHeading(std::int32_t column,
                                            const UnitInfoRec& units);

// Reads the listed table `name` (as FindIncompressible finds it); limits in
// `units`, formatted by `form`. A table that is not listed, or not read,
// keeps the design caption and no rows.
SolidLiquidInfo ReadSolidLiquidInfo(std::string_view name,
                                    const UnitInfoRec& units,
                                    const DecForm& form);

// A line of the references viewer.
struct ReferenceLine {
  std::string text;
  bool bold = false;
};
// The references of `info` as the viewer lists them; empty when the table
// has no reference column (the help topic is shown instead).
std::vector<ReferenceLine> SolidLiquidReferenceLines(
    const SolidLiquidInfo& info);

// The user libraries' side of the Function Information dialog.
class UserLibraryFuncInfo : public FuncInfoLibrary {
 public:
  bool HasIncompressibleTables() const override;
  std::vector<IncompressiblePropertyRec> IncompressibleProperties(
      const UnitInfoRec& units) const override;
  std::vector<std::string> IncompressibleCategories() const override;
  std::vector<std::string> SubstancesWithProperty(
      const IncompressiblePropertyRec& property,
      std::int32_t category) const override;
  std::vector<std::filesystem::path> PictureLibraryRoots() const override;
  std::vector<LibraryManagerEntry> LibraryManagerList() const override;

 private:
  mutable IncompressibleTableScan scan_;
};

}  // namespace kyv
