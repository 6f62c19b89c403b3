// ColumnFormat.h - the table column format dialog without its widgets: the
// fields a table window fills and reads back, the caption and which
// controls show, the style and digit boxes, the example caption, the
// statistics of a column, and what OK checks and returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "platform/Real.h"

namespace kyv {

struct TDataLink;

// How the dialog ends: Cancel, OK (apply the fields) or Delete (remove the
// column; the table window was asked for its undo copy first).
enum class ColumnFormatResult : std::int32_t { Cancel = 0, OK = 1, Delete = 2 };

// What the table window fills in and reads back after OK.
struct ColumnFormatFields {
  std::int32_t TN = 0;     // table kind, kParametricKind ... kIntegralKind
  std::int32_t ColNo = 0;  // in: the column; out: the requested position
  std::int32_t BackColorIndex = 0;  // background colour, 0..7
  std::int32_t ColWidth = 0;        // [pixel]
  std::string TitleStr;             // title (Lookup tables edit it)
  std::string UnitStr;
  std::string AltUnitStr;
  DecForm Form;      // the column's format
  DecForm HoldForm;  // Form as the dialog opened
  Real V = kNoValue;  // example value, normally the first cell's
  TRect SelRect;      // the grid selection; Left < Right: several columns
  bool ShowAltUnits = false;
  // Delete calls it before the dialog closes: the table window keeps an
  // undo copy of the table.
  std::function<void()> KeepUndoCopy;
};

// The background colours of the colour box, by index.
struct ColumnColour {
  const char* Name;
  std::uint8_t Red, Green, Blue;
};
inline constexpr ColumnColour kColumnColours[] = {
    {"White", 255, 255, 255}, {"Aqua", 0, 255, 255},  {"Gray", 192, 192, 192},
    {"Yellow", 255, 255, 0},  {"Teal", 0, 128, 128},  {"Fuchsia", 255, 0, 255},
    {"Lime", 0, 255, 0},      {"Buff", 255, 255, 206}};

// The style box's items in order; "String" is the last.
inline constexpr DecStyle kColumnStyleItems[] = {
    DecStyle::Auto,         DecStyle::SigFigs,    DecStyle::FixedDecimal,
    DecStyle::FloatDecimal, DecStyle::EngDecimal, DecStyle::TimeForm,
    DecStyle::StrVar};

// Limits of the width spin edit.
inline constexpr std::int32_t kMinColumnWidth = 20;   // [pixel]
inline constexpr std::int32_t kMaxColumnWidth = 240;  // [pixel]
// OK widens a column of this width or less that shows alternate units.
inline constexpr std::int32_t kNarrowAltUnitsWidth = 91;  // [pixel]
inline constexpr std::int32_t kAltUnitsWidth = 130;       // [pixel]

// The example shown when the column has no value.
inline constexpr Real kExampleValue = 987.654321L;

// "Format Parametric Table Column 3" and the like, or "Format Columns 2 to
// 3" when several columns are selected.
std::string ColumnFormatCaption(const ColumnFormatFields& f);

bool ManyColumnsSelected(const ColumnFormatFields& f);

// What shows and is enabled as the dialog opens, by table kind.
struct ColumnFormatLayout {
  bool TitleEditable = false;   // Lookup tables only
  bool DeleteShown = false;     // Parametric and Lookup
  bool OffersString = false;    // the style box keeps "String"
  bool AltUnitsShown = true;    // not in complex mode or with uncertainties
  bool HeaderAndPosition = true;  // one column selected
  std::int32_t MaxPosition = 1;   // the position spin edit's upper limit
};
ColumnFormatLayout ColumnFormatLayoutOf(const ColumnFormatFields& f);

// Whether the digit box serves `style`.
bool StyleUsesDigits(DecStyle style);
// Whether the style box can be changed for a column of `style`.
bool StyleBoxEnabled(std::int32_t tn, DecStyle style);

// The digit box: "M" and "S" for the Time style, else "0" to "9"; the
// item that `form` selects (Time digits clamped to 1..2); the digits an
// item stands for.
std::vector<std::string> ColumnDigitItems(DecStyle style);
std::int32_t ColumnDigitIndex(DecForm& form);
std::int32_t ColumnDigitsOfItem(DecStyle style, std::int32_t index);

// A choice of the style box applied to `form`: "Time" sets 1 digit;
// "String" is ignored outside Lookup tables. Returns whether the digit box
// is enabled after it.
bool ChooseColumnStyle(DecForm& form, DecStyle chosen, std::int32_t tn);

// "Format: " and the example in `form` (987.654321 when `v` is the no-value
// sentinel), or "Format" for the string style.
std::string ColumnExampleCaption(const DecForm& form, Real v);

// Statistics over the values of a column; empty cells do not count.
struct ColumnStatistics {
  std::int32_t Count = 0;
  Real Sum = 0.0L;
  Real Average = 0.0L;
  Real StdDev = 0.0L;  // sample standard deviation, two passes; n >= 2
  Real Minimum = 0.0L;
  Real Maximum = 0.0L;
  // Root of the sum of the squared uncertainties of the counted rows.
  Real Uncertainty = 0.0L;
};

// The statistics of rows 1..`rows` of `link`; with `with_uncertainty` the
// uncertainties of the counted rows combine into Uncertainty.
ColumnStatistics ColumnStatisticsOf(const TDataLink& link, std::int32_t rows,
                                    bool with_uncertainty);

// The texts the "Statistics" group shows; empty ones are blank.
struct ColumnStatisticsTexts {
  std::string Sum;
  std::string Average;
  std::string StdDev;
  std::string Minimum;
  std::string Maximum;
};

// The texts for column `col_no` of the current table of the table window
// of kind `tn` in `form` (Time as three fixed decimals); all blank when the
// window, the column or a counted value is missing, or the column holds
// strings.
ColumnStatisticsTexts ColumnStatisticsTextsOf(std::int32_t tn,
                                              std::int32_t col_no,
                                              const DecForm& form);

// What the dialog's controls hold when OK is pressed.
struct ColumnFormatChoices {
  std::string Title;
  std::string Units;
  std::string AltUnits;
  DecForm Form;
  bool ShowAltUnits = false;  // the check box
  std::int32_t Position = 0;
  std::int32_t Width = 0;  // [pixel]
  std::int32_t BackColorIndex = 0;
};

enum class ColumnFormatOutcome {
  Applied,
  // The units do not convert to the alternate units: a beep, no error
  // left, the fields unchanged.
  UnitsRefused,
};

// OK: writes the choices to `f` and marks the document changed.
[[nodiscard]] ColumnFormatOutcome ApplyColumnFormat(
    ColumnFormatFields& f, const ColumnFormatChoices& c);

}  // namespace kyv
