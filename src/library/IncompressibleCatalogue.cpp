// IncompressibleCatalogue.cpp - the solid and liquid tables as the
// Function Information dialog and its information dialog see them.
#include "library/IncompressibleCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/TableRecs.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/settings/LibraryFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The property texts are consecutive messages from this number on. Reading stops at the end word,
// at a text with too few fields, or after the last number, whichever comes first.
constexpr int kFirstPropertyMessage = 1101;
constexpr int kLastPropertyMessage = 1150;  // the list holds at most 50
constexpr std::string_view kPropertyListEnd = "done";
// A CONSTANTS row that holds no value.
constexpr Real kMissingConstant = -999.0L;
// Both limits are in kelvin and are compared with the table's own temperatures before any
// conversion to the user's units.
constexpr Real kRoomLow = 290.0L;   // [K]
constexpr Real kRoomHigh = 310.0L;  // [K]

// Empty fields are kept, because the caller goes by position: "a||b" gives "a", "" and "b", and an
// empty text gives one empty field. For the last field the length exceeds what is left, and substr
// stops at the end of the text.
std::vector<std::string> SplitBars(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = text.find('|', from);
    fields.emplace_back(text.substr(from, bar - from));
    if (bar == std::string_view::npos) return fields;
    from = bar + 1;
  }
}

// The units of a record on a molar basis: the first amount per mass
// becomes per mole.
std::string MolarUnits(std::string units, bool english) {
  const std::string_view mass = english ? "lbm" : "kg";
  const std::string_view mole = english ? "lbmol" : "kmol";
  // Only the first match is replaced, so "kJ/kg-K" becomes "kJ/kmol-K" and "Btu/lbm-R" becomes
  // "Btu/lbmol-R". Units without a mass are returned unchanged.
  const std::size_t at = units.find(mass);
  if (at != std::string::npos) units.replace(at, mass.size(), mole);
  return units;
}

// Sets the message arguments for the texts and puts the old ones back.
class PropertyTextArgs {
 public:
  // The whole argument array is copied in the initializer list, before the body overwrites the
  // first four elements, so the destructor can put back exactly what was there.
  explicit PropertyTextArgs(const UnitInfoRec& units)
      : kept_(ErrorState().MessageArgs) {
    auto& args = ErrorState().MessageArgs;
    args[0] = units.EUnits == kJoule ? "k" : "";
    args[1] = PropUnitsText(2, units);
    args[2] = PropUnitsText(1, units);
    args[3] = "\\";
  }
  // A copy would restore the arguments a second time, perhaps after others had been set.
  PropertyTextArgs(const PropertyTextArgs&) = delete;
  PropertyTextArgs& operator=(const PropertyTextArgs&) = delete;
  ~PropertyTextArgs() { ErrorState().MessageArgs = kept_; }

 private:
  std::array<std::string, kNumMessageArgs> kept_;
};

// An empty cell holds kNoValue. This is distinct from kMissingConstant, which has to be tested
// separately where it matters.
bool HasValue(Real v) { return v != kNoValue; }

// `TK` is in kelvin. 300 K is returned as 300 or 26.85 in SI and as 540 or 80.33 in English units,
// the absolute scale first.
Real UserTemperature(Real TK, const UnitInfoRec& units) {
  const bool absolute = units.TUnits == KR;
  if (units.Units == SI) return absolute ? TK : TK - 273.15L;
  return absolute ? TK * 1.8L : (TK - 273.15L) * 1.8L + 32.0L;
}

// Reads `file` through the lookup reader; on failure the error number is
// returned and the error state cleared.
std::int32_t LoadTable(const fs::path& file, LookupFileRec& rec) {
  // Cleared first so that an error left from earlier is not taken for this file's. The number has
  // to be read before the second clear wipes it out.
  ClearError(ErrorState());
  LoadLookupFile(rec, file.string(), 0);
  const std::int32_t error = ErrorNumber(ErrorState());
  ClearError(ErrorState());
  return error;
}

