// KindLosses.cpp - the parts of a document that a file kind leaves out,
// each compared with what a new document has or what its equation text
// sets, so that only a real loss is named.
#include "files/KindLosses.h"

#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/FileExtensions.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

constexpr char kKindLossesDegreeSign = '\xB0';

namespace {

// What a kind keeps of the parts that can be lost.
struct KindHolds {
  bool settings = true;           // unit settings and stop criteria
  bool variable_info = true;      // the main program's variable information
  bool block_info = true;  // that of the subprograms and modules
  bool tables = true;             // every Parametric and Lookup table
  bool shown_tables = true;       // the Parametric and Lookup table on show
  bool table_names = true;        // their names
  bool units_and_formats = true;  // units and display formats as they are
  bool plots = true;              // the plot windows' plots
};

}  // namespace

static KindHolds HoldsOf(std::string_view file_name) {
  const std::string ext = UpperAscii(GetFileExtension(file_name));
  if (ext == ".KYV" || ext == ".KYZ") return {};
  if (ext == ".KYV_") {
    return {.settings = false,
            .block_info = false,
            .tables = false,
            .shown_tables = false,
            .units_and_formats = false,
            .plots = false};
  }
  if (ext == ".XPT") {
    return {.block_info = false,
            .tables = false,
            .table_names = false,
            .plots = false};
  }
  // A library keeps the subprograms and modules with their variables.
  return {.settings = false,
          .variable_info = false,
          .block_info = ext == ".LIB",
          .tables = false,
          .shown_tables = false,
          .plots = false};
}

static bool SameUnitChoices(const UnitInfoRec& a, const UnitInfoRec& b) {
  return a.Units == b.Units && a.Specific == b.Specific &&
         a.TUnits == b.TUnits && a.PUnits == b.PUnits && a.Trig == b.Trig &&
         a.EUnits == b.EUnits;
}

// Settings that differ from a new document's and that no directive of the
// equation text sets again.
static bool HasOwnSettings() {
  const SettingsArea& s = SettingsState();
  const BlockRec& main = *DocumentState().MainBlock;
  if (!main.HasUnitInfo && !SameUnitChoices(main.UnitInfo, s.DefaultUnitInfo))
    return true;
  const bool criteria_in_text =
      UpperAscii(WindowLinks().EquationsText.Text).find("$STOPCRITERIA") !=
      std::string::npos;
  return !criteria_in_text && !(s.StopCriteria == s.DefaultStopCriteria);
}

static bool IsCompileCopy(const VariableRec& v) {
  return v.Name.starts_with('@');
}

// Units that an array element takes from the array's first element are
// made again when the elements are.
static bool TakesArrayUnits(const BlockRec& block, const VariableRec& v) {
  const std::size_t open = v.UCName.find('[');
  if (open == std::string::npos) return false;
  const auto first = block.ArrayFirstElement.find(v.UCName.substr(0, open));
  if (first == block.ArrayFirstElement.end()) return false;
  const std::int32_t n = first->second;
  if (n < 1 || n > static_cast<std::int32_t>(block.Variable.size()))
    return false;
  const VariableRec& head = *block.Variable[static_cast<std::size_t>(n - 1)];
  return &head != &v && head.Units == v.Units;
}

static bool HasOwnInformation(const BlockRec& block, const VariableRec& v) {
  if (IsCompileCopy(v)) return false;
  if (v.GuessVarNo != 0 || v.LowerVarNo != 0 || v.UpperVarNo != 0) return true;
  const DefaultVarInfoRec& d = LetterDefaults(v.Name);
  if (!v.isStringVar) {
    DecForm format = d.DisplayF;
    if (format.Style == DecStyle::NoShow) format.Style = DecStyle::Auto;
    if (v.Guess != d.Guess || v.Lower != d.Lower || v.Upper != d.Upper ||
        !(v.DisplayF == format)) {
      return true;
    }
  }
  // Units that an equation gives are given again.
  if (v.AutoSetUnits || v.Units.empty() || v.Units == d.Units) return false;
  return !TakesArrayUnits(block, v);
}

static bool HasOwnInformation(const BlockRec& block) {
  for (const auto& v : block.Variable) {
    if (v && HasOwnInformation(block, *v)) return true;
  }
  return false;
}