// The text `text` split at its first "::": the part up to and including
// the first ":", then the rest without leading blanks.
void AddSplitReference(std::vector<ReferenceLine>& lines,
                       const std::string& text, bool bold) {
  // "Source::  Handbook" gives "Source:" and "Handbook". The second line is never bold, and it is
  // empty when nothing follows the colons.
  const std::size_t at = text.find("::");
  if (at == std::string::npos) {
    lines.push_back({text, bold});
    return;
  }
  lines.push_back({text.substr(0, at + 1), bold});
  const std::size_t rest = text.find_first_not_of(' ', at + 2);
  lines.push_back(
      {rest == std::string::npos ? std::string() : text.substr(rest), false});
}

}  // namespace

// Builds the list anew for the given units: each message text is split at its bars, and the fields
// become name, column, example variable, argument kind, SI units, English units and help number. A
// change of units therefore needs a new list.
std::vector<IncompressiblePropertyRec> IncompressiblePropertyList(
    const UnitInfoRec& units) {
  // Must stay alive for the whole loop, because GetMessageText is to see these arguments; they are
  // put back on return.
  const PropertyTextArgs args(units);
  const bool english = units.Units != SI;
  const bool molar = units.Specific == Molar;
  std::vector<IncompressiblePropertyRec> list;
  for (int m = kFirstPropertyMessage; m <= kLastPropertyMessage; ++m) {
    const std::string text = GetMessageText(m);
    if (text == kPropertyListEnd) break;
    const std::vector<std::string> f = SplitBars(text);
    if (f.size() < 6) break;  // not a property text: the list ends
    IncompressiblePropertyRec r;
    r.Name = CutText(f[0], kNameCapacity);
    r.Column = CutText(f[1], kNameCapacity);
    r.ExampleVar = CutText(f[2], kNameCapacity);
    r.ArgKind = std::atoi(f[3].c_str());
    // Without the last "|" the English units are empty and the rest is
    // the help number.
    const std::string english_units = f.size() >= 7 ? f[5] : std::string();
    r.HelpNo = std::atoi((f.size() >= 7 ? f[6] : f[5]).c_str());
    r.Units = CutText(english ? english_units : f[4], kNameCapacity);
    // Done after the choice of unit system, since the mass to replace is "kg" in one and "lbm" in
    // the other.
    if (molar) r.Units = MolarUnits(r.Units, english);
    list.push_back(std::move(r));
  }
  return list;
}

// Splits an optional row number from the column name: "rho[3]" gives RHO and row 3. Without a
// bracket the row is 0, which asks for no particular row. A missing "]" is tolerated, and a number
// that cannot be read also gives 0.
SoughtColumn ParseSoughtColumn(std::string_view column) {
  SoughtColumn s{UpperAscii(column), 0};
  const std::size_t open = s.name.find('[');
  if (open == std::string::npos) return s;
  std::string number = s.name.substr(open + 1);
  const std::size_t close = number.find(']');
  if (close != std::string::npos) number.resize(close);
  s.row = std::atoi(number.c_str());
  s.name.resize(open);
  return s;
}

// --- the scan ---

const ScannedTable* IncompressibleTableScan::Scanned(
    const fs::path& file) const {
  // Only looks in what has been read already; it never loads a file, and returns null for one that
  // has not been scanned.
  const auto at = tables_.find(file.string());
  return at == tables_.end() ? nullptr : &at->second;
}

// Returns the table from memory while the file's time and size are unchanged, and reads it again
// otherwise. The scan can thus run for each property without loading all files each time.
const ScannedTable& IncompressibleTableScan::Table(const fs::path& file) {
  std::error_code ec;
  const auto stamp = fs::last_write_time(file, ec);
  const std::uintmax_t size = ec ? 0 : fs::file_size(file, ec);
  const auto [at, added] = tables_.try_emplace(file.string());
  ScannedTable& table = at->second;
  // Failed reads are remembered too, so an unreadable file is neither loaded nor reported again
  // until its time or size changes.
  if (!added && table.stamp == stamp && table.size == size) return table;
  table = ScannedTable{};
  // Both were taken before the load, so a file rewritten while it is being read shows a newer time
  // at the next call and is read again.
  table.stamp = stamp;
  table.size = size;
  ++reads_;
  LookupFileRec rec;
  table.error = LoadTable(file, rec);
  if (table.error != 0) {
    // 1202 was shown by the reader; any other failure is told here.
    if (table.error != kErrUserStop) {
      // The error is set only to supply the file name and number to the message text, and is
      // cleared once the message has been shown.
      SetError(kMsgUnreadTableSkipped, file.filename().string(),
               std::to_string(table.error));
      ShowMessageDlg(GetMessageText(kMsgUnreadTableSkipped), 1,
                     /*sound=*/false);
      ClearError(ErrorState());
    }
    return table;
  }
  table.rows = rec.NRows;
  // Names and values are added in step, so one index serves both. A text column gets an empty
  // vector, which keeps the indices aligned and makes any request for a value in one of its rows
  // fail.
  for (ColumnDataRec& c : rec.Columns) {
    table.columns.push_back(UpperAscii(c.theColumnName));
    table.values.push_back(c.isStrVar ? std::vector<Real>()
                                      : std::move(c.theData));
  }
  return table;
}

// Goes through the substances in list order, takes each table from the cache, and keeps the names
// whose table has the sought column and, if a row was given, a value in that row. Category 0
// stands for all categories.
std::vector<std::string> IncompressibleTableScan::SubstancesWithProperty(
    const IncompressibleList& list, std::size_t category,
    const IncompressiblePropertyRec& property) {
  const SoughtColumn s = ParseSoughtColumn(property.Column);
  // This name is not looked for among the columns: every table that can be read and has columns
  // counts, subject to the row check below.
  const bool any_table = s.name == "FLUIDTYPE$";
  const auto k = static_cast<std::size_t>(std::max(s.row, 0));
  std::vector<std::string> names;
  // Names and files are parallel lists, so only positions present in both are used.
  const std::size_t n = std::min(list.names.size(), list.files.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (category != 0 &&
        (i >= list.category_of.size() || list.category_of[i] != category))
      continue;
    const ScannedTable& t = Table(list.files[i]);
    // A table without columns is skipped; the scan goes on.
    if (t.error != 0 || t.columns.empty()) continue;
    bool found = any_table;
    for (std::size_t c = 0; c < t.columns.size() && !found; ++c) {
      if (t.columns[c] != s.name) continue;
      found = true;
      // Rows count from 1, so row 5 is v[4]. If that cell is empty or marked as missing, found
      // turns false again and the loop goes on to a later column of the same name.
      if (k > 0 && static_cast<std::size_t>(t.rows) >= k) {
        const std::vector<Real>& v = t.values[c];
        found = k <= v.size() && HasValue(v[k - 1]) &&
                v[k - 1] != kMissingConstant;
      }
    }
    // A table with fewer rows than the one sought is refused, even where the column's name matched
    // or any table would do.
    if (static_cast<std::size_t>(t.rows) < k) found = false;
    if (!found) continue;
    // A substance may have more than one table; its name is listed once, at its first match.
    if (std::find(names.begin(), names.end(), list.names[i]) == names.end())
      names.push_back(list.names[i]);
  }
  return names;
}

// --- the information dialog ---

ColumnProperty SolidLiquidColumnProperty(std::string_view column) {
  struct Entry {
    std::string_view name, description, function;
  };
  static constexpr std::array<Entry, 20> kEntries{{
      {"K", "Thermal Conductivity", "Conductivity"},
      {"RHO", "Density", "Density"},
      {"C", "Specific Heat", "SpecificHeat or Cp or Cv"},
      {"U", "Specific Internal Energy", "IntEnergy"},
      {"H", "Specific Enthalpy", "Enthalpy"},
      {"MU", "Viscosity", "Viscosity"},
      {"BETA", "Vol. Thermal Expansion Coef.", "VolExpCoef"},
      {"E", "Young's Modulus", "YoungsModulus"},
      {"NU", "Poisson's Ratio", "PoissonsRatio"},
      {"ALPHA", "Linear Thermal Expansion Coef.", "LinearExpCoef"},
      {"PV", "Vapor Pressure", "P_sat"},
      {"DELTAL\\L_293", "Length/Length at 20\u00b0C (68\u00b0F)",
       "Total Thermal Expansion"},
      {"EPSILON", "Emissivity", "Emissivity"},
      {"SU", "Ultimate Stress", "UltimateStress"},
      {"SY", "Yield Stress", "YieldStress"},
      {"SIGMA", "Surface Tension", "SurfaceTension"},
      {"RHO_E", "Electrical Resistivity", "ElectricalResistivity"},
      {"S", "Specific Entropy", "Entropy"},
      {"DELTAH_VAP", "Enthalpy change of vaporization",
       "Enthalpy_vaporization"},
      {"INTK", "Integrated Thermal Conductivity", "IntK"},
  }};
  // The whole name must match, ignoring case: "rho" finds RHO, but "rho_e" finds only RHO_E. The
  // views returned point into the static table and so outlive the call.
  const std::string upper = UpperAscii(column);
  for (const Entry& e : kEntries)
    if (upper == e.name) return {e.description, e.function};
  return {};
}