// The subprograms and modules of the Equations window, as a document or
// library stores them.
static bool HasOwnBlockInformation() {
  const auto& blocks = DocumentState().BlockList;
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const BlockRec* b = blocks[i].get();
    if (b && b->inEqnWindow && !b->isExternal && HasOwnInformation(*b))
      return true;
  }
  return false;
}

// A unit with a degree sign, or a display format the exchange text writes
// as automatic.
static bool ExchangeChanges(const VariableRec& v) {
  if (IsCompileCopy(v)) return false;
  if (v.Units.find(kKindLossesDegreeSign) != std::string::npos) return true;
  if (v.isStringVar) return false;
  const DecStyle style = v.DisplayF.Style;
  return style != DecStyle::Auto && style != DecStyle::FloatDecimal &&
         style != DecStyle::FixedDecimal;
}

static bool HasExchangeChanges() {
  for (const auto& v : DocumentState().MainBlock->Variable) {
    if (v && ExchangeChanges(*v)) return true;
  }
  return false;
}

static std::int32_t KindLossesTableCount(std::int32_t kind) {
  std::int32_t count = 0;
  for (const auto& table :
       TableData().TableLists[static_cast<std::size_t>(kind)]) {
    if (table && table->NR > 0 && table->NC > 0) ++count;
  }
  return count;
}

static bool HasPlots() { return !PlotFormState().PlotList.empty(); }

// A name other than the one the table gets when it is read back: the
// equations that name it would not find it.
static bool HasOwnName(std::int32_t kind) {
  const TableFormRec* form =
      TableForms()[static_cast<std::size_t>(kind)].get();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table || table->Name.empty()) return false;
  return UpperAscii(table->Name) != UpperAscii(DefaultTableName(kind));
}

static std::vector<int> PartsNotHeld(std::string_view file_name) {
  std::vector<int> parts;
  if (!DocumentState().MainBlock) return parts;
  const KindHolds holds = HoldsOf(file_name);
  if (!holds.settings && HasOwnSettings()) parts.push_back(kMsgPartSettings);
  const bool blocks = !holds.block_info && HasOwnBlockInformation();
  if (!holds.variable_info &&
      (blocks || HasOwnInformation(*DocumentState().MainBlock))) {
    parts.push_back(kMsgPartVarInfo);
  } else if (blocks) {
    parts.push_back(kMsgPartBlockVarInfo);
  }
  const std::int32_t parametric = KindLossesTableCount(kParametricKind);
  const std::int32_t lookup = KindLossesTableCount(kLookupKind);
  if (!holds.shown_tables && parametric + lookup > 0) {
    parts.push_back(kMsgPartTables);
  } else if (!holds.tables && (parametric > 1 || lookup > 1)) {
    parts.push_back(kMsgPartOtherTables);
  }
  if (holds.shown_tables && !holds.table_names &&
      (HasOwnName(kParametricKind) || HasOwnName(kLookupKind))) {
    parts.push_back(kMsgPartTableNames);
  }
  if (!holds.units_and_formats && HasExchangeChanges())
    parts.push_back(kMsgPartUnitsFormats);
  if (!holds.plots && HasPlots()) parts.push_back(kMsgPartPlots);
  return parts;
}

std::string PartsNotSavedMessage(std::string_view file_name) {
  const std::vector<int> parts = PartsNotHeld(file_name);
  if (parts.empty()) return {};
  std::string list;
  for (const int part : parts) {
    if (!list.empty()) list.append("; ");
    list.append(GetMessageText(part));
  }
  const std::size_t slash = file_name.find_last_of("\\/");
  const std::string_view name =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  return MessageWithArgs(kWarnSavedInPart, name, list);
}

// The warning belongs to no equation: the one evaluated last must not take
// it, nor lose its own warnings to it. It is one warning, as a warning of
// no equation replaces the one before it.
void WarnOfPartsNotSaved(std::string_view file_name) {
  const std::string message = PartsNotSavedMessage(file_name);
  if (message.empty()) return;
  CalculationArea& c = CalculationState();
  EquationRec* const last = c.WarningEqn;
  c.WarningEqn = nullptr;
  AddWarning(message);
  c.WarningEqn = last;
}

}  // namespace kyv