std::string_view TemperatureLetter(const UnitInfoRec& units) {
  const bool absolute = units.TUnits == KR;
  if (units.Units == SI) return absolute ? "K" : "C";
  return absolute ? "R" : "F";
}

std::vector<std::string> SolidLiquidHeading(std::int32_t column,
                                            const UnitInfoRec& units) {
  const std::string unit = "[" + std::string(TemperatureLetter(units)) + "]";
  switch (column) {
    case 0: return {"Property"};
    case 1: return {"Function", "Name"};
    case 2: return {"Lower Limit", unit};
    case 3: return {"Upper Limit", unit};
    default: return {};
  }
}

// Loads the substance's table and turns each column between the temperature and the reference
// column into a row with its description, function name and temperature limits. An unknown name or
// a failed load returns with found still false, so callers should test that first.
SolidLiquidInfo ReadSolidLiquidInfo(std::string_view name,
                                    const UnitInfoRec& units,
                                    const DecForm& form) {
  SolidLiquidInfo info;
  const IncompressibleList& list = IncompressibleSubstances();
  const std::int32_t position = FindIncompressible(name);
  // Positions count from 1 and 0 or less means not found, hence the subtraction when the file is
  // taken.
  if (position <= 0 ||
      static_cast<std::size_t>(position) > list.files.size())
    return info;
  const fs::path& file = list.files[static_cast<std::size_t>(position - 1)];
  LookupFileRec rec;
  if (LoadTable(file, rec) != 0) return info;
  info.found = true;
  info.caption = "Property Information for " + std::string(name);
  info.columns = static_cast<std::int32_t>(rec.Columns.size());
  // Stands for no reference column: the row loop below then runs through the last column.
  info.reference_column = info.columns;
  if (rec.Columns.empty()) return info;
  // The first text column with REFERENCE in its name is taken. Its cells hold numbers of texts in
  // the string table, not the texts themselves.
  for (std::size_t c = 0; c < rec.Columns.size(); ++c) {
    const ColumnDataRec& col = rec.Columns[c];
    if (!col.isStrVar ||
        UpperAscii(col.theColumnName).find("REFERENCE") == std::string::npos)
      continue;
    info.reference_column = static_cast<std::int32_t>(c);
    info.has_references = true;
    // Reference text k is row k; a cell without text is an empty one.
    for (const Real v : col.theData)
      info.references.push_back(
          HasValue(v) ? StringTableText(static_cast<std::int32_t>(v))
                      : std::string());
    break;
  }
  // The first column is taken as the temperatures, in kelvin, that the rows of all other columns
  // belong to.
  const std::vector<Real>& temperatures = rec.Columns[0].theData;
  // Starting at 1 skips the temperatures, so info.rows[k - 1] describes column k.
  // SolidLiquidReferenceLines relies on this.
  for (std::int32_t i = 1; i < info.reference_column; ++i) {
    const ColumnDataRec& col = rec.Columns[static_cast<std::size_t>(i)];
    const ColumnProperty p = SolidLiquidColumnProperty(col.theColumnName);
    // "No" and "Data" fill the two limit cells and remain if the column has no value or holds
    // text.
    SolidLiquidRow row{col.theColumnName, std::string(p.description),
                       std::string(p.function), "No", "Data"};
    bool any = false;
    Real lower = 0.0L;
    Real upper = 0.0L;
    const std::size_t n = std::min(col.theData.size(), temperatures.size());
    for (std::size_t r = 0; r < n && !col.isStrVar; ++r) {
      if (!HasValue(col.theData[r])) continue;
      // The limits are the temperatures of the first and last filled cells, so the rows must be in
      // ascending order for them to be the lowest and highest. Empty cells in between do not
      // matter.
      if (!any) lower = temperatures[r];
      upper = temperatures[r];
      any = true;
    }
    // A property known only around room temperature, say at 293 K alone, gets words instead of
    // limits, spread over the two cells as "Room" and "Temperature".
    if (any && lower >= kRoomLow && upper <= kRoomHigh) {
      row.lower = "Room";
      row.upper = "Temperature";
    } else if (any) {
      row.lower = FormatValue(form, UserTemperature(lower, units));
      row.upper = FormatValue(form, UserTemperature(upper, units));
    }
    info.rows.push_back(std::move(row));
  }
  return info;
}

// Lays out the reference texts in three groups: the first text as a heading for the whole table,
// then one text for each data column, then whatever is left. Empty texts are skipped, and without
// a reference column the result is empty.
std::vector<ReferenceLine> SolidLiquidReferenceLines(
    const SolidLiquidInfo& info) {
  std::vector<ReferenceLine> lines;
  if (!info.has_references) return lines;
  // Counts from 1 and gives an empty text outside the list, so the loops below need no bounds
  // checks of their own.
  const auto text = [&info](std::size_t k) -> std::string {
    return k >= 1 && k <= info.references.size() ? info.references[k - 1]
                                                 : std::string();
  };
  if (!text(1).empty()) {
    AddSplitReference(lines, text(1), /*bold=*/true);
    lines.push_back({});
  }
  // The number of data columns. With the references in column 4 it is 3: texts 2, 3 and 4 belong
  // to columns 1, 2 and 3, and the remaining texts start at number 5, which is m + 2.
  const std::size_t m = static_cast<std::size_t>(
      info.reference_column > 0 ? info.reference_column - 1 : info.columns);
  for (std::size_t k = 1; k <= m; ++k) {
    if (text(k + 1).empty()) continue;
    // rfind with position 0 can match only at the start, so this asks whether the column's name
    // begins with REFERENCE.
    const bool further = k <= info.rows.size() &&
                         UpperAscii(info.rows[k - 1].column).rfind(
                             "REFERENCE", 0) == 0;
    const std::string description =
        k <= info.rows.size() ? info.rows[k - 1].description : std::string();
    lines.push_back({further ? std::string("Additional data:")
                             : "Reference for " + description + " data:",
                     true});
    AddSplitReference(lines, text(k + 1), /*bold=*/false);
    lines.push_back({});
  }
  for (std::size_t k = m + 2; k <= info.references.size(); ++k)
    if (!text(k).empty()) lines.push_back({text(k), false});
  return lines;
}

// --- the user libraries' side of the dialog ---

bool UserLibraryFuncInfo::HasIncompressibleTables() const {
  // Only the folders are looked for, in any letter case; their contents are not examined. One
  // library that has both is enough.
  for (const fs::path& library : UserLibraryFolders()) {
    const fs::path system = ChildFolderIgnoringCase(library, "KYV_SYSTEM");
    if (!system.empty() &&
        !ChildFolderIgnoringCase(system, "INCOMPRESSIBLE").empty())
      return true;
  }
  return false;
}

std::vector<IncompressiblePropertyRec>
UserLibraryFuncInfo::IncompressibleProperties(const UnitInfoRec& units) const {
  return IncompressiblePropertyList(units);
}

std::vector<std::string> UserLibraryFuncInfo::IncompressibleCategories()
    const {
  return IncompressibleSubstances().categories;
}

std::vector<std::string> UserLibraryFuncInfo::SubstancesWithProperty(
    const IncompressiblePropertyRec& property, std::int32_t category) const {
  // scan_ keeps the tables it has read, so repeated questions about other properties reuse them. A
  // negative category becomes 0 and so asks for all categories.
  return scan_.SubstancesWithProperty(
      IncompressibleSubstances(),
      static_cast<std::size_t>(std::max(category, 0)), property);
}

std::vector<std::filesystem::path> UserLibraryFuncInfo::PictureLibraryRoots()
    const {
  return UserLibraryFolders();
}

std::vector<LibraryManagerEntry> UserLibraryFuncInfo::LibraryManagerList()
    const {
  std::vector<LibraryManagerEntry> entries;
  const std::filesystem::path file = LibraryManagerFile();
  // Without a list file the result is simply empty.
  if (!file.empty()) ReadLibraryManagerList(file, entries);
  return entries;
}

}  // namespace kyv
